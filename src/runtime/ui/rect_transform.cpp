#include "runtime/ui/rect_transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "runtime/core/game_object.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

namespace {
const RectTransform* ParentRect(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? p->AsRect() : nullptr;
}
}  // namespace

uint64_t UiChanges::Touch(Transform& where) {
    // A plain transform between rectangles holds no mark; the walk goes on above it.
    for (Transform* t = &where; t; t = t->Parent()) {
        RectTransform* r = t->AsRect();
        if (!r) continue;
        if (r->m_changedBelow) break;  // and so is everything above it
        r->m_changedBelow = true;
    }
    return s_version.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RectTransform::MarkLayoutDirty() {
    // Children follow when the rectangle itself changes (see ComputeLayout).
    m_layoutDirty = true;
    m_layoutChangedAt = UiChanges::Touch(*this);
}

void RectTransform::OnTransformChanged() {
    // A move alone changes neither what a canvas draws nor any rectangle's layout (direct moves
    // are adopted lazily), so it leaves the canvases' lists alone: a hop or a slide would rebuild
    // them every frame otherwise.
    m_inverseDirty = true;
}

// The canvas it leaves and the one it joins both collect again. Its own mark may already be set
// while the new parent's is not, so the new parent is marked from there up.
void RectTransform::OnParentChanging() {
    if (Transform* p = Parent()) UiChanges::Touch(*p);
}
void RectTransform::OnParentChanged() {
    MarkLayoutDirty();
    if (Transform* p = Parent()) UiChanges::Touch(*p);
}

void RectTransform::AdoptDirectMoves() const {
    // Before the first layout the authored anchored position holds (a template or a copy also
    // writes the local position, which would otherwise count twice).
    if (m_applying || m_firstLayout) return;
    const glm::vec3& lp = LocalPosition();
    const glm::vec2 now{lp.x, lp.y};
    if (now != m_appliedPosition) {
        m_anchoredPosition += now - m_appliedPosition;
        m_appliedPosition = now;
    }
}

void RectTransform::ComputeLayout() const {
    AdoptDirectMoves();
    Rect parent{0, 0, 0, 0};
    if (const RectTransform* p = ParentRect(*this)) parent = p->GetRect();
    glm::vec2 size;
    glm::vec2 pivotPos;
    if (m_driven) {
        size = m_sizeDelta;
        pivotPos = m_anchoredPosition;
    } else {
        const glm::vec2 aMin = parent.Min() + parent.Size() * m_anchorMin;
        const glm::vec2 aMax = parent.Min() + parent.Size() * m_anchorMax;
        size = (aMax - aMin) + m_sizeDelta;
        pivotPos = aMin + (aMax - aMin) * m_pivot + m_anchoredPosition;
    }
    const Rect before = m_rect;
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    m_layoutDirty = false;
    if (pivotPos != m_appliedPosition || LocalPosition().x != pivotPos.x || LocalPosition().y != pivotPos.y) {
        m_applying = true;
        auto* self = const_cast<RectTransform*>(this);
        self->SetLocalPosition({pivotPos.x, pivotPos.y, LocalPosition().z});
        m_appliedPosition = pivotPos;
        m_applying = false;
    }
    const bool first = m_firstLayout;
    m_firstLayout = false;
    if (!(before == m_rect) || first) {
        for (Transform* c : Children())
            if (RectTransform* r = c->AsRect()) r->MarkLayoutDirty();
    }
}

void RectTransform::EnsureLayout() const {
    if (const RectTransform* p = ParentRect(*this)) p->EnsureLayout();
    if (m_layoutDirty) ComputeLayout();
    else AdoptDirectMoves();
}

namespace {
// Plain transforms hold no mark: the walk goes through them to the rectangles below.
void LayOutMarkedBelow(const Transform& t) {
    for (Transform* c : t.Children()) {
        if (RectTransform* r = c->AsRect()) {
            if (r->ChangedBelow()) r->UpdateLayoutTree();
        } else {
            LayOutMarkedBelow(*c);
        }
    }
}
}  // namespace

void RectTransform::UpdateLayoutTree() {
    // Laying this out marks the children it moves, which the walk then visits; the mark here is
    // cleared last so that those marks stop at it.
    if (m_layoutDirty) ComputeLayout();
    LayOutMarkedBelow(*this);
    m_changedBelow = false;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AdoptDirectMoves();
    return m_anchoredPosition;
}
glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

void RectTransform::SetAnchorMin(glm::vec2 v) {
    m_anchorMin = v;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    m_anchorMax = v;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    m_pivot = v;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    m_sizeDelta = v;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    AdoptDirectMoves();
    m_anchoredPosition = v;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 max = OffsetMax();
    m_sizeDelta = max - v;
    m_anchoredPosition = v + m_sizeDelta * m_pivot;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 min = OffsetMin();
    m_sizeDelta = v - min;
    m_anchoredPosition = min + m_sizeDelta * m_pivot;
    MarkLayoutDirty();
    EnsureLayout();
}
void RectTransform::SetSize(glm::vec2 size) {
    Rect parent{0, 0, 0, 0};
    if (const RectTransform* p = ParentRect(*this)) parent = p->GetRect();
    SetSizeDelta(size - parent.Size() * (m_anchorMax - m_anchorMin));
}
void RectTransform::Stretch() {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    AdoptDirectMoves();
    m_anchoredPosition = {0, 0};
    MarkLayoutDirty();
    EnsureLayout();
}

void RectTransform::SetDrivenSize(glm::vec2 size) {
    if (m_driven && m_sizeDelta == size) return;
    m_driven = true;
    m_sizeDelta = size;
    MarkLayoutDirty();
}

Rect RectTransform::GetRect() const {
    EnsureLayout();
    return m_rect;
}

const glm::mat4& RectTransform::WorldToLocalCached() const {
    EnsureLayout();
    if (m_inverseDirty) {
        m_worldToLocal = glm::inverse(LocalToWorld());
        m_inverseDirty = false;
    }
    return m_worldToLocal;
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
    const glm::vec4 p = WorldToLocalCached() * glm::vec4(world, 0.0f, 1.0f);
    return p.x >= m_rect.x && p.x <= m_rect.XMax() && p.y >= m_rect.y && p.y <= m_rect.YMax();
}

glm::vec2 RectTransform::WorldToLocalPoint(glm::vec2 world) const {
    const glm::vec4 p = WorldToLocalCached() * glm::vec4(world, 0.0f, 1.0f);
    return {p.x, p.y};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = GetRect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.YMax(), 0}), TransformPoint({r.XMax(), r.YMax(), 0}),
            TransformPoint({r.XMax(), r.y, 0})};
}

}  // namespace rt

RT_REGISTER_TYPE(rt::RectTransform, "rt.RectTransform") {
    type.Field("m_anchorMin", &rt::RectTransform::m_anchorMin);
    type.Field("m_anchorMax", &rt::RectTransform::m_anchorMax);
    type.Field("m_pivot", &rt::RectTransform::m_pivot);
    type.Field("m_sizeDelta", &rt::RectTransform::m_sizeDelta);
    type.Field("m_anchoredPosition", &rt::RectTransform::m_anchoredPosition);
}
