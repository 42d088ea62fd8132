/*
 * Moves overview-statement assignments between the data set and two other places. The first is the
 * blob XSTR7 of SISETUMST row ' ', which is copied to and from a working file. The second is the
 * rows of GAIKYOSYO_ITEM for FORMVER kFormVer, read into per-block entries "ITEMNO=KCODE\tHCODE".
 * Each public function runs inside a TransactionScope on IBTransactionDAT. Reads commit even after
 * a failure, having shown the database error. Writes either roll back or pass the failure on.
 * Migrate reads the working file's lists, rewrites the whole table in one transaction through
 * WriteItemRows, and then marks IKOUZUMI in the working file.
 */
#include "link/assignment_store.h"

#include <array>
#include <stdexcept>

#include "db/fb/fb_error.h"
#include "db/fb/lock_retry.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "link/item_entries.h"
#include "link/link_settings_file.h"
#include "link/ug_item.h"
#include "text/ini_file.h"
#include "text/sjis.h"

namespace fs = std::filesystem;

namespace suirei::link {
namespace {

// Shows the error with an OK button only; every caller rethrows afterwards.
void ShowDatabaseError(db::TDM& dm, const db::fb::FbError& error) {
  dm.User().ShowMessage(MessageKind::Error,
                        std::string("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r") + error.what() + "\r\r",
                        MessageButtons::Ok);
}

// Whether HOJOMST has the pair: GAIKYOSYO_ITEM refers to it, so an entry without it cannot be
// stored.
bool AccountExists(db::fb::Statement& lookup, const std::string& kcode, const std::string& hcode) {
  // The same lookup statement is reused for every entry; closing it after the fetch lets it run
  // again with new parameters.
  lookup.Set("KCODE", kcode);
  lookup.Set("HCODE", hcode);
  lookup.Execute();
  const bool found = lookup.Fetch();
  lookup.Close();
  return found;
}

void ReplaceItemRows(db::TDM& dm, int block, const std::string& itemNo,
                     const std::vector<std::string>& entries) {
  auto& tr = dm.IBTransactionDAT;
  // All rows of the item are deleted first, inside the caller's transaction, so a failure later in
  // the loop is undone together with this delete when that transaction rolls back.
  db::fb::Statement del(tr, "DELETE FROM GAIKYOSYO_ITEM "
                            "WHERE FORMVER=:FORMVER AND ID=:ID AND ITEMNO=:ITEMNO");
  del.Set("FORMVER", kFormVer);
  del.Set("ID", block);
  del.Set("ITEMNO", itemNo);
  del.Execute();
  db::fb::Statement lookup(tr, "SELECT 1 FROM HOJOMST WHERE KCODE=:KCODE AND HCODE=:HCODE");
  db::fb::Statement ins(tr, "INSERT INTO GAIKYOSYO_ITEM(FORMVER,ID,ITEMNO,KCODE,HCODE) "
                            "VALUES(:FORMVER,:ID,:ITEMNO,:KCODE,:HCODE)");
  ins.Set("FORMVER", kFormVer);
  ins.Set("ID", block);
  ins.Set("ITEMNO", itemNo);
  // An entry whose account code is empty after TrimZenkaku is skipped. The auxiliary code is not
  // checked for emptiness, only for existence together with the account.
  for (const TItemEntry& entry : EntriesOfItem(entries, itemNo)) {
    if (text::TrimZenkaku(entry.kcode).empty()) continue;
    if (!AccountExists(lookup, entry.kcode, entry.hcode)) continue;
    ins.Set("KCODE", entry.kcode);
    ins.Set("HCODE", entry.hcode);
    ins.Execute();
  }
}

// The codes the product assigns to items "010" (sales) and "210" (cash and deposits).
std::string QueryCodes(db::TDM& dm, const char* where) {
  // `where` is pasted into the SQL as it is. Each code is followed by '\r', so the list ends in a
  // separator: "4100\r4200\r".
  std::string list;
  db::fb::Statement st(dm.IBTransactionDAT,
                       std::string("SELECT KCODE FROM KAMOKUMST WHERE ") + where + " ORDER BY KCODE");
  st.Execute();
  while (st.Fetch()) list += st.GetString("KCODE") + "\r";
  return list;
}

// Splits on '\r' and keeps every piece, including an empty last one. For item "010",
// "4100\r4200\r" gives "010=4100", "010=4200" and "010=", because start equals the size after the
// last '\r' and the loop runs once more. An empty list gives the single entry "010=".
// ReplaceItemRows drops such entries through its empty-code check.
std::vector<std::string> EntriesOfList(std::string_view itemNo, const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find('\r', start), list.size());
    entries.push_back(std::string(itemNo) + "=" + list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

}  // namespace

void LoadLinkSettingsText(db::TDM& dm, const fs::path& workingFile) {
  std::string bytes;
  db::fb::TransactionScope scope(dm.IBTransactionDAT);
  try {
    // If several rows are fetched, the last one wins. With no row, `bytes` stays empty and the
    // working file is written empty.
    db::fb::Statement st(dm.IBTransactionDAT, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
    st.Execute();
    while (st.Fetch()) bytes = st.GetBlob("XSTR7");
    scope.Commit();
  } catch (const db::fb::FbError& error) {
    ShowDatabaseError(dm, error);
    // The transaction only read, so it is committed even on failure before the error is rethrown.
    scope.Commit();
    throw;
  }
  WriteWorkingFileBytes(workingFile, bytes);
}

void SaveLinkSettingsText(db::TDM& dm, const fs::path& workingFile) {
  const std::string bytes = ReadWorkingFileBytes(workingFile);
  try {
    // Workstations that generate from one data set through a server store at the same moment:
    // the later one waits for the earlier one's row instead of failing on it.
    db::fb::RetryOnLockConflict([&] {
      // Each attempt opens and ends its own scope, so a conflicted attempt is finished before the
      // next one starts.
      db::fb::TransactionScope scope(dm.IBTransactionDAT);
      db::fb::Statement st(dm.IBTransactionDAT,
                           "UPDATE SISETUMST SET XSTR7=:XSTR7 WHERE SCODE=' '");
      st.SetBlob("XSTR7", bytes);
      st.Execute();
      scope.Commit();
    });
  } catch (const db::fb::FbError& error) {
    // A lock conflict that outlasted the retries gets its own message, and any other database
    // error gets the generic one; both are rethrown.
    if (db::fb::IsLockConflict(error))
      dm.User().ShowMessage(MessageKind::Error,
                            "他のコンピュータが同じデータの連動設定を保存し続けているため、"
                            "連動設定を会計データに保存できませんでした。",
                            MessageButtons::Ok);
    else
      ShowDatabaseError(dm, error);
    throw;
  }
}

void ReadItemRows(db::TDM& dm, std::vector<std::string>& mainEntries,
                  std::vector<std::string>& monthlyEntries) {
  mainEntries.clear();
  monthlyEntries.clear();
  db::fb::TransactionScope scope(dm.IBTransactionDAT);
  try {
    db::fb::Statement st(dm.IBTransactionDAT,
                         "SELECT ID,ITEMNO,KCODE,HCODE FROM GAIKYOSYO_ITEM "
                         "WHERE FORMVER=:FORMVER ORDER BY ID,ITEMNO");
    st.Set("FORMVER", kFormVer);
    st.Execute();
    while (st.Fetch()) {
      const int id = st.GetInt("ID");
      const std::string entry =
          st.GetString("ITEMNO") + "=" + st.GetString("KCODE") + "\t" + st.GetString("HCODE");
      if (id == kMainBlock) mainEntries.push_back(entry);
      else if (id == kMonthlyBlock) monthlyEntries.push_back(entry);
    }
    scope.Commit();
  } catch (const db::fb::FbError& error) {
    ShowDatabaseError(dm, error);
    scope.Commit();
    throw;
  } catch (...) {
    scope.Commit();
    throw;
  }
}

int WriteItemRows(db::TDM& dm, int block, const std::string& itemNo,
                  const std::vector<std::string>& entries) {
  // An empty item number returns 0 before any transaction is touched.
  if (itemNo.empty()) return 0;
  db::fb::TransactionScope scope(dm.IBTransactionDAT);
  try {
    ReplaceItemRows(dm, block, itemNo, entries);
    scope.Commit();
    return 1;
  } catch (const std::exception&) {
    // When the scope joined a transaction that was already open, as it does inside Migrate, it
    // does not own it, so the failure goes to the caller's scope instead of being rolled back
    // here.
    if (!scope.OwnsTransaction()) throw;
    scope.Rollback();
    return 0;
  }
}

void Migrate(db::TDM& dm, const fs::path& workingFile) {
  text::IniFile ini = OpenWorkingFile(workingFile);
  std::array<std::string, kMainItemCount> mainLists;
  std::array<std::string, kMonthlyColumnCount> monthlyLists;
  // `any` decides whether the table is touched at all: when every list is blank, the existing rows
  // stay and only the mark is written.
  bool any = false;
  for (int i = 0; i < kMainItemCount; ++i) {
    mainLists[i] = ReadAssignmentList(ini, kSectionMain, MainItems()[i].ElementName);
    any = any || !text::TrimZenkaku(mainLists[i]).empty();
  }
  for (int i = 0; i < kMonthlyColumnCount; ++i) {
    monthlyLists[i] = ReadAssignmentList(ini, kSectionMonthly, MonthlyColumns()[i]);
    any = any || !text::TrimZenkaku(monthlyLists[i]).empty();
  }
  if (any) {
    // One transaction for the whole replacement: the old rows are deleted only together with
    // the new ones being written.
    db::fb::TransactionScope scope(dm.IBTransactionDAT);
    // Deletes the rows of every FORMVER and block, not only those rewritten below.
    dm.IBDatabaseDAT.ExecuteImmediate(dm.IBTransactionDAT, "DELETE FROM GAIKYOSYO_ITEM");
    for (int i = 0; i < kMainItemCount; ++i) {
      const std::string itemNo(MainItems()[i].ItemNo);
      // For "010" and "210", the list from the working file is replaced by codes queried from
      // KAMOKUMST, so what the file held for these items is not used.
      if (itemNo == "010")
        mainLists[i] = QueryCodes(dm, "(USE=1) AND (GROUPM0>='4000' AND GROUPM0<'5000')");
      else if (itemNo == "210")
        mainLists[i] = QueryCodes(dm, "(USE=1) AND (GROUPM0>='1100' AND GROUPM1<='1110')");
      WriteItemRows(dm, kMainBlock, itemNo, EntriesOfList(itemNo, mainLists[i]));
    }
    for (int i = 0; i < kMonthlyColumnCount; ++i) {
      const std::string itemNo(MonthlyItemNo(MonthlyColumns()[i]));
      // A monthly column without an item number is skipped.
      if (!itemNo.empty())
        WriteItemRows(dm, kMonthlyBlock, itemNo, EntriesOfList(itemNo, monthlyLists[i]));
    }
    scope.Commit();
  }
  // Marked only once the rows are in: a failed migration is tried again next time.
  ini.WriteInteger(kSectionIkou, kKeyIkouzumi, 1);
  ini.UpdateFile();
}

}  // namespace suirei::link
