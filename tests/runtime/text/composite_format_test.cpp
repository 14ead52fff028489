/*
 * Runs the composite formatter against a table of known results and then tests what a table with
 * one argument cannot show: several arguments, error reasons, appending to a buffer, alignment and
 * the current culture. Format returns a result that holds either the text or an error, and
 * FormatTo writes into a string that the caller owns. Most tests pass a culture explicitly so that
 * the outcome does not depend on process-wide state; the last one changes the current culture to
 * test the overload that reads it.
 */
#include "runtime/text/composite_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/text/culture.h"
#include "support/global_state.h"

namespace {

// One row of the table: a single argument formatted under one culture.
struct Case {
    const char* culture;
    const char* format;
    // The type of the literal is part of the test, so a suffix must not be tidied away. With X, -1
    // gives eight F digits and -1L gives sixteen, and D takes 42 but refuses 1.5.
    rt::FormatArg arg;
    std::optional<std::string> expected;  // nullopt: the format is refused
};

// Expected values from String.Format(CultureInfo, format, value) of the .NET peer, for the
// invariant and en-US cultures (en-US rows only where they differ or the game uses the format).
// Rows marked otherwise take the exact binary value or ICU's current en-US data instead.
const Case PEER_CASES[] = {
    {"", "{0:n0}", 0, "0"},
    {"", "x {0:n0}", 0, "x 0"},
    {"", "{0:00}", 0, "00"},
    {"", "{0:0000}", 0, "0000"},
    {"", "{0:n00}", 0, "0"},
    {"", "{0:n0}", 7, "7"},
    {"", "x {0:n0}", 7, "x 7"},
    {"", "{0:00}", 7, "07"},
    {"", "{0:0000}", 7, "0007"},
    {"", "{0:n00}", 7, "7"},
    {"", "{0:n0}", 1204, "1,204"},
    {"", "x {0:n0}", 1204, "x 1,204"},
    {"", "{0:00}", 1204, "1204"},
    {"", "{0:0000}", 1204, "1204"},
    {"", "{0:n00}", 1204, "1,204"},
    {"", "{0:n0}", 1500, "1,500"},
    {"", "x {0:n0}", 1500, "x 1,500"},
    {"", "{0:00}", 1500, "1500"},
    {"", "{0:0000}", 1500, "1500"},
    {"", "{0:n00}", 1500, "1,500"},
    {"", "{0:n0}", -1204, "-1,204"},
    {"", "x {0:n0}", -1204, "x -1,204"},
    {"", "{0:00}", -1204, "-1204"},
    {"", "{0:0000}", -1204, "-1204"},
    {"", "{0:n00}", -1204, "-1,204"},
    {"", "{0:n0}", 1234567, "1,234,567"},
    {"", "x {0:n0}", 1234567, "x 1,234,567"},
    {"", "{0:00}", 1234567, "1234567"},
    {"", "{0:0000}", 1234567, "1234567"},
    {"", "{0:n00}", 1234567, "1,234,567"},
    {"", "{0:n0}", 2.5, "3"},
    {"", "{0:n0}", 3.5, "4"},
    {"", "{0:n0}", -2.5, "-3"},
    {"", "{0:n0}", 1204.4999, "1,204"},
    {"", "{0:P1}", 0.5, "50.0 %"},
    {"", "{0:P1}", 0.125, "12.5 %"},
    {"", "{0:P1}", 0.9f, "90.0 %"},
    {"", "{0:P1}", 1.0f, "100.0 %"},
    {"", "{0:P1}", 0.0, "0.0 %"},
    {"", "{0:P0}", 0.2, "20 %"},
    {"", "+{0:P0}", 0.2, "+20 %"},
    {"", "+{0:P0}", 0.125, "+13 %"},
    {"", "{0:P0}", -0.5, "-50 %"},
    {"", "{0:P1}", 12.5, "1,250.0 %"},
    {"", "{0:P}", 0.1234, "12.34 %"},
    {"", "${0:#.##}", 0.99, "$.99"},
    {"", "${0:#.##}", 4.5, "$4.5"},
    {"", "${0:#.##}", 0.995, "$1"},
    {"", "${0:#.##}", 1.0, "$1"},
    {"", "${0:#.##}", 0.0, "$"},
    {"", "${0:#.##}", 12.345, "$12.35"},
    {"", "${0:#.##}", 100.0, "$100"},
    {"", "${0:#.##}", 0.005, "$.01"},
    {"", "${0:#.##}", 9.999, "$10"},
    {"", "${0:#.##}", 1234.5678, "$1234.57"},
    {"", "${0:#.##}", 4.5f, "$4.5"},
    {"", "{0:N}", 1234.5678, "1,234.57"},
    {"", "{0:N3}", -0.0005, "-0.001"},
    {"", "{0:N1}", 0.05, "0.1"},
    {"", "{0:N2}", 1e21, "1,000,000,000,000,000,000,000.00"},
    {"", "{0:D}", 42, "42"},
    {"", "{0:D5}", 42, "00042"},
    {"", "{0:D5}", -42, "-00042"},
    {"", "{0:d3}", 12345L, "12345"},
    {"", "{0:D}", 4294967295u, "4294967295"},
    {"", "{0:F}", 2.0, "2.00"},
    {"", "{0:F0}", 0.5, "1"},
    {"", "{0:F0}", 1.5, "2"},
    {"", "{0:F3}", 1.0005, "1.000"},  // exactly 1.000499999...
    {"", "{0:F1}", 0.25, "0.3"},
    {"", "{0:F1}", 0.35, "0.3"},  // exactly 0.34999999...
    {"", "{0:F2}", 1234, "1234.00"},
    {"", "{0:F1}", -0.04, "0.0"},
    {"", "{0:G}", 1234, "1234"},
    {"", "{0:G3}", 12345, "1.23E+04"},
    {"", "{0:G2}", 0.000123, "0.00012"},
    {"", "{0:G4}", 1234.5, "1235"},
    {"", "{0:G5}", 0.00001234, "1.234E-05"},
    {"", "{0:g3}", 1.2e20, "1.2e+20"},
    {"", "{0:G}", 1e-5, "1E-05"},
    {"", "{0:G}", 0.0001, "0.0001"},
    {"", "{0:G}", 1e14, "100000000000000"},
    {"", "{0:G}", 123456.0, "123456"},
    {"", "{0:G}", 1200, "1200"},
    {"", "{0:X}", 255, "FF"},
    {"", "{0:x4}", 255, "00ff"},
    {"", "{0:X}", -1, "FFFFFFFF"},
    {"", "{0:X}", -1L, "FFFFFFFFFFFFFFFF"},
    {"", "{0:X2}", 4096, "1000"},
    {"", "{0:X}", 0, "0"},
    {"", "{0:E}", 1234.5678, "1.234568E+003"},
    {"", "{0:e2}", 0.000123, "1.23e-004"},
    {"", "{0:E0}", 25.0, "3E+001"},
    {"", "{0:E3}", -1234, "-1.234E+003"},
    {"", "{0:E}", 0.0, "0.000000E+000"},
    {"", "{0:C}", 1234.5, "\u00a41,234.50"},
    {"", "{0:C0}", -2.5, "(\u00a43)"},
    {"", "{0:Z}", 1, std::nullopt},
    {"", "{0:X}", 1.5, std::nullopt},
    {"", "{0:D}", 1.5, std::nullopt},
    {"", "{0:R}", 5, std::nullopt},
    {"", "{0:Q2}", 1.5, std::nullopt},
    {"", "{0:#,##0}", 1234567, "1,234,567"},
    {"", "{0:#,##0.00}", -1234.567, "-1,234.57"},
    {"", "{0:0.###}", 1.5, "1.5"},
    {"", "{0:000.000}", 3.14159, "003.142"},
    {"", "{0:#}", 0, ""},
    {"", "{0:#.#}", 0.04, ""},
    {"", "{0:0.0}", -0.04, "0.0"},
    {"", "{0:0,,}", 1234567890, "1235"},
    {"", "{0:#,#,,}", 1234567890, "1,235"},
    {"", "{0:0%}", 0.256, "26%"},
    {"", "{0:0.0\u2030}", 0.0123, "12.3\u2030"},
    {"", "{0:0;(0);zero}", -5, "(5)"},
    {"", "{0:0;(0);zero}", 0, "zero"},
    {"", "{0:0;(0);zero}", 5, "5"},
    {"", "{0:0.0;(0.0)}", -0.04, "0.0"},
    {"", "{0:0.0;(0.0);z}", -0.04, "z"},
    {"", "{0:#;}", -5, "-5"},
    {"", "{0:;;}", 5, ""},
    {"", "{0:'#'0}", 5, "#5"},
    {"", "{0:\"a;b\"0}", 5, "a;b5"},
    {"", "{0:\\#0\\%}", 5, "#5%"},
    {"", "{0:0 'pts'}", 12, "12 pts"},
    {"", "{0:00.00E+00}", 12345.678, "12.35E+03"},
    {"", "{0:0.0e0}", 0.00012, "1.2e-4"},
    {"", "{0:0E-00}", 1500, "2E03"},
    {"", "{0:0E}", 15, "15E"},
    {"", "{0:##00.##}", 5.1, "05.1"},
    {"", "{0:0.00}", 2.675, "2.68"},
    {"", "{0:0.00}", 1.005, "1.01"},
    {"", "{0:00}", 7.5, "08"},
    {"", "{0:0}", -0.4, "0"},
    {"", "{0:0}", 123456789012345678.0, "123456789012346000"},
    {"", "{0:abc}", 5, "abc"},
    {"", "{0:abc}", -5, "-abc"},
    {"", "{0:#,##0}", -1234567L, "-1,234,567"},
    {"", "{0:0,0}", 1234.5, "1,235"},
    {"", "{0,5}", 42, "   42"},
    {"", "{0,-5}|", 42, "42   |"},
    {"", "{0,6:n0}", 1204, " 1,204"},
    {"", "{{{0}}}", 1, "{1}"},
    {"", "{{0}}", 1, "{0}"},
    {"", "a}}b", 1, "a}b"},
    {"", "{0", 1, std::nullopt},
    {"", "{0}}", 1, std::nullopt},
    {"", "}", 1, std::nullopt},
    {"", "{1}", 1, std::nullopt},
    {"", "{a}", 1, std::nullopt},
    {"", "{0,}", 1, std::nullopt},
    {"", "{0 }", 1, "1"},
    {"", "{0, 3}", 1, "  1"},
    {"", "{ 0}", 1, std::nullopt},
    {"", "{0:x{}", 1, std::nullopt},
    {"", "{}", 1, std::nullopt},
    {"", "{0}", 1204, "1204"},
    {"", "{0}", -7L, "-7"},
    {"", "{0}", true, "True"},
    {"", "{0:00}", "text", "text"},
    {"", "{0}", "a{b", "a{b"},
    {"en-US", "{0:n0}", 0, "0"},
    {"en-US", "x {0:n0}", 0, "x 0"},
    {"en-US", "{0:00}", 0, "00"},
    {"en-US", "{0:0000}", 0, "0000"},
    {"en-US", "{0:n00}", 0, "0"},
    {"en-US", "{0:n0}", 7, "7"},
    {"en-US", "x {0:n0}", 7, "x 7"},
    {"en-US", "{0:00}", 7, "07"},
    {"en-US", "{0:0000}", 7, "0007"},
    {"en-US", "{0:n00}", 7, "7"},
    {"en-US", "{0:n0}", 1204, "1,204"},
    {"en-US", "x {0:n0}", 1204, "x 1,204"},
    {"en-US", "{0:00}", 1204, "1204"},
    {"en-US", "{0:0000}", 1204, "1204"},
    {"en-US", "{0:n00}", 1204, "1,204"},
    {"en-US", "{0:n0}", 1500, "1,500"},
    {"en-US", "x {0:n0}", 1500, "x 1,500"},
    {"en-US", "{0:00}", 1500, "1500"},
    {"en-US", "{0:0000}", 1500, "1500"},
    {"en-US", "{0:n00}", 1500, "1,500"},
    {"en-US", "{0:n0}", -1204, "-1,204"},
    {"en-US", "x {0:n0}", -1204, "x -1,204"},
    {"en-US", "{0:00}", -1204, "-1204"},
    {"en-US", "{0:0000}", -1204, "-1204"},
    {"en-US", "{0:n00}", -1204, "-1,204"},
    {"en-US", "{0:n0}", 1234567, "1,234,567"},
    {"en-US", "x {0:n0}", 1234567, "x 1,234,567"},
    {"en-US", "{0:00}", 1234567, "1234567"},
    {"en-US", "{0:0000}", 1234567, "1234567"},
    {"en-US", "{0:n00}", 1234567, "1,234,567"},
    {"en-US", "{0:n0}", 2.5, "3"},
    {"en-US", "{0:n0}", 3.5, "4"},
    {"en-US", "{0:n0}", -2.5, "-3"},
    {"en-US", "{0:n0}", 1204.4999, "1,204"},
    {"en-US", "{0:P1}", 0.5, "50.0%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P1}", 0.125, "12.5%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P1}", 0.9f, "90.0%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P1}", 1.0f, "100.0%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P1}", 0.0, "0.0%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P0}", 0.2, "20%"},  // ICU pattern; the peer's is dated
    {"en-US", "+{0:P0}", 0.2, "+20%"},  // ICU pattern; the peer's is dated
    {"en-US", "+{0:P0}", 0.125, "+13%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P0}", -0.5, "-50%"},  // ICU pattern; the peer's is dated
    {"en-US", "{0:P1}", 12.5, "1,250.0%"},  // ICU pattern; the peer's is dated
    {"en-US", "${0:#.##}", 0.99, "$.99"},
    {"en-US", "${0:#.##}", 4.5, "$4.5"},
    {"en-US", "${0:#.##}", 0.995, "$1"},
    {"en-US", "${0:#.##}", 1.0, "$1"},
    {"en-US", "${0:#.##}", 0.0, "$"},
    {"en-US", "${0:#.##}", 12.345, "$12.35"},
    {"en-US", "${0:#.##}", 100.0, "$100"},
    {"en-US", "${0:#.##}", 0.005, "$.01"},
    {"en-US", "${0:#.##}", 9.999, "$10"},
    {"en-US", "${0:#.##}", 1234.5678, "$1234.57"},
    {"en-US", "${0:#.##}", 4.5f, "$4.5"},
    {"en-US", "{0:C}", 1234.5, "$1,234.50"},
    {"en-US", "{0:C0}", -2.5, "-$3"},  // ICU pattern
    {"en-US", "{0:00}", 7.5, "08"},
    {"en-US", "{0:00}", "text", "text"},
};

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Standard and custom formats
// differ in what they round. F3 works on the exact binary value, so 1.0005, stored slightly below,
// gives 1.000. The custom 0.00 first reduces the value to 15 significant digits, so 2.675, also
// stored slightly below, gives 2.68. The same reduction turns 123456789012345678.0 into
// 123456789012346000. A negative value that rounds to zero loses its sign: -0.04 gives 0.0, or the
// third section when there is one.
TEST(Format, MatchesPeerTable) {
    for (const Case& c : PEER_CASES) {
        const rt::Culture* culture = rt::Culture::Find(c.culture);
        // Stops the whole table and not just this row, because the pointer is dereferenced on the
        // next line.
        ASSERT_NE(culture, nullptr) << c.culture;
        // Wraps the row's one argument in a span of length 1, so a format that names item 1 is out
        // of range and is refused.
        const rt::FormatResult r = rt::Format(*culture, c.format, std::span<const rt::FormatArg>(&c.arg, 1));
        // Compares optional with optional: a refused format has to give no text at all, which is
        // different from an empty text. The format {0:#} with 0 succeeds and gives an empty
        // string.
        EXPECT_EQ(r.text, c.expected) << "culture \"" << c.culture << "\" format " << c.format;
        // Text and error exclude each other: a success has no error message, and a refusal has
        // one.
        EXPECT_EQ(r.error.empty(), r.text.has_value()) << c.format;
    }
}

// Arguments of different types can stand in one list, as each is turned into its own FormatArg.
TEST(Format, SeveralArguments) {
    const rt::Culture& inv = rt::Culture::Invariant();
    EXPECT_EQ(rt::Format(inv, "{0:00}:{1:00}:{2:00}", {0, 3, 7}).text, "00:03:07");
    // The zeros set a least number of digits and do not cut: 125 stays 125 while 9 becomes 09.
    EXPECT_EQ(rt::Format(inv, "{0:00}:{1:00}:{2:00}", {125, 59, 9}).text, "125:59:09");
    EXPECT_EQ(rt::Format(inv, "{0} x {1:n0}", {"gem", 1500}).text, "gem x 1,500");
    EXPECT_EQ(rt::Format(inv, "{0},{1}", {3, -2}).text, "3,-2");
    // Square brackets and colons outside the items are plain text. Inside an item, the first colon
    // starts the format, so n00 applies to 42 alone.
    EXPECT_EQ(rt::Format(inv, "[KAVOTT] [{0}:{1}:{2:n00} - {3}]", {7, 5, 42, "TRACE"}).text, "[KAVOTT] [7:5:42 - TRACE]");
    // Items may repeat and come in any order; unused arguments are fine.
    EXPECT_EQ(rt::Format(inv, "{1}{0}{1}", {"a", "b", "c"}).text, "bab");
    EXPECT_EQ(rt::Format(inv, "no items", {}).text, "no items");
    EXPECT_EQ(rt::Format(inv, "", {}).text, "");
}

// Checks the wording of the error and not just the refusal, because a person fixing a format
// string has the reason to go by.
TEST(Format, RefusesMalformedFormatsWithAReason) {
    const rt::Culture& inv = rt::Culture::Invariant();
    // The reason is a part of the message, so the text around it may change without breaking a
    // row.
    struct Bad {
        const char* format;
        const char* reason;
    };
    // The limits on precision, alignment and index apply to the numbers in the format itself. The
    // index 1000000 is reported as too large, a different message from the one for index 1, which
    // is a normal number that the list is too short for.
    const Bad cases[] = {
        {"{0", "unclosed"},
        {"a }", "unexpected '}'"},
        {"{1}", "argument index 1 past the 1 arguments"},
        {"{0,-}", "alignment"},
        {"{0:a{b}", "'{' inside"},
        {"{0:Z}", "not valid for argument 0"},
        {"{0:N100}", "not valid"},            // precision is capped at 99
        {"{0,10001}", "alignment too large"},  // so a format cannot ask for megabytes
        {"{1000000}", "index too large"},
    };
    for (const Bad& b : cases) {
        // One argument is passed, so index 0 is valid in these rows and the fault lies in the rest
        // of the item.
        const rt::FormatResult r = rt::Format(inv, b.format, {5});
        EXPECT_FALSE(r) << b.format;
        EXPECT_NE(r.error.find(b.reason), std::string::npos) << b.format << ": " << r.error;
    }
}

// FormatTo adds to what the string already holds, so text can be put together piece by piece in
// one buffer. On failure the string must be as it was before the call.
TEST(Format, FormatToAppendsAndLeavesTheBufferAloneOnFailure) {
    const rt::Culture& inv = rt::Culture::Invariant();
    const rt::FormatArg args[] = {12, 5};
    std::string out = "t=";
    ASSERT_TRUE(rt::FormatTo(out, inv, "{0:00}:{1:00}", args));
    EXPECT_EQ(out, "t=12:05");
    std::string error;
    // The first item and the colon are fine and the second item fails, so a formatter that wrote
    // straight into the buffer would leave "12:" behind. The array has two arguments, which makes
    // index 2 the first one out of range.
    EXPECT_FALSE(rt::FormatTo(out, inv, "{0:00}:{2:00}", args, &error));
    EXPECT_EQ(out, "t=12:05");
    // The offset is that of the failing item's opening brace: {0:00} takes positions 0 to 5, the
    // colon is at 6 and the brace at 7.
    EXPECT_NE(error.find("offset 7"), std::string::npos) << error;
}

// The strings are UTF-8, where one character can take several bytes. Padding worked out from the
// byte length would come out too short for accented or Korean text.
TEST(Format, AlignmentCountsCharactersNotBytes) {
    const rt::Culture& inv = rt::Culture::Invariant();
    // Three characters in five bytes: a width of 4 leaves one space in front, whereas counting
    // bytes would leave none.
    EXPECT_EQ(rt::Format(inv, "[{0,4}]", {"\u00e9t\u00e9"}).text, "[ \u00e9t\u00e9]");
    // One character in three bytes. The negative width aligns to the left, so the two spaces
    // follow the text.
    EXPECT_EQ(rt::Format(inv, "[{0,-3}]", {"\ud55c"}).text, "[\ud55c  ]");
    // The width is a minimum, so longer text is kept whole and not cut to two characters.
    EXPECT_EQ(rt::Format(inv, "[{0,2}]", {"long"}).text, "[long]");
}

// Tests the overload without a culture argument, which reads the current one. Setting it is a
// static call that reaches beyond this test, so the guard object is declared before the first
// change.
TEST(Format, UsesTheCurrentCulture) {
    testing_support::GlobalState globals;
    ASSERT_TRUE(rt::Culture::SetCurrent("de-DE"));
    // German groups digits with a full stop, so 1204 becomes 1.204. The value is chosen above 999
    // because a smaller one would look the same in both cultures.
    EXPECT_EQ(rt::Format("Level {0:n0}", {1204}).text, "Level 1.204");
    // Switching a second time and formatting the same string shows that the culture is looked up
    // at each call and not kept from the first.
    ASSERT_TRUE(rt::Culture::SetCurrent(""));
    EXPECT_EQ(rt::Format("Level {0:n0}", {1204}).text, "Level 1,204");
}

}  // namespace
