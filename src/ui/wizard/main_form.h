#pragma once
// The wizard window: six pages from the introduction through the choice of the data set, the
// calculation conditions and the file to the summary, whose finish writes the intermediate file.
// The window collects choices and shows results; the run (TLinkRun) decides, checks and writes.

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace suirei::app {
struct MainFormState;
class TLinkRun;
}  // namespace suirei::app
namespace suirei::db {
class TDM;
}

namespace suirei::ui {

class TxKikanPanel16;
class TxWizard;

// What the program lends the window besides the run.
struct TMainFormPorts {
  // The data selection dialog: sets the selected folder (SysInfo.DataDir) and answers whether
  // the user confirmed a data set.
  std::function<bool()> ShowDataSelection;
  // Runs a long step under the progress dialog with its caption and text.
  std::function<void(const QString& caption, const QString& text, const std::function<void()>&)>
      RunWithProgress = [](const QString&, const QString&, const std::function<void()>& step) {
        step();
      };
};

class TForm1 : public QDialog {
 public:
  TForm1(app::MainFormState& state, db::TDM& dm, app::TLinkRun& run, TMainFormPorts ports,
         QWidget* parent = nullptr);
  ~TForm1() override;

  TxWizard& Wizard() { return *Wizard1; }
  // The ports may need the window itself (as the owner of their dialogs).
  void SetPorts(TMainFormPorts ports) { ports_ = std::move(ports); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Pages (main_form_pages.cpp).
  void BuildWindow();
  void AddPages();
  QWidget* BuildPage1();
  QWidget* BuildPage2();
  QWidget* BuildPage3();
  QWidget* BuildPage10();
  QWidget* BuildPage4();
  QWidget* BuildPage5();
  void FillTexts();

  // Handlers.
  void NextClicking(bool& allowChange);
  void NextClick(bool finalState);
  void PageChanged();
  void DataSentakuClick();
  void KikanMouseUp();
  void FileChoiceClick();
  void CancelClick();
  bool LeaveDataPage();
  bool LeaveFilePage();
  void ShowSummary();
  void Generate();
  void CloseWithReturnCode(int code);
  QString CurrentPage() const;
  bool LaunchedByParent() const;

  app::MainFormState& state_;
  db::TDM& dm_;
  app::TLinkRun& run_;
  TMainFormPorts ports_;
  bool dataRowsShown_ = false;
  bool closing_ = false;

  TxWizard* Wizard1 = nullptr;
  QPushButton* Button1 = nullptr;  // Back
  QPushButton* Button2 = nullptr;  // Next
  QPushButton* btnCancel = nullptr;
  QPlainTextEdit* Memo1a = nullptr;
  QPlainTextEdit* Memo1b = nullptr;
  QLabel* Label2a = nullptr;
  QPushButton* btnDataSentaku = nullptr;
  QTableWidget* listDataInfo = nullptr;
  TxKikanPanel16* xKikanPanel3a = nullptr;
  QRadioButton* RadioButton3a = nullptr;
  QRadioButton* RadioButton3b = nullptr;
  QLabel* label10a = nullptr;
  QLabel* Label10b = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* rbtn10a = nullptr;
  QRadioButton* rbtn10b = nullptr;
  QLabel* Label4a = nullptr;
  QLineEdit* Edit4a = nullptr;
  QToolButton* BitBtn4a = nullptr;
  QCheckBox* CheckBox4b = nullptr;  // the breakdown beside the file
  QPlainTextEdit* Memo5b = nullptr;
};

}  // namespace suirei::ui
