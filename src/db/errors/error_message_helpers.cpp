// The message and naming helpers of the error handler (declared in err_fb_access.h).
#include <cstdio>
#include <string>
#include <vector>

#include "db/errors/err_fb_access.h"
#include "platform/host.h"

namespace suirei::db {

void ShowErrorDetail(UserPort& user, const std::string& message, const std::string& detail,
                     MessageKind kind) {
  if (message.empty() && detail.empty()) return;
  std::string text = message;
  if (!detail.empty()) text += "\r\r[詳細情報]\r" + detail;
  user.ShowMessage(kind, text, MessageButtons::Ok);
}

// Every piece is shown, however many: cutting a message short would hide the end of what the
// caller wanted to say.
void ShowSplitMessage(UserPort& user, const std::string& text, MessageKind kind) {
  const std::string kept = text.substr(0, text.find("//"));
  std::string shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = kept.find(',', start);
    shown += kept.substr(start, comma - start) + "\r";
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  user.ShowMessage(kind, shown, MessageButtons::Ok);
}

std::string GetPcName(const TSysInfo& sys, const std::string& terminalClientName) {
  if (sys.NetMode == 2) return terminalClientName.empty() ? "ANONYMOUS" : terminalClientName;
  return platform::ComputerName();
}

std::string FormatDateText(int kind, const Date& date, int hour, int minute) {
  if (IsZeroDate(date)) return "";
  const int year = static_cast<int>(date.year());
  const unsigned month = static_cast<unsigned>(date.month());
  const unsigned day = static_cast<unsigned>(date.day());
  char text[32];
  if (kind == 2)
    std::snprintf(text, sizeof text, "%02d/%02u/%02u", year % 100, month, day);
  else if (kind == 4)
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", year, month, day);
  else
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02d:%02d", year, month, day, hour, minute);
  return text;
}

}  // namespace suirei::db
