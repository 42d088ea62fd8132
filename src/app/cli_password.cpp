#include "app/cli_password.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/run_interrupt.h"

namespace suirei::app {
namespace {

void DropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

std::optional<std::string> ReadPasswordFile(const std::string& path, UserPort& user) {
  const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
    user.ShowMessage(MessageKind::Error, "パスワードファイルを読み込めません: " + path + reason,
                     MessageButtons::Ok);
    return std::nullopt;
  };
  std::error_code error;
  // A folder opens like a file here and reads as nothing: an empty password nobody meant.
  if (std::filesystem::is_directory(path, error)) return refuse("（フォルダです）");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("");
  std::string password;
  std::getline(in, password);
  if (in.bad()) return refuse("");
  DropCarriageReturn(password);
  return password;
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

std::optional<std::string> ReadCliPassword(const std::string& passwordFile, UserPort& user) {
  if (!passwordFile.empty()) return ReadPasswordFile(passwordFile, user);
  if (const char* fromEnv = std::getenv("SUIREI_RENDO_PASSWORD")) return std::string(fromEnv);
  if (::isatty(STDIN_FILENO)) return PromptOnTerminal();
  return std::string();
}

}  // namespace suirei::app
