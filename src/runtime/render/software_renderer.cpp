#include "runtime/render/software_renderer.h"

#include <algorithm>

#include "runtime/render/triangle_rasterizer.h"

namespace rt {

SoftwareRenderer::SoftwareRenderer(glm::ivec2 size) : m_frame(std::max(1, size.x), std::max(1, size.y)) {}

void SoftwareRenderer::Resize(glm::ivec2 size) {
    if (size != OutputSize()) m_frame = Image(std::max(1, size.x), std::max(1, size.y));
}

void SoftwareRenderer::BeginFrame(const Color& clear) {
    uint32_t c = PackPremultiplied(clear);
    std::fill(m_frame.Data(), m_frame.Data() + size_t(m_frame.Width()) * m_frame.Height(), c);
}

void SoftwareRenderer::Submit(const DrawList& list) {
    auto vertices = list.Vertices();
    auto indices = list.Indices();
    for (const DrawCommand& cmd : list.Commands()) {
        const Texture* texture = cmd.texture.get();
        uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, uint32_t(indices.size()));
        for (uint32_t i = cmd.firstIndex; i + 2 < end; i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            TriangleRasterizer::Draw(m_frame, cmd.clip, vertices[a], vertices[b], vertices[c], texture);
        }
    }
}

std::optional<RgbImage> SoftwareRenderer::Capture(const RectInt& area) {
    RectInt r = area.Intersect({0, 0, m_frame.Width(), m_frame.Height()});
    if (r.Empty()) return std::nullopt;
    RgbImage out{r.width, r.height, std::vector<uint8_t>(size_t(r.width) * r.height * 3)};
    uint8_t* d = out.pixels.data();
    for (int y = r.y; y < r.YMax(); ++y) {
        const uint32_t* s = m_frame.Row(y) + r.x;
        for (int x = 0; x < r.width; ++x, d += 3) {
            d[0] = uint8_t(s[x]);
            d[1] = uint8_t(s[x] >> 8);
            d[2] = uint8_t(s[x] >> 16);
        }
    }
    return out;
}

}  // namespace rt
