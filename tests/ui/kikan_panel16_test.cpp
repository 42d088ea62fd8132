// The period selector as a user meets it: real clicks, drags and keys on the widget inside a
// small form (a field before it, a default button after it), the cells' colours read back
// from their palettes and from grabbed pixels, and the events a form receives.
#include "ui/widgets/kikan_panel16.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "acc/kikan_period_rule.h"
#include "acc/kikan_test_periods.h"
#include "support/screenshot.h"

namespace suirei::acc {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kOrange(255, 128, 64);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

class KikanPanelTest : public ::testing::Test {
 protected:
  KikanPanelTest() {
    auto* row = new QHBoxLayout(&form_);
    before_ = new QLineEdit(&form_);
    panel_ = new ui::TxKikanPanel16(&form_);
    panel_->setObjectName(QStringLiteral("xKikanPanel3a"));
    panel_->setFixedSize(248, 22);  // the wizard's design size
    next_ = new QPushButton(QStringLiteral("次へ(&N) >"), &form_);
    next_->setDefault(true);
    row->addWidget(before_);
    row->addWidget(panel_);
    row->addWidget(next_);
    QObject::connect(next_, &QPushButton::clicked, [this] { log_.push_back("next"); });
    panel_->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
      log_.push_back("down");
    };
    panel_->OnClick = [this] { log_.push_back("click"); };
    // The range the handler sees is what a form's period rule works on.
    panel_->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
      log_.push_back("up " + Range());
    };
    panel_->OnKeyDown = [this](int&, Qt::KeyboardModifiers) { ++keysSeen_; };
    SetYear(kAprilYear);
    form_.show();
    form_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  void SetYear(const Period& p, bool kikanMove = true, bool kessan = true) {
    panel_->SetKikanMove(kikanMove);
    panel_->SetKESSAN(kessan);
    panel_->SetPeriod(p.closingDay, p.dataStart, p.yearEnd, p.yearStart);
  }

  QLabel& Cell(int cell) const {
    return *panel_->findChild<QLabel*>(QStringLiteral("No%1").arg(cell + 1));
  }
  QPoint At(int cell) const { return Cell(cell).geometry().center(); }

  std::string Range() const {
    return std::to_string(panel_->Stno()) + "-" + std::to_string(panel_->Edno());
  }

  // Press on the first cell of the path, move over the others, release on the last.
  void Drag(const std::vector<int>& path, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(panel_, Qt::LeftButton, mods, At(path.front()));
    for (size_t i = 1; i < path.size(); ++i) QTest::mouseMove(panel_, At(path[i]));
    QTest::mouseRelease(panel_, Qt::LeftButton, mods, At(path.back()));
  }

  // Keys go where the user's typing goes: the focus widget.
  static void Press(int key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::simulateEvent(focus, true, key, mods, QString(), false);
  }
  static void Release(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::simulateEvent(QApplication::focusWidget(), false, key, mods, QString(), false);
  }
  // A key stroke with the modifiers held as they are now (no press or release of Shift).
  static void Stroke(int key, Qt::KeyboardModifiers mods = {}) {
    Press(key, mods);
    Release(key, mods);
  }
  // "R", "L": arrows; "R+", "L+": arrows with Shift held (pressing Shift first when it is not
  // down yet); "^": Shift released.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      if (k == "^") {
        Release(Qt::Key_Shift);
        shiftDown_ = false;
        continue;
      }
      const bool shift = k.size() == 2;
      if (shift && !shiftDown_) Press(Qt::Key_Shift);
      shiftDown_ = shiftDown_ || shift;
      Stroke(k[0] == 'R' ? Qt::Key_Right : Qt::Key_Left,
             shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
  }

  void FocusPanel() {
    panel_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(panel_->hasFocus());
  }

  // '#' a cell in the selection colour, 'o' in the confirmed colour, '.' any other.
  std::string Shown() const {
    std::string shown;
    for (int i = 0; i < TKikanModel::kCellCount; ++i) {
      const QColor back = Cell(i).palette().color(QPalette::Window);
      shown += back == kNavy ? '#' : back == kOrange ? 'o' : '.';
    }
    return shown;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < TKikanModel::kCellCount; ++i)
      texts.push_back(Cell(i).text().toStdString());
    return texts;
  }
  std::string EnabledCells() const {
    std::string flags;
    for (int i = 0; i < TKikanModel::kCellCount; ++i) flags += Cell(i).isEnabled() ? '#' : '.';
    return flags;
  }
  // A pixel of the cell as drawn on screen, in its corner where no text is.
  QColor DrawnCell(int cell) const {
    const QPoint corner = Cell(cell).geometry().topLeft() + QPoint(1, 1);
    // The grab holds device pixels: at a scale of 200 % two for every pixel of the layout.
    const QImage image = panel_->grab().toImage();
    return image.pixelColor(corner * image.devicePixelRatio());
  }

  QDialog form_;
  QLineEdit* before_ = nullptr;
  ui::TxKikanPanel16* panel_ = nullptr;
  QPushButton* next_ = nullptr;
  std::vector<std::string> log_;
  int keysSeen_ = 0;
  bool shiftDown_ = false;
};

const std::vector<std::string> kAprilLabels{"4",  "5",  "6",  "・", "7", "8", "9", "・",
                                            "10", "11", "12", "・", "1", "2", "3", "決"};

TEST_F(KikanPanelTest, ShowsTheFiscalYearInItsCells) {
  struct Case {
    const char* name;
    Period period;
    bool kessan;
    std::vector<std::string> texts;
    std::string enabled, shown;
    int lastNo;
  } cases[] = {
      {"kikan_twelve_months", kAprilYear, true, kAprilLabels, "################",
       "################", 15},
      {"kikan_six_months", kSixMonths, true,
       {"4", "5", "6", "・", "7", "8", "9", "決", "", "", "", "", "", "", "", ""},
       "########........", "########........", 7},
      {"kikan_data_from_month_5", kFromFifthMonth, true, kAprilLabels, ".....###########",
       ".....###########", 15},
      {"kikan_without_year_end", kAprilYear, false,
       {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", ""},
       "###############.", "###############.", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetYear(c.period, true, c.kessan);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(EnabledCells(), c.enabled);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(panel_->LastNo(), c.lastNo);
    EXPECT_EQ(QColor(Cell(0).palette().color(QPalette::WindowText)),
              c.shown[0] == '#' ? kWhite : QApplication::palette().color(QPalette::WindowText));
    testkit::SaveScreenshot(*panel_, c.name);
  }
  EXPECT_TRUE(log_.empty());  // the program's changes raise no events
}

TEST_F(KikanPanelTest, MouseSelectsCells) {
  struct Case {
    const char* name;
    Period period;
    bool kikanMove, kessan;
    std::vector<int> path;
    Qt::KeyboardModifiers mods;
    std::string range;
  } cases[] = {
      {"click", kAprilYear, true, true, {6}, {}, "6-6"},
      {"drag to the left", kAprilYear, true, true, {9, 8, 7, 4}, {}, "4-9"},
      {"drag to the right", kAprilYear, true, true, {2, 3, 4, 5}, {}, "2-5"},
      {"drag and come back", kAprilYear, true, true, {5, 9, 7}, {}, "5-7"},
      {"drag without KikanMove", kAprilYear, false, true, {2, 3, 4, 5, 6}, {}, "2-2"},
      // Shift has no meaning for the mouse: the click starts a new selection.
      {"shift and click", kAprilYear, true, true, {6}, Qt::ShiftModifier, "6-6"},
      {"click after the year end", kSixMonths, true, true, {11}, {}, "0-7"},
      {"drag past the year end", kSixMonths, true, true, {5, 6, 7, 8, 12}, {}, "5-7"},
      {"click before the data start", kFromFifthMonth, true, true, {2}, {}, "5-15"},
      {"drag into the months before the data start", kFromFifthMonth, true, true,
       {7, 6, 5, 4, 1}, {}, "5-7"},
      {"click on the year end without KESSAN", kAprilYear, true, false, {15}, {}, "0-14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetYear(c.period, c.kikanMove, c.kessan);
    log_.clear();
    Drag(c.path, c.mods);
    EXPECT_EQ(Range(), c.range);
    EXPECT_EQ(log_, (std::vector<std::string>{"down", "click", "up " + c.range}));
    EXPECT_TRUE(panel_->hasFocus());
  }
}

TEST_F(KikanPanelTest, ADragShowsItsRangeAndTakesItOverOnRelease) {
  SetYear(kAprilYear);
  QTest::mousePress(panel_, Qt::LeftButton, {}, At(9));
  EXPECT_EQ(Shown(), ".........#......");  // the old selection disappears at once
  QTest::mouseMove(panel_, At(6));
  // Above the cells the column still counts.
  QTest::mouseMove(panel_, QPoint(At(5).x(), 0));
  EXPECT_EQ(Shown(), ".....#####......");
  EXPECT_EQ(Range(), "0-15");
  EXPECT_EQ(log_, std::vector<std::string>{"down"});
  // Released outside the control: the range is taken, but it is no click.
  QTest::mouseRelease(panel_, Qt::LeftButton, {}, QPoint(At(5).x(), 60));
  EXPECT_EQ(Range(), "5-9");
  EXPECT_EQ(log_, (std::vector<std::string>{"down", "up 5-9"}));

  // Other buttons raise the panel's events but select nothing.
  log_.clear();
  QTest::mouseClick(panel_, Qt::RightButton, {}, At(2));
  EXPECT_EQ(Range(), "5-9");
  EXPECT_EQ(log_, (std::vector<std::string>{"down", "up 5-9"}));

  // A press on the bevel between the cells selects nothing either.
  log_.clear();
  QTest::mouseClick(panel_, Qt::LeftButton, {}, QPoint(At(3).x(), 1));
  EXPECT_EQ(Range(), "5-9");
  EXPECT_EQ(log_, (std::vector<std::string>{"down", "click", "up 5-9"}));

  // A release the control never saw (a box opened on the press took it): the pointer moving
  // on without the button changes nothing.
  QTest::mousePress(panel_, Qt::LeftButton, {}, At(9));
  QMouseEvent unheld(QEvent::MouseMove, QPointF(At(4)), QPointF(panel_->mapToGlobal(At(4))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(panel_, &unheld);
  EXPECT_EQ(Shown(), ".........#......");
  QTest::mouseRelease(panel_, Qt::LeftButton, {}, At(9));
}

TEST_F(KikanPanelTest, ArrowKeysMoveTheSelection) {
  struct Case {
    const char* name;
    Period period;
    bool kikanMove, kessan;
    std::string start;  // range the program set, "Stno-Edno"
    std::vector<std::string> keys;
    std::string range, shown;
  } cases[] = {
      {"arrows move the cell", kAprilYear, true, true, "5-5", {"R", "R"}, "7-7",
       ".......#........"},
      {"arrows move the whole range", kAprilYear, true, true, "5-7", {"R"}, "6-8",
       "......###......."},
      {"the range stops at the year end", kAprilYear, true, true, "13-15", {"R", "R"}, "13-15",
       ".............###"},
      {"shift extends the range", kAprilYear, true, true, "5-5", {"R+", "R+"}, "5-7",
       ".....###........"},
      // The range runs backwards while Shift is held and is put in order on its release.
      {"shift past the start, held", kAprilYear, true, true, "5-5", {"L+", "L+"}, "5-3",
       "...###.........."},
      {"shift past the start, released", kAprilYear, true, true, "5-5", {"L+", "L+", "^"},
       "3-5", "...###.........."},
      {"shift without KikanMove moves the cell", kAprilYear, false, true, "5-5",
       {"R+", "R+"}, "7-7", ".......#........"},
      {"not before the data start", kFromFifthMonth, true, true, "6-6", {"L", "L", "L"},
       "5-5", ".....#.........."},
      {"shift not before the data start", kFromFifthMonth, true, true, "6-6",
       {"L+", "L+", "L+", "^"}, "5-6", ".....##........."},
      {"not onto the year end without KESSAN", kAprilYear, true, false, "13-13",
       {"R", "R", "R"}, "14-14", "..............#."},
      {"six months: up to the year-end cell", kSixMonths, true, true, "6-6",
       {"R+", "R+", "R+", "^"}, "6-7", "......##........"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetYear(c.period, c.kikanMove, c.kessan);
    const size_t dash = c.start.find('-');
    panel_->SetStno(std::stoi(c.start.substr(0, dash)));
    panel_->SetEdno(std::stoi(c.start.substr(dash + 1)));
    FocusPanel();
    log_.clear();
    keysSeen_ = 0;
    Keys(c.keys);
    EXPECT_EQ(Range(), c.range);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(panel_->KBDMOUSE());
    EXPECT_TRUE(log_.empty());  // arrows and Shift end nothing
    EXPECT_GT(keysSeen_, 0);
    if (shiftDown_) Keys({"^"});
    panel_->SetKBDMOUSE(false);
  }
}

TEST_F(KikanPanelTest, AKeyboardSelectionEndsOnceWhenTheUserMovesOn) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    QWidget* focusAfter;
  } cases[] = {
      {"Enter", [] { Stroke(Qt::Key_Return, Qt::ShiftModifier); }, next_},
      {"Enter of the keypad",
       [] { Stroke(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier); }, next_},
      {"Up", [] { Stroke(Qt::Key_Up, Qt::ShiftModifier); }, before_},
      {"a click elsewhere",
       [this] { QTest::mouseClick(before_, Qt::LeftButton); }, before_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetYear(kAprilYear);
    panel_->SetStno(5);
    panel_->SetEdno(5);
    FocusPanel();
    Keys({"L+", "L+"});  // Shift still held: the range runs backwards
    log_.clear();
    c.leave();
    Keys({"^"});
    EXPECT_EQ(log_, std::vector<std::string>{"up 3-5"});
    EXPECT_EQ(Range(), "3-5");
    EXPECT_FALSE(panel_->KBDMOUSE());
    EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
  }
}

TEST_F(KikanPanelTest, LeavingWithoutAKeyboardSelectionRaisesNothing) {
  FocusPanel();
  QTest::mouseClick(panel_, Qt::LeftButton, {}, At(4));
  log_.clear();
  Stroke(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next_);
  EXPECT_TRUE(log_.empty());

  // Enter on the control always ends the selection, but is not the default button's Enter.
  FocusPanel();
  Stroke(Qt::Key_Return);
  EXPECT_EQ(log_, std::vector<std::string>{"up 4-4"});
  EXPECT_EQ(QApplication::focusWidget(), next_);

  // Another window taking the focus does not end a keyboard selection.
  FocusPanel();
  Keys({"R"});
  log_.clear();
  QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(panel_, &deactivated);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(panel_->KBDMOUSE());
}

// The wizard designs its selector with KBDMOUSE set and sets the range itself: the first time
// the user leaves the control, the form's handler runs on that range.
TEST_F(KikanPanelTest, ADesignedKeyboardSelectionEndsOnTheFirstLeave) {
  panel_->SetKikanMove(false);
  panel_->SetKBDMOUSE(true);
  SetYear(kAprilYear, false);
  panel_->SetStno(0);
  panel_->SetEdno(15);
  FocusPanel();
  Stroke(Qt::Key_Tab);
  Stroke(Qt::Key_Backtab, Qt::ShiftModifier);
  Stroke(Qt::Key_Tab);
  EXPECT_EQ(log_, std::vector<std::string>{"up 0-15"});
}

// The wizard's period page: one cell chosen by mouse or keyboard, and its period rule run from
// OnMouseUp on the control's own model; what the rule sets is what the user then sees.
TEST_F(KikanPanelTest, AFormsRuleInOnMouseUpDecidesTheRangeShown) {
  panel_->SetKBDMOUSE(true);
  SetYear(kFromFifthMonth, false);
  panel_->SetStno(5);
  panel_->SetEdno(15);
  panel_->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    panel_->ChangeSelection([](TKikanModel& m) { ApplyPeriodRule(m, 5); });
    log_.push_back("rule " + Range());
  };
  QTest::mouseClick(panel_, Qt::LeftButton, {}, At(10));  // the ninth month ends a quarter
  EXPECT_EQ(Range(), "5-11");
  EXPECT_EQ(Shown(), ".....#######....");
  Keys({"R"});
  EXPECT_EQ(Range(), "12-12");
  Stroke(Qt::Key_Return);
  EXPECT_EQ(Range(), "5-12");
  EXPECT_EQ(Shown(), ".....########...");
  EXPECT_EQ(log_, (std::vector<std::string>{"down", "click", "rule 5-11", "rule 5-12"}));
}

TEST_F(KikanPanelTest, OnKeyDownSeesEachKeyFirstAndCanTakeIt) {
  SetYear(kAprilYear);
  panel_->SetStno(5);
  panel_->SetEdno(5);
  std::vector<std::string> seen;
  panel_->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    seen.push_back(std::to_string(key) + " " + Range());
    if (key == Qt::Key_Left) key = 0;
  };
  FocusPanel();
  Stroke(Qt::Key_Right);
  Stroke(Qt::Key_Left);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(Qt::Key_Right) + " 5-5",
                                            std::to_string(Qt::Key_Left) + " 6-6"}));
  EXPECT_EQ(Range(), "6-6");  // the handler took the left arrow
}

TEST_F(KikanPanelTest, TheProgramSetsTheSelectionAndTheColours) {
  SetYear(kAprilYear);
  panel_->SetStno(2);
  panel_->SetEdno(5);
  EXPECT_EQ(Shown(), "..####..........");
  testkit::SaveScreenshot(*panel_, "kikan_range");

  panel_->SetBackColor(0x0000FF);  // red, as a form stores it
  panel_->SetFontColor(0x00FFFF);
  EXPECT_EQ(Cell(3).palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(Cell(3).palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(DrawnCell(3), QColor(255, 0, 0));
  panel_->SetBackColor(0x800000);
  panel_->SetFontColor(0xFFFFFF);

  panel_->SetKikanMove(false);
  EXPECT_EQ(Shown(), "..#.............");
  testkit::SaveScreenshot(*panel_, "kikan_single_month");

  // The wizard's period rule works on the model; the cells follow.
  panel_->SetEdno(10);
  panel_->ChangeSelection([](TKikanModel& m) { ApplyPeriodRule(m, 0); });
  EXPECT_EQ(Range(), "0-11");
  EXPECT_EQ(Shown(), "############....");

  panel_->SetKESSAN(false);
  EXPECT_EQ(Cell(15).text(), "");
  EXPECT_FALSE(Cell(15).isEnabled());
  panel_->SetKESSAN(true);
  EXPECT_EQ(Cell(15).text(), "決");
  EXPECT_TRUE(Cell(15).isEnabled());

  SetYear(kSixMonths, false);
  panel_->SetEdno(15);
  EXPECT_EQ(panel_->Edno(), 7);
  EXPECT_EQ(panel_->EdMonthNo(), 15);
  EXPECT_TRUE(log_.empty());
}

TEST_F(KikanPanelTest, ConfirmedMonthsShowInTheirOwnColours) {
  SetYear(kAprilYear);
  panel_->SetStno(5);
  panel_->SetEdno(6);
  panel_->SetKakuteiMNo(4);
  EXPECT_EQ(Shown(), ".....##.........");  // the count alone shows nothing
  panel_->SetKakuteiMode(true);
  EXPECT_EQ(Shown(), "oooo.##.........");
  EXPECT_EQ(Cell(0).palette().color(QPalette::WindowText), kWhite);
  EXPECT_EQ(DrawnCell(2), kOrange);
  EXPECT_EQ(DrawnCell(4), ButtonFace());
  testkit::SaveScreenshot(*panel_, "kikan_confirmed_months");

  // A selection over confirmed months shows the selection; the rest stay confirmed.
  QTest::mouseClick(panel_, Qt::LeftButton, {}, At(2));
  EXPECT_EQ(Shown(), "oo#o............");
  panel_->SetKakuteiBackColor(0x00FF00);
  EXPECT_EQ(DrawnCell(0), QColor(0, 255, 0));
}

TEST_F(KikanPanelTest, ADisabledControlGreysItsCellsAndIgnoresTheUser) {
  SetYear(kAprilYear);
  panel_->SetStno(2);
  panel_->SetEdno(5);
  panel_->SetKakuteiMode(true);
  panel_->SetKakuteiMNo(2);
  panel_->setEnabled(false);
  EXPECT_EQ(Cell(3).palette().color(QPalette::Window), kSilver);
  EXPECT_EQ(DrawnCell(3), kSilver);
  EXPECT_EQ(DrawnCell(0), ButtonFace());  // no confirmed colour either
  for (const int cell : {0, 3, 8})
    EXPECT_EQ(Cell(cell).palette().color(QPalette::WindowText), kGrey) << cell;
  testkit::SaveScreenshot(*panel_, "kikan_disabled");

  QTest::mouseClick(panel_, Qt::LeftButton, {}, At(9));
  EXPECT_EQ(Range(), "2-5");
  EXPECT_TRUE(log_.empty());

  panel_->setEnabled(true);
  EXPECT_EQ(DrawnCell(3), kNavy);
  EXPECT_EQ(DrawnCell(0), kOrange);
}

TEST_F(KikanPanelTest, TheFocusedControlHasAGreyBackground) {
  SetYear(kAprilYear);
  panel_->SetStno(3);
  panel_->SetEdno(3);
  const QPoint margin(At(0).x(), 2);  // between the bevel and the cells
  const auto marginColour = [&] {
    const QImage image = panel_->grab().toImage();
    return image.pixelColor(margin * image.devicePixelRatio());
  };
  before_->setFocus();
  EXPECT_EQ(marginColour(), ButtonFace());
  FocusPanel();
  EXPECT_EQ(marginColour(), kGrey);
  testkit::SaveScreenshot(*panel_, "kikan_focused");
  before_->setFocus();
  EXPECT_EQ(marginColour(), ButtonFace());
}

// The ink of every label stays inside its 15 x 16 cell at the design size, is big enough to
// read, and "10", "11", "12" side by side keep apart as three numbers.
TEST_F(KikanPanelTest, CellTextsFitTheirCellsAtTheDesignSize) {
  SetYear(kAprilYear);
  panel_->SetStno(0);
  panel_->SetEdno(15);  // white on navy: every pixel that is not navy is text
  EXPECT_EQ(Cell(0).width(), 15);
  EXPECT_EQ(Cell(0).height(), 16);
  const QImage image = panel_->grab().toImage();
  // In device pixels: at a scale of 200 % everything below counts twice as many.
  const int scale = static_cast<int>(image.devicePixelRatio());
  const auto deviceCell = [&](int i) {
    const QRect cell = Cell(i).geometry();
    return QRect(cell.topLeft() * scale, cell.size() * scale);
  };
  auto inkOf = [&](int i) {
    const QRect cell = deviceCell(i);
    QRect ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (image.pixelColor(x, y) != kNavy) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  for (const int i : {8, 9, 10, 11, 15}) {
    SCOPED_TRACE(Cell(i).text().toStdString());
    const QRect cell = deviceCell(i);
    const QRect ink = inkOf(i);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), cell.left());
    EXPECT_LT(ink.right(), cell.right());
    EXPECT_GT(ink.top(), cell.top());
    EXPECT_LT(ink.bottom(), cell.bottom());
    if (i != 11) {
      EXPECT_GE(ink.height(), 8 * scale);  // digits and the kanji, not the dot
    }
  }
  // Three clear columns between neighbours; the form's 12-pixel size leaves "10 11 12" run
  // together as one number.
  EXPECT_GE(inkOf(9).left() - inkOf(8).right(), 4 * scale);
  EXPECT_GE(inkOf(10).left() - inkOf(9).right(), 4 * scale);
}

TEST(KikanPanelLayout, ResizingSnapsTheWidthToWholeCells) {
  QWidget host;
  host.resize(300, 40);
  ui::TxKikanPanel16& panel = *new ui::TxKikanPanel16(&host);
  host.show();
  auto cell = [&](int i) {
    return panel.findChild<QLabel*>(QStringLiteral("No%1").arg(i + 1))->geometry();
  };
  // As created: 242 pixels, the ten leftover pixels in the first ten cells.
  EXPECT_EQ(panel.size(), QSize(242, 22));
  EXPECT_EQ(cell(0), QRect(4, 3, 15, 16));
  EXPECT_EQ(cell(15), QRect(224, 3, 14, 16));

  panel.resize(250, 30);
  EXPECT_EQ(panel.size(), QSize(248, 30));
  EXPECT_EQ(cell(15), QRect(229, 3, 15, 24));

  // A form that holds the width keeps the leftover in the leftmost cells.
  panel.setFixedSize(250, 22);
  EXPECT_EQ(panel.width(), 250);
  EXPECT_EQ(cell(1), QRect(20, 3, 16, 16));
  EXPECT_EQ(cell(2), QRect(36, 3, 15, 16));
}

}  // namespace
}  // namespace suirei::acc
