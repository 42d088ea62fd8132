#pragma once
// Where each figure of the intermediate file came from: the accounts and auxiliary accounts
// summed into it, each with the signed amount it contributed and the rules that applied. The
// statement maker fills it while it computes, so the breakdown a clerk reads and the file are
// one computation: every figure is the sum of its rows, cut to whole yen.
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"

namespace suirei::link {

// One account (or one auxiliary account of it) summed into a figure.
struct TBreakdownRow {
  std::string kcode;
  std::string kname;
  std::string hcode;  // empty for the account as a whole
  std::string hname;
  Money amount;      // as it went into the sum, signs and deductions applied
  std::string rule;  // what was read and how it was signed, in words
};

// One figure of the file: a main item (month 0) or one month of a monthly column.
struct TBreakdownFigure {
  std::string elementName;     // the element of the file ("URIAGE_SYUUNYUUDAKA", "JINKENHI_04")
  std::string caption;         // the item as the statement names it
  int month = 0;               // 0 main item, else fiscal month 1 to 12
  std::string monthLabel;      // the calendar month of a monthly figure ("4")
  std::int64_t written = 0;    // the whole yen in the file (an empty element for 0)
  std::vector<TBreakdownRow> rows;

  Money Sum() const {
    Money sum;
    for (const TBreakdownRow& row : rows) sum += row.amount;
    return sum;
  }
};

// An assignment naming an account (or auxiliary account) that the data set no longer has: it
// contributed nothing.
// An assignment whose account or auxiliary account entered no figure, and why.
struct TMissingAssignment {
  std::string caption;  // the item or monthly column it was assigned to
  std::string kcode;
  std::string hcode;  // empty for the account as a whole
  std::string reason;  // "科目が存在しないため集計されていません", a memo account's ...
};

struct TFigureBreakdown {
  bool taxExcluded = false;
  int monthCount = 0;                        // fiscal months in the period (1 to 12)
  std::vector<TBreakdownFigure> mainItems;   // 35, in item order
  std::vector<TBreakdownFigure> monthly;     // per column 1 to 8, months 1 to monthCount
  std::vector<std::string> monthlyCaptions;  // the eight columns, in column order
  std::vector<TMissingAssignment> missing;
};

}  // namespace suirei::link
