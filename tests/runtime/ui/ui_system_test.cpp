#include "runtime/ui/ui_system.h"

#include <gtest/gtest.h>

#include "runtime/render/renderer.h"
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
