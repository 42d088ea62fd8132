/*
 * Builds an installation from a JSON description. Every data set is read and checked first. Then
 * the folders, the registry store, the connection settings, one user database and info file per
 * data set and member, the system database and the environment file are written into a locked
 * staging folder beside the target. Only when all of it has succeeded is the staging folder
 * renamed to the target; any failure removes it. InstallationLayout holds every path, either below
 * one target folder or at the system's places, where the registry store is copied in last and the
 * folder is handed to the users' group.
 */
#include "zaimudb/installation.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

#include "core/sys_info.h"
#include "db/fb/engine_lock_folder.h"
#include "db/settings/connection_ini.h"
#include "platform/folders.h"
#include "platform/registry_store.h"
#include "text/ini_file.h"
#include "zaimudb/build_stop.h"
#include "zaimudb/data_set.h"
#include "zaimudb/database_rebuild.h"
#include "zaimudb/embedded_files.h"
#include "zaimudb/info_file.h"
#include "zaimudb/system_database.h"
#include "zaimudb/user_database.h"

namespace fs = std::filesystem;

namespace suirei::zaimudb {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Refuses, at the key's own place, any member key not in `allowed`.
void CheckKeys(const JsonPlace& object, const std::set<std::string>& allowed) {
  object.ForEachMember([&](const std::string& key, const JsonPlace& value) {
    if (!allowed.count(key)) value.Fail("unknown key \"" + key + "\"");
  });
}

// Keys a top-level description may hold; CheckKeys refuses any other.
const std::set<std::string> kTopKeys{
    "product",        "group_id",        "operators",  "last_data_set", "all_facilities",
    "system_records", "system_settings", "connection", "data_sets",     "list_rows",
    "comment"};
// Keys of a data set, checked alike for every data set and each of its members.
const std::set<std::string> kDataSetKeys{"rec",
                                         "rowno",
                                         "company",
                                         "data_version",
                                         "list",
                                         "info",
                                         "accounts",
                                         "aux_accounts",
                                         "system_accounts",
                                         "a4_rows",
                                         "a3_rows",
                                         "total_lines",
                                         "facilities",
                                         "facility_groups",
                                         "facility_departments",
                                         "departments",
                                         "department_groups",
                                         "opening",
                                         "movements",
                                         "entries",
                                         "prior_years",
                                         "budget",
                                         "overview_items",
                                         "link_settings",
                                         "settings",
                                         "reports",
                                         "communication_ids",
                                         "rights",
                                         "members",
                                         "comment"};

// A build in progress lives in ".TARGET.building-XXXXXX" beside the target and holds an
// exclusive lock on that folder until it ends; a killed build leaves the folder unlocked.
fs::path StagingPrefix(const fs::path& target) {
  // For example, target /srv/inst gives /srv/.inst.building-, and mkdtemp then fills in six more
  // characters.
  return target.parent_path() / ("." + target.filename().string() + ".building-");
}

class StagingLock {
 public:
  // O_NOFOLLOW refuses a symbolic link in the folder's place. When the folder cannot be opened or
  // locked at once, it is removed before the throw.
  explicit StagingLock(const fs::path& staging)
      : fd_(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      std::error_code ignored;
      fs::remove_all(staging, ignored);
      throw std::runtime_error("cannot lock the staging folder " + staging.string());
    }
  }
  // Closing the descriptor releases the lock. BuildInstallation keeps this object until it returns
  // or throws.
  ~StagingLock() { ::close(fd_); }
  StagingLock(const StagingLock&) = delete;
  StagingLock& operator=(const StagingLock&) = delete;

 private:
  int fd_;
};

// Removes what killed builds of the same target left beside it: staging folders of this target
// whose lock no running build holds. Those of other targets and of live builds stay.
void RemoveStaleStagingFolders(const fs::path& target) {
  const std::string prefix = StagingPrefix(target).filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Only names of exactly the prefix plus six characters, the length mkdtemp fills in, are
    // considered.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Getting the lock at once means no build holds it, so the folder is a leftover. A live
    // build's lock makes flock fail, and its folder stays. Errors are only collected in `ec`.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(entry.path(), ec);
    ::close(fd);
  }
}

// The program takes a data folder's list keys from the components after the first one named
// DATA or CB_DATA: such a component above the installation would break them.
void CheckTarget(const fs::path& target) {
  // Every component is compared without regard to case: /home/u/Data/inst is refused because of
  // Data.
  for (const auto& part : target) {
    const std::string name = Lower(part.string());
    if (name == "data" || name == "cb_data")
      throw DescriptionError("", "the target folder " + target.string() +
                                     " must not lie below a folder named " + part.string());
  }
  // A missing target or an empty folder is accepted. An empty folder is replaced by the staging
  // folder at the end.
  if (fs::exists(target) && (!fs::is_directory(target) || !fs::is_empty(target)))
    throw DescriptionError("",
                           "the target " + target.string() + " exists and is not an empty folder");
}

std::string ShellQuoted(const fs::path& path) {
  std::string quoted = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen), so the path reaches the shell
  // as one word: it's becomes 'it'\''s'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void WriteEnvFile(const fs::path& file, const InstallationLayout& at) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "# The folders of this installation of the accounting product, for Suirei Rendo:\n"
         "#   . "
      << at.envFile.string() << "\n";
  for (const auto& [name, folder] : at.Environment())
    out << "export " << name << "=" << ShellQuoted(folder) << "\n";
  // Checked once after all writes, since a failed write leaves the stream failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteConnectionSettings(const fs::path& file, const InstallationLayout& at,
                             const JsonPlace& top) {
  TSysInfo sys;
  sys.SysDir = at.sysDir.string();
  sys.DbUser = "LEDORA";
  sys.DbPassword = "qandix";
  // Writes the default connection file for the staged layout first, then lays the description's
  // `connection` object over it, key by key within each section.
  db::ConnectionIni(file).WriteConnectionIni(true, sys);
  auto overrides = top.Find("connection");
  if (!overrides) return;
  text::IniFile ini(file);
  overrides->ForEachMember([&](const std::string& section, const JsonPlace& keys) {
    keys.ForEachMember([&](const std::string& key, const JsonPlace& value) {
      try {
        ini.WriteString(section, key, value.Text());
      } catch (const text::EIniFileError& e) {
        // An ini error is reported at the value's own place in the description.
        value.Fail(e.what());
      }
    });
  });
  ini.UpdateFile();
}

void WriteRegistry(const fs::path& file, const JsonPlace& top) {
  // Defaults used when the description has no product object or leaves out one of its keys.
  std::string name = "レドラ財務", version = "8.1.0";
  if (auto product = top.Find("product")) {
    CheckKeys(*product, {"name", "version"});
    if (auto v = product->Find("name")) name = v->Text();
    if (auto v = product->Find("version")) version = v->Text();
  }
  platform::RegistryStore store(file);
  store.WriteString(kProductRegistryKey, "Product", name);
  store.WriteString(kProductRegistryKey, "Version", version);
}

// At the system's places the product's folder is given to the group of the program's users
// (the engine's lock folder group): writable by them, new files inheriting the group. Without
// that group it stays its maker's.
void GiveToTheUsersGroup(const fs::path& folder) {
  const group* users = getgrnam(db::fb::kEngineLockGroup);
  if (users == nullptr) return;
  const auto share = [&](const fs::path& path, mode_t mode) {
    // lchown with uid -1 keeps the owner and changes only the group. lchown also changes a link
    // itself, not its target.
    if (::lchown(path.c_str(), static_cast<uid_t>(-1), users->gr_gid) != 0 ||
        ::chmod(path.c_str(), mode) != 0)
      throw std::runtime_error("cannot give " + path.string() + " to the group " +
                               db::fb::kEngineLockGroup + ": " + std::strerror(errno));
  };
  // 02775 sets the setgid bit together with rwxrwxr-x on folders; files get 0664.
  share(folder, 02775);
  // Any error here throws, and PlaceSystemInstallation answers it by removing the whole folder.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    share(entry.path(), entry.is_directory() ? 02775 : 0664);
}

void PlaceSystemInstallation(const InstallationLayout& at, const fs::path& stagedRegistry) {
  try {
    fs::create_directories(at.registry.parent_path());
    // copy_file without options fails when the registry store already exists; BuildInstallation
    // refuses that case before anything is built.
    fs::copy_file(stagedRegistry, at.registry);
    fs::permissions(at.registry, fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read);
    fs::remove(stagedRegistry);
    GiveToTheUsersGroup(at.target);
  } catch (...) {
    // Nothing half-built: the folder goes again (the registry store was checked absent).
    std::error_code ignored;
    fs::remove_all(at.target, ignored);
    throw;
  }
}

// The same path below `staging` as `final` has below `target`.
fs::path Staged(const fs::path& final, const InstallationLayout& at, const fs::path& staging) {
  // For example, target/commonappdata/x with staging S gives S/commonappdata/x. The registry store
  // at the system's places lies outside the target and is never passed here.
  return staging / final.lexically_relative(at.target);
}

}  // namespace

InstallationLayout::InstallationLayout(const fs::path& t)
    : target(fs::absolute(t).lexically_normal()) {
  // A trailing separator leaves an empty filename after normalizing. Dropping it gives
  // StagingPrefix and parent_path the folder's own name.
  if (target.filename().empty()) target = target.parent_path();
  LayOutProductBelow(target / "commonappdata");
  registry = target / "registry.ini";
  documents = target / "documents";
  appData = target / "appdata";
  lockDir = target / "lock";
  workTemp = target / "temp";
  envFile = target / "env.sh";
}

void InstallationLayout::LayOutProductBelow(const fs::path& machineData) {
  commonAppData = machineData;
  dataDir = commonAppData / "orvane" / "ledorazaimu";
  iniDir = dataDir / "ini";
  logDir = dataDir / "log";
  tempDir = dataDir / "temp";
  sysDir = dataDir / "data";
  connectionIni = dataDir / "ldzaimu.ini";
}

InstallationLayout InstallationLayout::AtSystemPlaces() {
  const fs::path machineData = fs::absolute(platform::CommonAppDataDir()).lexically_normal();
  InstallationLayout at(machineData / "orvane" / "ledorazaimu");
  // Laying the product out again below the machine data folder makes dataDir equal to the target,
  // not a folder below target/commonappdata.
  at.LayOutProductBelow(machineData);
  at.registry = fs::absolute(platform::RegistryStorePath()).lexically_normal();
  // The folders only a private installation has are left empty, and the build skips empty folders.
  at.documents = at.appData = at.lockDir = at.workTemp = at.envFile = fs::path();
  return at;
}

fs::path InstallationLayout::DataFolder(int rec, int rowno) const {
  char name[16];
  // For example, rec 7 gives sysDir/0007, and its member 2 gives sysDir/0007/0002. A rowno of 0
  // adds no member folder.
  std::snprintf(name, sizeof name, "%04d", rec);
  fs::path folder = sysDir / name;
  if (rowno > 0) {
    std::snprintf(name, sizeof name, "%04d", rowno);
    folder /= name;
  }
  return folder;
}

std::vector<std::pair<std::string, fs::path>> InstallationLayout::Environment() const {
  return {{"SUIREI_COMMON_APPDATA", commonAppData}, {"SUIREI_DOCUMENTS", documents},
          {"SUIREI_APPDATA", appData},               {"SUIREI_LOCK_DIR", lockDir},
          {"SUIREI_REGISTRY", registry},             {"TEMP", workTemp}};
}

BuildSummary BuildInstallation(const Json& description, const fs::path& target,
                               const BuildProgress& progress) {
  return BuildInstallation(description, InstallationLayout(target), progress);
}

BuildSummary BuildInstallation(const Json& description, const InstallationLayout& at,
                               const BuildProgress& progress) {
  // The whole description is validated before the disk is touched: keys, target, an existing
  // registry store at the system's places, and every data set. A refused description therefore
  // leaves nothing behind.
  const JsonPlace top(description, "");
  if (!description.is_object()) top.Fail("a description is a JSON object");
  CheckKeys(top, kTopKeys);
  CheckTarget(at.target);
  if (at.IsAtSystemPlaces() && fs::exists(at.registry))
    throw DescriptionError("", "the registry store " + at.registry.string() +
                                   " exists already: an installation is there");

  const int groupId = top.Has("group_id") ? top.At("group_id").Int() : 10000;
  std::vector<DataSet> dataSets;
  std::set<int> recs;
  if (auto list = top.Find("data_sets")) {
    list->ForEachElement([&](const JsonPlace& node) {
      CheckKeys(node, kDataSetKeys);
      if (auto members = node.Find("members"))
        members->ForEachElement([&](const JsonPlace& m) { CheckKeys(m, kDataSetKeys); });
      dataSets.push_back(ReadDataSet(node, groupId, false));
      // Each rec names its own data folder through DataFolder, so a repeated rec is refused.
      if (!recs.insert(dataSets.back().rec).second) node.At("rec").Fail("rec used twice");
    });
  }
  const Json totalLines = Json::parse(EmbeddedFile("data/acctotalname.json"));

  // The parent must exist for the stale-folder scan and for mkdtemp beside the target.
  fs::create_directories(at.target.parent_path());
  RemoveStaleStagingFolders(at.target);
  std::string pattern = StagingPrefix(at.target).string() + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a staging folder beside " + at.target.string());
  const fs::path staging = pattern;
  // The folder stays locked until this function ends, so a parallel build of the same target does
  // not remove it as stale.
  const StagingLock lock(staging);
  BuildSummary summary;
  try {
    for (const fs::path& folder : {at.iniDir, at.logDir, at.tempDir, at.sysDir, at.documents,
                                   at.appData, at.lockDir, at.workTemp})
      if (!folder.empty()) fs::create_directories(Staged(folder, at, staging));
    // At the system's places the registry store lies outside the product's folder: it is
    // written beside the staged folder and put in place last.
    const fs::path stagedRegistry =
        at.IsAtSystemPlaces() ? staging / ".registry.ini" : Staged(at.registry, at, staging);
    WriteRegistry(stagedRegistry, top);
    WriteConnectionSettings(Staged(at.connectionIni, at, staging), at, top);

    std::vector<ListedDataSet> listed;
    int total = 0;
    // The progress total counts each data set and each member: two data sets with three members in
    // all give 5.
    for (const DataSet& ds : dataSets) total += 1 + static_cast<int>(ds.members.size());
    // The stop check and the progress report come before any work. `listed` grows only after a
    // database and its info file are written, so its size is the number of finished builds. Its
    // pointers address elements of dataSets, which no longer changes.
    auto build = [&](const DataSet& ds, const fs::path& folder) {
      ThrowIfStopped();
      if (progress) progress(static_cast<int>(listed.size()), total);
      fs::create_directories(Staged(folder, at, staging));
      const fs::path database = Staged(folder / "ldacc.fdb", at, staging);
      // Errors name the database's final path, while the file is written at its staged path.
      BuildDatabase(folder / "ldacc.fdb", database,
                    [&] { WriteUserDatabase(database.string(), ds, totalLines); });
      WriteInfoFile(Staged(folder / "ldacc.ini", at, staging), ds);
      listed.push_back({&ds, folder.string()});
    };
    for (const DataSet& ds : dataSets) {
      build(ds, at.DataFolder(ds.rec));
      for (const DataSet& member : ds.members) build(member, at.DataFolder(ds.rec, member.rowno));
    }
    summary.fileProcedures = fs::exists(FileProcedureModulePath());
    const fs::path systemDatabase = Staged(at.sysDir / "ldaccdef.fdb", at, staging);
    // The system database is written after every data set because it lists them all, with their
    // final folder paths.
    BuildDatabase(at.sysDir / "ldaccdef.fdb", systemDatabase, [&] {
      WriteSystemDatabase(systemDatabase.string(), top, listed, groupId, summary.fileProcedures,
                          at.sysDir.string());
    });
    summary.dataSets = static_cast<int>(listed.size());
    if (progress) progress(summary.dataSets, total);
    if (!at.IsAtSystemPlaces()) WriteEnvFile(Staged(at.envFile, at, staging), at);
    ThrowIfStopped();

    // fs::remove refuses a non-empty folder; only the empty one accepted above can be here, and it
    // must go so that rename can take its place.
    if (fs::exists(at.target)) fs::remove(at.target);  // an empty folder, checked above
    fs::rename(staging, at.target);
    // The registry store was staged as .registry.ini at the staging root, which after the rename
    // lies in the target.
    if (at.IsAtSystemPlaces()) PlaceSystemInstallation(at, at.target / ".registry.ini");
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
  return summary;
}

}  // namespace suirei::zaimudb
