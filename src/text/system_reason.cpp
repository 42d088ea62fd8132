/*
 * Turns error numbers into fixed Japanese reasons for the common file, disk and network failures,
 * and falls back to the C library's text with the number for any other. The error_code overload
 * sends the generic and system categories through the same table and leaves other categories to
 * their own message. SystemErrorText rebuilds an exception's text by cutting the code's English
 * message off its end and putting the Japanese reason in its place.
 */
#include "text/system_reason.h"

#include <cerrno>
#include <cstring>

namespace suirei::text {

std::string SystemReason(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "ファイルまたはフォルダがありません";
    case EACCES:
    case EPERM: return "アクセスする権限がありません";
    case ENOSPC: return "ディスクの空き容量が足りません";
    case EDQUOT: return "ディスクの使用量の上限（クォータ）を超えています";
    case EROFS: return "読み取り専用のディスクです";
    case EISDIR: return "フォルダです";
    case ENOTDIR: return "途中の名前がフォルダではありません";
    case EEXIST: return "同じ名前のものが既にあります";
    case ENOTEMPTY: return "フォルダが空ではありません";
    case EIO: return "ディスクの読み書きに失敗しました（入出力エラー）";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ELOOP: return "シンボリックリンクをたどれません";
    case EBUSY:
    case ETXTBSY: return "使用中です";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENXIO:
    case ENODEV: return "装置がありません";
    case EXDEV: return "別のディスクへは移動できません";
    case EFBIG: return "ファイルが大きすぎます";
    case EINVAL: return "この名前または操作は使えません";
    case ETIMEDOUT: return "応答がありません（タイムアウト）";
    case ESTALE: return "ネットワーク上のファイルが見えなくなりました";
    case EHOSTUNREACH:
    case ENETUNREACH: return "ネットワークの相手に届きません";
    case ENOMEM: return "メモリが足りません";
    default: break;
  }
  // A number with no case of its own, e.g. 999, gives strerror's text followed by "（エラー番号 999）".
  return std::string(std::strerror(errorNumber)) + "（エラー番号 " + std::to_string(errorNumber) +
         "）";
}

std::string SystemReason(const std::error_code& error) {
  // Only these two categories are read as errno values here; a value from another category could
  // match an errno by chance and get the wrong text.
  if (error.category() == std::generic_category() || error.category() == std::system_category())
    return SystemReason(error.value());
  return error.message();
}

std::string SystemErrorText(const std::system_error& error) {
  const std::string what = error.what();
  const std::string english = error.code().message();
  // The size test keeps the compare offset from going below zero. A text that does not end with
  // the English message is returned as it is.
  if (what.size() < english.size() || what.compare(what.size() - english.size(), english.size(), english) != 0)
    return what;
  std::string prefix = what.substr(0, what.size() - english.size());
  while (!prefix.empty() && (prefix.back() == ' ' || prefix.back() == ':')) prefix.pop_back();
  const std::string reason = SystemReason(error.code());
  return prefix.empty() ? reason : prefix + ": " + reason;
}

}  // namespace suirei::text
