/*
 * Checks the message box and the short notice opened through the manager's static helpers. The
 * fixture loads a small text table in English, builds the UI, and offers helpers that read labels
 * by path and click buttons at their place on screen. The tests follow a call from text lookup
 * through the click to the callback and the closing fade, and compare the helpers that look texts
 * up with the indirect ones that do not.
 */
#include "framework/ui/ui_message.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/ui/ui_noti.h"
#include "runtime/ui/button.h"
#include "ui_fixture.h"

using Kestu::UI::UIManager;
using Kestu::UI::UIMessage;
using Kestu::UI::UINoti;

namespace ui_test {
namespace {

// Short words such as "ok", "no" and "noti" are ids here. A test that passes one can tell from the
// label whether it was looked up ("OK") or shown unchanged ("ok").
constexpr std::string_view TABLE = R"({"table": "TextTable", "rows": [
  {"id": "noti", "English": "Notice", "French": "Avis"},
  {"id": "ok", "English": "OK", "French": "OK"},
  {"id": "yes", "English": "Yes", "French": "Oui"},
  {"id": "no", "English": "No", "French": "Non"},
  {"id": "no_internet_connection", "English": "No internet connection.", "French": "Pas de connexion."}
]})";

class UIMessageTest : public UiTest {
protected:
    // The table is loaded and the language fixed before the UI is built, so the labels do not
    // depend on the machine's own language.
    void SetUp() override {
        UiTest::SetUp();
        m_table = std::make_unique<Kestu::Table::TextTable>();
        ASSERT_TRUE(m_table->LoadJson(TABLE, "test"));
        m_table->Initialize();
        m_table->m_curLanguage = Kestu::Sys::SystemLanguage::English;
        Build();
    }
    // The table goes before the base fixture is torn down, the reverse of the order in which they
    // were set up.
    void TearDown() override {
        m_table.reset();
        UiTest::TearDown();
    }
    // The path is relative to the box and must lead to an object with a Text component, since
    // nothing is checked on the way.
    std::string Text(UIMessage* m, const char* path) const {
        return m->transform().Find(path)->gameObject().GetComponent<rt::Text>()->GetText();
    }
    bool Shown(UIMessage* m, const char* path) const { return m->transform().Find(path)->gameObject().ActiveSelf(); }
    // Clicks at the button's screen position and does not call the handler directly, so the button
    // has to be visible, uncovered and at rest. Tests therefore wait 0.9 s after opening, past the
    // 0.8 s animation.
    void Press(rt::Button* b) {
        m_h->Click(m_h->ScreenPointOf("UICanvas/Root/Popup/Message/" + PathOf(b)));
    }
    std::string PathOf(rt::Button* b) const {
        return "Content/Buttons/" + b->gameObject().Name();
    }

    std::unique_ptr<Kestu::Table::TextTable> m_table;
};

// With no callback and no second label, the box falls back to a single OK button and hides the
// right one.
TEST_F(UIMessageTest, OneButtonBoxLooksEverythingUpAndOnlyCloses) {
    UIMessage* m = UIManager::MessageBox("noti", "no_internet_connection");
    ASSERT_NE(m, nullptr);
    m_h->StepSeconds(0.9f);
    EXPECT_EQ(Text(m, "Content/Caption"), "Notice");
    EXPECT_EQ(Text(m, "Content/Message"), "No internet connection.");
    EXPECT_EQ(Text(m, "Content/Buttons/Left/Label"), "OK");
    EXPECT_TRUE(Shown(m, "Content/Buttons/Left"));
    EXPECT_FALSE(Shown(m, "Content/Buttons/Right"));
    // Half of a 1080 wide screen; the left button has been moved from its usual place beside the
    // right one.
    EXPECT_NEAR(m_h->ScreenPointOf("UICanvas/Root/Popup/Message/Content/Buttons/Left").x, 540, 2)
        << "a lone button sits in the middle";
    rt::Ref<UIMessage> ref(m);
    Press(m->m_leftButton.Get());
    EXPECT_TRUE(m->IsClosing());
    m_h->StepSeconds(0.4f);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(UIMessageTest, TwoButtonsEachCloseThenRunTheirCallback) {
    int right = 0;
    bool closingWhenRun = false;
    UIMessage* m = UIManager::MessageBox("noti", "Plain words", nullptr, "yes", [&] {
        ++right;
        // Finding the box by name from inside the callback works because a closing box stays on
        // the stack until its fade ends. Its state here proves that Close() came before the
        // callback.
        closingWhenRun = UIManager::Instance()->Find<UIMessage>("Message")->IsClosing();
    }, "no");
    ASSERT_NE(m, nullptr);
    m_h->StepSeconds(0.9f);
    EXPECT_EQ(Text(m, "Content/Message"), "Plain words") << "a text that is not a key shows as it is";
    EXPECT_EQ(Text(m, "Content/Buttons/Left/Label"), "Yes");
    EXPECT_EQ(Text(m, "Content/Buttons/Right/Label"), "No");
    EXPECT_TRUE(Shown(m, "Content/Buttons/Right"));
    Press(m->m_rightButton.Get());
    EXPECT_EQ(right, 1);
    EXPECT_TRUE(closingWhenRun) << "the dialog closes first";
    m_h->StepSeconds(0.4f);
    EXPECT_FALSE(UIManager::Instance()->IsOpen("Message"));

    // The first button without a callback just closes; its close is the only one.
    m = UIManager::MessageBox("noti", "Plain words", nullptr, "yes", [&] { ++right; }, "no");
    m_h->StepSeconds(0.9f);
    // Drops the opening sound, so what is counted below belongs to the click.
    m_sounds.clear();
    Press(m->m_leftButton.Get());
    m_h->StepSeconds(0.4f);
    EXPECT_FALSE(UIManager::Instance()->IsOpen("Message"));
    // Still one from the first box: pressing left must not run the right button's callback.
    EXPECT_EQ(right, 1);
    EXPECT_EQ(SoundCount("dialog_close"), 1u);
}

TEST_F(UIMessageTest, IndirectFormsPassTextsUnchangedAndASecondBoxIsNotShown) {
    UIMessage* m = UIManager::MessageBoxIndirect("noti", "ok", nullptr, "yes");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Text(m, "Content/Caption"), "noti");
    EXPECT_EQ(Text(m, "Content/Message"), "ok");
    int runs = 0;
    // Message is already open and not closing, so the same object comes back with its first text,
    // just as any stacked popup does. The new text is lost.
    EXPECT_EQ(UIManager::MessageBox("noti", "no", [&] { ++runs; }, "ok"), m) << "the open one is raised";
    EXPECT_EQ(Text(m, "Content/Message"), "ok");
    EXPECT_EQ(UIManager::MessageIndirect("noti", "x"), m);
}

TEST_F(UIMessageTest, ItemsOfTheWrongKindShowEmptyAndClose) {
    // Numbers and a bool stand where texts belong, and a text where the callback belongs. Each bad
    // item counts as missing, so the box can still be closed.
    UIMessage* m = m_ui->Open<UIMessage>("Message", {42, true, "not a callback", 7});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Text(m, "Content/Caption"), "");
    EXPECT_EQ(Text(m, "Content/Message"), "");
    m->OnLeftButton();
    EXPECT_TRUE(m->IsClosing());
}

// A notice is not modal and disappears by itself. Its time on screen follows game time, unlike the
// opening and closing of a popup.
TEST_F(UIMessageTest, NoticeShowsTextsAndCountsDownInGameTime) {
    UINoti* n = dynamic_cast<UINoti*>(UIManager::Notice("noti"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_messageText->GetText(), "Notice");
    EXPECT_FALSE(m_ui->IsModalOpen());
    rt::Ref<UINoti> ref(n);
    rt::Time::SetTimeScale(0);
    m_h->StepSeconds(n->m_duration + 1);
    EXPECT_TRUE(ref.IsAlive()) << "a paused game does not count the notice down";
    EXPECT_FLOAT_EQ(n->RemainedTime(), n->m_duration);
    rt::Time::SetTimeScale(1);
    // Covers the full display time plus the closing fade, with a little to spare.
    m_h->StepSeconds(n->m_duration + n->m_closeDuration + 0.1f);
    EXPECT_FALSE(ref.IsAlive());

    // The second argument marks the text as ready. "noti" is an id in the table, so seeing it
    // unchanged proves that the lookup was skipped.
    n = m_ui->Open<UINoti>("Noti", {"noti", true});
    EXPECT_EQ(n->m_messageText->GetText(), "noti") << "a ready text shows verbatim";
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The callback runs while the first box is already closing but still on the stack under the same
// name. Open() must then build a new box; raising the old one would lose the message as soon as
// the fade ended.
TEST_F(UIMessageTest, ACallbackOpeningTheNextBoxGetsANewOneWhileTheFirstFades) {
    UIMessage* second = nullptr;
    UIMessage* first = UIManager::MessageBox("noti", "review_guide", [&] {
        second = UIManager::MessageBox("noti", "no_internet_connection");
    }, "yes", nullptr, "no");
    ASSERT_NE(first, nullptr);
    m_h->StepSeconds(0.9f);
    first->OnLeftButton();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the closing box is not raised in its place";
    // The second box can be read at once, because it was opened inside the OnLeftButton() call.
    EXPECT_EQ(Text(second, "Content/Message"), "No internet connection.");
    m_h->StepSeconds(0.4f);
    // After 0.4 s the first box has gone and the new one is left alone on the stack.
    EXPECT_EQ(m_ui->PopupStack(), std::vector<Kestu::UI::UILayer*>{second});
}

}  // namespace
}  // namespace ui_test
