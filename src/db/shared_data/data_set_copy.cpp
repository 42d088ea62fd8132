/*
 * Copies a data set's files into another folder so that a file is replaced only by a complete,
 * checked copy. CopyDataSetFiles lists the sources with DataSetFiles. For each file, CopyBeside
 * creates a temporary file beside the target, and CopyContents streams the bytes in chunks, gives
 * the copy the source's permission bits and fsyncs it. The descriptor is then closed with its
 * result checked, and CompareWithSource reads both files back. Only after every file is staged are
 * the temporaries renamed over the targets, then the folder is synced. Failures raised here are
 * std::system_error carrying the errno and the path, and the Fd wrapper closes descriptors on
 * every exit path.
 */
#include "db/shared_data/data_set_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "text/replace_file.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

// One mebibyte: the copy buffer, and the size of each side of the comparison, which reads whole
// chunks with ReadFull so that short reads from one file cannot put the two streams out of step.
constexpr std::size_t kChunk = 1 << 20;

// The errno value goes in the generic category and the path becomes the what() text, so a caller
// can tell which file failed.
[[noreturn]] void Fail(int error, const fs::path& file) {
  throw std::system_error(error, std::generic_category(), file.string());
}

// Closes the descriptor at scope end.
class Fd {
 public:
  // Takes ownership of `fd`; a negative value, as from a failed open, is held but never closed.
  explicit Fd(int fd) : fd_(fd) {}
  // After Close the descriptor is -1, so the destructor does not close it a second time.
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so exactly one object closes a given descriptor.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting what close reports (a delayed write error among them).
  int Close() {
    // The descriptor is marked closed even when close fails, since retrying close on the same
    // number is not done here.
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Retries a read interrupted by a signal; answers 0 only at end of file and throws on any other
// error.
std::size_t ReadSome(int fd, char* buffer, std::size_t size, const fs::path& file) {
  while (true) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Fail(errno, file);
  }
}

// Reads until `size` bytes or the end of the file.
std::size_t ReadFull(int fd, char* buffer, std::size_t size, const fs::path& file) {
  // Short reads are joined until `size` bytes are gathered; fewer come back only at end of file.
  std::size_t total = 0;
  while (total < size) {
    const std::size_t got = ReadSome(fd, buffer + total, size - total, file);
    if (got == 0) break;
    total += got;
  }
  return total;
}

// write may take fewer bytes than asked, so the loop advances by what was taken; an interrupted
// write is retried and any other error throws.
void WriteAll(int fd, const char* data, std::size_t size, const fs::path& file) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail(errno, file);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void CopyContents(const fs::path& source, int target, const fs::path& temp) {
  // The source is opened read-only; its descriptor closes when this function leaves, normally or
  // by exception.
  const Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) Fail(errno, source);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) Fail(errno, source);
  // Masking with 07777 keeps the permission and set-id/sticky bits and drops the file-type bits: a
  // source mode 0100644 gives 0644.
  if (::fchmod(target, st.st_mode & 07777) != 0) Fail(errno, temp);
  std::vector<char> buffer(kChunk);
  // The loop ends when ReadSome answers 0; a zero-byte source writes nothing but still gets its
  // mode and the fsync.
  while (const std::size_t got = ReadSome(in.get(), buffer.data(), buffer.size(), source))
    WriteAll(target, buffer.data(), got, temp);
  // The bytes must reach the disk before the comparison reads them back and before any rename can
  // expose them.
  if (::fsync(target) != 0) Fail(errno, temp);
}

// The copy, read back from the disk, holds exactly the source's bytes.
void CompareWithSource(const fs::path& source, const fs::path& copy) {
  const Fd a(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (a.get() < 0) Fail(errno, source);
  const Fd b(::open(copy.c_str(), O_RDONLY | O_CLOEXEC));
  if (b.get() < 0) Fail(errno, copy);
  std::vector<char> left(kChunk), right(kChunk);
  while (true) {
    const std::size_t got = ReadFull(a.get(), left.data(), kChunk, source);
    const std::size_t other = ReadFull(b.get(), right.data(), kChunk, copy);
    // Unequal counts mean the files differ in length; either case is reported as EIO against the
    // copy.
    if (got != other || !std::equal(left.begin(), left.begin() + got, right.begin()))
      Fail(EIO, copy);
    // Both files reached their end in the same round with equal contents.
    if (got == 0) return;
  }
}

// The copy of `source` under a temporary name beside `target`, complete and checked.
fs::path CopyBeside(const fs::path& source, const fs::path& target) {
  // Receives the name of the file CreateTempFileBeside creates, so the catch below knows what to
  // remove.
  fs::path temp;
  Fd out(text::CreateTempFileBeside(target, temp));
  try {
    CopyContents(source, out.get(), temp);
    // Close is checked because a write error can be reported only at close, e.g. on a network
    // share; after it the destructor does nothing.
    if (out.Close() != 0) Fail(errno, temp);
    CompareWithSource(source, temp);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  return temp;
}

// Done on a best-effort basis: if the folder cannot be opened or synced, nothing is reported. The
// sync makes the renames in the folder durable.
void SyncFolder(const fs::path& folder) {
  const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

// The prefix is the stem plus a dot, so "ldacc.fdb" matches "ldacc.fdb" and "ldacc.log" but not
// "ldacc2.fdb". Errors go into `error` and are not raised: an unreadable folder gives an empty or
// shorter list.
std::vector<fs::path> DataSetFiles(const fs::path& folder, const std::string& dataFile) {
  const std::string prefix = fs::path(dataFile).stem().string() + ".";
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // rfind(prefix, 0) == 0 is a starts-with test; directories and other non-regular entries are
    // skipped.
    if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(error)) files.push_back(entry.path());
  }
  // Sorting the paths gives name order, since all of them share the folder.
  std::sort(files.begin(), files.end());
  return files;
}

int CopyDataSetFiles(const fs::path& from, const fs::path& to, const std::string& dataFile,
                     bool databaseOnly) {
  std::error_code error;
  // Missing parents are created too; a folder that already exists is not an error.
  fs::create_directories(to, error);
  if (error) Fail(error.value(), to);
  std::vector<fs::path> sources = DataSetFiles(from, dataFile);
  if (databaseOnly)
    std::erase_if(sources, [&](const fs::path& file) { return file.filename() != dataFile; });
  std::vector<std::pair<fs::path, fs::path>> staged;  // temporary name, final name
  try {
    for (const fs::path& source : sources) {
      const fs::path target = to / source.filename();
      staged.emplace_back(CopyBeside(source, target), target);
    }
  } catch (...) {
    for (const auto& [temp, target] : staged) ::unlink(temp.c_str());
    throw;
  }
  // Renames run only after every copy is complete and checked.
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (::rename(staged[i].first.c_str(), staged[i].second.c_str()) == 0) continue;
    const int cause = errno;
    // On a failed rename, that temporary and every later one are unlinked, and the error names the
    // target that could not be replaced.
    for (std::size_t rest = i; rest < staged.size(); ++rest) ::unlink(staged[rest].first.c_str());
    Fail(cause, staged[i].second);
  }
  SyncFolder(to);
  // Zero when no file of the set exists in `from`.
  return static_cast<int>(staged.size());
}

}  // namespace suirei::db
