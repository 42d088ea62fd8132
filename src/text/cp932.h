#pragma once
// The one conversion point between the UTF-8 text used inside the program and the CP932
// (Windows Shift_JIS) bytes of database connections, ini files, log files and the XML file.
// Conversion goes through iconv "CP932"; nothing is ever replaced silently by '?'.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace suirei::text {

// A text that cannot be converted. `what()` names the offending text so the user can find it.
class ETextConversion : public std::runtime_error {
 public:
  ETextConversion(const std::string& message, std::string offending)
      : std::runtime_error(message), offending_(std::move(offending)) {}
  // The character (UTF-8) or byte sequence (as hex, e.g. "0x82") that could not be converted.
  const std::string& Offending() const { return offending_; }

 private:
  std::string offending_;
};

// UTF-8 -> CP932. Throws ETextConversion for invalid UTF-8 or a character CP932 cannot hold.
std::string Utf8ToCp932(std::string_view utf8);

// UTF-8 -> CP932 where each character CP932 cannot hold becomes a numeric character reference
// "&#N;" (N decimal code point). Invalid UTF-8 still throws. For the XML file only.
std::string Utf8ToCp932WithCharRefs(std::string_view utf8);

// CP932 -> UTF-8. Throws ETextConversion for a byte sequence that is not CP932.
std::string Cp932ToUtf8(std::string_view cp932);

// The first character of `utf8` that the databases' character set SJIS_0208 cannot hold (JIS X
// 0208: no NEC or IBM extensions such as "①", "㈱", "髙", no "～" U+FF5E); nothing when every
// character fits. ASCII always fits.
std::optional<std::string> FirstOutsideJis0208(std::string_view utf8);

// What stands for a byte that starts no CP932 character: the geta mark "〓", as Japanese
// systems show an unreadable character (and CP932 holds it, so it can be written back).
inline constexpr std::string_view kUnreadableMark = "〓";

// CP932 -> UTF-8 for names read to be shown: each byte that starts no character becomes
// kUnreadableMark, so one damaged name cannot hide the rows around it.
std::string Cp932ToUtf8Replacing(std::string_view cp932);

}  // namespace suirei::text
