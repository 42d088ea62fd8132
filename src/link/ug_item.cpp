/*
 * Holds the fixed tables of the statement's two blocks and maps an element name back to its item
 * number by a linear search of those tables. The tables are function-local statics, built on first
 * use and shared by every caller, so the returned views stay valid for the program's life.
 */
#include "link/ug_item.h"

namespace suirei::link {

// Item numbers run from "010" to "350" in steps of ten. The captions of items 090 and 150, and of
// 100 and 160, are equal, so only the element names tell those items apart.
const std::array<TMainItemDef, kMainItemCount>& MainItems() {
  static const std::array<TMainItemDef, kMainItemCount> items{{
      {"010", "URIAGE_SYUUNYUUDAKA", "売上（収入）高"},
      {"020", "KENGYOUURIAGE_SYUUNYUUDAKA", "上記のうち兼業売上（収入）高"},
      {"030", "URIAGE_SYUUNYUUGENKA", "売上（収入）原価"},
      {"040", "KISYUTANAOROSIDAKA", "期首棚卸高"},
      {"050", "GENZAIRYOUHI_SIIREDAKA", "原材料費（仕入高）"},
      {"060", "ROUMUHI", "労務費"},
      {"070", "GAICHUUHI", "外注費"},
      {"080", "KIMATUTANAOROSIDAKA", "期末棚卸高"},
      {"090", "GENKASYOUKYAKUHI_URIAGEGENKA", "減価償却費"},
      {"100", "TIDAIYATIN_SOZEIKOUKA_URIAGEGENKA", "地代家賃・租税公課"},
      {"110", "URIAGE_SYUUNYUUSOURIEKI", "売上（収入）総利益"},
      {"120", "YAKUINHOUSYUU", "役員報酬"},
      {"130", "JYUUGYOUINKYUURYOU", "従業員給与"},
      {"140", "KOUSAIHI", "交際費"},
      {"150", "GENKASYOUKYAKUHI_HANKANHI", "減価償却費"},
      {"160", "TIDAIYATIN_SOZEIKOUKA_HANKANHI", "地代家賃・租税公課"},
      {"170", "EIGYOUSONEKI", "営業損益"},
      {"180", "SIHARAIRISOKUWARIBIKIRYOU", "支払利息割引料"},
      {"190", "ZEIBIKIMAETOUKISONEKI", "税引前当期損益"},
      {"200", "SISANNOBU", "資産の部合計"},
      {"210", "GENKINYOKIN", "現金預金"},
      {"220", "UKETORITEGATA", "受取手形"},
      {"230", "URIKAKEKIN", "売掛金"},
      {"240", "TANAOROSISISAN", "棚卸資産(未成工事支出金)"},
      {"250", "KASITUKEKIN", "貸付金"},
      {"260", "TATEMONO", "建物"},
      {"270", "KIKAISOUTI", "機械装置"},
      {"280", "SYARYOU_SENPAKU", "車両・船舶"},
      {"290", "TOTI", "土地"},
      {"300", "FUSAINOBU", "負債の部合計"},
      {"310", "SIHARAITEGATA", "支払手形"},
      {"320", "KAIKAKEKIN", "買掛金"},
      {"330", "KOJINKARIIREKIN", "個人借入金"},
      {"340", "SONOTAKARIIREKIN", "その他借入金"},
      {"350", "SIHONNOBU", "資本の部合計"},
  }};
  return items;
}

const std::array<std::string_view, kMonthlyColumnCount>& MonthlyColumns() {
  static const std::array<std::string_view, kMonthlyColumnCount> columns{
      "TUKIBETU", "URIAGESYUUNYUUKINGAKU1", "URIAGESYUUNYUUKINGAKU2", "SIIREKINGAKU1",
      "SIIREKINGAKU2", "GAICHUUHI", "JINKENHI", "GENSENTYOUSYUUZEIGAKU", "YOBI1", "YOBI2"};
  return columns;
}

// Returns the first match, or an empty view for a name not in the table.
std::string_view MainItemNo(std::string_view elementName) {
  for (const TMainItemDef& item : MainItems())
    if (item.ElementName == elementName) return item.ItemNo;
  return {};
}

std::string_view MonthlyItemNo(std::string_view elementName) {
  // Columns 1 to 8 carry items "010" to "080"; the month label and the second spare none.
  static constexpr std::array<std::string_view, kMonthlyColumnCount> numbers{
      "", "010", "020", "030", "040", "050", "060", "070", "080", ""};
  const auto& columns = MonthlyColumns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == elementName) return numbers[i];
  // An unknown name also returns empty, so a caller cannot tell it apart from a column that has no
  // item.
  return {};
}

}  // namespace suirei::link
