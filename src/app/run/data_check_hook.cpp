/*
 * Installs a lambda as the data module's OnDataCheck hook. It validates the user database file in
 * the given folder and records the verdict in a process-wide flag. On failure it warns the user
 * unless asked to be quiet, then marks the data broken.
 */
#include "app/run/data_check_hook.h"

#include "db/data_list/data_broken_mark.h"
#include "db/module/data_module.h"
#include "db/module/host_hooks.h"

namespace suirei::app {

bool& DataBrokenFlag() {
  static bool broken = false;
  return broken;
}

void InstallDataCheckHook(db::TDM& dm) {
  // The lambda captures `dm` by reference, so RemoveDataCheckHook must run before `dm` is
  // destroyed.
  db::OnDataCheck() = [&dm](const std::string& host, const std::string& folder, bool quiet) {
    // Cleared first, so a passing check drops the verdict an earlier failure left.
    DataBrokenFlag() = false;
    const std::string file = folder + "/" + dm.Settings().dataFile;
    const bool remote = !host.empty() && host != "127.0.0.1";
    if (dm.ValidateUserDatabase(remote ? 0 : 3, remote ? host : "", file)) return 1;
    DataBrokenFlag() = true;
    if (!quiet)
      dm.User().ShowMessage(
          MessageKind::Error,
          "データ検証の結果、このデータは破損している恐れがあります。\r"
          "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
          "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。",
          MessageButtons::Ok);
    db::MarkDataBroken(dm, folder);
    return 0;
  };
}

void RemoveDataCheckHook() { db::OnDataCheck() = nullptr; }

}  // namespace suirei::app
