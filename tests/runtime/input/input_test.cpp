/*
 * Feeds key events into the static Input and checks what it reports frame by frame. Events go in
 * through FeedKey, BeginFrame starts the frame, and the queries follow. A press or release shows
 * as down or up for one frame, while held keys stay on until released.
 */
#include "runtime/input/input.h"

#include <gtest/gtest.h>

#include "support/global_state.h"

using rt::Input;
using rt::KeyCode;
using rt::KeyModifier;

namespace {
struct InputTest : ::testing::Test {
    testing_support::GlobalState globals;
    void Frame() { Input::BeginFrame(); }
};
}  // namespace

TEST_F(InputTest, LettersDigitsAndFunctionKeysHaveStatesOfTheirOwn) {
    Input::FeedKey(KeyCode::S, true);
    Input::FeedKey(KeyCode::Alpha9, true);
    Input::FeedKey(KeyCode::RightCommand, true);  // the highest key
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha9));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightCommand));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::FeedKey(KeyCode::S, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha9));  // still held, not down again
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha9));
    // Count is fed and then asked for, so both the write and the read have to turn it away.
    Input::FeedKey(KeyCode::Count, true);  // not a key: ignored
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, ShortcutNeedsControlOrCommandWithoutAlt) {
    struct Case {
        std::vector<KeyCode> held;
        bool shortcut;
    };
    const Case cases[] = {
        {{}, false},
        {{KeyCode::LeftControl}, true},
        {{KeyCode::RightControl, KeyCode::LeftShift}, true},
        {{KeyCode::LeftCommand}, true},
        {{KeyCode::LeftControl, KeyCode::RightAlt}, false},  // AltGr types letters on some layouts
        {{KeyCode::LeftShift}, false},
    };
    for (const Case& c : cases) {
        // Keys of the previous case were never released; a Control left over from it would make
        // the lone Shift case a shortcut.
        Input::Reset();
        // The modifiers go down a frame before S, so they count by being held, not by being
        // pressed together with it.
        for (KeyCode k : c.held) Input::FeedKey(k, true);
        Frame();
        EXPECT_FALSE(Input::GetShortcutDown(KeyCode::S));
        Input::FeedKey(KeyCode::S, true);
        Frame();
        EXPECT_EQ(Input::GetShortcutDown(KeyCode::S), c.shortcut) << c.held.size();
        // The modifiers alone are not enough: the key asked for must itself have gone down in this
        // frame.
        EXPECT_FALSE(Input::GetShortcutDown(KeyCode::Z));
        Frame();  // held, not pressed again
        EXPECT_FALSE(Input::GetShortcutDown(KeyCode::S));
    }
    Input::Reset();
    Input::FeedKey(KeyCode::LeftControl, true);
    Frame();
    EXPECT_TRUE(Input::GetModifier(KeyModifier::Control));
    EXPECT_FALSE(Input::GetModifier(KeyModifier::Shift));
    Input::FeedKey(KeyCode::LeftControl, false);
    Frame();
    EXPECT_FALSE(Input::GetModifier(KeyModifier::Control));
}
