#pragma once
// The period selector on screen: a sunken panel with the 16 period slots of a fiscal year as
// cells "No1" to "No16", chosen with the mouse or the arrow keys. It draws what TKikanModel
// decides and forwards the user's mouse and keys to it; the events are members a form sets.

#include <QFrame>
#include <array>
#include <functional>

#include "acc/kikan_layout.h"
#include "acc/kikan_model.h"
#include "acc/kikan_paint.h"

class QLabel;

namespace suirei::ui {

class TxKikanPanel16 : public QFrame {
  Q_OBJECT

 public:
  explicit TxKikanPanel16(QWidget* parent = nullptr);

  // Defines the cells for the fiscal year and selects from the data start; beeps when the
  // closing day is not a valid one.
  void SetPeriod(int closingDay, const Date& dataStart, const Date& yearEnd,
                 const Date& yearStart);

  int Stno() const { return model_.Stno(); }
  void SetStno(int cell);
  int Edno() const { return model_.Edno(); }
  void SetEdno(int cell);
  int StMonthNo() const { return model_.StMonthNo(); }
  int EdMonthNo() const { return model_.EdMonthNo(); }
  int LastNo() const { return model_.LastNo(); }
  bool KikanMove() const { return model_.KikanMove(); }
  void SetKikanMove(bool on);
  bool KESSAN() const { return model_.KESSAN(); }
  void SetKESSAN(bool on);
  bool KBDMOUSE() const { return model_.KBDMOUSE(); }
  void SetKBDMOUSE(bool on) { model_.SetKBDMOUSE(on); }

  // Colours are Windows colour values (0x00BBGGRR).
  int BackColor() const { return colors_.BackColor; }
  void SetBackColor(int color) { SetPaintSetting(colors_.BackColor, color); }
  int FontColor() const { return colors_.FontColor; }
  void SetFontColor(int color) { SetPaintSetting(colors_.FontColor, color); }
  int DisabelColor() const { return colors_.DisabelColor; }
  void SetDisabelColor(int color) { SetPaintSetting(colors_.DisabelColor, color); }
  bool KakuteiMode() const { return colors_.KakuteiMode; }
  void SetKakuteiMode(bool on);
  int KakuteiMNo() const { return colors_.KakuteiMNo; }
  void SetKakuteiMNo(int count) { SetPaintSetting(colors_.KakuteiMNo, count); }
  int KakuteiBackColor() const { return colors_.KakuteiBackColor; }
  void SetKakuteiBackColor(int color) { SetPaintSetting(colors_.KakuteiBackColor, color); }
  int KakuteiFontColor() const { return colors_.KakuteiFontColor; }
  void SetKakuteiFontColor(int color) { SetPaintSetting(colors_.KakuteiFontColor, color); }

  const acc::TKikanModel& Model() const { return model_; }
  // For a form's own rule on the selection (the wizard's period rule): changes the model and
  // shows the result.
  void ChangeSelection(const std::function<void(acc::TKikanModel&)>& change);

  // Raised as a panel raises them: a press and a release of any button on the control, and a
  // left click that ends inside it (before the release's OnMouseUp). A keyboard selection that
  // ends (Enter, or leaving the control) raises OnMouseUp with the left button as well, so that
  // a form handles both selections in one place.
  using MouseHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)>;
  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;
  std::function<void()> OnClick;
  // Every key pressed while the control has the focus, before the control acts on it; setting
  // the key to 0 keeps the control from acting.
  std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyDown;

  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetPaintSetting(int& field, int value);
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
  void EndKeyboardSelection();
  void LayOutCells();
  void ShowCells();

  acc::TKikanModel model_;
  acc::TKikanColors colors_;
  std::array<QLabel*, acc::TKikanModel::kCellCount> cells_{};
  acc::TKikanCellRects rects_{};
  int laidOutWidth_ = 0;      // the width the cells were last laid out for
  bool leftPressed_ = false;  // a left press on this control waits for its release
};

}  // namespace suirei::ui
