/*
 * Runs opacity and position tweens on live UI objects and checks them at the start, halfway and at
 * the end. The first test builds a fresh object for each table row and finds out which of its
 * components takes the fade. The second reads pixels from the rendered frame, so a group's opacity
 * is followed as far as the picture. The third follows an anchored rectangle through one move in
 * anchored coordinates and another in world space. Time passes only when the harness is stepped,
 * so each expected value depends on the seconds stepped before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/tween/alpha_tweener.h"
#include "framework/tween/position_tweener.h"
#include "runtime/render/image.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/sprite_renderer.h"
#include "runtime/ui/text.h"
#include "runtime/ui/vertical_gradient.h"
#include "runtime/ui/ui_fixture.h"
#include "support/harness_ui.h"

using Kestu::Tween::AlphaTweener;
using Kestu::Tween::PositionTweener;
using testing_support::Harness;

namespace {

// The custom fade target: a component that is neither a group, a sprite nor a graphic and can be
// faded only through the IAlphaTarget interface. Its starting 0.3 must agree with the fourth entry
// of starts and with the untouched value expected in the test below.
class Faded : public rt::Component, public Kestu::Tween::IAlphaTarget {
public:
    float alpha = 0.3f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// Every fadeable thing an object may carry, each starting at its own opacity so a fade shows
// which one was chosen.
struct Fadeables {
    rt::CanvasGroup* group = nullptr;
    rt::SpriteRenderer* sprite = nullptr;
    rt::Graphic* graphic = nullptr;
    Faded* custom = nullptr;
};

float SpriteAlpha(const rt::SpriteRenderer* s) { return s->GetColor().a; }

}  // namespace

// Each row names the components to add and the one that should take the fade. Where a row has
// several, the others must keep their opacity, which proves that one target is chosen rather than
// all of them.
TEST(AlphaTweenerUi, FadesTheFirstOfGroupSpriteGraphicThenCustom) {
    enum Has { GROUP = 1, SPRITE = 2, IMAGE = 4, TEXT = 8, GRADIENT = 16, CUSTOM = 32 };
    // The order matters: the value is used as an index into starts below, so a new entry needs its
    // opacity at the same position there.
    enum class Chosen { Group, Sprite, Graphic, Custom, Nothing };
    struct Case {
        const char* what;
        int has;
        Chosen chosen;
    };
    const Case cases[] = {
        {"group over image and custom", GROUP | IMAGE | CUSTOM, Chosen::Group},
        {"group over sprite", GROUP | SPRITE, Chosen::Group},
        {"sprite over custom", SPRITE | CUSTOM, Chosen::Sprite},
        {"image over custom", IMAGE | CUSTOM, Chosen::Graphic},
        {"text", TEXT, Chosen::Graphic},
        {"any other graphic", GRADIENT | CUSTOM, Chosen::Graphic},
        {"custom alone", CUSTOM, Chosen::Custom},
        {"nothing fadeable", 0, Chosen::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        rt::GameObject* canvas = ui_test::MakeCanvas();
        rt::GameObject* go = ui_test::MakeRect("Faded", &canvas->transform(), {0, 0}, {100, 100});
        Fadeables f;
        // Added in reverse of the lookup order: the order of the components must not matter.
        if (c.has & CUSTOM) f.custom = go->AddComponent<Faded>();
        // The three graphic kinds share one pointer, so a row may set at most one of IMAGE, TEXT
        // and GRADIENT; with two, the earlier one would go unchecked.
        if (c.has & IMAGE) f.graphic = go->AddComponent<rt::UiImage>();
        if (c.has & TEXT) f.graphic = go->AddComponent<rt::Text>();
        if (c.has & GRADIENT) f.graphic = go->AddComponent<rt::VerticalGradient>();
        if (c.has & SPRITE) f.sprite = go->AddComponent<rt::SpriteRenderer>();
        if (c.has & GROUP) f.group = go->AddComponent<rt::CanvasGroup>();
        if (f.group) f.group->SetAlpha(0.9f);
        // Full red here and full blue on the graphic give the colour checks below a channel that
        // would show it if the fade overwrote more than the opacity.
        if (f.sprite) f.sprite->SetColor({1, 0, 0, 0.8f});
        if (f.graphic) f.graphic->SetColor({0, 0, 1, 0.7f});

        auto* tween = AlphaTweener::Begin(go, 1, 0.1f);
        // Indexed by Chosen. The last entry is the start reported when there is nothing to fade:
        // 1.0.
        const float starts[] = {0.9f, 0.8f, 0.7f, 0.3f, 1.0f};
        const float start = starts[static_cast<int>(c.chosen)];
        EXPECT_FLOAT_EQ(tween->from, start);
        h.StepSeconds(0.5f + Harness::FRAME, Harness::FRAME);  // the first frame fixes the start
        // The opacity halfway through the one-second fade to 0.1. For the group this is 0.9 + (0.1
        // - 0.9) × 0.5 = 0.5, for the sprite 0.45, for the graphic 0.4 and for the custom target
        // 0.2.
        const float middle = start + (0.1f - start) * 0.5f;
        // The chosen component must be at the middle value, and any other one present must still
        // have the opacity it was given.
        auto expect = [&](Chosen which, float now, float before) {
            EXPECT_NEAR(now, c.chosen == which ? middle : before, 1e-3f);
        };
        if (f.group) expect(Chosen::Group, f.group->Alpha(), 0.9f);
        if (f.sprite) expect(Chosen::Sprite, SpriteAlpha(f.sprite), 0.8f);
        if (f.graphic) expect(Chosen::Graphic, f.graphic->Alpha(), 0.7f);
        if (f.custom) expect(Chosen::Custom, f.custom->alpha, 0.3f);
        if (f.sprite) {
            EXPECT_EQ(f.sprite->GetColor().r, 1.0f) << "only the opacity changes";
        }
        if (f.graphic) {
            EXPECT_EQ(f.graphic->GetColor().b, 1.0f) << "only the opacity changes";
        }
        // Half a second was left, so this runs past the end; a finished tween disables itself.
        h.StepSeconds(1);
        EXPECT_FALSE(tween->Enabled());
        if (c.chosen == Chosen::Graphic) {
            EXPECT_FLOAT_EQ(f.graphic->Alpha(), 0.1f);
        }
    }
}

TEST(AlphaTweenerUi, AGroupFadeShowsInTheDrawnFrame) {
    Harness h;
    h.EnableUi({1080, 1920});
    rt::GameObject* canvas = ui_test::MakeCanvas();
    rt::GameObject* panel = ui_test::MakeRect("Panel", &canvas->transform(), {0, 0}, {400, 400});
    auto* group = panel->AddComponent<rt::CanvasGroup>();
    ui_test::MakeImage("Box", &panel->transform(), {0, 0}, {200, 200})->SetColor(rt::Color::Black());
    h.Step();
    // Converts a canvas point to a frame pixel and keeps the low byte, which is enough because the
    // box is black and only brightness is compared.
    auto pixel = [&](glm::vec2 canvasPoint) {
        const glm::vec2 p = ui_test::Px(canvasPoint);
        return h.Frame().At(int(p.x), int(p.y)) & 0xFFu;  // red byte
    };
    // The point (300, 300) lies outside the 200 × 200 box, so it shows what is behind it.
    const uint32_t background = pixel({300, 300});
    // The box is black, so fading can only be seen against something brighter; with a dark
    // background the half-opacity check would prove nothing.
    ASSERT_GT(background, 100u);
    EXPECT_EQ(pixel({0, 0}), 0u);

    auto* fade = panel->AddComponent<AlphaTweener>();
    fade->from = 1;
    fade->to = 0;
    fade->m_duration = 0.5f;
    fade->PlayForward();
    h.StepSeconds(0.25f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    const uint32_t half = pixel({0, 0});
    // Black at half opacity over the background leaves half of the background's brightness. The
    // margin of 6 levels allows for the frame timing and for rounding to bytes.
    EXPECT_NEAR(static_cast<float>(half), background * 0.5f, 6.0f);
    h.StepSeconds(0.5f);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(pixel({0, 0}), background);
}

TEST(PositionTweenerUi, MovesARectanglesAnchoredPosition) {
    Harness h;
    h.EnableUi({1080, 1920});
    rt::GameObject* canvas = ui_test::MakeCanvas();
    rt::GameObject* panel = ui_test::MakeRect("Panel", &canvas->transform(), {0, 0}, {400, 300});
    rt::GameObject* badge = ui_test::MakeRect("Badge", &panel->transform(), {-20, -10}, {40, 40});
    auto* rect = badge->UseTransform<rt::RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});  // the panel's top-right corner
    // Changes only the depth, to 2, so that the move below has a z of its own to interpolate.
    rect->SetLocalPosition({rect->LocalPosition().x, rect->LocalPosition().y, 2});
    h.Step();
    // The panel is 400 wide, so its right edge is 200 from the centre, and 200 - 20 = 180.
    EXPECT_NEAR(rect->LocalPosition().x, 180, 1e-3f);

    auto* move = PositionTweener::Begin(badge, 1, {-100, -50, 4});
    // The start combines two sources: x and y are the anchored position, z is the local depth. The
    // local x of 180 would be wrong here.
    EXPECT_EQ(move->m_fromPosition, glm::vec3(-20, -10, 2));
    h.StepSeconds(0.5f + Harness::FRAME);
    // Halfway from -20 to -100 is -60, from -10 to -50 is -30, and from depth 2 to 4 is 3.
    EXPECT_NEAR(rect->AnchoredPosition().x, -60, 1e-2f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -30, 1e-2f);
    EXPECT_NEAR(rect->LocalPosition().z, 3, 1e-3f);
    // Still anchored: the panel growing mid-move carries the badge with its corner.
    panel->UseTransform<rt::RectTransform>()->SetSizeDelta({600, 300});
    h.StepSeconds(0.6f);
    EXPECT_FALSE(move->Enabled());
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(-100, -50));
    // The widened panel has its corner at (300, 150), so the anchored end (-100, -50) becomes
    // (200, 100) in local space.
    EXPECT_NEAR(rect->LocalPosition().x, 300 - 100, 1e-3f);
    EXPECT_NEAR(rect->LocalPosition().y, 150 - 50, 1e-3f);
    EXPECT_EQ(rect->LocalPosition().z, 4.0f);

    // In world space the rectangle's world position moves instead.
    const glm::vec3 world = rect->Position() + glm::vec3(1, 2, 0);
    // Set before MoveTo, so that the new move runs in world space from its beginning.
    move->m_worldSpace = true;
    move->MoveTo(world, 0.2f);
    h.StepSeconds(0.3f);
    EXPECT_NEAR(glm::distance(rect->Position(), world), 0.0f, 1e-3f);
}
