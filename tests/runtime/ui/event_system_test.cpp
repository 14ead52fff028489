/*
 * Drives presses, drags and releases through the event system and checks what is hit, who receives
 * the events, and when a press ends as a click or as a drag. A test builds a Scene, adds images
 * under its canvas and steps a frame before pointing at them. HitNames asks the raycast directly,
 * while the harness calls go through event dispatch. Recorders append to the scene's one log, so
 * its order is the order of delivery.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace {

using ui_test::Px;

// Writes down every pointer event it gets, as "Name:Event".
class Recorder : public rt::Behaviour, public rt::PointerHandler {
public:
    // The mask is what HandledPointerEvents reports, so a test can place a handler that takes
    // drags but not presses. The log is borrowed, and several recorders may append to it.
    explicit Recorder(std::vector<std::string>* log, uint32_t handles) : m_log(log), m_handles(handles) {}
    uint32_t HandledPointerEvents() const override { return m_handles; }
    void OnPointerDown(rt::PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(rt::PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(rt::PointerEventData& d) override { Note("Click", d); }
    void OnBeginDrag(rt::PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(rt::PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(rt::PointerEventData& d) override { Note("EndDrag", d); }
    glm::vec2 lastWorld{0, 0};

private:
    void Note(const char* what, rt::PointerEventData& d) {
        m_log->push_back(gameObject().Name() + ":" + what);
        lastWorld = d.WorldPosition();
    }
    std::vector<std::string>* m_log;
    uint32_t m_handles;
};

constexpr uint32_t ALL = rt::PointerEvent::Down | rt::PointerEvent::Up | rt::PointerEvent::Click |
                         rt::PointerEvent::BeginDrag | rt::PointerEvent::Drag | rt::PointerEvent::EndDrag;

struct Scene {
    testing_support::Harness h;
    std::vector<std::string> log;
    rt::GameObject* canvas = nullptr;
    Scene() {
        h.EnableUi({1080, 1920}, 254);  // 100 px a centimetre: the drag threshold is 50 px
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        canvas = ui_test::MakeCanvas();
    }
    // Does not step a frame itself, so callers step after changing the tree and before asking.
    std::vector<std::string> HitNames(glm::vec2 canvasPoint) {
        std::vector<rt::RaycastResult> hits;
        rt::EventSystem::Current()->RaycastAll(Px(canvasPoint), hits);
        std::vector<std::string> names;
        for (auto& r : hits) names.push_back(r.gameObject->Name());
        return names;
    }
};

TEST(EventSystem, RaycastListsEverythingUnderThePointTopFirst) {
    Scene s;
    // Half sizes decide the hits: Back reaches 300 from the centre, Front 100, Child 50 and Ghost
    // 150, while Popup covers 30 to 130 on both axes. So (0, 0) misses Popup and (70, 70) misses
    // Child.
    ui_test::MakeImage("Back", &s.canvas->transform(), {0, 0}, {600, 600});
    rt::UiImage* front = ui_test::MakeImage("Front", &s.canvas->transform(), {0, 0}, {200, 200});
    ui_test::MakeImage("Child", &front->transform(), {0, 0}, {100, 100});
    ui_test::MakeImage("Ghost", &s.canvas->transform(), {0, 0}, {300, 300})->SetRaycastTarget(false);
    rt::GameObject* over = ui_test::MakeCanvas("Over", 5);
    ui_test::MakeImage("Popup", &over->transform(), {80, 80}, {100, 100});
    s.h.Step();

    EXPECT_EQ(s.HitNames({0, 0}), (std::vector<std::string>{"Child", "Front", "Back"}))
        << "children over parents, later siblings over earlier ones; the ghost lets touches through";
    EXPECT_EQ(s.HitNames({70, 70}), (std::vector<std::string>{"Popup", "Front", "Back"}))
        << "a canvas with a higher sorting order is on top";
    EXPECT_EQ(s.HitNames({250, 250}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(s.HitNames({400, 0}).empty());

    // Front now comes before Back, so Back covers it; Child moves along with its parent and stays
    // above it.
    front->transform().SetAsFirstSibling();
    s.h.Step();
    EXPECT_EQ(s.HitNames({0, 0}), (std::vector<std::string>{"Back", "Child", "Front"})) << "sibling order changes are seen";
}

TEST(EventSystem, CanvasGroupsBlockAndDisable) {
    Scene s;
    ui_test::MakeImage("Back", &s.canvas->transform(), {0, 0}, {600, 600});
    rt::GameObject* panel = ui_test::MakeRect("Panel", &s.canvas->transform(), {0, 0}, {400, 400});
    auto* group = panel->AddComponent<rt::CanvasGroup>();
    rt::UiImage* ok = ui_test::MakeImage("Ok", &panel->transform(), {0, 0}, {200, 120});
    auto* button = ok->gameObject().AddComponent<rt::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    s.h.Step();

    // A click that works first shows that the later missing ones come from the group's settings.
    s.h.Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);

    group->SetInteractable(false);
    s.h.Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables its controls";
    EXPECT_EQ(button->CurrentState(), rt::SelectionState::Disabled);

    // Interactable is turned back on first, so that blocking alone can keep the next click from
    // the button.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    s.h.Step();
    EXPECT_EQ(s.HitNames({0, 0}), (std::vector<std::string>{"Back"})) << "touches pass through a non-blocking group";
    s.h.Click(Px({0, 0}));
    EXPECT_EQ(clicks, 1);

    group->SetBlocksRaycasts(true);
    panel->SetActive(false);
    s.h.Step();
    EXPECT_EQ(s.HitNames({0, 0}), (std::vector<std::string>{"Back"})) << "inactive objects take no touches";
}

TEST(EventSystem, ClickVersusDragThreshold) {
    Scene s;
    rt::UiImage* pad = ui_test::MakeImage("Pad", &s.canvas->transform(), {0, 0}, {600, 600});
    pad->gameObject().AddComponent<Recorder>(&s.log, ALL);
    s.h.Step();
    EXPECT_EQ(rt::EventSystem::Current()->PixelDragThreshold(), 50);

    s.h.Drag(Px({0, 0}), Px({30, 30}));  // 42 px: still a tap
    EXPECT_EQ(s.log, (std::vector<std::string>{"Pad:Down", "Pad:Up", "Pad:Click"}));

    s.log.clear();
    s.h.Drag(Px({0, 0}), Px({0, 120}), 4);
    // The number of Drag events is not fixed, so the log is checked from both ends. The four
    // entries needed are Down, BeginDrag, Up and EndDrag; they keep the size - 2 index in range.
    ASSERT_GE(s.log.size(), 4u);
    EXPECT_EQ(s.log[0], "Pad:Down");
    EXPECT_EQ(s.log[1], "Pad:BeginDrag") << "the drag begins once the pointer has moved 0.5 cm";
    EXPECT_EQ(s.log[s.log.size() - 2], "Pad:Up");
    EXPECT_EQ(s.log.back(), "Pad:EndDrag");
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Pad:Click"), 0) << "a drag is no click";

    // A press that wanders past the threshold and comes back is no click either.
    s.log.clear();
    // The full recorder is silenced to keep its drag events out of the log. Its replacement
    // handles no drags, so the distance alone has to cancel the click.
    pad->gameObject().GetComponent<Recorder>()->SetEnabled(false);
    auto* tapOnly = pad->gameObject().AddComponent<Recorder>(&s.log, rt::PointerEvent::Down | rt::PointerEvent::Click);
    (void)tapOnly;
    // Press and release are at the same point, so comparing those two would give a click; the 100
    // px excursion has to be remembered.
    s.h.Press(Px({0, 0}));
    s.h.MoveTo(Px({0, 100}));
    s.h.Release(Px({0, 0}));
    EXPECT_EQ(s.log, (std::vector<std::string>{"Pad:Down"}));
}

TEST(EventSystem, ReleaseFarFromThePressedObjectStillReachesIt) {
    Scene s;
    // A piece whose tile takes the touch; the piece (the tile's parent) handles it.
    rt::GameObject* piece = ui_test::MakeRect("Piece", &s.canvas->transform(), {0, -600}, {100, 100});
    auto* rec = piece->AddComponent<Recorder>(&s.log, ALL);
    ui_test::MakeImage("Tile", &piece->transform(), {0, 0}, {84, 84});
    ui_test::MakeImage("Board", &s.canvas->transform(), {0, 300}, {900, 900});
    s.h.Step();

    s.h.Press(Px({0, -600}));
    // Follow the finger 1.5 world units (150 canvas units) above it, as a lifted piece does.
    for (int i = 1; i <= 8; ++i) {
        s.h.MoveTo(Px({0, -600 + i * 100.0f}));
        // At the end the finger is at -600 + 800 = 200, over Board (y -150 to 750), while the tile
        // spans 308 to 392. Delivery therefore has to rest on the handler that was pressed, not on
        // a new hit test.
        piece->UseTransform<rt::RectTransform>()->SetAnchoredPosition({0, -600 + i * 100.0f + 150});
    }
    s.h.Release(Px({0, 200}));
    ASSERT_FALSE(s.log.empty());
    EXPECT_EQ(s.log.front(), "Piece:Down");
    EXPECT_EQ(s.log[s.log.size() - 2], "Piece:Up") << "the release goes to the piece, not to the board under the finger";
    EXPECT_EQ(s.log.back(), "Piece:EndDrag");
    // lastWorld was written by EndDrag, the last event; 200 canvas units at 100 to the world unit
    // make 2.0.
    EXPECT_NEAR(rec->lastWorld.y, 2.0f, 0.02f) << "handlers see the release point in world units";
}

TEST(EventSystem, ScrollBehindAButtonTakesTheDrag) {
    Scene s;
    rt::UiImage* view = ui_test::MakeImage("View", &s.canvas->transform(), {0, 0}, {600, 600});
    // The view's mask leaves out Down, so the press goes to the button while the drag has to look
    // further up the parents.
    view->gameObject().AddComponent<Recorder>(&s.log, rt::PointerEvent::BeginDrag | rt::PointerEvent::Drag |
                                                         rt::PointerEvent::EndDrag);
    rt::UiImage* item = ui_test::MakeImage("Item", &view->transform(), {0, 0}, {400, 120});
    auto* button = item->gameObject().AddComponent<rt::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    s.h.Step();

    s.h.Press(Px({0, 0}));
    EXPECT_EQ(button->CurrentState(), rt::SelectionState::Pressed);
    // 100 px is past the 50 px threshold; the point is above Item, which reaches 60 from the
    // centre, but still inside View.
    s.h.MoveTo(Px({0, 100}));
    EXPECT_EQ(button->CurrentState(), rt::SelectionState::Normal) << "the button lets go once the view drags";
    s.h.Release(Px({0, 100}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(s.log.front(), "View:BeginDrag");
    EXPECT_EQ(s.log.back(), "View:EndDrag");
}

TEST(EventSystem, DestroyedHandlerMidPressIsSafe) {
    Scene s;
    rt::UiImage* pad = ui_test::MakeImage("Pad", &s.canvas->transform(), {0, 0}, {600, 600});
    pad->gameObject().AddComponent<Recorder>(&s.log, ALL);
    s.h.Step();
    s.h.Press(Px({0, 0}));
    // The pad goes while a press on it is still open. The 200 px move that follows would start a
    // drag on a live pad, so the log must end at Down.
    rt::Object::Destroy(&pad->gameObject());
    s.h.Step();
    s.h.MoveTo(Px({0, 200}));
    s.h.Release(Px({0, 200}));
    EXPECT_EQ(s.log, (std::vector<std::string>{"Pad:Down"}));
}

}  // namespace
