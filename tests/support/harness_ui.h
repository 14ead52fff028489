/*
 * Gives the headless engine a screen, a software renderer and a pointer, and lets a test find
 * objects by path and read the drawn frame. EnableUi connects these and has to come before a frame
 * can be drawn or captured. The pointer calls feed an event to rt::Input and then step the engine,
 * so the UI has handled the event when they return.
 */
#pragma once
// The UI part of the test harness, inline so test programs without the runtime need none of it.
#include "support/harness.h"

#include "runtime/core/scene.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/object_path.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_system.h"

namespace testing_support {

inline void Harness::EnableUi(glm::ivec2 screen, float dpi) {
    rt::Input::Reset();
    rt::Screen::SetSize(screen);
    rt::Screen::SetDpi(dpi);
    // The harness header only forward-declares the renderer, so the pointer carries its own
    // deleter, made here where the type is complete.
    m_renderer = {new rt::SoftwareRenderer(screen), [](rt::SoftwareRenderer* r) { delete r; }};
    rt::UiSystem::Install(*m_engine, m_renderer.get());
    // The harness destructor runs this before it frees the renderer and the engine, so the UI
    // system is uninstalled while both still exist.
    m_teardown = [] {
        rt::UiSystem::Uninstall();
        rt::Input::Reset();
        rt::Screen::Reset();
    };
}

inline void Harness::DrawOnlyWhenLooked() { rt::UiSystem::SetDrawOnDemand(true); }

inline void Harness::Press(glm::vec2 p) {
    rt::Input::FeedPointerDown(0, p);
    Step();
}
inline void Harness::MoveTo(glm::vec2 p) {
    rt::Input::FeedPointerMove(0, p);
    Step();
}
inline void Harness::Release(glm::vec2 p) {
    rt::Input::FeedPointerUp(0, p);
    Step();
}
inline void Harness::Click(glm::vec2 p) {
    Press(p);
    Release(p);
}
inline void Harness::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    // With 6 steps the moves land at 1/6, 2/6 and so on up to 6/6, so the pointer is already at
    // `to` when it is released. With 0 steps there is no move and no division.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
    Release(to);
}

inline glm::vec2 Harness::WorldToScreen(glm::vec2 world) const {
    return rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen(world);
}

inline rt::GameObject* Harness::Find(std::string_view path) const { return rt::ObjectPath::Find(*m_engine, path); }

inline glm::vec2 Harness::ScreenPointOf(std::string_view path) const {
    rt::GameObject* go = Find(path);
    return go ? rt::ObjectPath::ScreenPoint(*go, rt::Screen::Size()) : glm::vec2(-1, -1);
}

inline std::string Harness::TextOf(std::string_view path) const {
    rt::GameObject* go = Find(path);
    // An absent object and one without text both answer an empty string.
    return go ? rt::ObjectPath::TextOf(*go).value_or(std::string{}) : std::string{};
}

inline rt::Color Harness::ColorOf(std::string_view path) const {
    rt::GameObject* go = Find(path);
    rt::Graphic* g = go ? go->GetComponent<rt::Graphic>() : nullptr;
    return g ? g->DrawColor() : rt::Color::Clear();
}

inline const rt::Image& Harness::Frame() const {
    // Static, so the returned reference stays valid when there is no renderer.
    static const rt::Image empty;
    if (!m_renderer) return empty;
    // Draws before reading, because with DrawOnlyWhenLooked the steps have not rasterised
    // anything.
    rt::UiSystem::DrawFrame(*m_renderer);
    return m_renderer->Frame();
}

inline bool Harness::CaptureFrame(const std::filesystem::path& png) const {
    return m_renderer && rt::ImageCodec::SavePng(Frame(), png);
}

}  // namespace testing_support
