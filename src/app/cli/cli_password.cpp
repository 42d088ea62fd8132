#include "app/cli/cli_password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/run/run_interrupt.h"
#include "text/cp932.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

void DropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

// A password is one short line; anything longer is not a password file.
constexpr std::size_t kMostPasswordBytes = 1024;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The first line of a regular file, at most kMostPasswordBytes long: a FIFO would wait for a
// writer for ever and /dev/zero never end, so only a regular file is read, and never beyond the
// bound. Nothing of the file's contents ever goes into a message.
std::optional<std::string> ReadPasswordFile(const std::string& path, UserPort& user) {
  const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
    user.ShowMessage(MessageKind::Error,
                     "パスワードファイルを読み込めません: " + path + "（" + reason + "）",
                     MessageButtons::Ok);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(text::SystemReason(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(S_ISDIR(st.st_mode) ? "フォルダです" : "通常のファイルではありません");
  }
  std::string bytes(kMostPasswordBytes + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return refuse(text::SystemReason(error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (bytes.find('\n') < got) break;
  }
  ::close(fd);
  bytes.resize(got);
  std::string password = bytes.substr(0, bytes.find('\n'));
  if (password.size() > kMostPasswordBytes) return refuse("1 行目が長すぎます");
  // Notepad and other editors put a byte order mark at the head of a UTF-8 file.
  if (password.starts_with(kUtf8Bom)) password.erase(0, kUtf8Bom.size());
  DropCarriageReturn(password);
  return password;
}

// The password goes to the database in the connection's character set: one it cannot carry is
// refused here, without showing it.
bool PasswordCanBeSent(const std::string& password, UserPort& user) {
  try {
    (void)text::Utf8ToCp932(password);
    return true;
  } catch (const text::ETextConversion&) {
    user.ShowMessage(MessageKind::Error,
                     "パスワードに使えない文字またはバイトが含まれています（パスワードは表示しません）。\r"
                     "パスワードファイルは UTF-8 で保存して下さい。",
                     MessageButtons::Ok);
    return false;
  }
}

// Asks on the terminal of standard input with echo off, as command-line tools do.
std::optional<std::string> PromptOnTerminal() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return std::string();
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  silent.c_lflag |= ECHONL;
  // Echo goes off before the prompt appears, so nothing typed after it is shown.
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  std::cerr << "パスワード: " << std::flush;
  // Ctrl-C must end the question too (and leave the terminal echoing again).
  std::optional<std::string> password = ReadLineUnlessInterrupted(STDIN_FILENO);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  if (!password) {
    std::cerr << std::endl;
    // After Ctrl-C the program ends with the interrupt's status; at the end of input the
    // password is empty, as an empty line gives.
    if (InterruptRequested()) return std::nullopt;
    password = std::string();
  }
  DropCarriageReturn(*password);
  return password;
}

}  // namespace

namespace {

std::optional<std::string> PasswordFromSomewhere(const std::string& passwordFile, UserPort& user) {
  if (!passwordFile.empty()) return ReadPasswordFile(passwordFile, user);
  if (const char* fromEnv = std::getenv("SUIREI_RENDO_PASSWORD")) return std::string(fromEnv);
  if (::isatty(STDIN_FILENO)) return PromptOnTerminal();
  return std::string();
}

}  // namespace

std::optional<std::string> ReadCliPassword(const std::string& passwordFile, UserPort& user) {
  std::optional<std::string> password = PasswordFromSomewhere(passwordFile, user);
  if (password && !PasswordCanBeSent(*password, user)) return std::nullopt;
  return password;
}

}  // namespace suirei::app
