#include "text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

namespace suirei::text {
namespace {

// One iconv descriptor per call: conversions are short, and a descriptor is not thread-safe.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Stop { Done, Invalid, Unconvertible };

  // Converts as much of `in` as it can, appending to `out`; on a stop `in` points at the
  // offending input.
  Stop Run(std::string_view& in, std::string& out) {
    char buffer[1024];
    auto* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      // Taken before the append: an allocation may change errno even when it succeeds.
      int error = rc == static_cast<size_t>(-1) ? errno : 0;
      out.append(buffer, dst - buffer);
      if (error == 0 || error == E2BIG) continue;
      in = std::string_view(src, srcLeft);
      // glibc answers EILSEQ both for malformed input and for a character the target set
      // lacks; EINVAL is a sequence cut short at the end.
      return error == EINVAL ? Stop::Invalid : Stop::Unconvertible;
    }
    in = {};
    return Stop::Done;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence starting with `lead`, 0 when it is no valid lead byte.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one well-formed UTF-8 sequence; nothing when it is malformed or cut short.
std::optional<char32_t> DecodeUtf8(std::string_view in, size_t& length) {
  length = in.empty() ? 0 : Utf8SequenceLength(static_cast<unsigned char>(in[0]));
  if (length == 0 || length > in.size()) return std::nullopt;
  if (length == 1) return static_cast<char32_t>(in[0]);
  char32_t cp = static_cast<unsigned char>(in[0]) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(in[i]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

std::string HexBytes(std::string_view bytes, size_t count) {
  std::string hex;
  for (size_t i = 0; i < count && i < bytes.size(); ++i) {
    char piece[8];
    std::snprintf(piece, sizeof piece, "%s0x%02X", i ? " " : "",
                  static_cast<unsigned char>(bytes[i]));
    hex += piece;
  }
  return hex;
}

// Some context around the stop, so a message names where in a long text the problem is.
std::string ContextBefore(const std::string& convertedSoFar) {
  constexpr size_t kContext = 30;
  if (convertedSoFar.size() <= kContext) return convertedSoFar;
  size_t start = convertedSoFar.size() - kContext;
  while (start < convertedSoFar.size() &&
         (static_cast<unsigned char>(convertedSoFar[start]) & 0xC0) == 0x80)
    ++start;
  return "..." + convertedSoFar.substr(start);
}

[[noreturn]] void ThrowUtf8Error(std::string_view rest, bool unconvertible) {
  size_t length = 0;
  auto cp = DecodeUtf8(rest, length);
  if (cp && unconvertible) {
    std::string character(rest.substr(0, length));
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*cp));
    throw ETextConversion("The character \"" + character + "\" (" + code +
                              ") cannot be written in Shift_JIS (CP932)",
                          character);
  }
  std::string bytes = HexBytes(rest, 4);
  throw ETextConversion("Invalid UTF-8 byte sequence " + bytes, bytes);
}

// CP932 holds the 128 ASCII characters as UTF-8 does, one byte each and unchanged: most texts
// of the books (codes, numbers, dates) need no converter at all.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ConvertFromUtf8(std::string_view utf8, bool charRefs) {
  if (IsAscii(utf8)) return std::string(utf8);
  Converter converter("CP932", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  std::string_view rest = utf8;
  for (;;) {
    auto stop = converter.Run(rest, out);
    if (stop == Converter::Stop::Done) return out;
    size_t length = 0;
    auto cp = DecodeUtf8(rest, length);
    if (!charRefs || !cp || stop != Converter::Stop::Unconvertible)
      ThrowUtf8Error(rest, stop == Converter::Stop::Unconvertible);
    out += "&#" + std::to_string(static_cast<unsigned>(*cp)) + ";";
    rest.remove_prefix(length);
  }
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) { return ConvertFromUtf8(utf8, false); }

std::string Utf8ToCp932WithCharRefs(std::string_view utf8) { return ConvertFromUtf8(utf8, true); }

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  Converter converter("UTF-8", "CP932");
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  std::string_view rest = cp932;
  if (converter.Run(rest, out) == Converter::Stop::Done) return out;
  std::string bytes = HexBytes(rest, 2);
  throw ETextConversion("Not a Shift_JIS (CP932) byte sequence: " + bytes + " after \"" +
                            ContextBefore(out) + "\"",
                        bytes);
}

std::optional<std::string> FirstOutsideJis0208(std::string_view utf8) {
  if (IsAscii(utf8)) return std::nullopt;
  Converter converter("SHIFT_JIS", "UTF-8");
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    const std::string_view character = utf8.substr(at, length);
    at += length;
    if (lead < 0x80) continue;  // ASCII is the database's own
    std::string_view rest = character;
    std::string ignored;
    if (converter.Run(rest, ignored) != Converter::Stop::Done) return std::string(character);
  }
  return std::nullopt;
}

std::string Cp932ToUtf8Replacing(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  Converter converter("UTF-8", "CP932");
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  std::string_view rest = cp932;
  while (converter.Run(rest, out) != Converter::Stop::Done) {
    // One byte that starts no character: replaced, and the conversion goes on after it.
    out += kUnreadableMark;
    rest.remove_prefix(1);
  }
  return out;
}

}  // namespace suirei::text
