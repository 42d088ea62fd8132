/*
 * Decides whether a path may receive the intermediate file, or a breakdown beside it, by answering
 * an empty string to accept or a message for the user to refuse. RefuseOutputFile runs
 * RefuseFileToReplace on the file and, with a breakdown, on its page and CSV too, stopping at the
 * first refusal. Each check makes the path absolute, requires its parent folder to exist and
 * resolves symbolic links. It then refuses database or settings extensions, anything inside a
 * protected folder, and any existing file that is not regular or not recognised by the kind's
 * isOwn.
 */
#include "app/run/output_file_rule.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string_view>

#include "app/startup/startup_environment.h"
#include "core/ascii_case.h"
#include "core/sys_info.h"
#include "export/breakdown_document.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

// Compared after lowering ASCII case, so ".FDB" is refused like ".fdb".
constexpr std::array<std::string_view, 6> kForeignExtensions = {".fdb", ".gdb", ".fbk",
                                                                ".gbk", ".ib",  ".ini"};

// The path with every symbolic link of its existing part resolved.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  // weakly_canonical resolves links in the part that exists and appends the rest; on an error the
  // path is only normalised lexically, with no links resolved.
  fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  // An empty relative path means the two could not be related, for instance on different roots;
  // one starting with ".." lies outside. For example, /a/b/c against /a gives b/c (inside), and
  // /a/x against /a/b gives ../x (outside).
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The protected folder `resolved` lies in, if any.
std::optional<fs::path> InsideAny(const fs::path& resolved, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    // A folder not known (yet) protects nothing; "" would stand for the working directory.
    if (folder.empty()) continue;
    // The folder is resolved the same way as the path, so a link on either side cannot hide that
    // one lies in the other; the folder as listed is answered, for the message.
    if (IsInside(resolved, Resolved(fs::absolute(folder)))) return folder;
  }
  return std::nullopt;
}

// Which rule refused the path, and the protected folder it lies in.
std::string InsideMessage(const std::string& noun, const std::string& name,
                          const fs::path& folder) {
  return "会計データやシステムのフォルダには" + noun + "を作成できません: " + name +
         "\r（このフォルダの中です: " + folder.string() + "）";
}

bool HasForeignExtension(const fs::path& path) {
  const std::string extension = LowerAscii(path.extension().string());
  return std::find(kForeignExtensions.begin(), kForeignExtensions.end(), extension) !=
         kForeignExtensions.end();
}

// Reads at most `count` bytes and trims the result to what was read; clear() resets the
// end-of-file state so that a later seekg works again.
std::string ReadAt(std::ifstream& in, std::streamoff offset, std::size_t count) {
  std::string bytes(count, '\0');
  in.seekg(offset);
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  in.clear();
  return bytes;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips white space, the declaration, comments, processing instructions and a document type
// declaration; answers whether the first element that follows is REPORT.
bool HeadOpensReport(std::string_view head) {
  std::size_t at = 0;
  while (true) {
    while (at < head.size() && IsXmlSpace(head[at])) ++at;
    const std::string_view rest = head.substr(at);
    std::string_view close;
    if (rest.substr(0, 4) == "<!--")
      close = "-->";
    else if (rest.substr(0, 2) == "<?")
      close = "?>";
    else if (rest.substr(0, 2) == "<!")
      close = ">";
    else
      break;
    // The search for the closing text starts past the opener's first two characters; a construct
    // not closed within the head means the file is not recognised.
    const std::size_t end = head.find(close, at + 2);
    if (end == std::string_view::npos) return false;
    at = end + close.size();
  }
  constexpr std::string_view kOpen = "<REPORT";
  // "<REPORT" must be followed by white space or '>', so "<REPORTS>" is not taken for REPORT.
  if (head.substr(at, kOpen.size()) != kOpen) return false;
  const std::size_t next = at + kOpen.size();
  return next < head.size() && (IsXmlSpace(head[next]) || head[next] == '>');
}

bool TailClosesReport(std::string_view tail) {
  while (!tail.empty() && IsXmlSpace(tail.back())) tail.remove_suffix(1);
  constexpr std::string_view kClose = "</REPORT>";
  return tail.size() >= kClose.size() && tail.substr(tail.size() - kClose.size()) == kClose;
}

}  // namespace

std::vector<fs::path> InstallationFolders(const StartupEnvironment& env, const TSysInfo& sys,
                                          const fs::path& dataFolder) {
  // These four are listed even when empty; InsideAny skips an empty folder.
  std::vector<fs::path> folders = {env.dataDir, env.iniDir, env.logDir, env.tempDir};
  if (!sys.SysDir.empty()) folders.emplace_back(sys.SysDir);
  if (!dataFolder.empty()) folders.push_back(dataFolder);
  // The user's own working folder inside the temporary folder.
  if (!env.workTempDir.empty()) folders.push_back(env.workTempDir);
  return folders;
}

bool LooksLikeIntermediateFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // An empty file, or a size that could not be told (tellg answers -1), is not an intermediate
  // file.
  if (size <= 0) return false;
  constexpr std::streamoff kTail = 256;
  const std::string head = ReadAt(in, 0, 4096);
  // For a file shorter than 256 bytes the tail is read from 0, so the head and the tail overlap.
  const std::string tail = ReadAt(in, std::max<std::streamoff>(size - kTail, 0), kTail);
  return HeadOpensReport(head) && TailClosesReport(tail);
}

std::string RefuseOutputFile(const fs::path& file, const std::vector<fs::path>& protectedFolders,
                             bool withBreakdown) {
  std::string refusal =
      RefuseFileToReplace(file, protectedFolders, {"中間ファイル", LooksLikeIntermediateFile});
  // The breakdown files are checked only once the intermediate file itself has passed, and only
  // when a breakdown is written.
  if (!refusal.empty() || !withBreakdown) return refusal;
  const exporting::TBreakdownPaths paths = exporting::BreakdownPathsOf(fs::absolute(file));
  refusal = RefuseFileToReplace(paths.html, protectedFolders,
                                {"内訳", exporting::IsOwnBreakdownPage});
  if (!refusal.empty()) return refusal;
  return RefuseFileToReplace(paths.csv, protectedFolders, {"内訳", exporting::IsOwnBreakdownCsv});
}

std::string RefuseFileToReplace(const fs::path& file, const std::vector<fs::path>& protectedFolders,
                                const TReplaceableFile& kind) {
  const std::string& noun = kind.noun;
  // A path that ends in a separator has no file name, so it is refused as well.
  if (file.empty() || !file.has_filename()) return noun + "名が指定されていません。";
  const fs::path absolute = fs::absolute(file).lexically_normal();
  const std::string name = absolute.string();
  std::error_code error;
  // The folder is never created: writing needs it to exist beforehand.
  if (!fs::is_directory(absolute.parent_path(), error))
    return noun + "のフォルダがありません: " + absolute.parent_path().string();

  const fs::path resolved = Resolved(absolute);
  if (HasForeignExtension(absolute) || HasForeignExtension(resolved))
    return "データベースや設定ファイルは" + noun + "として指定できません: " + name;
  if (const auto folder = InsideAny(resolved, protectedFolders))
    return InsideMessage(noun, name, *folder);

  // symlink_status sees a dangling link as existing, so only a path where nothing exists at all is
  // accepted as a new file.
  if (!fs::exists(fs::symlink_status(absolute, error))) return {};
  // A link that leads nowhere counts as what it is not: a regular file.
  if (!fs::is_regular_file(fs::status(absolute, error)))
    return noun + "として指定されたパスは通常のファイルではありません: " + name;
  // An existing regular file is replaced only when it is recognised as this kind's own file
  // written before.
  if (!kind.isOwn(absolute))
    return "指定されたファイルは" + noun + "ではないため、上書きできません: " + name;
  return {};
}

std::string RefuseOutputFolder(const fs::path& folder,
                               const std::vector<fs::path>& protectedFolders) {
  const fs::path absolute = fs::absolute(folder).lexically_normal();
  std::error_code error;
  if (folder.empty() || !fs::is_directory(absolute, error))
    return "中間ファイルのフォルダがありません: " + absolute.string();
  const fs::path resolved = Resolved(absolute);
  // The folder itself is as much the installation's as what lies inside it.
  if (const auto inside = InsideAny(resolved / "x", protectedFolders))
    return InsideMessage("中間ファイル", absolute.string(), *inside);
  return {};
}

}  // namespace suirei::app
