// The system database: the operator's settings, system records, logon entries, the era table
// and the list keys of a data folder.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <variant>

#include "core/paths.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/lock_retry.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "db/settings/settings_registry.h"

namespace suirei::db {
namespace {

// Loads and saves the operator's SYSDEF row and the numbered SYSTEMINI records, removes the
// operator's logon entry, reads the era table and works out a data folder's list keys, all through
// IBTransactionDEF. kTextColumns and kIntColumns map column names to member pointers of
// TSysDefRec. ReadSysDefRow, UpdateSysDefSql and fnPutSysDef all walk these same lists, so a
// column added there is read and written alike. fnGetSysDef creates a missing row and then reads
// records 10 and 20 through GetSysIni inside its own scope, which is why GetSysIni and SetSysIni
// rethrow when a transaction is already active.
const std::string kGetSysDefMessage =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
const std::string kPutSysDefMessage =
    "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。";

// Pairs a SYSDEF column name with the TSysDefRec member it fills, so one loop can read or bind
// every column by name.
struct IntColumn {
  const char* name;
  int TSysDefRec::*field;
};
struct TextColumn {
  const char* name;
  std::string TSysDefRec::*field;
};

// The columns of SYSDEF that are carried as read; Reserve2 and Reserve4 go through their
// switches.
constexpr TextColumn kTextColumns[] = {
    {"DATADIR", &TSysDefRec::DataDir},         {"PRINTERNAME", &TSysDefRec::PrinterName},
    {"FONTNAME", &TSysDefRec::FontName},       {"ZENKAIDRIVE", &TSysDefRec::ZenkaiDrive},
    {"SSTR", &TSysDefRec::SSTR},
};
constexpr IntColumn kIntColumns[] = {
    {"MFLEFT", &TSysDefRec::MFLeft},
    {"MFTOP", &TSysDefRec::MFTop},
    {"MFWIDTH", &TSysDefRec::MFWidth},
    {"MFHEIGHT", &TSysDefRec::MFHeight},
    {"LASTMENU", &TSysDefRec::LastMenu},
    {"FONTSIZE", &TSysDefRec::FontSize},
    {"FONTSTYLE", &TSysDefRec::FontStyle},
    {"FONTCHARSET", &TSysDefRec::FontCharSet},
    {"FONTHEIGHT", &TSysDefRec::FontHeight},
    {"GRIDRESIZE", &TSysDefRec::GridResize},
    {"SHOWHINT", &TSysDefRec::ShowHint},
    {"GRIDMAXROW", &TSysDefRec::GridMaxRow},
    {"GRIDRSIZ", &TSysDefRec::GridRsiz},
    {"CLIENTCOLOR2", &TSysDefRec::ClientColor2},
    {"CLIENTCOLOR3", &TSysDefRec::ClientColor3},
    {"FORECOLOR", &TSysDefRec::ForeColor},
    {"BORDERCOLOR", &TSysDefRec::BorderColor},
    {"ACTIVECOLOR", &TSysDefRec::ActiveColor},
    {"THRUBORDERCOLOR", &TSysDefRec::ThruBorderColor},
    {"FIXEDTOPCOLOR", &TSysDefRec::FixedTopColor},
    {"ROWHEADERCOLOR", &TSysDefRec::RowHeaderColor},
    {"FIXEDLEFTCOLOR", &TSysDefRec::FixedLeftColor},
    {"TOTALCOLOR", &TSysDefRec::TotalColor},
    {"PREVIEWZOOM", &TSysDefRec::PreviewZOOM},
    {"PANELCOLOR", &TSysDefRec::PanelColor},
    {"PANELBACKCOLOR", &TSysDefRec::PanelBackColor},
    {"MENUPRINTSW", &TSysDefRec::MenuPrintSw},
    {"HOJWAIT", &TSysDefRec::HojWait},
    {"DICSWITCH", &TSysDefRec::DicSwitch},
    {"DICUSEDNT", &TSysDefRec::DicUsednt},
    {"DICTYPE", &TSysDefRec::DicType},
    {"DICNUM1", &TSysDefRec::DicNum1},
    {"DICNUM2", &TSysDefRec::DicNum2},
    {"DICSORTTYPE", &TSysDefRec::DicSortType},
    {"SHOWDATASENTAKU", &TSysDefRec::ShowDataSentaku},
    {"USERPRINT", &TSysDefRec::UserPrint},
    {"SWKTOTAL", &TSysDefRec::SwkTotal},
    {"SWKLINE", &TSysDefRec::SwkLine},
    {"KINGAKUPLUS", &TSysDefRec::KingakuPlus},
    {"ZEROPRINT", &TSysDefRec::ZeroPrint},
    {"SANKAKUPLUS", &TSysDefRec::SankakuPlus},
    {"TEK_AUTOUP", &TSysDefRec::TEK_AUTOUP},
    {"TOR_AUTOUP", &TSysDefRec::TOR_AUTOUP},
    {"RESERVE1", &TSysDefRec::Reserve1},
    {"RESERVE3", &TSysDefRec::Reserve3},
    {"RESERVE5", &TSysDefRec::Reserve5},
};

// Builds the statement from both tables, e.g. "UPDATE SYSDEF SET
// DATADIR=:DATADIR,PRINTERNAME=:PRINTERNAME,...,RESERVE2=:RESERVE2,RESERVE4=:RESERVE4 WHERE
// OPCODE=:OPCODE". The fixed tail ends the list, so the trailing comma of every loop entry is
// needed.
std::string UpdateSysDefSql() {
  std::string sql = "UPDATE SYSDEF SET ";
  for (const TextColumn& c : kTextColumns) sql += std::string(c.name) + "=:" + c.name + ",";
  for (const IntColumn& c : kIntColumns) sql += std::string(c.name) + "=:" + c.name + ",";
  return sql + "RESERVE2=:RESERVE2,RESERVE4=:RESERVE4 WHERE OPCODE=:OPCODE";
}

// RESERVE2 and RESERVE4 are held as bit switches, not plain ints, so they are converted through
// TBitSwitches rather than listed in kIntColumns.
void ReadSysDefRow(const fb::Statement& row, TSysDefRec& rec) {
  for (const TextColumn& c : kTextColumns) rec.*c.field = row.GetString(c.name);
  for (const IntColumn& c : kIntColumns) rec.*c.field = row.GetInt(c.name);
  rec.Reserve2 = TBitSwitches::FromColumn(row.GetInt("RESERVE2"));
  rec.Reserve4 = TBitSwitches::FromColumn(row.GetInt("RESERVE4"));
}

// Reads the operator's row into `rec`; false when there is none.
bool FetchSysDef(fb::Transaction& transaction, int opCode, TSysDefRec& rec) {
  fb::Statement select(transaction, "SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE");
  select.Set("OPCODE", opCode);
  select.Execute();
  // With no row the statement is left open and the caller inserts a row before calling this again.
  if (!select.Fetch()) return false;
  ReadSysDefRow(select, rec);
  select.Close();
  return true;
}

// The contact lines "NAME=...", "JYUSHO=...", "TEL=..." of system record 10.
void TakeContactLines(const std::string& text, TSysDefRec& rec) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Drops the carriage return of CRLF text, so "TEL=012\r" stores "012".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first '=' splits the line, so "NAME=A=B" stores "A=B". Lines without '=' and
    // unknown keys are skipped.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "NAME") rec.ContactName = value;
    else if (key == "JYUSHO") rec.ContactJyusho = value;
    else if (key == "TEL") rec.ContactTel = value;
  }
}

// Every other field keeps TSysIniRec's default, which is what GetSysIni leaves behind when no row
// is found.
TSysIniRec SysIniRecord(int rec) {
  TSysIniRec record;
  record.REC = rec;
  return record;
}

// Any stored value that is not an integer, such as text or nothing, reads as 0.
int RegInteger(const TRegValue& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  return number ? static_cast<int>(*number) : 0;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A whole path component as a number; 0 when it is none.
int ComponentNumber(const std::string& component) {
  int value = 0;
  const char* end = component.data() + component.size();
  const auto [at, error] = std::from_chars(component.data(), end, value);
  // The whole component must be digits: "12" gives 12, while "12a", "" and a number too large for
  // int all give 0.
  return error == std::errc() && at == end ? value : 0;
}

}  // namespace

bool TDM::fnGetSysDef() {
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    TSysDefRec rec;
    // The row is looked up by sys_.OpCode, so the operator code must be set before this is called.
    if (!FetchSysDef(IBTransactionDEF, sys_.OpCode, rec)) {
      // A new operator's row takes the product's defaults of the table.
      fb::Statement insert(IBTransactionDEF, "INSERT INTO SYSDEF (OPCODE) VALUES (:OPCODE)");
      insert.Set("OPCODE", sys_.OpCode);
      insert.Execute();
      // A row that was just inserted but still cannot be read is treated as a failure and goes to
      // the report below.
      if (!FetchSysDef(IBTransactionDEF, sys_.OpCode, rec))
        throw std::runtime_error("SYSDEF: the operator's row cannot be read back");
    }
    sys_.DataDir = ToNativeSeparators(rec.DataDir);

    TSysIniRec contact = SysIniRecord(10);
    if (GetSysIni(contact)) {
      TakeContactLines(contact.SSTR, rec);
      rec.ContactValue1 = contact.RESERVE1;
      rec.ContactValue2 = contact.RESERVE2;
      rec.ContactValue3 = contact.RESERVE3;
    }
    TSysIniRec facilities = SysIniRecord(20);
    GetSysIni(facilities);
    sys_.AllFacilities = facilities.RESERVE1;

    // Group-wide settings sit under a derived operator code, e.g. GroupId 3 gives 3 * 10000 + 9999
    // = 39999.
    const int groupOpCode = sys_.GroupId * 10000 + 9999;
    // The data check is read per group with "1" as its default, while the server data place is
    // read per operator with "0".
    sys_.DataCheck = RegInteger(funcGetSysReg(*this, kSysRegDataCheck, "整数", groupOpCode, "1"));
    sys_.ServerDataPlace =
        RegInteger(funcGetSysReg(*this, kSysRegServerDataPlace, "整数", sys_.OpCode, "0"));
    // SysDef is replaced only after every read has succeeded. On failure it keeps its earlier
    // contents.
    SysDef = std::move(rec);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    Report(e, "TDM.fnGetSysDef", kGetSysDefMessage, true);
  }
  return false;
}

bool TDM::fnPutSysDef() {
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement update(IBTransactionDEF, UpdateSysDefSql());
    for (const TextColumn& c : kTextColumns) update.Set(c.name, SysDef.*c.field);
    for (const IntColumn& c : kIntColumns) update.Set(c.name, SysDef.*c.field);
    update.Set("DATADIR", sys_.DataDir);  // the data set chosen last, for the next logon
    update.Set("RESERVE2", SysDef.Reserve2.ToColumn());
    update.Set("RESERVE4", SysDef.Reserve4.ToColumn());
    update.Set("OPCODE", sys_.OpCode);
    update.Execute();
    // The registry write runs inside the same transaction scope, so a failure there skips the
    // commit and is reported like a SYSDEF failure.
    funcPutSysReg(*this, kSysRegServerDataPlace, "整数", sys_.OpCode,
                  TRegValue(std::int64_t{sys_.ServerDataPlace}));
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    Report(e, "TDM.fnPutSysDef", kPutSysDefMessage, true);
  }
  return false;
}

bool TDM::DeleteLogonInfo() {
  try {
    // Another workstation's logon may hold the row for a moment: wait for it.
    fb::RetryOnLockConflict([&] {
      fb::TransactionScope scope(IBTransactionDEF);
      fb::Statement del(IBTransactionDEF, "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
      del.Set("OPCODE", sys_.OpCode);
      del.Execute();
      scope.Commit();
    });
    return true;
  } catch (const std::exception& e) {
    Report(e, "TDM.DeleteLogonInfo", "ログイン情報の削除に失敗しました。", true);
    return false;
  }
}

bool TDM::GetSysIni(TSysIniRec& record) {
  // Captured before the scope is opened. It tells whether this call runs inside a caller's
  // transaction, such as fnGetSysDef's.
  const bool wasActive = IBTransactionDEF.IsActive();
  // Resets every field except REC, so a missing record reads as defaults instead of leftover
  // values.
  record = SysIniRecord(record.REC);
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement select(IBTransactionDEF,
                         "SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM "
                         "SYSTEMINI WHERE REC=:REC");
    select.Set("REC", record.REC);
    select.Execute();
    int rows = 0;
    TSysIniRec found = SysIniRecord(record.REC);
    while (select.Fetch()) {
      // Extra rows are fetched but ignored. Only a single match is copied.
      if (++rows > 1) continue;
      found.RESERVE1 = select.GetInt("RESERVE1");
      found.RESERVE2 = select.GetInt("RESERVE2");
      found.RESERVE3 = select.GetInt("RESERVE3");
      found.RESERVE4 = select.GetInt("RESERVE4");
      found.RESERVE5 = select.GetInt("RESERVE5");
      found.SSTR = select.GetString("SSTR");
    }
    // With no match, or more than one, the record keeps the defaults and the call still returns
    // true.
    if (rows == 1) record = found;
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // Inside a caller's transaction the error goes up unreported, so that caller's own handler
    // deals with it.
    if (wasActive) throw;
    Report(e, "TDM.GetSysIni", kGetSysDefMessage, true);
  }
  return false;
}

bool TDM::SetSysIni(const TSysIniRec& record) {
  const bool wasActive = IBTransactionDEF.IsActive();
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement count(IBTransactionDEF,
                        "SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI WHERE REC=:REC");
    count.Set("REC", record.REC);
    count.Execute();
    // COUNT always yields one row, so the insert path is taken only when the count is 0.
    const bool exists = count.Fetch() && count.GetInt64("RECCNT") > 0;
    count.Close();
    // Both statements bind the same seven parameters, so the binding below serves either choice.
    fb::Statement write(IBTransactionDEF,
                        exists ? "UPDATE SYSTEMINI SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,"
                                 "RESERVE3=:RESERVE3,RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,"
                                 "SSTR=:SSTR WHERE REC=:REC"
                               : "INSERT INTO SYSTEMINI (REC,RESERVE1,RESERVE2,RESERVE3,"
                                 "RESERVE4,RESERVE5,SSTR) VALUES (:REC,:RESERVE1,:RESERVE2,"
                                 ":RESERVE3,:RESERVE4,:RESERVE5,:SSTR)");
    write.Set("REC", record.REC);
    write.Set("RESERVE1", record.RESERVE1);
    write.Set("RESERVE2", record.RESERVE2);
    write.Set("RESERVE3", record.RESERVE3);
    write.Set("RESERVE4", record.RESERVE4);
    write.Set("RESERVE5", record.RESERVE5);
    write.Set("SSTR", record.SSTR);
    write.Execute();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    if (wasActive) throw;
    Report(e, "TDM.SetSysIni", kPutSysDefMessage, true);
  }
  return false;
}

void TDM::LoadGengo() {
  TGengoArray loaded;
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement select(IBTransactionDEF,
                         "SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO "
                         "ORDER BY YEAROFFSET DESC");
    select.Execute();
    while (select.Fetch()) {
      TGengoRec era;
      era.Name = select.GetString("GNAME");
      era.Sign = select.GetString("GSIGN");
      const auto start = select.GetTimestamp("STARTDATE");
      // A null start date becomes kZeroDate. Otherwise the timestamp is cut down to its day,
      // dropping the time.
      era.StartDate = start ? Date(std::chrono::floor<std::chrono::days>(*start))
                            : kZeroDate;
      era.StartYear = select.GetInt("YEAROFFSET");
      loaded.push_back(std::move(era));
    }
    scope.Commit();
  } catch (const std::exception&) {
    // Silent by design: the built-in table below serves when the system database cannot.
    loaded.clear();
  }
  // An empty list, whether from no rows or from the catch above, lets GengoOrBuiltIn fall back to
  // its built-in table.
  Gengo = GengoOrBuiltIn(std::move(loaded));
}

TDataListKey TDM::GetDataListKey(const std::string& folder) {
  const std::string path = ToNativeSeparators(DefaultFolder(folder));
  TDataListKey key;
  // Standalone keys come from the path itself: ".../DATA/12/3" gives REC 12 and ROWNO 3.
  if (sys_.NetMode == 0) {
    std::vector<std::string> parts;
    std::istringstream components(path);
    std::string part;
    while (std::getline(components, part, '/')) parts.push_back(part);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string word = Upper(parts[i]);
      // Matching is case-insensitive and stops at the first DATA or CB_DATA component.
      if (word != "DATA" && word != "CB_DATA") continue;
      // A component that is missing or not a number leaves that key at 0.
      if (i + 1 < parts.size()) key.REC = ComponentNumber(parts[i + 1]);
      if (i + 2 < parts.size()) key.ROWNO = ComponentNumber(parts[i + 2]);
      break;
    }
    return key;
  }
  try {
    fb::TransactionScope scope(IBTransactionDEF);
    fb::Statement select(IBTransactionDEF,
                         "SELECT REC FROM DATALIST WHERE (GROUPID=:GROUPID) AND "
                         "(UPPER(PASNAME)=:PASNAME)");
    select.Set("GROUPID", sys_.GroupId);
    // Upper-casing both sides makes the folder match regardless of letter case. If several rows
    // match, the REC of the last one fetched is kept. ROWNO is never set on this path.
    select.Set("PASNAME", Upper(path));
    select.Execute();
    while (select.Fetch()) key.REC = select.GetInt("REC");
    scope.Commit();
  } catch (const std::exception&) {
    // Silent by design: a folder without a list row has the keys 0.
    key = {};
  }
  return key;
}

}  // namespace suirei::db
