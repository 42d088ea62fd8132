#pragma once
// Replaces a file's contents so that a reader sees either the old file or the whole new one:
// the bytes go to a temporary file in the same folder, which is then renamed over the file.

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace suirei::text {

// What a symbolic link at the path means. Files the user keeps may be links on purpose; a
// working file in the program's own folder never is, so a link there is someone's trap.
enum class LinkPolicy { Follow, Refuse };

// Whether the new contents must be on the disk before they replace the file (Synced: after a
// crash the file is the old one or the whole new one), or may still be on their way (Scratch:
// for working files that the program makes anew from the database on every run, where a wait
// for the disk buys nothing).
enum class Durability { Synced, Scratch };

// Writes `bytes` as the new contents of `path`, keeping an existing file's permissions. With
// LinkPolicy::Follow a symbolic link stays and the file it points to is replaced; with
// LinkPolicy::Refuse a link is refused (ELOOP) and nothing is written. A file without write
// permission is refused, as the platform's ini functions do. The temporary file has a short
// name of its own (".sr" and six characters), so a file whose name is as long as the file
// system allows can still be replaced. Throws std::system_error; leaves no temporary file behind.
void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                         LinkPolicy links = LinkPolicy::Follow,
                         Durability durability = Durability::Synced);

// Several files replaced together, for files that must agree with each other: each one's bytes
// go to its temporary file first (Stage), and only once every one is complete are they renamed
// into place, in the order staged (Commit). A full disk while staging changes none of them. A
// set that is not committed removes its temporary files. Links and permissions as above.
class TFileSetReplacement {
 public:
  TFileSetReplacement() = default;
  ~TFileSetReplacement();
  TFileSetReplacement(const TFileSetReplacement&) = delete;
  TFileSetReplacement& operator=(const TFileSetReplacement&) = delete;

  // Throws std::system_error; what was staged before stays staged.
  void Stage(const std::filesystem::path& path, std::string_view bytes,
             LinkPolicy links = LinkPolicy::Follow, Durability durability = Durability::Synced);
  // Throws std::system_error when a rename fails; the files renamed before it stay replaced.
  void Commit();

 private:
  struct Staged {
    std::filesystem::path target;
    std::filesystem::path temp;
  };
  std::vector<Staged> staged_;
};

// A folder shared by a group (set-group-ID and writable by the group, as the product's data
// folder is laid out for the users of one machine): a file this process made in it becomes the
// group's to read and write as well, whatever the user's umask, or the group's next user could
// not update it. Elsewhere nothing changes. Best effort: a file it cannot change stays as it is.
void ShareWithFolderGroup(int fd, const std::filesystem::path& folder);

// A new, empty file beside `target` under a short name of its own (".sr" and six characters),
// open for writing (the descriptor is returned, `temp` names it). Throws std::system_error.
int CreateTempFileBeside(const std::filesystem::path& target, std::filesystem::path& temp);

}  // namespace suirei::text
