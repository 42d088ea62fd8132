#pragma once
// The file page's choice of the breakdown beside the intermediate file, remembered for each
// operator in the system database's operator settings: off until the operator first asks.

namespace suirei::db {
class TDM;
}

namespace suirei::app {

bool BreakdownChosen(db::TDM& dm);
void RememberBreakdownChoice(db::TDM& dm, bool chosen);

}  // namespace suirei::app
