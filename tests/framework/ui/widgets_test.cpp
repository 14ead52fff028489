/*
 * Exercises the small UI widgets one at a time, without a UI manager. A test builds an inactive
 * object with the components it needs, sets their fields, activates it and steps the harness
 * clock. Button presses and value changes go straight to the components, and the result is read
 * from the neighbouring image, text, slider or transform. Several tests stop game time to show
 * whether a widget follows it or runs in real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/device.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_sound.h"
#include "framework/ui/widgets/button_cool_timer.h"
#include "framework/ui/widgets/button_ext.h"
#include "framework/ui/widgets/button_icon.h"
#include "framework/ui/widgets/button_open_url.h"
#include "framework/ui/widgets/button_sound.h"
#include "framework/ui/widgets/button_text.h"
#include "framework/ui/widgets/jumpping_indicator.h"
#include "framework/ui/widgets/localize.h"
#include "framework/ui/widgets/progressive_point.h"
#include "framework/ui/widgets/progressive_slider.h"
#include "framework/ui/widgets/rotate_lock.h"
#include "framework/ui/widgets/toggle_button_executor.h"
#include "framework/ui/widgets/toggle_image.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/ui_image.h"
#include "support/harness_ui.h"
#include "support/log_capture.h"

using namespace Kestu::UI;
using namespace Kestu::UI::Helper;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    // Time scale and device overrides are global, and some tests leave them changed, so they are
    // put back here even after a failed assertion.
    void TearDown() override {
        rt::Time::SetTimeScale(1);
        Kestu::Sys::Device::ResetOverrides();
    }
    // An inactive object with T, activated after `setup`.
    template <class... Ts>
    rt::GameObject* Make(const char* name, rt::Transform* parent = nullptr) {
        auto* go = rt::GameObject::Create(name, parent, false);
        (go->AddComponent<Ts>(), ...);
        return go;
    }
    Harness h;
};

// The fill shows the share of the interval that is left: 1 at the press, 0.5 after one of two
// seconds, 0 when the button is free again.
TEST_F(WidgetTest, CoolTimerBlocksForItsIntervalAndEnablingUnblocks) {
    rt::GameObject* go = Make<rt::UiImage, rt::Button>("Hint");
    auto* fill = rt::GameObject::Create("Cool", &go->transform())->AddComponent<rt::UiImage>();
    auto* timer = go->AddComponent<ButtonCoolTimer>();
    timer->m_coolTimeImage = fill;
    timer->m_intervalTime = 2;
    go->SetActive(true);
    auto* button = go->GetComponent<rt::Button>();
    h.Step();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    button->Press();
    EXPECT_FALSE(button->Interactable());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
    h.Step(60);  // one second
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(button->Interactable());
    // 60 + 61 = 121 frames, one more than the two seconds need, so rounding in the summed frame
    // times can't leave the button blocked.
    h.Step(61);
    EXPECT_TRUE(button->Interactable());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);

    button->Press();
    EXPECT_FALSE(button->Interactable());
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    EXPECT_TRUE(button->Interactable()) << "re-enabling unblocks at once";

    // The fill is a share of the interval, so zero needs its own case. The button is checked after
    // one frame.
    timer->m_intervalTime = 0;  // no cool-down: free again on the next frame, no division by zero
    button->Press();
    h.Step();
    EXPECT_TRUE(button->Interactable());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
}

TEST_F(WidgetTest, SetInteractableGreysTheIconAndLabelWithin100ms) {
    rt::GameObject* go = Make<rt::UiImage, rt::Button>("Shop");
    auto* icon = Make<rt::UiImage, ButtonIcon>("Icon", &go->transform());
    auto* label = Make<rt::Text>("Label", &go->transform());
    const rt::Color own = rt::Color::FromHex(0x2E2A26);
    label->GetComponent<rt::Text>()->SetColor(own);
    // The label's own colour is set before ButtonText is added, as it is the base that the tint is
    // applied to and later restored from.
    label->AddComponent<ButtonText>();
    icon->SetActive(true);
    label->SetActive(true);
    go->SetActive(true);
    auto* button = go->GetComponent<rt::Button>();
    const rt::Color disabled = button->Colors().disabledColor;
    rt::Time::SetTimeScale(0);  // greying is a screen animation: it runs while paused
    ButtonExt::SetInteractable(button, false);
    EXPECT_FALSE(button->Interactable());
    h.StepSeconds(0.1f);
    const rt::Color i = icon->GetComponent<rt::UiImage>()->GetColor();
    EXPECT_NEAR(i.a, disabled.a, 1e-3f);
    EXPECT_NEAR(i.r, disabled.r, 1e-3f);
    const rt::Color l = label->GetComponent<rt::Text>()->GetColor();
    // The label's colour is multiplied by the disabled colour. Its red is 0x2E = 46 of 255, about
    // 0.18, so a dark label stays dark and is not replaced by a lighter grey.
    EXPECT_NEAR(l.r, own.r * disabled.r, 1e-3f);
    EXPECT_NEAR(l.a, own.a * disabled.a, 1e-3f);
    ButtonExt::SetInteractable(button, true);
    h.StepSeconds(0.1f);
    EXPECT_NEAR(label->GetComponent<rt::Text>()->GetColor().r, own.r, 1e-3f);
    EXPECT_NEAR(label->GetComponent<rt::Text>()->GetColor().a, 1, 1e-3f);
    EXPECT_NEAR(icon->GetComponent<rt::UiImage>()->GetColor().a, button->Colors().normalColor.a, 1e-3f);
}

TEST_F(WidgetTest, ProgressivePointCountsInWholeStepsAndEndsOnTheTarget) {
    rt::GameObject* go = Make<rt::Text, ProgressivePoint>("Points");
    go->SetActive(true);
    auto* p = go->GetComponent<ProgressivePoint>();
    auto* text = go->GetComponent<rt::Text>();

    p->InitValue(0);
    p->SetValue(3, 1.0f);
    std::vector<std::string> shown{text->GetText()};
    for (int i = 0; i < 90; ++i) {
        h.Step();
        // Records a text only when it changes. The exact list 0, 1, 2, 3 then proves that no
        // number was skipped and none came back.
        if (text->GetText() != shown.back()) shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "3"}));

    // The form with three arguments counts from the first value to the second. 150 frames are 2.5
    // s, enough for the 2 s count down to 40.
    p->SetValue(100, 40, 2.0f);
    int64_t last = p->Current();
    bool monotonic = true;
    for (int i = 0; i < 150; ++i) {
        h.Step();
        monotonic = monotonic && p->Current() <= last;
        last = p->Current();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(p->Current(), 40);
    EXPECT_FALSE(p->IsRunning());

    // Without a start value the count goes on from the current one, here 40. Thousands are
    // separated by commas in the text.
    p->SetValue(1234567, 1.0f);
    h.StepSeconds(1.1f);
    EXPECT_EQ(text->GetText(), "1,234,567");

    for (float duration : {0.0f, -1.0f}) {
        p->SetValue(5, 9, duration);
        EXPECT_EQ(p->Current(), 9) << "no time to count in: the target at once";
        EXPECT_FALSE(p->IsRunning());
        EXPECT_EQ(text->GetText(), "9");
    }
    rt::Time::SetTimeScale(0);
    // The value remains at 9 from the loop above, although twice the duration goes by on the
    // harness clock.
    p->SetValue(0, 1.0f);
    h.StepSeconds(2);
    EXPECT_EQ(p->Current(), 9) << "game time: a pause holds the count";
}

TEST_F(WidgetTest, ProgressiveSliderMovesInGameTimeAndSkipsNoStep) {
    rt::GameObject* go = Make<rt::Slider, ProgressiveSlider>("Bar");
    go->SetActive(true);
    auto* p = go->GetComponent<ProgressiveSlider>();
    auto* slider = go->GetComponent<rt::Slider>();
    EXPECT_EQ(slider->MinValue(), 0);
    EXPECT_EQ(slider->MaxValue(), 1);
    p->InitValue(0.25f);
    p->SetValue(0.25f, 1);
    EXPECT_FALSE(p->IsRunning()) << "set to its current value it does not start";
    p->SetValue(0.75f, 1);
    h.StepSeconds(0.5f);
    // Half of the second has passed, so the bar is midway between 0.25 and 0.75.
    EXPECT_NEAR(slider->Value(), 0.5f, 0.02f);
    h.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_FALSE(p->IsRunning());
    // A duration of zero sets the value inside the call, so no step is needed before checking.
    p->SetValue(0.1f, 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
    EXPECT_FALSE(p->IsRunning());
}

// The first hop starts on the frame after switching on. At about 2.75 s the object has landed and
// the count is still one, and at about 3.05 s the second hop has begun.
TEST_F(WidgetTest, JumpingIndicatorHopsAtOnceThenEveryThreeSeconds) {
    rt::GameObject* go = Make<JumppingIndicator>("Gift");
    go->transform().SetLocalPosition({5, 7, 0});
    go->SetActive(true);
    auto* j = go->GetComponent<JumppingIndicator>();
    h.Step();
    EXPECT_EQ(j->HopCount(), 0) << "authored inactive";
    j->SetIsActive(true);
    h.Step();
    EXPECT_EQ(j->HopCount(), 1);
    h.StepSeconds(0.25f);
    EXPECT_GT(go->transform().LocalPosition().y, 7.5f) << "in the air";
    h.StepSeconds(2.5f);
    EXPECT_EQ(j->HopCount(), 1);
    EXPECT_NEAR(go->transform().LocalPosition().y, 7, 1e-3f) << "landed where it stood";
    h.StepSeconds(0.3f);
    EXPECT_EQ(j->HopCount(), 2);
    h.StepSeconds(0.1f);
    // Switched off in mid-hop. That hop must still land at y = 7, or the object would be left
    // hanging in the air, and four more seconds bring no new one.
    j->SetIsActive(false);
    h.StepSeconds(4);
    EXPECT_EQ(j->HopCount(), 2);
    EXPECT_NEAR(go->transform().LocalPosition().y, 7, 1e-3f) << "the hop under way finishes";
    EXPECT_NEAR(go->transform().LocalPosition().x, 5, 1e-3f);
}

// The address is picked at the time of the press, so changing the platform between two presses
// changes what is opened. With both fields empty, nothing is opened and a warning is logged.
TEST_F(WidgetTest, OpenUrlPicksThePlatformsAddressAndWarnsWhenThereIsNone) {
    std::vector<std::string> opened;
    Kestu::Sys::Device::SetUrlOpener([&](std::string_view u) { opened.emplace_back(u); });
    rt::GameObject* go = Make<rt::UiImage, rt::Button, ButtonOpenUrl>("Privacy");
    go->SetActive(true);
    h.Step();
    auto* url = go->GetComponent<ButtonOpenUrl>();
    LogCapture log;
    go->GetComponent<rt::Button>()->Press();
    EXPECT_TRUE(log.Contains("Target url not specified."));
    EXPECT_TRUE(opened.empty());
    url->m_androidUrl = "https://example.org/android";
    url->m_iosUrl = "https://example.org/ios";
    go->GetComponent<rt::Button>()->Press();
    Kestu::Sys::Device::SetPlatform(Kestu::Sys::RuntimePlatform::IPhonePlayer);
    go->GetComponent<rt::Button>()->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/android", "https://example.org/ios"}));
}

TEST_F(WidgetTest, ToggleButtonFlipsPictures) {
    rt::GameObject* go = Make<rt::UiImage, rt::Button, ToggleButtonExecutor>("Mute");
    auto* t = go->GetComponent<ToggleButtonExecutor>();
    // Both sprites look the same, so the checks compare addresses to tell which one is shown.
    auto on = std::make_shared<rt::Sprite>(rt::Sprite::White());
    auto off = std::make_shared<rt::Sprite>(rt::Sprite::White());
    t->on.Set("on", on);
    t->off.Set("off", off);
    go->SetActive(true);
    h.Step();
    auto* image = go->GetComponent<rt::UiImage>();
    // The executor starts off, so the first press turns it on.
    go->GetComponent<rt::Button>()->Press();
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(image->GetSprite(), on.get());
    go->GetComponent<rt::Button>()->Press();
    EXPECT_EQ(image->GetSprite(), off.get());
    t->SetIsOn(true);
    EXPECT_EQ(image->GetSprite(), on.get());
}

TEST_F(WidgetTest, ToggleImageShowsTheOffPictureOnlyWhileOff) {
    h.EnableUi();  // cross-fades advance with the toolkit's frame
    for (rt::ToggleTransition mode : {rt::ToggleTransition::Fade, rt::ToggleTransition::None}) {
        rt::GameObject* go = Make<rt::UiImage, rt::Toggle>("Switch");
        auto* off = rt::GameObject::Create("Off", &go->transform())->AddComponent<rt::UiImage>();
        auto* toggle = go->GetComponent<rt::Toggle>();
        toggle->SetToggleTransition(mode);
        // Sets the starting state silently, before ToggleImage is added, so that the off picture
        // has to be right from activation and not from a change event.
        toggle->SetIsOnWithoutNotify(true);
        go->AddComponent<ToggleImage>()->m_offImage = off;
        go->SetActive(true);
        h.StepSeconds(0.2f);
        // Not the opposite of hidden(): halfway through a cross-fade both are false, and that is
        // how the check after 0.05 s detects the fade.
        auto visible = [&] { return off->Enabled() && off->DrawColor().a > 0.99f; };
        auto hidden = [&] { return !off->Enabled() || off->DrawColor().a < 0.01f; };
        EXPECT_TRUE(hidden());
        toggle->SetIsOn(false);
        if (mode == rt::ToggleTransition::Fade) {
            h.StepSeconds(0.05f);
            EXPECT_FALSE(visible()) << "cross-fading";
        }
        h.StepSeconds(0.1f);
        EXPECT_TRUE(visible());
        toggle->SetIsOn(true);
        h.StepSeconds(0.12f);
        EXPECT_TRUE(hidden());
        // Destroyed at once, so the first switch is gone before the next mode builds its own.
        rt::Object::DestroyImmediate(go);
    }
}

TEST_F(WidgetTest, ButtonSoundPlaysWhileEnabled) {
    std::vector<std::string> played;
    // The listener is shared by the whole program and this one refers to a local vector, so the
    // previous one is put back before the test ends.
    auto previous = UISound::SetListener([&](std::string_view n) { played.emplace_back(n); });
    rt::GameObject* b = Make<rt::UiImage, rt::Button, ButtonSound>("Button");
    rt::GameObject* t = Make<rt::UiImage, rt::Toggle, ButtonSound>("Toggle");
    b->GetComponent<ButtonSound>()->m_sfxName = "click";
    t->GetComponent<ButtonSound>()->m_sfxName = "restore";
    b->SetActive(true);
    t->SetActive(true);
    b->GetComponent<rt::Button>()->Press();
    t->GetComponent<rt::Toggle>()->SetIsOn(true);
    // The press after this still works on the button but must add no third entry.
    b->GetComponent<ButtonSound>()->SetEnabled(false);
    b->GetComponent<rt::Button>()->Press();
    UISound::SetListener(std::move(previous));
    EXPECT_EQ(played, (std::vector<std::string>{"click", "restore"}));
}

// A label's first text is taken as its id. The id has to be remembered, because the text itself is
// replaced by "Play" and the French word must still be found afterwards.
TEST_F(WidgetTest, LocalizeFollowsTheLanguage) {
    auto table = std::make_unique<Kestu::Table::TextTable>();
    ASSERT_TRUE(table->LoadJson(R"({"table": "TextTable", "rows": [
        {"id": "play", "English": "Play", "French": "Jouer"}]})", "test"));
    table->Initialize();
    Localize::SetLanguage(Kestu::Sys::SystemLanguage::English);
    rt::GameObject* go = Make<rt::Text>("Label");
    go->GetComponent<rt::Text>()->SetText("play");
    go->AddComponent<Localize>();
    rt::GameObject* missing = Make<rt::Text>("Other");
    missing->GetComponent<rt::Text>()->SetText("not_an_id");
    missing->AddComponent<Localize>();
    go->SetActive(true);
    missing->SetActive(true);
    EXPECT_EQ(go->GetComponent<rt::Text>()->GetText(), "play") << "not before its first frame";
    h.Step();
    EXPECT_EQ(go->GetComponent<rt::Text>()->GetText(), "Play");
    // An unknown id stays on screen as it was written.
    EXPECT_EQ(missing->GetComponent<rt::Text>()->GetText(), "not_an_id");
    Localize::SetLanguage(Kestu::Sys::SystemLanguage::French);
    EXPECT_EQ(go->GetComponent<rt::Text>()->GetText(), "Jouer");
    go->SetActive(false);
    // The language changes while the label is inactive, so it must look its text up again on
    // activation, or it would still say "Jouer".
    Localize::SetLanguage(Kestu::Sys::SystemLanguage::English);
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<rt::Text>()->GetText(), "Play") << "a hidden label catches up";
    Localize::SetLanguage(Kestu::Sys::SystemLanguage::Japanese);
    EXPECT_EQ(go->GetComponent<rt::Text>()->GetText(), "Play") << "an unsupported language is English";
}

TEST_F(WidgetTest, RotateLockKeepsItsObjectUpright) {
    rt::GameObject* parent = rt::GameObject::Create("Card");
    rt::GameObject* child = Make<RotateLock>("Icon", &parent->transform());
    child->SetActive(true);
    // Turns the parent by 0.7 rad. Without the lock the child would follow, and its world w would
    // be cos(0.35), about 0.94.
    parent->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1)));
    h.Step();
    const glm::quat q = child->transform().Rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or −1 for an upright
    // object.
    EXPECT_NEAR(std::abs(q.w), 1, 1e-5f);
}

}  // namespace
