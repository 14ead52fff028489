// Texts made at run time (dates, numbers, percentages, times) draw with the game's font subsets in
// every display language: the subsets are cut from the tables, so these characters must be added.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/tables/text_table.h"
#include "runtime/core/date_time.h"
#include "runtime/render/font.h"
#include "runtime/render/text_engine.h"
#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"

namespace {

namespace fs = std::filesystem;

// The eight languages with the countries their players most often have, and a few more.
const char* const kCultures[] = {"ko-KR", "en-US", "es-ES", "de-DE", "fr-FR", "it-IT", "ru-RU", "pt-BR",
                                 "en-GB", "es-MX", "de-AT", "de-CH", "fr-CA", "fr-CH", "pt-PT", "it-CH"};

// Every month and weekday as a long date, and the number and time formats the screens use.
std::vector<std::string> Samples(const rt::Culture& culture) {
    std::vector<std::string> out;
    for (int month = 1; month <= 12; ++month) out.push_back(culture.LongDate(rt::DateTime(2026, month, 20 + month % 7)));
    const rt::DateTime evening(2026, 11, 28, 21, 45, 30);
    const std::vector<std::pair<const char*, std::vector<rt::FormatArg>>> items = {
        {"{0:n0}", {int64_t{-1234567890}}}, {"{0:n0}/{1:n0}", {int64_t{98765}, int64_t{270}}}, {"{0:N2}", {-98765.4321}},
        {"{0:P1}", {0.4567}},  {"{0:P0}", {-0.5}},  {"{0:00}:{1:00}:{2:00}", {1, 2, 5}}, {"{0:0000}", {42}},
        {"${0:#.##}", {1234.5}}, {"{0:D}", {evening}}, {"{0:d}", {evening}}, {"{0:t}", {evening}}, {"{0:G}", {evening}},
    };
    for (const auto& [format, args] : items) {
        const rt::FormatResult r = rt::Format(culture, format, std::span<const rt::FormatArg>(args));
        out.push_back(r.text.value_or(""));
    }
    return out;
}

std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(FormattedTextGlyphs, DatesAndNumbersOfEveryCultureDrawWithoutAMissingGlyph) {
    rt::TextEngine engine;
    ASSERT_TRUE(engine.LoadDefaultFonts({fs::path(COMBYX_BINARY_DIR) / "generated/Resources"}));
    for (const char* name : kCultures) {
        const rt::Culture* culture = rt::Culture::Find(name);
        ASSERT_NE(culture, nullptr) << name;
        for (const std::string& text : Samples(*culture)) {
            ASSERT_FALSE(text.empty()) << name;
            for (rt::FontWeight weight : {rt::FontWeight::Regular, rt::FontWeight::Bold}) {
                rt::TextStyle style;
                style.size = 36;
                style.weight = weight;
                const rt::TextLayout layout = engine.Layout(text, style, {0, 0, 100000, 100000});
                std::string missing;
                for (char32_t cp : layout.missing) missing += " U+" + Hex(cp);
                EXPECT_TRUE(layout.missing.empty()) << name << ": \"" << text << "\" lacks" << missing;
            }
        }
    }
}

// Checked against the faces, not the layout, which would draw any space as a gap. No face has the
// narrow no-break space of French groups and Russian dates; the text engine draws the no-break
// space for it, so that one must be there instead.
TEST(FormattedTextGlyphs, EveryCharacterIsInTheSubsets) {
    std::set<char32_t> chars;
    for (const char* name : kCultures)
        for (const std::string& text : Samples(*rt::Culture::Find(name)))
            for (char32_t cp : Decode(text)) chars.insert(cp == U'\u202F' ? U'\u00A0' : cp);
    const fs::path fonts = fs::path(COMBYX_BINARY_DIR) / "generated/Resources/Fonts";
    for (const auto& chain : {std::vector<const char*>{"Comfortaa-Regular", "NanumSquareRoundR"}, {"Comfortaa-Bold", "NanumSquareRoundB"}}) {
        std::vector<std::unique_ptr<rt::Font>> faces;
        for (const char* face : chain) {
            faces.push_back(rt::Font::Load(fonts / (std::string(face) + ".ttf")));
            ASSERT_TRUE(faces.back()) << face;
        }
        std::string missing;
        for (char32_t cp : chars) {
            bool found = false;
            for (const auto& f : faces) found = found || f->HasGlyph(cp);
            if (!found) missing += " U+" + Hex(cp);
        }
        EXPECT_TRUE(missing.empty()) << chain[0] << " chain lacks" << missing << " (add them to assets/fonts/extra_chars.txt)";
    }
}

// The Korean long date carries its own characters: the year, month and day words and the weekday.
TEST(FormattedTextGlyphs, KoreanLongDateHasItsWords) {
    const rt::Culture* ko = rt::Culture::Find("ko-KR");
    ASSERT_NE(ko, nullptr);
    const std::string date = ko->LongDate(rt::DateTime(2026, 12, 25));
    EXPECT_NE(date.find("2026년"), std::string::npos) << date;
    EXPECT_NE(date.find("12월"), std::string::npos) << date;
    EXPECT_NE(date.find("25일"), std::string::npos) << date;
    EXPECT_NE(date.find("금요일"), std::string::npos) << date;
}

}  // namespace
