// suirei-rendo-test-parent: plays the parent program that launches the wizard. It shows a
// window, runs the given command with the launch argument naming that window appended, waits
// for it to end and prints one JSON line of what it received:
//
//   {"window":2097153,"received":1,"message":1024,"param":7,"returnCode":0,"exitStatus":0,
//    "transient":true,"title":"…","foreground":true,"timedOut":false}
//
// "received" counts the result messages; message, param and returnCode are the first one's
// (null when none came). "transient" is true when a window of the program was transient for the
// parent's and still was when the result message came (or the program ended). "title" is the
// title the window manager shows for that window ("" without one). exitStatus is the command's,
// 128 + the signal when a signal ended it.
// Its own exit status is 0 when it reported, 2 for a usage error, 125 when it could not run the
// command.

#include <signal.h>

#include "suirei_version.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "parent_display.h"

extern char** environ;

namespace {

using suirei::tools::ParentDisplay;
using Clock = std::chrono::steady_clock;

struct Options {
  int messageNo = 1024;
  int messageParam = 0;
  std::string output;
  std::optional<std::int64_t> handle;  // instead of our own window: 0, or a window that is not
  double timeoutSeconds = 120;
  std::vector<std::string> command;
};

struct ChildEnd {
  int exitStatus = -1;
  bool timedOut = false;
};

pid_t Launch(const std::vector<std::string>& command, const std::string& launchArgument) {
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(launchArgument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) throw std::runtime_error("cannot run " + command.front());
  return pid;
}

int ExitStatus(int status) {
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

ChildEnd WaitWhileWatching(pid_t pid, ParentDisplay& display, std::chrono::duration<double> limit) {
  const auto until = Clock::now() + limit;
  ChildEnd end;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until && !end.timedOut) {
      end.timedOut = true;
      kill(pid, SIGKILL);
    }
    display.Pump(std::chrono::milliseconds(20));
  }
  display.Drain();
  end.exitStatus = ExitStatus(status);
  return end;
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Json(const ParentDisplay& display, const ChildEnd& end) {
  const auto& results = display.Results();
  auto field = [&](auto member) {
    return results.empty() ? std::string("null") : std::to_string(results.front().*member);
  };
  auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  using suirei::tools::ResultMessage;
  return "{\"window\":" + std::to_string(display.Window()) +
         ",\"received\":" + std::to_string(results.size()) +
         ",\"message\":" + field(&ResultMessage::messageNo) +
         ",\"param\":" + field(&ResultMessage::messageParam) +
         ",\"returnCode\":" + field(&ResultMessage::returnCode) +
         ",\"exitStatus\":" + std::to_string(end.exitStatus) +
         ",\"transient\":" + flag(display.KeptTransientChild()) +
         ",\"title\":" + JsonString(display.ChildTitle()) +
         ",\"foreground\":" + flag(display.AskedToFront()) +
         ",\"timedOut\":" + flag(end.timedOut) + "}";
}

int Run(const Options& options) {
  ParentDisplay display;
  const std::int64_t handle = options.handle.value_or(display.Window());
  const std::string launchArgument = std::to_string(handle) + "," +
                                     std::to_string(options.messageNo) + "," +
                                     std::to_string(options.messageParam) + "," + options.output;
  const pid_t pid = Launch(options.command, launchArgument);
  const ChildEnd end =
      WaitWhileWatching(pid, display, std::chrono::duration<double>(options.timeoutSeconds));
  std::cout << Json(display, end) << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Launches a program as a parent program does and reports what it received."};
  app.name("suirei-rendo-test-parent");
  app.set_version_flag("--version", std::string("suirei-rendo-test-parent ") + SUIREI_VERSION);
  app.footer(
      "Exit status: 0 reported (the command's own status is in the JSON line), 2 a usage error,\n"
      "125 the command could not be run.\n"
      "\n"
      "Example:\n"
      "  suirei-rendo-test-parent --message 1025 --param 7 --output /tmp/x.xml -- suirei-rendo");
  Options options;
  app.add_option("--message", options.messageNo, "message number of the launch argument")
      ->capture_default_str();
  app.add_option("--param", options.messageParam, "message parameter of the launch argument")
      ->capture_default_str();
  app.add_option("--output", options.output, "the intermediate file to write")->required();
  app.add_option("--handle", options.handle,
                 "the window handle to pass instead of this program's window (0: no parent)");
  app.add_option("--timeout", options.timeoutSeconds, "seconds before the command is killed")
      ->capture_default_str();
  app.add_option("command", options.command, "the program and its arguments (after --)")
      ->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : 2;  // not the parser's own codes
  }
  try {
    return Run(options);
  } catch (const std::exception& error) {
    std::cerr << "suirei-rendo-test-parent: " << error.what() << "\n";
    return 125;
  }
}
