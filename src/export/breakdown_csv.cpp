/*
 * Writes the breakdown as CSV. The output opens with a UTF-8 byte order mark and the mark line
 * that IsOwnBreakdownCsv looks for. Then each main item and each monthly figure gets one record
 * per assignment row followed by a total record, and each unaggregated assignment gets one record.
 * Every record has the same twelve fields, and the last one is filled only on total records.
 */
#include "export/breakdown_document.h"
#include "export/breakdown_marks.h"
#include "link/figure_breakdown.h"
#include "text/csv.h"

namespace suirei::exporting {
namespace {

std::string MonthText(const link::TBreakdownFigure& figure) {
  // A figure with month 0 leaves the month field empty.
  return figure.month == 0 ? std::string() : figure.monthLabel + "月";
}

void AppendFigure(std::string& csv, const char* block, const link::TBreakdownFigure& figure) {
  for (const link::TBreakdownRow& row : figure.rows)
    csv += text::CsvRecord({block, "科目", figure.caption, figure.elementName, MonthText(figure),
                            row.kcode, row.kname, row.hcode, row.hname, PlainAmount(row.amount),
                            row.rule, ""});
  // The total record puts the exact Sum, fraction included, in the amount field and the written
  // whole-yen value in the last field.
  csv += text::CsvRecord({block, "合計", figure.caption, figure.elementName, MonthText(figure), "",
                          "", "", "", PlainAmount(figure.Sum()), "合計の円未満切捨て",
                          std::to_string(figure.written)});
}

}  // namespace

std::string BreakdownCsv(const link::TFigureBreakdown& breakdown) {
  std::string csv = "\xEF\xBB\xBF";
  csv += kCsvMark;
  csv += "\r\n";
  for (const link::TBreakdownFigure& figure : breakdown.mainItems)
    AppendFigure(csv, "主要科目", figure);
  for (const link::TBreakdownFigure& figure : breakdown.monthly) AppendFigure(csv, "月別", figure);
  for (const link::TMissingAssignment& missing : breakdown.missing)
    csv += text::CsvRecord({"集計されない割当", "割当", missing.caption, "", "", missing.kcode, "",
                            missing.hcode, "", "", missing.reason, ""});
  return csv;
}

}  // namespace suirei::exporting
