#include "runtime/render/software_renderer.h"

#include <algorithm>
#include <thread>

#include "runtime/render/render_workers.h"
#include "runtime/render/triangle_rasterizer.h"

namespace rt {
namespace {
// Lists smaller than this, or frames shorter, are not worth waking the workers for.
constexpr size_t kMinTrianglesForBands = 64;
constexpr int kMinBandRows = 32;
constexpr int kBandsPerThread = 4;  // uneven bands even out when threads take them in turn
}  // namespace

SoftwareRenderer::SoftwareRenderer(glm::ivec2 size, int threads) : m_frame(std::max(1, size.x), std::max(1, size.y)) {
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    m_threads = threads;
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::Resize(glm::ivec2 size) {
    if (size != OutputSize()) m_frame = Image(std::max(1, size.x), std::max(1, size.y));
}

void SoftwareRenderer::BeginFrame(const Color& clear) {
    uint32_t c = PackPremultiplied(clear);
    std::fill(m_frame.Data(), m_frame.Data() + size_t(m_frame.Width()) * m_frame.Height(), c);
}

void SoftwareRenderer::Submit(const DrawList& list) {
    const int w = m_frame.Width(), h = m_frame.Height();
    int bands = 1;
    if (m_threads > 1 && list.Indices().size() / 3 >= kMinTrianglesForBands && h >= 2 * kMinBandRows)
        bands = std::min(m_threads * kBandsPerThread, h / kMinBandRows);
    if (bands == 1) return DrawBand(list, {0, 0, w, h});
    if (!m_workers) m_workers = std::make_unique<RenderWorkers>(m_threads - 1);
    m_workers->Run(bands, [&](int b) {
        int y0 = h * b / bands, y1 = h * (b + 1) / bands;
        DrawBand(list, {0, y0, w, y1 - y0});
    });
}

void SoftwareRenderer::DrawBand(const DrawList& list, const RectInt& band) {
    auto vertices = list.Vertices();
    auto indices = list.Indices();
    for (const DrawCommand& cmd : list.Commands()) {
        const RectInt clip = cmd.clip.Intersect(band);
        if (clip.Empty()) continue;
        const Texture* texture = cmd.texture.get();
        uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, uint32_t(indices.size()));
        for (uint32_t i = cmd.firstIndex; i + 2 < end; i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            TriangleRasterizer::Draw(m_frame, clip, vertices[a], vertices[b], vertices[c], texture);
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
