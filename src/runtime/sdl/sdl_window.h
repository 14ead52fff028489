#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "runtime/render/rect_int.h"
#include "runtime/sdl/sdl_renderer.h"

struct SDL_Window;

namespace rt::sdl {

// The desktop window and its renderer. Shown as early as possible so start-up feels instant.
// Sizes are in points; the frame is in pixels, more of them on a high-DPI screen.
class Window {
public:
    struct Options {
        std::string title = "Combyx";
        int width = 540;
        int height = 960;
        bool vsync = true;
        bool hidden = false;  // for tests and captures on a display nobody watches
        // Frames drawn on the CPU straight into the window (SurfaceRenderer) instead of through
        // an SDL_Renderer.
        bool surface = false;
        // Top-left corner in points on the desktop; centred when unset.
        std::optional<glm::ivec2> position = std::nullopt;
    };
    // Null with a log line when no display can be opened.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    rt::Renderer& Renderer() { return *m_renderer; }
    glm::ivec2 PointSize() const;
    glm::ivec2 PixelSize() const { return m_renderer->OutputSize(); }
    // Where the window is and how big, in points on the desktop.
    RectInt Placement() const;
    // The part of the desktop windows may use (without panels and docks) on the display with the
    // given point, or the first display; opens the video subsystem if it is not yet.
    static std::optional<RectInt> UsableArea(std::optional<glm::ivec2> near = std::nullopt);
    // Frame pixels per window point (2 on a typical high-DPI screen).
    float PixelScale() const;
    // Dots per inch of the display the window is on; 96 when the system does not say.
    float Dpi() const;
    // The frame pace to aim for: vsync does it when on; otherwise the loop sleeps to this.
    static constexpr double kTargetFrameSeconds = 1.0 / 60.0;

    // Clears and presents an empty frame.
    void PresentEmpty();
    SDL_Window* Native() const { return m_window; }

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<rt::Renderer> m_renderer;
};

}  // namespace rt::sdl
