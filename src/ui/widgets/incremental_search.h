#pragma once
// The code typed into a selection grid: the characters gather in a small read-only box
// "txtIncSerch" (it shows eight), and a moment after the last one the dialog searches for them.
// Each character gives the typist half a second more, up to one second.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QLineEdit;
class QWidget;

namespace suirei::ui {

class TIncrementalSearch : public QObject {
 public:
  static constexpr int kMaxText = 8;

  // The box is a child of `parent`, hidden until something is typed.
  explicit TIncrementalSearch(QWidget* parent);

  QLineEdit* Box() const { return box_; }
  // A character typed; the search runs once the typist pauses.
  void Type(const QString& character);
  // Raised with what was typed; the box is empty and hidden again afterwards.
  std::function<void(const QString& typed)> OnSearch;

 private:
  void Search();

  QLineEdit* box_;
  QTimer timer_;
  QString typed_;
};

}  // namespace suirei::ui
