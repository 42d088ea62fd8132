#pragma once
// Answers a modal dialog from inside its own event loop: `act` runs on the dialog once it is up.
// A dialog that never comes leaves `act` unrun, and the caller's checks fail.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace suirei::testkit {

inline void WhenModal(std::function<void(QWidget&)> act, int triesLeft = 300) {
  QTimer::singleShot(10, [act = std::move(act), triesLeft] {
    if (QWidget* modal = QApplication::activeModalWidget())
      act(*modal);
    else if (triesLeft > 0)
      WhenModal(act, triesLeft - 1);
  });
}

}  // namespace suirei::testkit
