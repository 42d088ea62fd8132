#pragma once
// The records of the overview statement's two blocks and the names that tie them together: the
// item numbers under which the accounting product stores assignments, the element names that
// are both keys of the link settings text and elements of the intermediate file, and the
// sections of the link settings text.
#include <array>
#include <string>
#include <string_view>
#include "core/money.h"

namespace suirei::link {

// One cell of a block as the assignment screens know it. Only these fields are used here.
struct TUG_G_IMAGEITEM {
  std::string Caption;
  std::string ElementName;  // empty for headings and for items a data type lacks
  std::string Kamoku;       // assigned account codes, one per line, lines ended by "\r"
};

// One item of the statement computation: value 0 is a main item's amount, values 1 to 12 the
// fiscal months of a monthly column.
struct TUG_G_ITEM {
  std::string ElementName;
  std::string Kamoku;
  std::array<Money, 13> Value{};
};

struct TMainItemDef {
  std::string_view ItemNo;
  std::string_view ElementName;
  std::string_view Caption;
};

inline constexpr int kMainItemCount = 35;
inline constexpr int kMonthlyColumnCount = 10;
inline constexpr int kMonthlyItemCount = 8;

// Blocks of GAIKYOSYO_ITEM.ID.
inline constexpr int kMainBlock = 7;
inline constexpr int kMonthlyBlock = 17;

// Sections of the link settings text.
inline constexpr std::string_view kSectionIkou = "UG_データ移行";
inline constexpr std::string_view kSectionMain = "UG_主要科目";
inline constexpr std::string_view kSectionForm = "UG_事業概況書の様式";
inline constexpr std::string_view kSectionMonthly = "UG_月別売上高等の状況";
inline constexpr std::string_view kKeyIkouzumi = "IKOUZUMI";
inline constexpr std::string_view kKeySyurui = "SYURUI";

// The 35 main-accounts items in item order.
const std::array<TMainItemDef, kMainItemCount>& MainItems();

// The ten monthly columns in the order of the file body.
const std::array<std::string_view, kMonthlyColumnCount>& MonthlyColumns();

// The item number of a main element name or of a monthly column; empty when it has none.
std::string_view MainItemNo(std::string_view elementName);
std::string_view MonthlyItemNo(std::string_view elementName);

}  // namespace suirei::link
