#include "text/sjis.h"

#include <gtest/gtest.h>

namespace suirei::text {
namespace {

// CP932 bytes of the characters used below. 高 shows why a cut must walk from the start: its
// trail byte 0x82 is also a lead byte.
#define A_ "\x82\xA0"     // あ
#define I_ "\x82\xA2"     // い
#define U_ "\x82\xA4"     // う
#define KOU "\x8D\x82"    // 高
#define HYO "\x95\x5C"    // 表 (trail byte is "\")
#define KANA_A "\xB1"     // ｱ (half-width, one byte)

struct CutCase {
  std::string text;
  std::size_t width;
  std::string expected;
};

TEST(Sjis, LeadAndTrailByteRanges) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    bool trail = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    EXPECT_EQ(IsSjisLeadByte(byte), lead) << b;
    EXPECT_EQ(IsSjisTrailByte(byte), trail) << b;
  }
}

TEST(Sjis, CutLeftAligned) {
  const CutCase cases[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 3, "abc"},
      {"", 0, ""},
      {"abc", 0, ""},
      {A_ I_, 4, A_ I_},
      {A_ I_, 3, A_ " "},          // the cut splits い
      {HYO, 1, " "},
      {KOU KOU, 2, KOU},           // 0x82 at the end is 高's trail byte, not a lead byte
      {KOU KOU, 3, KOU " "},
      {KANA_A HYO, 2, KANA_A " "},
      {"a\x82", 4, "a   "},       // lone lead byte at the end of the text
      {"\x82\x20x", 3, "  x"},     // lead byte followed by no trail byte
      {"\x83\x5C" HYO, 4, "\x83\x5C" HYO},  // ソ表: trail bytes "\" stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " width " + std::to_string(c.width));
    EXPECT_EQ(CutLeftAligned(c.text, c.width), c.expected);
  }
}

TEST(Sjis, CutRightAligned) {
  const CutCase cases[] = {
      {"12", 5, "   12"},
      {"abc", 3, "abc"},
      {A_ I_, 3, A_ " "},
      {HYO, 4, "  " HYO},
      {KOU KOU, 2, KOU},
      {"a\x82", 4, "  a "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " width " + std::to_string(c.width));
    EXPECT_EQ(CutRightAligned(c.text, c.width), c.expected);
  }
}

TEST(Sjis, CutToBytesEndsOnACharacter) {
  const CutCase cases[] = {
      {A_ I_ U_, 5, A_ I_},
      {A_ I_ U_, 6, A_ I_ U_},
      {A_ I_ U_, 100, A_ I_ U_},
      {"a" A_, 2, "a"},
      {KOU KOU, 3, KOU},
      {KANA_A KANA_A KANA_A, 2, KANA_A KANA_A},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " max " + std::to_string(c.width));
    EXPECT_EQ(CutToBytes(c.text, c.width), c.expected);
  }
}

TEST(Sjis, Blanks) {
  struct Case {
    std::string text, trimmed, withoutBlanks;
  } cases[] = {
      {"　 翠嶺 連動　\t", "翠嶺 連動", "翠嶺連動\t"},
      {"\r\nabc\x01", "abc", "\r\nabc\x01"},
      {"　", "", ""},
      {"a　b", "a　b", "ab"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimZenkaku(c.text), c.trimmed);
    EXPECT_EQ(RemoveAllBlanks(c.text), c.withoutBlanks);
  }
}

TEST(Sjis, BlankStringUpTo510) {
  EXPECT_EQ(BlankString(3), "   ");
  EXPECT_EQ(BlankString(510), std::string(510, ' '));
  EXPECT_EQ(BlankString(511), "");
  EXPECT_EQ(BlankString(0), "");
  EXPECT_EQ(BlankString(-1), "");
}

}  // namespace
}  // namespace suirei::text
