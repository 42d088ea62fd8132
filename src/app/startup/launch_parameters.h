#pragma once
// The one command-line argument with which a parent program launches the tool:
// "parent window,message number,message parameter,output path".

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace suirei::app {

struct LaunchParameters {
  bool launchedByParent = false;
  std::int64_t parentHandle = 0;
  int messageNo = 0;
  int messageParam = 0;  // also the caller code handed to the export object
  std::string outputPath;
};

// Why the command line was refused: the message to show before the process ends.
struct LaunchError {
  std::string message;
};

// `args` are the arguments after the program name. No argument: a user started the program.
// One argument: the four fields; fields 1 to 3 must be decimal integers. The output path is
// everything after the third comma, so a path may itself hold commas.
std::variant<LaunchParameters, LaunchError> ParseLaunchArguments(
    const std::vector<std::string>& args);

}  // namespace suirei::app
