#include "wizard_driver.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "support/folder_lock.h"
#include "ui/widgets/tx_wizard.h"

namespace suirei::ui::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a window to be painted before it is looked at or answered.
constexpr milliseconds kSettle(300);
// A run that shows nothing new for this long is stuck; the driver ends it with a clear word.
constexpr std::chrono::seconds kStuck(90);
constexpr int kStuckExit = 98;

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

template <typename T>
T* Child(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

void Click(QWidget* widget) {
  if (widget != nullptr) QTest::mouseClick(widget, Qt::LeftButton);
}

// Types as a keyboard with an input method does: QTest's key names are ASCII only.
void Type(QWidget* edit, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
}

int RowWith(const QTableWidget& grid, const QString& text) {
  for (int row = 0; row < grid.rowCount(); ++row)
    for (int column = 0; column < grid.columnCount(); ++column)
      if (const QTableWidgetItem* item = grid.item(row, column))
        if (!grid.isColumnHidden(column) && item->text().contains(text)) return row;
  return -1;
}

QPoint CellCentre(const QTableWidget& grid, int row) {
  for (int column = 0; column < grid.columnCount(); ++column)
    if (!grid.isColumnHidden(column)) return grid.visualItemRect(grid.item(row, column)).center();
  return {};
}

// The modal window in front; else the wizard window, which the program shows before its own
// event loop (so it is not modal).
QWidget* FrontWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() == "Form1") return window;
  return nullptr;
}

QString NameOf(const QWidget& widget) {
  return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                       : widget.objectName();
}

int DataRows(const QTableWidget& list) {
  int rows = 0;
  for (int row = 0; row < list.rowCount(); ++row)
    if (const QTableWidgetItem* item = list.item(row, 1); item && !item->text().isEmpty()) ++rows;
  return rows;
}

}  // namespace

WizardDriver::WizardDriver()
    : script_(Env("SUIREI_DRIVE_SCRIPT")),
      logFile_(Env("SUIREI_DRIVE_LOG")),
      shotDir_(Env("SUIREI_DRIVE_SHOTS")),
      shotPrefix_(Env("SUIREI_DRIVE_SHOT_PREFIX")),
      dataText_(Env("SUIREI_DRIVE_DATA")),
      cell_(Env("SUIREI_DRIVE_CELL")),
      file_(Env("SUIREI_DRIVE_FILE")),
      release_(Env("SUIREI_DRIVE_RELEASE")),
      operator_(Env("SUIREI_DRIVE_OPERATOR")),
      password_(Env("SUIREI_DRIVE_PASSWORD")) {
  if (operator_.isEmpty()) operator_ = QStringLiteral("9999");
  if (shotPrefix_.isEmpty()) shotPrefix_ = QStringLiteral("run_");
}

void WizardDriver::Start() {
  Progressed();
  if (!shotDir_.isEmpty()) QDir().mkpath(shotDir_);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (script_ == "watch")
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now != nullptr) Log("focus " + NameOf(*now));
    });
  timer_.start(100);
}

void WizardDriver::Tick() {
  if (Clock::now() - lastProgress_ > kStuck) {
    QWidget* top = FrontWindow();
    Log("stuck " + (top ? top->objectName() + " " + top->windowTitle() : QString("-")) + " " +
        page_);
    _exit(kStuckExit);
  }
  if (Clock::now() - lastProgress_ < kSettle) return;
  QWidget* top = FrontWindow();
  if (top == nullptr || !SettledFor(*top, kSettle)) return;
  // A window acts while no step of its own is still running (the steps of windows below it
  // are: this window is what they wait for).
  if (busy_ > top->property("driverDepth").toInt()) return;
  if (script_ == "watch") return Watch(*top);
  if (auto* box = qobject_cast<QMessageBox*>(top)) return DriveMessage(*box);
  if (script_ == "answer") return;
  const QString name = top->objectName();
  if (name == "TLogonBox") return DriveLogon(*top);
  if (name == "DataSentakuBox") return DriveDataSelection(*top);
  if (name == "DataInfoBox") return DriveDetails(*top);
  if (name == "SaveDialog1") return DriveFileDialog(*top);
  if (name == "Form1") return DriveForm(*top);
}

void WizardDriver::Watch(QWidget& top) {
  if (top.objectName() == "Form1") return WatchForm(top);
  if (!FirstTime(top, "watch")) return;
  if (auto* box = qobject_cast<QMessageBox*>(&top)) {
    Log("message " + box->text().replace('\n', "\\n"));
    return Shot(top, QString("message%1").arg(++messages_));
  }
  Log("window " + NameOf(top));
  Shot(top, NameOf(top));
}

// A page is logged as it comes and shot once it has had the time to be painted.
void WizardDriver::WatchForm(QWidget& form) {
  auto* wizard = form.findChild<TxWizard*>(QStringLiteral("Wizard1"));
  const QString page = wizard->currentWidget()->objectName();
  if (page != page_) {
    page_ = page;
    pageShown_ = Clock::now();
    return Log("page " + page);
  }
  if (Clock::now() - pageShown_ < kSettle || !FirstTime(form, qPrintable("watch_" + page))) return;
  if (page == "page5")
    Log("summary " + Child<QPlainTextEdit>(form, "Memo5b")->toPlainText().replace('\n', "\\n"));
  Shot(form, page);
}

void WizardDriver::DriveLogon(QWidget& box) {
  if (!FirstTime(box, "logon")) return;
  Shot(box, "logon");
  // Where the logon stands against the wizard, as the X server placed both (a pixel off for
  // odd sizes).
  if (const QWidget* wizard = box.parentWidget()) {
    const QPoint off = box.frameGeometry().center() - wizard->window()->frameGeometry().center();
    Log(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1
            ? QStringLiteral("logon centred")
            : QStringLiteral("logon offset %1 %2").arg(off.x()).arg(off.y()));
  }
  if (script_ == "nologon") return Post([&box] { Click(Child<QWidget>(box, "CancelBtn")); });
  auto* code = Child<QLineEdit>(box, "txtOpCode");
  auto* password = Child<QLineEdit>(box, "txtPassword");
  code->selectAll();
  QTest::keyClicks(code, operator_);
  password->selectAll();
  QTest::keyClick(password, Qt::Key_Delete);
  QTest::keyClicks(password, password_);
  Post([&box] { Click(Child<QWidget>(box, "OKBtn")); });
}

void WizardDriver::DriveDataSelection(QWidget& box) {
  auto* grid = Child<QTableWidget>(box, "PerfectGrid1");
  const int row = RowWith(*grid, dataText_);
  if (script_ == "finish" && FirstTime(box, "details")) {
    // The details of the data set first, for the record of how that dialog looks.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, row));
    Post([&box] { Click(Child<QWidget>(box, "btnDataInfo")); });
  } else if (FirstTime(box, "choose")) {
    Shot(box, "data_sentaku");
    if (row < 0) Log("no row with " + dataText_);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, row));
    Post([grid, row] {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, row));
    });
  } else if (FirstTime(box, "leave")) {
    // Still open after the choice: the user gives up the selection.
    Post([&box] { QTest::keyClick(&box, Qt::Key_Escape); });
  }
}

void WizardDriver::DriveDetails(QWidget& box) {
  if (!FirstTime(box, "details")) return;
  Shot(box, "data_info");
  Post([&box] { Click(Child<QWidget>(box, "btnCancel")); });
}

void WizardDriver::DriveFileDialog(QWidget& box) {
  if (!FirstTime(box, "file")) return;
  Shot(box, "file_dialog");
  auto* name = Child<QLineEdit>(box, "fileNameEdit");
  // Qt's own texts, as the user reads them: the columns of the list and a text field's menu.
  QStringList qtTexts;
  if (auto* list = box.findChild<QTreeView*>("treeView"))
    for (int column = 0; column < list->model()->columnCount(); ++column)
      qtTexts << list->model()->headerData(column, Qt::Horizontal).toString();
  std::unique_ptr<QMenu> menu(name->createStandardContextMenu());
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) qtTexts << action->text();
  Log("file dialog texts " + qtTexts.join(" | "));
  name->selectAll();
  Type(name, file_);
  Post([name] { QTest::keyClick(name, Qt::Key_Return); });
}

void WizardDriver::DriveMessage(QMessageBox& box) {
  if (!FirstTime(box, "message")) return;
  Log("message " + box.text().replace('\n', "\\n"));
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() == "AnimeProgressDialog")
      Log("progress window still shown under the message");
  Shot(box, QString("message%1").arg(++messages_));
  QAbstractButton* answer = box.button(QMessageBox::Yes);
  if (script_ == "refuse" && box.button(QMessageBox::Cancel))
    answer = box.button(QMessageBox::Cancel);
  if (answer == nullptr) answer = box.button(QMessageBox::Ok);
  if (answer == nullptr) answer = box.defaultButton();
  Post([answer] { Click(answer); });
}

void WizardDriver::DriveForm(QWidget& form) {
  auto* wizard = form.findChild<TxWizard*>(QStringLiteral("Wizard1"));
  const QString page = wizard->currentWidget()->objectName();
  if (page != page_) {
    page_ = page;
    pageVisit_ = 0;
    Log("page " + page);
    Progressed();
    return;
  }
  // The back script goes once from the summary back to the data page, then on to the finish.
  if (script_ == "back" && page == "page5" && !wentBack_) wentBack_ = goingBack_ = true;
  if (goingBack_ && page == "page2") goingBack_ = false;
  if (goingBack_) return Post([&form] { Click(Child<QWidget>(form, "Button1")); });
  DrivePage(form, page);
}

void WizardDriver::DrivePage(QWidget& form, const QString& page) {
  const int step = pageVisit_++;
  auto next = [&form] { return [&form] { Click(Child<QWidget>(form, "Button2")); }; };
  auto cancel = [&form] { return [&form] { Click(Child<QWidget>(form, "btnCancel")); }; };
  if (page == "page1" && step == 0) {
    Shot(form, "page1");
    if (script_ == "cancel") return Post(cancel());
    // The window's close box, as the window manager delivers it.
    if (script_ == "close") return Post([&form] { form.close(); });
    if (script_ != "hold") return Post(next());
  }
  if (page == "page1" && script_ == "hold") {
    Progressed();  // waiting is what this script is for
    if (QFile::exists(release_)) Post(cancel());
    --pageVisit_;
    return;
  }
  if (page == "page2") return DriveDataPage(form);
  if (page == "page3" && script_ == "holdopen") {
    Progressed();  // the data set is open: held here until the test signals the program
    return;
  }
  if (page == "page3" && step == 0) {
    QTest::mouseClick(Child<QWidget>(form, cell_.toLatin1().constData()), Qt::LeftButton);
    Click(Child<QWidget>(form, "RadioButton3b"));
    return Progressed();
  }
  if (page == "page3" && step == 1) {
    Shot(form, "page3");
    return Post(next());
  }
  if (page == "page10" && step == 0) {
    Shot(form, "page10");
    return Post(next());
  }
  if (page == "page4" && step == 0)
    return Post([&form] { Click(Child<QWidget>(form, "BitBtn4a")); });
  if (page == "page4" && step == 1) {
    Shot(form, "page4");
    return Post(next());
  }
  if (page == "page5" && step == 0) {
    Log("summary " + Child<QPlainTextEdit>(form, "Memo5b")->toPlainText().replace('\n', "\\n"));
    Shot(form, "page5");
    if (script_ == "fail") LockFileFolder();
    return Post(next());
  }
}

void WizardDriver::DriveDataPage(QWidget& form) {
  const int step = pageVisit_ - 1;
  if (step == 0) return Post([&form] { Click(Child<QWidget>(form, "btnDataSentaku")); });
  if (step != 1) return;
  auto* list = Child<QTableWidget>(form, "listDataInfo");
  if (script_ == "refuse") {
    Log(QString("rows %1").arg(DataRows(*list)));
    return Post([&form] { Click(Child<QWidget>(form, "btnCancel")); });
  }
  Shot(form, "page2");
  Post([&form] { Click(Child<QWidget>(form, "Button2")); });
}

void WizardDriver::LockFileFolder() {
  const std::filesystem::path folder = std::filesystem::path(file_.toStdString()).parent_path();
  testkit::SetFolderLocked(folder, true);
  QFile probe(QString::fromStdString((folder / "probe").string()));
  if (probe.open(QIODevice::WriteOnly)) {
    Log("folder still writable");
    probe.remove();
  }
}

void WizardDriver::Post(std::function<void()> step) {
  ++busy_;
  Progressed();
  QTimer::singleShot(0, this, [this, step = std::move(step)] {
    step();
    --busy_;
    Progressed();
  });
}

bool WizardDriver::FirstTime(QWidget& window, const char* phase) {
  const QByteArray name = QByteArray("driven_") + phase;
  if (window.property(name.constData()).toBool()) return false;
  window.setProperty(name.constData(), true);
  Progressed();
  return true;
}

bool WizardDriver::SettledFor(QWidget& window, milliseconds wait) {
  const QVariant seen = window.property("driverSeen");
  const qint64 now =
      std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
  if (!seen.isValid()) {
    window.setProperty("driverSeen", now);
    window.setProperty("driverDepth", busy_);
    return false;
  }
  return now - seen.toLongLong() >= wait.count();
}

void WizardDriver::Shot(QWidget& window, const QString& name) {
  if (shotDir_.isEmpty() || !shots_.insert(name).second) return;
  // What the X server shows of the window, not a rendering of the widgets.
  const QPixmap pixels = window.screen()->grabWindow(window.winId());
  pixels.save(shotDir_ + "/" + shotPrefix_ + name + ".png");
  // The whole screen as well: where the window stands over the ones below it.
  window.screen()->grabWindow(0).save(shotDir_ + "/" + shotPrefix_ + "screen_" + name + ".png");
  Log("shot " + name);
}

void WizardDriver::Log(const QString& line) {
  if (logFile_.isEmpty()) return;
  QFile file(logFile_);
  if (file.open(QIODevice::Append)) file.write((line + "\n").toUtf8());
}

}  // namespace suirei::ui::testing
