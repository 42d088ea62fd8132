#pragma once
// The base of the database side's windows (data selection, shared-data selection, message
// boxes): a sizeable window remembers its size per operator (at the first use the product's size,
// in the middle of its owner) and enters itself in the data set's process history; hints of the
// focused control go to a hint area; Esc closes a dialog, F12 any other window. Dialog-bordered
// windows (fixed, system menu only) start with the size memory, the history and the reload of
// the data set's settings switched off.

#include <QDialog>
#include <QPointer>

#include "db/settings/form_size_store.h"

class QKeyEvent;
class QPlainTextEdit;

namespace suirei::db {
class TDM;
}

namespace suirei::ui {

class TBSDI : public QDialog {
  Q_OBJECT

 public:
  // Without a data module (nullptr) the window keeps no records.
  TBSDI(db::TDM* dm, bool dialogBorder, QWidget* parent = nullptr);

  // Switched on for windows without the dialog border; a descendant may switch them off
  // before the window is first shown.
  bool FormSizeMemory;
  bool ProcRireki;
  bool ReloadBasicSettings;

  void SetHintArea(QPlainTextEdit* area);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FirstShow();
  void RestoreFormSize();
  void SaveFormSize();
  void ShowHintOf(QWidget* focused);

  db::TDM* dm_;
  bool dialogBorder_;
  bool shownOnce_ = false;
  bool closing_ = false;
  db::TFormSize defaults_;
  QPointer<QPlainTextEdit> hintArea_;
};

}  // namespace suirei::ui
