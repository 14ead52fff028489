#pragma once
#include <cstdint>

#include "runtime/render/renderer.h"
#include "runtime/render/software_renderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace rt::sdl {

// Frames drawn by rt::SoftwareRenderer straight into the window's own surface: only the damage
// of a frame is sent to the display, so a still or nearly still screen costs next to nothing, and
// no GPU context, renderer texture or second copy of the frame stands in between. A surface of
// another pixel layout than 32-bit RGB gets a frame of its own, converted as it is sent.
class SurfaceRenderer final : public Renderer {
public:
    explicit SurfaceRenderer(SDL_Window* window);

    glm::ivec2 OutputSize() const override;
    void BeginFrame(const Color& clear) override;
    void Submit(const DrawList& list) override { m_software.Submit(list); }
    std::optional<RgbImage> Capture(const RectInt& area) override;
    void EndFrame() override;
    void SetDamage(std::span<const RectInt> rects) override { m_software.SetDamage(rects); }
    uint64_t FrameStamp() const override { return m_software.FrameStamp(); }

    // Whether frames go straight into the surface (false: through a frame of its own).
    bool DrawsIntoSurface() const { return m_direct; }

private:
    enum class Layout { Rgba, Bgra, Other };

    SDL_Window* m_window;
    SoftwareRenderer m_software;
    SDL_Surface* m_surface = nullptr;  // the one drawn into or presented to last; a new one needs the whole frame
    Layout m_layout = Layout::Other;
    bool m_direct = false;
    bool m_inFrame = false;
    bool m_warned = false;
};

}  // namespace rt::sdl
