#pragma once
// Why an assignment's account or auxiliary account entered no figure, in the words the
// breakdown shows: an account the books do not have is one reason among several, and a clerk
// who reads "does not exist" for a memo account the chart plainly holds stops trusting the page.

#include <string>

namespace suirei::db {
class TDM;
}

namespace suirei::link {

// Asks the open data set's account master (KAMOKUMST, HOJOMST) about the pair; `hcode` " " or
// empty for the account as a whole.
std::string UnsummedReason(db::TDM& dm, const std::string& kcode, const std::string& hcode);

}  // namespace suirei::link
