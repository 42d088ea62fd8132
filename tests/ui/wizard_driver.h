#pragma once
// Plays the user of the wizard inside the real program, on a real X server: it watches which
// window is in front, answers it as a person would (keys and mouse clicks through QTest), writes
// a screenshot of each window as the X server shows it, and logs what the program said.
//
// What it does comes from the environment, so that a test (or the test parent) can start it like
// the program itself:
//   SUIREI_DRIVE_SCRIPT   finish | back | fail | cancel | close | nologon | refuse | hold |
//                         holdopen | answer | watch
//       finish: log on, choose the data set, the period and the tax, a file, and finish
//       fail:   as finish, but the folder of the file is made to refuse new files on the
//               summary page, after the file page was left
//       back:   as finish, but from the summary back to the data page once, choosing the data
//               set, the conditions and the file again
//       cancel: log on and cancel on the first page
//       close:  log on and close the window (its close box) on the first page
//       nologon: cancel the logon
//       refuse: log on, choose the data set, answer the question about it with Cancel, then
//               leave the selection and cancel the wizard
//       hold:   log on and stay on the first page until SUIREI_DRIVE_RELEASE exists, then cancel
//       holdopen: as finish up to the period page (the data set open), and stay there
//       answer: only answer message boxes (a program that should never reach its window)
//       watch:  do nothing; log what shows and where the focus goes, for a test that types
//               on the X server itself
//   SUIREI_DRIVE_LOG      file the driver appends its lines to (UTF-8)
//   SUIREI_DRIVE_SHOTS    folder for the screenshots (none when unset)
//   SUIREI_DRIVE_SHOT_PREFIX  of their names ("run_" when unset)
//   SUIREI_DRIVE_DATA     text of the data set's row in the selection (its name)
//   SUIREI_DRIVE_CELL     object name of the period cell to click ("No11")
//   SUIREI_DRIVE_FILE     the intermediate file to choose in the file dialog
//   SUIREI_DRIVE_RELEASE  see hold
//   SUIREI_DRIVE_OPERATOR operator code to log on with (9999 when unset)
//   SUIREI_DRIVE_PASSWORD that operator's password
//
// Log lines: "message <text>" (line breaks as "\n"), "page <name>", "summary <text>",
// "rows <n>" (data rows on the data page when the refuse script leaves it), "stuck <what>",
// "progress window still shown under the message", "folder still writable" (fail),
// "logon centred", or "logon offset <dx> <dy>" (its centre against the wizard's); when watching
// also "window <object name>" for each window that comes to the front, "shot <name>" once its
// screenshot is saved, "focus <object name>" (its class when it has none).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <set>

class QMessageBox;
class QWidget;

namespace suirei::ui::testing {

class WizardDriver : public QObject {
 public:
  WizardDriver();
  // Starts watching; the program's own event loops carry it.
  void Start();

 private:
  void Tick();
  void Watch(QWidget& top);
  void WatchForm(QWidget& form);
  void DriveLogon(QWidget& box);
  void DriveDataSelection(QWidget& box);
  void DriveDetails(QWidget& box);
  void DriveFileDialog(QWidget& box);
  void DriveMessage(QMessageBox& box);
  void DriveForm(QWidget& form);
  void DrivePage(QWidget& form, const QString& page);
  void DriveDataPage(QWidget& form);
  void LockFileFolder();

  // Runs a step that may open a modal window after the current tick has returned; the form is
  // left alone until the step (and the windows it opened) has ended.
  void Post(std::function<void()> step);
  bool FirstTime(QWidget& window, const char* phase);
  bool SettledFor(QWidget& window, std::chrono::milliseconds wait);
  void Shot(QWidget& window, const QString& name);
  void Log(const QString& line);
  void Progressed() { lastProgress_ = std::chrono::steady_clock::now(); }

  QString script_;
  QString logFile_;
  QString shotDir_;
  QString shotPrefix_;
  QString dataText_;
  QString cell_;
  QString file_;
  QString release_;
  QString operator_;
  QString password_;
  QTimer timer_;
  int busy_ = 0;
  int messages_ = 0;
  QString page_;  // the page the driver last acted on
  bool wentBack_ = false;
  bool goingBack_ = false;
  int pageVisit_ = 0;  // the step the driver is at on that page
  std::chrono::steady_clock::time_point pageShown_;
  std::set<QString> shots_;
  std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace suirei::ui::testing
