#pragma once
// The dialog "データ選択": the data sets of the office group in a grid, one of which the user
// takes with Enter, a double click or F12, with the buttons for a row's details and the list
// refresh, sorting by a header click and a code typed into the grid. The decisions live in
// TDataSentaku; this window shows its rows and passes the user's keys on.
//
// It derives from the selection dialog (the band's keys, the grid's Enter and typed search); the
// dialog base of the product's windows can take the place of QDialog beneath it.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "db/shared_data/server_sentaku.h"
#include "ui/widgets/selection_dialog.h"

class QCheckBox;
class QTableWidget;
class QToolButton;

namespace suirei::db {
class TDM;
class TDataSentaku;
}  // namespace suirei::db

namespace suirei::ui {

// The grid's three colours as Windows colour values: background, every other row, selection.
struct TDataSentakuColors {
  int Background = 0xFFFFFF;
  int AlternateRow = 0xFFF2E6;
  int Selection = 0x804000;
};

// The colour settings of the start-up environment (the partner edition's three, in the order
// background, alternate row, selection), or the standard ones.
TDataSentakuColors DataSentakuColors(const std::optional<std::array<int, 3>>& settings);

class TDataSentakuBox : public TSelectionDialog {
 public:
  // `shareDir`: ShareDir of AppInfo.ini, for the shared-data selection; `colors`: the colour
  // settings of the start-up environment (client/server operation brings its own two).
  TDataSentakuBox(db::TDM& dm, int dataListCnt, std::string shareDir,
                  const TDataSentakuColors& colors = {}, QWidget* parent = nullptr);
  ~TDataSentakuBox() override;

  // The name=value lines of the caller, before Execute. Throws std::runtime_error for a
  // processing type out of range.
  void SetParameters(const std::string& lines);
  // Runs the window modally: 1 selected, 2 cancelled, -1 when it could not be prepared.
  int Execute();
  // Opening without the modal loop (Execute calls it): loads the list and selects the row of
  // the current data folder; false when the window could not be prepared (told).
  bool Prepare();

  db::TDataSentaku& Model() { return *model_; }

  // What the shared-data selection opened from here keeps between its openings.
  void SetServerKept(const db::TServerSentakuKept& kept) { serverKept_ = kept; }
  const db::TServerSentakuKept& ServerKept() const { return serverKept_; }

 protected:
  void done(int result) override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildTopBand();
  void FillGrid(std::optional<int> focus = std::nullopt);
  void ShowKeys();
  int CurrentRow() const;
  void OnKey(int key);
  void Select() override;
  std::optional<char> SearchKey(char32_t typed) const override;
  void BeforeSearch() override;
  void ShowDetails();
  void GetSharedData();
  void PlaceSearchBox();

  db::TDM& dm_;
  std::string shareDir_;
  TDataSentakuColors colors_;
  std::unique_ptr<db::TDataSentaku> model_;
  QToolButton* btnDataInfo_ = nullptr;
  QToolButton* btnListUpdate_ = nullptr;
  QToolButton* btnSearch_ = nullptr;
  QToolButton* btnSearchCancel_ = nullptr;
  QToolButton* btnKyoyuGet_ = nullptr;
  QToolButton* btnKyoyuPut_ = nullptr;
  QCheckBox* cboxAutoKyoyu_ = nullptr;
  QWidget* placePanel_ = nullptr;
  bool closing_ = false;
  db::TServerSentakuKept serverKept_;
};

// The processing module "RkDataSenkaku" as the module start runs it modally: the caller's lines,
// then the window. 1 selected, 2 cancelled, -1 when the lines were refused or the window could
// not be prepared (both told).
// `serverKept`: what the shared-data selection keeps between openings (the caller holds it for
// the program's run); nullptr keeps nothing.
int RunDataSentakuModule(db::TDM& dm, int dataListCnt, const std::string& shareDir,
                         const std::string& lines, const TDataSentakuColors& colors = {},
                         db::TServerSentakuKept* serverKept = nullptr, QWidget* parent = nullptr);

}  // namespace suirei::ui
