// suirei-rendo-driven: the program suirei-rendo with a test driver playing its user (see
// wizard_driver.h). Everything else is the program itself: its start-up, windows and exit status.
#include <QApplication>

#include "wizard/ui_font.h"
#include "wizard/wizard_program.h"
#include "wizard_driver.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  suirei::wizard::ApplyFormFont(app);
  suirei::wizard::testing::WizardDriver driver;
  driver.Start();
  return suirei::wizard::RunWizardProgram(argc, argv);
}
