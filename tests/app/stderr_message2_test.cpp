// A structured message box on the command line: its lines printed as a plain message, the
// non-interactive answer turned into a result that one of the box's buttons gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/cli/stderr_user_port.h"

namespace suirei::testing {
namespace {

// With no one to answer, each box gives a fixed result that is one of its own buttons. Reading 1
// as OK, 2 as Cancel, 3 as Abort, 6 as Yes and 7 as No, the Cancel, No or Abort button is taken
// when present.
TEST(StderrMessage2Test, LinesArePrintedAndTheAnswerIsOneOfTheBoxsButtons) {
  const struct {
    const char* name;
    std::uint8_t kind;
    TMsg2Buttons buttons;
    int result;
  } cases[] = {
      {"information, OK", kMsg2Information, {TMsg2Button::Ok}, 1},
      {"confirmation, OK and Cancel", kMsg2Confirmation, {TMsg2Button::Ok, TMsg2Button::Cancel}, 2},
      {"Yes and No", kMsg2Warning, {TMsg2Button::No, TMsg2Button::Yes}, 7},
      {"Yes alone", kMsg2Error, {TMsg2Button::Yes}, 6},
      {"Abort, Retry, Ignore", kMsg2Error,
       {TMsg2Button::Abort, TMsg2Button::Retry, TMsg2Button::Ignore}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    app::TStderrUserPort port(out);
    TMessage2InfoRec rec = Message2InfoRec(c.kind);
    rec.Buttons = c.buttons;
    // Lines[1] is left empty and prints as the blank line between the two texts; nothing is
    // printed after the last set line.
    rec.Lines[0].Text = "合算・分散データに破損したデータが存在します。";
    rec.Lines[2].Text = "データを確認して下さい。";
    rec.AgreeMode = 1;
    rec.AgreeCaption = "確認しました";
    // Agreed starts at 1 so the test can show that ShowMessage2 resets it to 0, recording no
    // agreement.
    rec.Agreed = 1;
    EXPECT_EQ(port.ShowMessage2(rec), c.result);
    EXPECT_EQ(rec.Agreed, 0);
    EXPECT_EQ(out.str(), "合算・分散データに破損したデータが存在します。\n\nデータを確認して下さい。\n");
  }
}

// With only Code set and no Lines, the port prints three lines of its own for that code and
// returns 1.
TEST(StderrMessage2Test, UpdateLockedCodeBringsItsOwnLines) {
  std::ostringstream out;
  app::TStderrUserPort port(out);
  TMessage2InfoRec rec = Message2InfoRec(kMsg2Confirmation);
  rec.Code = kMsg2CodeUpdateLocked;
  EXPECT_EQ(port.ShowMessage2(rec), 1);
  EXPECT_EQ(out.str(),
            "このデータは、「データの更新」処理を行うことが禁止されています。\n"
            "データを選択したい場合は、「データ選択」画面の[情報]ボタンを押し「データの詳細情報」画面を\n"
            "開き、[データの更新: 禁止する]項目のチェックを外して下さい。\n");
}

}  // namespace
}  // namespace suirei::testing
