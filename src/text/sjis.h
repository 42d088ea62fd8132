#pragma once
// Byte-width helpers for Shift_JIS (CP932) text. Fixed-width rules of the accounting product
// (40-byte names, 4-byte code cuts, 2047-byte ini values) count CP932 bytes, so the width
// functions take and return CP932 bytes; the blank trimming helpers work on UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace suirei::text {

// A lead byte is 0x81..0x9F or 0xE0..0xFC.
bool IsSjisLeadByte(unsigned char byte);
// A trail byte is 0x40..0x7E or 0x80..0xFC.
bool IsSjisTrailByte(unsigned char byte);

// Left-aligned cut to exactly `width` bytes: longer text is cut, shorter text padded with blanks
// on the right. A lead byte left alone at the end, or a lead byte followed by a byte that is not
// a trail byte, is replaced by a blank, so the result never ends in half a character.
std::string CutLeftAligned(std::string_view cp932, std::size_t width);

// Right-aligned form: shorter text is padded with blanks on the left; longer text is cut to
// `width` bytes like the left-aligned form.
std::string CutRightAligned(std::string_view cp932, std::size_t width);

// At most `maxBytes` bytes, cut on a character boundary (no padding). Used for the 2047-byte
// limit of ini values.
std::string CutToBytes(std::string_view cp932, std::size_t maxBytes);

// Removes blanks, control characters and full-width blanks "　" from both ends (UTF-8).
std::string TrimZenkaku(std::string_view utf8);

// Removes every blank and every full-width blank (UTF-8).
std::string RemoveAllBlanks(std::string_view utf8);

// `count` blanks; empty when `count` is above 510.
std::string BlankString(int count);

}  // namespace suirei::text
