/*
 * Reads and writes a data set's information record from three sources: its own database
 * (GetDataInfoRec), the information ini file in its folder, and the lock columns of the system
 * database's data list. NetMode, copied at construction, chooses the path. Mode 0 reads and writes
 * the ini file, mode 1 reads the list lock instead, and any other mode reads and writes nothing.
 * WriteIniFile rewrites whole sections, while SetStatus and SetShareStatus change one status key
 * and its holder pair. Errors are shown through the data module's user port and then reported as
 * false, or as true in the list-lock path.
 */
#include "db/data_list/data_infomation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <variant>

#include "core/paths.h"
#include "db/data_list/data_version_name.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "db/settings/settings_registry.h"
#include "platform/network_drives.h"
#include "text/cp932.h"
#include "text/ini_file.h"
#include "text/sjis.h"

namespace suirei::db {
namespace {

constexpr const char* kDataSts = "DATASTS";
constexpr const char* kDataInfo = "DATAINFO";
// The limit for DATALISTNAME in the information file, counted in bytes after conversion to CP932.
constexpr std::size_t kListNameBytes = 40;

// Upper-cases byte by byte so the folder path can be compared with UPPER(D.PASNAME) in the
// list-lock query.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// An entry name of at most 40 CP932 bytes, cut on a character boundary.
std::string ListName(const std::string& name) {
  // UTF-8 is converted to CP932, cut to 40 bytes on a character boundary and converted back. A
  // name that cannot be converted is kept whole and is only passed through TrimZenkaku.
  try {
    return text::TrimZenkaku(
        text::Cp932ToUtf8(text::CutToBytes(text::Utf8ToCp932(name), kListNameBytes)));
  } catch (const text::ETextConversion&) {
    return text::TrimZenkaku(name);
  }
}

// An absent column value is formatted as kZeroDate rather than left empty.
std::string DateText(const std::optional<Date>& date) {
  return FormatDateText(4, date.value_or(kZeroDate));
}

// Parses up to three dot-separated integers from VERSION1, and a missing or non-numeric part
// becomes 0. Example: "3.12" gives 3, 12, 0, and "3.x.7" gives 3, 0, 7. stoi reads a leading
// number and ignores what follows, so "2a" gives 2.
void SplitVersion(TDataInfomationRec& rec) {
  int parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3 && start <= rec.VERSION1.size(); ++i) {
    const std::size_t dot = rec.VERSION1.find('.', start);
    try {
      parts[i] = std::stoi(rec.VERSION1.substr(start, dot - start));
    } catch (const std::exception&) {
      parts[i] = 0;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  rec.VerMajor = parts[0];
  rec.VerMinor1 = parts[1];
  rec.VerMinor2 = parts[2];
}

}  // namespace

// Unknown and free both show a dash; any value outside the listed statuses shows 状態不明.
std::string DataStatusName(int status) {
  switch (status) {
    case kStatusUnknown:
    case kStatusFree: return "－";
    case kStatusInUse: return "使用中";
    case kStatusDataLock: return "データロック中";
    case kStatusSaving: return "保存中";
    case kStatusRestoring: return "復元中";
    case kStatusCopying: return "コピー中";
    case kStatusPasting: return "貼り付け中";
    case kStatusDeleting: return "削除中";
    case kStatusCreating: return "新規作成中";
    case kStatusBroken: return "破損";
    default: return "状態不明";
  }
}

// Accepts only y/m/d with nothing after it. A trailing character is caught by %c, which makes
// sscanf return 4. Example: "2020/4/1" gives 2020-04-01, while "2020/02/30" fails ok() and
// "2020/4/1x" fails the count; both give kZeroDate.
Date ParseSlashDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return kZeroDate;
  const Date date{std::chrono::year{y}, std::chrono::month(static_cast<unsigned>(m)),
                  std::chrono::day(static_cast<unsigned>(d))};
  return date.ok() ? date : kZeroDate;
}

TDataInfomation::TDataInfomation(TDM& dm) : NetMode(dm.Sys().NetMode), dm_(dm) {}

void TDataInfomation::InitRecord(TDataInfomationRec& rec) { rec = TDataInfomationRec{}; }

// The folder may use backslashes, so it is converted before the file name from the settings is
// appended.
std::string TDataInfomation::IniPath(const std::string& folder) const {
  return (std::filesystem::path(ToNativeSeparators(folder)) / dm_.Settings().dataIniFile).string();
}

std::string TDataInfomation::DatabasePath(const std::string& folder) const {
  return (std::filesystem::path(ToNativeSeparators(folder)) / dm_.Settings().dataFile).string();
}

// Fills only the identity, version and count fields from the open data set's database; status and
// holder fields keep what the caller put there. Returns false when no connection can be made, or
// after showing any error.
bool TDataInfomation::GetDataInfoRec(TDataInfomationRec& rec) {
  const std::string context = "TDataInfomation.GetDataInfoRec";
  const std::string message = "基本情報の取得に失敗しました。\r(iniファイル)";
  // If not connected, a single connection attempt is made; when that fails, the method returns
  // false without a message of its own.
  if (!dm_.IBDatabaseDAT.IsConnected() && !dm_.fnAccDatConnected("", "", false)) return false;
  try {
    fb::TransactionScope scope(dm_.IBTransactionDAT);
    fb::Statement accDef(dm_.IBTransactionDAT,
                         "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,"
                         "KISHU,KIMATU,SITEN,BUMON,DATALOCK FROM ACCDEF1 WHERE REC=1");
    accDef.Execute();
    // Without the REC=1 row the identity fields keep their previous values.
    if (accDef.Fetch()) {
      rec.DATALISTNAME = accDef.GetString("ENTTEXT");
      rec.DATAKBN = accDef.GetInt("DATATYPE");
      rec.CODEKBN = accDef.GetInt("CODETYPE");
      rec.CODE = accDef.GetString("SCODE1");
      rec.KANA = accDef.GetString("SKANA");
      rec.SHOUGOU = accDef.GetString("SHOUGOU");
      rec.TANTO = accDef.GetInt("TANTOU");
      rec.NENDO = accDef.GetInt("NENDO");
      rec.KISHU = DateText(accDef.GetDate("KISHU"));
      rec.KIMATU = DateText(accDef.GetDate("KIMATU"));
      rec.SITEN = accDef.GetInt("SITEN");
      rec.BUMON = accDef.GetInt("BUMON");
      accDef.Close();
    }
    // The registry read yields a variant. If it does not hold an int64, std::get throws
    // bad_variant_access, which the std::exception handler below reports.
    rec.GASSANKBN = static_cast<int>(
        std::get<std::int64_t>(GetAccReg(dm_, "基本設定", "合算データ区分", "整数", "0")));

    // If several rows share REC=1, the ascending order makes the lowest version the one read.
    fb::Statement version(dm_.IBTransactionDAT,
                          "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1 "
                          "ORDER BY MAJOR,MINOR1,MINOR2");
    version.Execute();
    // Reset first so that a missing row gives 0.0.0 instead of stale numbers.
    rec.VerMajor = rec.VerMinor1 = rec.VerMinor2 = 0;
    if (version.Fetch()) {
      rec.VerMajor = version.GetInt("MAJOR");
      rec.VerMinor1 = version.GetInt("MINOR1");
      rec.VerMinor2 = version.GetInt("MINOR2");
      version.Close();
    }
    // Example: 3, 12, 0 gives "3.12.0", which SplitVersion parses back when the ini file is read.
    rec.VERSION1 = std::to_string(rec.VerMajor) + "." + std::to_string(rec.VerMinor1) + "." +
                   std::to_string(rec.VerMinor2);
    rec.VERSION2 = DataVersionName(rec.VerMajor, rec.VerMinor1);

    // Gives 0 when no row is fetched; the COUNT value is narrowed to int.
    auto count = [&](const char* sql) {
      fb::Statement st(dm_.IBTransactionDAT, sql);
      st.Execute();
      const int n = st.Fetch() ? static_cast<int>(st.GetInt64("CNT")) : 0;
      st.Close();
      return n;
    };
    // The blank code stands for the company itself and is no facility or department.
    rec.SITENCNT = rec.SITEN != 0
                       ? count("SELECT COUNT(*) AS CNT FROM SISETUMST WHERE TRIM(SCODE)<>''")
                       : 0;
    rec.BUMONCNT =
        rec.BUMON != 0 ? count("SELECT COUNT(*) AS CNT FROM BUMONMST WHERE TRIM(BCODE)<>''") : 0;
    // Both counts come from the data module's own queries and are narrowed to int.
    rec.SIWAKE = static_cast<int>(dm_.GetYukouSiwakeCount(""));
    rec.TOTALSIWAKE = static_cast<int>(dm_.GetSiwakeCount(""));
    // Individual-number management is not part of this program: its flag stays 0.
    rec.USEMYNUMBER = 0;
    // Reached only when every read succeeded; an exception skips the commit.
    scope.Commit();
    return true;
  } catch (const fb::FbError& e) {
    ErrFbAccess(dm_, e, context, message, true);
  } catch (const std::exception& e) {
    ShowErrorDetail(dm_.User(), message, e.what(), MessageKind::Error);
  }
  return false;
}

// Missing keys default to a free STATUS, a SHARE_STATUS of 1, and zero or empty for everything
// else.
void TDataInfomation::ReadIniSections(const std::string& folder, TDataInfomationRec& rec) const {
  const text::IniFile ini(IniPath(folder));
  rec.STATUS = ini.ReadInteger(kDataSts, "STATUS", kStatusFree);
  rec.OPCODE = ini.ReadInteger(kDataSts, "OPCODE", 0);
  rec.OPERATOR = ini.ReadString(kDataSts, "OPERATOR", "");
  rec.SHARE_STATUS = ini.ReadInteger(kDataSts, "SHARE_STATUS", 1);
  rec.SHARE_OPCODE = ini.ReadInteger(kDataSts, "SHARE_OPCODE", 0);
  rec.SHARE_OPERATOR = ini.ReadString(kDataSts, "SHARE_OPERATOR", "");
  rec.UPDATE_LOCK = ini.ReadInteger(kDataSts, "UPDATE_LOCK", 0);

  rec.DATALISTNAME = ini.ReadString(kDataInfo, "DATALISTNAME", "");
  rec.CODE = ini.ReadString(kDataInfo, "CODE", "");
  rec.DATAKBN = ini.ReadInteger(kDataInfo, "DATAKBN", 0);
  rec.CODEKBN = ini.ReadInteger(kDataInfo, "CODEKBN", 0);
  rec.SHOUGOU = ini.ReadString(kDataInfo, "SHOUGOU", "");
  rec.KANA = ini.ReadString(kDataInfo, "KANA", "");
  rec.NENDO = ini.ReadInteger(kDataInfo, "NENDO", 0);
  rec.KISHU = ini.ReadString(kDataInfo, "KISHU", "");
  rec.KIMATU = ini.ReadString(kDataInfo, "KIMATU", "");
  rec.TANTO = ini.ReadInteger(kDataInfo, "TANTO", 0);
  rec.SITEN = ini.ReadInteger(kDataInfo, "SITEN", 0);
  rec.SITENCNT = ini.ReadInteger(kDataInfo, "SITENCNT", 0);
  rec.BUMON = ini.ReadInteger(kDataInfo, "BUMON", 0);
  rec.BUMONCNT = ini.ReadInteger(kDataInfo, "BUMONCNT", 0);
  rec.SIWAKE = ini.ReadInteger(kDataInfo, "SIWAKE", 0);
  rec.TOTALSIWAKE = ini.ReadInteger(kDataInfo, "TOTALSIWAKE", 0);
  rec.VERSION1 = ini.ReadString(kDataInfo, "VERSION1", "");
  rec.VERSION2 = ini.ReadString(kDataInfo, "VERSION2", "");
  rec.GASSANKBN = ini.ReadInteger(kDataInfo, "GASSANKBN", 0);
  rec.USEMYNUMBER = ini.ReadInteger(kDataInfo, "USEMYNUMBER", 0);
  // The version numbers are taken from the VERSION1 text, since the ini file stores no separate
  // numbers.
  SplitVersion(rec);
  if (rec.DATALISTNAME.empty()) rec.DATALISTNAME = rec.SHOUGOU;
}

// Starts from a blank record. In standalone mode, a folder with neither a database nor an
// information file gives false.
bool TDataInfomation::ReadIniFile(const std::string& folder, TDataInfomationRec& rec) {
  InitRecord(rec);
  if (NetMode == 1) return ReadListLock(folder, rec);
  if (NetMode != 0) return true;

  namespace fs = std::filesystem;
  std::error_code ignored;
  const bool hasDatabase = fs::is_regular_file(DatabasePath(folder), ignored);
  const bool hasIni = fs::is_regular_file(IniPath(folder), ignored);
  if (!hasDatabase && !hasIni) return false;
  // This is done only on a local drive; on a network drive the read below goes ahead without
  // opening the data set.
  if (hasDatabase && !hasIni && !platform::LiesOnNetworkDrive(ToNativeSeparators(folder))) {
    // Opening the data set once writes its information file (in use, then free again).
    if (!dm_.fnAccDatConnected("", folder, true)) {
      // A failed open is reported as success with kStatusUnknown, which DataStatusName shows as
      // "－".
      rec.STATUS = kStatusUnknown;
      return true;
    }
    // Closed again before reading, so ReadIniSections sees the freshly written file.
    dm_.fnAccDatDisconnect(folder, true, false);
  }
  try {
    ReadIniSections(folder, rec);
  } catch (const std::exception& e) {
    ShowErrorDetail(dm_.User(), "ロック情報の取得に失敗しました。", e.what(), MessageKind::Error);
    return false;
  }
  return true;
}

// Always returns true, also after showing an error, and leaves the record as given when no locked
// row is found. An upper-cased path containing "/DATA/" is looked up in DATALIST, and any other
// path in DATALIST_EX. Example: "c:\acc\data\001" becomes "C:/ACC/DATA/001" and uses DATALIST.
bool TDataInfomation::ReadListLock(const std::string& folder, TDataInfomationRec& rec) {
  const std::string upper = Upper(ToNativeSeparators(folder));
  const std::string table = upper.find("/DATA/") != std::string::npos ? "DATALIST" : "DATALIST_EX";
  // Connects only when no connection is open, and disconnects below only in that case, so a
  // caller's open connection stays open.
  const bool connectedHere = !dm_.IBDatabaseDEF.IsConnected();
  if (connectedHere && !dm_.fnAccDefConnected("", true)) return true;
  {
    try {
      fb::TransactionScope scope(dm_.IBTransactionDEF);
      // Only rows with a nonzero DATALOCK match, so a data set without a lock returns no row and
      // its status stays as given.
      fb::Statement st(dm_.IBTransactionDEF,
                       "SELECT D.DATALOCK,O.OPCODE,O.OPNAME,"
                       "D.ENTTEXT,D.DATACODE,D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,"
                       "D.KIMATU,D.TANTOU,D.UPDATE_LOCK,D.VER_TEXT FROM " +
                           table +
                           " D LEFT JOIN OPERATOR O ON(D.GROUPID=O.GROUPID AND "
                           "D.DATALOCK=O.OPCODE) WHERE (D.DATALOCK<>0)AND(UPPER(D.PASNAME)=:"
                           "PASNAME)AND(D.GROUPID=:GROUPID)");
      st.Set("PASNAME", upper);
      st.Set("GROUPID", dm_.Sys().GroupId);
      st.Execute();
      if (st.Fetch()) {
        rec.STATUS = kStatusDataLock;
        // DATALOCK is the operator's number; the join only adds the name.
        rec.OPCODE = dm_.Sys().GroupId * 10000 + st.GetInt("DATALOCK");
        rec.OPERATOR = st.GetString("OPNAME");
        rec.DATALISTNAME = st.GetString("ENTTEXT");
        rec.CODE = st.GetString("DATACODE");
        rec.DATAKBN = st.GetInt("DATATYPE");
        rec.CODEKBN = st.GetInt("CODETYPE");
        rec.SHOUGOU = st.GetString("SHOUGOU");
        rec.NENDO = st.GetInt("NENDO");
        rec.KISHU = DateText(st.GetDate("KISHU"));
        rec.KIMATU = DateText(st.GetDate("KIMATU"));
        rec.TANTO = st.GetInt("TANTOU");
        rec.UPDATE_LOCK = st.GetInt("UPDATE_LOCK");
        rec.VERSION2 = st.GetString("VER_TEXT");
        st.Close();
      }
      scope.Commit();
    } catch (const fb::FbError& e) {
      ErrFbAccess(dm_, e, "TDataInfomation.ReadIniFile", "ロック情報の取得に失敗しました。", true);
    } catch (const std::exception& e) {
      ShowErrorDetail(dm_.User(), "ロック情報の取得に失敗しました。", e.what(), MessageKind::Error);
    }
  }
  // Runs after the transaction block has ended; a disconnect that throws is followed by
  // ForceClose.
  if (connectedHere && dm_.IBDatabaseDEF.IsConnected()) {
    try {
      dm_.IBDatabaseDEF.Disconnect();
    } catch (const std::exception&) {
      dm_.IBDatabaseDEF.ForceClose();
    }
  }
  return true;
}

// Only standalone mode writes. An empty section name rewrites both sections, any other name only
// that section. Each section is erased first so that keys left unwritten disappear, and the file
// is saved once at the end by UpdateFile.
void TDataInfomation::WriteIniFile(const std::string& folder, const std::string& section,
                                   const TDataInfomationRec& rec) {
  if (NetMode != 0) return;
  text::IniFile ini(IniPath(folder));
  if (section.empty() || section == kDataSts) {
    ini.EraseSection(kDataSts);
    ini.WriteInteger(kDataSts, "STATUS", rec.STATUS);
    // The holder keys are written only for a nonzero code, so a record without a holder leaves no
    // OPCODE or OPERATOR key after the erase.
    if (rec.OPCODE != 0) {
      ini.WriteInteger(kDataSts, "OPCODE", rec.OPCODE);
      ini.WriteString(kDataSts, "OPERATOR", rec.OPERATOR);
    }
    ini.WriteInteger(kDataSts, "SHARE_STATUS", rec.SHARE_STATUS);
    if (rec.SHARE_OPCODE != 0) {
      ini.WriteInteger(kDataSts, "SHARE_OPCODE", rec.SHARE_OPCODE);
      ini.WriteString(kDataSts, "SHARE_OPERATOR", rec.SHARE_OPERATOR);
    }
    ini.WriteInteger(kDataSts, "UPDATE_LOCK", rec.UPDATE_LOCK);
  }
  if (section.empty() || section == kDataInfo) {
    ini.EraseSection(kDataInfo);
    // Only the list name is cut to 40 CP932 bytes; the other texts are written whole.
    ini.WriteString(kDataInfo, "DATALISTNAME", ListName(rec.DATALISTNAME));
    ini.WriteString(kDataInfo, "CODE", rec.CODE);
    ini.WriteInteger(kDataInfo, "DATAKBN", rec.DATAKBN);
    ini.WriteInteger(kDataInfo, "CODEKBN", rec.CODEKBN);
    ini.WriteString(kDataInfo, "SHOUGOU", rec.SHOUGOU);
    ini.WriteString(kDataInfo, "KANA", rec.KANA);
    ini.WriteInteger(kDataInfo, "NENDO", rec.NENDO);
    ini.WriteString(kDataInfo, "KISHU", rec.KISHU);
    ini.WriteString(kDataInfo, "KIMATU", rec.KIMATU);
    ini.WriteInteger(kDataInfo, "TANTO", rec.TANTO);
    ini.WriteInteger(kDataInfo, "SITEN", rec.SITEN);
    ini.WriteInteger(kDataInfo, "SITENCNT", rec.SITENCNT);
    ini.WriteInteger(kDataInfo, "BUMON", rec.BUMON);
    ini.WriteInteger(kDataInfo, "BUMONCNT", rec.BUMONCNT);
    ini.WriteInteger(kDataInfo, "SIWAKE", rec.SIWAKE);
    ini.WriteInteger(kDataInfo, "TOTALSIWAKE", rec.TOTALSIWAKE);
    ini.WriteString(kDataInfo, "VERSION1", rec.VERSION1);
    ini.WriteString(kDataInfo, "VERSION2", rec.VERSION2);
    ini.WriteInteger(kDataInfo, "GASSANKBN", rec.GASSANKBN);
    ini.WriteInteger(kDataInfo, "USEMYNUMBER", rec.USEMYNUMBER);
  }
  ini.UpdateFile();
}

// Changes one status key and its holder pair without erasing the section, and writes nothing
// outside standalone mode. Status 1 removes the holder's code and name; any other status records
// the logged-on operator's code and name from the system record.
void TDataInfomation::WriteHolder(const std::string& folder, const char* statusKey,
                                  const char* codeKey, const char* nameKey, int status) {
  if (NetMode != 0) return;
  text::IniFile ini(IniPath(folder));
  ini.WriteInteger(kDataSts, statusKey, status);
  if (status == 1) {
    ini.DeleteKey(kDataSts, codeKey);
    ini.DeleteKey(kDataSts, nameKey);
  } else {
    ini.WriteInteger(kDataSts, codeKey, dm_.Sys().OpCode);
    ini.WriteString(kDataSts, nameKey, dm_.Sys().OpName);
  }
  ini.UpdateFile();
}

// The main status uses STATUS with OPCODE and OPERATOR as its holder keys.
void TDataInfomation::SetStatus(const std::string& folder, int status) {
  WriteHolder(folder, "STATUS", "OPCODE", "OPERATOR", status);
}

// The share status has its own keys, so changing it leaves the main status and its holder
// untouched.
void TDataInfomation::SetShareStatus(const std::string& folder, int status) {
  WriteHolder(folder, "SHARE_STATUS", "SHARE_OPCODE", "SHARE_OPERATOR", status);
}

}  // namespace suirei::db
