/*
 * Creates a data set's user database. It runs sql/user.sql, sql/user_core.sql, and then the
 * medical or general script chosen by ds.Medical(). In one transaction it writes company,
 * accounts, total lines, organisation, ledger amounts, journal, overview assignments, settings and
 * rights, then commits and disconnects. Each step opens its own TableWriters on the shared
 * transaction. Data comes partly from the description node and partly from the ledger already
 * computed for the data set.
 */
#include "zaimudb/user_database.h"

#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "zaimudb/embedded_files.h"
#include "zaimudb/sql_script.h"
#include "zaimudb/table_writer.h"

namespace suirei::zaimudb {

namespace {

using Row = std::vector<std::pair<std::string, Value>>;

// True only when all four sums are zero; such rows are not written.
bool IsZero(const Sums& s) {
  return s.kar == Money() && s.karTax == Money() && s.kas == Money() && s.kasTax == Money();
}

Row SumsColumns(const Sums& s) {
  return {{"KAR_NUK", s.kar}, {"KAR_TAX", s.karTax}, {"KAS_NUK", s.kas}, {"KAS_TAX", s.kasTax}};
}

// Takes the first row by value and appends the second to that copy.
Row Concat(Row a, const Row& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The first `n` characters of a UTF-8 text.
std::string FirstChars(const std::string& utf8, std::size_t n) {
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). E.g. n = 2 over three
  // 3-byte characters keeps 6 bytes; a shorter text is kept whole.
  std::size_t at = 0;
  for (std::size_t count = 0; at < utf8.size() && count < n; ++count) {
    ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
  }
  return utf8.substr(0, at);
}

// The company object's members go to ACCDEF1 as columns. Six columns get defaults from the data
// set only when the company does not name them.
void WriteCompany(db::fb::Transaction& t, const DataSet& ds) {
  TableWriter writer(t, "ACCDEF1");
  const JsonPlace company = ds.node.At("company");
  Row row;
  company.ForEachMember([&](const std::string& column, const JsonPlace& value) {
    row.emplace_back(column, writer.FromJson(column, value));
  });
  auto setDefault = [&](const std::string& column, Value value) {
    // The comparison ignores case, so a described "rec" blocks the default REC.
    for (const auto& [name, v] : row)
      if (UpperName(name) == column) return;
    row.emplace_back(column, std::move(value));
  };
  setDefault("REC", std::int64_t{1});
  setDefault("GROUPID", std::int64_t{ds.groupId});
  setDefault("ENTTEXT", ds.entText);
  setDefault("KAISI", ds.kaisi);
  setDefault("SITEN", std::int64_t{ds.siten});
  setDefault("BUMON", std::int64_t{ds.bumon});
  writer.Insert(row, company.Place());

  // One version row, REC 1, from the data set's version triple.
  TableWriter version(t, "ACCVERSION");
  version.Insert({{"REC", std::int64_t{1}},
                  {"MAJOR", std::int64_t{ds.version[0]}},
                  {"MINOR1", std::int64_t{ds.version[1]}},
                  {"MINOR2", std::int64_t{ds.version[2]}}},
                 ds.node.Place() + ".data_version");
}

// Writes each account with derived group columns it lacks, plus a blank-code HOJOMST row for it.
// It then writes described auxiliary accounts, system account roles and the A4/A3 extra rows.
void WriteAccounts(db::fb::Transaction& t, const DataSet& ds) {
  TableWriter accounts(t, "KAMOKUMST"), aux(t, "HOJOMST");
  ForEachRow(ds.node.At("accounts"), [&](const TableRow& row) {
    const std::string kcode = row.At("KCODE").Text();
    auto text = [&](const char* column) {
      auto cell = row.Find(column);
      return cell ? cell->Text() : std::string();
    };
    // GROUPM2 falls back to GROUPM1, and GROUPM1 to the result; giving only GROUPM2 "1115" makes
    // both "1115".
    const std::string g2 = text("GROUPM2").empty() ? text("GROUPM1") : text("GROUPM2");
    const std::string g1 = text("GROUPM1").empty() ? g2 : text("GROUPM1");
    Row extra;
    auto add = [&](const char* column, Value value) {
      if (!row.Find(column)) extra.emplace_back(column, std::move(value));
    };
    add("USERCODE", kcode);
    add("GROUPM2", g2);
    add("GROUPM1", g1);
    // The first two digits plus "00", e.g. "1115" gives "1100".
    add("GROUPM0", g2.substr(0, 2) + "00");
    add("GROUPM3", g1);
    add("GROUPR1", g1);
    add("GROUPR2", g2);
    // A text comparison: "3900" is below "4000" and gives B, "4120" gives P; it assumes four-digit
    // group codes.
    add("BPFLG", std::string(g2 < "4000" ? "B" : "P"));
    accounts.InsertRow(row, extra);
    // The blank-code row comes before the described auxiliary accounts of the same account.
    aux.Insert({{"KCODE", kcode}, {"HCODE", std::string(kBlankCode)}, {"HNAME", std::string()}},
               row.Place());
  });
  if (auto rows = ds.node.Find("aux_accounts"))
    ForEachRow(*rows, [&](const TableRow& row) { aux.InsertRow(row); });
  if (auto roles = ds.node.Find("system_accounts")) {
    TableWriter writer(t, "ACCDEF2");
    roles->ForEachMember([&](const std::string& role, const JsonPlace& code) {
      writer.Insert({{"KNAME", role}, {"KCODE", code.Text()}}, code.Place());
    });
  }
  for (const char* grouping : {"a4_rows", "a3_rows"}) {
    if (auto rows = ds.node.Find(grouping)) {
      // grouping[1] tells "a4_rows" from "a3_rows".
      TableWriter writer(t, grouping[1] == '4' ? "EXTERA4" : "EXTERA3");
      ForEachRow(*rows, [&](const TableRow& row) { writer.InsertRow(row); });
    }
  }
}

// Described total lines replace the standard set entirely. Otherwise the standard rows for the
// data set's kind are written. REC counts from 1, MODIFY is 1 when a minus name exists, and
// KOUMOKU keeps the first 14 characters of the plus name.
void WriteTotalLines(db::fb::Transaction& t, const DataSet& ds, const Json& totalLines) {
  TableWriter writer(t, "ACCTOTALNAME");
  if (auto custom = ds.node.Find("total_lines")) {
    ForEachRow(*custom, [&](const TableRow& row) { writer.InsertRow(row); });
    return;
  }
  const Json& rows = totalLines.at(ds.TotalLinesKind());
  std::int64_t rec = 0;
  for (const Json& r : rows) {
    const std::string plus = r.at(2).get<std::string>();
    const std::string minus = r.at(3).get<std::string>();
    writer.Insert({{"REC", ++rec},
                   {"ARRAYNUM", r.at(0).get<std::int64_t>()},
                   {"KGROUP", r.at(1).get<std::string>()},
                   {"PLUSNAME", plus},
                   {"MINUSNAME", minus},
                   {"KESKUBUN", r.at(4).get<std::int64_t>()},
                   {"MB_JIGYOU", r.at(5).get<std::int64_t>()},
                   {"MODIFY", std::int64_t{minus.empty() ? 0 : 1}},
                   {"KOUMOKU", FirstChars(plus, 14)},
                   {"LAYOUT_TEXT", plus},
                   {"KESSAN_TEXT", plus}},
                  "data/acctotalname.json " + ds.TotalLinesKind());
  }
}

// An array becomes its lines, each followed by CR LF. A text drops CR and turns LF into CR LF,
// e.g. "a\r\nb\n" gives "a\r\nb\r\n". Missing settings give empty text, and no XSTR7 is then
// written.
std::string LinkSettingsText(const DataSet& ds) {
  auto link = ds.node.Find("link_settings");
  if (!link) return {};
  std::string text;
  if (link->Value().is_array()) {
    link->ForEachElement([&](const JsonPlace& line) { text += line.Text() + "\r\n"; });
    return text;
  }
  // Line breaks of any kind become CR LF, as the product's ini files have them.
  for (char c : link->Text()) {
    if (c == '\r') continue;
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Writes the company's own facility under the blank code, then described facilities, departments
// and three kinds of groupings. Each facility's SIWAKECOUNT comes from the ledger's entry counts,
// 0 when it has none.
void WriteOrganisation(db::fb::Transaction& t, const DataSet& ds) {
  TableWriter facilities(t, "SISETUMST");
  const auto& counts = ds.ledger->EntryCounts();
  auto count = [&](const std::string& scode) {
    auto it = counts.find(scode);
    return std::int64_t{it == counts.end() ? 0 : it->second};
  };
  Row company{{"SCODE", std::string(kBlankCode)},
              {"SNAME", ds.shougou},
              {"SIWAKECOUNT", count(kBlankCode)}};
  const std::string link = LinkSettingsText(ds);
  if (!link.empty()) company.emplace_back("XSTR7", link);  // converted to CP932 on the way
  facilities.Insert(company, ds.node.Place() + ".link_settings");
  if (auto rows = ds.node.Find("facilities"))
    ForEachRow(*rows, [&](const TableRow& row) {
      // The counted value replaces any described SIWAKECOUNT.
      facilities.InsertRow(row, {{"SIWAKECOUNT", count(row.At("SCODE").Text())}});
    });
  if (auto rows = ds.node.Find("departments")) {
    TableWriter departments(t, "BUMONMST");
    ForEachRow(*rows, [&](const TableRow& row) { departments.InsertRow(row); });
  }
  struct Groups {
    const char* key;
    const char* table;
    const char* groupColumn;
    const char* memberColumn;
  };
  // Each member maps a group code to an array of member codes; each pair becomes one row.
  for (const Groups& g : {Groups{"department_groups", "GROUPLIST", "GCODE", "BCODE"},
                          Groups{"facility_groups", "SISETUGROUPLIST", "GCODE", "SCODE"},
                          Groups{"facility_departments", "SISETUBUM", "SCODE", "BCODE"}}) {
    auto groups = ds.node.Find(g.key);
    if (!groups) continue;
    TableWriter writer(t, g.table);
    groups->ForEachMember([&](const std::string& group, const JsonPlace& members) {
      members.ForEachElement([&](const JsonPlace& member) {
        writer.Insert({{g.groupColumn, group}, {g.memberColumn, member.Text()}}, member.Place());
      });
    });
  }
}

// Writes the ledger's sums, opening balances, prior years, prior openings and budget into six
// tables. It skips every row whose amounts are all zero.
void WriteAmounts(db::fb::Transaction& t, const DataSet& ds) {
  const Ledger& ledger = *ds.ledger;
  const std::string place = ds.node.Place();
  TableWriter detail(t, "HOJOBUMON_MS"), account(t, "KAMOKU_MS"), opening(t, "KAISI_ZAN"),
      prior(t, "KANENDO_MS"), priorOpening(t, "KANENDO_KISHU"), budget(t, "YOSAN_MS");
  auto keyColumns = [](const LedgerKey& k) {
    return Row{{"SCODE", k.scode}, {"KCODE", k.kcode}, {"HCODE", k.hcode}, {"BCODE", k.bcode}};
  };
  // Keyed by ledger key and slot, written as MNUM.
  for (const auto& [at, sums] : ledger.Current())
    if (!IsZero(sums))
      detail.Insert(Concat(Concat(keyColumns(at.first), {{"MNUM", std::int64_t{at.second}}}),
                           SumsColumns(sums)),
                    place);
  // Per account: the key is (scode, kcode, slot) without auxiliary or department codes.
  for (const auto& [at, sums] : ledger.CurrentByAccount()) {
    const auto& [scode, kcode, slot] = at;
    if (!IsZero(sums))
      account.Insert(Concat({{"SCODE", scode}, {"KCODE", kcode}, {"MNUM", std::int64_t{slot}}},
                            SumsColumns(sums)),
                     place);
  }
  for (const auto& [key, amount] : ledger.BalanceAtDataStart())
    if (amount != Money()) opening.Insert(Concat(keyColumns(key), {{"KAISIZAN", amount}}), place);
  // The key is (year, ledger key, slot); the year goes to NENDO.
  for (const auto& [at, sums] : ledger.Prior()) {
    const auto& [year, key, slot] = at;
    if (!IsZero(sums))
      prior.Insert(Concat(Concat({{"NENDO", std::int64_t{year}}}, keyColumns(key)),
                          Concat({{"MNUM", std::int64_t{slot}}}, SumsColumns(sums))),
                   place);
  }
  for (const auto& [at, amount] : ledger.PriorOpenings())
    if (amount != Money())
      priorOpening.Insert(Concat(Concat({{"NENDO", std::int64_t{at.first}}}, keyColumns(at.second)),
                                 {{"KISHU", amount}}),
                          place);
  for (const auto& [at, amount] : ledger.Budget())
    if (amount != Money())
      budget.Insert(
          Concat(keyColumns(at.first), {{"MNUM", std::int64_t{at.second}}, {"YOSAN", amount}}),
          place);
}

// One SIWAKE row per journal line, GYONO always 1, with the line's own place for errors.
void WriteJournal(db::fb::Transaction& t, const DataSet& ds) {
  TableWriter journal(t, "SIWAKE");
  for (const JournalLine& line : ds.ledger->Journal()) {
    journal.Insert({{"SCODE", line.scode},
                    {"DENNO", std::int64_t{line.denno}},
                    {"GYONO", std::int64_t{1}},
                    {"TAISHAKU", std::int64_t{line.taishaku}},
                    {"HIDUKE", line.date},
                    {"MNUM", std::int64_t{line.mnum}},
                    {"KCODE", line.kcode},
                    {"HCODE", line.hcode},
                    {"BCODE", line.bcode},
                    {"KINGAKU", line.kingaku},
                    {"ZEIGAKU", line.zeigaku},
                    {"AITE_KCODE", line.aiteKcode},
                    {"AITE_HCODE", line.aiteHcode},
                    {"TEKIYOU", line.memo},
                    {"DELFLG", std::int64_t{line.delflg}}},
                   line.place);
  }
}

// Items under "main" get ID 7 and under "monthly" ID 17, one row per listed account, with its
// reference split by AccountRefOf. Raw "rows" are added after them.
void WriteAssignments(db::fb::Transaction& t, const DataSet& ds) {
  auto items = ds.node.Find("overview_items");
  if (!items) return;
  TableWriter writer(t, "GAIKYOSYO_ITEM");
  for (const auto& [block, id] : {std::pair{"main", 7}, std::pair{"monthly", 17}}) {
    auto entries = items->Find(block);
    if (!entries) continue;
    entries->ForEachMember([&](const std::string& item, const JsonPlace& accounts) {
      accounts.ForEachElement([&](const JsonPlace& account) {
        const AccountRef ref = AccountRefOf(account.Text(), account.Place());
        writer.Insert({{"FORMVER", std::int64_t{1}},
                       {"ID", std::int64_t{id}},
                       {"ITEMNO", item},
                       {"KCODE", ref.kcode},
                       {"HCODE", ref.hcode}},
                      account.Place());
      });
    });
  }
  if (auto rows = items->Find("rows"))
    ForEachRow(*rows, [&](const TableRow& row) { writer.InsertRow(row); });
}

// Three optional row tables, then rights. OPCODE is groupId * 10000 plus the described operator
// number, matching the system database's numbering.
void WriteSettingsAndRights(db::fb::Transaction& t, const DataSet& ds) {
  for (const auto& [key, table] :
       {std::pair{"settings", "ACCREG"}, std::pair{"reports", "MSD_HOUKOKU"},
        std::pair{"communication_ids", "TUSIN_ID"}}) {
    if (auto rows = ds.node.Find(key)) {
      TableWriter writer(t, table);
      ForEachRow(*rows, [&](const TableRow& row) { writer.InsertRow(row); });
    }
  }
  auto rights = ds.node.Find("rights");
  if (!rights) return;
  const std::int64_t base = std::int64_t{ds.groupId} * 10000;
  if (auto licensed = rights->Find("licensed")) {
    TableWriter writer(t, "OPLICENSE");
    licensed->ForEachElement([&](const JsonPlace& op) {
      writer.Insert({{"OPCODE", base + op.Int()}}, op.Place());
    });
  }
  if (auto facilities = rights->Find("facilities")) {
    TableWriter writer(t, "OPDEFSISETU");
    facilities->ForEachMember([&](const std::string& op, const JsonPlace& codes) {
      // The member name is the operator number, parsed with the place of its codes.
      const std::int64_t opcode = base + JsonPlace(Json(op), codes.Place()).Int();
      codes.ForEachElement([&](const JsonPlace& code) {
        const std::string scode = CodeOf(code, true);
        // A facility missing from the ledger's chart fails at the code's place before any insert.
        if (!ds.ledger->GetChart().facilities.count(scode))
          code.Fail("unknown facility \"" + scode + "\"");
        writer.Insert({{"OPCODE", opcode}, {"SCODE", scode}}, code.Place());
      });
    });
  }
}

}  // namespace

void WriteUserDatabase(const std::string& database, const DataSet& ds, const Json& totalLines) {
  db::fb::Attachment attachment;
  attachment.Create(database, {"LEDORA", "qandix"});
  // The third script depends on the data set: medical or general.
  for (const char* file : {"sql/user.sql", "sql/user_core.sql",
                           ds.Medical() ? "sql/user_medical.sql" : "sql/user_general.sql"})
    RunScript(attachment, file, EmbeddedFile(file));

  db::fb::Transaction transaction(attachment);
  transaction.Start();
  WriteCompany(transaction, ds);
  WriteAccounts(transaction, ds);
  WriteTotalLines(transaction, ds, totalLines);
  WriteOrganisation(transaction, ds);
  WriteAmounts(transaction, ds);
  WriteJournal(transaction, ds);
  WriteAssignments(transaction, ds);
  WriteSettingsAndRights(transaction, ds);
  transaction.Commit();
  attachment.Disconnect();
}

}  // namespace suirei::zaimudb
