// The shipped text table: every id the game asks for, in all eight languages, with formats that
// work in every language.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "framework/platform/device.h"
#include "framework/tables/text_table.h"
#include "game/flow/startup_scene.h"
#include "game/progress/contents_configure.h"
#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Table::Table;
using Kestu::Table::TextData;
using Kestu::Table::TextTable;
using Kestu::Sys::SystemLanguage;
using testing_support::LogCapture;

namespace {
// Returns the table before Initialize. A test that looks up texts by id calls Initialize itself,
// while one that only walks the rows does without.
std::shared_ptr<TextTable> LoadShipped() { return Table::Load<TextTable>("Tables/TextTable"); }

// The number of arguments a text uses: one past the highest "{n" index.
int ArgumentsUsed(const std::string& text) {
    // Matches an index followed by a comma, a colon or a closing brace, so "{0} of {2:N0}" gives 3
    // although index 1 is not used. Text without such an item gives 0.
    static const std::regex item(R"(\{(\d+)[,:}])");
    int n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
        n = std::max(n, std::stoi((*it)[1]) + 1);
    return n;
}
}  // namespace

TEST(TextContent, LoadsCleanlyWithUniqueIdsAndNoEmptyCell) {
    // Created before the load, so that the messages counted below include those of the loading.
    LogCapture cap;
    auto table = LoadShipped();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cap.Count("ERROR") + cap.Count("WARN"), 0u) << (cap.Lines().empty() ? "" : cap.Lines()[0].text);
    std::set<std::string> ids;
    for (const auto& row : table->m_tables) {
        // insert reports false in second when the id was already there, which finds a duplicate at
        // the row that repeats it.
        EXPECT_TRUE(ids.insert(row->m_id).second) << "duplicate id " << row->m_id;
        for (const std::string* cell : {&row->Korean, &row->English, &row->Spanish, &row->German, &row->French,
                                        &row->Italian, &row->Russian, &row->Portuguese})
            EXPECT_FALSE(cell->empty()) << row->m_id;
    }
}

TEST(TextContent, HoldsEveryIdTheGameNames) {
    auto table = LoadShipped();
    ASSERT_NE(table, nullptr);
    table->Initialize();
    // Ids are collected from three places, this fixed list, the purchase errors and the level
    // groups, and then looked up together.
    std::vector<std::string> required = {"noti", "ok", "confirm", "cancel", "update", "yes", "no",
                                         "no_internet_connection", "ad_not_ready", "new_version_available",
                                         "review_guide", "agreed_terms", "CLAIM", "purchased", "gamepoint_name",
                                         "version", "noti_title", "noti_message_1", "noti_message_2", "noti_message_3",
                                         "product_no_ads_name", "product_no_ads_desc"};
    // The text id is the reason in lower case behind a prefix, so UserCancelled needs a text named
    // iap_error_usercancelled.
    for (const char* reason : {"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
                               "UserCancelled", "PaymentDeclined", "DuplicateTransaction", "Unknown"}) {
        std::string id = "iap_error_";
        // tolower is undefined for negative values, and char may be signed, hence the step through
        // unsigned char.
        for (const char* c = reason; *c; ++c) id += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        required.push_back(id);
    }
    // Comes before Instance() is asked for, and as a local it stays alive as long as the contents
    // pointer is used.
    testing_support::StartupScene scene;
    const Combyx::ContentsConfigure* contents = Combyx::ContentsConfigure::Instance();
    ASSERT_NE(contents, nullptr);
    // Group names are text ids too, so a group added to the scene also needs a row in the table.
    for (const auto& g : contents->m_groupInfos) required.push_back(g.m_groupName);
    for (const std::string& id : required) EXPECT_NE(table->Find<TextData>(id), nullptr) << id;

    // Getting the id itself back would mean that no text was put in its place, so the name has to
    // differ from the id for every group.
    for (size_t i = 0; i < contents->m_groupInfos.size(); ++i)
        EXPECT_NE(contents->GetLevelGroupName(static_cast<int32_t>(i)), contents->m_groupInfos[i].m_groupName);
}

TEST(TextContent, FormatsTakeTheSameArgumentsInEveryLanguage) {
    auto table = LoadShipped();
    ASSERT_NE(table, nullptr);
    const std::pair<SystemLanguage, const char*> cultures[] = {
        {SystemLanguage::Korean, "ko-KR"},   {SystemLanguage::English, "en-US"}, {SystemLanguage::Spanish, "es-ES"},
        {SystemLanguage::German, "de-DE"},   {SystemLanguage::French, "fr-FR"},  {SystemLanguage::Italian, "it-IT"},
        {SystemLanguage::Russian, "ru-RU"},  {SystemLanguage::Portuguese, "pt-BR"}};
    // Four values, so texts may use indexes 0 to 3. A text that needs more has to be matched by a
    // longer list here.
    const std::vector<rt::FormatArg> args = {"2024-03-01", "Combyx", 3, 4};
    int formats = 0;
    for (const auto& row : table->m_tables) {
        // English is the reference: a translation that drops the last argument or uses a further
        // one differs from it.
        const int english = ArgumentsUsed(row->English);
        for (auto [language, culture] : cultures) {
            const std::string& text = row->Item(language);
            EXPECT_EQ(ArgumentsUsed(text), english) << row->m_id << " in " << culture;
            // Skipped only after the comparison above, so a translation with an argument that
            // English lacks is still reported.
            if (english == 0) continue;
            // Counted once per language, so one text with arguments adds 8, and the 5 * 8 at the
            // end asks for at least five such texts. Without that check the test would pass on a
            // table that has none.
            ++formats;
            const rt::Culture* c = rt::Culture::Find(culture);
            ASSERT_NE(c, nullptr) << culture;
            // Formatting with the culture of each language also finds mistakes that the argument
            // count misses, such as a stray brace or a bad format after the colon.
            EXPECT_TRUE(rt::Format(*c, text, args)) << row->m_id << " in " << culture << ": " << text;
        }
    }
    EXPECT_GE(formats, 5 * 8) << "the format texts (agreed_terms, level_number, ...) were checked";
}
