#pragma once
// The wizard's pages: which the start-up shows for a target code, and the names by which the
// product's form knows them.

#include <string_view>
#include <vector>

namespace suirei::app {

// The pages of the wizard in the order it shows them.
enum class WizardPage { Introduction, DataSet, Conditions, StatementForm, OutputFile, Summary };
inline constexpr int kWizardPageCount = 6;

// The name the product's form gives a page ("page1", "page2", "page3", "page10", "page4",
// "page5"): the page's object name, by which the pages are known outside the window.
const char* WizardPageName(WizardPage page);

// The wizard's pages for a target code, in order.
std::vector<WizardPage> WizardPages(std::string_view targetCode, bool launchedByParent);

}  // namespace suirei::app
