/*
 * Checks how a rectangle is placed from its parent's rectangle, its anchors, pivot, size and
 * anchored position, and when that placement is worked out again. Most tests use a parent without
 * a canvas and read the result with no frame stepped. The last one uses a canvas and reads
 * LocalPosition, which keeps its old value until the next layout, to watch the change flags that
 * steer the layout walk.
 */
#include <gtest/gtest.h>

#include "runtime/ui/rect_transform.h"
#include "ui_fixture.h"

namespace {

// Size is the anchor span times the parent's size plus sizeDelta; the pivot stands at the matching
// point between the anchors, moved by anchored. For uneven padding that is 370 by 180 centred on
// (5, 10), so x runs from 5 - 185 = -180 to 190 and y from 10 - 90 = -80 to 100.
struct LayoutCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // Expected rectangle in the parent's units (parent is 400 x 200, pivot at its centre).
    float x0, y0, x1, y1;
};

TEST(RectTransform, AnchorsPivotsAndOffsets) {
    const LayoutCase cases[] = {
        {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, -50, -25, 50, 25},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, -40, -45, 60, 5},
        {"pivot bottom left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, 0, 0, 100, 50},
        {"top-left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {16, -8}, -184, 52, -104, 92},
        {"bottom-right corner, pivot bottom right", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {0, 0}, 120, -100, 200, -60},
        {"stretch all, no offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -200, -100, 200, 100},
        {"stretch with 24 px padding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-48, -48}, {0, 0}, -176, -76, 176, 76},
        {"stretch, uneven padding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-30, -20}, {5, 10}, -180, -80, 190, 100},
        {"top bar, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, -200, 40, 200, 100},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, -100, 200, 100},
    };
    testing_support::Harness h;
    rt::GameObject* parent = ui_test::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::GameObject* child = rt::GameObject::Create("Child", &parent->transform());
        auto* r = child->UseTransform<rt::RectTransform>();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        // Corner 0 is the bottom left and corner 2 the top right, which together fix an unrotated
        // rectangle.
        const auto corners = r->WorldCorners();
        EXPECT_NEAR(corners[0].x, c.x0, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.y0, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.x1, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.y1, 1e-3f);
        // Offsets say the same edges relative to the anchors.
        const glm::vec2 omin = r->OffsetMin(), omax = r->OffsetMax();
        // The anchor points in the parent's units, counted from its bottom-left corner. For uneven
        // padding OffsetMin is 20 across, and -200 + 20 = -180.
        const glm::vec2 aMin = glm::vec2(-200, -100) + glm::vec2(400, 200) * c.anchorMin;
        const glm::vec2 aMax = glm::vec2(-200, -100) + glm::vec2(400, 200) * c.anchorMax;
        EXPECT_NEAR(aMin.x + omin.x, c.x0, 1e-3f);
        EXPECT_NEAR(aMax.y + omax.y, c.y1, 1e-3f);
        // Removed at once, as the loop steps no frame, so the next case starts with an empty
        // parent.
        rt::Object::DestroyImmediate(child);
    }
}

TEST(RectTransform, OffsetsSetEdgesAndKeepTheOtherSide) {
    testing_support::Harness h;
    rt::GameObject* parent = ui_test::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    auto* r = rt::GameObject::Create("Child", &parent->transform())->UseTransform<rt::RectTransform>();
    r->Stretch();
    // The left edge moves to -190 and the bottom to -80, then the right to 170 and the top to 60,
    // which leaves 360 by 140.
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    const rt::Rect rect = r->GetRect();
    EXPECT_FLOAT_EQ(rect.width, 400 - 40);
    EXPECT_FLOAT_EQ(rect.height, 200 - 60);
    EXPECT_NEAR(r->WorldCorners()[0].x, -190, 1e-3f);
    EXPECT_NEAR(r->WorldCorners()[2].y, 60, 1e-3f);
}

TEST(RectTransform, FollowsParentResizeAndReparenting) {
    testing_support::Harness h;
    rt::GameObject* a = ui_test::MakeRect("A", nullptr, {0, 0}, {400, 200});
    rt::GameObject* b = ui_test::MakeRect("B", nullptr, {1000, 0}, {100, 100});
    auto* r = rt::GameObject::Create("Child", &a->transform())->UseTransform<rt::RectTransform>();
    // Anchors and pivot share the parent's top-right corner, so the child's right edge is the
    // parent's: 200, then 300 at a width of 600.
    r->SetAnchors({1, 1}, {1, 1});
    r->SetPivot({1, 1});
    r->SetSizeDelta({20, 20});
    EXPECT_NEAR(r->WorldCorners()[2].x, 200, 1e-3f);
    a->transform().gameObject().UseTransform<rt::RectTransform>()->SetSizeDelta({600, 200});
    EXPECT_NEAR(r->WorldCorners()[2].x, 300, 1e-3f) << "a parent's new size moves an anchored child";
    // False keeps the anchored values rather than the world position, so the right edge becomes
    // B's: 1000 + 50.
    r->SetParent(&b->transform(), false);
    EXPECT_NEAR(r->WorldCorners()[2].x, 1050, 1e-3f) << "a new parent lays the child out against itself";
}

TEST(RectTransform, DirectMovesBecomeTheAnchoredPosition) {
    testing_support::Harness h;
    rt::GameObject* parent = ui_test::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    auto* r = rt::GameObject::Create("Child", &parent->transform())->UseTransform<rt::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetSizeDelta({10, 10});
    r->SetAnchoredPosition({50, 50});
    EXPECT_NEAR(r->Position().x, -150, 1e-3f);
    // A tween or a drag moves the transform itself; the layout keeps that position.
    r->SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(r->AnchoredPosition().x, 200, 1e-3f);
    // At a height of 300 the bottom edge is at -150, and the kept 100 above it gives -50. No frame
    // is stepped, so the layout is run by hand.
    parent->UseTransform<rt::RectTransform>()->SetSizeDelta({400, 300});
    r->UpdateLayoutTree();
    EXPECT_NEAR(r->Position().x, 0, 1e-3f);
    EXPECT_NEAR(r->Position().y, -50, 1e-3f) << "anchored to the bottom edge, which moved down 50";
}

// The canvas lays out only where something changed, but there it goes under hidden objects too
// (hint ghosts are placed while hidden), however deep.
TEST(RectTransform, TheLayoutWalkReachesAChangeDeepUnderAHiddenObject) {
    testing_support::Harness h;
    h.EnableUi({1080, 1920});
    rt::GameObject* canvas = ui_test::MakeCanvas();
    rt::GameObject* hidden = ui_test::MakeRect("Hidden", &canvas->transform(), {0, 0}, {400, 400});
    rt::GameObject* mid = ui_test::MakeRect("Mid", &hidden->transform(), {0, 0}, {300, 300});
    rt::GameObject* box = ui_test::MakeRect("Box", &mid->transform(), {0, 0}, {200, 200});
    // Its centre sits on the box's top-right corner, so its local x is half the box's width: 100
    // at 200 wide, 130 at 260.
    auto* corner = rt::GameObject::Create("Corner", &box->transform())->UseTransform<rt::RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({10, 10});
    rt::GameObject* other = ui_test::MakeRect("Other", &canvas->transform(), {0, 0}, {100, 100});
    // Hidden before the first step, so even the first layout has to pass through an inactive
    // object.
    hidden->SetActive(false);
    h.Step();
    auto* root = canvas->UseTransform<rt::RectTransform>();
    ASSERT_FALSE(root->ChangedBelow());
    EXPECT_NEAR(corner->LocalPosition().x, 100, 1e-3f);
    // Set on a rectangle of its own, the box's size moves the corner only once laid out again.
    box->UseTransform<rt::RectTransform>()->SetSizeDelta({260, 200});
    EXPECT_NEAR(corner->LocalPosition().x, 100, 1e-3f) << "not laid out yet";
    EXPECT_TRUE(root->ChangedBelow());
    // The flag marks the way from the change up to the root and leaves side branches unmarked.
    EXPECT_FALSE(other->UseTransform<rt::RectTransform>()->ChangedBelow());
    h.Step();
    EXPECT_NEAR(corner->LocalPosition().x, 130, 1e-3f);
    EXPECT_FALSE(root->ChangedBelow());
    EXPECT_FALSE(corner->ChangedBelow());
    EXPECT_FALSE(hidden->UseTransform<rt::RectTransform>()->ChangedBelow());
}

}  // namespace
