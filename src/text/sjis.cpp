#include "text/sjis.h"

namespace suirei::text {
namespace {

constexpr std::string_view kZenkakuBlank = "\u3000";  // "　", three bytes in UTF-8

// Bytes of the CP932 character that starts at `pos`: 2 for a lead byte followed by a trail
// byte, else 1. Deciding from the start of the text is the only reliable way: a trail byte
// may itself look like a lead byte (高 is 0x8D 0x82).
std::size_t CharLength(std::string_view cp932, std::size_t pos) {
  if (pos + 1 < cp932.size() && IsSjisLeadByte(static_cast<unsigned char>(cp932[pos])) &&
      IsSjisTrailByte(static_cast<unsigned char>(cp932[pos + 1])))
    return 2;
  return 1;
}

// Replaces every lead byte that does not begin a whole character by a blank.
void BlankBrokenLeadBytes(std::string& cp932) {
  for (std::size_t pos = 0; pos < cp932.size();) {
    std::size_t length = CharLength(cp932, pos);
    if (length == 1 && IsSjisLeadByte(static_cast<unsigned char>(cp932[pos]))) cp932[pos] = ' ';
    pos += length;
  }
}

bool IsAsciiBlankOrControl(unsigned char byte) { return byte <= ' '; }

}  // namespace

bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsSjisTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

std::string CutLeftAligned(std::string_view cp932, std::size_t width) {
  std::string result(cp932.substr(0, width));
  result.resize(width, ' ');
  BlankBrokenLeadBytes(result);
  return result;
}

std::string CutRightAligned(std::string_view cp932, std::size_t width) {
  if (cp932.size() >= width) return CutLeftAligned(cp932, width);
  // A short text is checked too: a half character would swallow the next field's first byte.
  std::string text(cp932);
  BlankBrokenLeadBytes(text);
  return std::string(width - text.size(), ' ') + text;
}

std::string CutToBytes(std::string_view cp932, std::size_t maxBytes) {
  if (cp932.size() <= maxBytes) return std::string(cp932);
  std::size_t end = 0;
  while (end < cp932.size()) {
    std::size_t length = CharLength(cp932, end);
    if (end + length > maxBytes) break;
    end += length;
  }
  return std::string(cp932.substr(0, end));
}

std::string TrimZenkaku(std::string_view utf8) {
  for (;;) {
    if (!utf8.empty() && IsAsciiBlankOrControl(static_cast<unsigned char>(utf8.front())))
      utf8.remove_prefix(1);
    else if (utf8.starts_with(kZenkakuBlank))
      utf8.remove_prefix(kZenkakuBlank.size());
    else
      break;
  }
  for (;;) {
    if (!utf8.empty() && IsAsciiBlankOrControl(static_cast<unsigned char>(utf8.back())))
      utf8.remove_suffix(1);
    else if (utf8.ends_with(kZenkakuBlank))
      utf8.remove_suffix(kZenkakuBlank.size());
    else
      break;
  }
  return std::string(utf8);
}

std::string RemoveAllBlanks(std::string_view utf8) {
  std::string result;
  result.reserve(utf8.size());
  while (!utf8.empty()) {
    if (utf8.front() == ' ') {
      utf8.remove_prefix(1);
    } else if (utf8.starts_with(kZenkakuBlank)) {
      utf8.remove_prefix(kZenkakuBlank.size());
    } else {
      result += utf8.front();
      utf8.remove_prefix(1);
    }
  }
  return result;
}

std::string BlankString(int count) {
  constexpr int kMaxBlanks = 510;
  if (count <= 0 || count > kMaxBlanks) return {};
  return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace suirei::text
