#include "platform/host.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "support/testkit.h"

namespace suirei::platform {
namespace {

using suirei::testkit::ScopedEnv;

// uname() reads the same kernel name through another call, so a buffer or termination fault
// in ComputerName shows as a difference.
TEST(Host, ComputerNameIsTheKernelHostName) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const std::string expected = std::string(names.nodename).substr(0, 200);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ComputerName(), expected);
}

// The environment is the user's to change; the passwd entry of the real user is not.
TEST(Host, UserNameComesFromThePasswdEntryNotFromTheEnvironment) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  ScopedEnv user("USER", "someone-else"), logname("LOGNAME", "someone-else");
  EXPECT_EQ(UserName(), entry->pw_name);
}

}  // namespace
}  // namespace suirei::platform
