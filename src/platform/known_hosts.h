#pragma once
// The computers this machine knows by name, offered when the user looks for the data server.
// Windows browses the network neighbourhood; here the names come from this machine's own
// knowledge: its own name, the hosts file and the resolver's hosts database (what
// `getent hosts` lists through nsswitch.conf). The list is a help only: a name the user types
// is taken as it is.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::platform {

// The names (canonical names and aliases) of a hosts file's text, in file order, each once.
// Comments, malformed lines and the IPv6 multicast and local-net entries of the standard file
// (ff02::1 ip6-allnodes, fe00::0 ip6-localnet ...) are left out: no server answers there.
std::vector<std::string> HostNamesInHostsText(std::string_view text);

// This machine's name, then the names of `hostsFile` and of the resolver's hosts database,
// each once (names compare without regard to ASCII case), sorted after the first. A file that
// cannot be read adds nothing.
std::vector<std::string> KnownHosts(const std::filesystem::path& hostsFile = "/etc/hosts");

}  // namespace suirei::platform
