#include "app/cli/interruptible_output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/run/run_interrupt.h"

namespace suirei::app {
namespace {

// A pipe that poll calls writable takes this much without blocking.
constexpr std::streamsize kChunk = 512;

}  // namespace

// False after an interrupt (once the patience after it is spent) or a failed write.
bool TInterruptibleOutputBuf::WriteAll(const char* data, std::streamsize size) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point waitingSince = Clock::now();
  while (size > 0) {
    if (InterruptRequested() && Clock::now() - waitingSince >= patience_) return false;
    pollfd ready{fd_, POLLOUT, 0};
    // Signals go to the watcher thread and wake nothing here: look again every tenth second.
    const int polled = poll(&ready, 1, 100);
    if (polled < 0 && errno != EINTR) return false;
    if (polled <= 0) continue;
    const ssize_t written = write(fd_, data, static_cast<size_t>(std::min(size, kChunk)));
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
    waitingSince = Clock::now();
  }
  return true;
}

std::streamsize TInterruptibleOutputBuf::xsputn(const char* data, std::streamsize size) {
  return WriteAll(data, size) ? size : 0;
}

TInterruptibleOutputBuf::int_type TInterruptibleOutputBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return WriteAll(&byte, 1) ? c : traits_type::eof();
}

}  // namespace suirei::app
