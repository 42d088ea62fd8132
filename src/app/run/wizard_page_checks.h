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
// drive), and be a file the intermediate file may replace (output_file_rule.h). A relative
// name counts from `initialFileDir`, as the summary shows it. `withBreakdown`: the breakdown
// files beside it must be new or this program's own.
bool FilePageComplete(UserPort& user, const std::string& path,
                      const std::filesystem::path& initialFileDir,
                      const std::vector<std::filesystem::path>& protectedFolders,
                      bool withBreakdown = false);

// A parent program names the file instead of the file page: the same rule as a typed name,
// told as the parent's. Checked at the start (the installation's folders) and again once a data
// set is chosen (its folder among `protectedFolders`).
bool ParentFileAccepted(UserPort& user, const std::string& path,
                        const std::vector<std::filesystem::path>& protectedFolders);

// The file the intermediate file goes to for what the file page holds.
std::filesystem::path IntermediateFilePath(const std::string& path,
                                           const std::filesystem::path& initialFileDir);

}  // namespace suirei::app
