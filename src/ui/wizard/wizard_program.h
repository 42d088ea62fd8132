#pragma once
// The program suirei-rendo: the start-up checks, the logon at the first showing of the wizard
// window, the wizard, the shutdown, and the answer to a parent program that launched it.

#include <functional>
#include <memory>

namespace suirei::ui {

// The whole process of the wizard, from main: the interrupt signals taken by a watcher before
// any thread starts, a display that cannot be reached told in Japanese on standard error (exit
// 2), the QApplication with the form font, then RunWizardProgram. `startDriver` (for the tests'
// driven program) runs once the QApplication exists; what it answers lives until the program
// ends.
int RunWizardMain(int argc, char** argv,
                  const std::function<std::shared_ptr<void>()>& startDriver = {});

// Runs the whole program in the QApplication that exists; answers the return code (0 the file
// was written, 1 cancelled or closed, 2 failed or not started), which is also the exit status;
// after SIGINT, SIGTERM or SIGHUP the status a shell gives a death by that signal (130, 143,
// 129) unless the file was written: every window closes as if cancelled, the data set is
// released (and sent back), the logon entry removed, and no error box is shown.
int RunWizardProgram(int argc, char** argv);

}  // namespace suirei::ui
