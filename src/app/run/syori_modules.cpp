/*
 * Keeps a process-wide map from module name to module run, and starts modules through it.
 * StartSyoriModule splits the caller's parameter text into lines, appends a FormStyle line and
 * calls the module, while a static flag refuses any start made while one is running.
 * InstallSyoriKidouHook points the data module's start hook at StartSyoriModule, so
 * RunDataSelectionModule reaches this registry through the hook. The hook captures the user port
 * by reference, so that port must outlive it until RemoveSyoriKidouHook.
 */
#include "app/run/syori_modules.h"

#include <map>

#include "db/data_list/data_sentaku.h"
#include "db/module/host_hooks.h"

namespace suirei::app {
namespace {

std::map<std::string, TSyoriModule>& Registry() {
  static std::map<std::string, TSyoriModule> modules;
  return modules;
}

bool& StartRunning() {
  static bool running = false;
  return running;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // Both CR and LF end a line and empty lines are dropped, so "a=1\r\nb=2\r\n" gives exactly two
  // lines.
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void RegisterSyoriModule(const std::string& name, TSyoriModule module) {
  // emplace keeps an existing entry of the same name and drops the new module.
  Registry().emplace(name, std::move(module));
}

void ClearSyoriModules() { Registry().clear(); }

int StartSyoriModule(UserPort& user, const std::string& name, int mode,
                     const std::string& parameters) {
  // While the flag is set, a start made from inside a running module answers -1 instead of running
  // a second one.
  if (name.empty() || StartRunning()) return -1;
  const auto found = Registry().find(name);
  if (found == Registry().end()) {
    user.ShowMessage(MessageKind::Error,
                     "処理を起動するためのインターフェースが実装されていません。\r"
                     "ライブラリのロードに失敗した可能性があります。",
                     MessageButtons::Ok);
    return -1;
  }
  StartRunning() = true;
  std::vector<std::string> lines = Lines(parameters);
  // Mode 1 sends FormStyle=2 and every other mode FormStyle=0, always after the caller's lines.
  lines.push_back("FormStyle=" + std::to_string(mode == 1 ? 2 : 0));
  // The flag is reset on both the normal and the throwing path, so a module that throws does not
  // block every later start.
  try {
    const int result = found->second(lines, mode == 1);
    StartRunning() = false;
    return result;
  } catch (...) {
    StartRunning() = false;
    throw;
  }
}

void InstallSyoriKidouHook(UserPort& user) {
  db::OnSyoriKidou() = [&user](const std::string& name, int mode, const std::string& parameters) {
    return StartSyoriModule(user, name, mode, parameters);
  };
}

void RemoveSyoriKidouHook() { db::OnSyoriKidou() = nullptr; }

bool RunDataSelectionModule() {
  const db::SyoriKidouHook& hook = db::OnSyoriKidou();
  // An empty hook counts as not confirmed. Only a result of exactly 1 from the modal data
  // selection counts as a choice.
  return hook && hook(db::kDataSentakuModuleName, 1, db::LinkProgramParamLines()) == 1;
}

}  // namespace suirei::app
