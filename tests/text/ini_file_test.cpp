/*
 * Tests IniFile against real files in a scratch folder made for each test. Fixtures are written as
 * CP932 from UTF-8 and compared byte for byte after UpdateFile. The fixture's helpers write files,
 * list the folder and, for permission cases, run code in a child as an unprivileged user. The
 * cases cover parsing rules, case-insensitive names, integers and flags, rewriting in place,
 * length cuts on character boundaries, refused encodings and values, links, and failed writes.
 */
#include "text/ini_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "text/cp932.h"

namespace suirei::text {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "ini_file_test.XXXXXX").string();
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the name of the created
    // folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Restores the owner's permissions on locked.ini, which two tests strip; when there is no such
    // file, the error is ignored.
    fs::permissions(dir_ / "locked.ini", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path PathOf(const std::string& name) const { return dir_ / name; }

  // Runs `body` in a child process as an ordinary user and answers its result (or -1 when the
  // child did not end normally). Root reads and writes every file whatever its mode, and the
  // tests often run as root: there the child becomes "nobody", owning the folder and its files
  // as an ordinary user owns their own.
  int AsOrdinaryUser(const std::function<int()>& body) const {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
      EXPECT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
      // The group is set first, because once the user ID is nobody the process can no longer
      // change its group; exit code 99 marks a failed switch.
      if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(99);
      ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Writes the UTF-8 text as CP932, so fixtures read as what they mean.
  fs::path WriteCp932(const std::string& name, const std::string& utf8) {
    return WriteBytes(name, Utf8ToCp932(utf8));
  }

  fs::path WriteBytes(const std::string& name, const std::string& bytes) {
    // A temporary stream, so it is closed and its bytes flushed before the path is returned.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// 表 and ソ end in 0x5C "\", ゼ and ゾ in 0x5B "[" and 0x5D "]": a parser of the raw bytes
// would take them for escapes or section brackets.
TEST_F(IniFileTest, JapaneseNamesWhoseTrailBytesLookLikeSyntax) {
  auto path = WriteCp932("a.ini",
                         "[ソ表]\r\n"
                         "ソフト=表示\r\n"
                         "[ゼゾ]\r\n"
                         "ゾーン=[ゼ]\r\n"
                         "[UG_主要科目]\r\n"
                         "URIAGE_SYUUNYUUDAKA=4111,4112,\r\n");
  IniFile ini(path);
  EXPECT_TRUE(ini.FileExists());
  // Section and key names come back as the file spells them, in file order.
  EXPECT_THAT(ini.Sections(), ElementsAre("ソ表", "ゼゾ", "UG_主要科目"));
  EXPECT_EQ(ini.ReadString("ソ表", "ソフト", "-"), "表示");
  EXPECT_EQ(ini.ReadString("ゼゾ", "ゾーン", "-"), "[ゼ]");
  // Lowercase lookups find uppercase names, so section and key matching ignores ASCII case.
  EXPECT_EQ(ini.ReadString("ug_主要科目", "uriage_syuunyuudaka", "-"), "4111,4112,");
  EXPECT_THAT(ini.Keys("ソ表"), ElementsAre("ソフト"));
}

TEST_F(IniFileTest, LinesAsThePlatformReadsThem) {
  auto path = WriteCp932("a.ini",
                         "; written by hand\n"
                         "stray=before any section\n"
                         "[ Local ]\n"
                         "  HostName  =  server 1  \n"
                         "no equals sign here\n"
                         "; COMMENT=not a key\n"
                         "\n"
                         "Quoted=\"C:\\data\"\n"
                         "Dup=first\n"
                         "DUP=second\n"
                         "Empty=\n");
  IniFile ini(path);
  EXPECT_THAT(ini.Sections(), ElementsAre("Local"));
  // Spaces around the section name, the key and the value are trimmed: " Local " becomes Local and
  // "  server 1  " becomes server 1.
  EXPECT_EQ(ini.ReadString("LOCAL", "HOSTNAME", "-"), "server 1");
  // Quotes stay part of the value.
  EXPECT_EQ(ini.ReadString("local", "Quoted", "-"), "\"C:\\data\"");
  // Of Dup and DUP, reading takes the first line.
  EXPECT_EQ(ini.ReadString("Local", "dup", "-"), "first");
  EXPECT_EQ(ini.ReadString("Local", "Empty", "-"), "");
  EXPECT_TRUE(ini.ValueExists("Local", "Empty"));
  // A line that starts with ';' is a comment even when it holds '='.
  EXPECT_FALSE(ini.ValueExists("Local", "COMMENT"));
  EXPECT_FALSE(ini.ValueExists("Local", "no equals sign here"));
  // A key above the first section header is not found, even under an empty section name.
  EXPECT_FALSE(ini.ValueExists("", "stray"));
  EXPECT_THAT(ini.Keys("Local"), ElementsAre("HostName", "Quoted", "Dup", "Empty"));
  // SectionLines gives each line that is neither a comment nor blank, with the spaces around '='
  // removed; duplicates and lines without '=' are included.
  EXPECT_THAT(ini.SectionLines("Local"),
              ElementsAre("HostName=server 1", "no equals sign here", "Quoted=\"C:\\data\"",
                          "Dup=first", "DUP=second", "Empty="));
}

TEST_F(IniFileTest, MissingKeysSectionsAndFileGiveTheFallback) {
  IniFile ini(PathOf("absent.ini"));
  EXPECT_FALSE(ini.FileExists());
  EXPECT_FALSE(ini.SectionExists("LOCAL"));
  EXPECT_THAT(ini.Sections(), IsEmpty());
  EXPECT_THAT(ini.SectionLines("LOCAL"), IsEmpty());
  EXPECT_EQ(ini.ReadString("LOCAL", "USER", "LEDORA"), "LEDORA");
  EXPECT_EQ(ini.ReadInteger("Zaimu", "DataListCnt", 120), 120);
  EXPECT_TRUE(ini.ReadFlag("LOCAL", "GOGLOBAL", true));
  EXPECT_FALSE(ini.ReadFlag("LOCAL", "GOGLOBAL", false));
  EXPECT_THAT(FilesInDir(), IsEmpty());
}

TEST_F(IniFileTest, IntegersAndFlags) {
  struct Case {
    const char* value;
    int integer;  // with fallback -99
    bool flag;    // with fallback true
  } cases[] = {
      {"12", 12, false},       {" -7 ", -7, false},    {"+5", 5, false},
      {"0", 0, false},         {"abc", -99, false},    {"12x", -99, false},
      {"", -99, false},        {"1 2", -99, false},    {"+-1", -99, false},
      {"0x10", -99, false},    {"99999999999", -99, false},
      {"YES", -99, true},      {"yes", -99, true},     {" Yes ", -99, true},
      {"NO", -99, false},      {"YESS", -99, false},
  };
  std::string text = "[S]\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
  IniFile ini(WriteCp932("a.ini", text));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    // Only whole decimal text, optionally signed and within int range, reads as an integer; "12x",
    // "0x10" and "99999999999" give the fallback.
    EXPECT_EQ(ini.ReadInteger("S", "k" + std::to_string(i), -99), cases[i].integer);
    // The flag is true only for YES in any case, spaces trimmed; every other present value, even
    // an empty one, gives false rather than the fallback.
    EXPECT_EQ(ini.ReadFlag("S", "k" + std::to_string(i), true), cases[i].flag);
  }
}

TEST_F(IniFileTest, RewriteKeepsWhatItDoesNotKnowInOrder) {
  // Read with LF line ends; written back with CR LF.
  auto path = WriteCp932("ldzaimu.ini",
                         ";top comment\n"
                         "[DATABASE]\n"
                         "Path=x\n"
                         "[LOCAL]\n"
                         "  HOSTNAME = old \n"
                         "loose line\n"
                         "USER=ledora\n"
                         "\n"
                         "[MAINFORM]\n"
                         "表示=1\n");
  // An unusual mode, so the check after the rewrite shows whether it is carried over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  IniFile ini(path);
  // The existing key is found whatever its case and is rewritten under the file's own spelling,
  // HOSTNAME=srv.
  ini.WriteString("local", "hostname", "srv");
  // New keys go after the section's last non-blank line, ahead of the blank line that ends it; new
  // sections go at the end of the file.
  ini.WriteString("LOCAL", "PASSWORD", "qandix");
  // A true flag is written as YES.
  ini.WriteFlag("LOCAL", "GOGLOBAL", true);
  ini.WriteInteger("APPLICATION", "CONNECT", 0);
  ini.WriteString("UG_データ移行", "IKOUZUMI", "1");
  ini.UpdateFile();

  // CR LF throughout; the comment and the loose line stay in place, and the trimmed key is
  // rewritten without its spaces.
  EXPECT_EQ(Bytes(path), Utf8ToCp932(";top comment\r\n"
                                     "[DATABASE]\r\n"
                                     "Path=x\r\n"
                                     "[LOCAL]\r\n"
                                     "HOSTNAME=srv\r\n"
                                     "loose line\r\n"
                                     "USER=ledora\r\n"
                                     "PASSWORD=qandix\r\n"
                                     "GOGLOBAL=YES\r\n"
                                     "\r\n"
                                     "[MAINFORM]\r\n"
                                     "表示=1\r\n"
                                     "[APPLICATION]\r\n"
                                     "CONNECT=0\r\n"
                                     "[UG_データ移行]\r\n"
                                     "IKOUZUMI=1\r\n"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(FilesInDir(), ElementsAre("ldzaimu.ini"));  // no temporary file left behind

  IniFile again(path);
  EXPECT_EQ(again.ReadString("LOCAL", "HOSTNAME", "-"), "srv");
  EXPECT_TRUE(again.ReadFlag("LOCAL", "GOGLOBAL", false));
  EXPECT_EQ(again.ReadString("UG_データ移行", "IKOUZUMI", "-"), "1");
}

TEST_F(IniFileTest, DeleteAndEraseRemoveEveryCopy) {
  auto path = WriteCp932("a.ini",
                         "[DATABASE]\r\nA=1\r\n[LOCAL]\r\nK=1\r\nk=2\r\nJ=3\r\n[database]\r\nB=2\r\n");
  IniFile ini(path);
  // K and k are the same key, so deleting K removes both lines and leaves J.
  ini.DeleteKey("LOCAL", "K");
  EXPECT_FALSE(ini.ValueExists("LOCAL", "K"));
  // Both DATABASE and database go, together with their keys.
  ini.EraseSection("Database");
  EXPECT_FALSE(ini.SectionExists("DATABASE"));
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "[LOCAL]\r\nJ=3\r\n");
}

TEST_F(IniFileTest, NewFileIsCreated) {
  IniFile ini(PathOf("Suirei.ini"));
  // The value holds characters from the NEC extension rows, which CP932 can hold.
  ini.WriteString("GAIKYOUSYO", "KOMONSAKI", "株式会社ソ表①");
  ini.UpdateFile();
  EXPECT_TRUE(ini.FileExists());
  EXPECT_EQ(Bytes(PathOf("Suirei.ini")), Utf8ToCp932("[GAIKYOUSYO]\r\nKOMONSAKI=株式会社ソ表①\r\n"));
}

// Values are read into a fixed buffer of 2048 bytes: 2047 CP932 bytes at most, never half a
// character.
TEST_F(IniFileTest, LongValuesAreCutOnACharacter) {
  const std::string a2046(2046, 'a');
  std::string kana2047;
  for (int i = 0; i < 2047; ++i) kana2047 += "ｱ";
  auto path = WriteCp932("a.ini", "[S]\r\nsplit=" + a2046 + "表示\r\nfits=" + a2046 + "b\r\n" +
                                      "kana=" + kana2047 + "ｲ\r\n");
  IniFile ini(path);
  // With a limit of 2047, the 2046 a's plus the first byte of 表 would reach it, so 表 is dropped
  // whole.
  EXPECT_EQ(ini.ReadString("S", "split", "", 2047), a2046);
  EXPECT_EQ(ini.ReadString("S", "split", ""), a2046 + "表示");
  EXPECT_EQ(ini.ReadString("S", "fits", "", 2047), a2046 + "b");
  // 2047 one-byte kana fit, and the 2048th, ｲ, is dropped.
  EXPECT_EQ(ini.ReadString("S", "kana", "", 2047), kana2047);  // 2047 bytes in CP932
  EXPECT_EQ(ini.ReadString("S", "none", "", 2047), "");
}

TEST_F(IniFileTest, FileThatIsNotCp932IsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* where;
  } cases[] = {
      {"lead_blank.ini", "[A]\r\nk=ok\r\nx=\x82\x20y\r\n", "3 行目"},
      {"lone_lead.ini", "[A]\nk=\x82", "2 行目"},
      {"utf16.ini", std::string("\xFF\xFE[\0A\0]\0", 8), "1 行目"},
  };
  // Each case holds bytes that do not read as CP932; the error names the path, the line and the
  // bytes in hex.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = WriteBytes(c.name, c.bytes);
    try {
      IniFile ini(path);
      ADD_FAILURE() << "read without error";
      // UpdateFile is reached only if the constructor did not throw; the byte check below then
      // shows whether the file was rewritten.
      ini.UpdateFile();
    } catch (const EIniFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path.string()));
      EXPECT_THAT(e.what(), HasSubstr(c.where));
      EXPECT_THAT(e.what(), HasSubstr("0x"));
    }
    // In either outcome the file keeps its exact bytes.
    EXPECT_EQ(Bytes(path), c.bytes);
  }
}

TEST_F(IniFileTest, FileThatCannotBeReadIsRefused) {
  fs::create_directory(PathOf("folder.ini"));
  EXPECT_THROW(
      {
        try {
          IniFile ini(PathOf("folder.ini"));
        } catch (const EIniFileError& e) {
          EXPECT_THAT(e.what(), HasSubstr(PathOf("folder.ini").string()));
          // Rethrown so that EXPECT_THROW also sees the exception type.
          throw;
        }
      },
      EIniFileError);
}

TEST_F(IniFileTest, FileWithoutReadPermissionIsRefused) {
  auto path = WriteCp932("locked.ini", "[A]\r\nk=1\r\n");
  // No permissions at all; root would still read the file, so the read runs through
  // AsOrdinaryUser.
  fs::permissions(path, fs::perms::none);
  const int status = AsOrdinaryUser([&] {
    try {
      IniFile ini(path);
      return 1;  // taken for a missing file: the next write would replace it
    } catch (const EIniFileError& e) {
      // Exit code 0 only when the message starts with the path; 2 means the error came without it.
      return std::string(e.what()).find(path.string()) == 0 ? 0 : 2;
    }
  });
  EXPECT_EQ(status, 0);
  fs::permissions(path, fs::perms::owner_all);
  EXPECT_EQ(Bytes(path), "[A]\r\nk=1\r\n");
}

TEST_F(IniFileTest, TextTheFileCannotHoldIsRefusedNamingTheKey) {
  auto path = WriteCp932("a.ini", "[S]\r\nk=1\r\n");
  IniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* named;
  } cases[] = {
      {"S", "KOMONSAKI", "顔😀", "😀"},
      {"S", "DATA", "𠮷野家", "DATA"},
      {"S", "k", "1\r\n[S2]\r\nx=2", "k"},   // would add a section
      {"S", "a=b", "1", "a=b"},
      {"S", " ", "1", "[S]"},
      {"S]", "k", "1", "k"},
  };
  // Each case is refused: characters outside CP932, a line break that would start a section, '='
  // in a key, a blank key, or ']' in a section name. The message names the character or the key,
  // or the section in brackets for the blank key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    try {
      ini.WriteString(c.section, c.key, c.value);
      ADD_FAILURE() << "written";
    } catch (const EIniFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.named));
    }
  }
  EXPECT_THAT(ini.Sections(), ElementsAre("S"));
  EXPECT_THAT(ini.SectionLines("S"), ElementsAre("k=1"));
}

TEST_F(IniFileTest, WritingThroughALinkReplacesTheFileItPointsTo) {
  auto real = WriteCp932("real.ini", "[S]\r\nk=1\r\n");
  fs::create_symlink(real, PathOf("link.ini"));
  IniFile ini(PathOf("link.ini"));
  ini.WriteString("S", "k", "2");
  // UpdateFile writes to real.ini, the link's target, and the link stays a link.
  ini.UpdateFile();
  EXPECT_TRUE(fs::is_symlink(PathOf("link.ini")));
  EXPECT_EQ(Bytes(real), "[S]\r\nk=2\r\n");
}

TEST_F(IniFileTest, AFileWrittenBackUnchangedIsLeftAsItIs) {
  auto path = WriteCp932("same.ini", "; kept\r\n[S]\r\nk=1\r\n");
  const auto inode = [&] {
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  // The inode shows whether the path now names a new file, as renaming a written copy into place
  // would make it.
  const ino_t before = inode();
  IniFile ini(path);
  ini.WriteInteger("S", "k", 1);
  // Writing the value the file already holds leaves the file untouched.
  ini.UpdateFile();
  EXPECT_EQ(inode(), before);  // not replaced by a renamed copy
  ini.WriteInteger("S", "k", 2);
  ini.UpdateFile();
  EXPECT_NE(inode(), before);
  EXPECT_EQ(Bytes(path), "; kept\r\n[S]\r\nk=2\r\n");
  ini.WriteInteger("S", "k", 1);  // back to what the file held when it was read
  ini.UpdateFile();
  EXPECT_EQ(Bytes(path), "; kept\r\n[S]\r\nk=1\r\n");
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
  auto path = WriteCp932("locked.ini", "[S]\r\nk=1\r\n");
  // The child can still write the folder, so the test shows that UpdateFile honours the file's own
  // read-only mode instead of replacing the file by rename.
  fs::permissions(path, fs::perms::owner_read);
  const int status = AsOrdinaryUser([&] {
    IniFile ini(path);
    ini.WriteString("S", "k", "2");
    try {
      ini.UpdateFile();
      return 1;
    } catch (const EIniFileError&) {
      return 0;
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Bytes(path), "[S]\r\nk=1\r\n");
  EXPECT_THAT(FilesInDir(), ElementsAre("locked.ini"));
}

TEST_F(IniFileTest, FailedWriteReportsTheFileAndLeavesNothingBehind) {
  // These folders do not exist, so the write fails.
  IniFile ini(PathOf("missing/folder/Suirei.ini"));
  ini.WriteString("GAIKYOUSYO", "DATA", "x");
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "written";
  } catch (const EIniFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr(PathOf("missing/folder/Suirei.ini").string() + " に書き込めません"));
  }
  EXPECT_FALSE(ini.FileExists());
  // The missing folder is not created either, so the scratch folder stays empty.
  EXPECT_THAT(FilesInDir(), IsEmpty());
}

}  // namespace
}  // namespace suirei::text
