// Generations on a data set kept on the shared server of standalone installations: the working
// copy is taken before the data set is opened and given back once it is released, and another
// workstation meanwhile finds it held.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "cli_installation.h"
#include "cli_process.h"
#include "db/shared_data/share_claim.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

std::vector<std::string> ArgsByNumber(const fs::path& out) {
  return {"--rec", "1", "--out", out.string(), "--operator", "9999"};
}

const auto& ShareStatus = CliInstallation::ShareStatus;

class CliSharedTest : public ::testing::Test {
 protected:
  testkit::ScratchDir share_;
  const fs::path shared_ = share_ / "sv0001";
  // The shared area is a network drive of every workstation here.
  testkit::ScopedEnv drives_{"SUIREI_NETWORK_DRIVES", share_.path()};
};

TEST_F(CliSharedTest, AGenerationTakesTheWorkingCopyAndGivesItBack) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  install.KeepOnSharedServer(shared_, true, false);
  const fs::path out = install.Root() / "documents" / "out.xml";

  // Without automatic sharing the data set must be taken by hand first.
  const CliResult refused = install.Generate(ArgsByNumber(out));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(refused.err, HasSubstr("このデータは、共有サーバーに保管されています。"));

  install.ExecuteOnSystemDatabase("UPDATE SYSDEF SET RESERVE4=1 WHERE OPCODE=100009999");
  const CliResult written = install.Generate(ArgsByNumber(out));
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(testkit::ReadFileBytes(shared_ / "ldacc.fdb"),
            testkit::ReadFileBytes(install.DataFolder() / "ldacc.fdb"))
      << "the worked-on copy went back";
  EXPECT_EQ(ShareStatus(shared_), "1");
  const CliResult listed = install.List({"--operator", "9999", "--json"});
  EXPECT_THAT(listed.out, HasSubstr("\"heldOnServer\": true")) << "given back, held there again";
  EXPECT_EQ(install.LogonEntries(), 0);
}

// Sample (a) as a consolidated data set with two members (folders 0001 and 0002 below it).
nlohmann::json Consolidated() {
  nlohmann::json description = CliInstallation::Sample("a_corporation");
  nlohmann::json& parent = description["data_sets"][0];
  const nlohmann::json alone = parent;
  for (auto& setting : parent["settings"]["rows"])
    if (setting[1] == "合算データ区分") setting[3] = "1";
  for (int rowno : {1, 2}) {
    nlohmann::json member = alone;
    member.erase("rec");
    member["rowno"] = rowno;
    member["company"]["SHOUGOU"] = "翠嶺工業株式会社　支店" + std::to_string(rowno);
    parent["members"].push_back(member);
  }
  return description;
}

TEST_F(CliSharedTest, TwoWorkstationsTakeAConsolidatedDataSetInTurn) {
  const CliInstallation first(Consolidated());
  const CliInstallation second(Consolidated());
  first.KeepOnSharedServer(shared_, true, true);
  second.KeepOnSharedServer(shared_, false, true);
  const fs::path firstOut = first.Root() / "documents" / "out.xml";
  const fs::path secondOut = second.Root() / "documents" / "out.xml";

  // The first workstation holds the copy while its summary waits for a reader.
  auto holding = first.StartAndReach(ArgsByNumber(firstOut), RunMoment::SummaryOnFullPipe);
  EXPECT_EQ(ShareStatus(shared_), "2");
  const CliResult meanwhile = second.Generate(ArgsByNumber(secondOut));
  EXPECT_EQ(meanwhile.exitCode, 2);
  EXPECT_THAT(meanwhile.err, HasSubstr("共有データは現在使用されています。"));
  EXPECT_FALSE(fs::exists(secondOut));

  holding->ReadHeldOutput();
  const auto end = holding->Wait(20s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitCode, 0) << testkit::ReadFileBytes(first.StderrFile());
  EXPECT_EQ(ShareStatus(shared_), "1") << "given back";

  const CliResult after = second.Generate(ArgsByNumber(secondOut));
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(testkit::ReadFileBytes(secondOut), testkit::ReadFileBytes(firstOut));
  for (const char* folder : {"", "0001", "0002"}) {
    SCOPED_TRACE(std::string("member ") + folder);
    EXPECT_EQ(testkit::ReadFileBytes(shared_ / folder / "ldacc.fdb"),
              testkit::ReadFileBytes(second.DataFolder() / folder / "ldacc.fdb"))
        << "travelled whole";
    EXPECT_EQ(ShareStatus(shared_ / folder), "1");
  }
  EXPECT_EQ(first.LogonEntries(), 0);
  EXPECT_EQ(second.LogonEntries(), 0);
}

// Workstations that start on the same shared data set at the same moment, round after round:
// each round exactly the runs that took the copy write their file, the others are refused as
// the copy being in use, and every run's work (a row each, added when the run stores its link
// settings) is in the shared copy at the end: no give-back erased another's.
TEST_F(CliSharedTest, WorkstationsStartingTogetherNeverLoseEachOthersWork) {
  constexpr int kWorkstations = 4;
  constexpr int kRounds = 6;
  std::vector<std::unique_ptr<CliInstallation>> stations;
  for (int i = 0; i < kWorkstations; ++i)
    stations.push_back(std::make_unique<CliInstallation>(CliInstallation::Sample("a_corporation")));
  stations[0]->ExecuteOnUserDatabase("CREATE TABLE RUN_MARK (ID CHAR(16) CHARACTER SET OCTETS)");
  stations[0]->ExecuteOnUserDatabase(
      "CREATE TRIGGER RUN_MARKED FOR SISETUMST AFTER UPDATE AS BEGIN "
      "INSERT INTO RUN_MARK VALUES (GEN_UUID()); END");
  for (int i = 0; i < kWorkstations; ++i) stations[i]->KeepOnSharedServer(shared_, i == 0, true);

  int written = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<CliProcess>> runs;
    for (const auto& station : stations) {
      const fs::path out = station->Root() / "documents" / ("out" + std::to_string(round) + ".xml");
      runs.push_back(station->Start(ArgsByNumber(out), StdoutKind::File));
    }
    int writtenNow = 0;
    for (int i = 0; i < kWorkstations; ++i) {
      const auto end = runs[i]->Wait(120s);
      ASSERT_TRUE(end);
      const std::string err = testkit::ReadFileBytes(stations[i]->StderrFile());
      if (end->exitCode == 0) {
        ++writtenNow;
      } else {
        EXPECT_EQ(end->exitCode, 2) << err;
        EXPECT_THAT(err, HasSubstr("共有データは現在使用されています。"));
      }
    }
    EXPECT_GE(writtenNow, 1) << "a round where nobody took the copy";
    written += writtenNow;
  }
  EXPECT_EQ(CountRows(shared_ / "ldacc.fdb", "RUN_MARK"), written) << "a give-back erased another's work";
  EXPECT_EQ(ShareStatus(shared_), "1");
  EXPECT_FALSE(fs::exists(shared_ / db::kShareClaimFile)) << "nothing stays claimed";
  for (const auto& station : stations) EXPECT_EQ(station->LogonEntries(), 0);
  RecordProperty("runs written", written);
}

// A workstation that died holding the copy: the others are told which one holds it, and a
// person who made sure of it releases the claim with the command; then another takes it.
TEST_F(CliSharedTest, AClaimLeftByADeadWorkstationIsNamedAndReleasedByTheCommand) {
  const CliInstallation first(CliInstallation::Sample("a_corporation"));
  const CliInstallation second(CliInstallation::Sample("a_corporation"));
  first.KeepOnSharedServer(shared_, true, true);
  second.KeepOnSharedServer(shared_, false, true);
  const fs::path out = second.Root() / "documents" / "out.xml";
  auto dead = first.StartAndReach(ArgsByNumber(first.Root() / "out.xml"),
                                  RunMoment::SummaryOnFullPipe);
  dead->Signal(SIGKILL);
  ASSERT_TRUE(dead->Wait(20s));

  const CliResult refused = second.Generate(ArgsByNumber(out));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(refused.err, HasSubstr("（コンピュータ " + first.TerminalName() + "、"));
  const CliResult kept = second.Release({"--data", shared_.string()});
  EXPECT_EQ(kept.exitCode, 2) << "not without the user's word";
  EXPECT_TRUE(fs::exists(shared_ / db::kShareClaimFile));
  const CliResult released = second.Release({"--data", shared_.string(), "--yes"});
  EXPECT_EQ(released.exitCode, 0) << released.err;
  EXPECT_THAT(released.err, HasSubstr(first.TerminalName()));
  EXPECT_THAT(released.err, HasSubstr("共有データの取得を解除しました。"));

  const CliResult taken = second.Generate(ArgsByNumber(out));
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_EQ(ShareStatus(shared_), "1");
  EXPECT_FALSE(fs::exists(shared_ / db::kShareClaimFile));
}

// True while a copy is under way into `folder` (its files land beside under a temporary name).
bool CopyingInto(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind(".sr", 0) == 0) return true;
  return false;
}

// A run killed while its copy of the data set is on its way, in either direction, leaves the
// earlier copy whole where the copy was going, and the next run on this workstation works.
TEST_F(CliSharedTest, ARunKilledInTheMiddleOfACopyLeavesBothCopiesUsable) {
  struct Case {
    const char* name;
    bool intoSharedFolder;  // the give-back at the end; else the taking at the start
  };
  for (const Case& c : {Case{"taking", false}, Case{"giving back", true}}) {
    SCOPED_TRACE(c.name);
    const CliInstallation install(CliInstallation::Sample("a_corporation"));
    fs::remove_all(shared_);
    install.KeepOnSharedServer(shared_, true, true);
    // A large file of the data set keeps the copy going long enough to be killed in it.
    { std::ofstream(shared_ / "ldacc.zzz"); }
    fs::resize_file(shared_ / "ldacc.zzz", 256u << 20);
    const std::string sharedBefore = testkit::ReadFileBytes(shared_ / "ldacc.fdb");
    const fs::path out = install.Root() / "documents" / "out.xml";

    auto run = install.Start(ArgsByNumber(out), StdoutKind::File);
    const fs::path into = c.intoSharedFolder ? shared_ : install.DataFolder();
    ASSERT_TRUE(run->WaitUntil([&] { return CopyingInto(into); }, 60s));
    run->Signal(SIGKILL);
    ASSERT_TRUE(run->Wait(20s));

    EXPECT_EQ(testkit::ReadFileBytes(shared_ / "ldacc.fdb"), sharedBefore)
        << "the shared copy is the earlier one";
    const CliResult next = install.Generate(ArgsByNumber(out));
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(testkit::ReadFileBytes(shared_ / "ldacc.fdb"),
              testkit::ReadFileBytes(install.DataFolder() / "ldacc.fdb"))
        << "given back whole";
    EXPECT_EQ(ShareStatus(shared_), "1");
  }
}

}  // namespace
}  // namespace suirei::testing
