#pragma once
// The service manager of a Firebird server, or of the embedded engine in this process: the
// list of attached databases and a full validation.
//
// On a server both need an administrator: SYSDBA, or a user mapped to the role RDB$ADMIN
// ("CREATE GLOBAL MAPPING ... FROM USER LEDORA TO ROLE RDB$ADMIN", as scripts/fbserver sets
// up); otherwise FbError "requires SYSDBA permissions". The embedded engine checks no password,
// and the local service identifies as SYSDBA whatever the parameters say.

#include <string>
#include <vector>

#include "db/fb/attachment.h"

namespace Firebird {
class IService;
}

namespace suirei::db::fb {

class Service {
 public:
  // `host` empty: the embedded engine, which knows only the databases this process has open
  // (`params` are not used). Otherwise "host" or "host/port" of a server. Throws FbError
  // (335544721 without a server).
  Service(const std::string& host, const ConnectParams& params);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // The file names of the databases that have attachments right now, as the engine reports
  // them (the name each was opened with, UTF-8 like every file name of this layer).
  std::vector<std::string> AttachedDatabases();

  // Full validation with checksum errors ignored (gfix -v -full -i). Hands back the output
  // lines of the service: none for a sound file. Seen here: damage ends the service with
  // FbError (335740952 "Summary of validation errors", or 335544335 "database file appears
  // corrupt") rather than lines; a database attached elsewhere gives 335544325 (validation
  // needs it exclusively), a missing file 335544344.
  std::vector<std::string> ValidateFull(const std::string& database);

 private:
  Firebird::IService* Handle();
  std::vector<std::string> ReadLines();
  // After a failed task the service manager may still count itself busy ("Service is
  // currently busy"), and a lost server leaves a dead handle: after any failure the next
  // call starts on a fresh attachment.
  void Drop() noexcept;

  std::string host_;
  ConnectParams params_;
  Firebird::IService* handle_ = nullptr;
};

// The reply to isc_info_svc_svr_db_info taken apart; exposed for its test. Throws
// std::length_error for a reply the engine truncated, std::runtime_error for a malformed one.
std::vector<std::string> ParseAttachedDatabases(const unsigned char* reply, size_t length);

}  // namespace suirei::db::fb
