// The game script's parser: what each command takes, and the line a fault is reported on.
#include <gtest/gtest.h>

#include "app/driver/script.h"

using app::Script;
using app::ScriptCommand;

TEST(ScriptParse, EveryCommandWithItsArguments) {
    const auto p = Script::Parse(
        "# a comment\n"
        "wait 1.5\n"
        "\n"
        "frames 30   # trailing comment\n"
        "tap 540 960\n"
        "tap Result/Content/Lower/Next\n"
        "drag 100 200 300 400\n"
        "drag 1 2 3 4 0.5\r\n"
        "key back\n"
        "screenshot after-level_1.png\n"
        "hold 2\n"
        "expect screen Lobby\n"
        "expect text Lobby/Card/Level \"Level \\\"3\\\" \\\\ done\"\n"
        "quit");
    // Checked first, and fatally, because a fault empties the command list and the indexes below
    // would then run past its end.
    ASSERT_EQ(p.errorLine, 0) << p.error;
    ASSERT_EQ(p.commands.size(), 12u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(p.commands[0].kind, K::Wait);
    EXPECT_FLOAT_EQ(p.commands[0].seconds, 1.5f);
    EXPECT_EQ(p.commands[0].line, 2);
    EXPECT_EQ(p.commands[1].frames, 30);
    EXPECT_EQ(p.commands[1].line, 4);
    EXPECT_EQ(p.commands[2].from, glm::vec2(540, 960));
    EXPECT_EQ(p.commands[3].path, "Result/Content/Lower/Next");
    // A drag with four numbers takes the default duration. The next one gives its own, 0.5, and
    // the carriage return after it is not read as part of the number.
    EXPECT_FLOAT_EQ(p.commands[4].seconds, Script::DEFAULT_DRAG_SECONDS);
    EXPECT_EQ(p.commands[5].to, glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(p.commands[5].seconds, 0.5f);
    EXPECT_EQ(p.commands[6].kind, K::KeyBack);
    EXPECT_EQ(p.commands[7].name, "after-level_1.png");
    EXPECT_EQ(p.commands[8].kind, K::Hold);
    EXPECT_FLOAT_EQ(p.commands[8].seconds, 2.0f);
    EXPECT_EQ(p.commands[9].name, "Lobby");
    // Two layers of escapes are undone here. The C++ literal gives the script \"3\" and \\, and
    // the parser turns those into plain quotes and a single backslash.
    EXPECT_EQ(p.commands[10].text, "Level \"3\" \\ done");
    EXPECT_EQ(p.commands[11].kind, K::Quit);
}

TEST(ScriptParse, AFaultNamesItsLineAndKeepsNoCommands) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"jump 1 2", 1},                               // unknown command
        {"wait\n", 1},                                 // missing argument
        {"wait 1\nwait -1", 2},                        // out of range
        {"wait 1e9", 1},
        {"wait nan", 1},
        {"wait 2x", 1},                                // trailing garbage
        {"frames 1.5", 1},                             // not whole
        {"frames 999999999999", 1},
        {"tap 1 2 3", 1},
        {"tap \"Quoted/Path\"", 1},
        {"tap 99999 1", 1},                            // far off the screen
        {"drag 1 2 3", 1},
        {"drag 1 2 3 4 -1", 1},
        {"key home", 1},
        {"hold 61", 1},                                // a hold is for a picture, not a pause
        {"hold", 1},
        {"screenshot ../escape", 1},                   // a path, not a name
        {"screenshot /abs", 1},
        {"screenshot .hidden", 1},
        {"expect", 1},
        {"expect screen", 1},
        {"expect text A/B unquoted", 1},
        {"expect text A/B \"open", 1},
        {"expect text A/B \"bad \\n escape\"", 1},
        {"\"wait\" 1", 1},
        {"quit now", 1},
        {"wait 1\n\n# fine\nframes 2\nnope", 5},
    };
    for (const Case& c : cases) {
        const auto p = Script::Parse(c.text);
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_FALSE(p.error.empty()) << c.text;
        EXPECT_TRUE(p.commands.empty()) << c.text;
    }
    // A NUL inside the text is a fault of its line, not the end of the script.
    const auto nul = Script::Parse(std::string_view("wait 1\nwa\0it 1\n", 15));
    // The length 15 (7 characters for the first line, 8 for the second, newlines included) is
    // passed because a view built from the pointer alone would end at the NUL.
    EXPECT_EQ(nul.errorLine, 2);
}

// An error line of 0 means no fault, so a script without commands is valid. A line of spaces
// counts as blank.
TEST(ScriptParse, AnEmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only a comment\n   \n"}) {
        const auto p = Script::Parse(text);
        EXPECT_EQ(p.errorLine, 0) << text;
        EXPECT_TRUE(p.commands.empty()) << text;
    }
}
