/*
 * Compares successive draw lists item by item and turns the differences into pixel rectangles.
 * Update collects a hash and bounds for each non-empty item, walks the old and new items side by
 * side, marks the cells under those without a partner and lets BuildRects merge the cells; the new
 * items then become m_last. UpdateChanged skips the walk and patches m_last in place, which works
 * only while item positions line up. Both size and clear the cell grid before calling Mark,
 * because Mark and BuildRects depend on it.
 */
#include "runtime/render/damage_tracker.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/draw_list.h"
#include "runtime/render/hash_mix.h"

namespace rt {
namespace {

// How far ahead an item is looked for when the two lists stop matching: enough to step over a
// piece's tiles that came or went, while a long miss costs little.
constexpr size_t kLookAhead = 48;

}  // namespace

// Zero can stand for "not found" because Update searches from i + 1 or j + 1, so a real hit is at
// least 1.
size_t DamageTracker::FindAhead(const std::vector<Item>& items, size_t from, uint64_t hash) {
    for (size_t k = from; k < std::min(items.size(), from + kLookAhead); ++k)
        if (items[k].hash == hash) return k;
    return 0;
}

DamageTracker::Item DamageTracker::ItemAt(const DrawList& list, size_t k, const DrawCommand& cmd) {
    const ItemShape& shape = list.ItemShapes()[k];
    const RectInt frame{0, 0, list.FramePixels().x, list.FramePixels().y};
    HashMix h;
    h.Add(cmd.texture ? cmd.texture->Id() : 0);
    h.Add(uint64_t(cmd.texture ? cmd.texture->Revision() : 0));
    // Going through uint32_t keeps a negative y from sign-extending over the half that holds x.
    h.Add((uint64_t(uint32_t(cmd.clip.x)) << 32) | uint32_t(cmd.clip.y));
    h.Add((uint64_t(uint32_t(cmd.clip.width)) << 32) | uint32_t(cmd.clip.height));
    h.Add(shape.hash);
    // Triangles touch only pixels whose centres they cover, all inside these whole pixels.
    RectInt bounds = cmd.clip.Intersect(frame);
    // An item whose indices reached no vertex has infinite extents; it keeps its whole visible
    // clip as bounds.
    if (std::isfinite(shape.x0) && std::isfinite(shape.y0) && std::isfinite(shape.x1) && std::isfinite(shape.y1)) {
        // Converting a float outside int's range is undefined, so the extents are clamped first;
        // the limit also keeps the width and height subtractions from overflowing.
        const float lim = 1 << 24;
        const int bx0 = int(std::floor(std::clamp(shape.x0, -lim, lim))), by0 = int(std::floor(std::clamp(shape.y0, -lim, lim)));
        const int bx1 = int(std::ceil(std::clamp(shape.x1, -lim, lim))), by1 = int(std::ceil(std::clamp(shape.y1, -lim, lim)));
        bounds = bounds.Intersect({bx0, by0, bx1 - bx0, by1 - by0});
    }
    return {h.h, bounds};
}

uint64_t DamageTracker::TextureSignature(const DrawList& list) {
    HashMix h;
    for (const DrawCommand& cmd : list.Commands()) {
        h.Add(cmd.texture ? cmd.texture->Id() : 0);
        h.Add(uint64_t(cmd.texture ? cmd.texture->Revision() : 0));
    }
    return h.h;
}

void DamageTracker::Collect(const DrawList& list) {
    m_now.clear();
    const auto starts = list.ItemStarts();
    const auto commands = list.Commands();
    const uint32_t indexCount = uint32_t(list.Indices().size());
    m_now.reserve(starts.size());
    // Item starts rise with k, so c only moves forward and one pass covers both lists.
    size_t c = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const uint32_t first = starts[k];
        const uint32_t end = std::min<uint32_t>(k + 1 < starts.size() ? starts[k + 1] : indexCount, indexCount);
        // Dropping an empty item leaves m_now shorter than the list, so UpdateChanged later sees a
        // size mismatch and falls back to Update.
        if (first >= end) continue;
        while (c < commands.size() && commands[c].firstIndex + commands[c].indexCount <= first) ++c;
        if (c >= commands.size()) break;
        m_now.push_back(ItemAt(list, k, commands[c]));
    }
}

void DamageTracker::Mark(const RectInt& r) {
    if (r.Empty()) return;
    // XMax is exclusive, hence the - 1: x = 20 with width 44 ends at 64 and marks columns 0 and 1,
    // not 2.
    const int c0 = std::max(0, r.x / kCell), c1 = std::min(m_cols - 1, (r.XMax() - 1) / kCell);
    const int r0 = std::max(0, r.y / kCell), r1 = std::min(m_rows - 1, (r.YMax() - 1) / kCell);
    for (int y = r0; y <= r1; ++y)
        for (int x = c0; x <= c1; ++x) m_cells[size_t(y) * size_t(m_cols) + size_t(x)] = 1;
}

void DamageTracker::BuildRects() {
    // Runs of damaged cells per row; a run that repeats the one above it extends that rectangle.
    m_rects.clear();
    size_t marked = 0;
    struct Open {
        int c0, c1, rect;
    };
    std::vector<Open> above, here;
    for (int y = 0; y < m_rows; ++y) {
        here.clear();
        const uint8_t* row = m_cells.data() + size_t(y) * size_t(m_cols);
        for (int x = 0; x < m_cols;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < m_cols && row[e]) ++e;
            marked += size_t(e - x);
            int rect = -1;
            // Both ends must agree. A run over columns 2 to 5 below one over 2 to 4 opens a new
            // rectangle, which keeps the rectangles disjoint.
            for (const Open& o : above)
                if (o.c0 == x && o.c1 == e) rect = o.rect;
            if (rect >= 0) {
                m_rects[size_t(rect)].height += kCell;
            } else {
                rect = int(m_rects.size());
                m_rects.push_back({x * kCell, y * kCell, (e - x) * kCell, kCell});
            }
            here.push_back({x, e, rect});
            x = e;
        }
        std::swap(above, here);
    }
    const RectInt frame{0, 0, m_frame.x, m_frame.y};
    // Most of the frame: one rectangle draws it with less overhead than many.
    if (marked * 10 >= size_t(m_cols) * size_t(m_rows) * 7) {
        // Reached at 70% of the cells: with a 60 x 34 grid, from 1428 of 2040.
        m_rects.assign(1, frame);
        m_everything = true;
        return;
    }
    // Edge cells can overhang the frame: at height 1080, 34 rows reach down to 1088, so the excess
    // is cut off.
    for (RectInt& r : m_rects) r = r.Intersect(frame);
}

const std::vector<RectInt>& DamageTracker::UpdateChanged(const DrawList& list, uint32_t background,
                                                         std::span<const std::pair<size_t, size_t>> changed,
                                                         bool everything) {
    // Items outside `changed` are not compared, so a texture or revision change among them would
    // go unnoticed without this signature.
    const uint64_t textures = TextureSignature(list);
    if (everything || !m_valid || list.FramePixels() != m_frame || background != m_background ||
        textures != m_textures || m_last.size() != list.ItemCount())
        return Update(list, background, everything);
    m_everything = false;
    m_rects.clear();
    m_cols = (m_frame.x + kCell - 1) / kCell;
    m_rows = (m_frame.y + kCell - 1) / kCell;
    m_cells.assign(size_t(m_cols) * size_t(m_rows), 0);
    bool any = false;
    const auto commands = list.Commands();
    const auto starts = list.ItemStarts();
    for (const auto& [first, end] : changed) {
        for (size_t k = first; k < end && k < m_last.size(); ++k) {
            // The command holding the item's first index is the last one starting at or before it,
            // one back from upper_bound.
            auto cmd = std::upper_bound(commands.begin(), commands.end(), starts[k],
                                        [](uint32_t i, const DrawCommand& c) { return i < c.firstIndex; });
            // Some of m_last may already be patched here; a full Update replaces it all, so that
            // does no harm.
            if (cmd == commands.begin()) return Update(list, background, true);
            const Item now = ItemAt(list, k, *(cmd - 1));
            if (now.hash == m_last[k].hash) continue;
            // The old place needs redrawing as well, or the item's previous picture would stay
            // there.
            Mark(m_last[k].bounds);
            Mark(now.bounds);
            m_last[k] = now;
            any = true;
        }
    }
    if (any) BuildRects();
    return m_rects;
}

const std::vector<RectInt>& DamageTracker::Update(const DrawList& list, uint32_t background, bool everything) {
    Collect(list);
    m_textures = TextureSignature(list);
    const glm::ivec2 frame = list.FramePixels();
    // Must be worked out before the next lines overwrite the previous frame size and background it
    // compares with.
    m_everything = everything || !m_valid || frame != m_frame || background != m_background;
    m_frame = frame;
    m_background = background;
    m_valid = true;
    m_rects.clear();
    if (m_everything) {
        m_rects.push_back({0, 0, frame.x, frame.y});
        std::swap(m_last, m_now);
        return m_rects;
    }
    m_cols = (frame.x + kCell - 1) / kCell;
    m_rows = (frame.y + kCell - 1) / kCell;
    m_cells.assign(size_t(m_cols) * size_t(m_rows), 0);
    bool any = false;
    auto markOld = [&](size_t i) { Mark(m_last[i].bounds); any = true; };
    auto markNew = [&](size_t j) { Mark(m_now[j].bounds); any = true;};
    // Matches only ever move forward in both lists, so the matched items keep their order.
    size_t i = 0, j = 0;
    // With old items A B C and new items A C, A matches, then C is found ahead in the old list, so
    // B is marked and C matches.
    while (i < m_last.size() && j < m_now.size()) {
        if (m_last[i].hash == m_now[j].hash) {
            ++i;
            ++j;
            continue;
        }
        if (const size_t found = FindAhead(m_last, i + 1, m_now[j].hash)) {  // old items left out
            while (i < found) markOld(i++);
            continue;
        }
        if (const size_t found = FindAhead(m_now, j + 1, m_last[i].hash)) {  // new items put in
            while (j < found) markNew(j++);
            continue;
        }
        // Neither item has a partner within the look-ahead, so the pair counts as one replaced by
        // the other.
        markOld(i++);
        markNew(j++);
    }
    while (i < m_last.size()) markOld(i++);
    while (j < m_now.size()) markNew(j++);
    std::swap(m_last, m_now);
    if (any) BuildRects();
    return m_rects;
}

}  // namespace rt
