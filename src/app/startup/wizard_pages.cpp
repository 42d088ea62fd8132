#include "app/startup/wizard_pages.h"

namespace suirei::app {

const char* WizardPageName(WizardPage page) {
  switch (page) {
    case WizardPage::Introduction: return "page1";
    case WizardPage::DataSet: return "page2";
    case WizardPage::Conditions: return "page3";
    case WizardPage::StatementForm: return "page10";
    case WizardPage::OutputFile: return "page4";
    case WizardPage::Summary: return "page5";
  }
  return "";
}

// The product's form removes its pages by the target code; of its ten, the four between the
// statement form and the file page ("page6" to "page9") hold nothing for this program's targets
// and are never built.
std::vector<WizardPage> WizardPages(std::string_view code, bool launchedByParent) {
  std::vector<WizardPage> pages{WizardPage::Introduction, WizardPage::DataSet};
  if (code != "HJ_G" && code != "ST_G" && code != "RC_G") pages.push_back(WizardPage::Conditions);
  if (code == "UG_G") pages.push_back(WizardPage::StatementForm);
  if (!launchedByParent) pages.push_back(WizardPage::OutputFile);
  pages.push_back(WizardPage::Summary);
  return pages;
}

}  // namespace suirei::app
