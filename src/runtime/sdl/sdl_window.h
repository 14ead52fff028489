#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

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
    };
    // Null with a log line when no display can be opened.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *m_renderer; }
    glm::ivec2 PointSize() const;
    glm::ivec2 PixelSize() const { return m_renderer->OutputSize(); }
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
    std::unique_ptr<SdlRenderer> m_renderer;
};

}  // namespace rt::sdl
