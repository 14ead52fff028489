#include "runtime/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/mat3x3.hpp>

#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/rect_mask.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

namespace {

bool g_drawCaching = true;

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t g_serial = 0;

glm::mat3 Flatten(const glm::mat4& m) {
    glm::mat3 r(1.0f);
    r[0] = {m[0].x, m[0].y, 0};
    r[1] = {m[1].x, m[1].y, 0};
    r[2] = {m[3].x, m[3].y, 1};
    return r;
}

Rect WorldBounds(const RectTransform& rt) {
    const auto c = rt.WorldCorners();
    glm::vec2 lo{c[0]}, hi{c[0]};
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool InsideRect(const RectTransform& rt, glm::vec2 world, glm::vec2* local = nullptr) {
    const glm::vec4 p = rt.WorldToLocalCached() * glm::vec4(world, 0.0f, 1.0f);
    const Rect r = rt.GetRect();
    if (local) *local = {p.x, p.y};
    return p.x >= r.x && p.x <= r.XMax() && p.y >= r.y && p.y <= r.YMax();
}

}  // namespace

// What the canvas drew last and under what: the items as drawn, and which of them each entry drew.
struct Canvas::DrawCache {
    // What one entry drew, and in which state of the list.
    struct Drawn {
        const Graphic* graphic = nullptr;  // only compared, never followed: it may be gone
        uint32_t from = 0, to = 0;         // its items in that list
        RectInt clip;
        float opacity = 1;
    };
    const DrawList* list = nullptr;  // only compared, never followed: it may be gone
    uint64_t generation = 0;         // the list's, when this canvas drew into it
    size_t first = 0, end = 0;       // the items it drew there
    std::vector<Drawn> entries;      // one for each entry, as they were collected then
    std::vector<Drawn> next;         // the same, being drawn
    std::unordered_map<const Graphic*, uint32_t> byGraphic;  // index into entries, after a rebuild
    uint64_t rebuilds = 0;           // the canvas's count when it drew
    uint64_t version = 0;            // the UI change version it drew at
    uint64_t serial = 0;  // transforms changed after this were not seen by it
    Camera camera;
    glm::ivec2 frame{0, 0};
    RectInt clip;
    float opacity = 1;
    bool valid = false;
};

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::SetDrawCaching(bool on) { g_drawCaching = on; }

void Canvas::Awake() { gameObject().UseTransform<RectTransform>(); }

void Canvas::OnEnable() {
    m_enableSerial = ++g_serial;
    EnabledCanvases().push_back(this);
    UiChanges::Touch(transform());
}

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_entries.clear();
    m_raycastOrder.clear();
    m_masks.clear();
    m_listsBuilt = false;
    m_cache.reset();  // nor keeps its textures alive while it is away
    UiChanges::Touch(transform());
}

void Canvas::SetRenderMode(RenderMode m) {
    m_renderMode = m;
    UiChanges::Touch(transform());
}

void Canvas::SetSortingOrder(int order) {
    m_sortingOrder = order;
    UiChanges::Touch(transform());
}

RectTransform& Canvas::rectTransform() const { return *gameObject().UseTransform<RectTransform>(); }

float Canvas::ScaleFactor() const {
    if (m_renderMode != RenderMode::ScreenSpaceCamera) return 1;
    if (auto* s = GetComponent<CanvasScaler>(); s && s->IsActiveAndEnabled())
        return s->ScaleFactorFor(glm::vec2(Screen::Size()));
    return 1;
}

std::vector<Canvas*> Canvas::Ordered() {
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases()) {
        const Transform* parent = c->transform().Parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn by its root
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_enableSerial < b->m_enableSerial;
    });
    return out;
}

Camera Canvas::ViewCamera(glm::ivec2 frame) const {
    if (m_renderMode == RenderMode::ScreenSpaceCamera)
        if (SceneCamera* c = m_camera.Get()) return c->View(frame);
    return SceneCamera::MainCamera(frame);
}

void Canvas::Refresh(glm::ivec2 frame) {
    RectTransform& root = rectTransform();
    if (m_renderMode == RenderMode::ScreenSpaceCamera) {
        const Camera cam = ViewCamera(frame);
        float scale = 1;
        if (auto* s = GetComponent<CanvasScaler>(); s && s->IsActiveAndEnabled())
            scale = s->ScaleFactorFor(glm::vec2(frame));
        root.SetDrivenSize(glm::vec2(frame) / scale);
        if (root.Pivot() != glm::vec2(0.5f)) root.SetPivot(glm::vec2(0.5f));
        if (root.AnchoredPosition() != cam.Position()) root.SetAnchoredPosition(cam.Position());
        const float s = scale / cam.PixelsPerUnit();
        if (root.LocalScale() != glm::vec3(s)) root.SetLocalScale(glm::vec3(s));
    }
    if (m_listsBuilt && !root.ChangedBelow()) return;
    root.UpdateLayoutTree();
    Rebuild();
    m_listsBuilt = true;
}

void Canvas::Rebuild() {
    ++m_rebuilds;
    m_entries.clear();
    m_masks.clear();
    m_raycastOrder.clear();
    Collect(transform(), true, -1);
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[static_cast<size_t>(i)].raycastable) m_raycastOrder.push_back(i);
}

void Canvas::Collect(Transform& t, bool blocks, int mask) {
    GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy()) return;
    int pushedOpacity = 0;
    bool pushedClip = false;
    for (const auto& c : go.Components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsActiveAndEnabled()) {
            blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
            if (g->Alpha() < 1) {
                m_entries.push_back({Step::PushOpacity, nullptr, nullptr, g->Alpha(), mask, false});
                ++pushedOpacity;
            }
        }
    }
    auto* rect = t.AsRect();
    if (rect) {
        if (auto* m = go.GetComponent<RectMask>(); m && m->IsActiveAndEnabled()) {
            m_masks.push_back({rect, mask});
            mask = static_cast<int>(m_masks.size()) - 1;
            m_entries.push_back({Step::PushClip, nullptr, rect, 1, mask, false});
            pushedClip = true;
        }
        for (const auto& c : go.Components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                m_entries.push_back({Step::Draw, g, rect, 1, mask, g->RaycastTarget() && blocks});
        }
    }
    for (Transform* child : t.Children()) Collect(*child, blocks, mask);
    if (pushedClip) m_entries.push_back({Step::PopClip, nullptr, nullptr, 1, -1, false});
    for (int i = 0; i < pushedOpacity; ++i) m_entries.push_back({Step::PopOpacity, nullptr, nullptr, 1, -1, false});
}

size_t Canvas::GraphicCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const Entry& e) { return e.step == Step::Draw; }));
}

namespace {
// Whether what was drawn from `t` when the change sequence stood at `serial` still holds.
bool Unmoved(const Transform& t, uint64_t serial) { return !t.WorldPending() && t.ChangeSerial() <= serial; }

// Draws a graphic where its rectangle stands, at the pixels a unit it covers there.
void Populate(DrawList& list, Graphic& graphic, const RectTransform& rect, float cameraPpu) {
    const glm::mat4& m = rect.LocalToWorld();
    list.SetTransform(Flatten(m));
    graphic.Populate(list, cameraPpu * std::sqrt(m[0].x * m[0].x + m[0].y * m[0].y));
}
}  // namespace

bool Canvas::ApplyStep(DrawList& list, const Entry& e) {
    switch (e.step) {
        case Step::PushOpacity: list.PushOpacity(e.opacity); return true;
        case Step::PopOpacity: list.PopOpacity(); return true;
        case Step::PushClip:
            list.SetTransform(glm::mat3(1.0f));
            list.PushClip(WorldBounds(*e.rect));
            return true;
        case Step::PopClip: list.PopClip(); return true;
        case Step::Draw: return false;
    }
    return false;
}

bool Canvas::CanHandOn(const DrawList& list, const DrawList* previous, const Camera& cam, glm::ivec2 frame) const {
    const DrawCache* c = m_cache.get();
    if (!g_drawCaching || !c || !c->valid || !previous || previous != c->list ||
        previous->Generation() != c->generation || c->frame != frame || c->camera.Position() != cam.Position() ||
        c->camera.Size() != cam.Size() || c->camera.Viewport() != cam.Viewport() || c->clip != list.CurrentClip() ||
        c->opacity != list.Opacity())
        return false;
    // A moved mask moves the clip of everything inside it.
    for (const Entry& e : m_entries)
        if (e.step == Step::PushClip && !Unmoved(*e.rect, c->serial)) return false;
    return true;
}

void Canvas::Draw(DrawList& list, glm::ivec2 frame, const DrawList* previous) {
    if (previous == &list) previous = nullptr;  // handing on is from another list; in place is Patch
    Refresh(frame);
    const Camera cam = ViewCamera(frame);
    list.SetCamera(cam);
    if (!m_cache) m_cache = std::make_unique<DrawCache>();
    DrawCache& cache = *m_cache;
    const bool handOn = CanHandOn(list, previous, cam, frame);
    // Anything that changes from here on (a layout applied while drawing) is drawn again next time.
    const uint64_t serial = Transform::LastChangeSerial();
    const uint64_t version = UiChanges::Version();
    const RectInt startClip = list.CurrentClip();
    const float startOpacity = list.Opacity();
    const size_t firstItem = list.ItemCount();
    // Collected again since (something under it changed): a graphic is found among what was drawn
    // by its address, and handed on only if neither it, its rectangle nor the list's state at it
    // changed. A new graphic at a dead one's address was enabled since, so it never passes.
    const bool sameEntries = cache.rebuilds == m_rebuilds && cache.entries.size() == m_entries.size();
    if (handOn && !sameEntries) {
        cache.byGraphic.clear();
        for (size_t j = 0; j < cache.entries.size(); ++j)
            if (cache.entries[j].graphic) cache.byGraphic.emplace(cache.entries[j].graphic, uint32_t(j));
    }
    auto drawnBefore = [&](size_t i, const Entry& e) -> const DrawCache::Drawn* {
        if (!handOn || !Unmoved(*e.rect, cache.serial)) return nullptr;
        if (sameEntries) return &cache.entries[i];
        const auto it = cache.byGraphic.find(e.graphic);
        if (it == cache.byGraphic.end()) return nullptr;
        const DrawCache::Drawn& d = cache.entries[it->second];
        const bool same = e.graphic->ChangedAt() <= cache.version && e.rect->LayoutChangedAt() <= cache.version &&
                          d.clip == list.CurrentClip() && d.opacity == list.Opacity();
        return same ? &d : nullptr;
    };
    std::vector<DrawCache::Drawn>& drawn = cache.next;
    drawn.assign(m_entries.size(), {});
    // Unchanged items are handed on in runs, as few copies as there are changed graphics between them.
    size_t runFirst = 0, runEnd = 0;
    auto flush = [&] {
        if (handOn) list.AppendItems(*previous, runFirst, runEnd);
        runFirst = runEnd = 0;
    };
    size_t afresh = 0, handedOn = 0;
    const float cameraPpu = cam.PixelsPerUnit();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (ApplyStep(list, e)) continue;
        const uint32_t at = uint32_t(list.ItemCount() + (runEnd - runFirst));
        drawn[i] = {e.graphic, at, at, list.CurrentClip(), list.Opacity()};
        if (const DrawCache::Drawn* d = drawnBefore(i, e)) {
            if (runEnd != d->from) {
                flush();
                runFirst = runEnd = d->from;
            }
            runEnd = d->to;
            drawn[i].to = at + (d->to - d->from);
            ++handedOn;
            continue;
        }
        flush();
        Populate(list, *e.graphic, *e.rect, cameraPpu);
        drawn[i].to = uint32_t(list.ItemCount());
        ++afresh;
    }
    flush();
    list.SetTransform(glm::mat3(1.0f));
    // A reference drawing, or one with nothing to hand on from (into a list of its own), leaves
    // what was noted as it was: it still tells what changed since.
    if (!g_drawCaching || !previous) return;
    m_drawnAfresh = afresh;
    m_handedOn = handedOn;
    // Noted for the next frame: where this one drew, whichever way.
    cache.list = &list;
    cache.generation = list.Generation();
    cache.first = firstItem;
    cache.end = list.ItemCount();
    std::swap(cache.entries, drawn);
    cache.rebuilds = m_rebuilds;
    cache.version = version;
    cache.serial = serial;
    cache.camera = cam;
    cache.frame = frame;
    cache.clip = startClip;
    cache.opacity = startOpacity;
    cache.valid = true;
}

std::optional<std::pair<size_t, size_t>> Canvas::Patch(DrawList& list, glm::ivec2 frame,
                                                       std::vector<std::pair<size_t, size_t>>& changed) {
    Refresh(frame);
    const Camera cam = ViewCamera(frame);
    list.SetCamera(cam);
    if (!CanHandOn(list, &list, cam, frame)) return std::nullopt;
    DrawCache& cache = *m_cache;
    // Anything but moves changed: collected again since.
    if (cache.rebuilds != m_rebuilds || cache.entries.size() != m_entries.size()) return std::nullopt;
    const uint64_t serial = Transform::LastChangeSerial();
    const uint64_t version = UiChanges::Version();
    // A graphic drawn again is drawn alone, in the state the list is in at its place.
    static DrawList scratch;
    size_t afresh = 0;
    const float cameraPpu = cam.PixelsPerUnit();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (ApplyStep(list, e)) continue;
        if (Unmoved(*e.rect, cache.serial)) continue;
        scratch.Clear(frame);
        scratch.SetCamera(cam);
        scratch.PushClipPixels(list.CurrentClip());
        scratch.PushOpacity(list.Opacity());
        Populate(scratch, *e.graphic, *e.rect, cameraPpu);
        const DrawCache::Drawn& d = cache.entries[i];
        if (!list.ReplaceItems(d.from, d.to, scratch)) {
            list.SetTransform(glm::mat3(1.0f));
            scratch.Clear({1, 1});
            return std::nullopt;
        }
        changed.emplace_back(d.from, d.to);
        ++afresh;
    }
    list.SetTransform(glm::mat3(1.0f));
    scratch.Clear({1, 1});  // holds no texture alive between frames
    cache.version = version;
    cache.serial = serial;
    m_drawnAfresh = afresh;
    m_handedOn = GraphicCount() - afresh;
    return std::pair{cache.first, cache.end};
}

void Canvas::Raycast(glm::vec2 screen, glm::ivec2 frame, std::vector<RaycastResult>& out) {
    Refresh(frame);
    const glm::vec2 world = ViewCamera(frame).ScreenToWorld(screen);
    for (int index : m_raycastOrder) {
        const Entry& e = m_entries[static_cast<size_t>(index)];
        glm::vec2 local;
        if (!InsideRect(*e.rect, world, &local)) continue;
        bool clipped = false;
        for (int m = e.mask; m >= 0 && !clipped; m = m_masks[static_cast<size_t>(m)].parent)
            clipped = !InsideRect(*m_masks[static_cast<size_t>(m)].rect, world);
        if (clipped || !e.graphic->HitTest(local)) continue;
        out.push_back({&e.graphic->gameObject(), e.graphic, this, world, m_sortingOrder, index});
    }
}

}  // namespace rt

RT_REGISTER_ENUM(rt::RenderMode, "rt.RenderMode") {
    type.Value("ScreenSpaceCamera", rt::RenderMode::ScreenSpaceCamera).Value("WorldSpace", rt::RenderMode::WorldSpace);
}
RT_REGISTER_TYPE(rt::Canvas, "rt.Canvas") {
    type.Field("m_renderMode", &rt::Canvas::m_renderMode);
    type.Field("m_sortingOrder", &rt::Canvas::m_sortingOrder);
    type.Field("m_camera", &rt::Canvas::m_camera);
}
