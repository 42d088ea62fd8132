#include "app/history/file_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/sha256.h"
#include "text/replace_file.h"

namespace suirei::app {
namespace {

using nlohmann::json;

[[noreturn]] void ThrowFileError(const std::filesystem::path& file, const char* what) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + " " + file.string());
}

struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// A killed writer may have left part of a line at the end: cut back to the last whole line, so
// that the record appended now starts a line of its own.
void DropUnfinishedLine(int fd, const std::filesystem::path& journal) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) ThrowFileError(journal, "cannot read");
  off_t end = status.st_size;
  char last = '\n';
  while (end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last != '\n') --end;
  if (end != status.st_size && ::ftruncate(fd, end) != 0) ThrowFileError(journal, "cannot write");
}

json ToJson(const TWrittenFile& r) {
  return {{"time", r.time},
          {"how", r.how},
          {"operator", r.operatorCode},
          {"workstation", r.workstation},
          {"user", r.user},
          {"dataFolder", r.dataFolder},
          {"dataCode", r.dataCode},
          {"dataName", r.dataName},
          {"company", r.company},
          {"fiscalYear", r.fiscalYear},
          {"accountingFrom", r.accountingFrom},
          {"accountingTo", r.accountingTo},
          {"period", r.period},
          {"firstSlot", r.firstSlot},
          {"lastSlot", r.lastSlot},
          {"taxBasis", r.taxBasis},
          {"path", r.path},
          {"sha256", r.sha256},
          {"size", r.size},
          {"version", r.version}};
}

TWrittenFile FromJson(const json& j) {
  TWrittenFile r;
  r.time = j.at("time");
  r.how = j.value("how", "");
  r.operatorCode = j.value("operator", "");
  r.workstation = j.value("workstation", "");
  r.user = j.value("user", "");
  r.dataFolder = j.at("dataFolder");
  r.dataCode = j.value("dataCode", "");
  r.dataName = j.value("dataName", "");
  r.company = j.value("company", "");
  r.fiscalYear = j.value("fiscalYear", "");
  r.accountingFrom = j.value("accountingFrom", "");
  r.accountingTo = j.value("accountingTo", "");
  r.period = j.value("period", "");
  r.firstSlot = j.value("firstSlot", 0);
  r.lastSlot = j.value("lastSlot", 0);
  r.taxBasis = j.value("taxBasis", "");
  r.path = j.at("path");
  r.sha256 = j.at("sha256");
  r.size = j.value("size", std::uintmax_t{0});
  r.version = j.value("version", "");
  return r;
}

}  // namespace

bool TWrittenFile::SameStatement(const TWrittenFile& other) const {
  return dataFolder == other.dataFolder && accountingFrom == other.accountingFrom &&
         accountingTo == other.accountingTo && firstSlot == other.firstSlot &&
         lastSlot == other.lastSlot;
}

std::filesystem::path HistoryJournalPath(const std::filesystem::path& logFolder) {
  return logFolder / "suirei-rendo-history.jsonl";
}

std::string RecordJson(const TWrittenFile& record) { return ToJson(record).dump(); }

namespace {

std::filesystem::path CopyFolder(const std::filesystem::path& logFolder) {
  return logFolder / "suirei-rendo-history";
}

std::filesystem::path CopyPath(const std::filesystem::path& logFolder, const std::string& sha256) {
  return CopyFolder(logFolder) / (sha256 + ".xml");
}

}  // namespace

void StoreWrittenCopy(const std::filesystem::path& logFolder, const std::string& sha256,
                      std::string_view bytes) {
  const std::filesystem::path folder = CopyFolder(logFolder);
  // Every user of the installation keeps copies here: a new folder takes the log folder's mode
  // (group-writable and set-group-ID where a group shares the installation).
  if (::mkdir(folder.c_str(), 0777) == 0) {
    struct stat parent {};
    if (::stat(logFolder.c_str(), &parent) == 0) ::chmod(folder.c_str(), parent.st_mode & 07777);
  } else if (errno != EEXIST) {
    ThrowFileError(folder, "cannot create");
  }
  const std::filesystem::path copy = CopyPath(logFolder, sha256);
  std::error_code ignored;
  if (std::filesystem::exists(copy, ignored)) return;
  text::ReplaceFileContents(copy, bytes, text::LinkPolicy::Refuse);
}

std::optional<std::string> WrittenCopy(const std::filesystem::path& logFolder,
                                       const std::string& sha256) {
  std::ifstream in(CopyPath(logFolder, sha256), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (Sha256Hex(bytes) != sha256) return std::nullopt;
  return bytes;
}

void AppendWrittenFile(const std::filesystem::path& journal, const TWrittenFile& record) {
  const std::string line = RecordJson(record) + "\n";
  // Mode 0666 less the umask; in a folder a group shares, the group's too (as the logs).
  const OpenFile file{::open(journal.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
  if (file.fd < 0) ThrowFileError(journal, "cannot write");
  ::flock(file.fd, LOCK_EX);  // released with the descriptor
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) ThrowFileError(journal, "cannot write");
  if (status.st_size == 0) text::ShareWithFolderGroup(file.fd, journal.parent_path());
  DropUnfinishedLine(file.fd, journal);
  if (::fstat(file.fd, &status) != 0) ThrowFileError(journal, "cannot write");
  // One write for the whole line; should the disk fill in the middle of it, the part written
  // goes again, and the journal stays a file of whole lines.
  const ssize_t written = ::write(file.fd, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    const int error = written < 0 ? errno : ENOSPC;
    if (::ftruncate(file.fd, status.st_size) != 0) {
      // Nothing more to do: the next writer drops the unfinished line.
    }
    errno = error;
    ThrowFileError(journal, "cannot write");
  }
}

std::vector<TWrittenFile> ReadWrittenFiles(const std::filesystem::path& journal) {
  std::vector<TWrittenFile> records;
  std::error_code missing;
  if (!std::filesystem::exists(journal, missing)) return records;
  std::ifstream in(journal, std::ios::binary);
  if (!in) ThrowFileError(journal, "cannot read");
  for (std::string line; std::getline(in, line);) {
    if (in.eof()) break;  // a line without its end is a record still being written, or torn
    const json parsed = json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) continue;
    try {
      records.push_back(FromJson(parsed));
    } catch (const json::exception&) {
      // A record of another shape (a later version's, damaged): skipped, not fatal.
    }
  }
  return records;
}

std::optional<TWrittenFile> PreviousOf(const std::vector<TWrittenFile>& records,
                                       const TWrittenFile& file) {
  std::optional<TWrittenFile> previous;
  for (const TWrittenFile& record : records) {
    if (record.time == file.time && record.path == file.path && record.sha256 == file.sha256)
      return previous;
    if (record.SameStatement(file)) previous = record;
  }
  return previous;
}

std::optional<TWrittenFile> RecordOf(const std::vector<TWrittenFile>& records,
                                     const std::filesystem::path& path, const std::string& sha256) {
  for (auto record = records.rbegin(); record != records.rend(); ++record)
    if (record->path == path.string() && record->sha256 == sha256) return *record;
  return std::nullopt;
}

std::string HistoryTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string stamp = text;
  if (stamp.size() > 5) stamp.insert(stamp.size() - 2, ":");  // +0900 as +09:00
  return stamp;
}

}  // namespace suirei::app
