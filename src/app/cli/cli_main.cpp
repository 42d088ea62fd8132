// suirei-rendo-cli: the wizard's generation without a window, for scripts and batch runs.
//
//   suirei-rendo-cli generate --data DATA_FOLDER | --rec N  --out FILE --operator CODE
//                             [--password-file FILE] [--server]
//                             [--to-month M] [--tax included|excluded] [--breakdown]
//   suirei-rendo-cli generate --all | --rec LIST  --out-dir DIR --operator CODE
//                             [--password-file FILE] [--server]
//                             [--to-month M] [--tax included|excluded] [--breakdown]
//                             [--report FILE]
//   suirei-rendo-cli list --operator CODE [--password-file FILE] [--server] [--json]
//   suirei-rendo-cli release --data DATA_FOLDER [--yes]
//
// It starts as the wizard does (AppInfo.ini beside the program, the start-up environment, the
// connection settings, the version check, the instance mutexes), logs the operator on, opens
// the data set, takes the period and tax basis, prints the summary on standard output and
// writes the intermediate file (with --breakdown also a page and a CSV beside it that show what
// every figure was summed from). Messages go to standard error in the system's own words. Exit
// status: 0 written, 2 failed (also for bad arguments, and for a standard output that cannot be
// written), 3 written but the link settings not stored; after Ctrl-C, SIGTERM or SIGHUP that
// stopped the run, once everything is released, 130, 143 or 129.
//
// The second form is a batch: one start and one logon, then every data set of the data list
// (--all) or those LIST names ("1,4-9", the list's numbers) in list order, each written to DIR
// under a name of its own; a summary table on standard output at the end, and with --report
// the same rows as CSV or JSON. Exit status 0 every data set written, 3 every file written but
// some link settings not stored, 2 otherwise; 130, 143, 129 after an interrupt that stopped it.
//
// `list` prints the data list as the data selection shows it to this program (one row a data
// set, its number for `generate --rec`); exit status 0 listed, 2 failed.
//
// `release` clears the "in use" mark that a run which died (power cut, kill -9) left on a data
// set, once it is sure nothing else holds it, after a question on the terminal (or --yes).
// Exit status: 0 cleared or nothing to clear, 2 refused.

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>

#include "app/cli/cli_batch.h"
#include "app/cli/cli_check.h"
#include "app/cli/cli_compare.h"
#include "app/cli/cli_generate.h"
#include "app/cli/cli_history.h"
#include "app/cli/cli_list.h"
#include "app/cli/cli_release.h"
#include "app/cli/interruptible_output.h"
#include "app/cli/stderr_user_port.h"
#include "app/run/run_interrupt.h"
#include "suirei_version.h"

namespace {

// A command line the parser refused, in the user's words: the option or argument it names kept
// as written, what to do said in Japanese.
std::string UsageErrorText(const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::string name = error.get_name();
  std::string text;
  if (name == "RequiredError" && what.find("subcommand") != std::string::npos)
    text = "generate、list、release のいずれかを指定して下さい。";
  else if (name == "RequiredError")
    text = what.substr(0, what.find(' ')) + " を指定して下さい。";
  else if (name == "ExtrasError" || what.starts_with("The following argument"))
    text = "使えない引数があります: " +
           what.substr(what.find(':') == std::string::npos ? 0 : what.find(':') + 2);
  else if (name == "ExcludesError")
    text = "同時に指定できないオプションです: " + what.substr(0, what.find(' ')) + " と " +
           what.substr(what.rfind(' ') + 1);
  else if (name == "ArgumentMismatch")
    text = "オプションの値の数が正しくありません: " + what;
  else if (name == "ConversionError" || name == "ValidationError")
    text = "オプションの値が正しくありません: " + what;  // the option, the value and what may be
  else
    text = "コマンドラインの指定が正しくありません: " + what;
  return text + "\n使い方は suirei-rendo-cli --help で表示します。";
}

// The help's own words in Japanese, as everything the user reads.
void JapaneseHelpLabels(CLI::App& app) {
  const auto formatter = app.get_formatter();
  for (const auto& [key, label] :
       std::initializer_list<std::pair<const char*, const char*>>{{"Usage", "使い方"},
                                                                  {"OPTIONS", "オプション"},
                                                                  {"SUBCOMMAND", "サブコマンド"},
                                                                  {"REQUIRED", "（必須）"},
                                                                  {"Excludes", "併用不可"},
                                                                  {"Positionals", "引数"}})
    formatter->label(key, label);
}

// A check of an option's value that says in Japanese what may be given.
CLI::Validator Allowed(std::string what, std::function<bool(const std::string&)> accepts) {
  return CLI::Validator(
      [what = std::move(what), accepts = std::move(accepts)](std::string& value) {
        return accepts(value) ? std::string() : value + ": " + what;
      },
      "");
}

// Called when every option exists: those made before a group was given (the help and version
// flags of each command) are put with the rest.
void JapaneseOptionGroups(CLI::App& app) {
  for (CLI::Option* option : app.get_options())
    if (option->get_group() == "Options") option->group("オプション");
  for (CLI::App* sub : app.get_subcommands({})) JapaneseOptionGroups(*sub);
}

constexpr const char* kGenerateFooter =
    "終了ステータス:\n"
    "  0  中間ファイルを作成し、連動設定をデータに保存しました\n"
    "  2  作成しませんでした（不正な指定、拒否、失敗。メッセージが理由を示します）\n"
    "  3  中間ファイルは完全ですが、連動設定をデータに保存できませんでした\n"
    "  4  中間ファイルは完全ですが、データの使用中の状態かログオンが残りました\n"
    "  130, 143, 129  Ctrl-C、SIGTERM、SIGHUP で中断しました\n"
    "                 （何も作成せず、データは解放されます）\n"
    "複数のデータ（--all、--rec LIST）では、すべて作成したときに 0、\n"
    "1 つでも作成しなかったときに 2 です。\n"
    "\n"
    "例:\n"
    "  suirei-rendo-cli generate --data /var/lib/orvane/ledorazaimu/data/0001 \\\n"
    "      --out ~/ドキュメント/概況書.xml --operator 9999\n"
    "  suirei-rendo-cli generate --all --out-dir ~/概況書 --operator 9999 --report 結果.csv";

constexpr const char* kFooter =
    "各サブコマンドの説明: suirei-rendo-cli SUBCOMMAND --help（すべて: --help-all）\n"
    "パスワードは --password-file、環境変数 SUIREI_RENDO_PASSWORD、\n"
    "端末での入力（表示なし）の順に取ります。\n"
    "\n"
    "終了ステータス: 0 成功 / 2 失敗、不正な指定\n"
    "  1  check: 誤りのあるファイルがある / compare: 違いがある\n"
    "  3, 4  作成したが一部が残った（generate --help）\n"
    "  130, 143, 129  Ctrl-C、SIGTERM、SIGHUP で中断しました\n"
    "\n"
    "例: suirei-rendo-cli list --operator 9999";

}  // namespace

int main(int argc, char** argv) {
  suirei::app::StartInterruptWatch();
  suirei::app::TCliBatchOptions batch;
  suirei::app::TCliOptions& options = batch.run;
  CLI::App app{"翠嶺連動コンポーネント: 法人事業概況説明書の中間ファイルを作成します。"};
  app.set_version_flag("--version", std::string("suirei-rendo-cli ") + SUIREI_VERSION,
                       "バージョンを表示して終了します");
  app.name("suirei-rendo-cli");
  JapaneseHelpLabels(app);
  app.require_subcommand(1);
  app.set_help_flag("-h,--help", "この説明を表示して終了します");
  app.set_help_all_flag("--help-all", "すべてのサブコマンドの説明を表示して終了します");
  app.footer(kFooter);
  CLI::App* generate = app.add_subcommand("generate", "中間ファイルを作成します");
  generate->footer(kGenerateFooter)->group("サブコマンド");
  CLI::Option* data = generate->add_option("--data", options.dataFolder, "会計データのフォルダ")->type_name("フォルダ");
  CLI::Option* rec = generate->add_option(
      "--rec", batch.recList,
      "リストの番号 (list の No)。--out-dir と共に 1,4-9 も可")
      ->type_name("番号");
  CLI::Option* all = generate->add_flag("--all", batch.all, "データリストのすべてのデータ (--out-dir と共に)");
  data->excludes(rec);
  all->excludes(data)->excludes(rec);
  CLI::Option* out = generate->add_option("--out", options.outFile, "作成する中間ファイル")->type_name("ファイル");
  CLI::Option* outDir = generate->add_option("--out-dir", batch.outDir,
                                             "複数のデータの中間ファイルを作成するフォルダ")
                             ->type_name("フォルダ");
  out->excludes(outDir);
  CLI::Option* report = generate->add_option(
      "--report", batch.reportFile, "複数のデータの処理結果を書くファイル (.csv か .json)")
      ->type_name("ファイル");
  generate->add_option("--operator", options.operatorCode, "オペレータコード")
      ->type_name("コード")
      ->required();
  generate->add_option("--password-file", options.passwordFile,
                       "パスワードのファイル (既定: SUIREI_RENDO_PASSWORD)")
      ->type_name("ファイル");
  generate->add_flag("--server", options.server, "クライアント/サーバーで接続します (設定 SERVER)");
  generate->add_option("--to-month", options.toMonth, "計算対象期間の最終月 (会計期間の 1～12 月目)")
      ->check(Allowed("1～12 の月を指定して下さい", [](const std::string& v) {
        return v.size() <= 2 && v.find_first_not_of("0123456789") == std::string::npos &&
               std::stoi(v) >= 1 && std::stoi(v) <= 12;
      }))
      ->type_name("月");
  generate->add_option("--tax", options.tax, "消費税計算区分")
      ->check(Allowed("included（税込）か excluded（税抜）を指定して下さい",
                      [](const std::string& v) { return v == "included" || v == "excluded"; }))
      ->type_name("included|excluded");
  generate->add_flag("--breakdown", options.breakdown,
                     "各数値の内訳 (HTML, CSV) をファイルの隣に作成します");
  suirei::app::TCliListOptions list;
  CLI::App* listCommand =
      app.add_subcommand("list", "データリストを表示します (データ選択画面と同じ行)");
  listCommand->add_option("--operator", list.operatorCode, "オペレータコード")
      ->type_name("コード")
      ->required();
  listCommand->add_option("--password-file", list.passwordFile,
                          "パスワードのファイル (既定: SUIREI_RENDO_PASSWORD)")
      ->type_name("ファイル");
  listCommand->add_flag("--server", list.server, "クライアント/サーバーで接続します (設定 SERVER)");
  listCommand->add_flag("--json", list.json, "JSON で出力します");
  suirei::app::TCliReleaseOptions release;
  CLI::App* releaseCommand = app.add_subcommand(
      "release", "異常終了したプログラムが残した「使用中」の状態を解除します");
  releaseCommand->add_option("--data", release.dataFolder, "会計データのフォルダ")
      ->type_name("フォルダ")
      ->required();
  releaseCommand->add_flag("--yes", release.yes, "確認せずに解除します");
  listCommand->group("サブコマンド");
  releaseCommand->group("サブコマンド");
  listCommand->footer("終了ステータス: 0 一覧を表示しました / 2 失敗しました\n"
                      "例: suirei-rendo-cli list --operator 9999 --json");
  releaseCommand->footer(
      "終了ステータス: 0 解除しました（解除の必要がない場合も） / 2 解除しませんでした\n"
      "例: suirei-rendo-cli release --data /var/lib/orvane/ledorazaimu/data/0001");
  suirei::app::TCliCheckOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "中間ファイルが取り込める形か (スキーマに合うか) を調べます");
  checkCommand->add_option("ファイル", check.files, "調べる中間ファイル")->required()->type_name("");
  checkCommand->add_flag("--json", check.json, "JSON で出力します");
  checkCommand->group("サブコマンド");
  checkCommand->footer(
      "誤りは「ファイル:行: 要素 名前: 内容」の形で標準出力に表示します。\n"
      "終了ステータス: 0 すべて正しい / 1 誤りのあるファイルがある / 2 読めないファイルがある\n"
      "例: suirei-rendo-cli check 概況書.xml");
  suirei::app::TCliCompareOptions compare;
  CLI::App* compareCommand = app.add_subcommand(
      "compare", "2 つの中間ファイルの値を項目ごとに比べます (大きな変更から)");
  CLI::Option* compareOld =
      compareCommand->add_option("前のファイル", compare.oldFile, "前の中間ファイル")->type_name("");
  CLI::Option* compareNew =
      compareCommand->add_option("後のファイル", compare.newFile, "後の中間ファイル")->type_name("");
  CLI::Option* comparePrevious =
      compareCommand
          ->add_option("--previous", compare.previousOf,
                       "このファイルと、同じデータと期間で前に作成したファイルを比べます (履歴から)")
          ->type_name("ファイル");
  comparePrevious->excludes(compareOld)->excludes(compareNew);
  compareCommand->add_option("--html", compare.htmlFile, "比較のページ (HTML) を作成します")
      ->type_name("ファイル");
  compareCommand->add_option("--csv", compare.csvFile, "比較の CSV を作成します")
      ->type_name("ファイル");
  compareCommand->add_flag("--json", compare.json, "JSON で出力します");
  compareCommand->group("サブコマンド");
  compareCommand->footer(
      "会社や会計年度が違うときは、そのことを先に表示します。前年のファイルとの比較では\n"
      "列の見出しが会計年度になります。\n"
      "終了ステータス: 0 同じ値 / 1 違いがある / 2 比較できない (読めない、中間ファイルではない、\n"
      "  ページや CSV を書けない)\n"
      "例: suirei-rendo-cli compare 先週.xml 今日.xml --html 比較.html\n"
      "    suirei-rendo-cli compare --previous 概況書.xml");
  suirei::app::TCliHistoryOptions history;
  CLI::App* historyCommand = app.add_subcommand(
      "history", "このコンピュータで作成した中間ファイルの履歴を新しい順に表示します");
  CLI::Option* historyData =
      historyCommand->add_option("--data", history.dataFolder, "このデータの履歴だけを表示します")
          ->type_name("フォルダ");
  CLI::Option* historyRec =
      historyCommand
          ->add_option("--rec", history.rec,
                       "リストの番号 (list の No) のデータの履歴だけを表示します (ログオンします)")
          ->type_name("番号");
  historyData->excludes(historyRec);
  historyCommand->add_option("--operator", history.operatorCode, "--rec のオペレータコード")
      ->type_name("コード");
  historyCommand->add_option("--password-file", history.passwordFile,
                             "--rec のパスワードのファイル (既定: SUIREI_RENDO_PASSWORD)")
      ->type_name("ファイル");
  historyCommand->add_flag("--server", history.server, "--rec でクライアント/サーバーで接続します");
  historyCommand->add_flag("--json", history.json, "JSON で出力します");
  historyCommand->group("サブコマンド");
  historyCommand->footer(
      "終了ステータス: 0 表示しました（履歴がない場合も） / 2 失敗しました\n"
      "例: suirei-rendo-cli history --data /var/lib/orvane/ledorazaimu/data/0001\n"
      "    suirei-rendo-cli history --rec 1 --operator 9999 --json");
  JapaneseOptionGroups(app);
  // A first word that is no option and no subcommand is a subcommand mistyped.
  const std::string first = argc > 1 ? argv[1] : "";
  if (!first.empty() && first[0] != '-' && first != "generate" && first != "list" &&
      first != "release" && first != "check" && first != "compare" && first != "history") {
    std::cerr << "不明なサブコマンドです: " << argv[1]
              << "\ngenerate、list、release、check、compare、history のいずれかを指定して下さい。" << std::endl;
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end here too, with their own output and status 0.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::cerr << UsageErrorText(error) << std::endl;
    return 2;
  }
  if (generate->parsed()) {
    const std::string refusal = suirei::app::RefuseGenerateCombination(
        data->count() > 0, rec->count() > 0, batch.all, out->count() > 0, outDir->count() > 0,
        report->count() > 0, batch.recList);
    if (!refusal.empty()) {
      // Through the port: the message's line breaks are the system's own "\r".
      suirei::app::TStderrUserPort(std::cerr)
          .ShowMessage(suirei::MessageKind::Error, refusal, suirei::MessageButtons::Ok);
      return 2;
    }
  }
  const bool isBatch = generate->parsed() && outDir->count() > 0;
  if (generate->parsed() && !isBatch && rec->count() > 0) options.rec = std::stoi(batch.recList);
  int exitCode = 0;
  if (compareCommand->parsed() && compare.previousOf.empty() &&
      (compare.oldFile.empty() || compare.newFile.empty())) {
    std::cerr << "比べる 2 つのファイルか、--previous とファイルを指定して下さい。\n"
                 "使い方は suirei-rendo-cli compare --help で表示します。"
              << std::endl;
    return 2;
  }
  if (historyCommand->parsed() && history.rec > 0 && history.operatorCode.empty()) {
    std::cerr << "--rec には --operator を指定して下さい（データリストを読むためにログオンします）。"
              << std::endl;
    return 2;
  }
  if (historyCommand->parsed()) {
    suirei::app::TInterruptibleOutput out(STDOUT_FILENO);
    exitCode = suirei::app::RunCliHistory(history, out, std::cerr);
  } else if (compareCommand->parsed()) {
    suirei::app::TInterruptibleOutput out(STDOUT_FILENO);
    exitCode = suirei::app::RunCliCompare(compare, out, std::cerr);
  } else if (checkCommand->parsed()) {
    suirei::app::TInterruptibleOutput out(STDOUT_FILENO);
    exitCode = suirei::app::RunCliCheck(check, out, std::cerr);
  } else if (releaseCommand->parsed()) {
    exitCode = suirei::app::RunCliRelease(release, std::cerr);
  } else if (listCommand->parsed()) {
    suirei::app::TInterruptibleOutput out(STDOUT_FILENO);
    exitCode = suirei::app::RunCliList(list, out, std::cerr);
  } else if (isBatch) {
    suirei::app::TInterruptibleOutput stdoutStream(STDOUT_FILENO);
    // The summary of what was done is printed after Ctrl-C too, unless nobody reads it.
    stdoutStream.KeepWritingAfterInterrupt(std::chrono::seconds(2));
    exitCode = suirei::app::RunCliBatch(batch, stdoutStream, std::cerr);
  } else {
    suirei::app::TInterruptibleOutput stdoutStream(STDOUT_FILENO);
    exitCode = suirei::app::RunCliGenerate(options, stdoutStream, std::cerr);
  }
  return suirei::app::ExitStatusAfterInterrupt(exitCode, std::cerr);
}
