// suirei-rendo: the wizard that writes the intermediate file, started by a user or by a parent
// program with its one four-field argument. The exit status is the return code.
#include <cstring>
#include <iostream>

#include "suirei_version.h"
#include "ui/wizard/wizard_program.h"

namespace {

// Lines short enough for an 80-column terminal (a Japanese character takes two), and the
// manual page made from this text breaks where they end.
constexpr const char* kUsage =
    "使い方: suirei-rendo [親ウィンドウ,メッセージ番号,メッセージパラメータ,中間ファイル]\n"
    "\n"
    "翠嶺連動コンポーネント: 会計データから法人事業概況説明書の\n"
    "中間ファイルを作成するウィザードです。\n"
    "引数なしで起動すると、ログオンの後にウィザードの画面が開きます。\n"
    "親プログラムは、カンマで区切った 4 つの項目を 1 つの引数として渡します\n"
    "（ファイルの画面は表示されず、結果は親ウィンドウに通知されます）。\n"
    "\n"
    "  --help     この説明を表示して終了します\n"
    "  --version  バージョンを表示して終了します\n"
    "\n"
    "終了ステータス:\n"
    "  0  中間ファイルを作成しました\n"
    "  1  キャンセルされたか、ウィンドウが閉じられました\n"
    "  2  失敗しました（不正な引数、画面に接続できない場合を含む）\n"
    "  130, 143, 129  SIGINT, SIGTERM, SIGHUP で終了しました\n"
    "                 （データは解放されます）\n"
    "\n"
    "例: suirei-rendo 0,1025,7,/home/keiri/Documents/概況書.xml\n"
    "画面を使わずに作成するには suirei-rendo-cli を使用して下さい。\n";

}  // namespace

int main(int argc, char** argv) {
  // Asked on a terminal, with or without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "suirei-rendo " << SUIREI_VERSION << std::endl;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage << std::flush;
    return 0;
  }
  return suirei::ui::RunWizardMain(argc, argv);
}
