/*
 * Checks a list of mixed arguments: what kind each item reports and what each reader returns for
 * it, also when the kind does not match. One table drives all the readers over the same list, and
 * the checks after it cover calling the callback, the type check on records and two single
 * arguments.
 */
#include "framework/ui/argument_list.h"

#include <gtest/gtest.h>

#include <string>

using Kestu::Argument;
using Kestu::ArgumentList;

namespace {

struct LevelRecord {
    int level = 0;
    std::string name;
};

TEST(ArgumentList, ItemsKeepTheirKindAndReadOthersAsEmpty) {
    int calls = 0;
    // The positions matter, because the table below refers to these items by index.
    const ArgumentList args{"Result", 42, 2.5f, true, [&] { ++calls; }, nullptr,
                            Argument::Record(LevelRecord{7, "seven"})};
    ASSERT_EQ(args.Count(), 7u);
    struct Case {
        size_t i;
        bool text, number, boolean, callback, record, none;
        const char* asText;
        int64_t asInt;
        bool asBool;
    };
    const Case cases[] = {
        {0, true, false, false, false, false, false, "Result", 0, false},
        {1, false, true, false, false, false, false, "42", 42, true},
        {2, false, true, false, false, false, false, "2.5", 2, true},
        {3, false, false, true, false, false, false, "True", 1, true},
        {4, false, false, false, true, false, false, "", 0, false},
        {5, false, false, false, false, false, true, "", 0, false},
        {6, false, false, false, false, true, false, "", 0, false},
        {99, false, false, false, false, false, true, "", 0, false},  // past the end: none
    };
    for (const Case& c : cases) {
        // Index 99 is asked for on purpose: reading past the end yields an argument of kind none.
        const Argument& a = args[c.i];
        EXPECT_EQ(a.IsText(), c.text) << c.i;
        EXPECT_EQ(a.IsNumber(), c.number) << c.i;
        EXPECT_EQ(a.IsBool(), c.boolean) << c.i;
        EXPECT_EQ(a.IsCallback(), c.callback) << c.i;
        EXPECT_EQ(a.IsRecord(), c.record) << c.i;
        EXPECT_EQ(a.IsNone(), c.none) << c.i;
        EXPECT_EQ(a.ToText(), c.asText) << c.i;
        EXPECT_EQ(a.AsInt(), c.asInt) << c.i;
        EXPECT_EQ(a.AsBool(), c.asBool) << c.i;
        // AsText is strict where ToText converts: the number 42 gives "42" through ToText but no
        // text through AsText.
        EXPECT_EQ(a.AsText(), c.text ? c.asText : "") << c.i;
        EXPECT_EQ(static_cast<bool>(a.AsCallback()), c.callback) << c.i;
    }
    args[4].AsCallback()();
    // Exactly one call shows that the checks in the loop, which fetch the callback for each row,
    // did not run it.
    EXPECT_EQ(calls, 1);
    ASSERT_NE(args[6].AsRecord<LevelRecord>(), nullptr);
    EXPECT_EQ(args[6].AsRecord<LevelRecord>()->name, "seven");
    EXPECT_EQ(args[6].AsRecord<int>(), nullptr) << "a record of another type";
    EXPECT_EQ(args[0].AsRecord<std::string>(), nullptr) << "a text is not a record";
    EXPECT_DOUBLE_EQ(args[2].AsNumber(), 2.5);
    // The word "True" reads as true, while the text "Result" in the first row reads as false.
    EXPECT_TRUE(Argument("True").AsBool());
    EXPECT_TRUE(Argument(Kestu::Callback{}).IsNone()) << "an empty callback is none";
}

}  // namespace
