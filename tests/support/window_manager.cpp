/*
 * Runs openbox as a child on the given display and polls every 50 ms, for up to 30 seconds, until
 * it has set the check-window property on the root window. Stop() terminates and reaps the child;
 * a pid_ of -1 means there is no child left to stop.
 */
#include "support/window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace suirei::testkit {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartPatience = std::chrono::seconds(30);

// A window manager that follows the desktop standard names its check window on the root window.
bool Announced(const std::string& display) {
  // xcb_connect returns a connection object even when it fails, so the xcb_disconnect below runs
  // on both paths.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  bool announced = false;
  if (!xcb_connection_has_error(connection)) {
    constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // With only_if_exists set, a name no client has interned gives XCB_ATOM_NONE, and the property
    // is then never asked for.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
        &std::free);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (atom && atom->atom != XCB_ATOM_NONE) {
      std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
          xcb_get_property_reply(connection,
                                 xcb_get_property(connection, 0, root, atom->atom,
                                                  XCB_ATOM_WINDOW, 0, 1),
                                 nullptr),
          &std::free);
      // A window ID takes 4 bytes, so a property of exactly that length means the manager has
      // stored its check window.
      announced = property && xcb_get_property_value_length(property.get()) == 4;
    }
  }
  xcb_disconnect(connection);
  return announced;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nullFd = open("/dev/null", O_RDWR);
    dup2(nullFd, STDIN_FILENO);
    dup2(nullFd, STDOUT_FILENO);
    dup2(nullFd, STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (auto until = Clock::now() + kStartPatience; pid_ > 0 && Clock::now() < until;) {
    // WNOHANG reaps an openbox that has already exited (an exec failure exits with 127); pid_ of
    // -1 then ends the loop and leaves Stop() nothing to kill.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;  // it gave up
    else if (Announced(display)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
  throw std::runtime_error(
      "the window manager did not start: is the package openbox installed (scripts/bootstrap)?");
}

WindowManager::~WindowManager() { Stop(); }

void WindowManager::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace suirei::testkit
