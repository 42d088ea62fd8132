// Copies of a data set's files that land complete or not at all.
#include "db/shared_data/data_set_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "support/testkit.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

std::string RandomBytes(std::size_t size) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataSetCopyTest, CopiesTheFilesOfTheSetAndNothingElse) {
  testkit::ScratchDir scratch;
  const fs::path from = scratch / "sv0001";
  const std::string database = RandomBytes(3 << 20);
  WriteFileBytes(from / "ldacc.fdb", database);
  WriteFileBytes(from / "ldacc.ini", "[DATASTS]\r\nSTATUS=1\r\n");
  WriteFileBytes(from / "ldacc2.fdb", "another data set's");
  WriteFileBytes(from / "notes.txt", "memo");
  fs::create_directories(from / "ldacc.d");
  const fs::path to = scratch / "data" / "0003";

  EXPECT_EQ(CopyDataSetFiles(from, to, "ldacc.fdb"), 2);
  EXPECT_THAT(Names(to), ::testing::ElementsAre("ldacc.fdb", "ldacc.ini")) << "no temporary file";
  EXPECT_EQ(ReadFileBytes(to / "ldacc.fdb"), database);

  // Over an earlier copy.
  WriteFileBytes(from / "ldacc.ini", "[DATASTS]\r\nSTATUS=2\r\n");
  EXPECT_EQ(CopyDataSetFiles(from, to, "ldacc.fdb"), 2);
  EXPECT_EQ(ReadFileBytes(to / "ldacc.ini"), "[DATASTS]\r\nSTATUS=2\r\n");
}

TEST(DataSetCopyTest, AFailedCopyLeavesEveryEarlierFileAsItWas) {
  testkit::ScratchDir scratch;
  const fs::path to = scratch / "small";
  fs::create_directories(to);
  if (::mount("tmpfs", to.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "mounting a file system needs root";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{to};
  WriteFileBytes(to / "ldacc.fdb", "earlier database");
  WriteFileBytes(to / "ldacc.ini", "earlier information");
  // The database fits, the file after it does not: the database must not be replaced either,
  // or the folder would hold a new database with the earlier information.
  const fs::path from = scratch / "shared";
  WriteFileBytes(from / "ldacc.fdb", RandomBytes(64 << 10));
  WriteFileBytes(from / "ldacc.ini", RandomBytes(512 << 10));

  try {
    CopyDataSetFiles(from, to, "ldacc.fdb");
    ADD_FAILURE() << "the copy did not fail";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_space_on_device);
    EXPECT_THAT(error.what(), ::testing::HasSubstr(to.string()));
  }
  EXPECT_EQ(ReadFileBytes(to / "ldacc.fdb"), "earlier database");
  EXPECT_EQ(ReadFileBytes(to / "ldacc.ini"), "earlier information");
  EXPECT_THAT(Names(to), ::testing::ElementsAre("ldacc.fdb", "ldacc.ini")) << "no temporary file";
}

// A source written to while it is copied (the accounting product at work on a shared copy):
// the copy read back differs from it, and nothing replaces the target.
TEST(DataSetCopyTest, ASourceThatChangesDuringTheCopyReplacesNothing) {
  testkit::ScratchDir scratch;
  const fs::path from = scratch / "sv0001";
  WriteFileBytes(from / "ldacc.fdb", RandomBytes(32 << 20));
  const fs::path to = scratch / "0001";
  WriteFileBytes(to / "ldacc.fdb", "earlier database");
  std::atomic<bool> copying{true};
  std::thread writer([&] {
    const int fd = ::open((from / "ldacc.fdb").c_str(), O_WRONLY);
    const off_t size = static_cast<off_t>(fs::file_size(from / "ldacc.fdb"));
    for (std::uint64_t n = 0; copying; ++n)
      for (const off_t at : {off_t{0}, size / 2, size - 8})
        (void)::pwrite(fd, &n, sizeof n, at);
    ::close(fd);
  });
  EXPECT_THROW(CopyDataSetFiles(from, to, "ldacc.fdb"), std::system_error);
  copying = false;
  writer.join();
  EXPECT_EQ(ReadFileBytes(to / "ldacc.fdb"), "earlier database");
  EXPECT_THAT(Names(to), ::testing::ElementsAre("ldacc.fdb")) << "no temporary file";
}

}  // namespace
}  // namespace suirei::db
