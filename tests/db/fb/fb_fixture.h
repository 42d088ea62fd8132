#pragma once
// The fixture of the database tests: each test runs once on the embedded engine and once
// through the loopback server, on databases in a scratch folder, with the same code.

#include <gtest/gtest.h>

#include <string>

#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "fb_server.h"
#include "support/testkit.h"

namespace suirei::db::fb::testing {

enum class Mode { kEmbedded, kLoopback };

class FbTest : public ::testing::TestWithParam<Mode> {
 protected:
  static ConnectParams Params() { return {"LEDORA", "qandix"}; }

  bool Loopback() const { return GetParam() == Mode::kLoopback; }
  // "" for the embedded engine, "127.0.0.1/PORT" for the server.
  std::string Host() const { return Loopback() ? LoopbackHost() : ""; }
  std::string Path(const std::string& file) const { return (scratch_ / file).string(); }
  // The connection string of `file` in the scratch folder for this test's mode.
  std::string Db(const std::string& file) const {
    return Loopback() ? Host() + ":" + Path(file) : Path(file);
  }

  // Creates `file` and runs `ddl` (statements separated by lines holding only "^") in it.
  void CreateDb(Attachment& attachment, const std::string& file, const std::string& ddl = "");

  testkit::ScratchDir scratch_;
};

std::string ModeName(const ::testing::TestParamInfo<Mode>& info);
// So that test names read "... # GetParam() = Loopback".
void PrintTo(Mode mode, std::ostream* out);

#define SUIREI_FB_MODES(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Modes, Suite,                                                \
                           ::testing::Values(::suirei::db::fb::testing::Mode::kEmbedded, \
                                             ::suirei::db::fb::testing::Mode::kLoopback), \
                           ::suirei::db::fb::testing::ModeName)

}  // namespace suirei::db::fb::testing
