/*
 * Guards and performs the shell-style delete, rename, copy and move, and reports failures to the
 * user through the UserPort. IsSafePath compares each comparable form of a path with the
 * platform's system folders, which are also taken in resolved form. ShellDelete and ShellCopyMove
 * both refuse with a message before touching anything. Copy and move first pick the destination
 * the way the shell does, then CopyTree or MoveTree do the work and return an error code instead
 * of throwing.
 */
#include "db/files/shell_operations.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "db/errors/err_fb_access.h"
#include "platform/folders.h"
#include "text/system_reason.h"

namespace fs = std::filesystem;

namespace suirei::db {
namespace {

// "/usr/" and "/usr" name the same folder.
fs::path WithoutTrailingSeparator(fs::path path) {
  // "/usr/" has an empty filename but a relative part, so its parent "/usr" is returned. "/" has
  // no relative part and stays as it is.
  if (!path.has_filename() && path.has_relative_path()) return path.parent_path();
  return path;
}

// The forms under which a path may name a system folder: as written (made absolute and
// normalised: "/usr/lib/..", "//") and with symbolic links resolved ("/lib" is "/usr/lib" on
// merged systems, and a link to "/" must not pass either).
std::vector<fs::path> ComparableForms(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(ToNativeSeparators(path), error);
  // A path that cannot be made absolute yields no forms, which IsSafePath treats as unsafe.
  if (error) return {};
  std::vector<fs::path> forms{WithoutTrailingSeparator(absolute.lexically_normal())};
  // weakly_canonical resolves only the part of the path that exists, so a path not yet created
  // still gets a second form. On error, only the written form is compared.
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  if (!error) forms.push_back(WithoutTrailingSeparator(resolved.lexically_normal()));
  return forms;
}

bool IsSystemFolder(const fs::path& path) {
  for (const fs::path& system : platform::SystemDirectories()) {
    std::error_code error;
    if (path == system) return true;
    // Each system folder is matched both as listed and resolved, so a link on either side still
    // compares equal.
    const fs::path resolved = fs::weakly_canonical(system, error);
    if (!error && path == resolved) return true;
  }
  return false;
}

void ShowFileError(UserPort& user, const std::string& what, const std::string& path,
                   const std::error_code& error) {
  user.ShowMessage(MessageKind::Error, what + "\r" + path + "\r" + text::SystemReason(error),
                   MessageButtons::Ok);
}

// The shell's copy: into an existing folder under the source's own name, otherwise to the
// target name, creating missing folders on the way.
fs::path CopyDestination(const fs::path& source, const fs::path& target) {
  std::error_code ignored;
  if (fs::is_directory(target, ignored)) return target / WithoutTrailingSeparator(source).filename();
  return target;
}

// A folder copied into itself would copy its own copy again, without end.
bool InsideOf(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path inner = fs::weakly_canonical(path, error);
  const fs::path outer = error ? fs::path() : fs::weakly_canonical(folder, error);
  // A failed resolution answers false. Otherwise the answer is true when every component of the
  // folder begins the path: folder /a/b with path /a/b/c, or the folder itself.
  if (error) return false;
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first ==
         outer.end();
}

std::error_code CopyTree(const fs::path& source, const fs::path& destination) {
  std::error_code error;
  if (fs::is_directory(source, error) && InsideOf(destination, source))
    return std::make_error_code(std::errc::invalid_argument);
  error.clear();
  // Missing parents of the destination are created first. copy_symlinks copies links as links
  // instead of following them.
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), error);
  if (!error)
    fs::copy(source, destination,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::copy_symlinks,
             error);
  return error;
}

std::error_code MoveTree(const fs::path& source, const fs::path& destination) {
  std::error_code error;
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), error);
  if (error) return error;
  fs::rename(source, destination, error);
  // rename cannot cross filesystems, so the move becomes a copy followed by deleting the source.
  // The source stays when the copy fails.
  if (error == std::errc::cross_device_link) {
    error = CopyTree(source, destination);
    if (!error) fs::remove_all(source, error);
  }
  return error;
}

}  // namespace

bool IsSafePath(const std::string& path) {
  if (path.find_first_not_of(" \t") == std::string::npos) return false;
  const std::vector<fs::path> forms = ComparableForms(path);
  if (forms.empty()) return false;
  for (const fs::path& form : forms)
    if (IsSystemFolder(form)) return false;
  return true;
}

bool ShellDelete(UserPort& user, const std::string& path, int operation, bool /*allowUndo*/,
                 bool showErrors, const std::string& newName) {
  if (!IsSafePath(path)) {
    ShowSplitMessage(user,
                     std::string(operation == 4 ? "ルート・システムディレクトリは、変更できません。"
                                                : "ルート・システムディレクトリは、削除できません。") +
                         "<" + path + "> ",
                     MessageKind::Error);
    return false;
  }
  std::error_code error;
  const fs::path target = ToNativeSeparators(path);
  if (operation == 3) {
    // symlink_status makes a dangling link count as present, so it is removed rather than reported
    // missing.
    if (!fs::exists(fs::symlink_status(target, error)))
      error = std::make_error_code(std::errc::no_such_file_or_directory);
    else
      fs::remove_all(target, error);
  } else if (operation == 4) {
    fs::rename(target, ToNativeSeparators(newName), error);
  } else {
    error = std::make_error_code(std::errc::operation_not_supported);
  }
  // showErrors silences only filesystem failures; the unsafe-path refusal above is always shown.
  if (error && showErrors) ShowFileError(user, "ファイル操作に失敗しました。", path, error);
  return !error;
}

bool ShellCopyMove(UserPort& user, const std::string& source, const std::string& target,
                   int operation) {
  if (!IsSafePath(source) || !IsSafePath(target)) {
    ShowSplitMessage(user, "指定ディレクトリ[" + source + "->" + target + "]の複写・移動はできません。 ",
                     MessageKind::Error);
    return false;
  }
  const fs::path from = ToNativeSeparators(source);
  // Source /home/u/a.txt with existing folder /tmp as target gives /tmp/a.txt. A target that is
  // not a folder is used as the name itself.
  const fs::path to = CopyDestination(from, ToNativeSeparators(target));
  std::error_code error;
  if (operation == 1)
    error = MoveTree(from, to);
  else if (operation == 2)
    error = CopyTree(from, to);
  else
    error = std::make_error_code(std::errc::operation_not_supported);
  if (error) ShowFileError(user, "ファイルの複写・移動に失敗しました。", source, error);
  return !error;
}

// Unlike the shell functions above, this checks no path and shows nothing; only the result reports
// failure.
bool CopyFileOver(const std::string& source, const std::string& target) {
  std::error_code error;
  fs::copy_file(ToNativeSeparators(source), ToNativeSeparators(target),
                fs::copy_options::overwrite_existing, error);
  return !error;
}

}  // namespace suirei::db
