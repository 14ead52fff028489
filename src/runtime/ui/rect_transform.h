#pragma once
#include "runtime/template/type_registry.h"
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "runtime/core/transform.h"
#include "runtime/render/rect.h"

namespace rt {

// A UI rectangle: placed in its parent's rectangle by anchors (fractions of the parent, 0..1),
// a pivot (the point of the rectangle that sits at the anchored position, 0..1 of its own size),
// a size delta (the size beyond what the anchors span) and an anchored position (the pivot's
// offset from the anchor reference point). Units are the parent's local units (reference
// pixels on a canvas). The local position follows from the layout; setting the local position
// directly (a tween, a drag) moves the anchored position with it.
//
// The layout is recomputed only when something changed: its own values, the parent's size, or
// the parent itself. A rectangle also notes whether anything at or under it changed since its
// canvas last looked (see UiChanges), so the canvas lays out only where something did and a
// canvas where nothing did keeps its lists.
class RectTransform : public Transform {
public:
    RT_REFLECT(RectTransform);

    explicit RectTransform(GameObject& owner) : Transform(owner) {}
    RectTransform* AsRect() override { return this; }
    using Transform::AsRect;

    glm::vec2 AnchorMin() const { return m_anchorMin; }
    glm::vec2 AnchorMax() const { return m_anchorMax; }
    glm::vec2 Pivot() const { return m_pivot; }
    glm::vec2 SizeDelta() const { return m_sizeDelta; }
    glm::vec2 AnchoredPosition() const;
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Sets the size along the anchors' span so the rectangle is exactly this big.
    void SetSize(glm::vec2 size);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // The rectangle in its own local units, relative to the pivot.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // The four corners in world units: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // World to this rectangle's local units, cached until the transform moves.
    const glm::mat4& WorldToLocalCached() const;
    bool ContainsWorldPoint(glm::vec2 world) const;
    // A world point in this rectangle's local units.
    glm::vec2 WorldToLocalPoint(glm::vec2 world) const;

    // Applies pending layout here and below (the canvas does it before drawing and ray-casting),
    // going only where something changed, hidden parts included, and clears what it saw.
    void UpdateLayoutTree();
    // Whether anything at or under this rectangle changed since the last UpdateLayoutTree here.
    bool ChangedBelow() const { return m_changedBelow; }
    // The UI change version at which its layout was last marked to be recomputed.
    uint64_t LayoutChangedAt() const { return m_layoutChangedAt; }
    // Recomputes now if anything changed (cheap when nothing did).
    void EnsureLayout() const;

    // The canvas sets its root's size from the screen; for anything else this is the layout.
    void SetDrivenSize(glm::vec2 size);

protected:
    void OnTransformChanged() override;
    void OnParentChanging() override;
    void OnParentChanged() override;

private:
    friend class UiChanges;
    void MarkLayoutDirty();
    void AdoptDirectMoves() const;
    void ComputeLayout() const;

    glm::vec2 m_anchorMin{0.5f, 0.5f};
    glm::vec2 m_anchorMax{0.5f, 0.5f};
    glm::vec2 m_pivot{0.5f, 0.5f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    mutable glm::vec2 m_anchoredPosition{0.0f, 0.0f};

    mutable Rect m_rect;
    mutable glm::vec2 m_appliedPosition{0.0f, 0.0f};  // the local x, y the layout last set
    mutable bool m_layoutDirty = true;
    mutable bool m_inverseDirty = true;
    mutable bool m_applying = false;
    mutable glm::mat4 m_worldToLocal{1.0f};
    mutable bool m_firstLayout = true;
    bool m_driven = false;
    // Set here and on every rectangle above up to the first already set, so a set mark always has
    // set marks above it. A new rectangle starts marked: it has never been laid out.
    bool m_changedBelow = true;
    uint64_t m_layoutChangedAt = 0;
};

}  // namespace rt
