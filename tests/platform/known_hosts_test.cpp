/*
 * Tests the hosts-file reader and the known-host list. Names and aliases are taken from hosts text
 * once each, skipping commented text, lines without a name and the multicast entries. The list
 * built from a real file starts with this machine and then holds the other names in case-blind
 * order, and it still starts with this machine when the file cannot be read.
 */
#include "platform/known_hosts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ascii_case.h"
#include "platform/host.h"
#include "support/testkit.h"

namespace suirei::platform {
namespace {

using ::testing::ElementsAre;

// The Debian default file with an office's own lines.
constexpr const char* kHostsText =
    "127.0.0.1\tlocalhost\n"
    "127.0.1.1\tthis-pc.office.lan this-pc\n"
    "# 192.168.1.9 old-server\n"
    "192.168.1.10  keiri-srv  KEIRI  # the data server\n"
    "192.168.1.11\tkeiri-srv\n"
    "garbage\n"
    "\n"
    "::1     localhost ip6-localhost ip6-loopback\n"
    "fe00::0 ip6-localnet\n"
    "ff00::0 ip6-mcastprefix\n"
    "FF02::1 ip6-allnodes\n";

TEST(KnownHosts, TheHostsFileGivesItsNamesAndAliasesOnceWithoutCommentsOrMulticast) {
  // The order is that of first appearance: keiri-srv on the fifth line is not repeated, and
  // neither the commented line nor the lone "garbage" field adds a name.
  EXPECT_THAT(HostNamesInHostsText(kHostsText),
              ElementsAre("localhost", "this-pc.office.lan", "this-pc", "keiri-srv", "KEIRI",
                          "ip6-localhost", "ip6-loopback"));
}

TEST(KnownHosts, ThisMachineComesFirstAndEveryNameOnce) {
  testkit::ScratchDir dir;
  testkit::WriteFileBytes(dir / "hosts", std::string(kHostsText) + "10.0.0.5 " + ComputerName() +
                                             "\n10.0.0.6 a-server\n");
  const std::vector<std::string> hosts = KnownHosts(dir / "hosts");
  ASSERT_FALSE(hosts.empty());
  EXPECT_EQ(hosts.front(), ComputerName());
  for (const char* name : {"keiri-srv", "a-server", "localhost"})
    EXPECT_EQ(std::count(hosts.begin(), hosts.end(), name), 1) << name;
  EXPECT_EQ(std::count(hosts.begin(), hosts.end(), ComputerName()), 1);
  // Only the entries after the first must be sorted, and they are compared in lower case, so
  // "KEIRI" and "keiri-srv" sort without regard to case.
  EXPECT_TRUE(std::is_sorted(hosts.begin() + 1, hosts.end(), [](const auto& a, const auto& b) {
    return LowerAscii(a) < LowerAscii(b);
  }));
  // An unreadable file takes nothing away from what the machine knows itself.
  EXPECT_EQ(KnownHosts(dir / "missing").front(), ComputerName());
}

}  // namespace
}  // namespace suirei::platform
