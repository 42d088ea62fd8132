#include "reg_db_fixture.h"

#include <unistd.h>

#include <functional>

#include "core/termination.h"
#include "zaimudb/installation.h"

namespace fs = std::filesystem;

namespace suirei::db::testing {
namespace {

// Stored texts that the settings must read in a particular way: an empty text, "true" in
// lower case, in both ACCREG and SYSREG, and report entries with and without a text.
const char* const kDescription = R"({
  "group_id": 1,
  "system_settings": {"columns": ["OPCODE", "SCODE", "STYPE", "STEXT"],
                      "rows": [[19999, "小文字", "論理", "true"], [19999, "空", "整数", ""]]},
  "data_sets": [{
    "rec": 1,
    "company": {"DATATYPE": 1, "CODETYPE": 1, "SHOUGOU": "翠嶺商事株式会社", "NENDO": 1,
                "KISHU": "2024-04-01", "KIMATU": "2025-03-31"},
    "accounts": {"columns": ["KCODE", "KNAME", "GROUPM0", "GROUPM1", "GROUPM2", "DAC"],
                 "rows": [["111", "現金", "1100", "1110", "1110", 1]]},
    "settings": {"columns": ["AGROUP", "ACODE", "ATYPE", "ATEXT"],
                 "rows": [["テスト", "空", "文字", ""], ["テスト", "小文字", "論理", "true"]]},
    "reports": {"columns": ["MDGROUP", "MDCODE", "MDTYPE", "MDTEXT1"],
                "rows": [["報告", "空", "文字", ""], ["報告", "有", "文字", "値"]]}
  }]
})";

// CTest runs every case in a process of its own, and building the databases takes a second or
// more: the installation is built once per test binary into the build folder and copied from
// there. The key changes with the description and with the binary, which carries zaimudb's SQL.
std::string CacheKey() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const auto stamp = error ? 0 : fs::last_write_time(self, error).time_since_epoch().count();
  const auto size = error ? 0 : fs::file_size(self, error);
  return std::to_string(std::hash<std::string>{}(kDescription)) + "-" + std::to_string(stamp) +
         "-" + std::to_string(size);
}

fs::path BuildCached() {
  const fs::path cache = fs::path(SUIREI_REG_CACHE_DIR);
  const fs::path target = cache / ("inst-" + CacheKey());
  if (fs::exists(target / "env.sh")) return target;
  fs::create_directories(cache);
  for (const auto& old : fs::directory_iterator(cache)) {
    std::error_code ignored;
    if (old.path().filename().string().starts_with("inst-")) fs::remove_all(old.path(), ignored);
  }
  // Built aside and renamed into place, so a parallel test process never sees half of it.
  const fs::path staging = cache / ("staging-" + std::to_string(getpid()));
  zaimudb::BuildInstallation(zaimudb::Json::parse(kDescription), staging);
  std::error_code lost;
  fs::rename(staging, target, lost);
  if (lost) fs::remove_all(staging, lost);  // another process was quicker
  return target;
}

const fs::path& BuiltInstallation() {
  static const fs::path target = BuildCached();
  return target;
}

}  // namespace

void RegDbTest::SetUp() {
  fs::copy(BuiltInstallation(), scratch_ / "inst", fs::copy_options::recursive);
  fs::create_directory(LogDir());
}

void RegDbTest::TearDown() {
  dm_.reset();
  ResetTerminationRequest();
}

std::string RegDbTest::SysDir() const {
  return zaimudb::InstallationLayout(scratch_ / "inst").sysDir.string();
}

std::string RegDbTest::DataDir() const {
  return zaimudb::InstallationLayout(scratch_ / "inst").DataFolder(1).string();
}

void RegDbTest::CreateModule(const std::string& host) {
  sys_.NetMode = host.empty() ? 0 : 1;
  sys_.HostName = host.empty() ? "127.0.0.1" : host;
  sys_.SysDir = SysDir();
  sys_.DataDir = DataDir();
  sys_.DbUser = "LEDORA";
  sys_.DbPassword = "qandix";
  sys_.OpCode = kTestOpCode;
  sys_.GroupId = 1;
  sys_.DataCheck = 0;
  dm_ = std::make_unique<TDM>(TDMSettings{LogDir(), ReportDir()}, user_, sys_);
}

void RegDbTest::Connect(const std::string& host) {
  CreateModule(host);
  ASSERT_TRUE(dm_->fnAccDefConnected("", false));
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  ASSERT_TRUE(user_.messages.empty()) << user_.messages[0].text;
}

}  // namespace suirei::db::testing
