#pragma once
// Helpers of the zaimudb tests: installations built once per test process from the
// descriptions in data/ and samples/, and the results of the balance procedures read into
// plain rows that the tests compare with hand-worked figures.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/money.h"
#include "zaimudb/installation.h"
#include "zaimudb/json_place.h"

namespace suirei::zaimudb::testing {

zaimudb::Json ReadJson(const std::filesystem::path& file);
std::filesystem::path DataFile(const std::string& name);    // tests/zaimudb/data/<name>
std::filesystem::path SampleFile(const std::string& name);  // zaimudb/samples/<name>

// The installation of a description file, built on first use and kept for the process.
const InstallationLayout& Built(const std::filesystem::path& description);

inline Money Yen(std::int64_t yen) { return Money::FromYen(yen); }

// One row of a trial balance. `account` is true for the account row (HCODE ''), false for an
// auxiliary part (HCODE " " or a code).
struct TbRow {
  std::string kcode, hcode, kname, groupm2;
  bool account = true;
  int hojcnt = 0, taishaku = 0, mstrec = 0, subrec = 0;
  Money open;
  std::array<Money, 16> kar{}, kas{};
};
std::vector<TbRow> TrialBalance(const std::string& database, const std::string& sql);

struct PriorRow {
  std::string kcode, hcode, kgroup;
  int subrec = 0, nendo = 0;
  Money kishu;
  std::array<Money, 16> zan{};
};
std::vector<PriorRow> PriorYears(const std::string& database, const std::string& sql);

struct BudgetRow {
  std::string kcode, hcode, kgroup;
  int subrec = 0;
  std::array<Money, 15> yosan{};
};
std::vector<BudgetRow> Budgets(const std::string& database, const std::string& sql);

// A single text or integer value of a one-row query, as text.
std::string QueryText(const std::string& database, const std::string& sql);

}  // namespace suirei::zaimudb::testing
