#include "db/errors/err_fb_access.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "db/errors/error_log_files.h"
#include "db/errors/fatal_db_error.h"
#include "db/errors/fb_error_text.h"
#include "db/module/connection_recovery.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// Texts this program leaves empty in the log entries: the serial number, the application
// version and the data version.
const std::string kSerial;
const std::string kAppVersion;
const std::string kDataVersion;

// Recovery reconnects through the module's own operations, which report their failures here
// again; those nested reports must not start a recovery of their own.
bool recovering = false;

// A lost connection. Older clients reported every one as 335544721; the Firebird 3 client
// does so only for a connection it cannot open, while a connection lost under an open
// attachment comes back as a read or write error on the connection (335544726, 335544727) or
// as 335544741. All of them call for the same recovery.
bool IsNetworkFailure(const fb::FbError& error) {
  switch (error.StatusCode()) {
    case fb::kIscNetworkError:
    case 335544726:  // net_read_err
    case 335544727:  // net_write_err
    case 335544741:  // lost_db_connection
      return true;
    default:
      return false;
  }
}

// The engine's message on one line, so that a log entry stays two lines.
std::string EngineMessageOneLine(const fb::FbError& error) {
  std::string text = error.what();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The engine's message with the line breaks of a message box.
std::string EngineMessageForUser(const fb::FbError& error) {
  std::string text = error.what();
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text;
}

std::vector<std::string> ErrFbAccessEntry(TDM& dm, const fb::FbError& error,
                                          const std::string& context,
                                          const std::string& description) {
  const TSysInfo& sys = dm.Sys();
  return {
      LogTimestamp() + "," + GetPcName(sys) + "," + std::to_string(sys.OpCode) + ",Serial=" +
          kSerial + ",AppVer=" + kAppVersion + ",DBName=" + sys.HostName + ":" +
          dm.IBDatabaseDAT.Database() + ",DataVer=" + kDataVersion,
      "Error=" + context + " [" + std::to_string(error.StatusCode()) + "] (" +
          std::to_string(error.SqlCode()) + ") " + description + "," +
          EngineMessageOneLine(error),
  };
}

void WriteErrFbAccessLog(TDM& dm, const std::vector<std::string>& entry) {
  const auto& folder = dm.Settings().logDir;
  AppendLogLines(folder / "ErrFbAccess.log", entry);
  ReplaceLogLines(folder / "ErrFbAccess.txt", entry);
}

// The report belongs in the parent of the program's folder. An installed program lives in a
// system folder that its users may not write; their report then joins the engine's error log
// in the log folder rather than being lost or ending the run with an error of its own.
void WriteErrorReport(const TDMSettings& settings, const std::vector<std::string>& entry) {
  std::filesystem::path folder = settings.errorReportDir;
  try {
    ReplaceLogLines(folder / "FB_ERROR.TXT", entry);
  } catch (const std::system_error&) {
    folder = settings.logDir;
    ReplaceLogLines(folder / "FB_ERROR.TXT", entry);
  }
  AppendLogLines(folder / "FB_ERROR.LOG", entry);
}

}  // namespace

void ErrFbAccess(TDM& dm, const fb::FbError& error, const std::string& context,
                 const std::string& message, bool reconnect) {
  TSysInfo& sys = dm.Sys();
  if (fb::WorthAValidation(error)) dm.NoteDamageSeen();
  if (sys.FatalDbError) return;
  const long status = error.StatusCode();
  const std::string description = FbErrorDescription(status, error.SqlCode());
  WriteErrFbAccessLog(dm, ErrFbAccessEntry(dm, error, context, description));

  if (status == fb::kIscInternalConsistency) {
    EndUnusableRun(dm, description + std::string(kRestartNotice));
    return;
  }
  // A lost network is no fault of the caller's operation: it is recovered below, or only
  // logged when the caller asked for no recovery.
  const bool networkFailure = IsNetworkFailure(error);
  if (!message.empty() && !networkFailure) {
    ShowErrorDetail(dm.User(), message,
                    "IBXエラーコード:" + std::to_string(status) + "\r" +
                        EngineMessageForUser(error) + "\r" + description,
                    MessageKind::Error);
  }
  if (reconnect && networkFailure && !recovering) {
    struct Guard {
      Guard() { recovering = true; }
      ~Guard() { recovering = false; }
    } guard;
    RecoverConnections(dm);
  }
}

void FbErrorReport(TDM& dm, const fb::FbError& error, const std::string& caption,
                   bool omitMessage) {
  const TSysInfo& sys = dm.Sys();
  const std::string description = FbErrorDescription(error.StatusCode(), error.SqlCode());
  std::string message = caption + "\r\n" + "ErrCode<" + std::to_string(error.StatusCode()) +
                        ">  SQLCODE<" + std::to_string(error.SqlCode()) + ">" + "\r\n";
  if (!omitMessage) message += EngineMessageForUser(error) + "\r" + "\r\n";
  message += description + "\r\n";
  dm.User().ShowMessage(MessageKind::Error, message, MessageButtons::Ok);

  std::vector<std::string> entry = SplitLines(message);
  entry.insert(entry.end(), {"PG_VERSION[" + kAppVersion + "]", "DB_VERSION[" + kDataVersion + "]",
                             "Serial[" + kSerial + "]", "Server[" + sys.HostName + "]",
                             "DatabaseName[" + dm.IBDatabaseDAT.Database() + "]", LogTimestamp(),
                             GetPcName(sys), std::to_string(sys.OpCode)});
  WriteErrorReport(dm.Settings(), entry);
}

void ReportFailure(TDM& dm, const std::exception& error, const std::string& context,
                   const std::string& message) {
  if (const auto* fbError = dynamic_cast<const fb::FbError*>(&error)) {
    ErrFbAccess(dm, *fbError, context, message, true);
    return;
  }
  if (!message.empty()) ShowErrorDetail(dm.User(), message, error.what(), MessageKind::Error);
}

}  // namespace suirei::db
