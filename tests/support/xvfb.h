#pragma once
// A private X server (Xvfb) for the tests that need a real display: whole runs of the programs,
// parent windows, screenshots of real windows. It takes a free display number, answers before
// the constructor returns, and stops at scope end. It also dies with the test program, so a
// crashed test leaves no server behind.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace suirei::testkit {

class Xvfb {
 public:
  // `screen` as Xvfb takes it ("2800x2100x24"); when empty, SUIREI_TEST_SCREEN or 1280x1024x24.
  // std::runtime_error, with the server's own words, when it does not come up in time.
  explicit Xvfb(const std::string& screen = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N", the value for DISPLAY.
  const std::string& Display() const { return display_; }

 private:
  void Stop();

  pid_t pid_ = -1;
  std::string display_;
  std::filesystem::path log_;
};

}  // namespace suirei::testkit
