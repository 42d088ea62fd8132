// suirei-rendo: the wizard that writes the intermediate file, started by a user or by a parent
// program with its one four-field argument. The exit status is the return code.
#include "wizard/wizard_program.h"

int main(int argc, char** argv) { return suirei::wizard::RunWizardMain(argc, argv); }
