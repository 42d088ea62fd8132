// An office: one database server and several workstations (installations of their own, each
// with its own terminal name) generating through it at the same moment, on data sets of their
// own and all on one data set; one operator on two workstations at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli_installation.h"
#include "cli_process.h"
#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "fb/fb_server.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

constexpr int kStations = 6;

// The server's installation: sample (a) under the numbers 1 to kStations, and an administrator
// for each workstation (20, 21 ...), whose password is empty.
nlohmann::json ServerDescription() {
  nlohmann::json office = CliInstallation::Sample("a_corporation");
  const nlohmann::json set = office["data_sets"][0];
  for (int rec = 2; rec <= kStations; ++rec) {
    nlohmann::json copy = set;
    copy["rec"] = rec;
    copy["list"]["DATACODE"] = "000" + std::to_string(rec);
    office["data_sets"].push_back(copy);
  }
  for (int i = 0; i < kStations; ++i)
    office["operators"]["rows"].push_back({20 + i, "担当" + std::to_string(i), "", 9, 1});
  return office;
}

std::vector<std::string> Args(int rec, const std::string& op, const fs::path& out) {
  return {"--rec", std::to_string(rec), "--out", out.string(), "--operator", op, "--server"};
}

class CliOfficeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string host = db::fb::testing::LoopbackHost();
    for (int i = 0; i < kStations; ++i) {
      stations_.push_back(std::make_unique<CliInstallation>(CliInstallation::Sample("a_corporation")));
      stations_.back()->UseServer(host, server_.SystemDataDir());
    }
  }

  // Runs `args(i)` on every workstation at once; the exit status and standard error of each.
  std::vector<CliResult> AllAtOnce(const std::function<std::vector<std::string>(int)>& args) {
    std::vector<std::unique_ptr<CliProcess>> runs;
    for (int i = 0; i < kStations; ++i)
      runs.push_back(stations_[i]->Start(args(i), StdoutKind::File));
    std::vector<CliResult> results;
    for (int i = 0; i < kStations; ++i) {
      const auto end = runs[i]->Wait(120s);
      results.push_back({end ? end->exitCode : -1, "",
                         testkit::ReadFileBytes(stations_[i]->StderrFile())});
    }
    return results;
  }

  fs::path Out(int station, const std::string& name) const {
    return stations_[station]->Root() / "documents" / name;
  }

  const CliInstallation server_{ServerDescription(), "server"};
  std::vector<std::unique_ptr<CliInstallation>> stations_;
};

// Every workstation on a data set of its own, then all on the first: each file is its single
// run's, every run stores its link settings (the later ones wait for the earlier ones' rows),
// and nothing is left logged on.
TEST_F(CliOfficeTest, WorkstationsGenerateAtOnceAsEachWouldAlone) {
  std::vector<std::string> single;
  for (int rec = 1; rec <= kStations; ++rec) {
    const fs::path out = Out(0, "single" + std::to_string(rec) + ".xml");
    const CliResult run = stations_[0]->Generate(Args(rec, "20", out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    single.push_back(testkit::ReadFileBytes(out));
  }
  const auto own = AllAtOnce(
      [&](int i) { return Args(i + 1, std::to_string(20 + i), Out(i, "own.xml")); });
  for (int i = 0; i < kStations; ++i) {
    SCOPED_TRACE("workstation " + std::to_string(i));
    EXPECT_EQ(own[i].exitCode, 0) << own[i].err;
    EXPECT_TRUE(testkit::ReadFileBytes(Out(i, "own.xml")) == single[i]);
  }
  const auto same = AllAtOnce(
      [&](int i) { return Args(1, std::to_string(20 + i), Out(i, "same.xml")); });
  for (int i = 0; i < kStations; ++i) {
    SCOPED_TRACE("workstation " + std::to_string(i) + " on data set 1");
    EXPECT_EQ(same[i].exitCode, 0) << same[i].err;
    EXPECT_THAT(same[i].err, ::testing::Not(HasSubstr("deadlock")));
    EXPECT_TRUE(testkit::ReadFileBytes(Out(i, "same.xml")) == single[0]);
  }
  EXPECT_EQ(server_.LogonEntries(), 0);
}

// Another workstation holds the data set's settings row (its own store not yet committed) while
// this one stores: the store waits for it instead of failing.
TEST_F(CliOfficeTest, StoringTheLinkSettingsWaitsForAnotherWorkstationsStore) {
  db::fb::Attachment other;
  other.Connect(db::fb::testing::LoopbackHost() + ":" +
                    (server_.DataFolder(1) / "ldacc.fdb").string(),
                {"LEDORA", "qandix"});
  db::fb::Transaction storing(other);
  storing.Start();
  db::fb::Statement hold(storing, "UPDATE SISETUMST SET XSTR7=XSTR7 WHERE SCODE=' '");
  hold.Execute();
  const fs::path out = Out(0, "waited.xml");
  auto run = stations_[0]->Start(Args(1, "20", out), StdoutKind::File);
  ASSERT_TRUE(run->WaitUntil(
      [&] { return testkit::ReadFileBytes(stations_[0]->StdoutFile()).find("【中間ﾌｧｲﾙ】") !=
                   std::string::npos; },
      60s));
  std::this_thread::sleep_for(1500ms);  // the run meets the held row meanwhile
  storing.Commit();
  const auto end = run->Wait(60s);
  ASSERT_TRUE(end);
  const std::string err = testkit::ReadFileBytes(stations_[0]->StderrFile());
  EXPECT_EQ(end->exitCode, 0) << err;
  EXPECT_THAT(err, ::testing::Not(HasSubstr("deadlock")));
  EXPECT_EQ(server_.LogonEntries(), 0);
}

// One operator on every workstation at once, round after round: whoever logs on while another
// is logged on is refused as the logon refuses it, every other run writes its file, and no
// log-off fails.
TEST_F(CliOfficeTest, OneOperatorIsLoggedOnAtOneWorkstationAtATime) {
  int written = 0;
  for (int round = 0; round < 4; ++round) {
    const auto runs = AllAtOnce([&](int i) { return Args(i + 1, "9999", Out(i, "op.xml")); });
    for (const CliResult& run : runs) {
      if (run.exitCode == 0) {
        ++written;
        continue;
      }
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_THAT(run.err, HasSubstr("指定したユーザーは既にシステムへログインしているため"));
    }
  }
  EXPECT_GE(written, 4) << "at least one run a round";
  EXPECT_EQ(server_.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
