#pragma once
// What the benchmarks of whole generations measure themselves against: the main database
// statements one generation issues, run alone on fresh connections, every column of every row
// read as the program reads it. A logon (the logon procedure and the removal of its entry) and,
// per data set, the company record, the count of corrected and deleted entries (the information
// file's summary), the assignments, the total lines, the trial balance, prior years and budget
// in one snapshot, and the link settings read and stored back.

#include <filesystem>

#include "measure.h"
#include "zaimudb/installation.h"

namespace suirei::bench {

// The installation's folders in this process's environment, with the empty password.
void SetInstallationEnvironment(const zaimudb::InstallationLayout& layout);

// The logon of the operator 9999 on the system database of `sysDir`.
void BareLogonStatements(const std::filesystem::path& sysDir);

// One data set's statements on the user database in `dataFolder`.
void BareDataSetStatements(const std::filesystem::path& dataFolder, bool medical);

// The count of corrected and deleted entries alone, on an open connection (median of `runs`).
double ChangedEntriesCountMs(int runs, const std::filesystem::path& dataFolder);

}  // namespace suirei::bench
