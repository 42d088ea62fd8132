/*
 * Writes a data folder's ldacc.ini from a read data set. The DATASTS status keys come from the
 * description's info object, with defaults. The DATAINFO summary comes from the company settings,
 * the chart's facilities and departments, and the ledger's entry counts and journal. UpdateFile is
 * called once, after every key has been written.
 */
#include "zaimudb/info_file.h"

#include <cstdio>

#include "text/ini_file.h"

namespace suirei::zaimudb {

namespace {

std::string Slashed(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02u/%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// The facilities and departments with a code (the blank one is the company itself / none).
int Counted(const std::set<std::string>& codes) {
  // For example, the codes {blank, "01", "02"} give 2.
  return static_cast<int>(codes.size()) - (codes.count(kBlankCode) ? 1 : 0);
}

}  // namespace

void WriteInfoFile(const std::filesystem::path& file, const DataSet& ds) {
  text::IniFile ini(file);
  const std::optional<JsonPlace> info = ds.node.Find("info");
  // Reads an integer from info, or returns the fallback when info or the key is absent. `name`
  // falls back to an empty string the same way.
  auto status = [&](const char* key, int fallback) {
    return info && info->Has(key) ? info->At(key).Int() : fallback;
  };
  auto name = [&](const char* key) {
    return info && info->Has(key) ? info->At(key).Text() : std::string();
  };
  int updateLock = 0;
  // list.UPDATE_LOCK only serves as the fallback, so an info.UPDATE_LOCK, when present, wins over
  // it.
  if (auto list = ds.node.Find("list"); list && list->Has("UPDATE_LOCK"))
    updateLock = list->At("UPDATE_LOCK").Int();

  ini.WriteInteger("DATASTS", "STATUS", status("STATUS", 1));
  // OPCODE and OPERATOR are written only for a nonzero operator code; SHARE_OPCODE below follows
  // the same rule.
  if (const int op = status("OPCODE", 0); op != 0) {
    ini.WriteInteger("DATASTS", "OPCODE", op);
    ini.WriteString("DATASTS", "OPERATOR", name("OPERATOR"));
  }
  ini.WriteInteger("DATASTS", "SHARE_STATUS", status("SHARE_STATUS", 1));
  if (const int op = status("SHARE_OPCODE", 0); op != 0) {
    ini.WriteInteger("DATASTS", "SHARE_OPCODE", op);
    ini.WriteString("DATASTS", "SHARE_OPERATOR", name("SHARE_OPERATOR"));
  }
  ini.WriteInteger("DATASTS", "UPDATE_LOCK", status("UPDATE_LOCK", updateLock));

  const Chart& chart = ds.ledger->GetChart();
  int valid = 0, changed = 0;
  // SIWAKE sums the per-code counts of EntryCounts. Journal lines with delflg set and taishaku 1
  // are counted separately and added for TOTALSIWAKE: counts 5 and 3 with two such lines give 8
  // and 10.
  for (const auto& [scode, count] : ds.ledger->EntryCounts()) valid += count;
  for (const JournalLine& line : ds.ledger->Journal())
    if (line.delflg != 0 && line.taishaku == 1) ++changed;
  ini.WriteString("DATAINFO", "DATALISTNAME", ds.entText);
  ini.WriteString("DATAINFO", "CODE", ds.scode1);
  ini.WriteInteger("DATAINFO", "DATAKBN", ds.dataType);
  ini.WriteInteger("DATAINFO", "CODEKBN", ds.codeType);
  ini.WriteString("DATAINFO", "SHOUGOU", ds.shougou);
  ini.WriteString("DATAINFO", "KANA", ds.kana);
  ini.WriteInteger("DATAINFO", "NENDO", ds.nendo);
  ini.WriteString("DATAINFO", "KISHU", Slashed(ds.kishu));
  ini.WriteString("DATAINFO", "KIMATU", Slashed(ds.kimatu));
  ini.WriteInteger("DATAINFO", "TANTO", ds.tantou);
  ini.WriteInteger("DATAINFO", "SITEN", ds.siten);
  // The counts are written only when the facility or department setting is nonzero, and 0
  // otherwise.
  ini.WriteInteger("DATAINFO", "SITENCNT", ds.siten ? Counted(chart.facilities) : 0);
  ini.WriteInteger("DATAINFO", "BUMON", ds.bumon);
  ini.WriteInteger("DATAINFO", "BUMONCNT", ds.bumon ? Counted(chart.departments) : 0);
  ini.WriteInteger("DATAINFO", "SIWAKE", valid);
  ini.WriteInteger("DATAINFO", "TOTALSIWAKE", valid + changed);
  ini.WriteString("DATAINFO", "VERSION1", ds.VersionText());
  ini.WriteString("DATAINFO", "VERSION2", ds.EditionText());
  // GASSANKBN is 1 exactly when the data set has members.
  ini.WriteInteger("DATAINFO", "GASSANKBN", ds.members.empty() ? 0 : 1);
  ini.WriteInteger("DATAINFO", "USEMYNUMBER", 0);
  ini.UpdateFile();
}

}  // namespace suirei::zaimudb
