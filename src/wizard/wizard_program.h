#pragma once
// The program suirei-rendo: the start-up checks, the logon at the first showing of the wizard
// window, the wizard, the shutdown, and the answer to a parent program that launched it.

namespace suirei::wizard {

// Runs the whole program in the QApplication that exists; answers the return code (0 the file
// was written, 1 cancelled or closed, 2 failed or not started), which is also the exit status.
int RunWizardProgram(int argc, char** argv);

}  // namespace suirei::wizard
