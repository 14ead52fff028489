/*
 * Records drawing calls as pixel-space triangles, grouped into commands by texture and clip. Each
 * Add call takes the current transform, camera, clip and opacity, bakes them into vertices and
 * commands, and leaves that state out of the record, so later state changes affect only later
 * calls. Around the geometry, CommandFor comes first, then BeginItem, the vertices and indices,
 * the command's index count and finally EndItem, which hashes what was added. The per-item arrays
 * grow in step, which lets AppendItems and ReplaceItems move finished items between lists without
 * transforming them again.
 */
#include "runtime/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/render/hash_mix.h"
#include "runtime/render/text_layout.h"

namespace rt {

DrawList::DrawList(glm::ivec2 framePixels) { Clear(framePixels); }

// The counter is shared by all lists, so no two calls get the same value, even from different
// threads, and the first is 1. Relaxed order is enough because only uniqueness matters.
uint64_t DrawList::Stamp::Next() {
    static std::atomic<uint64_t> stamps{0};
    return stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void DrawList::Clear(glm::ivec2 framePixels) {
    m_frame = framePixels;
    m_generation.value = Stamp::Next();
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_itemStarts.clear();
    m_itemVertices.clear();
    m_itemShapes.clear();
    // Has to follow the assignment of m_frame, from which the camera and base clip are built.
    ResetState();
}

// Leaves recorded geometry alone. The single base entry in each stack is what the back() calls
// elsewhere rely on, and the pop methods refuse to remove it.
void DrawList::ResetState() {
    m_camera = Camera::PixelPerfect(m_frame);
    m_transform = glm::mat3(1.0f);
    m_clips.assign(1, RectInt{0, 0, m_frame.x, m_frame.y});
    m_opacities.assign(1, 1.0f);
    UpdateMatrix();
}

// Overwrites items [first, end) with those of `with`, in place. Nothing is written until each item
// has passed the checks, so a false return leaves the list as it was. Only vertices and shapes are
// copied; indices and commands stay, which is why both sides must agree on vertex count, relative
// indices, texture and clip.
bool DrawList::ReplaceItems(size_t first, size_t end, const DrawList& with) {
    if (end > ItemCount() || first > end || end - first != with.ItemCount()) return false;
    // An item ends where the next begins, and the last one ends with the array.
    const auto vertexEnd = [](const DrawList& l, size_t k) {
        return k < l.ItemCount() ? l.m_itemVertices[k] : uint32_t(l.m_vertices.size());
    };
    const auto indexEnd = [](const DrawList& l, size_t k) {
        return k < l.ItemCount() ? l.m_itemStarts[k] : uint32_t(l.m_indices.size());
    };
    // The command holding an index, found by walking on from the last one.
    const auto commandAt = [](const DrawList& l, size_t& c, uint32_t index) -> const DrawCommand* {
        while (c < l.m_commands.size() && l.m_commands[c].firstIndex + l.m_commands[c].indexCount <= index) ++c;
        return c < l.m_commands.size() ? &l.m_commands[c] : nullptr;
    };
    size_t c = 0, wc = 0;
    if (first < ItemCount()) {
        const uint32_t i0 = m_itemStarts[first];
        auto it = std::upper_bound(m_commands.begin(), m_commands.end(), i0,
                                   [](uint32_t i, const DrawCommand& cmd) { return i < cmd.firstIndex; });
        // upper_bound lands just past the command that holds i0, so the walk starts one back, or
        // at 0 when there is none before it.
        c = size_t(std::max<std::ptrdiff_t>(0, (it - m_commands.begin()) - 1));
    }
    for (size_t k = 0; k < with.ItemCount(); ++k) {
        const size_t mine = first + k;
        const uint32_t v0 = m_itemVertices[mine], v1 = vertexEnd(*this, mine + 1);
        const uint32_t w0 = with.m_itemVertices[k], w1 = vertexEnd(with, k + 1);
        const uint32_t i0 = m_itemStarts[mine], i1 = indexEnd(*this, mine + 1);
        const uint32_t j0 = with.m_itemStarts[k], j1 = indexEnd(with, k + 1);
        // Empty items are refused too, as they have no command to compare.
        if (v1 - v0 != w1 - w0 || i1 - i0 != j1 - j0 || i1 <= i0) return false;
        // Indices are compared relative to each item's first vertex: 42 with v0 = 40 equals 7 with
        // w0 = 5.
        for (uint32_t i = 0; i < i1 - i0; ++i)
            if (m_indices[i0 + i] - v0 != with.m_indices[j0 + i] - w0) return false;
        const DrawCommand* a = commandAt(*this, c, i0);
        const DrawCommand* b = commandAt(with, wc, j0);
        // The item must lie wholly in one command on both sides, of the same texture and clip.
        if (!a || !b || a->texture != b->texture || a->clip != b->clip || a->firstIndex > i0 ||
            a->firstIndex + a->indexCount < i1 || b->firstIndex > j0 || b->firstIndex + b->indexCount < j1)
            return false;
    }
    if (with.ItemCount() == 0) return true;
    const uint32_t v0 = m_itemVertices[first];
    // One copy covers the whole range, since the counts were found equal item by item and items
    // lie back to back.
    std::copy(with.m_vertices.begin() + with.m_itemVertices[0], with.m_vertices.end(), m_vertices.begin() + v0);
    std::copy(with.m_itemShapes.begin(), with.m_itemShapes.end(), m_itemShapes.begin() + std::ptrdiff_t(first));
    return true;
}

void DrawList::SetCamera(const Camera& camera) {
    m_camera = camera;
    UpdateMatrix();
}

void DrawList::SetTransform(const glm::mat3& localToWorld) {
    m_transform = localToWorld;
    UpdateMatrix();
}

void DrawList::UpdateMatrix() {
    // glm is column-major: m[column][row].
    float ppu = m_camera.PixelsPerUnit();
    // The matrix form of Camera::WorldToScreen: scale, flip y, then move the camera position to
    // the middle of the viewport. It is applied after m_transform, so points go from local to
    // world to pixels.
    glm::vec2 c = m_camera.Position();
    glm::mat3 worldToPixels(1.0f);
    worldToPixels[0][0] = ppu;
    worldToPixels[1][1] = -ppu;
    worldToPixels[2][0] = -c.x * ppu + m_camera.Viewport().x * 0.5f;
    worldToPixels[2][1] = c.y * ppu + m_camera.Viewport().y * 0.5f;
    m_toPixels = worldToPixels * m_transform;
}

glm::vec2 DrawList::ToPixels(glm::vec2 p) const {
    return {m_toPixels[0][0] * p.x + m_toPixels[1][0] * p.y + m_toPixels[2][0],
            m_toPixels[0][1] * p.x + m_toPixels[1][1] * p.y + m_toPixels[2][1]};
}

glm::vec2 DrawList::PixelScale() const {
    // The lengths of the two matrix columns: how many pixels one local unit covers along x and
    // along y, whatever the rotation.
    return {std::hypot(m_toPixels[0][0], m_toPixels[0][1]), std::hypot(m_toPixels[1][0], m_toPixels[1][1])};
}

bool DrawList::AxisAligned() const {
    const glm::vec2 s = PixelScale();
    // The tolerance is relative to the scale, so rounding left by a rotation does not count. A
    // quarter turn is reported as not aligned, because its x axis runs along pixel y.
    return std::abs(m_toPixels[0][1]) <= s.x * 1e-5f && std::abs(m_toPixels[1][0]) <= s.y * 1e-5f;
}

// The rectangle goes through the camera only; the current transform is not applied to it.
void DrawList::PushClip(const Rect& world) { PushClipPixels(m_camera.WorldToScreenRect(world)); }

// Intersecting with the top entry means a nested clip can only shrink. If the result is empty, the
// Add calls return without recording.
void DrawList::PushClipPixels(const RectInt& pixels) { m_clips.push_back(m_clips.back().Intersect(pixels)); }

void DrawList::PopClip() {
    if (m_clips.size() > 1) m_clips.pop_back();
}

// Stores the product, so the top entry is the full opacity: 0.5 inside 0.5 gives 0.25.
void DrawList::PushOpacity(float opacity) { m_opacities.push_back(m_opacities.back() * std::clamp(opacity, 0.0f, 1.0f)); }

void DrawList::PopOpacity() {
    if (m_opacities.size() > 1) m_opacities.pop_back();
}

// Call it before the item's first index is added, since the current index count becomes the item's
// start.
void DrawList::BeginItem(uint32_t firstVertex) {
    m_itemStarts.push_back(static_cast<uint32_t>(m_indices.size()));
    m_itemVertices.push_back(firstVertex);
}

// Call it once all of the item's indices are in, because it reads from the item's start to the end
// of the array. It hashes the vertices the indices lead to, not the indices themselves, so the
// same picture gets the same hash wherever it sits in a list. With no usable vertex the bounds
// stay infinite, which DamageTracker::ItemAt checks for.
void DrawList::EndItem() {
    // Hashed once here rather than by whoever compares frames, so an item handed on from an
    // earlier list (AppendItems) brings its hash along.
    HashMix h;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = m_itemStarts.back(); i < m_indices.size(); ++i) {
        const uint32_t index = m_indices[i];
        if (index >= m_vertices.size()) continue;
        const Vertex& v = m_vertices[index];
        h.Add(v.position.x);
        h.Add(v.position.y);
        h.Add(v.uv.x);
        h.Add(v.uv.y);
        h.Add(uint64_t(v.color));
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    m_itemShapes.push_back({h.h, x0, y0, x1, y1});
}

// Copies finished items, already in pixels, so this list's camera, transform, clip and opacity do
// not touch them. Offsets are rebased to the new place and the source's hashes are kept. An `end`
// past the last item is cut back, and an empty range does nothing.
void DrawList::AppendItems(const DrawList& from, size_t first, size_t end) {
    end = std::min(end, from.ItemCount());
    if (first >= end) return;
    const auto vertexEnd = [&](size_t k) { return k < from.ItemCount() ? from.m_itemVertices[k] : uint32_t(from.m_vertices.size()); };
    const auto indexEnd = [&](size_t k) { return k < from.ItemCount() ? from.m_itemStarts[k] : uint32_t(from.m_indices.size()); };
    const uint32_t v0 = from.m_itemVertices[first], v1 = vertexEnd(end);
    const uint32_t i0 = from.m_itemStarts[first], i1 = indexEnd(end);
    const uint32_t vbase = static_cast<uint32_t>(m_vertices.size());
    const uint32_t ibase = static_cast<uint32_t>(m_indices.size());
    const size_t items = m_itemStarts.size();
    m_vertices.insert(m_vertices.end(), from.m_vertices.begin() + v0, from.m_vertices.begin() + v1);
    // Sized first and written through pointers: a canvas hands on thousands of items a frame.
    m_indices.resize(ibase + (i1 - i0));
    m_itemStarts.resize(items + (end - first));
    m_itemVertices.resize(items + (end - first));
    const auto rebase = [](const uint32_t* src, size_t n, uint32_t from0, uint32_t to0, uint32_t* dst) {
        // Shifts from the source's base to this list's: with from0 = 8 and to0 = 100, a source
        // index of 10 becomes 102.
        for (size_t i = 0; i < n; ++i) dst[i] = src[i] - from0 + to0;
    };
    rebase(from.m_indices.data() + i0, i1 - i0, v0, vbase, m_indices.data() + ibase);
    rebase(from.m_itemStarts.data() + first, end - first, i0, ibase, m_itemStarts.data() + items);
    rebase(from.m_itemVertices.data() + first, end - first, v0, vbase, m_itemVertices.data() + items);
    m_itemShapes.insert(m_itemShapes.end(), from.m_itemShapes.begin() + std::ptrdiff_t(first),
                        from.m_itemShapes.begin() + std::ptrdiff_t(end));
    // The commands the range runs through, cut to it; one that continues the last one here
    // (same texture and clip) extends it, as CommandFor would have.
    auto c = std::upper_bound(from.m_commands.begin(), from.m_commands.end(), i0,
                              [](uint32_t i, const DrawCommand& cmd) { return i < cmd.firstIndex; });
    // Steps back to the command that contains i0, which may have begun before the range.
    if (c != from.m_commands.begin()) --c;
    for (; c != from.m_commands.end() && c->firstIndex < i1; ++c) {
        // Keeps only the overlap. For a command over indices 0 to 18 and a range of 6 to 12, with
        // ibase 30, six indices are added at 30.
        const uint32_t lo = std::max(i0, c->firstIndex), hi = std::min(i1, c->firstIndex + c->indexCount);
        if (hi <= lo) continue;
        const uint32_t at = ibase + (lo - i0);
        if (m_commands.empty() || m_commands.back().texture != c->texture || m_commands.back().clip != c->clip ||
            m_commands.back().firstIndex + m_commands.back().indexCount != at)
            m_commands.push_back({c->texture, c->clip, at, 0});
        m_commands.back().indexCount += hi - lo;
    }
}

// Returns the last command if texture and clip still match, else opens one at the current end of
// the indices. It must therefore run before the indices are added, and the caller raises
// indexCount itself. The reference holds only until another command is pushed.
DrawCommand& DrawList::CommandFor(const std::shared_ptr<const Texture>& requested) {
    // Plain colour needs no sampling; both renderers draw a null texture as white.
    static const std::shared_ptr<const Texture> none;
    const auto& texture = requested == Texture::White() ? none : requested;
    const RectInt& clip = m_clips.back();
    if (m_commands.empty() || m_commands.back().texture != texture || m_commands.back().clip != clip)
        m_commands.push_back({texture, clip, static_cast<uint32_t>(m_indices.size()), 0});
    return m_commands.back();
}

namespace {
uint32_t ScaleColor(uint32_t c, float opacity) {
    if (opacity >= 1.0f) return c;
    // Fixed point in 256ths: opacity 0.5 gives k = 128, turning a channel of 200 into 100. All
    // four channels are scaled because the colour is premultiplied.
    uint32_t k = static_cast<uint32_t>(opacity * 256.0f + 0.5f);
    auto s = [k](uint32_t v) { return (v * k) >> 8; };
    return s(c & 0xFF) | (s((c >> 8) & 0xFF) << 8) | (s((c >> 16) & 0xFF) << 16) | (s(c >> 24) << 24);
}
}  // namespace

// Indices count from the mesh's own first vertex and are shifted by `base`. Vertex colours are
// expected to be premultiplied already, so opacity is the only thing multiplied in.
void DrawList::AddMesh(const std::shared_ptr<const Texture>& texture, std::span<const Vertex> vertices,
                       std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3 || m_clips.back().Empty() || Opacity() <= 0) return;
    DrawCommand& cmd = CommandFor(texture);
    uint32_t base = static_cast<uint32_t>(m_vertices.size());
    BeginItem(base);
    float opacity = Opacity();
    for (const Vertex& v : vertices) m_vertices.push_back({ToPixels(v.position), v.uv, ScaleColor(v.color, opacity)});
    // Leftover indices that form no whole triangle are dropped: 7 become 6.
    size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; ++i) m_indices.push_back(base + indices[i]);
    cmd.indexCount += static_cast<uint32_t>(whole);
    EndItem();
}

// Takes corners already in pixels and a packed colour with opacity included, and applies neither
// again. The callers check for an empty clip and an invisible colour first.
void DrawList::QuadPixels(const std::shared_ptr<const Texture>& texture, const glm::vec2 (&p)[4], const Rect& uv,
                          uint32_t color) {
    DrawCommand& cmd = CommandFor(texture);
    uint32_t base = static_cast<uint32_t>(m_vertices.size());
    BeginItem(base);
    // Corners are bottom-left, bottom-right, top-right, top-left; uv y grows downwards.
    m_vertices.push_back({p[0], {uv.x, uv.YMax()}, color});
    m_vertices.push_back({p[1], {uv.XMax(), uv.YMax()}, color});
    m_vertices.push_back({p[2], {uv.XMax(), uv.y}, color});
    m_vertices.push_back({p[3], {uv.x, uv.y}, color});
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + i);
    cmd.indexCount += 6;
    EndItem();
}

void DrawList::AddQuad(const std::shared_ptr<const Texture>& texture, const glm::vec2 (&corners)[4], const Rect& uv,
                       const Color& color) {
    uint32_t packed = PackPremultiplied(color, Opacity());
    // Zero means that all four premultiplied bytes rounded to nothing, so the quad would add
    // nothing to the picture.
    if (packed == 0 || m_clips.back().Empty()) return;
    glm::vec2 p[4] = {ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
    QuadPixels(texture, p, uv, packed);
}

void DrawList::AddRect(const Rect& r, const Color& color) {
    glm::vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    AddQuad(nullptr, corners, Rect{0, 0, 1, 1}, color);
}

namespace {
Rect SpriteUv(const Sprite& s, float x0, float y0, float x1, float y1) {
    // Pixel offsets inside the sprite rectangle (y down) to normalised uv.
    float tw = float(s.texture->Width()), th = float(s.texture->Height());
    // A 16 x 16 sprite at x = 32, y = 0 in a 64 x 64 texture gives x 0.5, y 0 and a size of 0.25
    // each way.
    return {(s.rect.x + x0) / tw, (s.rect.y + y0) / th, (x1 - x0) / tw, (y1 - y0) / th};
}
}  // namespace

void DrawList::AddSprite(const Sprite& sprite, const Rect& r, const Color& color) {
    // Without a valid sprite the area is still filled, in plain colour.
    if (!sprite.Valid()) {
        AddRect(r, color);
        return;
    }
    glm::vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    AddQuad(sprite.texture, corners, SpriteUv(sprite, 0, 0, float(sprite.rect.width), float(sprite.rect.height)),
            color);
}

// Cuts the sprite into a 3 x 3 grid whose corners keep their size while the edges and middle
// stretch to fill `r`. borderScale changes only the drawn border; the texture is cut at the
// unscaled border. Each piece becomes an item of its own.
void DrawList::AddSlicedSprite(const Sprite& sprite, const Rect& r, const Color& color, float borderScale) {
    if (!sprite.Valid() || !sprite.Sliced()) {
        AddSprite(sprite, r, color);
        return;
    }
    uint32_t packed = PackPremultiplied(color, Opacity());
    if (packed == 0 || m_clips.back().Empty()) return;
    // Local border sizes; shrink both sides in proportion when they do not fit.
    float l = sprite.border.x * borderScale, b = sprite.border.y * borderScale;
    float rr = sprite.border.z * borderScale, t = sprite.border.w * borderScale;
    // Borders of 20 and 20 in a width of 30 get k = 0.75 and become 15 each, leaving no middle.
    // The sum check avoids dividing by zero.
    if (l + rr > r.width && l + rr > 0) { float k = r.width / (l + rr); l *= k; rr *= k; }
    if (b + t > r.height && b + t > 0) { float k = r.height / (b + t); b *= k; t *= k; }
    float xs[4] = {r.x, r.x + l, r.XMax() - rr, r.XMax()};
    float ys[4] = {r.y, r.y + b, r.YMax() - t, r.YMax()};
    float w = float(sprite.rect.width), h = float(sprite.rect.height);
    // Texture pixel columns/rows (rows from the top).
    float us[4] = {0, sprite.border.x, w - sprite.border.z, w};
    // Runs from the bottom of the sprite to its top to match ys, though texture rows count
    // downwards; that is why vs[j + 1] is passed below as the smaller row.
    float vs[4] = {h, h - sprite.border.y, sprite.border.w, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips pieces without area, such as those of a zero border or a middle squeezed out.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            glm::vec2 p[4] = {ToPixels({xs[i], ys[j]}), ToPixels({xs[i + 1], ys[j]}), ToPixels({xs[i + 1], ys[j + 1]}),
                              ToPixels({xs[i], ys[j + 1]})};
            QuadPixels(sprite.texture, p, SpriteUv(sprite, us[i], vs[j + 1], us[i + 1], vs[j]), packed);
        }
    }
}

void DrawList::AddText(const TextLayout& text, const Color& color) {
    uint32_t packed = PackPremultiplied(color, Opacity());
    if (packed == 0 || text.glyphs.empty() || m_clips.back().Empty()) return;
    const Rect& first = text.glyphs.front().local;
    glm::vec2 anchor = ToPixels({first.x, first.YMax()});
    // Moves the first glyph's top-left corner onto a whole pixel: an anchor of (10.25, 20.75)
    // gives (-0.25, 0.25). All glyphs share this one offset, so their spacing is untouched;
    // rounding each by itself would make it uneven.
    glm::vec2 snap = glm::vec2(std::round(anchor.x), std::round(anchor.y)) - anchor;
    for (const TextLayout::Glyph& g : text.glyphs) {
        const Rect& r = g.local;
        glm::vec2 p[4] = {ToPixels({r.x, r.y}) + snap, ToPixels({r.XMax(), r.y}) + snap,
                          ToPixels({r.XMax(), r.YMax()}) + snap, ToPixels({r.x, r.YMax()}) + snap};
        // Each glyph is its own item, and a change of page from one glyph to the next starts a new
        // command.
        QuadPixels(g.page, p, g.uv, packed);
    }
}

}  // namespace rt
