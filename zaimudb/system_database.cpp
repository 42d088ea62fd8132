/*
 * Creates a system database and fills it. First sql/system.sql runs, plus sql/system_udr.sql when
 * file procedures are wanted. Then a single transaction writes the operators, the system records,
 * one DATALIST or CHILD_DATALIST row per data set, the described list rows and each operator's
 * last data folder. The order matters: last_data_set is resolved through folderOfRec, which only
 * the top-level data-set rows fill, so it must come after them. Everything after the scripts is
 * made durable only by the final Commit.
 */
#include "zaimudb/system_database.h"

#include <cstdlib>
#include <map>

#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "zaimudb/embedded_files.h"
#include "zaimudb/sql_script.h"
#include "zaimudb/table_writer.h"

namespace suirei::zaimudb {

namespace {

using Row = std::vector<std::pair<std::string, Value>>;

// The columns of a list row from the data set, overridden by its "list" object.
Row ListColumns(const TableWriter& writer, const DataSet& ds, const std::string& folder,
                int groupId) {
  // Defaults computed from the data set. Members of its "list" object, matched case-insensitively,
  // replace these defaults or append new columns.
  Row row{{"GROUPID", std::int64_t{groupId}},
          {"PASNAME", folder},
          {"ENTTEXT", ds.entText},
          {"SHOUGOU", ds.shougou},
          {"NETDRIVE", std::int64_t{0}},
          {"DATATYPE", std::int64_t{ds.dataType}},
          {"CODETYPE", std::int64_t{ds.codeType}},
          {"NENDO", std::int64_t{ds.nendo}},
          {"KISHU", ds.kishu},
          {"KIMATU", ds.kimatu},
          {"DATALOCK", std::int64_t{ds.dataLock}},
          {"TANTOU", std::int64_t{ds.tantou}},
          {"VER_MAJOR", std::int64_t{ds.version[0]}},
          {"VER_MINOR1", std::int64_t{ds.version[1]}},
          {"VER_MINOR2", std::int64_t{ds.version[2]}},
          {"VER_TEXT", ds.EditionText()},
          {"GASSAN", std::int64_t{ds.members.empty() ? 0 : 1}},
          {"DATACODE", ds.scode1}};
  // FromJson checks each named column against the writer's table, so an unknown column fails with
  // the list member's place.
  if (auto list = ds.node.Find("list")) {
    list->ForEachMember([&](const std::string& column, const JsonPlace& value) {
      const std::string upper = UpperName(column);
      // The keys are set by the caller, so describing them here is refused.
      if (upper == "REC" || upper == "ROWNO" || upper == "GROUPID")
        value.Fail("the list keys come from rec, rowno and group_id");
      for (auto& [name, v] : row)
        if (name == upper) {
          v = writer.FromJson(upper, value);
          return;
        }
      row.emplace_back(upper, writer.FromJson(upper, value));
    });
  }
  return row;
}

// Writes described operators, adding GROUPID only when a row lacks it. Without "operators" it
// writes one operator 9999 with job level 9.
void WriteOperators(db::fb::Transaction& t, const JsonPlace& top, int groupId) {
  TableWriter writer(t, "OPERATOR");
  if (auto operators = top.Find("operators")) {
    ForEachRow(*operators, [&](const TableRow& row) {
      const int opcode = row.At("OPCODE").Int();
      // Accepts only 10 to 9999; 9 and 10000 are refused at the cell's place.
      if (opcode <= 9 || opcode > 9999) row.At("OPCODE").Fail("operator numbers are 10 to 9999");
      // An empty extra when the row names GROUPID, so a described GROUPID wins over the caller's.
      writer.InsertRow(row, row.Find("GROUPID") ? Row{} : Row{{"GROUPID", std::int64_t{groupId}}});
    });
  } else {
    writer.Insert({{"GROUPID", std::int64_t{groupId}},
                   {"OPCODE", std::int64_t{9999}},
                   {"OPNAME", std::string("管理者")},
                   {"JOBLEVEL", std::int64_t{9}}},
                  "operators");
  }
}

// Writes described SYSTEMINI rows, then records 10 and 20 only for the RECs that were not
// described, so a described record is never duplicated.
void WriteSystemRecords(db::fb::Transaction& t, const JsonPlace& top) {
  TableWriter writer(t, "SYSTEMINI");
  std::map<std::int64_t, bool> given;
  if (auto records = top.Find("system_records"))
    ForEachRow(*records, [&](const TableRow& row) {
      given[row.At("REC").Integer()] = true;
      writer.InsertRow(row);
    });
  if (!given.count(10))
    writer.Insert(
        {{"REC", std::int64_t{10}}, {"SSTR", std::string("NAME=\r\nJYUSHO=\r\nTEL=\r\n")}},
        "system_records");
  if (!given.count(20)) {
    auto all = top.Find("all_facilities");
    // RESERVE1 takes all_facilities when given, else 1.
    writer.Insert({{"REC", std::int64_t{20}}, {"RESERVE1", std::int64_t{all ? all->Int() : 1}}},
                  "all_facilities");
  }
  if (auto settings = top.Find("system_settings")) {
    TableWriter sysreg(t, "SYSREG");
    ForEachRow(*settings, [&](const TableRow& row) { sysreg.InsertRow(row); });
  }
}

// Rows of the list tables without a data set of their own: free rows, placeholders, rows of data
// places or of a shared area, and the shared-server lists. "{SYSDIR}" in a PASNAME stands for the system data folder.
void WriteListRows(db::fb::Transaction& t, const JsonPlace& top, int groupId,
                   const std::string& sysDir) {
  // Each member names a list table and holds rows; only the five tables below are accepted.
  auto tables = top.Find("list_rows");
  if (!tables) return;
  tables->ForEachMember([&](const std::string& name, const JsonPlace& table) {
    const std::string upper = UpperName(name);
    if (upper != "DATALIST" && upper != "DATALIST_EX" && upper != "CHILD_DATALIST" &&
        upper != "SERVERDATALIST" && upper != "CHILD_SERVERDATALIST")
      table.Fail(
          "list rows go to DATALIST, DATALIST_EX, CHILD_DATALIST, SERVERDATALIST or "
          "CHILD_SERVERDATALIST");
    TableWriter writer(t, upper);
    ForEachRow(table, [&](const TableRow& row) {
      Row extra;
      // Each row gets the caller's group unless it gives its own.
      if (!row.Find("GROUPID")) extra.emplace_back("GROUPID", std::int64_t{groupId});
      if (auto path = row.Find("PASNAME")) {
        std::string text = path->Text();
        const std::string token = "{SYSDIR}";
        // Replaces every occurrence, e.g. "{SYSDIR}/0010" with sysDir "/data" becomes
        // "/data/0010".
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token))
          text.replace(at, token.size(), sysDir);
        // Passed as an extra so it replaces the described PASNAME cell instead of duplicating it.
        extra.emplace_back("PASNAME", text);
      }
      writer.InsertRow(row, extra);
    });
  });
}

}  // namespace

// Uses $SUIREI_UDR_DIR when set and non-empty, else the built-in default folder.
std::string FileProcedureModulePath() {
  const char* dir = std::getenv("SUIREI_UDR_DIR");
  return std::string(dir && *dir ? dir : SUIREI_DEFAULT_UDR_DIR) +
         "/libsuirei_udr.so";
}

void WriteSystemDatabase(const std::string& database, const JsonPlace& top,
                         const std::vector<ListedDataSet>& dataSets, int groupId,
                         bool fileProcedures, const std::string& sysDir) {
  db::fb::Attachment attachment;
  attachment.Create(database, {"LEDORA", "qandix"});
  // RunScript commits its definitions, so the TableWriters below find the tables in the catalogue.
  RunScript(attachment, "sql/system.sql", EmbeddedFile("sql/system.sql"));
  if (fileProcedures)
    RunScript(attachment, "sql/system_udr.sql", EmbeddedFile("sql/system_udr.sql"));

  db::fb::Transaction t(attachment);
  t.Start();
  WriteOperators(t, top, groupId);
  WriteSystemRecords(t, top);

  TableWriter list(t, "DATALIST"), children(t, "CHILD_DATALIST");
  std::map<int, std::string> folderOfRec;
  for (const ListedDataSet& listed : dataSets) {
    const DataSet& ds = *listed.dataSet;
    // Rows with rowno 0 are list rows; any other rowno makes a member row under the same REC in
    // CHILD_DATALIST.
    if (ds.rowno == 0) {
      Row row = ListColumns(list, ds, listed.folder, groupId);
      row.emplace_back("REC", std::int64_t{ds.rec});
      list.Insert(row, ds.node.Place());
      // Only list rows are recorded, so last_data_set can name only them.
      folderOfRec[ds.rec] = listed.folder;
    } else {
      Row row = ListColumns(children, ds, listed.folder, groupId);
      row.emplace_back("REC", std::int64_t{ds.rec});
      row.emplace_back("ROWNO", std::int64_t{ds.rowno});
      children.Insert(row, ds.node.Place());
    }
  }

  WriteListRows(t, top, groupId, sysDir);

  // Each member maps an operator number to a REC. OPCODE is groupId * 10000 + operator, e.g. group
  // 2 and operator 15 give 20015.
  if (auto last = top.Find("last_data_set")) {
    TableWriter sysdef(t, "SYSDEF");
    last->ForEachMember([&](const std::string& op, const JsonPlace& rec) {
      // The member name is parsed as an integer through JsonPlace, so a non-number fails with the
      // member's place.
      const int opcode = JsonPlace(Json(op), rec.Place()).Int();
      auto folder = folderOfRec.find(rec.Int());
      if (folder == folderOfRec.end()) rec.Fail("no data set with this rec");
      sysdef.Insert(
          {{"OPCODE", std::int64_t{groupId} * 10000 + opcode}, {"DATADIR", folder->second}},
          rec.Place());
    });
  }
  t.Commit();
  attachment.Disconnect();
}

}  // namespace suirei::zaimudb
