#pragma once
// Named mutexes between processes. A mutex is an exclusive advisory lock (flock) on a file
// named after it in LockDir(). "Exists" means another process holds that lock; the lock goes
// away with its process, also when the process is killed. Within one process a second Create of
// a held name returns nullptr and Exists answers true, as for another process.
//
// A name must be a plain file name (not empty, no "/", not "." or ".."): std::invalid_argument
// otherwise. A lock file that cannot be opened or locked throws std::system_error rather than
// pass for a free or a held mutex.

#include <memory>
#include <string>
#include <string_view>

namespace suirei::platform {

class NamedMutex {
 public:
  // True when some process holds the mutex `name` right now.
  static bool Exists(std::string_view name);
  // Takes the mutex; returns nullptr when another process holds it. Held until destruction.
  static std::unique_ptr<NamedMutex> Create(std::string_view name);

  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

 private:
  explicit NamedMutex(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace suirei::platform
