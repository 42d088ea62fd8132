// suirei-rendo-driven: the program suirei-rendo with a test driver playing its user (see
// wizard_driver.h). Everything else is the program itself: its start-up, windows and exit status.
#include "ui/wizard/wizard_program.h"
#include "wizard_driver.h"

int main(int argc, char** argv) {
  return suirei::ui::RunWizardMain(argc, argv, [] {
    auto driver = std::make_shared<suirei::ui::testing::WizardDriver>();
    driver->Start();
    return std::shared_ptr<void>(driver);
  });
}
