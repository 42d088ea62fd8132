/*
 * Builds each test's installation from a cache and gives tests small helpers around it. A JSON
 * description, given inline or read from a sample file, is built once per build of this program
 * under SUIREI_DM_CACHE_DIR. An exclusive file lock makes parallel test processes take turns, and
 * each test then receives a recursive copy in its scratch folder. For the inline description, the
 * list tables' PASNAME paths are rewritten from the cache folder to the copy. ExecSql and
 * QueryText each open, commit and close their own connection, so every call sees and leaves only
 * committed data. DmTest fills the folders from the layout before it creates the module, and
 * TearDown clears both host hooks before dropping it.
 */
#include "dm_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "db/module/host_hooks.h"
#include "text/ini_file.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;

// Changes whenever this program is rebuilt, and with it the builder linked into it.
std::string ProgramStamp() {
  // Combines the size of /proc/self/exe and its modification time to the nanosecond. Any relink
  // changes the stamp, so cache entries of an older build are never reused.
  struct stat info {};
  if (stat("/proc/self/exe", &info) != 0) throw std::runtime_error("cannot stat this program");
  return std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "-" +
         std::to_string(info.st_mtim.tv_nsec);
}

// The system database declares the server-side file procedures only where the engine has their
// module, so it is installed before anything is built.
void InstallUdrModule() {
  // The static is initialised once per process. If install-udr fails, the throw leaves it
  // uninitialised, so a later call runs the script again.
  static const bool installed = [] {
    const auto result = testkit::RunCommand(std::string(SUIREI_SCRIPTS_DIR) + "/install-udr '" +
                                            SUIREI_UDR_MODULE + "' 2>&1");
    if (result.exitCode != 0) throw std::runtime_error("install-udr failed: " + result.output);
    return true;
  }();
  (void)installed;
}

// Holds an exclusive flock on the given file for the object's lifetime. Closing the descriptor in
// the destructor releases it, and copying is deleted so it is closed only once.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) : fd_(open(file.c_str(), O_CREAT | O_RDWR, 0644)) {
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0)
      throw std::runtime_error("cannot lock " + file.string());
  }
  ~FileLock() { close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// `key` names the cache entry; `description` gives the JSON when it has to be built.
fs::path CachedInstallation(const std::string& key,
                            const std::function<zaimudb::Json()>& description) {
  InstallUdrModule();
  const fs::path root = SUIREI_DM_CACHE_DIR;
  fs::create_directories(root);
  const std::string stamp = ProgramStamp();
  const fs::path entry = root / (key + "-" + stamp);
  // Test processes run in parallel: one builds, the others wait for it.
  FileLock lock(root / (key + ".lock"));
  if (!fs::exists(entry / "ready")) {
    // Removes every entry of this key: older stamps and a half-built entry of the current stamp
    // alike.
    for (const auto& old : fs::directory_iterator(root))
      if (old.is_directory() && old.path().filename().string().rfind(key + "-", 0) == 0)
        fs::remove_all(old.path());
    zaimudb::BuildInstallation(description(), entry / "inst");
    // "ready" is written only after the build completes, so a build that died midway is redone
    // next time.
    std::ofstream(entry / "ready") << stamp << "\n";
  }
  return entry / "inst";
}

// The sample file is read only inside the lambda, that is, only when the cache entry has to be
// built.
fs::path CachedInstallation(const std::string& sample) {
  return CachedInstallation(sample, [&] {
    std::ifstream in(fs::path(SUIREI_SAMPLES_DIR) / (sample + ".json"), std::ios::binary);
    return zaimudb::Json::parse(in);
  });
}

}  // namespace

zaimudb::InstallationLayout CopyOfSample(const std::string& sample, const fs::path& target) {
  fs::copy(CachedInstallation(sample), target, fs::copy_options::recursive);
  return zaimudb::InstallationLayout(target);
}

namespace {

// A text literal of the SQL: a quote inside is doubled.
std::string SqlText(const std::string& text) {
  // Doubles each single quote: O'Brien becomes 'O''Brien'.
  std::string literal = "'";
  for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
  return literal + "'";
}

}  // namespace

zaimudb::InstallationLayout CopyOfDescription(const std::string& name, const std::string& json,
                                              const fs::path& target) {
  const fs::path cached =
      CachedInstallation("desc-" + name, [&] { return zaimudb::Json::parse(json); });
  fs::copy(cached, target, fs::copy_options::recursive);
  // The list names the folders where the installation was built: move them with the copy.
  const zaimudb::InstallationLayout layout(target);
  const std::string database = (layout.sysDir / "ldaccdef.fdb").string();
  // A copy's list tables still point into the cache folder. Rewriting PASNAME in all five tables
  // makes the copy's data sets resolve inside the copy.
  for (const char* table : {"DATALIST", "DATALIST_EX", "CHILD_DATALIST", "SERVERDATALIST",
                            "CHILD_SERVERDATALIST"})
    ExecSql(database, std::string("UPDATE ") + table + " SET PASNAME=REPLACE(PASNAME," +
                          SqlText(cached.string()) + "," + SqlText(target.string()) + ")");
  return layout;
}

void ExecSql(const std::string& database, const std::string& sql) {
  fb::Attachment attachment;
  attachment.Connect(database, {"LEDORA", "qandix"});
  fb::Transaction transaction(attachment);
  transaction.Start();
  attachment.ExecuteImmediate(transaction, sql);
  transaction.Commit();
  attachment.Disconnect();
}

std::string QueryText(const std::string& database, const std::string& sql) {
  fb::Attachment attachment;
  attachment.Connect(database, {"LEDORA", "qandix"});
  fb::Transaction transaction(attachment);
  transaction.Start();
  std::string value;
  {
    fb::Statement st(transaction, sql);
    st.Execute();
    // Returns the first column of the first row only, or an empty string when the query yields no
    // row.
    if (st.Fetch()) value = st.GetString(st.ColumnNames().front());
    st.Close();
  }
  transaction.Commit();
  attachment.Disconnect();
  return value;
}

std::string IniValue(const fs::path& file, const std::string& section, const std::string& key) {
  return text::IniFile(file).ReadString(section, key, "");
}

void DmTest::Open(const std::string& sample, int rec, const std::string& root) {
  // Each test copies into its own scratch folder under root, so a test can change its installation
  // freely.
  layout_ = std::make_unique<zaimudb::InstallationLayout>(CopyOfSample(sample, scratch_ / root));
  CreateModule(rec);
}

void DmTest::OpenDescription(const std::string& name, const std::string& json, int rec,
                             const std::string& root) {
  layout_ =
      std::make_unique<zaimudb::InstallationLayout>(CopyOfDescription(name, json, scratch_ / root));
  CreateModule(rec);
}

void DmTest::CreateModule(int rec) {
  sys_.NetMode = 0;
  sys_.SysDir = layout_->sysDir.string();
  // The data folder of rec becomes the current one, and the module is created only after sys_ is
  // filled.
  sys_.DataDir = DataFolder(rec);
  sys_.DbUser = "LEDORA";
  sys_.DbPassword = "qandix";
  sys_.GroupId = 10000;
  sys_.OpCode = 100009999;
  sys_.OpName = "管理者";
  sys_.JobLevel = 9;
  TDMSettings settings;
  settings.logDir = layout_->logDir;
  settings.errorReportDir = scratch_.path();
  dm_ = std::make_unique<TDM>(settings, user_, sys_);
}

void DmTest::TearDown() {
  // Clearing the hooks first stops a lambda capturing this test, or its locals, from running after
  // the test ends.
  OnDataCheck() = nullptr;
  OnSyoriKidou() = nullptr;
  dm_.reset();
}

}  // namespace suirei::db::testing
