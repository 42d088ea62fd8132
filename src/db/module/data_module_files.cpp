// File operations on this computer (standalone) or on the database server (client/server),
// the latter through the system database's procedures.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/paths.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/files/file_operations.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// Runs file and directory checks, copies, deletions and moves either on this computer or, through
// procedures of the system database, on the server. Each bool Op method takes a net mode. 0 works
// locally through FileOperation, DirectoryTest or std::filesystem, 1 and 2 go to
// ServerFileOperation, and any other value gives false without touching anything.
// ServerFileOperation upper-cases and checks the mode, picks FILEOPERATION or DIRECTORYTEST by the
// mode's kind, and reads the procedure's WBOOL flag in its own transaction scope on
// IBTransactionDEF. A server failure is reported and comes back as false, or, for a short-name
// conversion, as the unchanged name.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// An empty string counts as blank as well, since all_of holds on an empty range.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool IsFileMode(const std::string& mode) {
  return mode == "FEXIST" || mode == "FCOPY" || mode == "FDEL";
}

bool IsDirectoryMode(const std::string& mode) {
  return mode == "DEXIST" || mode == "MKDIR" || mode == "RMDIR";
}

// Mode 0 is the standalone case and is tested before this by every caller.
bool IsServerMode(int netMode) { return netMode == 1 || netMode == 2; }

}  // namespace

bool TDM::ServerFileOperation(const std::string& mode, const std::string& path1,
                              const std::string& path2) {
  // Upper-casing here lets a caller pass "fcopy" and still match the checks and the procedure's
  // mode text.
  const std::string op = Upper(mode);
  const bool fileMode = IsFileMode(op);
  // Unknown modes are refused before any transaction is opened, so nothing reaches the server.
  if (!fileMode && !IsDirectoryMode(op)) return false;
  // Only FCOPY needs a second path, so an empty path2 is allowed for every other mode.
  if (IsBlank(path1) || (op == "FCOPY" && IsBlank(path2))) return false;

  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement select(IBTransactionDEF,
                         fileMode ? "SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)"
                                  : "SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)");
    select.Set("MODE", op);
    select.Set("FILEPATH1", ToNativeSeparators(path1));
    // DIRECTORYTEST takes no second path, so FILEPATH2 is bound only for the file procedures.
    if (fileMode) select.Set("FILEPATH2", ToNativeSeparators(path2));
    select.Execute();
    // The operation counts as done only when a row comes back and its WBOOL is exactly 1. No row,
    // or any other value, gives false.
    const bool done = select.Fetch() && select.GetInt("WBOOL") == 1;
    select.Close();
    scope.Commit();
    return done;
  } catch (const std::exception& e) {
    Report(e, "TDM.ServerFileOperation", "サーバーへのファイル操作(" + op + ")に失敗しました。",
           true);
  }
  return false;
}

std::string TDM::ServerLongToShortFileName(const std::string& longName) {
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement select(IBTransactionDEF, "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)");
    select.Set("LONGNAME", longName);
    select.Execute();
    // If the procedure returns no row, the result is an empty name rather than the input.
    std::string shortName = select.Fetch() ? select.GetString("SHORTNAME") : std::string();
    select.Close();
    scope.Commit();
    return shortName;
  } catch (const std::exception& e) {
    Report(e, "TDM.ServerLongToShortFileName",
           "サーバーからのファイル名の変換(LongToShort)に失敗しました。", true);
  }
  // A name that could not be converted stays as it is rather than becoming no name at all.
  return longName;
}

bool TDM::LocalFileOperation(const std::string& mode, const std::string& path1,
                             const std::string& path2) {
  // Expects an upper-case mode. It is matched as given, and anything other than FEXIST, FCOPY or
  // FDEL is sent to DirectoryTest.
  return IsFileMode(mode) ? FileOperation(mode, path1, path2) : DirectoryTest(mode, path1);
}

bool TDM::OpDExist(const std::string& path, int netMode) {
  if (netMode == 0) return LocalFileOperation("DEXIST", path, "");
  return IsServerMode(netMode) && ServerFileOperation("DEXIST", path, "");
}

bool TDM::OpMkDir(const std::string& path, int netMode) {
  if (netMode == 0) return LocalFileOperation("MKDIR", path, "");
  return IsServerMode(netMode) && ServerFileOperation("MKDIR", path, "");
}

bool TDM::OpRmDir(const std::string& path, int netMode) {
  if (netMode == 0) return LocalFileOperation("RMDIR", path, "");
  return IsServerMode(netMode) && ServerFileOperation("RMDIR", path, "");
}

bool TDM::OpFExist(const std::string& path, int netMode) {
  if (netMode == 0) return LocalFileOperation("FEXIST", path, "");
  return IsServerMode(netMode) && ServerFileOperation("FEXIST", path, "");
}

bool TDM::OpFDel(const std::string& path, int netMode) {
  if (netMode == 0) return LocalFileOperation("FDEL", path, "");
  return IsServerMode(netMode) && ServerFileOperation("FDEL", path, "");
}

bool TDM::OpFMove(const std::string& from, const std::string& to, int netMode) {
  if (netMode == 0) {
    std::error_code error;
    std::filesystem::rename(ToNativeSeparators(from), ToNativeSeparators(to), error);
    // The error_code overload of rename reports failure through `error` instead of throwing, so a
    // failed local move just gives false.
    return !error;
  }
  // The server has no move: a copy, then the source goes once the copy is there.
  return IsServerMode(netMode) && ServerFileOperation("FCOPY", from, to) &&
         ServerFileOperation("FDEL", from, "");
}

bool TDM::OpFCopy(const std::string& from, const std::string& to, int netMode) {
  if (netMode == 0) return LocalFileOperation("FCOPY", from, to);
  return IsServerMode(netMode) && ServerFileOperation("FCOPY", from, to);
}

// Net mode 0 and any unknown mode both give the path back unchanged.
std::string TDM::OpShortName(const std::string& path, int netMode) {
  // This platform has no short names: locally a name is its own short form.
  if (IsServerMode(netMode)) return ServerLongToShortFileName(path);
  return path;
}

}  // namespace suirei::db
