#include "runtime/ui/ui_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/wake.h"
#include "runtime/render/renderer.h"
#include "runtime/ui/ui_changes.h"
#include "runtime/tween/tweens.h"
#include "support/harness.h"
#include "ui_fixture.h"

namespace {
// Counts the frames that reach the renderer.
class CountingRenderer : public rt::Renderer {
public:
    glm::ivec2 OutputSize() const override { return {1080, 1920}; }
    void BeginFrame(const rt::Color&) override { ++frames; }
    void Submit(const rt::DrawList&) override {}
    std::optional<rt::RgbImage> Capture(const rt::RectInt&) override { return std::nullopt; }
    void EndFrame() override {}
    int frames = 0;
};
}  // namespace

// A board sets its pieces' opacity on every pointer move; the same value again must leave the
// canvases' lists alone, a new one must not.
TEST(UiSystem, SettingTheSameColourOrAlphaIsNoChange) {
    testing_support::Harness h;
    auto* canvas = ui_test::MakeCanvas();
    auto* image = ui_test::MakeImage("img", &canvas->transform(), {0, 0}, {100, 100});
    image->SetColor(rt::Color{1, 0, 0, 0.5f});
    struct Case {
        const char* what;
        std::function<void()> set;
        bool changes;
    };
    const Case cases[] = {
        {"same colour", [&] { image->SetColor(rt::Color{1, 0, 0, 0.5f}); }, false},
        {"same alpha", [&] { image->SetAlpha(0.5f); }, false},
        {"new alpha", [&] { image->SetAlpha(0.78f); }, true},
        {"new colour", [&] { image->SetColor(rt::Color{0, 1, 0, 0.78f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = rt::UiChanges::Version();
        c.set();
        EXPECT_EQ(rt::UiChanges::Version() != before, c.changes);
    }
}

TEST(UiSystem, AnUnchangedFrameIsNotDrawnAgain) {
    testing_support::Harness h;
    CountingRenderer renderer;
    rt::UiSystem::Install(h.Engine(), &renderer);
    auto* canvas = ui_test::MakeCanvas();
    auto* image = ui_test::MakeImage("img", &canvas->transform(), {0, 0}, {100, 100});
    h.Step(3);
    EXPECT_EQ(renderer.frames, 1);
    image->SetColor(rt::Color{1, 0, 0, 1});  // a colour change alone moves no rectangle
    h.Step(2);
    EXPECT_EQ(renderer.frames, 2);
    image->transform().SetLocalPosition({5, 0, 0});
    h.Step();
    EXPECT_EQ(renderer.frames, 3);
    rt::UiSystem::RequestRedraw();  // the window was exposed
    h.Step();
    EXPECT_EQ(renderer.frames, 4);
    rt::UiSystem::Uninstall();
}

TEST(UiSystem, ASmallChangeAsksForTheNextFrameGentlyAndALargeOneAtTheFrameRate) {
    testing_support::Harness h;
    CountingRenderer renderer;
    rt::UiSystem::Install(h.Engine(), &renderer);
    auto* canvas = ui_test::MakeCanvas();
    auto* badge = ui_test::MakeImage("badge", &canvas->transform(), {300, 700}, {60, 60});
    auto* sheet = ui_test::MakeImage("sheet", &canvas->transform(), {0, -2000}, {1080, 900});
    h.Step(2);
    struct Case {
        const char* what;
        rt::Transform* moved;
        glm::vec3 to;
        bool gentle;
    };
    const Case cases[] = {{"a badge hops", &badge->transform(), {300, 706, 0}, true},
                          {"a sheet slides in", &sheet->transform(), {0, -500, 0}, false},
                          {"the badge lands", &badge->transform(), {300, 700, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.moved->SetLocalPosition(c.to);
        rt::Wake::BeginFrame();
        const int before = renderer.frames;
        h.Step();
        EXPECT_EQ(renderer.frames, before + 1);
        EXPECT_EQ(rt::Wake::SecondsUntilDue(h.Engine()), 0.0) << "a changed frame is followed by one more";
        EXPECT_EQ(rt::Wake::LastDueGentle(), c.gentle);
    }
    rt::Wake::BeginFrame();
    h.Step();
    EXPECT_GT(rt::Wake::SecondsUntilDue(h.Engine()), 0.0) << "then it sleeps";
    // A tween's frame that moves nothing a whole pixel: gentle after a small change, not after a large one.
    float value = 0;
    rt::Tween tween = rt::Tweens::To(&badge->gameObject(), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 5.0f);
    for (const bool large : {false, true}) {
        if (large) {
            sheet->transform().SetLocalPosition({0, 0, 0});
            h.Step();
        }
        rt::Wake::BeginFrame();
        const int before = renderer.frames;
        h.Step();
        EXPECT_EQ(renderer.frames, before);
        EXPECT_EQ(rt::Wake::SecondsUntilDue(h.Engine()), 0.0);
        EXPECT_EQ(rt::Wake::LastDueGentle(), !large);
    }
    tween.Kill();
    rt::UiSystem::Uninstall();
}

// The windowed game is built before its window exists: installed without a renderer, it draws
// nothing until it is given one, and then the frame as it stands, once.
TEST(UiSystem, ARendererGivenLaterGetsTheFrameAsItStands) {
    testing_support::Harness h;
    rt::UiSystem::Install(h.Engine(), nullptr);
    auto* canvas = ui_test::MakeCanvas();
    ui_test::MakeImage("img", &canvas->transform(), {0, 0}, {100, 100});
    h.Step(3);
    CountingRenderer renderer;
    rt::UiSystem::SetRenderer(&renderer);
    h.Step(3);
    EXPECT_EQ(renderer.frames, 1);
    rt::UiSystem::Uninstall();
}
