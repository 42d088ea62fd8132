// SHA-256 against the standard's examples and against sha256sum on a written file: the digest
// names a file in the history, so a wrong one would lose the file's earlier copy.
#include <gtest/gtest.h>

#include <string>

#include "core/sha256.h"
#include "support/testkit.h"

namespace suirei {
namespace {

TEST(Sha256Test, TheStandardsExamplesAndEveryPaddingLength) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two tail blocks
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.bytes), c.digest) << c.bytes.size();
  // Every length around the block's end, against the system's tool.
  const testkit::ScratchDir scratch;
  for (size_t size : {55u, 63u, 64u, 65u, 119u, 128u}) {
    const std::string bytes(size, 'x');
    const auto file = scratch / ("bytes" + std::to_string(size));
    testkit::WriteFileBytes(file, bytes);
    const auto tool = testkit::RunCommand("sha256sum " + testkit::ShellQuoted(file.string()));
    EXPECT_EQ(tool.output.substr(0, 64), Sha256Hex(bytes)) << size;
  }
}

}  // namespace
}  // namespace suirei
