/*
 * Holds the fixed button faces and kind captions behind the structured message box, and builds,
 * substitutes and flattens its records. Msg2ShownButtons walks the button kinds in enum order and
 * stops at three. Message2Shown replaces a record that carries the update-locked code with a
 * predefined information record before it is displayed.
 */
#include "core/message_box2_record.h"

namespace suirei {
namespace {

// Indexed by TMsg2Button's value, so the entries must stay in the enum's order; Help's modal
// result 0 keeps the box open.
constexpr TMsg2ButtonFace kFaces[kMsg2ButtonKinds] = {
    {"はい(&Y)", 6},   {"いいえ(&N)", 7},    {"OK(&O)", 1},       {"ｷｬﾝｾﾙ(&C)", 2},
    {"中断(&A)", 3},   {"再試行(&R)", 4},    {"無視(&I)", 5},     {"すべて(&A)", 8},
    {"すべていいえ", 9}, {"すべてはい", 10}, {"ヘルプ(&H)", 0},
};

constexpr const char* kKindCaptions[] = {"警告", "エラー", "情報", "確認"};

const std::string kRule(27, '-');

}  // namespace

TMsg2ButtonFace Msg2ButtonFace(TMsg2Button b) { return kFaces[int(b)]; }

std::vector<TMsg2Button> Msg2ShownButtons(const TMsg2Buttons& buttons) {
  std::vector<TMsg2Button> shown;
  // Example: Yes, No, Cancel and Help asked for gives Yes, No, Cancel, and Help is dropped because
  // the loop stops at three.
  for (int i = 0; i < kMsg2ButtonKinds && int(shown.size()) < kMsg2MaxShownButtons; ++i)
    if (buttons.Has(TMsg2Button(i))) shown.push_back(TMsg2Button(i));
  return shown;
}

const char* Msg2KindCaption(std::uint8_t kind) {
  // A kind beyond the four captions gives an empty caption instead of reading past the array.
  return kind < std::size(kKindCaptions) ? kKindCaptions[kind] : "";
}

void InitMessage2InfoRec(TMessage2InfoRec& rec, std::uint8_t kind) {
  // Resetting first clears any code, lines and agreement fields left from earlier use of the
  // record.
  rec = TMessage2InfoRec{};
  rec.Kind = kind;
  rec.Buttons = kind == kMsg2Confirmation ? TMsg2Buttons{TMsg2Button::Ok, TMsg2Button::Cancel}
                                          : TMsg2Buttons{TMsg2Button::Ok};
  rec.Caption = Msg2KindCaption(kind);
}

TMessage2InfoRec Message2InfoRec(std::uint8_t kind) {
  TMessage2InfoRec rec;
  InitMessage2InfoRec(rec, kind);
  return rec;
}

TMessage2InfoRec Message2Shown(const TMessage2InfoRec& rec) {
  if (rec.Code != kMsg2CodeUpdateLocked) return rec;
  TMessage2InfoRec shown = Message2InfoRec(kMsg2Information);
  // Only Code is carried over from the caller's record; its kind, caption, buttons and lines are
  // discarded.
  shown.Code = rec.Code;
  shown.Lines[0].Text = "このデータは、「データの更新」処理を行うことが禁止されています。";
  shown.Lines[1].Text =
      "データを選択したい場合は、「データ選択」画面の[情報]ボタンを押し「データの詳細情報」画面を";
  shown.Lines[2].Text = "開き、[データの更新: 禁止する]項目のチェックを外して下さい。";
  return shown;
}

bool Msg2ShowsAgreement(const TMessage2InfoRec& rec) {
  return rec.AgreeMode != 0 && !rec.AgreeCaption.empty();
}

std::string Message2ClipboardText(const TMessage2InfoRec& rec) {
  std::string text = kRule + "\n" + rec.Caption + "\n" + kRule + "\n";
  for (const TMessage2Line& line : rec.Lines) text += line.Text + "\n";
  return text;
}

}  // namespace suirei
