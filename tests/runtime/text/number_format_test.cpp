/*
 * Checks the text that numbers turn into under standard, custom and default formats. Most tests go
 * through rt::Format, by way of Inv where the invariant culture is enough; the refusal test calls
 * NumberFormat::Append directly, because it must see what happens to the output string. The two
 * rounding tests belong together: 1.005 gives 1.00 under F2 but 1.01 under 0.00. The last test
 * runs the same formats through several cultures, where separators, grouping, percent and currency
 * patterns change.
 */
#include "runtime/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"

namespace {

// The optional compares directly with the expected literals, and an empty one equals none of them,
// so a missing result fails the check.
std::optional<std::string> Inv(const char* format, rt::FormatArg arg) {
    return rt::Format(rt::Culture::Invariant(), format, {arg}).text;
}

// Standard formats round the exact binary value, where the peer rounds its 15-digit form first;
// an exact tie rounds away from zero.
TEST(NumberFormat, StandardFormatsRoundTheExactValue) {
    // The values sit on or beside rounding borders. 0.49999999999999994 is the largest double
    // below 0.5: adding 0.5 and cutting off the fraction would wrongly give 1, since that sum
    // itself rounds up to 1. 1e21 is beyond 64-bit integers, so its digits can't come from a cast,
    // and N20 on 0.1 shows the stored binary value past the 17th digit.
    struct Row {
        const char* format;
        double value;
        const char* expected;
    } rows[] = {
        {"{0:P1}", 0.1235, "12.3 %"},  // 0.12349999999999999867
        {"{0:F2}", 0.995, "0.99"},     // 0.99499999999999999556
        {"{0:F2}", 1.005, "1.00"},
        {"{0:F2}", 0.125, "0.13"},  // exact tie
        {"{0:n0}", 2.5, "3"},
        {"{0:n0}", 0.5, "1"},
        {"{0:n0}", -2.5, "-3"},
        {"{0:N1}", 0.25, "0.3"},
        {"{0:F0}", 0.49999999999999994, "0"},
        {"{0:G2}", 0.125, "0.13"},
        {"{0:E1}", 0.125, "1.3E-001"},
        {"{0:F1}", 9.95, "9.9"},  // 9.949999999999999289
        {"{0:F0}", 9.5, "10"},
        {"{0:N20}", 0.1, "0.10000000000000000555"},
        {"{0:F3}", 1e21, "1000000000000000000000.000"},
        {"{0:F2}", 5e-324, "0.00"},
    };
    for (const Row& r : rows) EXPECT_EQ(Inv(r.format, r.value), r.expected) << r.format << " of " << r.value;
}

// Custom formats round from 15 significant digits (7 for float), so these differ from the rows above.
TEST(NumberFormat, CustomFormatsRoundFromFifteenDigits) {
    // At 15 digits 0.995 is exactly a tie again, so it rounds up to 1.00, and the # places then
    // drop the zeros and the point.
    EXPECT_EQ(Inv("${0:#.##}", 0.995), "$1");
    EXPECT_EQ(Inv("{0:0.00}", 1.005), "1.01");
    EXPECT_EQ(Inv("{0:0.0000000000000000000}", 0.1), "0.1000000000000000000");
    EXPECT_EQ(Inv("{0:0.0000000000}", 0.1f), "0.1000000000");
    // Seven digits of 16777216 are 1.677722E+07, so the last place becomes 0 after rounding.
    EXPECT_EQ(Inv("{0:0}", 16777216.0f), "16777220");
    // The float holds 1234567.875; seven digits make that 1234568, which leaves nothing for the
    // decimals.
    EXPECT_EQ(Inv("{0:#,##0.00}", 1234567.891f), "1,234,568.00");
}

// The default text of a double or float is the shortest that reads back as the same value
// (.NET Core 3.0 and later), in scientific notation from 1E+15 (1E+07 for float) and below 1E-04.
TEST(NumberFormat, DefaultFloatingTextRoundTrips) {
    struct Row {
        // The argument keeps the type it was given. 0.1f must print as 0.1, the shortest text for
        // a float; widened to double first, it would need many more digits.
        rt::FormatArg value;
        const char* expected;
    } rows[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {-0.0, "0"},  // no sign on a value that shows as zero
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Row& r : rows) {
        // No format and R must agree, so each row is checked both ways.
        EXPECT_EQ(rt::Format(rt::Culture::Invariant(), "{0}", {r.value}).text, r.expected);
        EXPECT_EQ(rt::Format(rt::Culture::Invariant(), "{0:R}", {r.value}).text, r.expected);
    }
    EXPECT_EQ(Inv("{0:G17}", 0.1), "0.10000000000000001");
    EXPECT_EQ(Inv("{0:G9}", 0.1f), "0.100000001");
    // NaN stands alone, without the percent sign.
    EXPECT_EQ(Inv("{0:P1}", std::nan("")), "NaN");
}

TEST(NumberFormat, IntegerLimits) {
    // The minimum has no positive counterpart in int64_t, so negating it in that type would
    // overflow; the full magnitude must still come out.
    EXPECT_EQ(Inv("{0:n0}", std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Inv("{0:n0}", std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
    EXPECT_EQ(Inv("{0:D}", std::numeric_limits<int32_t>::min()), "-2147483648");
    // Hex shows the two's complement bits at the argument's own width: 8 digits for int32_t here,
    // 16 for the int64_t below. The case of the letter X sets the case of the digits.
    EXPECT_EQ(Inv("{0:X}", std::numeric_limits<int32_t>::min()), "80000000");
    EXPECT_EQ(Inv("{0:x}", int64_t{-2}), "fffffffffffffffe");
    EXPECT_EQ(Inv("{0:G}", std::numeric_limits<uint32_t>::max()), "4294967295");
    EXPECT_EQ(Inv("{0:E2}", std::numeric_limits<int64_t>::max()), "9.22E+018");
    EXPECT_EQ(Inv("{0:0,0}", int16_t{-32768}), "-32,768");
}

TEST(NumberFormat, RefusedFormatLeavesOutputUntouched) {
    std::string out = "keep";
    const rt::NumberFormatInfo info;
    // D is refused for a double, R for an integer, and W is no known specifier. Each must fail
    // before anything is appended, as the string may already hold the caller's text.
    EXPECT_FALSE(rt::NumberFormat::Append(out, 1.5, "D2", info));
    EXPECT_FALSE(rt::NumberFormat::Append(out, 15, "R", info));
    EXPECT_FALSE(rt::NumberFormat::Append(out, 15u, "W", info));
    EXPECT_EQ(out, "keep");
    EXPECT_TRUE(rt::NumberFormat::Append(out, 15u, "W1x", info));  // not a standard form: custom literal text
    EXPECT_EQ(out, "keepW1x");
}

// Culture data from ICU: separators, group sizes and percent patterns of the game's languages.
TEST(NumberFormat, CultureTable) {
    // French groups with U+202F and Russian with U+00A0, which look alike on screen but are
    // different characters. In the currency row the won has no decimals, so 1204.5 is a tie and
    // rounds away from zero to 1,205.
    struct Row {
        const char* format;
        rt::FormatArg value;
        const char* en;
        const char* de;
        const char* fr;
        const char* ko;
        const char* ru;
    } rows[] = {
        {"{0:n0}", 1204, "1,204", "1.204", "1\u202f204", "1,204", "1\u00a0204"},
        {"Level {0:n0}", 1234567, "Level 1,234,567", "Level 1.234.567", "Level 1\u202f234\u202f567", "Level 1,234,567",
         "Level 1\u00a0234\u00a0567"},
        {"{0:N2}", -1234.567, "-1,234.57", "-1.234,57", "-1\u202f234,57", "-1,234.57", "-1\u00a0234,57"},
        {"{0:P1}", 0.1235, "12.3%", "12,3\u00a0%", "12,3\u00a0%", "12.3%", "12,3\u00a0%"},
        {"+{0:P0}", 0.2f, "+20%", "+20\u00a0%", "+20\u00a0%", "+20%", "+20\u00a0%"},
        {"{0:P0}", -0.5, "-50%", "-50\u00a0%", "-50\u00a0%", "-50%", "-50\u00a0%"},
        {"${0:#.##}", 4.5, "$4.5", "$4,5", "$4,5", "$4.5", "$4,5"},
        {"{0:#,##0.00}", 1234.5, "1,234.50", "1.234,50", "1\u202f234,50", "1,234.50", "1\u00a0234,50"},
        {"{0}", 0.5, "0.5", "0,5", "0,5", "0.5", "0,5"},
        {"{0:00}:{0:00}", 7, "07:07", "07:07", "07:07", "07:07", "07:07"},
        {"{0:C}", 1204.5, "$1,204.50", "1.204,50\u00a0\u20ac", "1\u202f204,50\u00a0\u20ac", "\u20a91,205",
         "1\u00a0204,50\u00a0\u20bd"},
    };
    // This order must match the en, de, fr, ko, ru columns, since the loop pairs name and expected
    // text by index.
    const char* names[] = {"en-US", "de-DE", "fr-FR", "ko-KR", "ru-RU"};
    for (const Row& r : rows) {
        const char* expected[] = {r.en, r.de, r.fr, r.ko, r.ru};
        for (int i = 0; i < 5; ++i) {
            const rt::Culture* c = rt::Culture::Find(names[i]);
            ASSERT_NE(c, nullptr) << names[i];
            EXPECT_EQ(rt::Format(*c, r.format, {r.value}).text, expected[i]) << names[i] << " " << r.format;
        }
    }
    // .NET groups by the pattern alone: Spanish writes "1.204" although ICU's own formatter gives "1204".
    EXPECT_EQ(rt::Format(*rt::Culture::Find("es-ES"), "{0:n0}", {1204}).text, "1.204");
    // Indian grouping: 3 then 2.
    EXPECT_EQ(rt::Format(*rt::Culture::Find("hi-IN"), "{0:n0}", {12345678}).text, "1,23,45,678");
}

}  // namespace
