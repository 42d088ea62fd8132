/*
 * Compares two checked statement files leaf by leaf by position and labels each changed leaf in
 * Japanese from the header, column and main-item tables. Amount leaves are turned into yen so
 * their differences can be ranked. CompareStatements fills the company and period fields first and
 * derives `years` from them; the headings and notes are computed later from those same fields. The
 * stable sort puts changes that are not amounts first, in file order, followed by amounts with the
 * largest difference first.
 */
#include "export/statement_compare.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

#include "link/ug_item.h"

namespace suirei::exporting {
namespace {

// An element missing from the table is shown by its own name.
std::string_view HeaderLabel(std::string_view element) {
  static const std::map<std::string_view, std::string_view> labels = {
      {"GYOUMUPREFIX", "業務Prefix"},
      {"VERSION", "ファイルのバージョン"},
      {"FUNCTIONID", "機能ID"},
      {"CONNECTEDPROGRAMVER", "連動プログラムのバージョン"},
      {"PROGRAMNAME", "会計プログラム名"},
      {"PROGRAMVER", "会計プログラムのバージョン"},
      {"KOMONSAKINAME", "会社名"},
      {"JIGYOUNENDOFROM", "事業年度の開始日"},
      {"JIGYOUNENDOTO", "事業年度の終了日"}};
  const auto found = labels.find(element);
  return found == labels.end() ? element : found->second;
}

std::string_view ColumnLabel(std::string_view column) {
  static const std::map<std::string_view, std::string_view> labels = {
      {"TUKIBETU", "月"},
      {"URIAGESYUUNYUUKINGAKU1", "売上（収入）金額１"},
      {"URIAGESYUUNYUUKINGAKU2", "売上（収入）金額２"},
      {"SIIREKINGAKU1", "仕入金額１"},
      {"SIIREKINGAKU2", "仕入金額２"},
      {"GAICHUUHI", "外注費"},
      {"JINKENHI", "人件費"},
      {"GENSENTYOUSYUUZEIGAKU", "源泉徴収税額"},
      {"YOBI1", "予備１"},
      {"YOBI2", "予備２"}};
  const auto found = labels.find(column);
  return found == labels.end() ? column : found->second;
}

// Linear search of the main-item table; the element name itself is returned when no item matches.
std::string_view MainLabel(std::string_view element) {
  for (const link::TMainItemDef& item : link::MainItems())
    if (item.ElementName == element) return item.Caption;
  return element;
}

// "JINKENHI_04" as column "JINKENHI" and fiscal month 4.
std::pair<std::string_view, int> ColumnAndMonth(std::string_view element) {
  // Splits at the last underscore, so "URIAGESYUUNYUUKINGAKU1_12" gives that column and month 12.
  // Without an underscore the month is 0, and atoi also gives 0 for a suffix that is not digits.
  const size_t cut = element.rfind('_');
  if (cut == std::string_view::npos) return {element, 0};
  return {element.substr(0, cut), std::atoi(std::string(element.substr(cut + 1)).c_str())};
}

// A monthly leaf's label: the calendar month as either file names it, the fiscal month else.
std::string MonthlyLabel(std::string_view element, const TStatementFile& older,
                         const TStatementFile& newer) {
  const auto [column, month] = ColumnAndMonth(element);
  char labelElement[16];
  // Builds "TUKIBETU_04" for fiscal month 4; its text holds the calendar month, so "4" there gives
  // "4月 人件費". The newer file is asked first, and "4月目" is used when neither file has the month.
  std::snprintf(labelElement, sizeof labelElement, "TUKIBETU_%02d", month);
  std::string calendar = newer.Text(labelElement);
  if (calendar.empty()) calendar = older.Text(labelElement);
  const std::string when =
      calendar.empty() ? std::to_string(month) + "月目" : calendar + "月";
  return when + " " + std::string(ColumnLabel(column));
}

// Every main-item leaf is an amount, but month labels and YOBI2 columns are not, even inside the
// monthly block.
bool IsAmount(const TStatementLeaf& leaf) {
  if (leaf.block == "SYUYOUKAMOKU") return true;
  return leaf.block == "TUKIBETUURIAGEDAKA" && !leaf.element.starts_with("TUKIBETU_") &&
         !leaf.element.starts_with("YOBI2_");
}

// An amount of at most 14 digits (a hundred trillion yen, beyond any company's books), so that
// differences never overflow; a longer one is compared as text only, never as a wrong number.
std::optional<std::int64_t> Yen(const std::string& text) {
  // Empty text is zero yen, since zero is written empty. The digit count leaves out a leading
  // minus, so "-12345678901234" (14 digits) parses, while a 15-digit text gives nothing and the
  // change is not treated as an amount.
  if (text.empty()) return 0;
  const size_t digits = text.size() - (text[0] == '-' ? 1 : 0);
  std::int64_t yen = 0;
  if (digits > 14) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), yen);
  // Trailing characters, as in "12a", make the text not a number.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return yen;
}

std::string Label(const TStatementLeaf& leaf, const TStatementFile& older,
                  const TStatementFile& newer) {
  if (leaf.block == "SYUYOUKAMOKU") return std::string(MainLabel(leaf.element));
  if (leaf.block == "TUKIBETUURIAGEDAKA") return MonthlyLabel(leaf.element, older, newer);
  return std::string(HeaderLabel(leaf.element));
}

// yyyymmdd one year on.
std::string YearLater(const std::string& date) {
  // Only the year is moved on, so "20230401" becomes "20240401". Any text that is not eight
  // characters gives "", which cannot match a real date.
  if (date.size() != 8) return {};
  return std::to_string(std::atoi(date.substr(0, 4).c_str()) + 1) + date.substr(4);
}

TComparedYears YearsOf(const TComparison& c) {
  // Same needs both ends equal; NextYear needs each end exactly one year after the old one.
  if (c.oldFrom == c.newFrom && c.oldTo == c.newTo) return TComparedYears::Same;
  if (YearLater(c.oldFrom) == c.newFrom && YearLater(c.oldTo) == c.newTo)
    return TComparedYears::NextYear;
  return TComparedYears::Other;
}

std::string Slashed(const std::string& date) {
  return date.size() == 8 ? date.substr(0, 4) + "/" + date.substr(4, 2) + "/" + date.substr(6)
                          : date;
}

// "20230401" becomes "2023年度".
std::string FiscalYear(const std::string& from) {
  return from.size() == 8 ? from.substr(0, 4) + "年度" : from;
}

}  // namespace

std::optional<double> TLeafChange::Ratio() const {
  // Divides by the size of the old amount, so the sign follows the difference: old -200 and new
  // -100 give +0.5.
  if (!amount || oldYen == 0) return std::nullopt;
  return static_cast<double>(Difference()) / static_cast<double>(oldYen < 0 ? -oldYen : oldYen);
}

std::string TComparison::OldHeading() const {
  if (years == TComparedYears::Same) return "前";
  // Two periods starting in one calendar year (a short year) are told apart by their dates.
  if (FiscalYear(oldFrom) == FiscalYear(newFrom)) return Slashed(oldFrom) + "～" + Slashed(oldTo);
  return FiscalYear(oldFrom);
}

std::string TComparison::NewHeading() const {
  if (years == TComparedYears::Same) return "後";
  if (FiscalYear(oldFrom) == FiscalYear(newFrom)) return Slashed(newFrom) + "～" + Slashed(newTo);
  return FiscalYear(newFrom);
}

std::vector<std::string> TComparison::Notes() const {
  std::vector<std::string> notes;
  if (!SameCompany())
    notes.push_back("会社が違います: 「" + oldCompany + "」と「" + newCompany + "」");
  switch (years) {
    case TComparedYears::Same:
      notes.push_back("同じ会計年度（" + Slashed(newFrom) + "～" + Slashed(newTo) +
                      "）の2つのファイルの比較です。");
      break;
    case TComparedYears::NextYear:
      notes.push_back("前年（" + OldHeading() + "）と今年（" + NewHeading() + "）の比較です。");
      break;
    case TComparedYears::Other:
      notes.push_back("会計年度が続いていません: " + Slashed(oldFrom) + "～" + Slashed(oldTo) +
                      " と " + Slashed(newFrom) + "～" + Slashed(newTo));
      break;
  }
  return notes;
}

TComparison CompareStatements(const TStatementFile& older, const TStatementFile& newer) {
  TComparison c;
  c.oldName = older.path.filename().string();
  c.newName = newer.path.filename().string();
  c.oldCompany = older.Text("KOMONSAKINAME");
  c.newCompany = newer.Text("KOMONSAKINAME");
  c.oldFrom = older.Text("JIGYOUNENDOFROM");
  c.oldTo = older.Text("JIGYOUNENDOTO");
  c.newFrom = newer.Text("JIGYOUNENDOFROM");
  c.newTo = newer.Text("JIGYOUNENDOTO");
  c.years = YearsOf(c);
  // Both files passed the check: the same leaves in the same order.
  const size_t leaves = std::min(older.leaves.size(), newer.leaves.size());
  // Records how many leaf pairs were actually compared.
  c.leavesCompared = leaves;
  for (size_t i = 0; i < leaves; ++i) {
    const TStatementLeaf& was = older.leaves[i];
    const TStatementLeaf& is = newer.leaves[i];
    // Texts are compared, not numbers, so "" against "0" is still a change: both are 0 yen, with a
    // difference of 0.
    if (was.text == is.text) continue;
    TLeafChange change{is.block, is.element, Label(is, older, newer), was.text, is.text};
    const std::optional<std::int64_t> oldYen = Yen(was.text), newYen = Yen(is.text);
    // A change counts as an amount only when the leaf is an amount and both texts parse; otherwise
    // only the texts are shown.
    change.amount = IsAmount(is) && oldYen && newYen;
    if (change.amount) {
      change.oldYen = *oldYen;
      change.newYen = *newYen;
    }
    c.changes.push_back(std::move(change));
  }
  std::stable_sort(c.changes.begin(), c.changes.end(),
                   [](const TLeafChange& a, const TLeafChange& b) {
                     // Changes that are not amounts compare equal among themselves, so the stable
                     // sort keeps their file order. Amounts follow by descending Size, and ties
                     // keep file order.
                     if (a.amount != b.amount) return !a.amount;
                     if (!a.amount) return false;
                     return a.Size() > b.Size();
                   });
  return c;
}

}  // namespace suirei::exporting
