#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "runtime/core/date_time.h"

namespace rt {
class AudioEngine;
class Engine;
class GameObject;
class Image;
class SettingsKeeper;
class SoftwareRenderer;
namespace sdl {
class Window;
}
}  // namespace rt
namespace Kestu::UI {
class UILayer;
}

namespace app {

struct AppOptions;
class DesktopServices;

// The whole game, driven from inside the program: a fixed 1/60 s step, a clock that advances
// 1/60 s a step, seeded randomness, the scripted stand-in services, a pointer in reference
// coordinates (1080 x 1920, y down) and a renderer made only when a picture is asked for. In a
// window (without --headless) each step is shown and paced to real time; the player's input is
// not read, only the window's close.
class GameDriver {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr glm::vec2 REFERENCE{1080.0f, 1920.0f};

    // `prepare` runs once the settings are open, before the game starts (e.g. to seed the record).
    explicit GameDriver(const AppOptions& options, const std::function<void()>& prepare = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // False when the scene asked for could not be opened (said on the log).
    bool Started() const { return m_started; }
    rt::Engine& Engine() { return *m_engine; }
    long long Frames() const { return m_frames; }

    // One frame of 1/60 s. A scene prepared on a worker is waited for without time passing, so
    // a run is the same however fast the machine is.
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // In a window, the frame shown stays for `seconds` of real time and no step is taken (a
    // picture of the window taken from outside sees that frame); headless nothing happens.
    void Hold(float seconds);
    bool QuitRequested() const;

    // The scripted pointer, in reference coordinates; each call steps one frame.
    void Press(glm::vec2 reference);
    void MoveTo(glm::vec2 reference);
    void Release(glm::vec2 reference);
    void Tap(glm::vec2 reference);
    // Down at `from`, moves over `seconds` (a frame at least), up at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    void BackKey();

    // An object by path: the first part names an open screen of the UI manager ("Result/Content/
    // Lower/Next") or a root of the active or persistent scene ("Canvas/Panel/Ok").
    rt::GameObject* Find(std::string_view path) const;
    // An object's centre in reference coordinates.
    std::optional<glm::vec2> PointOf(std::string_view path) const;
    std::optional<std::string> TextOf(std::string_view path) const;
    // The screen on top: the top popup, else the current HUD screen; empty when none is open.
    std::string TopScreen() const;
    Kestu::UI::UILayer* OpenScreen(std::string_view name) const;

    // Draws the frame as it stands (no step), whole and at the screen's size, and writes it as PNG.
    bool Screenshot(const std::filesystem::path& png);
    // The frame the last screenshot drew; null before the first.
    const rt::Image* LastFrame() const;
    // Reference coordinates and frame pixels.
    static glm::vec2 ToScreen(glm::vec2 reference);
    static glm::vec2 ToReference(glm::vec2 screen);

private:
    void WaitForSceneLoads();
    void ShowFrame();

    std::unique_ptr<rt::Engine> m_engine;
    std::unique_ptr<rt::SettingsKeeper> m_keeper;
    std::unique_ptr<rt::AudioEngine> m_audio;
    std::unique_ptr<DesktopServices> m_services;
    std::unique_ptr<rt::SoftwareRenderer> m_renderer;
    std::unique_ptr<rt::sdl::Window> m_window;  // without --headless: each step shown, at 60 a second
    double m_nextFrame = 0;
    rt::DateTime m_clock;
    long long m_frames = 0;
    bool m_started = false;
};

}  // namespace app
