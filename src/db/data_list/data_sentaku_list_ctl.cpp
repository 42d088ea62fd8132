/*
 * Reads the data list rows of the operator's office group for the selection. Each read builds a
 * SELECT on DATALIST, or DATALIST_EX when a data place is used, limited by the optional year,
 * company and place filters and ordered by a sort kind. Child rows from CHILD_DATALIST are
 * numbered and attached to their parent by REC. Each read runs in its own transaction scope that
 * is committed at its end. A failure is reported under the "TDataSentakuListCtl." context, or
 * rethrown when the caller asks for that. rows_ and children_ are emptied at the start of each
 * Execute and hold only its result.
 */
#include "db/data_list/data_sentaku_list_ctl.h"

#include <cstdio>
#include <map>

#include "core/era_format.h"
#include "core/paths.h"
#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_list_io.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// Prefixed to each operation name handed to ReportFailure, giving for example
// "TDataSentakuListCtl.Execute".
constexpr const char* kContext = "TDataSentakuListCtl.";

// The order of the named rows for a sort kind (0 is the caller's text).
std::string NamedOrder(int sortKind, const std::string& customOrder, bool descending) {
  // Indexed by sort kind 1 to 7; slot 0 is never read. Each order ends with REC, so rows with
  // equal keys keep a fixed order. Kind 2 puts the newest year first in both directions. For
  // example, kind 3 descending gives "ORDER BY NENDO DESC,REC DESC".
  static const char* const kAscending[] = {
      "", "ORDER BY REC", "ORDER BY ENTTEXT,NENDO DESC,REC", "ORDER BY NENDO,REC",
      "ORDER BY KISHU,REC", "ORDER BY UPPER(PASNAME),REC",
      "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC", "ORDER BY DATACODE,REC"};
  static const char* const kDescending[] = {
      "", "ORDER BY REC DESC", "ORDER BY ENTTEXT DESC,NENDO DESC,REC DESC",
      "ORDER BY NENDO DESC,REC DESC", "ORDER BY KISHU DESC,REC DESC",
      "ORDER BY UPPER(PASNAME) DESC,REC DESC",
      "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC",
      "ORDER BY DATACODE DESC,REC DESC"};
  // Kind 0, negative kinds and kinds above 7 all take the caller's text unchanged.
  if (sortKind < 1 || sortKind > 7) return customOrder;
  return descending ? kDescending[sortKind] : kAscending[sortKind];
}

// Unnamed rows have no entry name to sort by: by folder for sort kind 5, else by REC.
std::string UnnamedOrder(int sortKind, bool descending) {
  if (sortKind == 5) return descending ? "ORDER BY PASNAME DESC,REC DESC" : "ORDER BY PASNAME,REC";
  return "ORDER BY REC";
}

// Kinds 2 to 7 split the list into named rows followed by unnamed rows. Kind 1 and the caller's
// text read the rows in one pass.
bool SortsByColumn(int sortKind) { return sortKind >= 2 && sortKind <= 7; }

// "%.4d" pads with zeros to at least four digits: 12 becomes "0012", while 12345 stays "12345".
std::string FourDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%.4d", number);
  return text;
}

}  // namespace

// SetDataPlace runs in the body, after NetMode is set, because it reads NetMode.
TDataSentakuListCtl::TDataSentakuListCtl(TDM& dm, int dataListCnt)
    : NetMode(dm.Sys().NetMode), DataListCnt(dataListCnt), dm_(dm) {
  SetDataPlace(dm.Sys().ServerDataPlace);
}

// In standalone operation the place is 0, whatever is passed.
void TDataSentakuListCtl::SetDataPlace(int place) { dataPlace_ = NetMode != 0 ? place : 0; }

std::string TDataSentakuListCtl::TableName() const {
  return UsesPlace() ? "DATALIST_EX" : "DATALIST";
}

void TDataSentakuListCtl::Fail(const std::exception& error, const char* operation,
                               const char* message) const {
  ReportFailure(dm_, error, std::string(kContext) + operation, message);
}

// The scope is committed only when work returns. With report false the exception goes on to the
// caller; with report true it is reported and the result is false.
bool TDataSentakuListCtl::InListTransaction(const char* operation, const char* message,
                                            bool report, const std::function<void()>& work) {
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    work();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    if (!report) throw;
    Fail(e, operation, message);
    return false;
  }
}

// Each clause starts with AND because it follows the GROUPID condition. Each placeholder added
// here must be bound by BindFilters under the same condition, so the two must change together.
std::string TDataSentakuListCtl::Filters(bool excludeShared) const {
  std::string sql;
  if (excludeShared) sql += " AND (KYOYULOCK<>1)";
  if (NendoFilter != 0) sql += " AND (NENDO=:NENDO)";
  if (!ShougouFilter.empty()) sql += " AND (SHOUGOU=:SHOUGOU)";
  if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
  return sql;
}

void TDataSentakuListCtl::BindFilters(fb::Statement& st) const {
  st.Set("GROUPID", dm_.Sys().GroupId);
  if (NendoFilter != 0) st.Set("NENDO", NendoFilter);
  if (!ShougouFilter.empty()) st.Set("SHOUGOU", ShougouFilter);
  if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
}

// Only when both dates are zero is the text empty; a single zero date is still formatted.
std::string TDataSentakuListCtl::PeriodText(const Date& start, const Date& end) const {
  if (IsZeroDate(start) && IsZeroDate(end)) return {};
  TDateDisplay display;
  display.Gengo = dm_.Gengo;
  display.EraDisplay = dm_.SysDef.GengoDisplay();
  return FormatPeriodText(display, start, end);
}

// A row held on the shared server (NETDRIVE 1) has its working copy in the system folder, under a
// four-digit REC folder. For REC 12 that is ".../0012". With GASSAN outside 0 to 2, the last
// component of PASNAME is appended as well.
void TDataSentakuListCtl::SetLocalFolder(TDataListRec& rec) const {
  rec.LocalFolder = rec.PASNAME;
  if (rec.NETDRIVE != 1) return;
  std::string server = ToNativeSeparators(dm_.Sys().SysDir);
  while (server.size() > 1 && server.back() == '/') server.pop_back();
  server += "/" + FourDigits(rec.REC);
  if (rec.GASSAN < 0 || rec.GASSAN > 2) server += "/" + LastComponent(rec.PASNAME);
  // A row that names its own server folder is an ordinary local data set.
  if (server == rec.PASNAME) rec.NETDRIVE = 0;
  rec.LocalFolder = server;
}

// Starts from a default record, so no field of the previous row survives. ROWNO stays 0 for
// parents; GetDataListRecord relies on this to tell a child from a parent.
void TDataSentakuListCtl::ReadRecord(const fb::Statement& st, TDataListRec& rec,
                                     bool child) const {
  rec = TDataListRec{};
  rec.REC = st.GetInt("REC");
  rec.ROWNO = child ? st.GetInt("ROWNO") : 0;
  rec.GROUPID = st.HasColumn("GROUPID") ? st.GetInt("GROUPID") : dm_.Sys().GroupId;
  ReadCommonListColumns(st, rec, child);
  rec.PeriodText = PeriodText(rec.KISHU, rec.KIMATU);
  rec.NETDRIVE = st.GetInt("NETDRIVE");
  rec.KYOYULOCK = st.GetInt("KYOYULOCK");
  SetLocalFolder(rec);
}

// Appends to rows_ rather than replacing it, so Execute can join a named pass and an unnamed pass.
void TDataSentakuListCtl::ReadRows(const std::string& where, const std::string& order,
                                   bool excludeShared) {
  fb::Statement st(dm_.IBTransactionDEF, std::string(kListColumns) + " FROM " + TableName() +
                                             " WHERE (GROUPID=:GROUPID)" + where +
                                             Filters(excludeShared) + " " + order);
  BindFilters(st);
  st.Execute();
  while (st.Fetch()) {
    TDataSentakuRec row;
    ReadRecord(st, row, false);
    rows_.push_back(std::move(row));
  }
}

// Reads every child of the group, whatever the filters, ordered by REC and then PASNAME.
void TDataSentakuListCtl::ReadChildren() {
  fb::Statement st(dm_.IBTransactionDEF,
                   "SELECT * FROM CHILD_DATALIST WHERE (GROUPID=:GROUPID) ORDER BY REC,PASNAME");
  st.Set("GROUPID", dm_.Sys().GroupId);
  st.Execute();
  while (st.Fetch()) {
    children_.emplace_back();
    ReadRecord(st, children_.back(), true);
  }
}

// Numbers in vector order with two digits, "01 ", "02 "; a hundredth child gets "100 ".
static void NumberChildren(std::vector<TDataListRec>& children) {
  int number = 0;
  for (TDataListRec& child : children) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%.2d ", ++number);
    child.DisplayName = prefix + child.ENTTEXT;
  }
}

// The map groups children by parent REC in ascending order, and numbering restarts for each
// parent. Children whose parent was filtered out of rows_ are still numbered and kept in
// children_.
void TDataSentakuListCtl::AttachChildren() {
  std::map<int, std::vector<TDataListRec>> byParent;
  for (const TDataListRec& child : children_) byParent[child.REC].push_back(child);
  for (auto& [rec, group] : byParent) NumberChildren(group);
  for (TDataSentakuRec& row : rows_) {
    auto found = byParent.find(row.REC);
    if (found == byParent.end()) continue;
    row.Children = found->second;
    row.ChildCount = static_cast<int>(row.Children.size());
  }
  // The flat array carries the same numbered names.
  children_.clear();
  for (auto& [rec, group] : byParent)
    children_.insert(children_.end(), group.begin(), group.end());
}

// Without server lists the result is an empty list and true.
bool TDataSentakuListCtl::ServerExecute(bool rebuild, const std::string& sharedPath,
                                        int sortKind, bool descending) {
  rows_.clear();
  children_.clear();
  return serverLists_ == nullptr ||
         serverLists_->ServerExecute(rebuild, sharedPath, sortKind, descending, rows_, children_);
}

bool TDataSentakuListCtl::Execute(bool excludeShared, int sortKind,
                                  const std::string& customOrder, bool descending) {
  rows_.clear();
  children_.clear();
  // A server list skips the database, so excludeShared and ListKind have no effect on it.
  if (ServerList) return ServerExecute(false, ServerPath, sortKind, descending);
  // Client/server lists hold no working copies from a shared server.
  if (NetMode != 0) excludeShared = false;
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    const bool byColumn = SortsByColumn(sortKind);
    // ListKind 1 reads named rows only, 2 unnamed rows only, any other value both. For example,
    // ListKind 0 with kind 3 gives named rows by NENDO, then unnamed rows by REC. ListKind 0 with
    // kind 1 is a single pass by REC.
    if (ListKind != 2)
      ReadRows(ListKind == 1 || byColumn ? " AND (ENTTEXT<>'')" : "",
               NamedOrder(sortKind, customOrder, descending), excludeShared);
    if (ListKind != 1 && byColumn)
      ReadRows(" AND (ENTTEXT='')", UnnamedOrder(sortKind, descending), excludeShared);
    // Only unnamed rows, in the order of REC or the caller's text: a list of free rows.
    if (ListKind == 2 && !byColumn)
      ReadRows(" AND (ENTTEXT='')", NamedOrder(sortKind, customOrder, descending), excludeShared);
    ReadChildren();
    AttachChildren();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    rows_.clear();
    children_.clear();
    Fail(e, "Execute", "データリストの取得に失敗しました。");
    return false;
  }
}

// byPath compares PASNAME upper-cased on both sides, so letter case is ignored, and it never
// reaches children. A non-zero ROWNO selects a child by REC and ROWNO. The place filter applies
// only to parent rows. rec is overwritten only when a row is found.
bool TDataSentakuListCtl::GetDataListRecord(TDataListRec& rec, bool byPath, bool report) {
  const bool child = !byPath && rec.ROWNO != 0;
  std::string sql = std::string(child ? "SELECT * FROM CHILD_DATALIST" : kListColumns) +
                    (child ? "" : " FROM " + TableName());
  if (byPath)
    sql += " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)";
  else if (child)
    sql += " WHERE (REC=:REC) AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)";
  else
    sql += " WHERE (REC=:REC) AND (GROUPID=:GROUPID)";
  if (!child && UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement st(dm_.IBTransactionDEF, sql);
    st.Set("GROUPID", dm_.Sys().GroupId);
    if (byPath) {
      st.Set("PASNAME", UpperAscii(ToNativeSeparators(rec.PASNAME)));
    } else {
      st.Set("REC", rec.REC);
      if (child) st.Set("ROWNO", rec.ROWNO);
    }
    if (!child && UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
    st.Execute();
    const bool found = st.Fetch();
    if (found) {
      ReadRecord(st, rec, child);
      st.Close();
    }
    scope.Commit();
    return found;
  } catch (const std::exception& e) {
    if (!report) throw;
    Fail(e, "GetDataListRecord", "データリストの取得に失敗しました。");
    return false;
  }
}

}  // namespace suirei::db

namespace suirei::db {

// In client/server operation this returns true and leaves the parent's children untouched.
// Otherwise only GASSAN 1 or 2 reloads them, ordered by PASNAME alone and numbered like Execute's.
// Any other value leaves them empty.
bool TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& parent, bool report) {
  if (NetMode != 0) return true;
  parent.Children.clear();
  parent.ChildCount = 0;
  if (parent.GASSAN != 1 && parent.GASSAN != 2) return true;
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement st(dm_.IBTransactionDEF,
                     "SELECT * FROM CHILD_DATALIST WHERE (REC=:REC) AND (GROUPID=:GROUPID) "
                     "ORDER BY PASNAME");
    st.Set("REC", parent.REC);
    st.Set("GROUPID", dm_.Sys().GroupId);
    st.Execute();
    while (st.Fetch()) {
      parent.Children.emplace_back();
      ReadRecord(st, parent.Children.back(), true);
    }
    NumberChildren(parent.Children);
    parent.ChildCount = static_cast<int>(parent.Children.size());
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // The children are emptied before the failure is reported or rethrown, so no partial set
    // remains.
    parent.Children.clear();
    parent.ChildCount = 0;
    if (!report) throw;
    Fail(e, "GetDataListChildRecord", "(子)データリストの取得に失敗しました。");
    return false;
  }
}

}  // namespace suirei::db
