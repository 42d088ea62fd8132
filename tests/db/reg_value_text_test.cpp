/*
 * These tests check the conversion between the texts stored in the settings tables and typed
 * values, chosen by a Japanese type word. Reading is lenient: an empty or unparsable text yields
 * that type's empty value, and an unknown type word yields an error message as a string. Writing
 * produces texts that read back as the same value. It refuses a value whose type differs from the
 * type word, except that 文字 formats a value of any type.
 */
#include "db/settings/reg_value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace suirei::db {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// year_month_day does not check its parts; the dates built here are all valid.
Date Ymd(int y, unsigned m, unsigned d) { return Date{year(y), month(m), day(d)}; }

struct ReadCase {
  const char* typeWord;
  const char* stored;
  // kExactCase accepts only "TRUE", while kAnyCase accepts "true" in any mix of cases.
  TrueRule rule;
  TRegValue expected;
};

// What a stored text reads as, including the texts that do not parse.
TEST(RegValueText, ReadsStoredTextsByTypeWord) {
  // Money texts need at most four decimals: "1234.5" reads as 12'345'000 raw, while "1.23456" and
  // "1,000" read as zero. An invalid day, a two-digit year and an integer beyond int64 also give
  // the empty value. An unknown type word answers the string "Data Type Error".
  const ReadCase cases[] = {
      {"文字", "", TrueRule::kAnyCase, std::string(" ")},
      {"文字", "個別原価", TrueRule::kAnyCase, std::string("個別原価")},
      {"論理", "", TrueRule::kAnyCase, false},
      {"論理", "TRUE", TrueRule::kExactCase, true},
      {"論理", "true", TrueRule::kAnyCase, true},
      {"論理", "True", TrueRule::kAnyCase, true},
      {"論理", "true", TrueRule::kExactCase, false},
      {"論理", "FALSE", TrueRule::kAnyCase, false},
      {"論理", "1", TrueRule::kAnyCase, false},
      {"日付", "", TrueRule::kAnyCase, kZeroDate},
      {"日付", "2024/04/01", TrueRule::kAnyCase, Ymd(2024, 4, 1)},
      {"日付", "2024/4/1", TrueRule::kAnyCase, Ymd(2024, 4, 1)},
      {"日付", "2024/02/30", TrueRule::kAnyCase, kZeroDate},
      {"日付", "24/04/01", TrueRule::kAnyCase, kZeroDate},
      {"日付", "0", TrueRule::kAnyCase, kZeroDate},
      {"整数", "", TrueRule::kAnyCase, std::int64_t{0}},
      {"整数", "-42", TrueRule::kAnyCase, std::int64_t{-42}},
      {"整数", "12a", TrueRule::kAnyCase, std::int64_t{0}},
      {"整数", "99999999999999999999", TrueRule::kAnyCase, std::int64_t{0}},
      {"金額", "", TrueRule::kAnyCase, Money()},
      {"金額", "1234.5", TrueRule::kAnyCase, Money::FromRaw(12'345'000)},
      {"金額", "-0.0001", TrueRule::kAnyCase, Money::FromRaw(-1)},
      {"金額", "7", TrueRule::kAnyCase, Money::FromYen(7)},
      {"金額", "1.23456", TrueRule::kAnyCase, Money()},
      {"金額", "1,000", TrueRule::kAnyCase, Money()},
      {"金額", "abc", TrueRule::kAnyCase, Money()},
      {"数値", "5", TrueRule::kAnyCase, std::string("Data Type Error")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RegTextToValue(c.typeWord, c.stored, c.rule), c.expected)
        << c.typeWord << " \"" << c.stored << "\"";
}

struct WriteCase {
  const char* typeWord;
  TRegValue value;
  const char* stored;
};

TEST(RegValueText, WritesValuesAsTheyAreReadBack) {
  const WriteCase cases[] = {
      {"論理", true, "TRUE"},
      {"論理", false, "FALSE"},
      {"日付", Ymd(2025, 3, 31), "2025/03/31"},
      {"日付", kZeroDate, ""},
      {"整数", std::int64_t{-7}, "-7"},
      {"金額", Money::FromRaw(12'345'000), "1234.5"},
      {"金額", Money::FromRaw(-1), "-0.0001"},
      {"金額", Money(), "0"},
      {"金額", Money::FromRaw(INT64_MIN), "-922337203685477.5808"},
      {"文字", std::string("翠嶺"), "翠嶺"},
      {"文字", std::int64_t{3}, "3"},
      {"文字", true, "TRUE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegValueToText(c.typeWord, c.value), c.stored) << c.typeWord << " " << c.stored;
    // 文字 rows write values of other types, which read back as strings rather than as c.value.
    // Reading uses kExactCase because booleans are written in upper case.
    if (std::string(c.typeWord) != "文字" && *c.stored != '\0') {
      EXPECT_EQ(RegTextToValue(c.typeWord, c.stored, TrueRule::kExactCase), c.value) << c.stored;
    }
  }
}

TEST(RegValueText, RefusesAValueOfAnotherType) {
  EXPECT_THROW(RegValueToText("整数", std::string("12")), std::invalid_argument);
  EXPECT_THROW(RegValueToText("論理", std::int64_t{1}), std::invalid_argument);
  EXPECT_THROW(RegValueToText("金額", std::int64_t{100}), std::invalid_argument);
}

}  // namespace
}  // namespace suirei::db
