#pragma once
// The progress window of long steps (connecting, receiving, generating): a caption, a short
// text, an animation and optionally a cancel button. It is not a worker: the caller's work runs
// on the user-interface thread while the window shows, its owner window is disabled and the
// cursor is the hourglass; the animation and the cancel button move whenever the caller lets
// pending events through (SetInfoLabel, Cancelled).

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QMovie;
class QWidget;

namespace suirei::ui {

// The animation shipped beside the program (drawn for it at build time by make_progress_gif).
inline constexpr const char* kProgressAnimationFile = "progress.gif";
std::filesystem::path ProgressAnimationPath();

// Where the text stands.
enum class TLabelPosition { RightOfAnimation = 0, BelowAnimation = 1 };

class TxAnimeProgressDialog final : public QObject {
  Q_OBJECT

 public:
  explicit TxAnimeProgressDialog(QObject* parent = nullptr);
  ~TxAnimeProgressDialog() override;

  void SetCaption(const std::string& caption) { caption_ = caption; }
  // While the window shows, the new text is painted at once.
  void SetInfoLabel(const std::string& text);
  const std::string& InfoLabel() const { return info_; }
  void SetLabelPosition(TLabelPosition position) { labelPosition_ = position; }
  // A file that does not exist or cannot be played leaves the window without animation.
  void SetAviFile(const std::filesystem::path& file) { aviFile_ = file; }
  void SetCancelBtnShow(bool show) { cancelBtnShow_ = show; }

  // Shows the window over `owner` (no owner: a top-most window in the screen's centre),
  // disables the owner, shows the hourglass and paints before it returns.
  void Execute(QWidget* owner);
  // Hides and frees the window, gives the owner and the cursor back. Also on destruction.
  void Close();
  // Steps aside for a message the step has to show: the window hidden, the owner and the cursor
  // given back; Resume shows it again as it was.
  void Suspend();
  void Resume();

  void SetAnimeActive(bool active);
  bool AnimeActive() const;
  // Starts or stops the animation when there is one, and repaints.
  void PlayAnimation(bool on);

  // Whether the user pressed the cancel button since Execute; lets pending events through
  // first, so that a click reaches the window.
  bool Cancelled();

  QWidget* Handle() const { return window_; }

  std::function<void()> OnShow;
  std::function<void()> OnClose;

 private:
  QWidget* BuildWindow();
  // Enables the owner again as it was, its focus where the user left it.
  void GiveOwnerBack();
  void PlaceOverOwner();

  std::string caption_;
  std::string info_;
  TLabelPosition labelPosition_ = TLabelPosition::RightOfAnimation;
  std::filesystem::path aviFile_;
  bool cancelBtnShow_ = true;
  bool cancelled_ = false;

  QPointer<QWidget> window_;
  QPointer<QWidget> owner_;
  bool ownerWasEnabled_ = true;
  // Where the user's focus was in the owner: disabling a window takes its focus away, so it is
  // put back after the step.
  QPointer<QWidget> ownerFocus_;
  bool cursorShown_ = false;
  bool suspended_ = false;
  QLabel* label_ = nullptr;
  QMovie* movie_ = nullptr;
};

}  // namespace suirei::ui
