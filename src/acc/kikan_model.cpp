#include "acc/kikan_model.h"

#include <algorithm>
#include <chrono>

#include "acc/closing_dates.h"

namespace suirei::acc {
namespace {

constexpr int kYearEndCell = TKikanModel::kCellCount - 1;
constexpr const char* kQuarterClosingText = "・";
constexpr const char* kYearEndText = "決";

// The cell of the month that contains `date`, counted from the year start. Dates outside the
// fiscal year go to the year-end cell, so that no position lies beyond the 16 cells.
int CellOfDate(int closingDay, const Date& date, const Date& yearStart) {
  const int months = MonthsBetween(closingDay, date, yearStart);
  if (months < 0 || months > 11) return kYearEndCell;
  return months + months / 3;
}

bool IsQuarterClosingCell(int cell) { return cell % 4 == 3; }

}  // namespace

TKikanModel::TKikanModel() {
  namespace chr = std::chrono;
  const chr::year year = Date{chr::floor<chr::days>(chr::system_clock::now())}.year();
  SetPeriod(kMonthEndClosing, Date{year, chr::January, chr::day{1}},
            Date{year, chr::December, chr::day{31}}, Date{year, chr::January, chr::day{1}});
}

bool TKikanModel::SetPeriod(int closingDay, const Date& dataStart, const Date& yearEnd,
                            const Date& yearStart) {
  closingDay_ = closingDay;
  yearStart_ = yearStart;
  // A year end outside the twelve months is shown as a full year, so that the year-end closing
  // cell stays one of the 16.
  const int lastMonthCell = std::min(CellOfDate(closingDay, yearEnd, yearStart), kYearEndCell - 1);
  lastNo_ = lastMonthCell + 1;
  lastCell_ = kessan_ ? lastNo_ : lastMonthCell;
  firstCell_ = CellOfDate(closingDay, dataStart, yearStart);
  stno_ = firstCell_;
  edno_ = kikanMove_ ? lastCell_ : firstCell_;
  ResetCells();
  LabelCells();
  anchor_ = stno_;
  end_ = edno_;
  dragging_ = false;
  return IsValidClosingDay(closingDay);
}

void TKikanModel::ResetCells() {
  for (int cell = 0; cell < kCellCount; ++cell)
    cells_[cell] = TKikanCell{"", -1, cell >= firstCell_};
}

void TKikanModel::LabelCells() {
  for (int cell = 0; cell <= lastNo_; ++cell) {
    TKikanCell& c = cells_[cell];
    c.Slot = cell;
    if (cell == kYearEndCell)
      c.Text = kYearEndText;
    else if (IsQuarterClosingCell(cell))
      c.Text = kQuarterClosingText;
    else {
      const int monthIndex = cell - cell / 4;
      const Date date = ClosingDate(monthIndex, closingDay_, yearStart_);
      c.Text = std::to_string(static_cast<unsigned>(date.month()));
    }
  }
  // The year-end closing follows the last month, however short the year.
  cells_[lastNo_].Text = kYearEndText;
  cells_[lastNo_].Slot = kYearEndCell;
  for (int cell = lastCell_ + 1; cell < kCellCount; ++cell) {
    cells_[cell].Enabled = false;
    cells_[cell].Text.clear();
  }
}

bool TKikanModel::CellSelected(int cell) const {
  const int a = dragging_ ? anchor_ : stno_;
  const int b = dragging_ ? end_ : edno_;
  return cell >= std::min(a, b) && cell <= std::max(a, b);
}

int TKikanModel::CellOfCalendarMonth(int month) const {
  const std::string text = std::to_string(month);
  for (int cell = 0; cell < lastNo_; ++cell)
    if (cells_[cell].Text == text) return cell;
  return -1;
}

int TKikanModel::SlotOfCell(int cell) const {
  if (cell < 0 || cell >= kCellCount) return cell;
  return cells_[cell].Slot;
}

// The selection being made follows what the program sets, so that a keyboard selection starts
// from the range on screen and ending it never falls back to an older one.
void TKikanModel::SetStno(int cell) {
  stno_ = cell;
  if (!dragging_) anchor_ = cell;
}

void TKikanModel::SetEdno(int cell) {
  edno_ = std::min(cell, lastNo_);
  if (!dragging_) end_ = edno_;
}

void TKikanModel::SetKikanMove(bool on) {
  if (on == kikanMove_) return;
  kikanMove_ = on;
  if (!on) SetEdno(stno_);
}

void TKikanModel::SetKESSAN(bool on) {
  if (on == kessan_) return;
  kessan_ = on;
  if (!on) {
    if (lastCell_ >= 0 && lastCell_ < kCellCount) {
      cells_[lastCell_].Enabled = false;
      cells_[lastCell_].Text.clear();
    }
    --lastCell_;
  } else {
    ++lastCell_;
    if (lastCell_ >= 0 && lastCell_ < kCellCount) {
      cells_[lastCell_].Enabled = true;
      cells_[lastCell_].Text = kYearEndText;
    }
  }
}

void TKikanModel::MouseDown(int cell) {
  // Cells before the data start and after the last selectable one are disabled.
  if (!Selectable(cell)) return;
  anchor_ = end_ = cell;
  dragging_ = true;
}

void TKikanModel::MouseMove(int cell) {
  if (dragging_ && kikanMove_ && Selectable(cell)) end_ = cell;
}

void TKikanModel::MouseUp() {
  dragging_ = false;
  Normalize();
}

void TKikanModel::Click(int cell) {
  MouseDown(cell);
  MouseUp();
}

void TKikanModel::Arrow(int step, bool shift) {
  kbdMouse_ = true;
  auto moved = [&](int cell) {
    const int next = cell + step;
    return next < firstCell_ || next > lastCell_ ? cell : next;
  };
  if (!kikanMove_) {
    // A single slot: the chosen cell is the range end (the program may have widened the range).
    anchor_ = end_ = moved(end_);
  } else if (shift) {
    end_ = moved(end_);
  } else if (moved(anchor_) != anchor_ && moved(end_) != end_) {
    anchor_ += step;
    end_ += step;
  }
  SetStno(anchor_);
  SetEdno(end_);
}

void TKikanModel::Normalize() {
  const int first = std::min(anchor_, end_);
  const int last = std::max(anchor_, end_);
  SetStno(first);
  SetEdno(last);
}

void TKikanModel::Enter() {
  Normalize();
  kbdMouse_ = false;
}

bool TKikanModel::FocusLost() {
  if (!kbdMouse_) return false;
  Enter();
  return true;
}

}  // namespace suirei::acc
