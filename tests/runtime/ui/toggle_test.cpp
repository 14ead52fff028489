/*
 * Runs toggles on a real canvas, with an event system to take the taps, and checks which are on
 * and which changes their listeners hear. The grouped cases share one fixture that lays out the
 * toggles and records each notification. The last case borrows only its canvas and harness for a
 * toggle without a group. State set from code is read back at once, while fades need frames to be
 * stepped first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/ui/event_system.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"
#include "ui_fixture.h"

namespace {

// The listeners hold this object's address, so a Group must stay where it was built: a copy would
// leave them writing to the original's list.
struct Group {
    testing_support::Harness h;
    rt::ToggleGroup* group = nullptr;
    std::vector<rt::Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;  // which toggle, new value

    explicit Group(bool allowSwitchOff, int count = 3) {
        h.EnableUi();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        rt::GameObject* canvas = ui_test::MakeCanvas();
        group = canvas->AddComponent<rt::ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < count; ++i) {
            // Centres are 200 apart and each toggle is 160 wide, leaving a gap of 40: toggle 0
            // spans -80 to 80, toggle 1 spans 120 to 280. A tap on one centre cannot touch a
            // neighbour.
            rt::UiImage* bg = ui_test::MakeImage("T" + std::to_string(i), &canvas->transform(), {i * 200.0f, 0}, {160, 120});
            rt::UiImage* on = ui_test::MakeImage("On", &bg->transform(), {0, 0}, {120, 80});
            auto* t = bg->gameObject().AddComponent<rt::Toggle>();
            t->SetOnGraphic(on);
            t->SetGroup(group);
            t->OnValueChanged().AddListener([this, i](bool v) { changes.push_back({i, v}); });
            toggles.push_back(t);
        }
        h.Step();
    }
    std::vector<bool> States() const {
        std::vector<bool> v;
        for (auto* t : toggles) v.push_back(t->IsOn());
        return v;
    }
};

TEST(ToggleGroup, OneOnAtATimeAndCodeFiresChanges) {
    Group g(false);
    EXPECT_EQ(g.States(), (std::vector<bool>{true, false, false})) << "a group without switch-off starts with one on";
    g.changes.clear();

    g.toggles[2]->SetIsOn(true);
    EXPECT_EQ(g.States(), (std::vector<bool>{false, false, true}));
    // The comparison is ordered: toggle 0 must report off before toggle 2 reports on.
    EXPECT_EQ(g.changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}))
        << "setting from code fires the change, the one switched off included";

    g.changes.clear();
    g.toggles[2]->SetIsOn(false);
    EXPECT_TRUE(g.toggles[2]->IsOn()) << "the last one on stays on";
    EXPECT_TRUE(g.changes.empty());

    g.toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(g.States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(g.changes.empty()) << "the quiet setter tells nobody";

    // The canvas centre is pixel (540, 960), the middle of toggle 0.
    g.h.Click(ui_test::Px({0, 0}));
    EXPECT_EQ(g.States(), (std::vector<bool>{true, false, false})) << "a tap turns one on";
}

TEST(ToggleGroup, SwitchOffAllowedAndFadeOfTheOnGraphic) {
    Group g(true);
    EXPECT_EQ(g.States(), (std::vector<bool>{false, false, false}));
    g.toggles[1]->SetIsOn(true);
    g.toggles[1]->SetIsOn(false);
    EXPECT_EQ(g.States(), (std::vector<bool>{false, false, false}));

    rt::Graphic* on = g.toggles[0]->OnGraphic();
    EXPECT_FLOAT_EQ(on->Tint().a, 0.0f);
    g.toggles[0]->SetIsOn(true);
    g.h.Step(3);  // 50 ms of a 100 ms fade
    EXPECT_GT(on->Tint().a, 0.2f);
    EXPECT_LT(on->Tint().a, 0.8f);
    // Nine steps in all make 150 ms, well past the end of the fade, so the alpha can be compared
    // exactly.
    g.h.Step(6);
    EXPECT_FLOAT_EQ(on->Tint().a, 1.0f);

    // The target graphic can be changed; the new one shows the state at once.
    rt::UiImage* other = ui_test::MakeImage("Other", &g.toggles[0]->transform(), {0, 0}, {10, 10});
    g.toggles[0]->SetOnGraphic(other);
    EXPECT_FLOAT_EQ(other->Tint().a, 1.0f);
}

TEST(Toggle, WithoutAGroupFlipsAndDisabledIgnoresTaps) {
    // A count of 0 gives the scene without toggles; the one added below never joins the group.
    Group g(false, 0);
    rt::GameObject* canvas = g.h.Find("Canvas");
    rt::UiImage* bg = ui_test::MakeImage("Solo", &canvas->transform(), {0, 0}, {160, 120});
    auto* t = bg->gameObject().AddComponent<rt::Toggle>();
    int changes = 0;
    t->OnValueChanged().AddListener([&](bool) { ++changes; });
    g.h.Step();
    g.h.Click(ui_test::Px({0, 0}));
    g.h.Click(ui_test::Px({0, 0}));
    EXPECT_FALSE(t->IsOn());
    // Off, on, off ends where it began, so only the count proves that both taps arrived.
    EXPECT_EQ(changes, 2);
    t->SetInteractable(false);
    g.h.Click(ui_test::Px({0, 0}));
    EXPECT_EQ(changes, 2);
}

}  // namespace
