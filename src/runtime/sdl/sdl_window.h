#pragma once
#include <memory>
#include <string>

namespace rt::sdl {

// The desktop window. Shown as early as possible so start-up feels instant.
class Window {
public:
    struct Options {
        std::string title = "Combyx";
        int width = 540;
        int height = 960;
        bool vsync = true;
    };
    // Null with a log line when no display can be opened.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Clears and presents an empty frame.
    void PresentEmpty();
    void* Native() const { return m_window; }

private:
    Window() = default;
    void* m_window = nullptr;
    void* m_renderer = nullptr;
};

}  // namespace rt::sdl
