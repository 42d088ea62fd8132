/*
 * Measures and lays out UTF-8 text in terminal columns. A character's width is the length of its
 * CP932 encoding: one column for a single byte, and two for a double-byte character or one with no
 * CP932 form. AlignColumns makes control bytes visible before it measures, so the widths it pads
 * to count what is actually printed.
 */
#include "text/columns.h"

#include <algorithm>

#include "text/cp932.h"

namespace suirei::text {
namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  // Any byte from 0x80 to 0xDF, including a stray continuation byte, counts as a two-byte lead, so
  // malformed input still moves forward.
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

std::size_t CharacterWidth(std::string_view character) {
  // A single byte takes one column without any conversion.
  if (character.size() == 1) return 1;
  try {
    return Utf8ToCp932(character).size();
  } catch (const ETextConversion&) {
    return 2;
  }
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    width += CharacterWidth(utf8.substr(at, length));
    at += length;
  }
  return width;
}

std::string CutToWidth(std::string_view utf8, std::size_t columns) {
  if (DisplayWidth(utf8) <= columns) return std::string(utf8);
  constexpr std::string_view kEllipsis = "…";
  // The ellipsis is measured by the same rule as the text, so the cut leaves room for it.
  const std::size_t ellipsis = DisplayWidth(kEllipsis);
  std::string cut;
  std::size_t width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const std::size_t next = CharacterWidth(utf8.substr(at, length));
    // Stops at the first character that would crowd out the ellipsis. With 6 columns and an
    // ellipsis of width 2, two wide characters (4 columns) are kept, since a third would need 4 +
    // 2 + 2 > 6.
    if (width + next + ellipsis > columns) break;
    cut += utf8.substr(at, length);
    width += next;
    at += length;
  }
  return cut + std::string(kEllipsis);
}

std::string VisibleControls(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    // Caret notation: ESC 0x1B plus 0x40 gives "^[", and tab 0x09 gives "^I".
    if (byte < 0x20) {
      shown += '^';
      shown += static_cast<char>(byte + 0x40);
    } else if (byte == 0x7F) {
      shown += "^?";
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // The C1 controls (CSI among them) act on some terminals as ESC sequences do.
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "<U+00";
      shown += kHex[next >> 4];
      shown += kHex[next & 0x0F];
      shown += '>';
      // The second byte of the C1 pair has been shown already.
      ++i;
    } else {
      shown += utf8[i];
    }
  }
  return shown;
}

std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& given,
                                      const std::vector<bool>& rightAligned) {
  // Works on a copy, so the caller's cells stay untouched.
  std::vector<std::vector<std::string>> rows = given;
  for (auto& row : rows)
    for (std::string& cell : row) cell = VisibleControls(cell);
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to match the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  }
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // widths[i] is at least this cell's width, so the subtraction cannot wrap.
      const std::string padding(widths[i] - DisplayWidth(row[i]), ' ');
      const bool right = i < rightAligned.size() && rightAligned[i];
      if (i > 0) line += "  ";
      line += right ? padding + row[i] : row[i] + padding;
    }
    // Drops the padding after a left-aligned last column. For a line of only spaces, npos + 1
    // wraps to 0 and the whole line is cleared.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace suirei::text
