#pragma once
// The dialog "共有データの選択": the data areas of a shared network drive in a grid, one of which
// the user takes to work on, and the upkeep of the areas (copy, add, delete, update). The
// decisions live in TServerSentaku; this window shows its rows and passes the user's keys on.

#include <memory>
#include <optional>
#include <string>

#include "db/shared_data/server_sentaku.h"
#include "ui/widgets/selection_dialog.h"

class QCheckBox;
class QComboBox;
class QPrinter;
class QTextDocument;
class QTableWidget;
class QToolButton;

namespace suirei::db {
class TDM;
class TServerSentaku;
}  // namespace suirei::db

namespace suirei::ui {

class TServerSentakuBox : public TSelectionDialog {
 public:
  // `shareDir`: ShareDir of AppInfo.ini.
  TServerSentakuBox(db::TDM& dm, const std::string& shareDir, QWidget* parent = nullptr);
  ~TServerSentakuBox() override;

  // Before each showing, with what the caller kept from the last one (the drive, the automatic
  // list update, the search conditions the search dialog proposes). False after telling the
  // user that the window could not be prepared.
  bool Prepare(const db::TServerSentakuKept& kept = {});

  // After OK: the chosen area.
  const std::string& ChosenFolder() const;
  const std::string& ChosenName() const;
  // What the caller keeps for the next showing.
  db::TServerSentakuKept Kept() const;

  db::TServerSentaku& Model() { return *model_; }

  // The list as the grid shows it, on `printer` (F8 asks for the printer first).
  void PrintList(QPrinter& printer) const;
  // What PrintList prints.
  std::unique_ptr<QTextDocument> ListDocument() const;

 protected:
  void reject() override;

 private:
  void BuildWindow();
  QWidget* BuildTopBand();
  void FillGrid(std::optional<int> focus = std::nullopt);
  void ShowKeys();
  int CurrentRow() const;
  void OnKey(int key);
  void AddArea();
  void Select() override;
  std::optional<char> SearchKey(char32_t typed) const override;
  void Print();
  void Search();
  void ShowDetails();

  db::TDM& dm_;
  std::unique_ptr<db::TServerSentaku> model_;
  db::TServerSearch lastConditions_;
  QComboBox* cmbDrive_ = nullptr;
  QCheckBox* cboxDataListUpdate_ = nullptr;
  QToolButton* btnMount_ = nullptr;
  QToolButton* btnSearchCancel_ = nullptr;
  QToolButton* btnSearch_ = nullptr;
  QToolButton* btnDataInfo_ = nullptr;
  QToolButton* btnListUpdate_ = nullptr;
  bool filling_ = false;
};

}  // namespace suirei::ui
