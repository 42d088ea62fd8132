#include "text/moji_bunkatu.h"

namespace suirei::text {
namespace {

constexpr char kQuote = '"';

// The string list stops at a NUL as at the end of the text.
bool AtEnd(std::string_view text, std::size_t pos) { return pos >= text.size() || text[pos] == '\0'; }

// Blanks and control characters, NUL excepted (it ends the text).
bool IsBlank(char c) { return c >= 1 && c <= ' '; }

bool IsFieldChar(char c) { return static_cast<unsigned char>(c) > ' '; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (!AtEnd(text, pos) && IsBlank(text[pos])) ++pos;
  return pos;
}

// `pos` is at the opening quote; on return it is past the closing quote, or at the end of an
// unclosed field, which then runs to the end of the text.
std::string ExtractQuoted(std::string_view text, std::size_t& pos) {
  std::string field;
  ++pos;
  while (!AtEnd(text, pos)) {
    char c = text[pos++];
    if (c != kQuote) {
      field += c;
    } else if (!AtEnd(text, pos) && text[pos] == kQuote) {
      field += kQuote;
      ++pos;
    } else {
      break;
    }
  }
  return field;
}

}  // namespace

void TMojiBunkatu::Split(std::string_view text) {
  items_.clear();
  std::size_t pos = SkipBlanks(text, 0);
  while (!AtEnd(text, pos)) {
    if (text[pos] == kQuote) {
      items_.push_back(ExtractQuoted(text, pos));
    } else {
      std::size_t start = pos;
      while (!AtEnd(text, pos) && IsFieldChar(text[pos]) && text[pos] != Delimiter) ++pos;
      items_.emplace_back(text.substr(start, pos - start));
    }
    pos = SkipBlanks(text, pos);
    if (!AtEnd(text, pos) && text[pos] == Delimiter) {
      if (AtEnd(text, pos + 1)) items_.emplace_back();
      pos = SkipBlanks(text, pos + 1);
    }
  }
  if (items_.empty()) items_.emplace_back();
}

std::string TMojiBunkatu::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  return items_[static_cast<std::size_t>(index)];
}

}  // namespace suirei::text
