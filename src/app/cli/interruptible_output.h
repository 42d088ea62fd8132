#pragma once
// Standard output for a run that an interrupt must be able to stop: a write that waits (a pipe
// that nobody reads, a terminal held by Ctrl-S) gives up when the run is interrupted, and a
// closed pipe is a failed write (the program ignores SIGPIPE). Either leaves the stream failed.

#include <chrono>
#include <ostream>
#include <streambuf>

namespace suirei::app {

class TInterruptibleOutputBuf final : public std::streambuf {
 public:
  explicit TInterruptibleOutputBuf(int fd) : fd_(fd) {}
  void SetPatienceAfterInterrupt(std::chrono::milliseconds patience) { patience_ = patience; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type c) override;

 private:
  bool WriteAll(const char* data, std::streamsize size);

  int fd_;
  std::chrono::milliseconds patience_{0};
};

class TInterruptibleOutput final : public std::ostream {
 public:
  explicit TInterruptibleOutput(int fd) : std::ostream(nullptr), buf_(fd) { rdbuf(&buf_); }
  // For output that tells what was done even after an interrupt (a batch's summary): writes
  // go on after it as long as the reader takes each part within `patience`.
  void KeepWritingAfterInterrupt(std::chrono::milliseconds patience) {
    buf_.SetPatienceAfterInterrupt(patience);
  }

 private:
  TInterruptibleOutputBuf buf_;
};

}  // namespace suirei::app
