#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/render/color.h"
#include "support/global_state.h"

namespace rt {
class SoftwareRenderer;
class Image;
}  // namespace rt

namespace testing_support {

// A headless engine for one test: steps frames with a fixed time step. The process-wide state
// the test changes is put back when the harness goes (after the engine).
class Harness {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    Harness() : m_engine(std::make_unique<rt::Engine>()) {}
    ~Harness() {
        if (m_teardown) m_teardown();
        m_renderer.reset();
        m_engine.reset();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    rt::Engine& Engine() { return *m_engine; }

    void Step(int frames = 1, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) m_engine->Step(dt);
    }
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = FRAME) {
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
        Step(frames, dt);
    }

    // UI (defined in support/harness_ui.h, which tests of the toolkit include): a screen of this
    // size drawn by the software renderer, with the toolkit's frame hooks.
    void EnableUi(glm::ivec2 screen = {1080, 1920}, float dpi = 96);
    // After EnableUi: frames are rasterised only when the test looks at one (Frame, a capture),
    // laid out every step all the same. For scenario tests that step thousands of frames.
    void DrawOnlyWhenLooked();
    // The pointer at a screen point (frame pixels, y down); each call steps one frame.
    void Press(glm::vec2 screen);
    void MoveTo(glm::vec2 screen);
    void Release(glm::vec2 screen);
    void Click(glm::vec2 screen);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6);
    // World points through the main camera.
    glm::vec2 WorldToScreen(glm::vec2 world) const;
    void PressWorld(glm::vec2 world) { Press(WorldToScreen(world)); }
    void ReleaseWorld(glm::vec2 world) { Release(WorldToScreen(world)); }

    // An object by path from a root of the active (or persistent) scene: "Canvas/Panel/Ok".
    rt::GameObject* Find(std::string_view path) const;
    // The screen point at the centre of an object's rectangle (or its position); -1, -1 if absent.
    glm::vec2 ScreenPointOf(std::string_view path) const;
    std::string TextOf(std::string_view path) const;
    // The colour a graphic draws with (its colour times its tint).
    rt::Color ColorOf(std::string_view path) const;
    // The last drawn frame, and a PNG of it.
    const rt::Image& Frame() const;
    bool CaptureFrame(const std::filesystem::path& png) const;

private:
    GlobalState m_globals;  // first: restored after everything else is gone
    std::unique_ptr<rt::Engine> m_engine;
    std::unique_ptr<rt::SoftwareRenderer, void (*)(rt::SoftwareRenderer*)> m_renderer{nullptr, nullptr};
    std::function<void()> m_teardown;
};

}  // namespace testing_support
