// Content checks: the shipped display texts render with the game's fonts, so a new text never
// shows tofu in any of the eight languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/render/font.h"
#include "runtime/render/text_engine.h"
#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"
#include "framework/ui/product_info.h"
#include "framework/ui/reward_info.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// These are the column names in the text table's JSON. The literal 8 in the checks below has to
// follow the length of this list.
const char* const kLanguages[] = {"Korean", "English", "Spanish", "German", "French", "Italian", "Russian", "Portuguese"};
// Tables are read from the source tree, the fonts from the build tree, so the generated fonts must
// exist before these tests run.
const fs::path kResources = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources";
const fs::path kFonts = fs::path(COMBYX_BINARY_DIR) / "generated/Resources";

// A file that can't be opened yields an empty string. The non-throwing JSON parse turns that into
// a discarded value, which the callers' assertions catch.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Turns UTF-8 into code points, with the lead byte giving the sequence length. The bytes ED 99 95
// have n = 3: the lead contributes 0xD, the other two add six bits each, and the result is U+D655.
// The input is expected to be well-formed, which the JSON parser enforces.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
        // 0x07 for four.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        // The check against size() keeps a sequence cut off at the end from reading past the
        // string.
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Every string value of a table, wherever it sits.
void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
    // Looping over a JSON object visits its values and not its keys, so column names are not
    // collected.
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const auto& v : j) Strings(v, out);
}

TEST(TextTableGlyphs, EveryTextInEveryLanguageRendersWithoutAMissingGlyph) {
    const auto table = nlohmann::json::parse(ReadText(kResources / "Tables/TextTable.json"), nullptr, false);
    ASSERT_TRUE(table.is_object() && table.contains("rows"));
    // A fresh engine: it reports each missing character once.
    rt::TextEngine engine;
    ASSERT_TRUE(engine.LoadDefaultFonts({kFonts}));
    // Created after the fonts are loaded, so the search at the end covers only what the layouts
    // log.
    testing_support::LogCapture log;
    size_t texts = 0;
    for (const auto& row : table["rows"]) {
        for (const char* language : kLanguages) {
            SCOPED_TRACE(row.value("id", "?") + std::string(" in ") + language);
            // A missing column reads as empty text here, so the next check catches absent and
            // blank translations alike.
            const std::string text = row.value(language, "");
            EXPECT_FALSE(text.empty()) << "every display text has all eight languages";
            // Regular and bold come from different font files, so a character present in one
            // weight may be missing in the other.
            for (rt::FontWeight weight : {rt::FontWeight::Regular, rt::FontWeight::Bold}) {
                rt::TextStyle style;
                style.size = 36;
                style.weight = weight;
                // The box is far larger than any display text needs, so its size plays no part in
                // the result.
                const rt::TextLayout layout = engine.Layout(text, style, {0, 0, 100000, 100000});
                EXPECT_TRUE(layout.missing.empty());
            }
            ++texts;
        }
    }
    EXPECT_EQ(texts, table["rows"].size() * 8);
    // More than 640 texts means more than 80 rows. Without this lower bound an almost empty table
    // would pass.
    EXPECT_GT(texts, 8u * 80) << "the table shipped with the game, not a stub";
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Missing glyph"), std::string::npos) << line.text;
}

// The subsets are cut from the tables' characters: every character of every table must be in
// one face of each weight's chain (Latin and Cyrillic first, Hangul second).
TEST(TextTableGlyphs, FontSubsetsHoldEveryCharacterOfTheTables) {
    // A set, because the same letters recur throughout the tables and one lookup per character is
    // enough.
    std::set<char32_t> chars;
    size_t tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(COMBYX_SOURCE_DIR) / "assets")) {
        // Takes JSON files that lie directly in a folder named Tables, at any depth below assets.
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() != "Tables") continue;
        const auto json = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << entry.path().filename();
        std::vector<std::string> strings;
        Strings(json, strings);
        // Code points below 0x20 are control characters such as line breaks, which need no glyph.
        for (const auto& s : strings)
            for (char32_t cp : Decode(s))
                if (cp >= 0x20) chars.insert(cp);
        ++tables;
    }
    ASSERT_GE(tables, 1u);
    // Together with the check above this guards against a walk that finds little or nothing, since
    // an empty set would satisfy the coverage loop.
    ASSERT_GT(chars.size(), 200u) << "Latin, Cyrillic and Hangul";
    const std::vector<std::vector<const char*>> chains = {{"Comfortaa-Regular", "NanumSquareRoundR"},
                                                          {"Comfortaa-Bold", "NanumSquareRoundB"}};
    for (const auto& chain : chains) {
        std::vector<std::unique_ptr<rt::Font>> fonts;
        for (const char* face : chain) {
            fonts.push_back(rt::Font::Load(kFonts / "Fonts" / (std::string(face) + ".ttf")));
            ASSERT_TRUE(fonts.back()) << face;
        }
        std::string missing;
        for (char32_t cp : chars) {
            bool found = false;
            // One face of the chain is enough: Hangul may be absent from the first font as long as
            // the second has it.
            for (const auto& f : fonts) found = found || f->HasGlyph(cp);
            // Gaps are gathered into one message as hexadecimal code points, so a single run names
            // all that the chain lacks.
            if (!found) missing += " U+" + (std::stringstream() << std::hex << std::uppercase << uint32_t(cp)).str();
        }
        EXPECT_TRUE(missing.empty()) << chain[0] << " chain lacks" << missing
                                     << " (add them to assets/fonts/extra_chars.txt or fix the table)";
    }
}

// Prices and counts as the shop shows them, in the eight cultures the game runs in, with the
// currency signs a store may answer with.
TEST(TextTableGlyphs, ShopPricesAndCountsRenderInEveryCulture) {
    rt::TextEngine engine;
    ASSERT_TRUE(engine.LoadDefaultFonts({kFonts}));
    testing_support::LogCapture log;
    const char* cultures[] = {"ko-KR", "en-US", "es-ES", "de-DE", "fr-FR", "it-IT", "ru-RU", "pt-BR"};
    const char* storePrices[] = {"₩1,200", "US$0.99", "0,99 €", "£0.99", "¥120", "99 ₽", "R$ 4,90", "₹89"};
    for (const char* culture : cultures) {
        SCOPED_TRACE(culture);
        ASSERT_TRUE(rt::Culture::SetCurrent(culture));
        // The order matters, because the French check below reads the grouped number at index 3.
        std::vector<std::string> texts = {Kestu::UI::ProductInfo::BonusText(0.35f), Kestu::UI::ProductInfo::ReferencePrice(4.99),
                                          Kestu::UI::RewardInfo::CountText(1234567),
                                          rt::Format("{0:n0}", {1234567}).text.value_or("")};
        if (std::string_view(culture) == "fr-FR") {
            // Makes sure the hard case really occurs: French writes 1234567 with U+202F between
            // the groups, and the layouts below must still report nothing missing.
            EXPECT_NE(texts[3].find("\u202F"), std::string::npos) << "French groups with the narrow space the fonts lack";
        }
        // Appended after the index check and at the end, so the positions of the first four texts
        // hold. Store prices are tried under each culture because their currency need not match
        // it.
        texts.insert(texts.end(), std::begin(storePrices), std::end(storePrices));
        for (const std::string& text : texts) {
            for (rt::FontWeight weight : {rt::FontWeight::Regular, rt::FontWeight::Bold}) {
                rt::TextStyle style;
                style.size = 36;
                style.weight = weight;
                EXPECT_TRUE(engine.Layout(text, style, {0, 0, 100000, 100000}).missing.empty()) << text;
            }
        }
    }
    // The current culture is shared state that outlives this test, so it must not stay on pt-BR,
    // the last one of the loop.
    rt::Culture::SetCurrent("");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Missing glyph"), std::string::npos) << line.text;
}

}  // namespace
