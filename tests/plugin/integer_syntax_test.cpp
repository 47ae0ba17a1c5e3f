/*
 * Checks the integer syntax of settings values by running stored texts through the same cut, trim
 * and parse that ReadIniInt applies, so any text that fails yields a fixed fallback. A
 * parameterised table covers comments, blanks, prefixes, signs, 32-bit limits and malformed texts,
 * and a separate test covers the length limit.
 */
#include "plugin/IntegerSyntax.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorin {
namespace {

// No valid text in the table parses to 4242, so a fallback cannot pass for a successful parse.
constexpr int kDefault = 4242;

// ReadIniInt's parsing of a stored value text.
int ReadValue(std::u16string_view stored) {
  return ParseIniInteger(IniIntegerText(stored)).value_or(kDefault);
}

struct IntegerCase {
  const char16_t* stored;
  int expected;
};

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsAsExpected) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(ReadValue(c.stored), c.expected) << std::string(c.stored, c.stored + std::u16string_view(c.stored).size());
}

// Hex, binary and octal texts are 32-bit patterns, so "$FFFFFFFF" is -1, while the decimal
// "2147483648" falls back to the default. The sign must come before the prefix, which is why "$-1"
// fails.
INSTANTIATE_TEST_SUITE_P(Syntax, IniIntegerTest, ::testing::Values(
    // Comments and blanks.
    IntegerCase{u"12 ; twelve", 12}, IntegerCase{u"; only a comment", kDefault}, IntegerCase{u"\t 12\t", 12},
    IntegerCase{u"12;", 12},
    // Bases and signs.
    IntegerCase{u"$1F", 31}, IntegerCase{u"0x1F", 31}, IntegerCase{u"0X1f", 31}, IntegerCase{u"x1F", 31},
    IntegerCase{u"X1F", 31}, IntegerCase{u"%101", 5}, IntegerCase{u"&17", 15}, IntegerCase{u"+7", 7},
    IntegerCase{u"007", 7}, IntegerCase{u"0", 0}, IntegerCase{u"-0", 0}, IntegerCase{u"$0", 0},
    IntegerCase{u"-14", -14},
    // 32-bit patterns and ranges.
    IntegerCase{u"$FFFFFFFF", -1}, IntegerCase{u"-$10", -16}, IntegerCase{u"$80000000", -2147483647 - 1},
    IntegerCase{u"$00000000FF", 255}, IntegerCase{u"$100000000", kDefault},
    IntegerCase{u"2147483647", 2147483647}, IntegerCase{u"2147483648", kDefault},
    IntegerCase{u"-2147483648", -2147483647 - 1}, IntegerCase{u"-2147483649", kDefault},
    IntegerCase{u"%11111111111111111111111111111111", -1},
    // Invalid texts give the default.
    IntegerCase{u"12abc", kDefault}, IntegerCase{u"1.5", kDefault}, IntegerCase{u"", kDefault},
    IntegerCase{u"-", kDefault}, IntegerCase{u"$", kDefault}, IntegerCase{u"0x", kDefault},
    IntegerCase{u"%102", kDefault}, IntegerCase{u"&8", kDefault}, IntegerCase{u"1 2", kDefault},
    IntegerCase{u"--1", kDefault}, IntegerCase{u"$-1", kDefault}));

// zeros255 holds 254 zeros, so the first text has 255 characters and parses to 7. The second has
// 256 and falls back, even though its value is the same.
TEST(IniIntegerTest, TextsOf256CharactersOrMoreAreInvalid) {
  const std::u16string zeros255(254, u'0');
  EXPECT_EQ(ReadValue(zeros255 + u"7"), 7);
  EXPECT_EQ(ReadValue(zeros255 + u"07"), kDefault);
}

}  // namespace
}  // namespace quorin
