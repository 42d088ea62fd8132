#include "cli_installation.h"

#include <fstream>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::testing {
namespace fs = std::filesystem;

namespace {

const auto& Quoted = testkit::ShellQuoted;

db::fb::ConnectParams LocalParams() {
  db::fb::ConnectParams params;
  params.user = "LEDORA";
  params.password = "qandix";
  return params;
}

}  // namespace

nlohmann::json CliInstallation::Sample(const std::string& name) {
  std::ifstream in(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / (name + ".json"));
  return nlohmann::json::parse(in);
}

CliInstallation::CliInstallation(const nlohmann::json& description, const std::string& rootName)
    : layout_(scratch_.path() / rootName) {
  const fs::path file = scratch_.path() / "description.json";
  testkit::WriteFileBytes(file, description.dump());
  const auto built = testkit::RunCommand(std::string(SUIREI_BIN_DIR) + "/zaimudb build " +
                                         Quoted(file.string()) + " " + Quoted(Root().string()) +
                                         " 2>&1");
  if (built.exitCode != 0) throw std::runtime_error("zaimudb build failed: " + built.output);
}

CliResult CliInstallation::Generate(const std::vector<std::string>& args,
                                    const std::string& password, const CliCall& call) const {
  const fs::path errFile = scratch_.path() / "stderr.txt";
  std::string command;
  if (!call.workingDir.empty()) command = "cd " + Quoted(call.workingDir.string()) + " && ";
  command += "env -u SUIREI_RENDO_PASSWORD";
  for (const auto& [name, folder] : layout_.Environment())
    command += " " + name + "=" + Quoted(folder.string());
  command += " SUIREI_RENDO_PASSWORD=" + Quoted(password);
  for (const auto& [name, value] : call.environment) command += " " + name + "=" + Quoted(value);
  command += " " + std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli generate";
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " 2>" + Quoted(errFile.string());
  const auto run = testkit::RunCommand(command);
  CliResult result{run.exitCode, run.output, ""};
  if (fs::exists(errFile)) result.err = testkit::ReadFileBytes(errFile);
  return result;
}

int CliInstallation::LogonEntries() const {
  db::fb::Attachment system;
  system.Connect((SystemDataDir() / "ldaccdef.fdb").string(), LocalParams());
  db::fb::Transaction tr(system);
  tr.Start();
  db::fb::Statement st(tr, "SELECT COUNT(*) AS N FROM LOGONUSERLIST");
  st.Execute();
  st.Fetch();
  const int count = st.GetInt("N");
  st.Close();
  tr.Commit();
  return count;
}

std::string CliInstallation::LinkSettingsText(int rec) const {
  db::fb::Attachment user;
  user.Connect((DataFolder(rec) / "ldacc.fdb").string(), LocalParams());
  db::fb::Transaction tr(user);
  tr.Start();
  db::fb::Statement st(tr, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
  st.Execute();
  std::string text;
  while (st.Fetch()) text = st.IsNull("XSTR7") ? "" : st.GetBlob("XSTR7");
  tr.Commit();
  return text;
}

std::string CliInstallation::InfoStatus(int rec) const {
  const text::IniFile ini(DataFolder(rec) / "ldacc.ini");
  return ini.ReadString("DATASTS", "STATUS", "");
}

}  // namespace suirei::testing
