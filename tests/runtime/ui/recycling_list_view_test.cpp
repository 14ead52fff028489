/*
 * Scrolls a list that reuses its item views and checks which items stand where, how many views
 * exist and when they are refilled. List builds a masked viewport, the content and an inactive
 * template, then sets callbacks that count new views and note which item a view holds. Tests set
 * the item count, scroll or drag, and read those notes back, often through TopIndex.
 */
#include <gtest/gtest.h>

#include <map>

#include "runtime/ui/event_system.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/rect_mask.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_changes.h"
#include "ui_fixture.h"

namespace {

// A 600-unit viewport over items 100 tall with 20 between them: five or six in sight at once.
struct List {
    testing_support::Harness h;
    rt::RecyclingListView* list = nullptr;
    int created = 0;
    std::map<rt::GameObject*, int> shown;  // view -> item it was last filled with

    List() {
        h.EnableUi();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        rt::GameObject* canvas = ui_test::MakeCanvas();
        rt::UiImage* viewport = ui_test::MakeImage("Viewport", &canvas->transform(), {0, 0}, {800, 600});
        viewport->gameObject().AddComponent<rt::RectMask>();
        rt::GameObject* content = rt::GameObject::Create("Content", &viewport->transform());
        rt::GameObject* item = ui_test::MakeRect("Item", &canvas->transform(), {0, 0}, {0, 100});
        item->AddComponent<rt::UiImage>();
        item->SetActive(false);
        list = viewport->gameObject().AddComponent<rt::RecyclingListView>();
        list->SetContent(content->UseTransform<rt::RectTransform>());
        list->SetItemTemplate(item);
        list->SetSpacing(20);
        // A clone of the inactive template has to be switched on. The callbacks capture this, so a
        // List must stay where it was built.
        list->SetCreateView([this, item, content](int) {
            ++created;
            rt::GameObject* v = rt::GameObject::Instantiate(*item, &content->transform());
            v->SetActive(true);
            return v;
        });
        list->SetFillView([this](rt::GameObject& v, int index) { shown[&v] = index; });
        h.Step();
    }
    // The item index at the viewport's top edge.
    int TopIndex() {
        // The viewport's top is 300 units above the centre, or 3.0 in the world; the extra 0.005
        // allows half a canvas unit. An item whose top edge is above that line is not counted, and
        // with none in range the result is -1.
        h.Step();
        int best = -1;
        float bestY = -1e9f;
        for (auto& [view, index] : shown) {
            // Views out of use keep their last entry in shown, so inactive ones are skipped.
            if (!view->ActiveSelf()) continue;
            const float y = view->UseTransform<rt::RectTransform>()->WorldCorners()[1].y;  // top edge
            if (y <= 3.005f && y > bestY) {  // the viewport's top edge, in world units
                bestY = y;
                best = index;
            }
        }
        return best;
    }
};

TEST(RecyclingListView, KeepsViewsOnlyForWhatIsInSight) {
    List l;
    l.list->ResetItems(200);
    l.h.Step();
    EXPECT_LE(l.list->VisibleViewCount(), 6);
    const int first = l.created;
    for (int i = 0; i < 40; ++i) l.h.Drag(ui_test::Px({0, -250}), ui_test::Px({0, 250}), 5);
    l.h.StepSeconds(2);
    EXPECT_LE(l.created, first + 2) << "scrolling far reuses the views it has";
    EXPECT_LE(l.list->CreatedViewCount(), 8);
    EXPECT_GT(l.TopIndex(), 20) << "the drags scrolled the list";
    for (auto& [view, index] : l.shown) {
        if (!view->ActiveSelf()) continue;
        // Items repeat every 100 + 20 = 120 units, so item 37 belongs at -4440.
        EXPECT_NEAR(view->UseTransform<rt::RectTransform>()->AnchoredPosition().y, -120.0f * index, 1e-3f)
            << "each view sits where its item belongs";
    }
}

// The views are placed every frame; a still list must not count as a change, or every frame of
// any animation elsewhere re-lays out and rebuilds all canvases.
TEST(RecyclingListView, AStillListChangesNothing) {
    List l;
    l.list->ResetItems(50);
    l.list->ScrollTo(7);
    // Time to settle, so that the version is read from a list at rest.
    l.h.StepSeconds(1);
    const uint64_t version = rt::UiChanges::Version();
    l.h.Step();
    l.h.Step();
    EXPECT_EQ(rt::UiChanges::Version(), version);
}

TEST(RecyclingListView, ScrollToPutsTheItemAtTheTop) {
    List l;
    l.list->ResetItems(100);
    l.list->ScrollTo(37);
    EXPECT_EQ(l.TopIndex(), 37);
    l.list->ScrollTo(99);
    // The content is 100 * 120 - 20 = 11980 high and scrolls at most 11980 - 600 = 11380. Item 94
    // starts at 11280, already above the edge; item 95, at 11400, is the first below it.
    EXPECT_EQ(l.TopIndex(), 95) << "near the end the list stops at its last page";
    EXPECT_NEAR(l.list->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    l.list->ScrollTo(0);
    EXPECT_EQ(l.TopIndex(), 0);
}

TEST(RecyclingListView, ReplacingItemsRefillsAndKeepsThePlace) {
    List l;
    l.list->ResetItems(100);
    l.list->ScrollTo(10);
    l.h.Step();
    // Emptied so that what it holds next was filled by the second ResetItems, before a frame is
    // stepped.
    l.shown.clear();
    l.list->ResetItems(100);
    EXPECT_EQ(static_cast<int>(l.shown.size()), l.list->VisibleViewCount()) << "every view in sight was refilled";
    EXPECT_EQ(l.TopIndex(), 10);
    // Three items take 340 units, less than the viewport, so the top is the one resting place.
    l.list->ResetItems(3);
    EXPECT_EQ(l.TopIndex(), 0) << "a shorter list scrolls back into range";
    EXPECT_EQ(l.list->VisibleViewCount(), 3);
    l.list->ResetItems(0);
    EXPECT_EQ(l.list->VisibleViewCount(), 0);
}

TEST(ScrollRect, ElasticEdgeSpringsBack) {
    List l;
    l.list->ResetItems(50);
    l.h.Step();
    // Pull down past the top: the content follows less than the finger, then returns.
    l.h.Drag(ui_test::Px({0, 0}), ui_test::Px({0, -300}), 6);
    // Content y is 0 at the top of the list, and a pull past the top makes it negative.
    const float pulled = l.list->Content()->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);
    l.h.StepSeconds(1.5f);
    EXPECT_NEAR(l.list->Content()->AnchoredPosition().y, 0, 0.5f);
}

}  // namespace
