/*
 * Checks that canvases scale, lay out, draw and hit-test in agreement with the screen, and that
 * they collect their graphics again only when they must. The scaling and safe-area tests build a
 * small scene on the harness, step it, then compare positions in pixels. The canvas tests call
 * Draw, Raycast and Refresh themselves and watch the static change version or each canvas's
 * rebuild count. Positions given to the fixture are canvas units from the centre with y up, while
 * screen points and drawn vertices are pixels with y down, so expected values flip the vertical
 * sign.
 */
#include <gtest/gtest.h>

#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/raycast_result.h"
#include "runtime/ui/ui_changes.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/safe_area_fitter.h"
#include "ui_fixture.h"

namespace {

// One screen to try: factor is the expected number of pixels per canvas unit. A match of 0 takes
// the width ratio to the 1080 by 1920 reference, 1 takes the height ratio.
struct ScalerCase {
    const char* what;
    glm::ivec2 screen;
    float match;
    float factor;
};

TEST(CanvasScaler, ThreeAspectRatios) {
    // In the half-size window both ratios are 0.5, so match makes no difference. On the tall phone
    // they differ: 1080 / 1080 = 1 by width, 2340 / 1920 = 1.21875 by height. Half way is the
    // geometric mean, not the average: for the tablet, sqrt(1.4222 * 1.0667) is about 1.2317.
    const ScalerCase cases[] = {
        {"reference phone", {1080, 1920}, 0, 1},
        {"half-size window", {540, 960}, 1, 0.5f},
        {"tall phone, width matched", {1080, 2340}, 0, 1},
        {"tall phone, height matched", {1080, 2340}, 1, 2340.0f / 1920.0f},
        {"tablet 3:4, half way", {1536, 2048}, 0.5f, std::sqrt((1536.0f / 1080) * (2048.0f / 1920))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case keeps one case's screen size and canvas out of the next.
        testing_support::Harness h;
        h.EnableUi(c.screen);
        rt::GameObject* canvas = ui_test::MakeCanvas();
        auto* scaler = canvas->AddComponent<rt::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(c.match);
        h.Step();
        const float f = canvas->GetComponent<rt::Canvas>()->ScaleFactor();
        EXPECT_NEAR(f, c.factor, 1e-4f);
        // The canvas covers the screen in canvas units, and its corners land on the frame's.
        const rt::Rect r = canvas->GetComponent<rt::Canvas>()->rectTransform().GetRect();
        // With the tall phone matched by height, the canvas is 1080 / 1.21875 = 886.15 units wide
        // and 2340 / 1.21875 = 1920 high.
        EXPECT_NEAR(r.width, c.screen.x / c.factor, 0.01f);
        EXPECT_NEAR(r.height, c.screen.y / c.factor, 0.01f);
        auto* corner = ui_test::MakeRect("Corner", &canvas->transform(), {0, 0}, {10, 10});
        auto* cr = corner->UseTransform<rt::RectTransform>();
        // Anchors and pivot both at the bottom right put the 10-unit box flush in that corner, so
        // its centre lies 5 units in from both edges. At factor 0.5 on 540 by 960 that is pixel
        // (537.5, 957.5).
        cr->SetAnchors({1, 0}, {1, 0});
        cr->SetPivot({1, 0});
        // The box was made after the first step, so another one is needed to lay it out before its
        // place is read.
        h.Step();
        EXPECT_NEAR(h.ScreenPointOf("Canvas/Corner").x, c.screen.x - 5 * c.factor, 0.05f);
        EXPECT_NEAR(h.ScreenPointOf("Canvas/Corner").y, c.screen.y - 5 * c.factor, 0.05f);
    }
}

TEST(CanvasScaler, ReferenceResolutionIsOneWorldUnitPerHundredPixels) {
    testing_support::Harness h;
    h.EnableUi({1080, 1920});
    rt::GameObject* canvas = ui_test::MakeCanvas();
    canvas->AddComponent<rt::CanvasScaler>();
    rt::GameObject* box = ui_test::MakeRect("Box", &canvas->transform(), {100, -200}, {84, 84});
    h.Step();
    EXPECT_NEAR(box->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->transform().Position().y, -2.0f, 1e-4f);
}

TEST(SafeAreaFitter, AnchorsFollowTheSafeArea) {
    testing_support::Harness h;
    h.EnableUi({1080, 1920});
    // This rect is measured from the bottom of the screen: it starts at 90 and ends at 90 + 1698 =
    // 1788, leaving 132 pixels at the top. Counted downwards, its lower edge is at 1830 and its
    // upper edge at 132.
    rt::Screen::SetSafeArea(rt::Rect{0, 90, 1080, 1920 - 90 - 132});
    rt::GameObject* canvas = ui_test::MakeCanvas();
    rt::GameObject* safe = rt::GameObject::Create("Safe", &canvas->transform());
    safe->AddComponent<rt::SafeAreaFitter>();
    h.Step();
    const auto corners = safe->UseTransform<rt::RectTransform>()->WorldCorners();
    EXPECT_NEAR(h.WorldToScreen(glm::vec2(corners[0])).y, 1920 - 90, 0.5f);
    EXPECT_NEAR(h.WorldToScreen(glm::vec2(corners[2])).y, 132, 0.5f);
    // With no safe area set, the fitter must go back to the whole screen, which brings its top
    // edge to pixel 0.
    rt::Screen::SetSafeArea(std::nullopt);
    h.Step();
    EXPECT_NEAR(h.WorldToScreen(glm::vec2(safe->UseTransform<rt::RectTransform>()->WorldCorners()[2])).y, 0, 0.5f);
}

// A tween moves the transform itself: that leaves the canvas's lists as they are (no rebuild a
// frame), yet the graphic is drawn and hit where it went, children with it.
TEST(Canvas, ADirectMoveIsDrawnAndHitWhereItWentWithoutARebuild) {
    testing_support::Harness h;
    rt::GameObject* canvasGo = ui_test::MakeCanvas();
    auto* canvas = canvasGo->GetComponent<rt::Canvas>();
    rt::UiImage* image = ui_test::MakeImage("Hop", &canvasGo->transform(), {0, 0}, {100, 100});
    ui_test::MakeImage("Child", &image->transform(), {0, 0}, {20, 20});
    const glm::ivec2 frame{1080, 1920};
    auto hits = [&](glm::vec2 at) {
        std::vector<rt::RaycastResult> out;
        canvas->Raycast(ui_test::Px(at), frame, out);
        return out.size();
    };
    // The first draw and ray-cast let the canvas build its lists before the version is read, so
    // that work cannot be mistaken for an effect of the move.
    rt::DrawList list(frame);
    canvas->Draw(list, frame);
    ASSERT_EQ(hits({0, 0}), 2u);
    const uint64_t version = rt::UiChanges::Version();
    image->transform().SetLocalPosition({300, 400, 0});
    EXPECT_EQ(rt::UiChanges::Version(), version);
    EXPECT_EQ(hits({0, 0}), 0u);
    EXPECT_EQ(hits({300, 400}), 2u);
    // Vertices left from the first draw would spoil the bounds: the image's old left edge is at
    // 540 - 50 = 490, well left of the new one.
    list.Clear(frame);
    canvas->Draw(list, frame);
    ASSERT_FALSE(list.Vertices().empty());
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const rt::Vertex& v : list.Vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The image is 100 wide and centred at (300, 400), so its left edge is 250 right of the middle
    // and its bottom edge 350 above it: pixels 790 and 610. The child lies inside it and does not
    // widen the bounds.
    EXPECT_NEAR(lo.x, 540 + 250, 1);
    EXPECT_NEAR(hi.y, 960 - 350, 1);
}

// Two canvases side by side: what changes under one is collected again by that one alone, and
// a graphic moving between them reaches both, for drawing and for ray-casting.
struct TwoCanvases {
    testing_support::Harness h;
    rt::Canvas* a = nullptr;
    rt::Canvas* b = nullptr;
    rt::UiImage* inA = nullptr;
    rt::UiImage* deepInA = nullptr;
    rt::UiImage* inB = nullptr;
    const glm::ivec2 frame{1080, 1920};

    TwoCanvases() {
        a = ui_test::MakeCanvas("A", 0)->GetComponent<rt::Canvas>();
        b = ui_test::MakeCanvas("B", 1)->GetComponent<rt::Canvas>();
        inA = ui_test::MakeImage("InA", &a->transform(), {-200, 0}, {100, 100});
        // Two graphic-less rects stand between Deep and the canvas, so a change to Deep has
        // several levels to climb before A learns of it.
        rt::GameObject* box = ui_test::MakeRect("Box", &a->transform(), {200, 300}, {300, 300});
        deepInA = ui_test::MakeImage("Deep", &ui_test::MakeRect("Inner", &box->transform(), {0, 0}, {200, 200})->transform(),
                                     {0, 0}, {50, 50});
        inB = ui_test::MakeImage("InB", &b->transform(), {0, -400}, {100, 100});
        // Collects everything once, so tests start from settled canvases with 2 graphics in A and
        // 1 in B.
        Refresh();
    }
    void Refresh() {
        a->Refresh(frame);
        b->Refresh(frame);
    }
    // Which canvases, if any, take a hit at `at`, top first.
    std::vector<const rt::Canvas*> HitsAt(glm::vec2 at) {
        std::vector<rt::RaycastResult> out;
        // The order of the result comes from asking B before A, not from comparing sorting orders.
        // Both calls add to the same vector.
        b->Raycast(ui_test::Px(at), frame, out);
        a->Raycast(ui_test::Px(at), frame, out);
        std::vector<const rt::Canvas*> canvases;
        for (const auto& r : out) canvases.push_back(r.canvas);
        return canvases;
    }
};

TEST(Canvas, OnlyTheCanvasesAChangeReachesCollectAgain) {
    struct Case {
        const char* what;
        void (*change)(TwoCanvases&);
        bool a, b;  // collected again
        size_t graphicsA, graphicsB;
    };
    // The two flags say whether A and B must rebuild, the two numbers how many graphics each holds
    // afterwards. A new colour or size rebuilds but keeps the count, hiding or disabling lowers
    // it, and a move alone rebuilds neither canvas.
    const Case cases[] = {
        {"a colour deep under A", [](TwoCanvases& t) { t.deepInA->SetColor(rt::Color::FromHex(0x336699)); }, true, false, 2, 1},
        {"a graphic under B disabled", [](TwoCanvases& t) { t.inB->SetEnabled(false); }, false, true, 2, 0},
        {"an object under A hidden",
         [](TwoCanvases& t) { t.deepInA->transform().Parent()->gameObject().SetActive(false); }, true, false, 1, 1},
        {"a group under A", [](TwoCanvases& t) { t.deepInA->gameObject().AddComponent<rt::CanvasGroup>()->SetAlpha(0.5f); },
         true, false, 2, 1},
        {"a size under B", [](TwoCanvases& t) { t.inB->rectTransform().SetSizeDelta({120, 80}); }, false, true, 2, 1},
        {"a graphic moved from A to B",
         [](TwoCanvases& t) { t.inA->transform().SetParent(&t.b->transform(), false); }, true, true, 1, 2},
        {"a subtree moved from A to B, its mark already set",
         [](TwoCanvases& t) {
             t.deepInA->SetColor(rt::Color::FromHex(0x993366));  // marked up to A
             // Inner takes Deep along while the mark is still set, as no refresh has run since the
             // colour changed. B must notice the arrival all the same, and A the loss.
             t.deepInA->transform().Parent()->SetParent(&t.b->transform(), false);
         },
         true, true, 1, 2},
        {"made outside both, changed there, then moved under B",
         [](TwoCanvases& t) {
             rt::UiImage* loose = ui_test::MakeImage("Loose", nullptr, {400, 0}, {100, 100});
             t.Refresh();  // nothing collects it: its mark stays
             loose->SetColor(rt::Color::FromHex(0x669933));
             loose->transform().SetParent(&t.b->transform(), false);
         },
         false, true, 2, 2},
        {"a colour under a plain container in A",
         [](TwoCanvases& t) {
             rt::GameObject* plain = rt::GameObject::Create("Plain", &t.a->transform());
             t.inA->transform().SetParent(&plain->transform(), false);
             t.Refresh();
             t.inA->SetColor(rt::Color::FromHex(0x339966));
         },
         true, false, 2, 1},
        {"a plain container moved from A to B",
         [](TwoCanvases& t) {
             rt::GameObject* plain = rt::GameObject::Create("Plain", &t.a->transform());
             t.Refresh();
             t.inA->transform().SetParent(&plain->transform(), false);
             t.Refresh();
             // Only the container is reparented, yet the graphic inside must change canvas with
             // it, taking the counts from 2 and 1 to 1 and 2.
             plain->transform().SetParent(&t.b->transform(), false);
         },
         true, true, 1, 2},
        {"a move alone", [](TwoCanvases& t) { t.inA->transform().SetLocalPosition({0, 100, 0}); }, false, false, 2, 1},
        {"A's sorting order", [](TwoCanvases& t) { t.a->SetSortingOrder(5); }, true, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoCanvases t;
        // Later checks only ask whether the counters differ from these values, so how many
        // rebuilds a change causes does not matter.
        const uint64_t a0 = t.a->Rebuilds(), b0 = t.b->Rebuilds();
        t.Refresh();
        ASSERT_EQ(t.a->Rebuilds(), a0) << "nothing changed";
        ASSERT_EQ(t.b->Rebuilds(), b0);
        c.change(t);
        t.Refresh();
        EXPECT_EQ(t.a->Rebuilds() != a0, c.a);
        EXPECT_EQ(t.b->Rebuilds() != b0, c.b);
        EXPECT_EQ(t.a->GraphicCount(), c.graphicsA);
        EXPECT_EQ(t.b->GraphicCount(), c.graphicsB);
        // Refreshing must also leave no change mark below either canvas, whether or not that
        // canvas had to rebuild.
        EXPECT_FALSE(t.a->rectTransform().ChangedBelow());
        EXPECT_FALSE(t.b->rectTransform().ChangedBelow());
    }
}

TEST(Canvas, AGraphicMovedToAnotherCanvasIsHitThroughIt) {
    TwoCanvases t;
    ASSERT_EQ(t.HitsAt({-200, 0}), std::vector<const rt::Canvas*>{t.a});
    // Keeping the world position leaves the image under the same point, so only the canvas
    // reported should differ. No Refresh is called: the ray-cast has to pick up the new parent by
    // itself.
    t.inA->transform().SetParent(&t.b->transform(), true);
    EXPECT_EQ(t.HitsAt({-200, 0}), std::vector<const rt::Canvas*>{t.b});
    // Back under A, below B's graphic where they overlap: B's is hit first.
    t.inA->transform().SetParent(&t.a->transform(), false);
    t.inA->rectTransform().SetAnchoredPosition({0, -400});
    // The extra parentheses stop the macro from splitting the braced list at its comma.
    EXPECT_EQ(t.HitsAt({0, -400}), (std::vector<const rt::Canvas*>{t.b, t.a}));
}

}  // namespace
