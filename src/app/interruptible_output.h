#pragma once
// Standard output for a run that an interrupt must be able to stop: a write that waits (a pipe
// that nobody reads, a terminal held by Ctrl-S) gives up when the run is interrupted, and a
// closed pipe is a failed write (the program ignores SIGPIPE). Either leaves the stream failed.

#include <ostream>
#include <streambuf>

namespace suirei::app {

class TInterruptibleOutputBuf final : public std::streambuf {
 public:
  explicit TInterruptibleOutputBuf(int fd) : fd_(fd) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type c) override;

 private:
  int fd_;
};

class TInterruptibleOutput final : public std::ostream {
 public:
  explicit TInterruptibleOutput(int fd) : std::ostream(nullptr), buf_(fd) { rdbuf(&buf_); }

 private:
  TInterruptibleOutputBuf buf_;
};

}  // namespace suirei::app
