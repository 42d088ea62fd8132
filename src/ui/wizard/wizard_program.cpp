#include "ui/wizard/wizard_program.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/run/data_check_hook.h"
#include "app/run/link_run.h"
#include "app/run/output_file_rule.h"
#include "app/run/run_interrupt.h"
#include "app/run/syori_modules.h"
#include "app/run/wizard_page_checks.h"
#include "app/startup/module_settings.h"
#include "app/startup/startup.h"
#include "core/display_name.h"
#include "db/data_list/data_sentaku.h"
#include "db/module/data_module.h"
#include "link/link_settings_file.h"
#include "platform/display_check.h"
#include "platform/folders.h"
#include "platform/interrupt_watch.h"
#include "platform/parent_window.h"
#include "ui/base/product_text.h"
#include "ui/base/ui_font.h"
#include "ui/base/ui_language.h"
#include "ui/base/window_border.h"
#include "ui/dialogs/data_sentaku_box.h"
#include "ui/dialogs/logon_box.h"
#include "ui/messages/qt_user_port.h"
#include "ui/wizard/link_wizard_window.h"

namespace suirei::ui {
namespace {

constexpr int kNotStarted = 2;

// The logon at the first showing, then the operator's settings and the era table. False when
// the program must end.
bool LogOn(db::TDM& dm, const app::MainFormState& state, app::TLinkRun& run, QWidget* form) {
  TLogonBoxSetup setup;
  setup.connectionIni = state.environment.connectionIniPath;
  setup.terminalName = state.environment.terminalName;
  setup.serverDir = state.appInfo.Zaimu.ServerDir;
  setup.serverTempDir = state.appInfo.Zaimu.ServerTempDir;
  TLogonBox logon(dm, setup, form);
  if (!logon.Ready() || logon.exec() != QDialog::Accepted) {
    dm.IBDatabaseDEF.ForceClose();
    return false;
  }
  if (!dm.fnGetSysDef()) {
    if (app::InterruptRequested()) app::BeginCleanupAfterInterrupt();
    dm.DeleteLogonInfo();
    return false;
  }
  dm.LoadGengo();
  run.SetLoggedOn();
  return true;
}

// Makes the wizard's window transient for the parent program's window. Qt is told instead of the
// display: Qt writes WM_TRANSIENT_FOR itself each time it maps the window (to its own leader
// window for a dialog without a transient parent), so a hint written beside it would be lost to
// whichever request the X server happened to take last.
std::unique_ptr<QWindow> KeepAboveParent(QDialog& form, const platform::ParentWindow& parent,
                                         std::int64_t handle) {
  if (!parent.Present()) return nullptr;
  std::unique_ptr<QWindow> parentWindow(QWindow::fromWinId(static_cast<WId>(handle)));
  if (!parentWindow) return nullptr;
  // A window of the parent program's: a dialog, the only kind Qt writes the hint for (and one
  // that task bars leave to the parent).
  SetFixedDialogBorder(form);
  form.winId();  // creates the native window, so it has a handle to take the hint
  form.windowHandle()->setTransientParent(parentWindow.get());
  return parentWindow;
}

// After an interrupt every window closes as its user would close it without a file: the modal
// loops return one after the other and the run goes on to its shutdown. Asked again every tenth
// of a second, for a window that opens on the way out.
void CloseWindowsAfterInterrupt(QDialog& form) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog != nullptr && dialog != &form && dialog->isVisible()) dialog->reject();
  }
  if (form.isVisible()) form.close();
}

int RunWizard(app::MainFormState& state, TQtUserPort& user) {
  db::TDM dm(app::ModuleSettings(state.environment), user);
  app::InstallDataCheckHook(dm);
  app::TLinkRun run(dm, *state.exporter, link::WorkingFilePath(state.environment.workTempDir));
  run.EnableSharedDataSteps(state.environment.dataListCnt);
  run.SetLaunchedByParent(state.launch.launchedByParent);
  run.ProtectInstallation(state.environment);

  LinkWizardWindow form(state, dm, run, LinkWizardPorts{});
  // The data selection is a processing module, started by name through the module start hook.
  // What its shared-data selection keeps (the drive, the list update, the search conditions)
  // lasts for the whole run, as the product's reused window keeps it.
  db::TServerSentakuKept serverKept;
  app::InstallSyoriKidouHook(user);
  app::RegisterSyoriModule(
      db::kDataSentakuModuleName, [&](const std::vector<std::string>& lines, bool) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
        return RunDataSentakuModule(dm, state.environment.dataListCnt,
                                    state.appInfo.Zaimu.ShareDir, text,
                                    DataSentakuColors(state.environment.editionColours),
                                    &serverKept, &form);
      });
  form.SetPorts(LinkWizardPorts{[] { return app::RunDataSelectionModule(); }});
  form.setWindowTitle(ProductText(state.exporter->caption));
  user.SetParentWindow(&form);

  platform::ParentWindow parent(state.launch.parentHandle);
  const std::unique_ptr<QWindow> parentWindow =
      KeepAboveParent(form, parent, state.launch.parentHandle);
  QTimer interruptPoll;
  QObject::connect(&interruptPoll, &QTimer::timeout, [&form] {
    if (app::InterruptRequested()) CloseWindowsAfterInterrupt(form);
  });
  interruptPoll.start(100);
  form.show();
  QApplication::processEvents();
  if (LogOn(dm, state, run, &form)) form.exec();
  form.hide();
  interruptPoll.stop();

  if (app::InterruptRequested()) app::BeginCleanupAfterInterrupt();
  run.Shutdown();
  app::RemoveSyoriKidouHook();
  app::ClearSyoriModules();
  app::RemoveDataCheckHook();
  try {
    state.exporter->Close();  // remembers the file in the tax-form application's settings
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Warning, error.what(), MessageButtons::Ok);
  }
  parent.NotifyExit(state.launch.messageNo, state.launch.messageParam, state.returnCode);
  if (app::InterruptRequested() && state.returnCode != 0) return app::InterruptExitStatus();
  return state.returnCode;
}

}  // namespace

int RunWizardMain(int argc, char** argv,
                  const std::function<std::shared_ptr<void>()>& startDriver) {
  // Before the first thread: from here on only the watcher takes the interrupt signals, so
  // neither Qt nor the database engine dies of them in the middle of the work.
  platform::BlockInterruptSignals();
  app::StartInterruptWatch();
  if (!platform::DisplayReachable()) {
    std::cerr << "画面（ディスプレイ）に接続できないため、" << kDisplayName
              << "を起動できません。\n"
                 "デスクトップから起動するか、環境変数 DISPLAY を設定して下さい。"
                 "画面を使わずに中間ファイルを作成するには suirei-rendo-cli を使用して下さい。"
              << std::endl;
    return kNotStarted;
  }
  QApplication application(argc, argv);
  ApplyFormFont(application);
  ApplyJapanese(application);
  // The menu entry's icon and name, so the desktop shows the window as that entry's.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("suirei-rendo")));
  QGuiApplication::setDesktopFileName(QStringLiteral("suirei-rendo"));
  const std::shared_ptr<void> driver = startDriver ? startDriver() : nullptr;
  return RunWizardProgram(argc, argv);
}

int RunWizardProgram(int argc, char** argv) {
  TQtUserPort user;
  const auto mutex = app::TakeInstanceMutex(user);
  if (!mutex) return kNotStarted;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::unique_ptr<app::MainFormState> state =
      app::CreateMainFormState(args, platform::ExecutableDir(), user);
  if (!state) return kNotStarted;
  if (!app::RunStartupInitialisation(state->appInfo, platform::ExecutableDir(), state->environment,
                                     SysInfo(), user))
    return kNotStarted;
  if (state->launch.launchedByParent &&
      !app::ParentFileAccepted(user, state->exporter->exportFilePath,
                               app::InstallationFolders(state->environment, SysInfo(), {}))) {
    // Refused before any work; the parent waits for an answer all the same.
    platform::ParentWindow(state->launch.parentHandle)
        .NotifyExit(state->launch.messageNo, state->launch.messageParam, kNotStarted);
    return kNotStarted;
  }
  // The product's application title names its task-bar button. Here the desktop entry names the
  // program, and an application display name would be appended to every window's title.
  return RunWizard(*state, user);
}

}  // namespace suirei::ui
