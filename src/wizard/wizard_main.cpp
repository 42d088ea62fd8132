// suirei-rendo: the wizard that writes the intermediate file, started by a user or by a parent
// program with its one four-field argument. The exit status is the return code.
#include <QApplication>

#include "wizard/ui_font.h"
#include "wizard/wizard_program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  suirei::wizard::ApplyFormFont(app);
  return suirei::wizard::RunWizardProgram(argc, argv);
}
