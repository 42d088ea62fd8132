/*
 * Tests the letter table for network drives and the lookups built on it. NetworkDriveTable keeps
 * one "letter folder" line per drive, with letters from D to Z and kernel-style escapes, in a
 * file. Each test builds a fresh table over the same file to play a separate run of the program.
 * The tests check that letters stay stable, that bad or unwritable tables raise DriveTableError
 * naming the file and keep their bytes, and that concurrent writers agree. They also check that
 * NetworkDrives, DriveLetterOf and SharedDataArea answer from SUIREI_NETWORK_DRIVES and the table
 * under SUIREI_COMMON_APPDATA.
 */
#include "platform/network_drives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/network_file_system.h"
#include "support/testkit.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;
using suirei::testkit::ReadFileBytes;
using suirei::testkit::ScopedEnv;
using suirei::testkit::ScratchDir;
using suirei::testkit::WriteFileBytes;
using ::testing::HasSubstr;

// Renders drives as "D=/mnt/office E=/mnt/nas" with one space between entries, so a whole table
// can be compared as one string.
std::string Letters(const std::vector<NetworkDrive>& drives) {
  std::string text;
  for (const auto& d : drives)
    text += std::string(text.empty() ? "" : " ") + d.Letter + "=" + d.Folder.string();
  return text;
}

// Returns the message of a DriveTableError thrown by the action, or an empty string when nothing
// is thrown; any other exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DriveTableError& error) {
    return error.what();
  }
  return "";
}

TEST(DriveTable, LettersAreGivenOnceAndStayWhileDrivesComeAndGo) {
  ScratchDir scratch;
  const fs::path file = scratch / "state/network-drives";  // the folder is made when needed
  EXPECT_EQ(NetworkDriveTable(file).Read(), std::vector<NetworkDrive>{});

  // Each step is a separate run of the program: a new table object over the same file.
  const struct Step {
    // The folders one run sees mounted; table is the whole table expected after that run,
    // including the letters of folders no longer mounted.
    std::vector<fs::path> current;
    const char* table;
  } steps[] = {
      {{"/mnt/office", "/mnt/nas/"}, "D=/mnt/office E=/mnt/nas"},
      {{"/mnt/nas", "/mnt/office"}, "D=/mnt/office E=/mnt/nas"},                // other order
      {{"/mnt/nas"}, "D=/mnt/office E=/mnt/nas"},                               // office unmounted
      {{"/mnt/backup", "/mnt/nas"}, "D=/mnt/office E=/mnt/nas F=/mnt/backup"},  // never D
      {{"/mnt/office", "/mnt/backup"}, "D=/mnt/office E=/mnt/nas F=/mnt/backup"},
      {{"/mnt/office/sub"}, "D=/mnt/office E=/mnt/nas F=/mnt/backup G=/mnt/office/sub"},
  };
  // Assign returns the full table, not just the current drives, and a later Read must show the
  // same. The trailing slash of "/mnt/nas/" is dropped, and /mnt/office/sub gets its own letter G
  // even though it lies under D.
  for (const auto& step : steps) {
    EXPECT_EQ(Letters(NetworkDriveTable(file).Assign(step.current)), step.table);
    EXPECT_EQ(Letters(NetworkDriveTable(file).Read()), step.table);
  }

  // Written once: a run that finds every drive recorded leaves the file alone.
  struct stat before {
  }, after{};
  // An unchanged inode shows that Assign did not replace the file when every drive was already
  // recorded.
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  NetworkDriveTable(file).Assign({"/mnt/nas", "/mnt/office"});
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_THAT(ReadFileBytes(file), HasSubstr("\nD /mnt/office\nE /mnt/nas\n"));
}

TEST(DriveTable, FoldersWithBlanksBackslashesAndJapaneseComeBackAsTheyWere) {
  ScratchDir scratch;
  const fs::path file = scratch / "network-drives";
  // Each folder holds a blank, a control character, a backslash, a quote or a hash, which could
  // split or end a line if unescaped; all must come back byte for byte with letters D, E, F, G and
  // H in the given order.
  const std::vector<fs::path> odd = {"/mnt/経理 共有", "/mnt/tab\there", "/mnt/line\nbreak",
                                     "/mnt/back\\slash", "/mnt/\"quoted\" #1"};
  NetworkDriveTable(file).Assign(odd);
  const auto drives = NetworkDriveTable(file).Read();
  ASSERT_EQ(drives.size(), odd.size());
  for (std::size_t i = 0; i < odd.size(); ++i) {
    EXPECT_EQ(drives[i].Letter, static_cast<char>('D' + i));
    EXPECT_EQ(drives[i].Folder, odd[i]);
  }
  // A blank is stored as the octal escape \040, as in the kernel's mount table, so each line keeps
  // exactly two fields.
  EXPECT_THAT(ReadFileBytes(file), HasSubstr("D /mnt/経理\\040共有\n"));
}

TEST(DriveTable, WhenDToZAreGivenANewDriveIsToldAndNothingChanges) {
  ScratchDir scratch;
  const fs::path file = scratch / "network-drives";
  std::vector<fs::path> folders;
  for (char c = 'D'; c <= 'Z'; ++c) folders.push_back(fs::path("/mnt/share") += std::string(1, c));
  EXPECT_EQ(NetworkDriveTable(file).Assign(folders).back(), (NetworkDrive{'Z', "/mnt/shareZ"}));
  const std::string full = ReadFileBytes(file);

  // /mnt/shareD already has its letter, so only /mnt/one-too-many needs a new one; the error names
  // that folder, the D～Z range and the table file, and the file keeps its bytes.
  const std::string message = ErrorOf([&] {
    NetworkDriveTable(file).Assign({"/mnt/shareD", "/mnt/one-too-many"});
  });
  EXPECT_THAT(message, HasSubstr("/mnt/one-too-many"));
  EXPECT_THAT(message, HasSubstr("D～Z"));
  EXPECT_THAT(message, HasSubstr(file.string()));
  EXPECT_EQ(ReadFileBytes(file), full);

  // Deleting a line frees its letter, as the message says.
  std::string freed = full;
  // Removing F's line by hand leaves a gap inside the range, and the next new folder takes that
  // freed F.
  freed.erase(freed.find("F /mnt/shareF\n"), std::string("F /mnt/shareF\n").size());
  WriteFileBytes(file, freed);
  EXPECT_THAT(Letters(NetworkDriveTable(file).Assign({"/mnt/one-too-many"})),
              HasSubstr("F=/mnt/one-too-many"));
}

TEST(DriveTable, ATableThatIsNotADriveTableIsNamedWithItsLineAndKept) {
  ScratchDir scratch;
  const fs::path file = scratch / "network-drives";
  const struct Case {
    const char* text;
    const char* reason;  // "" for a table written by hand that reads as meant
    const char* drives;  // what a readable table holds after a new drive was added
  } cases[] = {
      {"# comment\n\nD /mnt/a\r\ne /mnt/b\n", "", "D=/mnt/a E=/mnt/b F=/mnt/new"},
      {"E /mnt/a \t\nD /mnt/経理 共有\\040\n", "", "D=/mnt/経理 共有  E=/mnt/a F=/mnt/new"},
      {"D /mnt/a\nC /mnt/b\n", "2 行目", ""},  // C is the system's own letter, never a share
      {"1 /mnt/a\n", "1 行目", ""},
      {"D/mnt/a\n", "1 行目", ""},
      {"D \n", "1 行目", ""},
      {"D mnt/a\n", "絶対パス", ""},
      {"D /mnt/a\nD /mnt/b\n", "ドライブ文字 D が二度", ""},
      {"D /mnt/a\nE /mnt/a/\n", "/mnt/a/ が二度", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFileBytes(file, c.text);
    const std::string message = ErrorOf([&] { NetworkDriveTable(file).Assign({"/mnt/new"}); });
    // An empty reason marks a readable table: Assign must not throw, and the table read back lists
    // the hand-written lines by letter plus F for /mnt/new. Case two shows that blanks and a tab
    // at a line's end are dropped, while an escaped \040 at the end is kept.
    if (*c.reason == '\0') {
      EXPECT_EQ(message, "");
      EXPECT_EQ(Letters(NetworkDriveTable(file).Read()), c.drives);
      continue;
    }
    // A refused table must keep its exact bytes, and its message must carry both the file path and
    // the case's reason text.
    EXPECT_THAT(message, HasSubstr(file.string()));
    EXPECT_THAT(message, HasSubstr(c.reason));
    EXPECT_EQ(ReadFileBytes(file), c.text);
  }

  // With a directory where the file should be, even Read throws DriveTableError instead of giving
  // an empty table.
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_THAT(ErrorOf([&] { NetworkDriveTable(file).Read(); }), HasSubstr("を読み込めません"));
}

// Root may write anywhere: the ordinary user's view is taken in a child that becomes "nobody".
int RunAsOrdinaryUser(const std::function<int()>& action) {
  // Runs the action in a forked child and returns its exit code. Under root the child first
  // switches to group and user 65534. Code 99 means that switch failed and 98 that the child did
  // not exit normally, so actions must return other values.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(DriveTable, ATableThatCannotBeWrittenIsToldOnlyWhenALetterIsNeeded) {
  ScratchDir scratch;
  // Others may read and enter the scratch folder but not write it, so the child running as another
  // user can read the table yet cannot create or replace files beside it.
  fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  const fs::path file = scratch / "network-drives";
  NetworkDriveTable(file).Assign({"/mnt/office"});
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = ReadFileBytes(file);

  // 0: read-only and complete works; 1: a new drive is refused with the file's name.
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              // With only the recorded folder, Assign must succeed without writing. The child
              // returns 2 if it does not, and 1 if the refusal for /mnt/new lacks the
              // write-failure text or the path.
              if (Letters(NetworkDriveTable(file).Assign({"/mnt/office"})) != "D=/mnt/office")
                return 2;
              const std::string message =
                  ErrorOf([&] { NetworkDriveTable(file).Assign({"/mnt/new"}); });
              return message.find("に書き込めません") != std::string::npos &&
                             message.find(file.string()) != std::string::npos
                         ? 0
                         : 1;
            }),
            0);
  EXPECT_EQ(ReadFileBytes(file), before);

  // A folder that cannot be made: the table's place is a file.
  WriteFileBytes(scratch / "plain", "x");
  EXPECT_THAT(
      ErrorOf([&] { NetworkDriveTable(scratch / "plain" / "network-drives").Assign({"/mnt/a"}); }),
      HasSubstr("に書き込めません"));
}

// Programs that meet new drives at the same moment: every one gets its letter recorded, and
// they agree on the letter of the drive they all see.
TEST(DriveTable, ConcurrentWritersNeverLoseOrShareALetter) {
  ScratchDir scratch;
  const fs::path file = scratch / "network-drives";
  constexpr int kWriters = 12;
  // A read on the pipe returns only once every write end is closed. The parent closes its own ends
  // after forking all twelve children, so they all start together.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      if (::read(gate[0], &byte, 1) < 0) _exit(3);  // all start when the gate closes
      try {
        // Each child asks for the shared folder plus one of its own. It exits 0 when its own
        // folder got a letter, 1 when that folder is missing from the returned table, and 2 when
        // Assign threw.
        const auto drives =
            NetworkDriveTable(file).Assign({"/mnt/common", "/mnt/own" + std::to_string(i)});
        const bool own = std::any_of(drives.begin(), drives.end(), [&](const NetworkDrive& d) {
          return d.Folder == "/mnt/own" + std::to_string(i);
        });
        ::_exit(own ? 0 : 1);
      } catch (...) {
        ::_exit(2);
      }
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto drives = NetworkDriveTable(file).Read();  // reading also refuses a shared letter
  // Thirteen drives: /mnt/common recorded once, whichever child got there first, and one for each
  // child's own folder.
  EXPECT_EQ(drives.size(), kWriters + 1u) << Letters(drives);
  for (int i = 0; i < kWriters; ++i)
    EXPECT_TRUE(std::any_of(drives.begin(), drives.end(), [&](const NetworkDrive& d) {
      return d.Folder == "/mnt/own" + std::to_string(i);
    })) << i;
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 2)
      << "only the table and its lock file";
}

// The override names drives by folder; they get letters in the machine's table and answer for
// every folder inside them.
TEST(NetworkDrives, OverrideFoldersAreDrivesWithLettersAndSharedDataAreas) {
  ScratchDir scratch;
  const fs::path officeShare = scratch / "事務所 共有", nas = scratch / "nas",
                 inner = nas / "inner", local = scratch / "local";
  for (const auto& f : {officeShare / "ledorazaimu" / "sv0001", nas, inner / "ledorazaimu", local})
    fs::create_directories(f);
  fs::create_directory_symlink(nas, scratch / "link-to-nas");
  ScopedEnv appdata("SUIREI_COMMON_APPDATA", (scratch / "appdata").c_str());
  // The override is a colon-separated list. The relative entry and the empty one between two
  // colons are skipped, the link resolves to nas and adds no second drive, and inner's trailing
  // slash is dropped, leaving three drives in list order.
  const std::string overrides = officeShare.string() + ":relative/ignored::" + nas.string() + ":" +
                                (scratch / "link-to-nas").string() + ":" + inner.string() + "/";
  ScopedEnv network("SUIREI_NETWORK_DRIVES", overrides.c_str());

  std::vector<NetworkDrive> ours;  // the machine's real network mounts may come first
  for (const auto& d : NetworkDrives())
    if (LiesInside(d.Folder, scratch.path())) ours.push_back(d);
  ASSERT_EQ(ours.size(), 3u) << Letters(ours);
  const char office = ours[0].Letter, nasLetter = ours[1].Letter, innerLetter = ours[2].Letter;
  EXPECT_EQ(ours[0].Folder, officeShare);
  EXPECT_EQ(ours[1].Folder, nas);
  EXPECT_EQ(ours[2].Folder, inner);
  EXPECT_TRUE(fs::exists(DriveTablePath()));
  // The table lives at suirei/network-drives under SUIREI_COMMON_APPDATA, and NetworkDrives
  // created it.
  EXPECT_EQ(DriveTablePath(), scratch / "appdata" / "suirei" / "network-drives");

  EXPECT_EQ(DriveLetterOf(officeShare / "ledorazaimu" / "sv0001"), office);
  EXPECT_EQ(DriveLetterOf(nas / "x"), nasLetter);
  EXPECT_EQ(DriveLetterOf(scratch / "link-to-nas" / "x"), nasLetter);
  EXPECT_EQ(DriveLetterOf(inner / "ledorazaimu"), innerLetter);  // the innermost drive
  EXPECT_EQ(DriveLetterOf(local), std::nullopt);
  // scratch/nasty begins with the characters of scratch/nas but is not inside it, so it has no
  // letter.
  EXPECT_EQ(DriveLetterOf(scratch / "nasty"), std::nullopt);
  EXPECT_EQ(DriveFolder(static_cast<char>(office + 'a' - 'A')), officeShare);
  EXPECT_EQ(DriveFolder('C'), std::nullopt);

  EXPECT_TRUE(LiesOnNetworkDrive(officeShare / "ledorazaimu"));
  EXPECT_TRUE(LiesOnNetworkDrive(scratch / "link-to-nas"));
  EXPECT_FALSE(LiesOnNetworkDrive(local));

  // The area name may use backslashes as separators, including leading and trailing ones; each one
  // inside becomes a path level, and an empty name gives the drive folder itself.
  EXPECT_EQ(SharedDataArea(officeShare, "ledorazaimu"), officeShare / "ledorazaimu");
  EXPECT_EQ(SharedDataArea(officeShare, "\\ledorazaimu\\"), officeShare / "ledorazaimu");
  EXPECT_EQ(SharedDataArea(officeShare, "a\\b"), officeShare / "a" / "b");
  EXPECT_EQ(SharedDataArea(officeShare, ""), officeShare);
  std::vector<NetworkDrive> withArea;
  for (const auto& d : DrivesWithSharedDataArea("ledorazaimu"))
    if (LiesInside(d.Folder, scratch.path())) withArea.push_back(d);
  // Only the office share and inner hold a ledorazaimu folder, so nas is left out even though
  // inner lies under it.
  EXPECT_EQ(Letters(withArea), Letters({ours[0], ours[2]}));
  EXPECT_EQ(ServerFolderName(1), "sv0001");
  EXPECT_EQ(ServerFolderName(8), "sv0008");
  EXPECT_EQ(ServerFolderName(12345), "sv12345");

  // Another run after the office share went away: its letter is still its own.
  ScopedEnv fewer("SUIREI_NETWORK_DRIVES", nas.c_str());
  // With the office share gone from the override, its letter still comes from the table, yet
  // LiesOnNetworkDrive now says it is not on a current drive.
  EXPECT_EQ(DriveLetterOf(officeShare / "ledorazaimu"), office);
  EXPECT_EQ(DriveLetterOf(nas), nasLetter);
  EXPECT_FALSE(LiesOnNetworkDrive(officeShare));
}

// A machine whose table only an administrator may write: the known drives keep answering when
// a new share appears; listing every drive tells why it cannot.
TEST(NetworkDrives, ANewDriveThatCannotBeRecordedDoesNotHideTheKnownOnes) {
  ScratchDir scratch;
  fs::permissions(scratch.path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path known = scratch / "known", added = scratch / "added";
  fs::create_directories(known / "ledorazaimu");
  fs::create_directories(added);
  ScopedEnv appdata("SUIREI_COMMON_APPDATA", (scratch / "appdata").c_str());
  {
    ScopedEnv network("SUIREI_NETWORK_DRIVES", known.c_str());
    ASSERT_TRUE(DriveLetterOf(known));
  }
  const char letter = *DriveLetterOf(known);
  const std::string overrides = known.string() + ":" + added.string();
  ScopedEnv network("SUIREI_NETWORK_DRIVES", overrides.c_str());
  const std::string before = ReadFileBytes(DriveTablePath());

  // In the child, lookups for the recorded drive must still answer (codes 1 and 2 tell which
  // failed). NetworkDrives, which must record added, has to throw a DriveTableError with the
  // write-failure text: 3 means the text differed and 4 that nothing was thrown.
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              if (DriveLetterOf(known / "ledorazaimu") != letter) return 1;
              if (DriveFolder(letter) != known) return 2;
              try {
                NetworkDrives();
              } catch (const DriveTableError& error) {
                return std::string(error.what()).find("に書き込めません") != std::string::npos ? 0
                                                                                               : 3;
              }
              return 4;
            }),
            0);
  EXPECT_EQ(ReadFileBytes(DriveTablePath()), before);
}

}  // namespace
}  // namespace suirei::platform
