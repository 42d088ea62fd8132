#pragma once
// Answers a modal dialog as a person would: `drive` runs on the dialog once its event loop
// runs. A dialog the driver leaves open is closed after a while, so that a failing case ends
// instead of waiting for ever.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace suirei::testkit {

inline int RunModal(const std::function<int()>& show, const std::function<void(QWidget&)>& drive) {
  QObject guard;
  QTimer::singleShot(0, &guard, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) drive(*dialog);
  });
  QTimer::singleShot(20000, &guard, [] {
    while (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  return show();
}

}  // namespace suirei::testkit
