#pragma once
// The breakdown beside an intermediate file, for a clerk who must show where every figure came
// from: a self-contained HTML page and a CSV of the same rows, made from the breakdown the
// statement maker kept while it computed the file.
#include <filesystem>
#include <map>
#include <string>

#include "core/money.h"

namespace suirei::link {
struct TFigureBreakdown;
}

namespace suirei::exporting {

// What heads the page: the same words as the run's summary.
struct TBreakdownHeading {
  std::string company;
  std::string fiscalYear;        // "25 期"
  std::string accountingPeriod;  // "令和6年4月1日 ～ 令和7年3月31日"
  std::string calcPeriod;
  std::string taxBasis;     // "税抜き" or "税込み"
  std::string generatedAt;  // local time of the generation
  std::string fileName;     // the intermediate file's name
  // The file written before this one for the same data set and period (the history's), when
  // there is one: "name（time）", and its values by element, as its file holds them.
  std::string previousFile;
  std::map<std::string, std::string> previousFigures;
};

std::string BreakdownHtml(const link::TFigureBreakdown& breakdown,
                          const TBreakdownHeading& heading);
// UTF-8 with a byte order mark (the spreadsheet programs of Japanese offices read it so), RFC
// 4180 quoting, amounts as plain decimals.
std::string BreakdownCsv(const link::TFigureBreakdown& breakdown);

// The two files beside `intermediateFile`: "<name>_内訳.html" and "<name>_内訳.csv".
struct TBreakdownPaths {
  std::filesystem::path html;
  std::filesystem::path csv;
};
TBreakdownPaths BreakdownPathsOf(const std::filesystem::path& intermediateFile);

// Whether the file at `path` is a page / a CSV this program wrote as a breakdown (known by its
// mark at the head): the only existing files a breakdown may replace.
bool IsOwnBreakdownPage(const std::filesystem::path& path);
bool IsOwnBreakdownCsv(const std::filesystem::path& path);

// Amounts as the breakdown shows them: "-1234.5" (plain) and "△1,234.5" (for reading); the
// fraction of a yen only when there is one.
std::string PlainAmount(Money amount);
std::string ReadableAmount(Money amount);

}  // namespace suirei::exporting
