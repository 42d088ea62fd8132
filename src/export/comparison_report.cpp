/*
 * Turns a TComparison into four outputs built from the same helpers: terminal lines in aligned
 * columns, a CSV with a byte order mark and plain numbers, a JSON report, and an HTML page that
 * adds its own rules to the shared report style. For the reader, amounts are signed with △ for a
 * decrease and ratios are shown as percentages, while other values appear as they are, with （空）
 * for an empty text. The HTML page writes the chart and table of amount changes first and the
 * table of other changes second, each only when it has rows. The own-file checks look for the
 * generator tag or the CSV header line that these writers put at the top.
 */
#include "export/comparison_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/money.h"
#include "export/breakdown_document.h"
#include "export/breakdown_marks.h"
#include "export/report_style.h"
#include "export/xml_save_doc.h"
#include "text/columns.h"
#include "text/csv.h"

namespace suirei::exporting {
namespace {

// The chart shows this many of the largest changes; the table shows them all.
constexpr std::size_t kChartedChanges = 20;

std::string Yen(std::int64_t yen) { return ReadableAmount(Money::FromYen(yen)); }

// A ratio gives a signed percent. Without one, an amount row shows － and a text row shows nothing.
std::string RatioText(const TLeafChange& change) {
  const std::optional<double> ratio = change.Ratio();
  return ratio ? SignedPercent(*ratio) : std::string(change.amount ? "－" : "");
}

// Six decimals with a plain minus, for programs rather than readers. Empty when there is no ratio.
std::string PlainRatio(const TLeafChange& change) {
  const std::optional<double> ratio = change.Ratio();
  if (!ratio) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", *ratio);
  return buffer;
}

// A value as the reader sees it: amounts grouped, an empty text as "（空）".
std::string Shown(const TLeafChange& change, bool old) {
  if (change.amount) return Yen(old ? change.oldYen : change.newYen);
  const std::string& text = old ? change.oldText : change.newText;
  return text.empty() ? "（空）" : text;
}

// Any block other than the two named ones counts as the header.
std::string BlockName(const std::string& block) {
  if (block == "SYUYOUKAMOKU") return "主要科目";
  if (block == "TUKIBETUURIAGEDAKA") return "月別";
  return "ヘッダー";
}

std::string Heading(const TComparison& c) {
  return c.oldName + " → " + c.newName;
}

std::string CountText(const TComparison& c) {
  if (c.Equal()) return "違いはありません（" + std::to_string(c.leavesCompared) + " 件の値を比較）。";
  return "変更 " + std::to_string(c.changes.size()) + " 件（" + std::to_string(c.leavesCompared) +
         " 件の値を比較）。大きな変更から並べています。";
}

std::string Escaped(std::string_view text) { return TXmlSaveDoc::EscapeText(text); }

// The comparison's own rules, after the shared look.
constexpr const char* kStyle = R"(
p.note { color: #222; margin: 4px 0; }
p.warn { margin: 4px 0; color: #a33; font-weight: bold; }
td.up { color: #1f5e3a; } td.down { color: #a33; }
td.element { color: #666; font-size: 12px; }
@media print { body { margin: 0; font-size: 11px; } tr { break-inside: avoid; } }
)";

// Horizontal bars around a zero line: increases to the right in green, decreases to the left in
// red, the largest changes first.
std::string ChangeChart(const std::vector<const TLeafChange*>& changes) {
  // The left kLabel pixels hold right-aligned labels, and the zero line sits in the middle of the
  // rest. half is that half-width less 8 so the longest bar stops short of the edge: with 860 and
  // 250, zero is 555 and half is 297.
  constexpr int kWidth = 860, kLabel = 250, kRow = 22, kTop = 8;
  const int height = kTop * 2 + kRow * static_cast<int>(changes.size());
  // Starts at 1 so the scaling below never divides by zero when every Size() is 0.
  std::int64_t largest = 1;
  for (const TLeafChange* change : changes)
    largest = std::max(largest, change->Size());
  const double zero = kLabel + (kWidth - kLabel) / 2.0, half = (kWidth - kLabel) / 2.0 - 8;
  char number[64];
  auto at = [&](double value) {
    std::snprintf(number, sizeof number, "%.1f", value);
    return std::string(number);
  };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                    "\" height=\"" + std::to_string(height) + "\" role=\"img\" font-size=\"12\">\n";
  svg += "<line x1=\"" + at(zero) + "\" x2=\"" + at(zero) + "\" y1=\"0\" y2=\"" +
         std::to_string(height) + "\" stroke=\"#666\"/>\n";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const TLeafChange& change = *changes[i];
    const double y = kTop + kRow * static_cast<double>(i);
    // Scaled against the largest Size(), so the largest change fills half. A change half as large
    // is 148.5 pixels long.
    const double length = half * static_cast<double>(change.Size()) /
                          static_cast<double>(largest);
    // A difference of zero counts as an increase and is drawn in green.
    const bool up = change.Difference() >= 0;
    svg += "<text x=\"" + std::to_string(kLabel - 8) + "\" y=\"" + at(y + 15) +
           "\" text-anchor=\"end\">" + Escaped(change.label) + "</text>\n";
    // A decrease starts at zero - length so that it ends on the zero line. The width is at least 1
    // pixel, so a tiny change still shows.
    svg += "<rect x=\"" + at(up ? zero : zero - length) + "\" y=\"" + at(y + 4) + "\" width=\"" +
           at(std::max(length, 1.0)) + "\" height=\"" + std::to_string(kRow - 8) + "\" fill=\"" +
           (up ? "#3a6b4f" : "#b5473a") + "\"><title>" + Escaped(change.label) + ": " +
           SignedYen(change.Difference()) + "円</title></rect>\n";
  }
  svg += "</svg>\n";
  return "<figure>\n" + svg + "<figcaption>変更の大きな " + std::to_string(changes.size()) +
         " 件の差（緑は増加、赤は減少）</figcaption>\n</figure>\n";
}

// Writes one table, either of amount rows or of text rows. The amount table gets difference and
// ratio columns, coloured through the up or down class.
void AppendTable(std::string& html, const TComparison& c, bool amounts) {
  html += "<table>\n<thead><tr><th>区分</th><th>項目</th><th>要素名</th><th>" +
          Escaped(c.OldHeading()) + "</th><th>" + Escaped(c.NewHeading()) + "</th>";
  if (amounts) html += "<th>差</th><th>比率</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const TLeafChange& change : c.changes) {
    // Rows of the other kind are skipped, so each change lands in exactly one of the two tables.
    if (change.amount != amounts) continue;
    const char* direction = change.Difference() >= 0 ? "amount up" : "amount down";
    html += "<tr><td>" + BlockName(change.block) + "</td><td>" + Escaped(change.label) +
            "</td><td class=\"element\">" + change.element + "</td><td class=\"amount\">" +
            Escaped(Shown(change, true)) + "</td><td class=\"amount\">" +
            Escaped(Shown(change, false)) + "</td>";
    if (amounts)
      html += std::string("<td class=\"") + direction + "\">" + SignedYen(change.Difference()) +
              "</td><td class=\"" + direction + "\">" + RatioText(change) + "</td>";
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
}

}  // namespace

std::string SignedYen(std::int64_t yen) {
  // The sign goes in front and the magnitude is formatted on its own: -3358900 gives △3,358,900,
  // and 0 gives +0.
  return (yen < 0 ? "△" : "+") + ReadableAmount(Money::FromYen(yen < 0 ? -yen : yen));
}

std::string SignedPercent(double ratio) {
  char buffer[32];
  // The ratio times 100 to one decimal: -0.027 gives △2.7%, and 0 gives +0.0%.
  std::snprintf(buffer, sizeof buffer, "%.1f%%", std::fabs(ratio) * 100.0);
  return (ratio < 0 ? "△" : "+") + std::string(buffer);
}

std::vector<std::string> ComparisonLines(const TComparison& c) {
  std::vector<std::string> lines{"比較: " + Heading(c)};
  for (const std::string& note : c.Notes()) lines.push_back(note);
  lines.push_back(CountText(c));
  // An equal comparison stops after the count line and prints no table.
  if (c.Equal()) return lines;
  std::vector<std::vector<std::string>> rows{
      {"項目", "要素名", c.OldHeading(), c.NewHeading(), "差", "比率"}};
  for (const TLeafChange& change : c.changes)
    rows.push_back({change.label, change.element, Shown(change, true), Shown(change, false),
                    change.amount ? SignedYen(change.Difference()) : "", RatioText(change)});
  for (std::string& line : text::AlignColumns(rows, {false, false, true, true, true, true}))
    lines.push_back(std::move(line));
  return lines;
}

std::string ComparisonCsv(const TComparison& c) {
  // The header line right after the byte order mark is what IsOwnComparisonCsv looks for, so it
  // must stay first. Records follow with CRLF endings.
  std::string csv = "\xEF\xBB\xBF";
  csv += kComparisonCsvMark;
  csv += "\r\n";
  // Amounts go in as whole yen without grouping. Texts go in as they are.
  for (const TLeafChange& change : c.changes)
    csv += text::CsvRecord(
        {BlockName(change.block), change.label, change.element,
         change.amount ? std::to_string(change.oldYen) : change.oldText,
         change.amount ? std::to_string(change.newYen) : change.newText,
         change.amount ? std::to_string(change.Difference()) : "", PlainRatio(change)});
  return csv;
}

std::string ComparisonJson(const TComparison& c) {
  nlohmann::json changes = nlohmann::json::array();
  // Every item carries both texts. Difference and ratio are added only for amounts, with the ratio
  // null when there is none.
  for (const TLeafChange& change : c.changes) {
    nlohmann::json item = {{"block", change.block},     {"element", change.element},
                           {"label", change.label},     {"old", change.oldText},
                           {"new", change.newText},     {"amount", change.amount}};
    if (change.amount) {
      item["difference"] = change.Difference();
      const std::optional<double> ratio = change.Ratio();
      item["ratio"] = ratio ? nlohmann::json(*ratio) : nlohmann::json(nullptr);
    }
    changes.push_back(item);
  }
  const char* years = c.years == TComparedYears::Same       ? "same"
                      : c.years == TComparedYears::NextYear ? "next"
                                                            : "other";
  const nlohmann::json report = {
      {"old", {{"file", c.oldName}, {"company", c.oldCompany}, {"from", c.oldFrom}, {"to", c.oldTo}}},
      {"new", {{"file", c.newName}, {"company", c.newCompany}, {"from", c.newFrom}, {"to", c.newTo}}},
      {"sameCompany", c.SameCompany()},
      {"years", years},
      {"equal", c.Equal()},
      {"compared", c.leavesCompared},
      {"notes", c.Notes()},
      {"changes", changes}};
  return report.dump(2) + "\n";
}

std::string ComparisonHtml(const TComparison& c) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  // IsOwnComparisonPage looks for this generator tag at the head of the page.
  html += kComparisonHtmlMark;
  html += "\n<title>中間ファイルの比較 " + Escaped(c.newCompany) + "</title>\n<style>" +
          std::string(kReportStyle) + kStyle + "</style>\n</head>\n<body>\n";
  html += "<h1>中間ファイルの比較</h1>\n<p class=\"note\">" + Escaped(Heading(c)) + "</p>\n";
  for (const std::string& note : c.Notes()) {
    // Notes that begin with the company or fiscal-year warning get the warn style. Every other
    // note is plain.
    const bool amiss = note.starts_with("会社が違います") || note.starts_with("会計年度が続いて");
    html += std::string("<p class=\"") + (amiss ? "warn" : "note") + "\">" + Escaped(note) + "</p>\n";
  }
  html += "<p class=\"note\">" + Escaped(CountText(c)) + "</p>\n";
  // The chart takes the first kChartedChanges amount changes in the order of c.changes. The table
  // below still lists every amount change.
  std::vector<const TLeafChange*> charted;
  for (const TLeafChange& change : c.changes)
    if (change.amount && charted.size() < kChartedChanges) charted.push_back(&change);
  // With no amount changes, neither the chart nor the amount table is written.
  if (!charted.empty()) {
    html += "<h2>金額の変更</h2>\n" + ChangeChart(charted);
    AppendTable(html, c, true);
  }
  // The second table appears only when at least one change is not an amount.
  if (std::any_of(c.changes.begin(), c.changes.end(),
                  [](const TLeafChange& change) { return !change.amount; })) {
    html += "<h2>金額以外の変更</h2>\n";
    AppendTable(html, c, false);
  }
  html += "</body>\n</html>\n";
  return html;
}

// Only the head of the file is read, and an unreadable file counts as not this program's. Such a
// file is therefore never treated as replaceable.
bool IsOwnComparisonPage(const std::filesystem::path& path) {
  return FileHeadHasMark(path, kComparisonHtmlMark);
}

bool IsOwnComparisonCsv(const std::filesystem::path& path) {
  return FileHeadHasMark(path, kComparisonCsvMark);
}

}  // namespace suirei::exporting
