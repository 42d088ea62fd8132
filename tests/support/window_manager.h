#pragma once
// A window manager (openbox) on a test's X server, for the runs that need a desktop as users
// have one: windows activated as they come and go, so the keyboard follows them. It is up (it has
// announced itself on the root window) before the constructor returns, stops at scope end and
// dies with the test program.

#include <sys/types.h>

#include <string>

namespace suirei::testkit {

class WindowManager {
 public:
  // std::runtime_error when it cannot be started or does not announce itself in time.
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  void Stop();
  pid_t pid_ = -1;
};

}  // namespace suirei::testkit
