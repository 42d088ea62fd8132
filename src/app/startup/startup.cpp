/*
 * Runs the start-up checks that come before any window. TakeInstanceMutex and OtherProgramsRunning
 * look for named mutexes held by two other programs and by a second instance of this one.
 * CreateMainFormState builds the main form's state in a fixed order: launch arguments,
 * AppInfo.ini, the environment words taken from it, the export object, the version check and the
 * wizard's pages. Each later step reads what the earlier ones filled in. Every failing step shows
 * its own message through the user port and answers false or nullptr, and the caller then ends the
 * process.
 */
#include "app/startup/startup.h"

#include "app/startup/version_check.h"
#include "platform/folders.h"

namespace suirei::app {
namespace {

// Shared last sentence of every fatal message in this file.
constexpr const char* kForcedEnd = "アプリケーションを強制終了します。";

// Pairs the mutex another program holds with the message shown when that mutex is found.
struct InstanceGuard {
  const char* mutexName;
  const char* message;
};

constexpr InstanceGuard kOtherPrograms[] = {
    {"MARESOL000", "レドラ財務が起動しています。同時に起動することは出来ません。"},
    {"MARESOL_TOOLS", "レドラ財務ツールが起動しています。同時に起動することは出来ません。"},
};
constexpr const char* kOwnMutex = "SUIREI_RENDO";
constexpr const char* kAlreadyRunning = "アプリケーションは既に起動しています。";

// The export object's keys, in order: the product's home folder, this application's registry key
// and the product's registry key.
exporting::ProductKeys ProductKeysOf(const TAppInfoRec& appInfo) {
  return {appInfo.Zaimu.HomeDir, appInfo.Application.RegKey, appInfo.Zaimu.RegKey};
}


// Without any version the product was not found at all: "too old" would send the user looking
// for an update instead of for the installation's registry store.
std::string ProductNotFoundText(const std::string& title) {
  const std::filesystem::path store = platform::RegistryStorePath();
  std::error_code error;
  const std::string where = "\r参照先: " + store.string();
  // The error_code overload does not throw, and it answers false when the check itself fails, so
  // an unreadable store path gets the "not found" text with the environment-variable hint.
  if (!std::filesystem::exists(store, error))
    return "「" + title + "」のレジストリ情報が見つかりませんでした。" + where +
           "\r(場所は環境変数 SUIREI_REGISTRY で指定できます)\r\r" + kForcedEnd;
  return "レジストリ情報に「" + title + "」のバージョンが登録されていません。" + where + "\r\r" +
         kForcedEnd;
}

// An empty programVer means the product was not found at all. Otherwise the installed version must
// reach minimumVersion, and VersionSatisfies also refuses an installed version that turns into 0,
// so "abc" gets the "too old" text.
bool CheckProductVersion(const MainFormState& state, UserPort& user) {
  const auto& exporter = *state.exporter;
  if (exporter.programVer.empty()) {
    user.ShowMessage(MessageKind::Error, ProductNotFoundText(state.appInfo.Zaimu.AppTitle),
                     MessageButtons::Ok);
    return false;
  }
  if (VersionSatisfies(exporter.programVer, exporter.minimumVersion)) return true;
  user.ShowMessage(MessageKind::Error,
                   "このアプリケーションはインストールされている「" +
                       state.appInfo.Zaimu.AppTitle + "」のバージョンに対応していません。\r" +
                       "バージョン:" + exporter.minimumVersion + "以降をインストールしてください。\r\r" +
                       kForcedEnd,
                   MessageButtons::Ok);
  return false;
}

}  // namespace

bool ReadAppInfoOrTell(const std::filesystem::path& appDir, TAppInfoRec& record,
                       UserPort& user) {
  const int result = ReadAppInfo(appDir / "AppInfo.ini", record);
  // kAppInfoMissing is tested first so it gets its own text; any other result below -1 counts as
  // unreadable, and results of -1 and above count as read.
  if (result == kAppInfoMissing) {
    user.ShowMessage(MessageKind::Error,
                     std::string("アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r") +
                         kForcedEnd,
                     MessageButtons::Ok);
    return false;
  }
  if (result < -1) {
    user.ShowMessage(MessageKind::Error,
                     std::string("アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\r") +
                         kForcedEnd,
                     MessageButtons::Ok);
    return false;
  }
  return true;
}

// Any exception while looking counts as running, so a failed check refuses to go on rather than
// letting two programs share files.
bool OtherProgramsRunning() noexcept {
  try {
    for (const auto& guard : kOtherPrograms)
      if (platform::NamedMutex::Exists(guard.mutexName)) return true;
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

std::unique_ptr<platform::NamedMutex> TakeInstanceMutex(UserPort& user) {
  try {
    // The other programs are checked before this program's own mutex, so their message wins over
    // "already running".
    for (const auto& guard : kOtherPrograms) {
      if (platform::NamedMutex::Exists(guard.mutexName)) {
        user.ShowMessage(MessageKind::Information, guard.message, MessageButtons::Ok);
        return nullptr;
      }
    }
    auto own = platform::NamedMutex::Create(kOwnMutex);
    // A null from Create means another instance already holds the mutex. The caller must keep the
    // returned object for the life of the process, because letting it go releases the lock.
    if (!own) user.ShowMessage(MessageKind::Information, kAlreadyRunning, MessageButtons::Ok);
    return own;
  } catch (const std::exception& error) {
    // Without the lock folder nothing keeps two programs off the same working files.
    user.ShowMessage(MessageKind::Error,
                     std::string("アプリケーションの初期化に失敗しました。\r") + kDisplayName +
                         "を終了します。\r" + error.what(),
                     MessageButtons::Ok);
    return nullptr;
  }
}

std::unique_ptr<exporting::TGaikyosyoDataExport> NewExporter(const MainFormState& state) {
  // Built from the launch message parameter, the output path and the keys read from AppInfo.ini,
  // so a new call repeats exactly what start-up built.
  return std::make_unique<exporting::TGaikyosyoDataExport>(
      state.launch.messageParam, state.launch.outputPath, ProductKeysOf(state.appInfo));
}

std::unique_ptr<MainFormState> CreateMainFormState(const std::vector<std::string>& args,
                                                   const std::filesystem::path& appDir,
                                                   UserPort& user) {
  auto state = std::make_unique<MainFormState>();
  auto launch = ParseLaunchArguments(args);
  // ParseLaunchArguments answers either the parameters or a LaunchError whose text is shown as it
  // is.
  if (auto* error = std::get_if<LaunchError>(&launch)) {
    user.ShowMessage(MessageKind::Error, error->message, MessageButtons::Ok);
    return nullptr;
  }
  state->launch = std::get<LaunchParameters>(launch);
  if (!ReadAppInfoOrTell(appDir, state->appInfo, user)) return nullptr;
  // Must run before the exporter is built: the environment's file names come from AppInfo.ini
  // here.
  ApplyAppInfo(state->appInfo, state->environment);

  constexpr const char* kExportInitFailed =
      "起動情報の初期化に失敗しました。アプリケーションを強制終了します。";
  try {
    state->exporter = NewExporter(*state);
  } catch (const std::exception& error) {
    // For instance a registry store that cannot be read: say so rather than "too old".
    user.ShowMessage(MessageKind::Error, std::string(kExportInitFailed) + "\r" + error.what(),
                     MessageButtons::Ok);
    return nullptr;
  }
  // An exporter that was built but names no target program gets the same message without a reason.
  if (state->exporter->targetProgramName.empty()) {
    user.ShowMessage(MessageKind::Error, kExportInitFailed, MessageButtons::Ok);
    return nullptr;
  }
  if (!CheckProductVersion(*state, user)) return nullptr;
  // Pages depend on the exporter's target code; for example "UG_G" adds the statement form page,
  // and a launch by the parent program leaves out the output file page.
  state->pages = WizardPages(state->exporter->targetCode, state->launch.launchedByParent);
  return state;
}

}  // namespace suirei::app
