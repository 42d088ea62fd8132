#pragma once
// Named mutexes between processes. A mutex is an exclusive advisory lock (flock) on a file
// named after it in LockDir(). "Exists" means another process holds that lock; the lock goes
// away with its process, also when the process is killed.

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
