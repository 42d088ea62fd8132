#pragma once
// Two intermediate files compared leaf by leaf, for a clerk who must say what moved between the
// file made last week and today's, or between last year's and this year's: each changed value
// with both texts, and for amounts the difference and the ratio; the largest changes first.
// Two companies or two fiscal years are told, never compared silently.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/statement_file.h"

namespace suirei::exporting {

struct TLeafChange {
  std::string block;    // as in the file ("BASIC", "SYUYOUKAMOKU", ...)
  std::string element;  // "URIAGE_SYUUNYUUDAKA"
  std::string label;    // "売上（収入）高", "4月 人件費"
  std::string oldText, newText;
  bool amount = false;  // an amount: the numbers below hold
  std::int64_t oldYen = 0, newYen = 0;
  std::int64_t Difference() const { return newYen - oldYen; }
  // The size of the difference (amounts have at most 14 digits: no overflow).
  std::int64_t Size() const { return Difference() < 0 ? -Difference() : Difference(); }
  // The difference against the old amount's size; nothing when the old amount is zero.
  std::optional<double> Ratio() const;
};

enum class TComparedYears { Same, NextYear, Other };

struct TComparison {
  std::string oldName, newName;  // the files' names
  std::string oldCompany, newCompany;
  std::string oldFrom, oldTo, newFrom, newTo;  // yyyymmdd
  TComparedYears years = TComparedYears::Same;
  std::size_t leavesCompared = 0;
  std::vector<TLeafChange> changes;  // header and month labels first (in file order), then
                                     // amounts by the size of their difference

  bool SameCompany() const { return oldCompany == newCompany; }
  bool Equal() const { return changes.empty(); }
  // What heads the two value columns: the fiscal years ("2023年度") when they differ, else 前 / 後.
  std::string OldHeading() const;
  std::string NewHeading() const;
  // The words that say what is compared with what ("前年との比較" ...), and what is amiss
  // (two companies, fiscal years that do not follow each other); empty lines are left out.
  std::vector<std::string> Notes() const;
};

TComparison CompareStatements(const TStatementFile& older, const TStatementFile& newer);

}  // namespace suirei::exporting
