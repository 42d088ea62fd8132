// Test helper: takes the named mutex given as its one argument and keeps it until its standard
// input closes (or it is killed). Prints "held" once it holds the mutex, "busy" when another
// process does, "error: ..." on failure.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "platform/named_mutex.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mutex_holder NAME\n", stderr);
    return 2;
  }
  try {
    auto mutex = suirei::platform::NamedMutex::Create(argv[1]);
    std::puts(mutex ? "held" : "busy");
    std::fflush(stdout);
    if (!mutex) return 1;
    for (;;) {
      char byte;
      const ssize_t n = read(STDIN_FILENO, &byte, 1);
      if (n == 0 || (n < 0 && errno != EINTR)) return 0;
    }
  } catch (const std::exception& error) {
    std::printf("error: %s\n", error.what());
    return 3;
  }
}
