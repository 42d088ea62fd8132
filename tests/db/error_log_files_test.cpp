// The running logs: rotated at their size, by processes that write at the same moment.

#include "db/errors/error_log_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/testkit.h"

namespace suirei::db {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& file) {
  return fs::exists(file) ? SplitLines(testkit::ReadFileBytes(file)) : std::vector<std::string>{};
}

// A log just short of its size, and writers released at the same instant: exactly one of them
// renames it, and every entry is whole, in the new log or in the one before it, none lost in
// the rename (a second rename would put the fresh log over the full one), none twice.
TEST(ErrorLogFilesTest, ProcessesWritingAtOnceRotateTheLogWithoutLosingAnEntry) {
  constexpr int kWriters = 8, kEntries = 20, kRounds = 40, kEarlier = 200;
  constexpr std::size_t kEntryBytes = 48;  // with CR LF
  // Room for less than one entry more, and more than all the writers add after the rotation.
  constexpr std::uintmax_t kRotateAt = kEarlier * kEntryBytes + 20;
  static_assert(kWriters * kEntries * kEntryBytes < kRotateAt);
  const std::string padding(kEntryBytes - 2 - 8, 'x');
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const testkit::ScratchDir scratch;
    const fs::path log = scratch / "ErrFbAccess.log";
    std::string earlier;
    for (int e = 0; e < kEarlier; ++e) {
      char entry[16];
      std::snprintf(entry, sizeof entry, "old-%03d,", e);
      earlier += entry + padding + "\r\n";
    }
    testkit::WriteFileBytes(log, earlier);
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t child = fork();
      if (child == 0) {
        close(release[1]);
        char go;
        if (read(release[0], &go, 1) != 0) _exit(3);  // the end of file is the start signal
        for (int e = 0; e < kEntries; ++e) {
          char entry[16];
          std::snprintf(entry, sizeof entry, "w%02d-%03d,", w, e);
          AppendLogLines(log, {entry + padding}, kRotateAt);
        }
        _exit(0);
      }
      writers.push_back(child);
    }
    close(release[0]);
    close(release[1]);
    for (const pid_t child : writers) {
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> seen;
    std::vector<std::string> all = Entries(log);
    const std::vector<std::string> older = Entries(fs::path(log.string() + ".1"));
    all.insert(all.end(), older.begin(), older.end());
    for (const std::string& line : all) {
      EXPECT_EQ(line.size(), kEntryBytes - 2) << "a torn entry: " << line;
      EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    }
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kEarlier + kWriters * kEntries))
        << "entries lost";
    EXPECT_EQ(older.size(), static_cast<std::size_t>(kEarlier)) << "the full log moved whole";
  }
}

}  // namespace
}  // namespace suirei::db
