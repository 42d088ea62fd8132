#include "db/shared_data/share_claim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "db/errors/error_log_files.h"
#include "text/replace_file.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error, const fs::path& path) {
  throw std::system_error(error, std::generic_category(), path.string());
}

std::string ClaimText(const TShareClaimHolder& holder) {
  return "WORKSTATION=" + holder.workstation + "\nOPCODE=" + std::to_string(holder.opCode) +
         "\nOPERATOR=" + holder.opName + "\nUSER=" + holder.user +
         "\nPID=" + std::to_string(holder.pid) + "\nSINCE=" + holder.since + "\n";
}

void WriteAll(int fd, const std::string& bytes, const fs::path& path) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno(errno, path);
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  if (::fsync(fd) != 0) ThrowErrno(errno, path);
}

// A file of its own beside the claim, complete and on the disk: linked to the claim's name it
// appears whole or not at all.
fs::path WriteCandidate(const fs::path& claim, const std::string& bytes) {
  fs::path temp;
  const int fd = text::CreateTempFileBeside(claim, temp);
  try {
    WriteAll(fd, bytes, temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(fd);
  return temp;
}

// Where a file system has no hard links (some SMB servers), an exclusive create decides.
bool CreateExclusively(const fs::path& claim, const std::string& bytes) {
  const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    ThrowErrno(errno, claim);
  }
  try {
    WriteAll(fd, bytes, claim);
  } catch (...) {
    ::close(fd);
    ::unlink(claim.c_str());
    throw;
  }
  ::close(fd);
  return true;
}

bool LinksUnsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
         error == EMLINK;
}

// Creates the claim unless one exists; true when created.
bool CreateClaim(const fs::path& claim, const std::string& bytes) {
  const fs::path temp = WriteCandidate(claim, bytes);
  const int linked = ::link(temp.c_str(), claim.c_str());
  const int error = errno;
  ::unlink(temp.c_str());
  if (linked == 0) return true;
  if (error == EEXIST) return false;
  if (LinksUnsupported(error)) return CreateExclusively(claim, bytes);
  ThrowErrno(error, claim);
}

}  // namespace

std::optional<TShareClaimHolder> ReadShareClaim(const fs::path& sharedFolder) {
  std::ifstream in(sharedFolder / kShareClaimFile, std::ios::binary);
  if (!in) {
    std::error_code error;
    // A claim that exists but cannot be read still holds the data set.
    if (!fs::exists(sharedFolder / kShareClaimFile, error)) return std::nullopt;
    return TShareClaimHolder{};
  }
  TShareClaimHolder holder;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "WORKSTATION") holder.workstation = value;
    if (key == "OPERATOR") holder.opName = value;
    if (key == "USER") holder.user = value;
    if (key == "SINCE") holder.since = value;
    try {
      if (key == "OPCODE") holder.opCode = std::stoi(value);
      if (key == "PID") holder.pid = std::stol(value);
    } catch (const std::exception&) {
    }
  }
  return holder;
}

bool TakeShareClaim(const fs::path& sharedFolder, const TShareClaimHolder& me,
                    TShareClaimHolder& holder) {
  TShareClaimHolder mine = me;
  mine.since = LogTimestamp();
  const fs::path claim = sharedFolder / kShareClaimFile;
  const std::string bytes = ClaimText(mine);
  std::optional<TShareClaimHolder> found;
  // A claim given back between the try and the read is tried again.
  for (int attempt = 0; attempt < 3 && !found; ++attempt) {
    if (CreateClaim(claim, bytes)) return true;
    found = ReadShareClaim(sharedFolder);
  }
  if (!found) return false;
  holder = *found;
  if (me.workstation.empty() || holder.workstation != me.workstation) return false;
  // This workstation's own, left by an earlier run of it: the run now is the one that holds it.
  text::ReplaceFileContents(claim, bytes, text::LinkPolicy::Refuse);
  return true;
}

void DropShareClaim(const fs::path& sharedFolder, const std::string& workstation) {
  const std::optional<TShareClaimHolder> found = ReadShareClaim(sharedFolder);
  if (!found || found->workstation != workstation || workstation.empty()) return;
  std::error_code ignored;
  fs::remove(sharedFolder / kShareClaimFile, ignored);
}

void ClearShareClaim(const fs::path& sharedFolder) {
  std::error_code error;
  fs::remove(sharedFolder / kShareClaimFile, error);
  if (error) throw std::system_error(error, (sharedFolder / kShareClaimFile).string());
}

}  // namespace suirei::db
