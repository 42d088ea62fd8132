#pragma once
// A private Firebird server on 127.0.0.1 for the client/server tests, run through
// scripts/fbserver: started on a free port in the constructor, stopped in the destructor (and
// by the script's watcher should this process die first).

#include <string>

#include "support/testkit.h"

namespace suirei::db::fb::testing {

class FbServer {
 public:
  FbServer();
  ~FbServer();
  FbServer(const FbServer&) = delete;
  FbServer& operator=(const FbServer&) = delete;

  void Stop();
  void Start();
  bool Running() const { return running_; }

  int Port() const { return port_; }
  // "127.0.0.1/PORT", the host part of connection strings and of the service manager name.
  std::string Host() const { return "127.0.0.1/" + std::to_string(port_); }

 private:
  testkit::ScratchDir root_;
  int port_;
  bool running_ = false;
};

// A TCP port on 127.0.0.1 that nobody listens on right now.
int FreePort();

// The server of this process, started on first use and stopped when the tests end.
FbServer& SharedServer();

// "127.0.0.1/PORT" of the server for the client/server cases: the one of the ctest fixture
// when SUIREI_FB_SHARED_SERVER names its root (see CMakeLists.txt), otherwise SharedServer().
std::string LoopbackHost();

}  // namespace suirei::db::fb::testing
