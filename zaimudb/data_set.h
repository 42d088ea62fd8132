#pragma once
// One data set of a description, read and checked before anything is built: its company
// settings with their defaults, the fiscal years, the chart the amounts may name, and the
// aggregated accounting data. Members of a consolidated data set are read alike.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "zaimudb/json_place.h"
#include "zaimudb/ledger.h"

namespace suirei::zaimudb {

struct DataSet {
  explicit DataSet(JsonPlace node) : node(std::move(node)) {}

  JsonPlace node;  // the description of the data set
  int rec = 0;     // list key; for a member the parent's
  int rowno = 0;   // member number, 0 for a data set of its own

  // Company settings (ACCDEF1) that the builder itself needs.
  int dataType = 1, codeType = 1;
  std::string shougou, kana, scode1, entText;
  int nendo = 1, sime = 99, kaisino = 1, tantou = 0, dataLock = 0;
  Date kishu, kimatu, kaisi;
  std::optional<Date> zkishu, zzkishu;
  int siten = 0, bumon = 0;
  int version[3] = {8, 0, 0};
  int groupId = 10000;

  std::unique_ptr<Ledger> ledger;  // with the chart
  std::vector<DataSet> members;

  // The medical layout: medical corporations (type 3) with code system 1.
  bool Medical() const { return dataType == 3 && codeType == 1; }
  // The ACCTOTALNAME content of data/acctotalname.json for this data set.
  std::string TotalLinesKind() const;
  // "%d.%d.%d" and the edition name "%d.%d".
  std::string VersionText() const;
  std::string EditionText() const;
};

// Reads the data set at `node` (a member when `member`), checking every reference and date.
DataSet ReadDataSet(const JsonPlace& node, int groupId, bool member);

}  // namespace suirei::zaimudb
