#include "text/cp932.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace suirei::text {
namespace {

using ::testing::HasSubstr;

struct Known {
  const char* utf8;
  std::string cp932;
};

// Texts the system itself shows or writes, with the bytes Windows gives for them.
const Known kKnown[] = {
    {"翠嶺連動コンポーネント",
     "\x90\x89\x97\xE4\x98\x41\x93\xAE\x83\x52\x83\x93\x83\x7C\x81\x5B\x83\x6C\x83\x93\x83\x67"},
    {"ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ", "\xC3\xDE\xB0\xC0\xCD\xDE\xB0\xBD\x20\xB4\xD7\xB0"},
    {"連動ﾃﾞｰﾀの作成", "\x98\x41\x93\xAE\xC3\xDE\xB0\xC0\x82\xCC\x8D\xEC\x90\xAC"},
    {"～", "\x81\x60"},             // FULLWIDTH TILDE is the CP932 wave dash
    {"①㈱№", "\x87\x40\x87\x8A\x87\x82"},  // NEC extensions: CP932, not plain Shift_JIS
    {"ソ表\\", "\x83\x5C\x95\x5C\x5C"},     // trail byte 0x5C is no backslash
    {"", ""},
};

TEST(Cp932, KnownTextsConvertBothWays) {
  for (const auto& known : kKnown) {
    SCOPED_TRACE(known.utf8);
    EXPECT_EQ(Utf8ToCp932(known.utf8), known.cp932);
    EXPECT_EQ(Cp932ToUtf8(known.cp932), known.utf8);
    EXPECT_EQ(Utf8ToCp932WithCharRefs(known.utf8), known.cp932);
  }
}

TEST(Cp932, AsciiAndNulBytesPassThroughAsTheConverterPassesThem) {
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  EXPECT_EQ(Utf8ToCp932(ascii), ascii);
  EXPECT_EQ(Cp932ToUtf8(ascii), ascii);
  // With one character beyond ASCII the whole text goes through the converter: the same bytes.
  EXPECT_EQ(Utf8ToCp932(ascii + "連"), ascii + "\x98\x41");
  EXPECT_EQ(Cp932ToUtf8(ascii + "\x98\x41"), ascii + "連");
}

TEST(Cp932, LongTextCrossesTheConversionBuffer) {
  std::string utf8;
  for (int i = 0; i < 2000; ++i) utf8 += "連動ﾃﾞｰﾀ";
  EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(utf8)), utf8);
}

// Characters that several Unicode code points share in CP932: written as the Windows byte, and
// read back as the Windows code point. A test that pins them shows when the converter changes.
TEST(Cp932, OneWayMappingsOfTheConverter) {
  const Known oneWay[] = {
      {"〜", "\x81\x60"},  // WAVE DASH, as other systems type it
      {"−", "\x81\x7C"},   // MINUS SIGN
      {"—", "\x81\x5C"},   // EM DASH
      {"¥", "\x5C"},       // YEN SIGN, shown as ¥ by Japanese fonts
  };
  for (const auto& known : oneWay) {
    SCOPED_TRACE(known.utf8);
    EXPECT_EQ(Utf8ToCp932(known.utf8), known.cp932);
  }
  // NEC-selected IBM extensions come back as the IBM code.
  EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8("\xED\x40")), "\xFA\x5C");
}

TEST(Cp932, CharacterOutsideCp932IsNamed) {
  struct Case {
    const char* text;
    const char* character;
    const char* code;
  } cases[] = {{"顔😀です", "😀", "U+1F600"}, {"𠮷野家", "𠮷", "U+20BB7"}, {"a¦", "¦", "U+00A6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Utf8ToCp932(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ETextConversion& e) {
      EXPECT_EQ(e.Offending(), c.character);
      EXPECT_THAT(e.what(), HasSubstr(c.character));
      EXPECT_THAT(e.what(), HasSubstr(c.code));
    }
  }
}

TEST(Cp932, InvalidUtf8IsRefused) {
  struct Case {
    std::string text;
    const char* offending;
  } cases[] = {
      {"ab\xFF", "0xFF"},
      {"\xC0\xAF", "0xC0 0xAF"},          // overlong "/"
      {"\xED\xA0\x80", "0xED 0xA0 0x80"},  // surrogate
      {"あ\xE3\x81", "0xE3 0x81"},         // cut short at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offending);
    for (auto convert : {&Utf8ToCp932, &Utf8ToCp932WithCharRefs}) {
      try {
        convert(c.text);
        ADD_FAILURE() << "no error";
      } catch (const ETextConversion& e) {
        EXPECT_EQ(e.Offending(), c.offending);
        EXPECT_THAT(e.what(), HasSubstr("UTF-8"));
      }
    }
  }
}

TEST(Cp932, InvalidCp932IsRefusedWithWhatCameBefore) {
  struct Case {
    std::string bytes;
    const char* offending;
    const char* before;
  } cases[] = {
      {"\x98\x41\x93\xAE\x82", "0x82", "連動"},  // lone lead byte at the end
      {"ab\x82\x20", "0x82 0x20", "ab"},          // lead byte without trail byte
      {"x\x80", "0x80", "x"},                     // never a CP932 byte
      {"\x85\x40", "0x85 0x40", ""},              // unassigned row
  };
  // For names to be shown, each byte that starts no character is replaced and the rest read.
  const char* replaced[] = {"連動〓", "ab〓 ", "x〓", "〓@"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.offending);
    try {
      Cp932ToUtf8(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const ETextConversion& e) {
      EXPECT_EQ(e.Offending(), c.offending);
      EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + c.before + "\""));
    }
    EXPECT_EQ(Cp932ToUtf8Replacing(c.bytes), replaced[i]);
  }
}

TEST(Cp932, CharRefsStandForWhatCp932CannotHold) {
  EXPECT_EQ(Utf8ToCp932WithCharRefs("😀"), "&#128512;");
  EXPECT_EQ(Utf8ToCp932WithCharRefs("表😀𠮷ｱ"), "\x95\x5C&#128512;&#134071;\xB1");
}

}  // namespace
}  // namespace suirei::text
