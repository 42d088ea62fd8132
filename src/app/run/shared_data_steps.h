#pragma once
// A shared data set of a standalone installation is used through a working copy: the selection
// receives it from the shared server before the data set is opened, and once the data set is
// released again (another one chosen, or the program's end) it is sent back. The wizard's data
// page and the command line's generation run the same two steps.

#include <string>

namespace suirei::db {
class TDM;
}

namespace suirei::app {

// Before opening the data set of `folder`: 1 when it may be used (nothing to receive, or the
// working copy taken), otherwise after telling the user why not 0, or -1 when the shared copy
// is damaged or held by another operator. `dataListCnt` is the start-up setting of the list.
// When the shared server could not give the copy, `reopenAt` (if given) takes the list's folder
// of the data set, where the selection dialog opens again.
int ReceiveSharedDataSet(db::TDM& dm, int dataListCnt, const std::string& folder,
                         std::string* reopenAt = nullptr);

// After the data set of `folder` was released: 1 when nothing was to be sent or the working
// copy went back, otherwise 0 after telling the user why.
int SendSharedDataSet(db::TDM& dm, int dataListCnt, const std::string& folder);

}  // namespace suirei::app
