#include "runtime/render/software_renderer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "runtime/render/render_workers.h"
#include "runtime/render/triangle_rasterizer.h"

namespace rt {
namespace {
// A band of a phone-sized frame stays in the core's cache while everything over it is drawn,
// and threads taking bands in turn even out bands of uneven work.
constexpr int kBandRows = 64;
// Lists smaller than this, or damage smaller than this many pixels, are not worth waking the
// workers for (a hop of a badge is a few bands of a few dozen pixels).
constexpr size_t kMinTrianglesForThreads = 64;
constexpr long long kMinPixelsForThreads = 256 * 256;

std::atomic<uint64_t> g_stamps{0};

// Whether the list starts with two triangles of one opaque colour that tile a rectangle over the
// whole frame, so a clear beneath them would never show. Each must use three of the rectangle's
// corners and leave out the opposite one of the other's.
bool StartsWithOpaqueCover(const DrawList& list, int w, int h) {
    if (list.Commands().empty()) return false;
    const DrawCommand& cmd = list.Commands().front();
    const RectInt& clip = cmd.clip;
    if (cmd.texture || cmd.indexCount < 6 || cmd.firstIndex + 6 > list.Indices().size()) return false;
    if (clip.x > 0 || clip.y > 0 || clip.XMax() < w || clip.YMax() < h) return false;
    const Vertex* v[6];
    for (int i = 0; i < 6; ++i) {
        uint32_t index = list.Indices()[cmd.firstIndex + uint32_t(i)];
        if (index >= list.Vertices().size()) return false;
        v[i] = &list.Vertices()[index];
    }
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const Vertex* p : v) {
        if (p->color != v[0]->color) return false;
        x0 = std::min(x0, p->position.x);
        x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y);
        y1 = std::max(y1, p->position.y);
    }
    if ((v[0]->color >> 24) != 255 || !(x0 <= 0 && y0 <= 0 && x1 >= float(w) && y1 >= float(h))) return false;
    int corners[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 p = v[i]->position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
        corners[i / 3] |= 1 << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
    }
    auto leftOut = [](int mask) { return mask == 0b1110 ? 0 : mask == 0b1101 ? 1 : mask == 0b1011 ? 2 : mask == 0b0111 ? 3 : -1; };
    int a = leftOut(corners[0]), b = leftOut(corners[1]);
    return a >= 0 && b >= 0 && (a ^ b) == 3;
}
}  // namespace

SoftwareRenderer::SoftwareRenderer(glm::ivec2 size, int threads)
    : m_frame(std::max(1, size.x), std::max(1, size.y)), m_target(m_frame) {
#ifdef __EMSCRIPTEN__
    threads = 1;  // the browser build has no threads: bands are drawn in turn on the caller's
#else
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
#endif
    m_threads = threads;
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::Resize(glm::ivec2 size) {
    if (!m_borrowed && size == OutputSize()) return;
    m_frame = Image(std::max(1, size.x), std::max(1, size.y));
    m_target = m_frame;
    m_borrowed = false;
    m_stamp = 0;
    m_partial = false;
}

void SoftwareRenderer::DrawInto(ImageView target, bool kept) {
    if (kept && m_borrowed && target == m_target) return;
    m_frame = Image();
    m_target = target;
    m_borrowed = true;
    m_stamp = 0;
    m_partial = false;
}

void SoftwareRenderer::SetDamage(std::span<const RectInt> rects) {
    m_partial = true;
    m_regions.clear();
    const RectInt frame{0, 0, m_target.Width(), m_target.Height()};
    for (const RectInt& r : rects)
        if (RectInt c = r.Intersect(frame); !c.Empty()) m_regions.push_back(c);
}

const Image& SoftwareRenderer::Frame() const {
    FlushClear();
    return m_frame;
}

void SoftwareRenderer::BeginFrame(const Color& clear) {
    // Cleared band by band with the first list drawn, while the band is in cache.
    m_clear = PackPremultiplied(clear);
    // Damage holds against the picture kept; without one (new, resized) everything is drawn.
    if (!m_partial || m_stamp == 0) m_regions.assign(1, RectInt{0, 0, m_target.Width(), m_target.Height()});
    m_partial = false;
    CutTasks();
    if (++m_frames % 256 == 0) std::erase_if(m_extents, [](const auto& e) { return e.second.texture.expired(); });
}

const TexelExtents* SoftwareRenderer::ExtentsFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->Pixels().Empty()) return nullptr;
    auto it = m_extents.find(texture->Id());
    if (it == m_extents.end())
        it = m_extents.emplace(texture->Id(), CachedExtents{texture, texture->Revision(), TexelExtents(texture->Pixels())})
                 .first;
    else if (it->second.revision != texture->Revision())
        it->second = CachedExtents{texture, texture->Revision(), TexelExtents(texture->Pixels())};
    return &it->second.extents;
}

void SoftwareRenderer::CutTasks() {
    m_tasks.clear();
    for (const RectInt& r : m_regions)
        for (int y = r.y; y < r.YMax();) {
            // Cut on the band grid, so a band of damage is drawn as in a full frame.
            const int end = std::min(r.YMax(), (y / kBandRows + 1) * kBandRows);
            m_tasks.push_back({r.x, y, r.width, end - y});
            y = end;
        }
}

void SoftwareRenderer::ClearRect(const RectInt& r, uint32_t color) const {
    if (r.x == 0 && size_t(r.width) == m_target.stride) {
        std::fill(m_target.Row(r.y), m_target.Row(r.y) + size_t(r.width) * r.height, color);
        return;
    }
    for (int y = r.y; y < r.YMax(); ++y) std::fill(m_target.Row(y) + r.x, m_target.Row(y) + r.XMax(), color);
}

void SoftwareRenderer::FlushClear() const {
    if (!m_clear) return;
    for (const RectInt& r : m_regions) ClearRect(r, *m_clear);
    m_clear.reset();
}

void SoftwareRenderer::EndFrame() {
    FlushClear();
    m_drawn = m_regions;
    m_stamp = ++g_stamps;
}

void SoftwareRenderer::MakePendingTextures(const DrawList& list) {
    // Rasters first drawn in this list (a sprite at a new size) are made here, side by side.
    std::vector<const Texture*> pending;
    for (const DrawCommand& cmd : list.Commands())
        if (cmd.texture && cmd.texture->Pending() && std::find(pending.begin(), pending.end(), cmd.texture.get()) == pending.end())
            pending.push_back(cmd.texture.get());
    if (pending.size() > 1 && m_threads > 1) {
        if (!m_workers) m_workers = std::make_unique<RenderWorkers>(m_threads - 1);
        m_workers->Run(int(pending.size()), [&](int i) { pending[size_t(i)]->Pixels(); });
    }
    // One alone, or any left: made by the first look at its pixels.
}

void SoftwareRenderer::Submit(const DrawList& list) {
    if (m_clear && StartsWithOpaqueCover(list, m_target.Width(), m_target.Height())) m_clear.reset();
    MakePendingTextures(list);
    m_commandExtents.clear();
    for (const DrawCommand& cmd : list.Commands()) m_commandExtents.push_back(ExtentsFor(cmd.texture));
    if (m_regions.empty()) {  // drawn without BeginFrame
        m_regions.assign(1, RectInt{0, 0, m_target.Width(), m_target.Height()});
        CutTasks();
    }
    const int tasks = int(m_tasks.size());
    auto task = [&](int t) { DrawBand(list, m_tasks[size_t(t)]); };
    long long pixels = 0;
    for (const RectInt& r : m_tasks) pixels += (long long)r.width * r.height;
    if (m_threads > 1 && tasks > 1 && list.Indices().size() / 3 >= kMinTrianglesForThreads &&
        pixels >= kMinPixelsForThreads) {
        if (!m_workers) m_workers = std::make_unique<RenderWorkers>(m_threads - 1);
        m_workers->Run(tasks, task);
    } else {
        for (int t = 0; t < tasks; ++t) task(t);
    }
    m_clear.reset();
}

void SoftwareRenderer::DrawBand(const DrawList& list, const RectInt& band) {
    if (m_clear) ClearRect(band, *m_clear);
    auto vertices = list.Vertices();
    auto indices = list.Indices();
    const float top = float(band.y) - 1, bottom = float(band.YMax()) + 1;
    for (size_t k = 0; k < list.Commands().size(); ++k) {
        const DrawCommand& cmd = list.Commands()[k];
        const RectInt clip = cmd.clip.Intersect(band);
        if (clip.Empty()) continue;
        const float left = float(clip.x) - 1, right = float(clip.XMax()) + 1;
        const Texture* texture = cmd.texture.get();
        uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, uint32_t(indices.size()));
        for (uint32_t i = cmd.firstIndex; i + 2 < end; i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Most triangles miss a band; a rough test on the rows spares their setup.
            float ya = vertices[a].position.y, yb = vertices[b].position.y, yc = vertices[c].position.y;
            if ((ya < top && yb < top && yc < top) || (ya > bottom && yb > bottom && yc > bottom)) continue;
            float xa = vertices[a].position.x, xb = vertices[b].position.x, xc = vertices[c].position.x;
            if ((xa < left && xb < left && xc < left) || (xa > right && xb > right && xc > right)) continue;
            // A quad (a b c, a c d) that is a rectangle is drawn in one pass over its rows.
            if (i + 5 < end && indices[i + 3] == a && indices[i + 4] == c && indices[i + 5] < vertices.size() &&
                TriangleRasterizer::DrawRectangle(m_target, clip, vertices[a], vertices[b], vertices[c],
                                                  vertices[indices[i + 5]], texture, m_commandExtents[k])) {
                i += 3;
                continue;
            }
            TriangleRasterizer::Draw(m_target, clip, vertices[a], vertices[b], vertices[c], texture, m_commandExtents[k]);
        }
    }
}

std::optional<RgbImage> SoftwareRenderer::Capture(const RectInt& area) {
    FlushClear();
    RectInt r = area.Intersect({0, 0, m_target.Width(), m_target.Height()});
    if (r.Empty()) return std::nullopt;
    RgbImage out{r.width, r.height, std::vector<uint8_t>(size_t(r.width) * r.height * 3)};
    uint8_t* d = out.pixels.data();
    for (int y = r.y; y < r.YMax(); ++y) {
        const uint32_t* s = m_target.Row(y) + r.x;
        for (int x = 0; x < r.width; ++x, d += 3) {
            d[0] = uint8_t(s[x]);
            d[1] = uint8_t(s[x] >> 8);
            d[2] = uint8_t(s[x] >> 16);
        }
    }
    return out;
}

}  // namespace rt
