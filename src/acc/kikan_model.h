#pragma once
// The period selector's model: 16 cells for the 16 period slots of a fiscal year, labelled with
// calendar months, and a contiguous range of them chosen with the mouse or the keyboard. The
// widget draws the cells and forwards its mouse and key events here; everything it shows and
// every rule of the selection lives in this class, so it is testable without a window.

#include <array>
#include <string>

#include "core/dates.h"

namespace suirei::acc {

struct TKikanCell {
  std::string Text;  // calendar month number, "・" for a quarter closing, "決" for the year end
  int Slot = -1;     // slot index the cell stands for; -1 for cells after the year end
  bool Enabled = true;
};

class TKikanModel {
 public:
  static constexpr int kCellCount = 16;

  // A calendar year of the current year with month-end closing.
  TKikanModel();

  // Defines the cells for the fiscal year and selects from the data start to the year end (with
  // KikanMove) or the data-start cell alone. False when the closing day is not a valid one:
  // the dates are then taken as they are, and the widget beeps.
  bool SetPeriod(int closingDay, const Date& dataStart, const Date& yearEnd,
                 const Date& yearStart);

  const TKikanCell& Cell(int cell) const { return cells_[cell]; }
  // Whether the cell shows as selected: the range being dragged, otherwise Stno to Edno.
  bool CellSelected(int cell) const;
  // The cell of the calendar month (1 to 12) within the fiscal year; -1 when it has none.
  int CellOfCalendarMonth(int month) const;

  int FirstCell() const { return firstCell_; }  // first selectable cell: the data start
  int LastCell() const { return lastCell_; }    // last selectable cell
  int LastNo() const { return lastNo_; }        // position of the year-end closing cell

  int Stno() const { return stno_; }
  void SetStno(int cell);  // no range check
  int Edno() const { return edno_; }
  void SetEdno(int cell);  // limited to LastNo
  // Slot index that the first and the last selected cell stand for.
  int StMonthNo() const { return SlotOfCell(stno_); }
  int EdMonthNo() const { return SlotOfCell(edno_); }

  // Off: a single slot is selected and Edno follows Stno.
  bool KikanMove() const { return kikanMove_; }
  void SetKikanMove(bool on);
  // Off: the year-end closing cell cannot be selected.
  bool KESSAN() const { return kessan_; }
  void SetKESSAN(bool on);
  // Set while a keyboard selection is in progress.
  bool KBDMOUSE() const { return kbdMouse_; }
  void SetKBDMOUSE(bool on) { kbdMouse_ = on; }

  // Left button on a cell, the pointer over a cell while the button is held, and its release.
  void MouseDown(int cell);
  void MouseMove(int cell);
  void MouseUp();
  void Click(int cell);
  bool Dragging() const { return dragging_; }

  // Arrow keys, with or without Shift held.
  void ArrowRight(bool shift) { Arrow(+1, shift); }
  void ArrowLeft(bool shift) { Arrow(-1, shift); }
  void ShiftReleased() { Normalize(); }
  // Enter ends the keyboard selection as a mouse release does; the widget then raises its
  // mouse-up event and moves the focus on.
  void Enter();
  // Leaving the control ends a keyboard selection in progress; true when it did, and the widget
  // then raises its mouse-up event.
  bool FocusLost();

 private:
  bool Selectable(int cell) const { return cell >= firstCell_ && cell <= lastCell_; }
  int SlotOfCell(int cell) const;
  void ResetCells();
  void LabelCells();
  void Arrow(int step, bool shift);
  void Normalize();

  int closingDay_ = 0;
  Date yearStart_{};
  std::array<TKikanCell, kCellCount> cells_;
  int firstCell_ = 0;
  int lastCell_ = 0;
  int lastNo_ = 0;
  int stno_ = 0;
  int edno_ = 0;
  bool kikanMove_ = true;
  bool kessan_ = true;
  bool kbdMouse_ = false;
  // The selection being made: where it started and where it has moved to.
  int anchor_ = 0;
  int end_ = 0;
  bool dragging_ = false;
};

}  // namespace suirei::acc
