// Every sample data set and every test data set balances in every slot: total assets equal
// total liabilities and net assets (line 27 in the general layout, 24 in the medical one), for
// the balances and the movements, with tax included and excluded.

#include <gtest/gtest.h>

#include "acc/calc_tables.h"
#include "calc_db_fixture.h"

namespace suirei::acc::testing {
namespace {

struct DataSet {
  const char* name;
  bool sample;
};

void PrintTo(const DataSet& set, std::ostream* os) { *os << set.name; }

class BalanceHoldsTest : public CalcDbTest, public ::testing::WithParamInterface<DataSet> {};

TEST_P(BalanceHoldsTest, InEverySlot) {
  const DataSet& set = GetParam();
  Open(set.sample ? SampleDescription(set.name) : TestDescription(set.name));
  const int liabilitiesAndNetAssets = CalcTables().Rows.FusaiJunsisanGoukei;
  const int assets = CalcTables().Rows.SisanGoukei;
  for (int tax : {0, 1}) {
    TCalcRequest request;
    request.Tax = tax;
    request.Jigyou = Dm().AccInfo.DATATYPE == 3 ? 16 : 0;
    const TCalcResult r = Calc(request);
    ASSERT_TRUE(r.complete);
    ASSERT_TRUE(user_.messages.empty()) << user_.messages[0].text;
    EXPECT_NE(r.Row(assets).ZAN[16], Money()) << "an empty computation balances trivially";
    for (int slot = -31; slot <= 16; ++slot) {
      EXPECT_EQ(r.Row(assets).ZAN[slot], r.Row(liabilitiesAndNetAssets).ZAN[slot])
          << "tax " << tax << " slot " << slot;
      EXPECT_EQ(r.Row(assets).HASSEI[slot], r.Row(liabilitiesAndNetAssets).HASSEI[slot])
          << "tax " << tax << " slot " << slot;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    DataSets, BalanceHoldsTest,
    ::testing::Values(DataSet{"a_corporation.json", true}, DataSet{"b_individual.json", true},
                      DataSet{"c_medical.json", true}, DataSet{"d_short_year.json", true},
                      DataSet{"corp.json", false}, DataSet{"indiv.json", false},
                      DataSet{"medical.json", false}),
    [](const ::testing::TestParamInfo<DataSet>& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace suirei::acc::testing
