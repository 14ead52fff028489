/*
 * Checks how display texts are chosen and formatted for the device language. The fixture overrides
 * the language, loads a small JSON table and initializes it, after which the static Localize and
 * FormattedLocalize answer from the current instance. That instance lasts only as long as its
 * table, so a test must hold on to what Make returns. Unknown ids, empty cells, broken formats and
 * the absence of a table each have their own fallback.
 */
#include "framework/tables/text_table.h"

#include <gtest/gtest.h>

#include "framework/platform/device.h"
#include "framework/core/log.h"
#include "runtime/text/culture.h"
#include "support/global_state.h"
#include "support/log_capture.h"

using Kestu::Sys::Device;
using Kestu::Sys::SystemLanguage;
using Kestu::Table::TextTable;
using testing_support::LogCapture;

namespace {
// The rows are uneven on purpose: "agreed_terms" has an empty French cell, and "broken" has a
// stray brace in English and skips {0} in German.
constexpr std::string_view TABLE = R"({"table": "TextTable", "rows": [
  {"id": "ok", "Korean": "확인", "English": "OK", "Spanish": "Aceptar", "German": "OK", "French": "OK",
   "Italian": "OK", "Russian": "ОК", "Portuguese": "OK"},
  {"id": "agreed_terms", "English": "Agreed on {0} to the terms of {1}.", "German": "Am {0} den Bedingungen von {1} zugestimmt.",
   "French": ""},
  {"id": "broken", "English": "Left {0} and a stray } brace", "German": "Needs {1}"}
]})";

class TextTableTest : public ::testing::Test {
protected:
    testing_support::GlobalState m_globals;
    void TearDown() override {
    }
    // A prepared table on a device set to `locale`.
    std::unique_ptr<TextTable> Make(std::string locale) {
        // The override has to be in place before Initialize, which sets up the language and logs
        // the outcome.
        Device::SetLanguageOverride(std::move(locale));
        auto t = std::make_unique<TextTable>();
        EXPECT_TRUE(t->LoadJson(TABLE, "test"));
        t->Initialize();
        return t;
    }
};
}  // namespace

TEST_F(TextTableTest, DeviceLanguageOrEnglishWithAWarning) {
    struct Case {
        std::string locale;
        std::string_view line;
        std::string_view ok;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", "Korean is set up.", "확인"},
        {"es", "Spanish is set up.", "Aceptar"},
        {"ru-RU", "Russian is set up.", "ОК"},
        {"ja_JP", "Japanese is not supported. Set to English, which is the default language", "OK"},
        {"zh-Hant-TW", "ChineseTraditional is not supported.", "OK"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        // The table dies at the end of each turn, so the next one starts without an instance, and
        // none is left after the loop.
        auto t = Make(c.locale);
        EXPECT_TRUE(cap.Contains(c.line)) << c.locale;
        EXPECT_EQ(TextTable::Instance(), t.get());
        EXPECT_EQ(TextTable::Localize("ok"), c.ok) << c.locale;
    }
    EXPECT_EQ(TextTable::Instance(), nullptr) << "a destroyed table is no longer the instance";
}

TEST_F(TextTableTest, SupportsExactlyTheEightLanguages) {
    auto t = Make("en");
    using L = SystemLanguage;
    const std::vector<L> eight = {L::English, L::Korean, L::Spanish, L::German, L::French, L::Italian, L::Russian, L::Portuguese};
    // Comparing vectors also fixes the order, with English first.
    EXPECT_EQ(t->GetSupportList(), eight);
    // Walks the enumeration by number, which relies on its values running from 0 without gaps up
    // to Unknown.
    for (int i = 0; i <= static_cast<int>(L::Unknown); ++i) {
        const L l = static_cast<L>(i);
        EXPECT_EQ(t->IsSupported(l), std::find(eight.begin(), eight.end(), l) != eight.end())
            << Kestu::Sys::SystemLanguageName(l);
    }
}

TEST_F(TextTableTest, MissingIdsFallBackAndEmptyCellsStayEmpty) {
    auto t = Make("fr_FR");
    EXPECT_EQ(TextTable::Localize("no_such_id", ""), "no_such_id");
    EXPECT_EQ(TextTable::Localize("no_such_id", "Level"), "Level");
    EXPECT_EQ(TextTable::Localize("", "Level"), "Level");
    EXPECT_EQ(TextTable::Localize("agreed_terms"), "") << "no fallback from an empty cell to English";
    // An unknown id comes back as it is, with its placeholder unfilled although an argument was
    // given.
    EXPECT_EQ(TextTable::FormattedLocalize("no {0} id", {1}), "no {0} id");
}

TEST_F(TextTableTest, FormatsWithArgumentsAndShowsBrokenFormatsUnformatted) {
    auto t = Make("de_DE");
    rt::Culture::SetCurrent("de-DE");
    EXPECT_EQ(TextTable::FormattedLocalize("agreed_terms", {"01.02.2024", "Combyx"}),
              "Am 01.02.2024 den Bedingungen von Combyx zugestimmt.");
    LogCapture cap;
    // Placeholder {1} has no argument here, so the raw German text is shown and the failure is
    // logged once.
    EXPECT_EQ(TextTable::FormattedLocalize("agreed_terms", {"01.02.2024"}), "Am {0} den Bedingungen von {1} zugestimmt.");
    EXPECT_EQ(cap.Count("Text \"agreed_terms\" (German) could not be formatted"), 1u);
    // The unused first argument is no error: {1} picks the second one, which is 2.
    EXPECT_EQ(TextTable::FormattedLocalize("broken", {1, 2}), "Needs 2");

    // The German table is still alive, so the newest initialized table must take over as the
    // instance.
    auto en = Make("en_US");
    cap.Clear();
    EXPECT_EQ(TextTable::FormattedLocalize("broken", {1}), "Left {0} and a stray } brace");
    EXPECT_EQ(cap.Count("could not be formatted"), 1u);
}

TEST(TextTableInstance, WithoutATableLookupsAnswerTheFallback) {
    // This test has no fixture and depends on earlier tests having destroyed their tables.
    ASSERT_EQ(TextTable::Instance(), nullptr);
    LogCapture cap;
    EXPECT_EQ(TextTable::Localize("ok", "OK!"), "OK!");
    EXPECT_EQ(TextTable::FormattedLocalize("ok", {}), "ok");
    EXPECT_EQ(cap.Count("TextTable is not initialized"), 2u);
}
