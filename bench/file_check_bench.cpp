// The check and the comparison of two intermediate files against the command line's start: each
// as the command a clerk runs (start included) and in-process, the median of `runs` alternating
// runs. What the two commands add to the start is what they cost.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/intermediate_file_check.h"
#include "export/statement_compare.h"
#include "measure.h"

extern char** environ;

namespace {

using suirei::bench::Median;
using suirei::bench::Once;

const std::string kCli = SUIREI_BIN_DIR "/suirei-rendo-cli";
const std::string kOld = SUIREI_REFERENCE_DIR "/a_whole_year_tax_included.xml";
const std::string kNew = SUIREI_REFERENCE_DIR "/a_whole_year_tax_excluded.xml";

// Runs the command line with `args`, its output thrown away.
void RunCli(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
  std::vector<double> start, check, compare, checkInProcess, compareInProcess;
  for (int i = 0; i < runs; ++i) {
    start.push_back(Once([] { RunCli({"--version"}); }).wall);
    check.push_back(Once([] { RunCli({"check", kOld, kNew}); }).wall);
    compare.push_back(Once([] { RunCli({"compare", kOld, kNew}); }).wall);
    checkInProcess.push_back(Once([] {
      suirei::exporting::CheckIntermediateFile(kOld);
      suirei::exporting::CheckIntermediateFile(kNew);
    }).wall);
    compareInProcess.push_back(Once([] {
      suirei::exporting::CompareStatements(suirei::exporting::ReadStatementFile(kOld),
                                           suirei::exporting::ReadStatementFile(kNew));
    }).wall);
  }
  const double base = Median(start);
  std::printf("two files of sample (a), median of %d alternating runs\n", runs);
  std::printf("  suirei-rendo-cli --version       %7.2f ms  (the start)\n", base);
  std::printf("  suirei-rendo-cli check OLD NEW   %7.2f ms  %.2f x the start\n", Median(check),
              Median(check) / base);
  std::printf("  suirei-rendo-cli compare OLD NEW %7.2f ms  %.2f x the start\n", Median(compare),
              Median(compare) / base);
  std::printf("  in-process: check of both        %7.2f ms\n", Median(checkInProcess));
  std::printf("  in-process: read and compare     %7.2f ms\n", Median(compareInProcess));
  return 0;
}
