/*
 * Shows a long list with few views by binding them only to the items in sight. Measure turns item
 * heights into a table of running tops and sizes the content; UpdateViews compares that table with
 * the content's y, parks views that left the range and takes, places and fills views for items
 * coming in. Scrolling leads straight to UpdateViews, while a new count or height callback runs
 * Measure first, since the searches need a table that matches the count.
 */
#include "runtime/ui/recycling_list_view.h"

#include <algorithm>

#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/rect_transform.h"

namespace rt {

void RecyclingListView::SetItemHeight(ItemHeight fn) {
    m_height = std::move(fn);
    Measure();
    UpdateViews(true);
}

// The callback wins over the template. Its negative results become 0, because the binary searches
// in UpdateViews need tops that do not decrease.
float RecyclingListView::HeightOf(int index) const {
    if (m_height) return std::max(0.0f, m_height(index));
    if (GameObject* t = m_itemTemplate.Get())
        if (auto* r = dynamic_cast<RectTransform*>(&t->transform())) return r->SizeDelta().y;
    return 100;
}

// Three items of height 100 with spacing 10 give tops 0, 110, 220 and a total of 320: spacing goes
// between items, not after the last. An empty list still gets one entry, 0, so m_tops.back() is
// valid after any call. Spacing is read only here, so a new value shows after the next measure.
void RecyclingListView::Measure() {
    m_tops.assign(static_cast<size_t>(m_count) + 1, 0.0f);
    float y = 0;
    for (int i = 0; i < m_count; ++i) {
        m_tops[static_cast<size_t>(i)] = y;
        y += HeightOf(i) + (i + 1 < m_count ? m_spacing : 0);
    }
    m_tops[static_cast<size_t>(m_count)] = y;
    if (RectTransform* c = Content()) {
        // The content hangs from the viewport's top edge and is as tall as the list.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, y});
    }
}

// An index equal to the count is accepted and gives the total height; anything outside the table
// gives 0.
float RecyclingListView::ItemTop(int index) const {
    if (index < 0 || index > m_count || m_tops.empty()) return 0;
    return m_tops[static_cast<size_t>(index)];
}

void RecyclingListView::ResetItems(int count) {
    m_count = std::max(0, count);
    Measure();
    // Keep the position if it still lies inside the new list.
    if (RectTransform* c = Content()) {
        const float view = Viewport().GetRect().height;
        // Content 1000 tall in a viewport of 400 can scroll to 600 at most; a list shorter than
        // the viewport gives 0.
        const float maxY = std::max(0.0f, m_tops.back() - view);
        const glm::vec2 p = c->AnchoredPosition();
        if (p.y > maxY) c->SetAnchoredPosition({p.x, maxY});
    }
    // Refills even views that keep their index, since the same index may now mean other data.
    UpdateViews(true);
}

void RecyclingListView::ScrollTo(int index) {
    // The empty list must leave here: the clamp below needs an upper bound that is not below 0.
    if (!Content() || m_count == 0) return;
    index = std::clamp(index, 0, m_count - 1);
    const float view = Viewport().GetRect().height;
    const float maxY = std::max(0.0f, m_tops.back() - view);
    StopMovement();
    const glm::vec2 p = Content()->AnchoredPosition();
    Content()->SetAnchoredPosition({p.x, std::clamp(ItemTop(index), 0.0f, maxY)});
    // Needed because the position was set directly, without SetContentY and its OnContentMoved
    // call.
    UpdateViews(false);
}

void RecyclingListView::Refresh() { UpdateViews(true); }

GameObject* RecyclingListView::ViewFor(int index) const {
    for (const Bound& b : m_views)
        if (b.index == index) return b.view.Get();
    return nullptr;
}

void RecyclingListView::LateUpdate() {
    // The base goes first, so views are bound for the position that inertia or the spring has just
    // produced.
    ScrollRect::LateUpdate();
    UpdateViews(false);
}

void RecyclingListView::OnContentMoved() { UpdateViews(false); }

// Reuses the view parked last, dropping those destroyed meanwhile, and makes a new one only when
// none is left. A reused view is still inactive and still shows its former item; UpdateViews
// places, activates and fills it.
GameObject* RecyclingListView::Acquire(int index) {
    while (!m_parked.empty()) {
        Ref<GameObject> v = m_parked.back();
        m_parked.pop_back();
        if (v) return v.Get();
    }
    GameObject* view = nullptr;
    if (m_create) {
        view = m_create(index);
    } else if (GameObject* t = m_itemTemplate.Get()) {
        view = GameObject::Instantiate(*t, Content());
    } else {
        DebugLog::Error("RecyclingListView on '" + gameObject().Name() + "' has no item template and no view maker.");
        return nullptr;
    }
    if (view && Content() && view->transform().Parent() != Content()) view->transform().SetParent(Content(), false);
    return view;
}

void RecyclingListView::UpdateViews(bool refillAll) {
    // Fill, create and activation callbacks may call back into the list; a nested pass would
    // change m_views during this one, so it returns at once.
    if (m_updating || !Content()) return;
    m_updating = true;
    const float top = Content()->AnchoredPosition().y;
    const float bottom = top + Viewport().GetRect().height;
    // Items in sight: the first whose bottom is below the viewport's top, through the last whose
    // top is above its bottom.
    int first = 0, last = -1;
    if (m_count > 0) {
        // Steps back one from the first top beyond the viewport's top. With tops 0, 110, 220 and a
        // top of 150 that is item 1; a top of 105, in the gap after item 0, still keeps item 0.
        // Content pulled below the top edge gives -1, raised to 0.
        auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, top);
        first = std::max(0, static_cast<int>(it - m_tops.begin()) - 1);
        // An item starting exactly at the bottom edge is left out: with a bottom of 220 the last
        // item is 1.
        auto jt = std::lower_bound(m_tops.begin(), m_tops.end() - 1, bottom);
        last = std::min(m_count - 1, static_cast<int>(jt - m_tops.begin()) - 1);
    }
    // Park views that left the range (or died).
    std::vector<Bound> kept;
    // Parking comes before acquiring, so a view leaving at one end can serve an item entering at
    // the other in the same pass. Destroyed views are dropped, and their items get another below.
    for (Bound& b : m_views) {
        if (!b.view) continue;
        if (b.index < first || b.index > last) {
            b.view->SetActive(false);
            m_parked.push_back(b.view);
        } else {
            kept.push_back(b);
        }
    }
    m_views = std::move(kept);
    for (int i = first; i <= last; ++i) {
        GameObject* view = ViewFor(i);
        const bool fresh = view == nullptr;
        if (fresh) {
            view = Acquire(i);
            // Stopping here also limits the missing template error to one per pass.
            if (!view) break;
            m_views.push_back({i, view});
        }
        if (auto* r = view->UseTransform<RectTransform>()) {
            // Set only what differs: any set re-lays out every canvas, and this runs each frame.
            if (r->AnchorMin() != glm::vec2(0, 1) || r->AnchorMax() != glm::vec2(1, 1)) r->SetAnchors({0, 1}, {1, 1});
            if (r->Pivot() != glm::vec2(0.5f, 1)) r->SetPivot({0.5f, 1});
            // The view's own x is passed back in below, so only the vertical values are compared
            // and changed. Y points up, so an item with top 110 sits at -110.
            const float h = HeightOf(i);
            if (r->SizeDelta() != glm::vec2(r->SizeDelta().x, h)) r->SetSizeDelta({r->SizeDelta().x, h});
            if (r->AnchoredPosition() != glm::vec2(r->AnchoredPosition().x, -ItemTop(i)))
                r->SetAnchoredPosition({r->AnchoredPosition().x, -ItemTop(i)});
        }
        if (!view->ActiveSelf()) view->SetActive(true);
        // Plain scrolling fills only views that have just been given an item.
        if ((fresh || refillAll) && m_fill) m_fill(*view, i);
    }
    m_updating = false;
}

}  // namespace rt

// The callbacks and the item count are not registered, so code has to supply them.
RT_REGISTER_TYPE(rt::RecyclingListView, "rt.RecyclingListView") {
    type.Base<rt::ScrollRect>();
    type.Field("m_itemTemplate", &rt::RecyclingListView::m_itemTemplate);
    type.Field("m_spacing", &rt::RecyclingListView::m_spacing);
}
