/*
 * Exercises keyed tables through two small table types and the manager that owns working copies of
 * them. Rows come in through Add, AddElement or LoadJson, Initialize then builds the id lookup and
 * updates the rows, and Find and IndexOf read the result back. The order matters: a row added but
 * not yet initialized is reachable by index and not by id. Log lines are part of the checked
 * behaviour, so the point where a LogCapture is created decides which messages a test sees.
 */
#include "framework/tables/table.h"

#include <gtest/gtest.h>

#include "framework/tables/reward.h"
#include "framework/tables/table_manager.h"
#include "framework/tables/table_of.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Table::Element;
using Kestu::Table::RewardType;
using Kestu::Table::Table;
using Kestu::Table::TableManager;
using Kestu::Table::TableOf;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
// A row that counts its Update calls, which lets a test tell the rows Initialize accepted from
// those it passed over. It handles the "label" column itself and leaves other names to Element.
struct CountedRow : Element {
    std::string m_label;
    int m_updates = 0;
    void Update() override { ++m_updates; }
    bool SetColumn(std::string_view column, std::string value) override {
        // The value is moved only inside the branch that returns, so the base call below still
        // receives it intact.
        if (column == "label") {
            m_label = std::move(value);
            return true;
        }
        return Element::SetColumn(column, std::move(value));
    }
};
struct OtherRow : Element {};

class CountedTable : public TableOf<CountedRow> {
public:
    CountedTable() = default;
    static constexpr std::string_view ClassName() { return "CountedTable"; }
    std::string_view TypeName() const override { return ClassName(); }
    // Plain new is used because the copy constructor is private: std::make_unique could not reach
    // it, while a member can.
    std::unique_ptr<Table> Clone() const override { return std::unique_ptr<Table>(new CountedTable(*this)); }
    CountedRow& Add(std::string id, std::string label = {}) {
        // The static_cast relies on AddElement creating a CountedRow for this table type. Add does
        // not touch the id lookup, so Find misses the new row until Initialize runs.
        auto* row = static_cast<CountedRow*>(AddElement());
        row->m_id = std::move(id);
        row->m_label = std::move(label);
        return *row;
    }

private:
    CountedTable(const CountedTable&) = default;
};
// A second table type that is never given to the manager, so that asking for it must yield null.
class OtherTable : public TableOf<OtherRow> {
public:
    OtherTable() = default;
    std::string_view TypeName() const override { return "OtherTable"; }
    std::unique_ptr<Table> Clone() const override { return std::unique_ptr<Table>(new OtherTable(*this)); }

private:
    OtherTable(const OtherTable&) = default;
};

enum class Plain : int { A = 0 };
static_assert(Kestu::Table::EnumWithMembers<RewardType>);
// Parsing is refused at compile time for what is not an enumeration, or one without member names.
static_assert(!Kestu::Table::EnumWithMembers<int>);
static_assert(!Kestu::Table::EnumWithMembers<Plain>);
}  // namespace

// With ids a, b, a the lookup keeps index 0 for "a". The row at index 2 stays in the table and
// counts towards 3, but it is logged once as an error and gets no Update.
TEST(Table, DuplicateIdKeepsTheFirstAndSkipsUpdateOfTheRest) {
    CountedTable t;
    t.Add("a", "first");
    t.Add("b");
    t.Add("a", "third");
    LogCapture cap;
    t.Initialize();
    EXPECT_EQ(t.Count(), 3);
    ASSERT_NE(t.Find<CountedRow>("a"), nullptr);
    EXPECT_EQ(t.Find<CountedRow>("a")->m_label, "first");
    EXPECT_EQ(t.IndexOf<CountedRow>(2)->m_label, "third");
    EXPECT_EQ(cap.Count("An element with the same key already exists in the dictionary.\nKey: a"), 1u);
    EXPECT_EQ(cap.Count("ERROR"), 1u);
    EXPECT_TRUE(cap.Contains("Initialize table - CountedTable"));
    EXPECT_EQ(t.IndexOf<CountedRow>(0)->m_updates, 1);
    EXPECT_EQ(t.IndexOf<CountedRow>(1)->m_updates, 1);
    EXPECT_EQ(t.IndexOf<CountedRow>(2)->m_updates, 0);
}

TEST(Table, LookupsAnswerNoneQuietly) {
    CountedTable t;
    t.Add("a");
    t.Add("b");
    t.Initialize();
    // Capturing starts after Initialize, because Initialize logs a line of its own and the check
    // for an empty log at the end would fail.
    LogCapture cap;
    EXPECT_EQ(t.Find<CountedRow>(""), nullptr);
    EXPECT_EQ(t.Find<CountedRow>("zzz"), nullptr);
    EXPECT_EQ(t.Find("zzz"), nullptr);
    EXPECT_EQ(t.IndexOf(-1), nullptr);
    // Two rows make 0 and 1 the valid positions, so -1 and Count(), which is 2, both lie just
    // outside the range.
    EXPECT_EQ(t.IndexOf(t.Count()), nullptr);
    EXPECT_EQ(t.IndexOf<CountedRow>(2), nullptr);
    EXPECT_NE(t.IndexOf(1), nullptr);
    EXPECT_TRUE(cap.Lines().empty());
}

TEST(Table, EditingOperationsLeaveTheIdMapAlone) {
    CountedTable t;
    t.Add("a");
    t.Initialize();
    // This pointer is taken before AddElement grows the table and passed to Delete afterwards, so
    // growing must leave existing rows at their address.
    Element* row = t.IndexOf(0);
    CountedRow unrelated;
    t.Delete(&unrelated);  // not in the table: nothing happens
    EXPECT_EQ(t.Count(), 1);
    t.AddElement();
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.IndexOf(1)->m_id, "");
    t.Delete(row);
    EXPECT_EQ(t.Count(), 1);
    EXPECT_NE(dynamic_cast<CountedRow*>(t.CreateElement().get()), nullptr);
}

TEST(Table, EnumParse) {
    struct Case {
        std::string_view text;
        RewardType expected;
        bool logs;
    };
    // Names match in any case and with blanks around them, and signed numbers are accepted. Blank
    // text, unknown names, trailing characters as in "1x" and a number too large for 32 bits give
    // the fallback and one error line.
    const Case cases[] = {
        {"gamepoint", RewardType::GamePoint, false}, {"GAMEPOINT", RewardType::GamePoint, false},
        {"Item", RewardType::Item, false},           {" item ", RewardType::Item, false},
        {"2", RewardType::Item, false},              {"1", RewardType::GamePoint, false},
        {"+1", RewardType::GamePoint, false},        {"", RewardType::Unknown, true},
        {"   ", RewardType::Unknown, true},          {"Coins", RewardType::Unknown, true},
        {"1x", RewardType::Unknown, true},           {"99999999999", RewardType::Unknown, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count at 0 or 1 instead of adding up over the
        // loop.
        LogCapture cap;
        EXPECT_EQ(Table::EnumParse(c.text, RewardType::Unknown), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(cap.Count("ERROR"), c.logs ? 1u : 0u) << '"' << c.text << '"';
    }
    // A number that names no member is still taken as the value, as the parser does.
    EXPECT_EQ(static_cast<int>(Table::EnumParse("7", RewardType::Unknown)), 7);
    LogCapture cap;
    EXPECT_EQ(Table::EnumParse("Coins", RewardType::Item), RewardType::Item);
    EXPECT_TRUE(cap.Contains("Requested value 'Coins' was not found."));
    EXPECT_EQ(Kestu::Table::Reward("gamepoint", "", 3).m_type, RewardType::GamePoint);
}

TEST(Table, LoadJsonReadsRowsAndPointsAtFaults) {
    CountedTable t;
    LogCapture cap;
    // Bad rows do not fail the load. Of five entries the third and fourth are skipped, while "c"
    // is kept although both of its other columns are refused, which leaves three rows. Messages
    // number the entries from 1 and count the skipped ones too.
    EXPECT_TRUE(t.LoadJson(R"({"table": "CountedTable", "rows": [
        {"id": "a", "label": "x"},
        {"id": "b", "label": 12},
        {"label": "no id"},
        "not a row",
        {"id": "c", "lable": "typo", "label": [1]}
    ]})", "Tables/Counted"));
    ASSERT_EQ(t.Count(), 3);
    // A JSON number is accepted for a text column and arrives as its digits.
    EXPECT_EQ(t.IndexOf<CountedRow>(1)->m_label, "12");
    EXPECT_TRUE(cap.Contains("Tables/Counted: row 3 has no text \"id\"; skipped"));
    EXPECT_TRUE(cap.Contains("Tables/Counted: row 4 is not an object; skipped"));
    EXPECT_TRUE(cap.Contains("row 5 (c): unknown column \"lable\""));
    EXPECT_TRUE(cap.Contains("row 5 (c): column \"label\" is not a text"));

    // The 50,001 nested arrays sit inside the outer object, giving the depth of 50,002 that the
    // message reports. The string needs a name of its own because the list below holds only a view
    // of it.
    const std::string deep = R"({"table": "CountedTable", "rows": )" + std::string(50'001, '[') + std::string(50'001, ']') + "}";
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"{", "not a JSON table object"},
        {"[]", "not a JSON table object"},
        {R"({"table": "TextTable", "rows": []})", "\"table\" must be \"CountedTable\""},
        {R"({"table": "CountedTable"})", "\"rows\" must be an array"},
        {deep, "nested 50002 deep"},
    };
    for (auto [text, message] : refused) {
        cap.Clear();
        EXPECT_FALSE(t.LoadJson(text, "bad")) << text;
        EXPECT_TRUE(cap.Contains(message)) << text;
        EXPECT_EQ(t.Count(), 3) << "a refused asset leaves the rows alone";
    }
}

TEST(TableManager, PreparesWorkingCopiesOnceAndRefusesASecondOfAType) {
    Harness h;
    auto asset = std::make_shared<CountedTable>();
    asset->Add("a");
    auto* manager = rt::GameObject::Create("Tables")->AddComponent<TableManager>();
    // Three entries cover three cases: a table with one row, an empty table of the same type, and
    // a reference to nothing.
    manager->m_tables = {rt::AssetRef<Kestu::Table::Table>("", asset), rt::AssetRef<Kestu::Table::Table>("", std::make_shared<CountedTable>()),
                         rt::AssetRef<Kestu::Table::Table>()};
    LogCapture cap;
    manager->Initialize(nullptr);
    // The repeated call must do nothing. The single "Initialize table" line below proves that, and
    // also that the refused duplicate was not initialized.
    manager->Initialize(nullptr);
    EXPECT_EQ(cap.Count("Initialize table - CountedTable"), 1u);
    EXPECT_TRUE(cap.Contains("Key: CountedTable"));
    EXPECT_TRUE(cap.Contains("a configured table is missing"));

    auto* copy = manager->GetInstance<CountedTable>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, asset.get());
    EXPECT_EQ(copy->Count(), 1) << "the first configured table wins";
    EXPECT_NE(copy->Find("a"), nullptr);
    // Find works only after Initialize, so a miss here, together with zero updates, shows that the
    // work was done on the copy.
    EXPECT_EQ(asset->Find("a"), nullptr) << "the configured asset is never prepared";
    EXPECT_EQ(asset->IndexOf<CountedRow>(0)->m_updates, 0);
    EXPECT_EQ(manager->GetInstance<OtherTable>(), nullptr);
    EXPECT_EQ(manager->GetInstance(typeid(CountedTable)), copy);
}
