#pragma once
// `suirei-rendo-cli check FILE...`: is each file an intermediate file the tax-form application
// can import? Each fault as "FILE:LINE: 要素 NAME: what is wrong", as compilers name theirs.

#include <iosfwd>
#include <string>
#include <vector>

namespace suirei::app {

struct TCliCheckOptions {
  std::vector<std::string> files;
  bool json = false;
};

// 0 every file valid, 1 a file invalid, 2 a file that cannot be read (the worst wins).
int RunCliCheck(const TCliCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace suirei::app
