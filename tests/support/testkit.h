#pragma once
// Shared test helpers: environment variables for one scope, a private scratch folder, file
// contents, and the scripted user port that records every message.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/user_port.h"

namespace suirei::testkit {

// Sets (or, with nullptr, unsets) a variable and restores the old state at scope end.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::filesystem::path& value)
      : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system temp folder, removed with everything in it at scope end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "suirei-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The user port of the tests: records every message and answers from a script (default: the
// first button's positive answer).
class RecordingUserPort final : public UserPort {
 public:
  struct Message {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
  };

  MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                            MessageButtons buttons) override {
    messages.push_back({kind, std::string(text), buttons});
    if (!answers.empty()) {
      auto answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    return buttons == MessageButtons::Yes || buttons == MessageButtons::YesNo ? MessageAnswer::Yes
                                                                              : MessageAnswer::Ok;
  }

  void RunWithProgress(std::string_view caption, std::string_view,
                       const std::function<void()>& step) override {
    progress.push_back({std::string(caption), messages.size()});
    step();
    progress.back().messagesAfter = messages.size();
  }
  void SetProgressText(std::string_view text) override { progressTexts.emplace_back(text); }

  std::vector<Message> messages;
  std::vector<MessageAnswer> answers;
  // Each progress window with the number of messages told before it opened and after it closed.
  struct Progress {
    std::string caption;
    size_t messagesBefore;
    size_t messagesAfter = 0;
  };
  std::vector<Progress> progress;
  std::vector<std::string> progressTexts;  // each text a step set while it ran
};

}  // namespace suirei::testkit

namespace suirei::testkit {

struct CommandResult {
  int exitCode;
  std::string output;  // standard output
};

// `text` as one word of a shell command, whatever characters it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command and collects its standard output.
inline CommandResult RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The text of the element at `xpath`, as a real XML parser (xmllint) reads the file, in UTF-8.
inline std::string XmlText(const std::filesystem::path& file, const std::string& xpath) {
  auto result = RunCommand("xmllint --xpath " + ShellQuoted("string(" + xpath + ")") + " " +
                           ShellQuoted(file.string()));
  if (result.exitCode != 0) throw std::runtime_error("xmllint failed on " + file.string());
  if (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
  return result.output;
}

}  // namespace suirei::testkit
