#pragma once
// The list of computers offered by the data server's settings: the names this machine knows,
// one to pick. Cancel leaves the name to be typed.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace suirei::ui {

class THostListBox final : public QDialog {
 public:
  THostListBox(const std::vector<std::string>& hosts, QWidget* parent);

  // The name picked with OK or a double click; nothing after Cancel.
  std::optional<std::string> ChosenHost() const;

 private:
  QListWidget* lstHosts_;
};

}  // namespace suirei::ui
