#pragma once
// The structured message box: a record's caption, the kind's icon, up to ten coloured lines,
// up to three buttons and the agreement box. Esc answers Cancel; Ctrl+C copies the box's text
// so that a user can paste it into a support request.

#include <QDialog>
#include <vector>

#include "core/message_box2_record.h"

class QCheckBox;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

namespace suirei::ui {

class TMessageBox2 final : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageBox2(const TMessage2InfoRec& rec, QWidget* parent = nullptr);

  // Shows the record modally over `parent` (the active window when none is given); answers the
  // modal result and stores whether the agreement box was ticked in rec.Agreed.
  static int Execute(TMessage2InfoRec& rec, QWidget* parent = nullptr);

  bool Agreed() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void BuildLines(QLayout& into);
  void BuildButtons(QHBoxLayout& row);
  void BuildAgreement(QLayout& into);

  TMessage2InfoRec rec_;
  std::vector<QPushButton*> buttons_;
  QCheckBox* agree_ = nullptr;
};

}  // namespace suirei::ui
