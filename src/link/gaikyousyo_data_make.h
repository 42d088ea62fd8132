#pragma once
// The figures of the overview statement for one generation: the 35 amounts of the main-accounts
// block and the twelve months of the monthly block, summed from the balances of the accounts
// assigned in GAIKYOSYO_ITEM and read from the computation's total rows, as the texts the
// intermediate file's DATA element carries (the export writes the element).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "acc/total_composition.h"
#include "link/figure_breakdown.h"
#include "link/ug_item.h"
#include "link/zaimu_data_load.h"

namespace suirei::link {

struct TItemEntry;

class TGaikyousyoDataMake final : public TZaimuDataLoad {
 public:
  // Reads the lists of the working file and moves them into GAIKYOSYO_ITEM when that has not
  // been done for the data set yet.
  TGaikyousyoDataMake(db::TDM& dm, std::filesystem::path workingFile);

  int Status = 0;  // 3 while writing, 1 once the figures are computed
  int DataType = 0;
  std::vector<TUG_G_ITEM> MainItemValues;   // 35, in item order
  std::vector<TUG_G_ITEM> MonthlyColumnValues;  // 10, in column order
  // [0]: the 35 item texts; [1] to [12]: the ten column texts of fiscal months 1 to 12.
  std::array<std::vector<std::string>, 13> ValueTexts;
  int Ikouzumi = 0;
  int FormVer = 1;
  std::vector<std::string> MainEntries;
  std::vector<std::string> MonthlyEntries;
  // What every figure was summed from, filled by the same computation.
  TFigureBreakdown Breakdown;

  // Computes the figures and their texts (ValueTexts); returns the status.
  int MakeData();
  void ComputeFigures();
  // block 7 with index 0 to 34, or block 17 with monthly item index 0 to 7.
  void ComputeItem(int block, int index);

 private:
  void LoadIniLists();
  void ComputeMainItem(int index);
  void ComputeMonthlyItem(int index);
  std::vector<TBreakdownRow> TotalLineRows(int totalRow, int zanSlot, std::string_view caption);
  std::string TaxRule() const;
  void NoteMissing(std::string_view caption, const TItemEntry& entry);
  void FormatTexts();

  std::filesystem::path workingFile_;
  std::optional<acc::TTotalLineComposition> composition_;  // of the data set's accounts
};

}  // namespace suirei::link
