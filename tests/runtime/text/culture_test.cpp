/*
 * Checks culture lookup, switching the current culture, date text and string comparison against
 * literal expected strings. Most tests fetch a culture by name and pass it explicitly to LongDate,
 * rt::Format or Compare; the SetCurrent test changes the current culture instead. The date rows
 * share one fixed moment, so a difference in text comes from the culture or the format alone.
 */
#include "runtime/text/culture.h"

#include <gtest/gtest.h>

#include "runtime/text/composite_format.h"
#include "support/global_state.h"
#include "support/log_capture.h"

namespace {

// The parts are easy to tell apart: day 15 can't pass for a month, hour 13 separates 24-hour from
// 12-hour text, and 123 ms shows whether fraction digits are padded or trimmed.
const rt::DateTime JUNE_15 = rt::DateTime(2009, 6, 15, 13, 45, 30, 123);

TEST(Culture, LookupByNameAndSpelling) {
    const rt::Culture* de = rt::Culture::Find("de-DE");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->Name(), "de-DE");
    // Compared as pointers: the underscore spelling and a repeated lookup must yield the same
    // object, not an equal copy.
    EXPECT_EQ(rt::Culture::Find("de_DE"), de);
    EXPECT_EQ(rt::Culture::Find("de-DE"), de);
    EXPECT_EQ(rt::Culture::Find(""), &rt::Culture::Invariant());
    EXPECT_EQ(rt::Culture::Find("xx-YY"), nullptr);
    EXPECT_EQ(rt::Culture::Find("not a locale"), nullptr);
    for (const char* name : {"en-US", "fr-FR", "ko-KR", "ru-RU", "ja-JP", "zh-CN", "es-ES", "it-IT", "pt-BR"})
        EXPECT_NE(rt::Culture::Find(name), nullptr) << name;
}

TEST(Culture, SetCurrentRefusesUnknownNames) {
    testing_support::GlobalState globals;
    testing_support::LogCapture log;
    ASSERT_TRUE(rt::Culture::SetCurrent("ko-KR"));
    // A refused name must leave ko-KR in force; a fallback to the invariant culture would fail the
    // next check.
    EXPECT_FALSE(rt::Culture::SetCurrent("xx-YY"));
    EXPECT_EQ(rt::Culture::Current().Name(), "ko-KR");
    EXPECT_TRUE(log.Contains("xx-YY"));
    ASSERT_TRUE(rt::Culture::SetCurrent(""));
    EXPECT_EQ(&rt::Culture::Current(), &rt::Culture::Invariant());
}

TEST(Culture, LongDates) {
    struct Row {
        const char* culture;
        const char* expected;
    } rows[] = {
        {"", "Monday, 15 June 2009"},
        {"en-US", "Monday, June 15, 2009"},
        {"de-DE", "Montag, 15. Juni 2009"},
        {"fr-FR", "lundi 15 juin 2009"},
        {"ko-KR", "2009\ub144 6\uc6d4 15\uc77c \uc6d4\uc694\uc77c"},
        {"ru-RU", "\u043f\u043e\u043d\u0435\u0434\u0435\u043b\u044c\u043d\u0438\u043a, 15 \u0438\u044e\u043d\u044f 2009\u202f\u0433."},
    };
    // LongDate and the D specifier are separate ways in, so each row holds both to the same text.
    for (const Row& r : rows) {
        const rt::Culture* c = rt::Culture::Find(r.culture);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->LongDate(JUNE_15), r.expected) << r.culture;
        EXPECT_EQ(rt::Format(*c, "{0:D}", {JUNE_15}).text, r.expected) << r.culture;
    }
    // Before the Gregorian reform, still Gregorian: DateTime has no Julian calendar.
    EXPECT_EQ(rt::Culture::Invariant().LongDate(rt::DateTime(1, 1, 1)), "Monday, 01 January 0001");
}

// Invariant rows from the .NET peer; the culture rows from ICU's patterns.
TEST(Culture, DateFormats) {
    const rt::Culture& inv = rt::Culture::Invariant();
    // A lone letter picks a standard format and longer text is a custom pattern, so "d" gives
    // 06/15/2009 while "%d" gives just 15. Quoted or backslashed letters are literal: 'h' and \m
    // come out as h and m. The F digits drop trailing zeros, so .FFFF shows 123 ms as .123, where
    // "o" pads it to .1230000.
    struct Row {
        const char* format;
        const char* expected;
    } rows[] = {
        {"{0}", "06/15/2009 13:45:30"},
        {"{0:d}", "06/15/2009"},
        {"{0:T}", "13:45:30"},
        {"{0:g}", "06/15/2009 13:45"},
        {"{0:F}", "Monday, 15 June 2009 13:45:30"},
        {"{0:M}", "June 15"},
        {"{0:Y}", "2009 June"},
        {"{0:s}", "2009-06-15T13:45:30"},
        {"{0:u}", "2009-06-15 13:45:30Z"},
        {"{0:o}", "2009-06-15T13:45:30.1230000"},
        {"{0:yyyy-MM-dd HH:mm:ss.fff}", "2009-06-15 13:45:30.123"},
        {"{0:ddd MMM d, yy h:mm tt}", "Mon Jun 15, 09 1:45 PM"},
        {"{0:dddd, MMMM dd}", "Monday, June 15"},
        {"{0:HH:mm:ss.FFFF}", "13:45:30.123"},
        {"{0:%d}", "15"},
        {"{0:hh 'h' mm\\m}", "01 h 45m"},
    };
    for (const Row& r : rows) EXPECT_EQ(rt::Format(inv, r.format, {JUNE_15}).text, r.expected) << r.format;
    // With no milliseconds, FFF writes nothing and takes the point before it away too. Hour 0
    // reads as 12 on the 12-hour clock.
    EXPECT_EQ(rt::Format(inv, "{0:HH:mm:ss.FFF}|{0:h tt}", {rt::DateTime(2009, 6, 15, 0, 5, 0)}).text,
              "00:05:00|12 AM");
    for (const char* bad : {"{0:'abc}", "{0:Q}", "{0:ffffffff}", "{0:\\}"})
        EXPECT_FALSE(rt::Format(inv, bad, {JUNE_15})) << bad;

    const rt::Culture& en = *rt::Culture::Find("en-US");
    const rt::Culture& de = *rt::Culture::Find("de-DE");
    const rt::Culture& ru = *rt::Culture::Find("ru-RU");
    EXPECT_EQ(rt::Format(en, "{0:d}", {JUNE_15}).text, "6/15/2009");  // ICU's "M/d/yy" with the year widened
    EXPECT_EQ(rt::Format(de, "{0}", {JUNE_15}).text, "15.06.2009 13:45:30");
    EXPECT_EQ(rt::Format(de, "{0:dd/MM/yyyy}", {JUNE_15}).text, "15.06.2009");  // '/' is the date separator
    // A month beside a day number is genitive in Russian, alone nominative.
    EXPECT_EQ(rt::Format(ru, "{0:d MMMM}", {JUNE_15}).text, "15 \u0438\u044e\u043d\u044f");
    EXPECT_EQ(rt::Format(ru, "{0:MMMM}", {JUNE_15}).text, "\u0438\u044e\u043d\u044c");
}

TEST(Culture, CompareIsCultureAware) {
    const rt::Culture& en = *rt::Culture::Find("en-US");
    EXPECT_LT(en.Compare("apple", "Banana"), 0);  // byte order would put "B" first
    // Case only decides between otherwise equal words, and lower case comes first.
    EXPECT_LT(en.Compare("a", "A"), 0);
    EXPECT_GT(en.Compare("r\u00e9sum\u00e9", "resume"), 0);
    EXPECT_LT(en.Compare("resume", "r\u00e9sum\u00e9s"), 0);
    EXPECT_EQ(en.Compare("Toggle", "Toggle"), 0);
    // Digits compare as characters, not as numbers: '1' sorts before '2', so Toggle10 precedes
    // Toggle2.
    EXPECT_LT(en.Compare("Toggle10", "Toggle2"), 0);
    EXPECT_LT(rt::Culture::Invariant().Compare("apple", "Banana"), 0);
    // The same letters order differently by language.
    EXPECT_LT(rt::Culture::Find("de-DE")->Compare("\u00e4", "z"), 0);
    // Swedish treats this letter as its own, after z; German files it with a.
    EXPECT_GT(rt::Culture::Find("sv-SE")->Compare("\u00e4", "z"), 0);
    EXPECT_LT(rt::Culture::Find("ko-KR")->Compare("\uac00", "\ub098"), 0);
}

}  // namespace
