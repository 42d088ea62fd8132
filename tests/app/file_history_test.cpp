// The journal of written files: records come back as written; writers in many processes at
// once, round after round, lose none and leave only whole lines; a line a killed writer left
// unfinished is skipped by readers and dropped by the next writer; the earlier file of a
// statement is found, and its bytes are kept under their digest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/history/file_history.h"
#include "core/sha256.h"
#include "support/testkit.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

TWrittenFile Record(const std::string& folder, int lastSlot, const std::string& time,
                    const std::string& sha = "aa") {
  TWrittenFile r;
  r.time = time;
  r.how = "generate";
  r.dataFolder = folder;
  r.company = "翠嶺工業株式会社";
  r.accountingFrom = "20240401";
  r.accountingTo = "20250331";
  r.firstSlot = 1;
  r.lastSlot = lastSlot;
  r.path = "/home/keiri/概況書 \"1\".xml";
  r.sha256 = sha;
  return r;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileHistoryTest, RecordsComeBackAsWrittenAndTheEarlierFileIsFound) {
  const testkit::ScratchDir scratch;
  const fs::path journal = HistoryJournalPath(scratch.path());
  EXPECT_TRUE(ReadWrittenFiles(journal).empty()) << "no journal yet";
  const TWrittenFile first = Record("/data/0001", 16, "2026-12-01T09:00:00+09:00", "s1");
  const TWrittenFile other = Record("/data/0002", 16, "2026-12-02T09:00:00+09:00", "s2");
  const TWrittenFile shorter = Record("/data/0001", 4, "2026-12-03T09:00:00+09:00", "s3");
  const TWrittenFile second = Record("/data/0001", 16, "2026-12-04T09:00:00+09:00", "s4");
  for (const TWrittenFile& r : {first, other, shorter, second}) AppendWrittenFile(journal, r);
  const std::vector<TWrittenFile> records = ReadWrittenFiles(journal);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(RecordJson(records[0]), RecordJson(first));
  EXPECT_EQ(PreviousOf(records, second)->sha256, "s1") << "same data set and period only";
  EXPECT_FALSE(PreviousOf(records, first).has_value());
  EXPECT_EQ(RecordOf(records, second.path, "s4")->time, second.time);
  EXPECT_FALSE(RecordOf(records, second.path, "edited").has_value());

  StoreWrittenCopy(scratch.path(), Sha256Hex("<REPORT/>"), "<REPORT/>");
  EXPECT_EQ(WrittenCopy(scratch.path(), Sha256Hex("<REPORT/>")), "<REPORT/>");
  EXPECT_FALSE(WrittenCopy(scratch.path(), Sha256Hex("other")).has_value());
}

// What a writer killed in the middle of its line would leave: the readers skip it, the next
// writer cuts it off before its own line.
TEST(FileHistoryTest, AnUnfinishedLineIsSkippedAndDroppedByTheNextWriter) {
  const testkit::ScratchDir scratch;
  const fs::path journal = HistoryJournalPath(scratch.path());
  AppendWrittenFile(journal, Record("/data/0001", 16, "t1"));
  const std::string whole = RecordJson(Record("/data/0001", 16, "t2"));
  std::ofstream(journal, std::ios::app | std::ios::binary) << whole.substr(0, whole.size() / 2);
  EXPECT_EQ(ReadWrittenFiles(journal).size(), 1u);
  AppendWrittenFile(journal, Record("/data/0001", 16, "t3"));
  const std::vector<std::string> lines = Lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(ReadWrittenFiles(journal).back().time, "t3");
}

// A disk that fills in the middle of a record: the record is refused, and nothing of it is left.
TEST(FileHistoryTest, ARecordThatDoesNotFitLeavesNothingOfItself) {
  const testkit::ScratchDir scratch;
  const fs::path small = scratch / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=8k") != 0)
    GTEST_SKIP() << "mounting a file system needs root";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  const fs::path journal = HistoryJournalPath(small);
  int written = 0;
  try {
    for (; written < 1000; ++written)
      AppendWrittenFile(journal, Record("/data/0001", 16, "t" + std::to_string(written)));
    FAIL() << "the disk never filled";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOSPC) << error.what();
  }
  const std::vector<std::string> lines = Lines(journal);
  EXPECT_EQ(lines.size(), static_cast<size_t>(written));
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(testkit::ReadFileBytes(journal).back(), '\n') << "the journal ends with a whole line";
}

// Writers in separate processes at once (users and workstations on one installation), and
// writers killed at any moment: every record of a writer that finished is there, once, and the
// journal holds only whole lines.
TEST(FileHistoryTest, ManyWritersAtOnceAndKilledWritersLeaveOnlyWholeRecords) {
  const testkit::ScratchDir scratch;
  const fs::path journal = HistoryJournalPath(scratch.path());
  constexpr int kRounds = 10, kWriters = 6, kRecords = 40;
  std::set<std::string> expected;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters + 1; ++w) {
      const pid_t pid = fork();
      if (pid == 0) {
        // The last writer of a round goes on until it is killed.
        for (int i = 0; w == kWriters || i < kRecords; ++i)
          AppendWrittenFile(journal, Record("/data/0001", 16,
                                            std::to_string(round) + "/" + std::to_string(w) +
                                                "/" + std::to_string(i)));
        _exit(0);
      }
      writers.push_back(pid);
    }
    for (int w = 0; w < kWriters; ++w) {
      int status = 0;
      waitpid(writers[w], &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      for (int i = 0; i < kRecords; ++i)
        expected.insert(std::to_string(round) + "/" + std::to_string(w) + "/" +
                        std::to_string(i));
    }
    kill(writers.back(), SIGKILL);
    waitpid(writers.back(), nullptr, 0);
  }
  std::set<std::string> seen;
  size_t records = 0;
  for (const TWrittenFile& r : ReadWrittenFiles(journal)) {
    ++records;
    if (expected.count(r.time)) {
      EXPECT_TRUE(seen.insert(r.time).second) << "twice: " << r.time;
    }
  }
  EXPECT_EQ(seen, expected);
  for (const std::string& line : Lines(journal)) ASSERT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_GT(records, expected.size()) << "the killed writers' finished records are kept too";
}

}  // namespace
}  // namespace suirei::app
