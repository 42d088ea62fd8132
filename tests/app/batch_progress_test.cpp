// The progress line of a batch on a terminal.
#include "app/cli/batch_progress.h"

#include <gtest/gtest.h>

namespace suirei::app {
namespace {

using std::chrono::seconds;

TEST(BatchProgressTest, TheRestIsEstimatedFromTheMeanOfTheDataSetsDone) {
  const struct Case {
    int current, total, done;
    seconds elapsed, spent, currentElapsed;
    const char* line;
  } cases[] = {
      {1, 10, 0, seconds(5), seconds(0), seconds(5), "[1/10] 翠嶺工業 経過 0:05"},  // no mean yet
      // 20 s a data set: eight more to do, 10 s of the third already spent.
      {3, 10, 2, seconds(50), seconds(40), seconds(10), "[3/10] 翠嶺工業 経過 0:50 残り約 2:30"},
      // Slower than the mean so far: never a negative rest.
      {10, 10, 9, seconds(725), seconds(540), seconds(185), "[10/10] 翠嶺工業 経過 12:05 残り約 0:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressLine(c.current, c.total, "翠嶺工業", c.elapsed, c.done, c.spent,
                           c.currentElapsed),
              c.line);
}

TEST(BatchProgressTest, ALongNameIsCutSoTheLineDoesNotWrap) {
  const std::string name(120, 'x');
  const std::string line =
      ProgressLine(1, 2, name, seconds(0), 0, seconds(0), seconds(0));
  EXPECT_LT(line.size(), 80u) << line;
  EXPECT_NE(line.find("… 経過 0:00"), std::string::npos) << line;
}

}  // namespace
}  // namespace suirei::app
