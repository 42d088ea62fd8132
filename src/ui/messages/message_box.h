#pragma once
// The product's message box: a red main text, a scrolling list of lines below it (left out, and
// the window shorter, when there are none), OK and Cancel or a single OK, and the agreement box
// that a risky step asks the user to tick.

#include "core/message_box_record.h"
#include "core/user_port.h"
#include "ui/base/bsdi.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace suirei::ui {

// Modal results of the box.
inline constexpr int kBoxResultOk = 1;
inline constexpr int kBoxResultCancel = 2;

// A dialog of the database side without records of its own.
class TMessageBox final : public TBSDI {
  Q_OBJECT

 public:
  explicit TMessageBox(const TMessageBoxParams& params, QWidget* parent = nullptr);

  // The one-call form: shows the box modally over `parent` (the active window when none is
  // given) and answers Ok or Cancel.
  static MessageAnswer Show(const TMessageBoxParams& params, QWidget* parent = nullptr);

  // Initial focus on OK instead of Cancel.
  void SetFocusOnOk(bool onOk);
  // The agreement box ticked or not when the box opens.
  void SetAgreed(bool agreed);
  bool Agreed() const;

  // Shows the box modally at its position; answers kBoxResultOk or kBoxResultCancel.
  int Execute();

 protected:
  void reject() override;

 private:
  void BuildButtons(QLayout& into);
  void ApplyFocus();
  void PlaceAtPosition();

  TMessageBoxParams params_;
  QLabel* main_ = nullptr;
  QPlainTextEdit* list_ = nullptr;
  QCheckBox* agree_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool focusOnOk_ = false;
};

}  // namespace suirei::ui
