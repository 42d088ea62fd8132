#pragma once
// The fixture of the period-computation tests: the user database of a data-set description,
// built by zaimudb once and kept in the build folder (a build takes many seconds, and every test
// case runs in a process of its own), copied for each test, and a data module connected to it
// with the company record loaded, as the program is after the data selection.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acc/balance_table.h"
#include "acc/calc_request.h"
#include "core/sys_info.h"
#include "db/module/data_module.h"
#include "support/testkit.h"

namespace suirei::acc::testing {

// A description of tests/acc/data ("corp.json") or a sample of zaimudb
// ("samples/a_corporation.json").
std::filesystem::path TestDescription(const std::string& name);
std::filesystem::path SampleDescription(const std::string& name);

// The folder holding a fresh copy of the user database (ldacc.fdb) of the description's first
// data set.
std::filesystem::path CopyOfUserDatabase(const std::filesystem::path& description,
                                         const std::filesystem::path& into);

// The balance and sort tables of one computation.
struct TCalcResult {
  std::vector<TBALANCE> rows;
  std::vector<TQSORT> sort;
  bool complete = false;

  const TBALANCE& Row(int row) const { return rows.at(static_cast<std::size_t>(row)); }
  // The first account row with the code; fails the test when there is none.
  const TBALANCE& Account(const std::string& kcode) const;
  int AccountRow(const std::string& kcode) const;  // -1 when there is none
  // The rows the sort table lists before the hidden ones, in order.
  std::vector<int> ShownRows() const;
  // Balance in yen of row n at slot s.
  std::int64_t Zan(int row, int slot) const { return Row(row).ZAN[slot].Raw() / 10'000; }
};

class CalcDbTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Copies the data set's user database and opens it as the data selection does.
  void Open(const std::filesystem::path& description);
  // One computation with tables of BalanceRowCount() rows.
  TCalcResult Calc(const TCalcRequest& request = {});
  // Runs SQL on the open user database (DDL included) and commits.
  void Execute(const std::string& sql);

  db::TDM& Dm() { return *dm_; }

  testkit::ScratchDir scratch_;
  testkit::RecordingUserPort user_;
  TSysInfo sys_;
  std::unique_ptr<db::TDM> dm_;
};

// Yen as the currency scale, for comparisons with balance fields.
inline Money Yen(std::int64_t yen) { return Money::FromYen(yen); }

}  // namespace suirei::acc::testing
