#pragma once
#include "runtime/render/image.h"
#include "runtime/render/renderer.h"

namespace rt {

// Draws frames into memory. Single-threaded; a frame of the size of a phone screen is a few
// milliseconds (see bench/render_bench.cpp).
class SoftwareRenderer final : public Renderer {
public:
    explicit SoftwareRenderer(glm::ivec2 size);
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void Resize(glm::ivec2 size);
    const Image& Frame() const { return m_frame; }

    glm::ivec2 OutputSize() const override { return {m_frame.Width(), m_frame.Height()}; }
    void BeginFrame(const Color& clear) override;
    void Submit(const DrawList& list) override;
    std::optional<RgbImage> Capture(const RectInt& area) override;
    void EndFrame() override {}

private:
    Image m_frame;
};

}  // namespace rt
