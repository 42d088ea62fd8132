#pragma once
// The data module: every connection of the program to the accounting product's databases and
// the operations the rest of the program calls on them. One instance per run (the program
// creates it after the start-up initialisation); tests create their own.
//
// Connections and transactions keep the names of the product's components, so that the SQL of
// every operation can be traced to the connection it runs on:
//   IBDatabaseDEF / IBTransactionDEF   system database, read committed
//   IBDatabaseDAT / IBTransactionDAT   user database of the open data set, read committed
//   IBTransactionDATSS                 snapshot on the user database for the computation
//   IBFileMan / IBTransFileMan         file-manager database (backup and restore only)
// Every operation follows the transaction rule (fb::TransactionScope): start the transaction
// only when inactive, end only what it started.
//
// Database errors of the operations go to ErrFbAccess (err_fb_access.h) with the operation's
// context ("TDM.fnAccDatConnected") and message; other errors show the message with the error's
// text as detail. The operations then answer their failure value; none of them lets an error
// escape except where noted (fnAccDefConnected without report, the counts and the code look-ups).
//
// Split by concern: data_module.cpp (names, parameters, hooks), data_module_connect.cpp,
// data_module_sysdef.cpp, data_module_accinfo.cpp, data_module_user.cpp,
// data_module_verify.cpp, data_module_files.cpp.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/era.h"
#include "core/sys_info.h"
#include "core/user_port.h"
#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "db/module/acc_info.h"
#include "db/module/sys_def.h"

namespace suirei::db {

// Where the module finds its files; from the start-up environment.
struct TDMSettings {
  std::filesystem::path logDir;        // ErrFbAccess log and text
  std::filesystem::path errorReportDir;  // FB_ERROR.TXT / .LOG: the parent of the program folder
  std::string dataDefFile = "ldaccdef.fdb";
  std::string dataFile = "ldacc.fdb";
  std::string dataIniFile = "ldacc.ini";
  std::string fileManFile = "ldfileman.fdb";
  std::string terminalName = {};  // this workstation's name in the share claims
};

// A system record of SYSTEMINI.
struct TSysIniRec {
  int REC = 0;
  int RESERVE1 = 0, RESERVE2 = 0, RESERVE3 = 0, RESERVE4 = 0, RESERVE5 = 0;
  std::string SSTR;
};

// The list keys of a data folder: REC and ROWNO, 0 when not found.
struct TDataListKey {
  int REC = 0;
  int ROWNO = 0;
};

class TDM {
 public:
  TDM(TDMSettings settings, UserPort& user, TSysInfo& sys = SysInfo());
  ~TDM();
  TDM(const TDM&) = delete;
  TDM& operator=(const TDM&) = delete;

  // Components.
  fb::Attachment IBDatabaseDEF;
  fb::Transaction IBTransactionDEF{IBDatabaseDEF};
  fb::Attachment IBDatabaseDAT;
  fb::Transaction IBTransactionDAT{IBDatabaseDAT};
  fb::Transaction IBTransactionDATSS{IBDatabaseDAT, fb::TransactionOptions::Snapshot()};
  fb::Attachment IBFileMan;  // file-manager database; used by backup and restore only
  fb::Transaction IBTransFileMan{IBFileMan};

  // Run-time records this module fills.
  TAccInfo AccInfo;
  TSysDefRec SysDef;       // the operator's SYSDEF row and its switches
  TGengoArray Gengo;  // era table loaded by LoadGengo (built-in table when empty)

  TSysInfo& Sys() const { return sys_; }
  UserPort& User() const { return user_; }
  const TDMSettings& Settings() const { return settings_; }

  // The database name of a file in a folder on a host: "host:folder/file" when NetMode is not
  // 0 and the host is not "127.0.0.1", else "folder/file".
  std::string DatabaseName(const std::string& host, const std::string& folder,
                           const std::string& file) const;
  // "user_name", "password" and "lc_ctype=SJIS_0208" of every connection.
  fb::ConnectParams Params() const;

  // Connections. An empty host means Sys().HostName, an empty folder Sys().DataDir.
  bool fnAccDefConnected(const std::string& host, bool report);
  bool fnAccDatConnected(const std::string& host, const std::string& folder, bool markInUse);
  // With `release`, false when the data set could not be marked free again (its information
  // file cannot be written: a full disk, a folder gone): it stays marked in use, and
  // `releaseFailure` (when given) receives the reason. The connection is closed in any case.
  bool fnAccDatDisconnect(const std::string& folder, bool release, bool updateList,
                          std::string* releaseFailure = nullptr);
  bool fnFileManConnected(const std::string& host);
  // True while the user database has connection parameters: from a connection by
  // fnAccDatConnected until fnAccDatDisconnect, even when the connection itself was lost.
  bool HasUserDatabaseParams() const { return !datDatabase_.empty(); }
  bool AccDatInConnection(int kind, const std::string& host, bool keepOwnConnection,
                          const std::string& folder);
  bool AccDatDropDatabase(const std::string& host, const std::string& folder);

  // System database.
  bool fnGetSysDef();
  bool fnPutSysDef();
  // Removes the operator's logon entry; false (after reporting it) when it stays.
  bool DeleteLogonInfo();
  bool GetSysIni(TSysIniRec& record);
  bool SetSysIni(const TSysIniRec& record);
  void LoadGengo();
  TDataListKey GetDataListKey(const std::string& folder);

  // User database.
  bool fnGetAccInfo();
  std::string fnGetAccTotalName(const std::string& groupKey, const std::string& column);
  std::string fnGetDataBaseVer();
  bool fnExistence_Table(const std::string& table);
  bool fnExistence_Field(const std::string& table, const std::string& column);
  std::int64_t GetYukouSiwakeCount(const std::string& facility);
  std::int64_t GetUpDelSiwakeCount(const std::string& facility);
  std::int64_t GetSiwakeCount(const std::string& facility);
  void SetSystemCode(const std::string& accountName, std::string& code, std::string& userCode);
  std::string GetUserCode(const std::string& accountCode);
  bool HasDataPermission();
  bool IsIryouLayout() const;

  // Verification of a user database.
  int CheckDataBroken(const std::string& host, const std::string& folder, bool quiet, bool force);
  // Whether the engine reported a damaged file (fb::WorthAValidation) since the last call (reported errors included,
  // which the operations handle themselves): an opening that failed on one is checked.
  void NoteDamageSeen() { damageSeen_ = true; }
  bool TakeDamageSeen() { return std::exchange(damageSeen_, false); }
  // protocol 0 TCP (on `host`), 3 local.
  bool ValidateUserDatabase(int protocol, const std::string& host, const std::string& path);

  // File operations, locally (NetMode 0) or on the database server (NetMode 1, 2).
  bool ServerFileOperation(const std::string& mode, const std::string& path1,
                           const std::string& path2);
  std::string ServerLongToShortFileName(const std::string& longName);
  bool OpDExist(const std::string& path, int netMode);
  bool OpMkDir(const std::string& path, int netMode);
  bool OpRmDir(const std::string& path, int netMode);
  bool OpFExist(const std::string& path, int netMode);
  bool OpFDel(const std::string& path, int netMode);
  bool OpFMove(const std::string& from, const std::string& to, int netMode);
  bool OpFCopy(const std::string& from, const std::string& to, int netMode);
  std::string OpShortName(const std::string& path, int netMode);

  // Deferred start of a processing module: callers set it and let the program's timer call
  // TimerSyoriKidouTimer once the current event has finished (OnSyoriKidou of host_hooks.h).
  void SetSyoriKidou(const std::string& name, int mode, const std::string& parameters);
  bool SyoriKidouPending() const { return syoriPending_; }
  // Calls OnSyoriKidou with the pending start and clears it; -1 when nothing was pending or no
  // hook is installed.
  int TimerSyoriKidouTimer();

 private:
  std::string DefaultHost(const std::string& host) const;
  std::string DefaultFolder(const std::string& folder) const;
  void DisconnectQuietly(fb::Attachment& database);
  // Reports a failure of an operation: a database error to ErrFbAccess, anything else as the
  // message with the error text as its detail.
  void Report(const std::exception& error, const std::string& context, const std::string& message,
              bool reconnect);
  void ReadAccDef1();
  void ReadSystemAccounts();
  void ReadAccRegSettings();
  void ReadTusinId();
  void ReadDataVersion();
  bool LocalFileOperation(const std::string& mode, const std::string& path1,
                          const std::string& path2);

  TDMSettings settings_;
  UserPort& user_;
  TSysInfo& sys_;
  std::string datDatabase_;  // the user database's connection string ("parameter list")
  // The corrected and deleted entries of the open user database, by facility. This program never
  // writes journal entries and the in-use mark keeps other programs out, so the full scan of
  // SIWAKE runs once per connection instead of at the opening and again at the release.
  std::map<std::string, std::int64_t> upDelSiwakeCounts_;
  std::string syoriName_;
  int syoriMode_ = 0;
  std::string syoriParameters_;
  bool syoriPending_ = false;
  bool damageSeen_ = false;
};

// Data type and code system names; throw std::runtime_error with the product's refusal text
// for values this program cannot handle.
std::string GetDataTypeName(int dataType);
std::string GetCodeTypeName(int dataType, int codeType, bool combine);

}  // namespace suirei::db
