/*
 * Builds database names from a host, a folder and a file, with empty host and folder arguments
 * falling back to the system info. Sends errors to ErrFbAccess or a plain message depending on
 * their type. Keeps a deferred processing start that SetSyoriKidou stores and TimerSyoriKidouTimer
 * takes out once.
 */
#include "db/module/data_module.h"

#include "core/paths.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/module/host_hooks.h"

namespace suirei::db {

TDM::TDM(TDMSettings settings, UserPort& user, TSysInfo& sys)
    : settings_(std::move(settings)), user_(user), sys_(sys) {
  Gengo = BuiltInGengo();
}

// Members end in reverse order: transactions roll back before their connections close.
TDM::~TDM() = default;

std::string TDM::DatabaseName(const std::string& host, const std::string& folder,
                              const std::string& file) const {
  std::string path = ToNativeSeparators(folder);
  // A slash is added only when it is missing, so "d/x" and "d/x/" give the same name; an empty
  // folder gives "/" followed by the file.
  if (path.empty() || path.back() != '/') path += '/';
  path += file;
  if (sys_.NetMode != 0 && host != "127.0.0.1") return host + ":" + path;
  return path;
}

fb::ConnectParams TDM::Params() const { return {sys_.DbUser, sys_.DbPassword, "SJIS_0208"}; }

std::string TDM::DefaultHost(const std::string& host) const {
  return host.empty() ? sys_.HostName : host;
}

std::string TDM::DefaultFolder(const std::string& folder) const {
  return folder.empty() ? sys_.DataDir : folder;
}

void TDM::DisconnectQuietly(fb::Attachment& database) {
  if (!database.IsConnected()) return;
  try {
    database.Disconnect();
  } catch (const std::exception&) {
    // A connection that cannot say goodbye (lost server) is let go all the same.
    database.ForceClose();
  }
}

void TDM::Report(const std::exception& error, const std::string& context,
                 const std::string& message, bool reconnect) {
  if (const auto* fbError = dynamic_cast<const fb::FbError*>(&error)) {
    ErrFbAccess(*this, *fbError, context, message, reconnect);
    return;
  }
  ShowErrorDetail(user_, message, error.what(), MessageKind::Error);
}

void TDM::SetSyoriKidou(const std::string& name, int mode, const std::string& parameters) {
  syoriName_ = name;
  syoriMode_ = mode;
  syoriParameters_ = parameters;
  syoriPending_ = true;
}

int TDM::TimerSyoriKidouTimer() {
  if (!syoriPending_) return -1;
  // The pending start is moved out and cleared before the hook runs. A hook that calls
  // SetSyoriKidou again therefore queues a new start instead of having it wiped.
  const std::string name = std::move(syoriName_);
  const std::string parameters = std::move(syoriParameters_);
  const int mode = syoriMode_;
  syoriName_.clear();
  syoriParameters_.clear();
  syoriMode_ = 0;
  syoriPending_ = false;
  const SyoriKidouHook& hook = OnSyoriKidou();
  return hook ? hook(name, mode, parameters) : -1;
}

}  // namespace suirei::db
