#pragma once
// Which paths may receive the intermediate file. Writing replaces the file whole, so a wrong
// path destroys whatever was there: a company's database, a settings file, a device. The wizard's
// file page and the command line ask the same question here before any work is done.
//
// A path is accepted when it names
//   - a new file in an existing folder, or an existing regular file that is an intermediate
//     file already (XML whose root element is REPORT),
//   - outside every folder of the installation (data, system, ini, log and temporary folders,
//     the working folder, the chosen data set's folder),
//   - and neither a database nor a settings file by its name (.fdb, .gdb, .fbk, .gbk, .ib, .ini),
// all of it judged on the path with symbolic links resolved, so a link cannot lead around it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace suirei {
struct TSysInfo;
}

namespace suirei::app {

struct StartupEnvironment;

// The folders an intermediate file may never be written into: the installation's own, those of
// the connection settings and the data set folder `dataFolder` (empty when none is chosen yet).
std::vector<std::filesystem::path> InstallationFolders(const StartupEnvironment& env,
                                                       const TSysInfo& sys,
                                                       const std::filesystem::path& dataFolder);

// Empty when `file` may be written as the intermediate file; otherwise the message for the
// user, naming the file.
// With `withBreakdown` the breakdown's two files beside it must pass the same rule, as new files
// or breakdowns this program wrote before.
std::string RefuseOutputFile(const std::filesystem::path& file,
                             const std::vector<std::filesystem::path>& protectedFolders,
                             bool withBreakdown = false);

// Another kind of file this program writes under the same rule: its name in the messages, and
// how to recognise a file of that kind written before (the only existing file it replaces).
struct TReplaceableFile {
  std::string noun;
  std::function<bool(const std::filesystem::path&)> isOwn;
};
std::string RefuseFileToReplace(const std::filesystem::path& file,
                                const std::vector<std::filesystem::path>& protectedFolders,
                                const TReplaceableFile& kind);

// Empty when intermediate files may be written into `folder`: an existing folder outside every
// protected folder. Otherwise the message for the user, naming the folder.
std::string RefuseOutputFolder(const std::filesystem::path& folder,
                               const std::vector<std::filesystem::path>& protectedFolders);

// Whether the bytes at `file` look like an intermediate file: an XML document whose root
// element is REPORT and that ends with its end tag. Reads the head and the tail only.
bool LooksLikeIntermediateFile(const std::filesystem::path& file);

}  // namespace suirei::app
