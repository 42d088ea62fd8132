/*
 * Computes the figures of the intermediate file from the loaded balances and records in Breakdown,
 * figure by figure, the account rows that made each one. The constructor reads the working file's
 * assignment lists and runs Migrate once while IKOUZUMI is 0. MakeData clears ValueTexts and calls
 * ComputeFigures. ComputeFigures reads the GAIKYOSYO_ITEM entries, computes every main and monthly
 * item, stores each whole-yen result in MainItemValues or MonthlyColumnValues, and formats
 * ValueTexts from them. Status becomes 1 only when all of that has finished. Main items read one
 * closing-balance slot, while monthly items add per-slot movements into fiscal months 1 to 12.
 */
#include "link/gaikyousyo_data_make.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "acc/calc_tables.h"
#include "acc/closing_dates.h"
#include "acc/fiscal_year.h"
#include "db/module/data_module.h"
#include "link/assignment_store.h"
#include "link/item_entries.h"
#include "link/link_settings_file.h"
#include "link/unsummed_reason.h"
#include "text/ini_file.h"

namespace suirei::link {
namespace {

// Monthly items "010" to "080" and the column each feeds.
constexpr std::array<int, kMonthlyItemCount> kMonthlyItemColumn{1, 2, 3, 4, 5, 6, 7, 8};
// Index 6 in the order of kMonthlyItemColumn reads KASI instead of HASSEI.
constexpr int kWithholdingItem = 6;  // "070": credit sums instead of net movements

// Month of each current-year slot number 1 to 15; slot 16 (the year closing) goes to the
// fiscal year's last month.
constexpr std::array<int, 16> kSlotNumberMonth{1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 0};

// "#": no separators, empty for zero.
std::string FormatAmount(Money amount) {
  // Cuts to whole yen first, so an amount that truncates to 0 is written as an empty element, not
  // "0".
  const std::int64_t yen = amount.TruncateToYen();
  return yen == 0 ? std::string() : std::to_string(yen);
}

// The account's row and the arrays to read: the row itself, or the auxiliary account's entry.
struct TSource {
  // A null row means the entry contributes nothing. This happens when the account was not found,
  // its TAISHAKU is not 1 to 4, or the named auxiliary account is absent.
  const acc::TBALANCE* row = nullptr;
  const acc::TZanSlots* zan = nullptr;
  const acc::TZanSlots* hassei = nullptr;
  const acc::TZanSlots* kasi = nullptr;
  const acc::THOJOUTIWAKE* hojo = nullptr;  // the auxiliary account read, if one was named
  int sign = 0;
};

TSource FindSource(const std::vector<acc::TQSORT>& sort, const std::vector<acc::TBALANCE>& rows,
                   const TItemEntry& entry) {
  TSource source;
  // Searches through Sort, skipping hidden keys, rather than scanning Balances, so an account
  // reachable only through a hidden key counts as missing. The first match wins.
  for (const acc::TQSORT& s : sort) {
    if (acc::IsHiddenSortKey(s.Key)) continue;
    const auto index = static_cast<std::size_t>(s.Row);
    if (index < rows.size() && rows[index].KMKREC.KCODE == entry.kcode) {
      source.row = &rows[index];
      break;
    }
  }
  if (!source.row) return source;
  // TAISHAKU 1 or 3 is read as it is and 2 or 4 negated; any other value drops the account as if
  // it were missing.
  switch (source.row->KMKREC.TAISHAKU) {
    case 1: case 3: source.sign = 1; break;
    case 2: case 4: source.sign = -1; break;
    default: source.row = nullptr; return source;
  }
  source.zan = &source.row->ZAN;
  source.hassei = &source.row->HASSEI;
  source.kasi = &source.row->KASI;
  // An hcode of a single space means the account as a whole. Any other code swaps in the auxiliary
  // account's three arrays, and a code not found among HOJOUTIWAKE drops the entry; with HOJCNT
  // below 1 there is no search.
  if (entry.hcode != " ") {
    const acc::THOJOUTIWAKE* hit = nullptr;
    if (source.row->HOJCNT >= 1)
      for (const acc::THOJOUTIWAKE& h : source.row->HOJOUTIWAKE)
        if (h.HCODE == entry.hcode) { hit = &h; break; }
    if (!hit) { source.row = nullptr; return source; }
    source.hojo = hit;
    source.zan = &hit->ZAN;
    source.hassei = &hit->HASSEI;
    source.kasi = &hit->KASI;
  }
  return source;
}

Money Signed(Money amount, int sign) { return sign < 0 ? -amount : amount; }

// The monthly columns as the statement heads them, in the order of MonthlyColumns().
constexpr std::array<std::string_view, kMonthlyColumnCount> kMonthlyCaptions{
    "月別", "売上（収入）金額１", "売上（収入）金額２", "仕入金額１", "仕入金額２",
    "外注費", "人件費", "源泉徴収税額", "予備", "予備２"};

// Needs a source with a non-null row. The row's hcode and hname stay empty when the account as a
// whole was read.
TBreakdownRow SourceRow(const TSource& source, const TItemEntry& entry, Money amount,
                        std::string rule) {
  TBreakdownRow row;
  row.kcode = entry.kcode;
  row.kname = source.row->KMKREC.KNAME;
  if (source.hojo) {
    row.hcode = source.hojo->HCODE;
    row.hname = source.hojo->HNAME;
  }
  row.amount = amount;
  row.rule = std::move(rule);
  return row;
}

}  // namespace

TGaikyousyoDataMake::TGaikyousyoDataMake(db::TDM& dm, std::filesystem::path workingFile)
    : TZaimuDataLoad(dm), workingFile_(std::move(workingFile)) {
  MainItemValues.resize(kMainItemCount);
  MonthlyColumnValues.resize(kMonthlyColumnCount);
  LoadIniLists();
  // Migrate runs while the working file is not yet marked. If it throws, construction fails and
  // Ikouzumi is not set.
  if (Ikouzumi == 0) {
    Migrate(dm_, workingFile_);
    Ikouzumi = 1;
  }
}

void TGaikyousyoDataMake::LoadIniLists() {
  const text::IniFile ini = OpenWorkingFile(workingFile_);
  // A missing key reads as 0, so a working file without the mark leads to Migrate.
  Ikouzumi = ini.ReadInteger(kSectionIkou, kKeyIkouzumi, 0);
  for (int i = 0; i < kMainItemCount; ++i) {
    TUG_G_ITEM& item = MainItemValues[static_cast<std::size_t>(i)];
    // Each item is reset so that values from an earlier load do not remain.
    item = TUG_G_ITEM{};
    item.ElementName = MainItems()[static_cast<std::size_t>(i)].ElementName;
    item.Kamoku = ReadAssignmentList(ini, kSectionMain, item.ElementName);
  }
  for (int i = 0; i < kMonthlyColumnCount; ++i) {
    TUG_G_ITEM& column = MonthlyColumnValues[static_cast<std::size_t>(i)];
    column = TUG_G_ITEM{};
    column.ElementName = MonthlyColumns()[static_cast<std::size_t>(i)];
    column.Kamoku = ReadAssignmentList(ini, kSectionMonthly, column.ElementName);
  }
}

int TGaikyousyoDataMake::MakeData() {
  // Status stays 3 if ComputeFigures throws, with ValueTexts left holding the empty strings set
  // here.
  Status = 3;
  ValueTexts[0].assign(kMainItemCount, "");
  for (int m = 1; m <= 12; ++m) ValueTexts[static_cast<std::size_t>(m)].assign(kMonthlyColumnCount, "");
  ComputeFigures();
  return Status;
}

void TGaikyousyoDataMake::ComputeFigures() {
  ReadItemRows(dm_, MainEntries, MonthlyEntries);
  // The composition is built lazily from Balances; resetting it here keeps one built from earlier
  // balances from being reused.
  composition_.reset();  // made from this computation's rows when a total line needs it
  Breakdown = TFigureBreakdown{};
  Breakdown.taxExcluded = TaxExcluded != 0;
  Breakdown.monthCount = MonthCount;
  Breakdown.mainItems.resize(kMainItemCount);
  // Captions start at index 1, leaving out column 0, so monthlyCaptions holds columns 1 to
  // kMonthlyItemCount.
  for (int c = 1; c <= kMonthlyItemCount; ++c)
    Breakdown.monthlyCaptions.emplace_back(kMonthlyCaptions[static_cast<std::size_t>(c)]);
  for (int i = 0; i < kMainItemCount; ++i) ComputeItem(kMainBlock, i);
  for (int i = 0; i < kMonthlyItemCount; ++i) ComputeItem(kMonthlyBlock, i);
  FormatTexts();
  Status = 1;
}

void TGaikyousyoDataMake::ComputeItem(int block, int index) {
  if (block == kMainBlock) ComputeMainItem(index);
  else if (block == kMonthlyBlock) ComputeMonthlyItem(index);
}

void TGaikyousyoDataMake::ComputeMainItem(int index) {
  const acc::TTotalRowDirectory& dir = acc::CalcTablesFor(dm_.IsIryouLayout()).Rows;
  const int zanSlot = LastSlot + 1;
  int totalRow = -1;
  // Seven indexes are total lines of the layout chosen by IsIryouLayout and take their rows from
  // TotalLineRows; every other item sums its assigned entries.
  switch (index) {
    case 2: totalRow = dir.UriageGenka; break;
    case 10: totalRow = dir.UriageSouRieki; break;
    case 16: totalRow = dir.EigyouRieki; break;
    case 18: totalRow = dir.ZeibikiMaeRieki; break;
    case 19: totalRow = dir.SisanGoukei; break;
    case 29: totalRow = dir.FusaiGoukei; break;
    case 34: totalRow = dir.JunsisanGoukei; break;
    default: break;
  }
  const TMainItemDef& def = MainItems()[static_cast<std::size_t>(index)];
  Breakdown.mainItems.resize(kMainItemCount);
  TBreakdownFigure& figure = Breakdown.mainItems[static_cast<std::size_t>(index)];
  figure = TBreakdownFigure{};
  figure.elementName = def.ElementName;
  figure.caption = def.Caption;
  // Closing inventory is entered as a deduction on the statement.
  const bool deduction = index == 7;
  if (totalRow >= 0) {
    figure.rows = TotalLineRows(totalRow, zanSlot, def.Caption);
  } else {
    for (const TItemEntry& entry : EntriesOfItem(MainEntries, def.ItemNo)) {
      const TSource source = FindSource(Sort, Balances, entry);
      if (!source.row) {
        NoteMissing(def.Caption, entry);
        continue;
      }
      std::string rule = "期末残高";
      if (source.sign < 0) rule += "・控除科目のため符号反転";
      // The two sign changes combine: a closing balance of 500 on a contra account becomes -500,
      // and the deduction turns it back into 500.
      if (deduction) rule += "・期末棚卸高は差し引く欄のため符号反転";
      const Money amount = Signed((*source.zan)[zanSlot], source.sign);
      figure.rows.push_back(SourceRow(source, entry, deduction ? -amount : amount,
                                      rule + "・" + TaxRule()));
    }
  }
  // The figure is the sum of its rows cut to whole yen, and the same value goes into Value[0], so
  // FormatTexts writes exactly the breakdown's figure.
  figure.written = figure.Sum().TruncateToYen();
  MainItemValues[static_cast<std::size_t>(index)].Value[0] = Money::FromYen(figure.written);
}

void TGaikyousyoDataMake::ComputeMonthlyItem(int index) {
  // A year of more than twelve months has no place for its closing in the twelve month sums:
  // it goes to the twelfth.
  const int closingMonth = std::clamp(acc::FiscalYearValuesOf(dm_.AccInfo).YearMonths + 1, 1, 12);
  const int columnIndex = kMonthlyItemColumn[static_cast<std::size_t>(index)];
  const std::string_view elementName = MonthlyColumns()[static_cast<std::size_t>(columnIndex)];
  const std::string_view caption = kMonthlyCaptions[static_cast<std::size_t>(columnIndex)];
  const bool creditSums = index == kWithholdingItem;
  std::array<TBreakdownFigure, 13> months{};
  for (const TItemEntry& entry : EntriesOfItem(MonthlyEntries, MonthlyItemNo(elementName))) {
    const TSource source = FindSource(Sort, Balances, entry);
    if (!source.row) {
      NoteMissing(caption, entry);
      continue;
    }
    const acc::TZanSlots& values = creditSums ? *source.kasi : *source.hassei;
    // Slots 1 to 15 map through kSlotNumberMonth, where months 3, 6, 9 and 12 appear twice: slot 4
    // maps to kSlotNumberMonth[3] = 3 and joins slot 3's month. Slot 16 goes to closingMonth
    // instead.
    std::array<Money, 13> amounts{};
    for (int slot = acc::kFirstSlot; slot <= acc::kLastSlot; ++slot) {
      const int month = slot == 16 ? closingMonth : kSlotNumberMonth[static_cast<std::size_t>(slot - 1)];
      amounts[static_cast<std::size_t>(month)] += Signed(values[slot], source.sign);
    }
    std::string rule = creditSums ? "貸方合計" : "発生額";
    if (source.sign < 0) rule += "・控除科目のため符号反転";
    rule += "・" + TaxRule();
    // Every found entry gets a row in each of the twelve months, zero amounts included, unlike
    // TotalLineRows, which leaves zeros out.
    for (int m = 1; m <= 12; ++m)
      months[static_cast<std::size_t>(m)].rows.push_back(
          SourceRow(source, entry, amounts[static_cast<std::size_t>(m)], rule));
  }
  TUG_G_ITEM& column = MonthlyColumnValues[static_cast<std::size_t>(columnIndex)];
  // All twelve months are stored in Value, but only months up to MonthCount enter
  // Breakdown.monthly.
  for (int m = 1; m <= 12; ++m) {
    TBreakdownFigure& figure = months[static_cast<std::size_t>(m)];
    figure.written = figure.Sum().TruncateToYen();
    column.Value[static_cast<std::size_t>(m)] = Money::FromYen(figure.written);
    // Months after the period are written empty: nothing there to account for.
    if (m > MonthCount) continue;
    char suffix[8];
    // "_%.2d" pads to two digits, so for month 4 the element "JINKENHI" becomes "JINKENHI_04".
    std::snprintf(suffix, sizeof suffix, "_%.2d", m);
    figure.elementName = std::string(elementName) + suffix;
    figure.caption = caption;
    figure.month = m;
    // The label is the calendar month of the closing date of fiscal month m, worked out from SIME
    // and KISHU.
    figure.monthLabel = std::to_string(static_cast<unsigned>(
        acc::ClosingDate(m - 1, dm_.AccInfo.SIME, dm_.AccInfo.KISHU).month()));
    Breakdown.monthly.push_back(std::move(figure));
  }
}

namespace {

// An amount entered `factor` times (negative: subtracted).
Money Times(Money amount, int factor) {
  // Repeated addition: a factor of 0 gives zero, and -2 gives -(a + a).
  Money sum;
  for (int i = 0; i < std::abs(factor); ++i) sum += amount;
  return factor < 0 ? -sum : sum;
}

}  // namespace

// The accounts a total line is made of, each with its balance as it entered the line (accounts
// with nothing in them left out). When they do not add up to the line, the line alone: a
// corporation's balancing account enters with the difference of the books, not its own balance,
// and a total the layout lacks reads row 0, the spare row, as the product does.
std::vector<TBreakdownRow> TGaikyousyoDataMake::TotalLineRows(int totalRow, int zanSlot,
                                                              std::string_view caption) {
  // Balances.at throws std::out_of_range for a row outside the table. The caption stands in when
  // the total row has no name.
  const acc::TBALANCE& total = Balances.at(static_cast<std::size_t>(totalRow));
  const std::string name = total.KMKREC.KNAME.empty() ? std::string(caption) : total.KMKREC.KNAME;
  if (!composition_)
    composition_.emplace(Balances, TableSize - 1, acc::CalcTablesFor(dm_.IsIryouLayout()),
                         dm_.AccInfo.DATATYPE == 1);
  std::vector<TBreakdownRow> rows;
  Money sum;
  for (const acc::TTotalLinePart& part : composition_->PartsOf(totalRow)) {
    const acc::TBALANCE& account = Balances.at(static_cast<std::size_t>(part.row));
    const Money amount = Times(account.ZAN[zanSlot], part.Factor());
    // Zero contributions are left out of the rows; they would not change the sum.
    if (amount == Money()) continue;
    std::string rule = "期末残高";
    if (part.contra) rule += "・控除科目のため符号反転";
    if (part.cascadeFactor < 0) rule += "・「" + name + "」では差し引く科目のため符号反転";
    if (std::abs(part.cascadeFactor) > 1)
      rule += "・「" + name + "」に" + std::to_string(std::abs(part.cascadeFactor)) + "回入る";
    rows.push_back({account.KMKREC.KCODE, account.KMKREC.KNAME, "", "", amount,
                    rule + "・" + TaxRule()});
    sum += amount;
  }
  // For row 1 and above, the parts are shown only when they add up exactly to the line's balance;
  // otherwise, and always for row 0, a single row carrying the line's own balance replaces them.
  // Either way, Sum() equals the line's balance.
  if (totalRow >= 1 && sum == total.ZAN[zanSlot]) return rows;
  const std::string what =
      totalRow >= 1 ? "合計行の期末残高・" : "この様式にない合計行のため予備行の値・";
  return {{"", name, "", "", total.ZAN[zanSlot], what + TaxRule()}};
}

// A nonzero TaxExcluded selects the tax-excluded wording.
std::string TGaikyousyoDataMake::TaxRule() const { return TaxExcluded ? "税抜き" : "税込み"; }

void TGaikyousyoDataMake::NoteMissing(std::string_view caption, const TItemEntry& entry) {
  // A single-space hcode, meaning the whole account, is recorded empty and passed empty to
  // UnsummedReason.
  const std::string hcode = entry.hcode == " " ? std::string() : entry.hcode;
  Breakdown.missing.push_back(
      {std::string(caption), entry.kcode, hcode, UnsummedReason(dm_, entry.kcode, hcode)});
}

void TGaikyousyoDataMake::FormatTexts() {
  ValueTexts[0].assign(kMainItemCount, "");
  for (int i = 0; i < kMainItemCount; ++i)
    ValueTexts[0][static_cast<std::size_t>(i)] = FormatAmount(MainItemValues[static_cast<std::size_t>(i)].Value[0]);
  for (int m = 1; m <= 12; ++m) {
    auto& texts = ValueTexts[static_cast<std::size_t>(m)];
    texts.assign(kMonthlyColumnCount, "");
    // Entry 0 of each month holds the calendar month of its closing date, and entries 1 to 9 hold
    // the formatted amounts of the columns.
    const Date closing = acc::ClosingDate(m - 1, dm_.AccInfo.SIME, dm_.AccInfo.KISHU);
    texts[0] = std::to_string(static_cast<unsigned>(closing.month()));
    for (int c = 1; c <= 9; ++c)
      texts[static_cast<std::size_t>(c)] =
          FormatAmount(MonthlyColumnValues[static_cast<std::size_t>(c)].Value[static_cast<std::size_t>(m)]);
  }
}

}  // namespace suirei::link
