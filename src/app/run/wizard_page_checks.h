#pragma once
// The checks the wizard makes when the user leaves a page with Next. Each refusal tells the user
// why through the user port; the window only keeps the page.

#include <filesystem>
#include <string>
#include <vector>

#include "core/user_port.h"

namespace suirei::app {

// The data page: a data set must be chosen and shown.
bool DataPageComplete(UserPort& user, const std::string& selectedFolder, bool rowsShown);

// The file page: a file must be named, not directly in the root folder (this platform's system
// drive), be a file the intermediate file may replace (output_file_rule.h), and lie in a folder
// this user can write. A relative
// name counts from `initialFileDir`, as the summary shows it. `withBreakdown`: the breakdown
// files beside it must be new or this program's own.
bool FilePageComplete(UserPort& user, const std::string& path,
                      const std::filesystem::path& initialFileDir,
                      const std::vector<std::filesystem::path>& protectedFolders,
                      bool withBreakdown = false);

// Once the file page's checks passed: true when `target` holds no other company's statement
// than `company`'s, or the user agreed to replace it (the page proposes the file written last,
// whichever company that was for).
bool ReplacingFileConfirmed(UserPort& user, const std::filesystem::path& target,
                            const std::string& company);

// A parent program names the file instead of the file page: the same rule as a typed name,
// told as the parent's. Checked at the start (the installation's folders) and again once a data
// set is chosen (its folder among `protectedFolders`).
bool ParentFileAccepted(UserPort& user, const std::string& path,
                        const std::vector<std::filesystem::path>& protectedFolders);

// The file the intermediate file goes to for what the file page holds.
std::filesystem::path IntermediateFilePath(const std::string& path,
                                           const std::filesystem::path& initialFileDir);

}  // namespace suirei::app
