// The breakdown as one self-contained page: styles inline, the chart inline SVG, no script.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "export/breakdown_chart.h"
#include "export/breakdown_document.h"
#include "export/breakdown_marks.h"
#include "export/comparison_report.h"
#include "export/report_style.h"
#include "export/xml_save_doc.h"
#include "link/figure_breakdown.h"

namespace suirei::exporting {
namespace {

using link::TBreakdownFigure;
using link::TBreakdownRow;
using link::TFigureBreakdown;

// Every text that comes from the data passes through here before it reaches the page. Markup built
// in this file does not.
std::string HtmlEscaped(std::string_view text) { return TXmlSaveDoc::EscapeText(text); }

// The breakdown's own rules, after the shared look.
constexpr const char* kStyle = R"(
h3 { font-size: 15px; margin: 20px 0 6px; }
table.facts th { background: #f3f6f4; text-align: left; font-weight: normal; white-space: nowrap; }
td.code { white-space: nowrap; }
tr.item th { background: #f3f6f4; text-align: left; }
tr.item td.amount { font-weight: bold; }
tr.sum td { background: #fbfbf4; }
td.empty { color: #888; }
.rule { color: #444; font-size: 0.92em; }
table.matrix { font-size: 13px; margin-bottom: 8px; }
table.matrix tr.written td { font-weight: bold; background: #f3f6f4; }
div.rule { font-size: 0.85em; color: #666; white-space: normal; }
@media print { body { margin: 0; font-size: 11px; } table.matrix { font-size: 10px; }
               h2, h3 { break-after: avoid; } tbody, tr { break-inside: avoid; } }
)";

// The class is written as given, so only literal class names are passed.
std::string Cell(const std::string& text, const char* cls = nullptr) {
  std::string html = cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
  return html + HtmlEscaped(text) + "</td>";
}

std::string Amount(Money amount) { return Cell(ReadableAmount(amount), "amount"); }

// Both empty gives an empty cell. Otherwise code and name are separated by a full-width space,
// even when one of them is empty.
std::string CodeAndName(const std::string& code, const std::string& name) {
  if (code.empty() && name.empty()) return "<td></td>";
  return "<td class=\"code\">" + HtmlEscaped(code) + "　" + HtmlEscaped(name) + "</td>";
}

void AppendHeading(std::string& html, const TBreakdownHeading& h) {
  html += "<h1>法人事業概況説明書　科目内訳</h1>\n<table class=\"facts\">\n";
  const std::pair<const char*, const std::string*> facts[] = {{"会社名", &h.company},
                                                              {"会計年度", &h.fiscalYear},
                                                              {"会計期間", &h.accountingPeriod},
                                                              {"計算対象期間", &h.calcPeriod},
                                                              {"消費税計算区分", &h.taxBasis},
                                                              {"作成日時", &h.generatedAt},
                                                              {"中間ファイル", &h.fileName},
                                                              {"前回の中間ファイル", &h.previousFile}};
  for (const auto& [label, value] : facts) {
    // Only the previous-file row is dropped when empty, matched by address. Other facts keep their
    // row with an empty cell.
    if (value == &h.previousFile && value->empty()) continue;  // the first file of its kind
    html += std::string("<tr><th>") + label + "</th>" + Cell(*value) + "</tr>\n";
  }
  html += "</table>\n";
}

// The previous file's value beside the item's, with the difference: "（前回 1,234、差 +56）".
std::string BesidePrevious(const TBreakdownFigure& figure, const TBreakdownHeading& heading) {
  // Gives no text at all when the previous file held no value for this element.
  const auto previous = heading.previousFigures.find(figure.elementName);
  if (previous == heading.previousFigures.end()) return {};
  const std::string& text = previous->second;
  std::int64_t yen = 0;  // an empty element is zero
  // from_chars accepts only an optional minus and digits, so a leading plus, a space or a decimal
  // point leaves the text not fully parsed.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), yen);
  constexpr std::int64_t kLargest = 99'999'999'999'999;  // 14 digits: any company's books
  // A value that does not parse whole, or lies beyond 14 digits, is shown as written, with no
  // difference.
  if (!text.empty() && (error != std::errc() || end != text.data() + text.size() ||
                        yen > kLargest || yen < -kLargest))
    return "（前回 " + HtmlEscaped(text) + "）";
  // Example: previous "1234" and written 1,290 show 前回 1,234 and the difference 1290 − 1234 = 56.
  // An empty previous value counts as 0.
  return "（前回 " + ReadableAmount(Money::FromYen(yen)) + "、差 " +
         SignedYen(figure.written - yen) + "）";
}

void AppendMainItem(std::string& html, const TBreakdownFigure& figure,
                    const TBreakdownHeading& heading) {
  // Each item is its own tbody, so the print style's break-inside rule applies item by item.
  html += "<tbody>\n<tr class=\"item\"><th colspan=\"2\">" + HtmlEscaped(figure.caption) + "</th>" +
          Amount(Money::FromYen(figure.written)) + "<td class=\"rule\">中間ファイルの値" +
          BesidePrevious(figure, heading) + "</td></tr>\n";
  // The table has four columns: two code cells, the amount and the rule. The empty note and the
  // sum row span them the same way.
  if (figure.rows.empty())
    html += "<tr><td colspan=\"4\" class=\"empty\">科目の割当がありません</td></tr>\n";
  for (const TBreakdownRow& row : figure.rows)
    html += "<tr>" + CodeAndName(row.kcode, row.kname) + CodeAndName(row.hcode, row.hname) +
            Amount(row.amount) + Cell(row.rule, "rule") + "</tr>\n";
  // Said only where it changes the figure: most sums are whole yen already.
  if (Money::FromYen(figure.written) != figure.Sum())
    html += "<tr class=\"sum\"><td colspan=\"2\">合計</td>" + Amount(figure.Sum()) +
            "<td class=\"rule\">円未満を切り捨てて中間ファイルの値</td></tr>\n";
  // The sum row appears only when truncation changed the figure. For example, an exact Sum of
  // 1,234.5 written as 1,234 shows the row, while a Sum of exactly 1,234 does not.
  html += "</tbody>\n";
}

void AppendMainBlock(std::string& html, const TFigureBreakdown& breakdown,
                     const TBreakdownHeading& heading) {
  // The note explains the truncation and the "△" sign, and the header names the four columns that
  // every item row fills.
  html +=
      "<h2 id=\"main\">主要科目</h2>\n<p "
      "class=\"note\">各項目の値は、その下に挙げた科目・補助科目の金額の合計から"
      "円未満を切り捨てたものです。金額の「△」はマイナスを表します。</p>\n"
      "<table class=\"main\">\n<thead><tr><th>科目</th><th>補助科目</th>"
      "<th class=\"amount\">金額（円）</th><th>適用した規則</th></tr></thead>\n";
  for (const TBreakdownFigure& figure : breakdown.mainItems) AppendMainItem(html, figure, heading);
  html += "</table>\n";
}

// The figures of one monthly column, months 1 to monthCount.
std::vector<const TBreakdownFigure*> ColumnFigures(const TFigureBreakdown& breakdown,
                                                   const std::string& caption) {
  // The order follows breakdown.monthly. The pointers stay valid only while breakdown lives, and a
  // caption with no figures gives an empty list.
  std::vector<const TBreakdownFigure*> figures;
  for (const TBreakdownFigure& figure : breakdown.monthly)
    if (figure.caption == caption) figures.push_back(&figure);
  return figures;
}

std::string MonthHeads(const std::vector<const TBreakdownFigure*>& figures) {
  std::string html;
  for (const TBreakdownFigure* figure : figures)
    html += "<th class=\"amount\">" + HtmlEscaped(figure->monthLabel) + "月</th>";
  return html;
}

void AppendMonthlyTable(std::string& html, const TFigureBreakdown& breakdown) {
  // The month headings come from the first column alone, while each row is filled from its own
  // figures. Cells sit under the right heading only when every column has the same months in the
  // same order.
  const auto first = ColumnFigures(breakdown, breakdown.monthlyCaptions.front());
  html +=
      "<table class=\"matrix\">\n<thead><tr><th>欄</th>" + MonthHeads(first) + "</tr></thead>\n";
  for (const std::string& caption : breakdown.monthlyCaptions) {
    html += "<tr><td>" + HtmlEscaped(caption) + "</td>";
    for (const TBreakdownFigure* figure : ColumnFigures(breakdown, caption))
      html += Amount(Money::FromYen(figure->written));
    html += "</tr>\n";
  }
  html += "</table>\n";
}

void AppendColumnBreakdown(std::string& html, const std::string& caption,
                           const std::vector<const TBreakdownFigure*>& figures) {
  html += "<h3>" + HtmlEscaped(caption) + "</h3>\n";
  // A column whose first month has no rows gets a note instead of a table, because the first
  // month's rows stand for every month.
  if (figures.empty() || figures.front()->rows.empty()) {
    html += "<p class=\"note\">科目の割当がありません。</p>\n";
    return;
  }
  html += "<table class=\"matrix\">\n<thead><tr><th>科目・適用した規則</th><th>補助科目</th>" +
          MonthHeads(figures) + "</tr></thead>\n";
  // Every month lists the same assignments in the same order.
  const std::vector<TBreakdownRow>& rows = figures.front()->rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The rule under the account keeps the twelve months within a landscape page.
    html += "<tr><td class=\"code\">" + HtmlEscaped(rows[r].kcode) + "　" +
            HtmlEscaped(rows[r].kname) + "<div class=\"rule\">" + HtmlEscaped(rows[r].rule) +
            "</div></td>" + CodeAndName(rows[r].hcode, rows[r].hname);
    // Indexes each month's rows by the first month's position, relying on the same assignments in
    // the same order.
    for (const TBreakdownFigure* figure : figures) html += Amount(figure->rows[r].amount);
    html += "</tr>\n";
  }
  // The sum row shows exact totals with their fractions. The row after it shows the truncated
  // values the intermediate file holds, so each truncation can be seen side by side.
  html += "<tr class=\"sum\"><td colspan=\"2\">合計</td>";
  for (const TBreakdownFigure* figure : figures) html += Amount(figure->Sum());
  html += "</tr>\n<tr class=\"written\"><td colspan=\"2\">中間ファイルの値（円未満切捨て）</td>";
  for (const TBreakdownFigure* figure : figures) html += Amount(Money::FromYen(figure->written));
  html += "</tr>\n</table>\n";
}

void AppendMonthlyBlock(std::string& html, const TFigureBreakdown& breakdown) {
  html += "<h2 id=\"monthly\">月別の売上高等の状況</h2>\n";
  // Without monthly figures, neither the chart nor the tables are drawn. With them,
  // SalesChartFigure needs at least two captions.
  if (breakdown.monthly.empty()) {
    html += "<p class=\"note\">この会計データには月別の値がありません。</p>\n";
    return;
  }
  html += SalesChartFigure(breakdown);
  AppendMonthlyTable(html, breakdown);
  html +=
      "<p class=\"note\">各欄の値は、その月の科目・補助科目の金額の合計から円未満を切り捨てたもの"
      "です。四半期末と期末の月には決算整理の月の金額を含みます。</p>\n";
  for (const std::string& caption : breakdown.monthlyCaptions)
    AppendColumnBreakdown(html, caption, ColumnFigures(breakdown, caption));
}

void AppendMissing(std::string& html, const TFigureBreakdown& breakdown) {
  html += "<h2 id=\"missing\">集計されない割当</h2>\n";
  // An empty list still gets its heading and a note, so the section is always present on the page.
  if (breakdown.missing.empty()) {
    html += "<p class=\"note\">すべての割当が集計されています。</p>\n";
    return;
  }
  html +=
      "<p class=\"note\">次の割当の科目・補助科目は、それぞれの理由で集計されていません。</p>\n"
      "<table>\n<thead><tr><th>項目</th><th>科目コード</th><th>補助コード</th><th>理由</th></tr>"
      "</thead>\n";
  for (const link::TMissingAssignment& missing : breakdown.missing)
    html += "<tr>" + Cell(missing.caption) + Cell(missing.kcode, "code") +
            Cell(missing.hcode, "code") + Cell(missing.reason) + "</tr>\n";
  html += "</table>\n";
}

}  // namespace

std::string BreakdownHtml(const TFigureBreakdown& breakdown, const TBreakdownHeading& heading) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  // The mark sits in the head just after the charset, well inside the first 4096 bytes that
  // IsOwnBreakdownPage reads.
  html += kHtmlMark;
  html += "\n<title>科目内訳 " + HtmlEscaped(heading.company) + "</title>\n<style>";
  html += kReportStyle;
  // kStyle comes after the shared style, so its rules win over shared rules of equal specificity.
  html += kStyle;
  html += "</style>\n</head>\n<body>\n";
  // The sections follow the order of their h2 anchors: main, monthly, then missing.
  AppendHeading(html, heading);
  AppendMainBlock(html, breakdown, heading);
  AppendMonthlyBlock(html, breakdown);
  AppendMissing(html, breakdown);
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace suirei::exporting
