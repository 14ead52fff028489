#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/render/renderer.h"
#include "runtime/render/software_renderer.h"
#include "runtime/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rt::sdl {

// Draws frames through an SDL_Renderer (the GPU where there is one). Textures are uploaded on
// first use and again when their revision changes; copies of textures that died are freed at
// the end of a frame. Premultiplied blending needs a renderer with custom blend modes (OpenGL,
// GLES, Direct3D, Metal); on SDL's own software renderer, which lacks them, frames are drawn by
// rt::SoftwareRenderer and shown as one texture, so the picture is the same.
class SdlRenderer final : public Renderer {
public:
    // Takes over the renderer (destroys it with itself).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool Premultiplied() const { return m_premultiplied; }
    SDL_Renderer* Native() const { return m_renderer; }

    glm::ivec2 OutputSize() const override;
    void BeginFrame(const Color& clear) override;
    void Submit(const DrawList& list) override;
    std::optional<RgbImage> Capture(const RectInt& area) override;
    void EndFrame() override;
    void SetDamage(std::span<const RectInt> rects) override {
        if (m_software) m_software->SetDamage(rects);
    }
    // The GPU's back buffer is not kept between frames; the software frame is.
    uint64_t FrameStamp() const override { return m_software ? m_software->FrameStamp() : 0; }

private:
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        uint32_t revision = 0;
    };
    SDL_Texture* Upload(const std::shared_ptr<const Texture>& texture);

    SDL_Renderer* m_renderer;
    bool m_premultiplied = false;
    std::unique_ptr<SoftwareRenderer> m_software;  // when the GPU path cannot blend premultiplied
    SDL_Texture* m_softwareFrame = nullptr;
    int m_blend = 0;  // SDL_BlendMode
    std::unordered_map<uint64_t, Uploaded> m_textures;
};

}  // namespace rt::sdl
