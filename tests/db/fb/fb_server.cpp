/*
 * Runs the test servers through the fbserver script on a port chosen by FreePort. One shared
 * server per process is created on first use and destroyed by a gtest environment when the tests
 * end. LoopbackHost reads the shared server's port file when the environment variable names one.
 * Otherwise it starts the in-process shared server.
 */
#include "fb_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace suirei::db::fb::testing {
namespace {

std::string Script() { return std::string(SUIREI_SCRIPTS_DIR) + "/fbserver"; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

void Run(const std::string& command) {
  // The security database is cached in the build folder: saves its creation on every start.
  const std::string env =
      "FBSERVER_SECURITY_TEMPLATE=" + Quoted(std::string(SUIREI_FB_STATE_DIR) + "/security3.fdb");
  // Stderr is merged into the output, so a failure's exception carries everything the script
  // printed.
  const auto result = testkit::RunCommand(env + " " + command + " 2>&1");
  if (result.exitCode != 0)
    throw std::runtime_error(command + " failed:\n" + result.output);
}

std::unique_ptr<FbServer>& SharedSlot() {
  static std::unique_ptr<FbServer> server;
  return server;
}

class SharedServerEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { SharedSlot().reset(); }
};

// Registered during static initialization, so TearDown runs after every test. gtest owns and
// deletes the environment.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

}  // namespace

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The address's port is 0, so bind lets the kernel pick one, and getsockname reads it back.
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!ok) throw std::runtime_error("no free port");
  return ntohs(address.sin_port);
}

// Start needs port_, which is set in the initializer list before the body runs.
FbServer::FbServer() : port_(FreePort()) { Start(); }

FbServer::~FbServer() {
  try {
    // A destructor must not throw, so a failed stop is reported as a test failure instead.
    Stop();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

void FbServer::Start() {
  Run(Script() + " start " + Quoted(root_.path().string()) + " " + std::to_string(port_) + " " +
      std::to_string(getpid()));
  // The flag is set only after the script succeeded. A failed start leaves the server counted as
  // stopped.
  running_ = true;
}

void FbServer::Stop() {
  if (!running_) return;
  // The flag is cleared before the script runs, so a failing stop is not attempted again by the
  // destructor.
  running_ = false;
  Run(Script() + " stop " + Quoted(root_.path().string()));
}

std::string LoopbackHost() {
  if (const char* root = getenv("SUIREI_FB_SHARED_SERVER")) {
    std::ifstream file(std::string(root) + "/port");
    int port = 0;
    if (!(file >> port))
      throw std::runtime_error(std::string("no shared server in ") + root +
                               " (did fb_shared_server_start fail?)");
    return "127.0.0.1/" + std::to_string(port);
  }
  return SharedServer().Host();
}

FbServer& SharedServer() {
  auto& server = SharedSlot();
  // Created lazily, so test runs that never use the loopback mode start no server.
  if (!server) server = std::make_unique<FbServer>();
  return *server;
}

}  // namespace suirei::db::fb::testing
