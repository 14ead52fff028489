#pragma once
#include <cstdint>

#include "runtime/render/renderer.h"
#include "runtime/render/software_renderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace rt::sdl {

// Frames drawn by rt::SoftwareRenderer straight into the window's own surface: only the damage
// of a frame is converted and sent to the display, so a still or nearly still screen costs next
// to nothing, and no GPU context or renderer texture stands in between.
class SurfaceRenderer final : public Renderer {
public:
    explicit SurfaceRenderer(SDL_Window* window);

    glm::ivec2 OutputSize() const override;
    void BeginFrame(const Color& clear) override;
    void Submit(const DrawList& list) override { m_software.Submit(list); }
    std::optional<RgbImage> Capture(const RectInt& area) override { return m_software.Capture(area); }
    void EndFrame() override;
    void SetDamage(std::span<const RectInt> rects) override { m_software.SetDamage(rects); }
    uint64_t FrameStamp() const override { return m_software.FrameStamp(); }

private:
    SDL_Window* m_window;
    SoftwareRenderer m_software;
    SDL_Surface* m_surface = nullptr;  // the one presented to last; a new one needs the whole frame
    bool m_warned = false;
};

}  // namespace rt::sdl
