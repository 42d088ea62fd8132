// Reading a data set: which slot a dated entry falls into under a closing day, where the tax of
// an entry goes, how the months before the data start become year-0 totals, and deleted
// entries. No database is involved.

#include <gtest/gtest.h>

#include "zaimudb/data_set.h"
#include "zaimudb/description_error.h"
#include "zaimudb_fixture.h"

namespace suirei::zaimudb::testing {
namespace {

Date D(int y, unsigned m, unsigned d) {
  return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(DescriptionTest, SlotsOfDatesUnderTheClosingDay) {
  const FiscalCalendar monthEnd(D(2024, 4, 1), D(2025, 3, 31), 99, "");
  const FiscalCalendar day20(D(2024, 4, 21), D(2024, 12, 20), 20, "");  // eight months
  EXPECT_EQ(day20.Months(), 8);
  struct Case {
    const FiscalCalendar* year;
    Date date;
    int slot;      // named in the description, 0 none
    int expected;  // 0: refused
  };
  const Case cases[] = {
      {&monthEnd, D(2024, 4, 30), 0, 1}, {&monthEnd, D(2024, 6, 30), 0, 3},
      {&monthEnd, D(2024, 6, 30), 4, 4},  // the closing after a quarter-end month
      {&monthEnd, D(2024, 7, 1), 0, 5},  {&monthEnd, D(2025, 3, 31), 16, 16},
      {&monthEnd, D(2024, 5, 31), 4, 0},                                  // May ends no quarter
      {&monthEnd, D(2025, 4, 1), 0, 0},                                   // after the year
      {&day20, D(2024, 5, 20), 0, 1},    {&day20, D(2024, 5, 21), 0, 2},  // after the closing day
      {&day20, D(2024, 7, 20), 4, 4},    {&day20, D(2024, 12, 20), 0, 10},
      {&day20, D(2024, 12, 20), 16, 16},  // the year closing of a short year
      {&day20, D(2024, 10, 20), 12, 0},   // month 6 closes its quarter with slot 8, not 12
      {&day20, D(2024, 4, 20), 0, 0},
  };
  for (const Case& c : cases) {
    if (c.expected == 0)
      EXPECT_THROW(c.year->SlotOf(c.date, c.slot, "here"), DescriptionError);
    else
      EXPECT_EQ(c.year->SlotOf(c.date, c.slot, "here"), c.expected);
  }
}

// A data set with three accounts: cash, sales (sales-side tax) and purchases (purchase-side).
Json Company(const Json& entries) {
  Json ds = Json::parse(R"({"rec": 1,
    "company": {"KISHU": "2024-04-01", "KIMATU": "2025-03-31"},
    "accounts": {"columns": ["KCODE", "GROUPM2", "DAC", "ZEIKBN"],
                 "rows": [["111", "1110", 1, 0], ["411", "4110", 3, 1], ["512", "5270", 1, 2]]}})");
  ds["entries"] = entries;
  return ds;
}

TEST(DescriptionTest, TaxGoesToTheSideWhoseAccountCarriesIt) {
  const Json entries =
      Json::parse(R"({"columns": ["date", "debit", "credit", "amount", "tax", "tax_side"],
    "rows": [["2024-04-01", "111", "411", 1100, 100, ""],
             ["2024-04-02", "512", "111", 550, 50, ""],
             ["2024-04-03", "111", "512", 220, 20, "credit"]]})");
  const Json ds = Company(entries);
  const DataSet set = ReadDataSet(JsonPlace(ds, "ds"), 10000, false);
  const auto& current = set.ledger->Current();
  auto at = [&](const char* kcode) { return current.at({LedgerKey{" ", kcode, " ", " "}, 1}); };
  EXPECT_EQ(at("411").kas, Yen(1000));
  EXPECT_EQ(at("411").kasTax, Yen(100));
  EXPECT_EQ(at("512").kar, Yen(500));
  EXPECT_EQ(at("512").karTax, Yen(50));
  EXPECT_EQ(at("512").kas, Yen(200));  // a purchase return, its tax on the credit side
  EXPECT_EQ(at("512").kasTax, Yen(20));
  EXPECT_EQ(at("111").kar, Yen(1320));  // the counter side carries the full amount
  EXPECT_EQ(at("111").karTax, Money());

  const Json both = Company(Json::parse(R"({"columns": ["date", "debit", "credit", "amount", "tax"],
    "rows": [["2024-04-01", "512", "411", 1100, 100]]})"));
  try {
    ReadDataSet(JsonPlace(both, "ds"), 10000, false);
    ADD_FAILURE() << "accepted";
  } catch (const DescriptionError& e) {
    EXPECT_EQ(e.Place(), "ds.entries.rows[0].tax");
  }
}

TEST(DescriptionTest, MonthsBeforeTheDataStartBecomeYearZero) {
  const Json description = ReadJson(DataFile("late_start.json"));
  const DataSet set = ReadDataSet(JsonPlace(description["data_sets"][0], "ds"), 10000, false);
  EXPECT_EQ(set.kaisi, D(2024, 8, 1));
  const Ledger& ledger = *set.ledger;
  for (const auto& [at, sums] : ledger.Current()) EXPECT_GE(at.second, 6);
  EXPECT_EQ(ledger.Prior().at({0, LedgerKey{" ", "111", " ", " "}, 1}).kar, Yen(20000));
  EXPECT_EQ(ledger.Prior().at({0, LedgerKey{" ", "411", " ", " "}, 2}).kas, Yen(3000));
  EXPECT_EQ(ledger.BalanceAtDataStart().at(LedgerKey{" ", "111", " ", " "}), Yen(1023000));
  EXPECT_EQ(ledger.BalanceAtDataStart().at(LedgerKey{" ", "411", " ", " "}), Yen(23000));
  EXPECT_EQ(ledger.PriorOpenings().at({0, LedgerKey{" ", "111", " ", " "}}), Yen(1000000));
  // Only the entry from the data start on is stored as a journal entry.
  EXPECT_EQ(ledger.Journal().size(), 2u);
}

TEST(DescriptionTest, CorrectedAndDeletedEntriesAreStoredButNotSummed) {
  const Json ds = Company(
      Json::parse(R"({"columns": ["date", "debit", "credit", "amount", "corrected", "deleted"],
    "rows": [["2024-04-01", "111", "411", 1000, false, false],
             ["2024-04-02", "111", "411", 7, false, true],
             ["2024-04-03", "111", "411", 30, 1, 0]]})"));
  const DataSet set = ReadDataSet(JsonPlace(ds, "ds"), 10000, false);
  EXPECT_EQ(set.ledger->Current().at({LedgerKey{" ", "411", " ", " "}, 1}).kas, Yen(1000));
  ASSERT_EQ(set.ledger->Journal().size(), 6u);
  EXPECT_EQ(set.ledger->Journal()[2].delflg, 2);
  EXPECT_EQ(set.ledger->Journal()[2].denno, 2);
  EXPECT_EQ(set.ledger->Journal()[5].delflg, 1);
  EXPECT_EQ(set.ledger->Journal()[5].denno, 3);
  EXPECT_EQ(set.ledger->EntryCounts().at(" "), 1);
}

TEST(DescriptionTest, AmountsAreExact) {
  struct Case {
    Json value;
    std::int64_t raw;  // -1: refused
  };
  const Case cases[] = {
      {Json(1234), 12340000}, {Json(-0.5), -5000}, {Json(0.0001), 1}, {Json("1234.5678"), 12345678},
      {Json("12.34567"), -1}, {Json(1e300), -1},   {Json("abc"), -1}, {Json(true), -1}};
  for (const Case& c : cases) {
    const JsonPlace place(c.value, "x");
    if (c.raw == -1)
      EXPECT_THROW(place.Amount(), DescriptionError) << c.value.dump();
    else
      EXPECT_EQ(place.Amount().Raw(), c.raw) << c.value.dump();
  }
}

}  // namespace
}  // namespace suirei::zaimudb::testing
