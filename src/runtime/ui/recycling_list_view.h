#pragma once
#include "runtime/template/type_registry.h"
#include <functional>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/ui/scroll_rect.h"

namespace rt {

class GameObject;

// A vertical list that keeps views only for the items in sight. The owner says how to make a view
// (by default a copy of the item template under the content) and how to fill a view with an item;
// views scrolled out of sight are parked and refilled for the items coming in. Items are given as
// a count, all at once; each item's height comes from a callback or the template's height.
class RecyclingListView : public ScrollRect {
public:
    RT_COMPONENT(RecyclingListView);

    using CreateView = std::function<GameObject*(int itemIndex)>;
    using FillView = std::function<void(GameObject& view, int itemIndex)>;
    using ItemHeight = std::function<float(int itemIndex)>;

    GameObject* ItemTemplate() const { return m_itemTemplate.Get(); }
    void SetItemTemplate(GameObject* t) { m_itemTemplate = t; }
    void SetCreateView(CreateView fn) { m_create = std::move(fn); }
    void SetFillView(FillView fn) { m_fill = std::move(fn); }
    void SetItemHeight(ItemHeight fn);
    float Spacing() const { return m_spacing; }
    void SetSpacing(float s) { m_spacing = s; }

    // Replaces every item; views in sight are refilled. Keeps the scroll position when it still
    // fits, and the velocity.
    void ResetItems(int count);
    int ItemCount() const { return m_count; }
    // Scrolls so the item is at the top of the viewport (or as near as the end of the list allows).
    void ScrollTo(int itemIndex);
    // Refills the views in sight (the data changed).
    void Refresh();

    // The view showing an item, or null when it is not in sight.
    GameObject* ViewFor(int itemIndex) const;
    int CreatedViewCount() const { return static_cast<int>(m_views.size() + m_parked.size()); }
    int VisibleViewCount() const { return static_cast<int>(m_views.size()); }
    // Top of an item in content units from the top of the list.
    float ItemTop(int itemIndex) const;

protected:
    void LateUpdate() override;
    void OnContentMoved() override;

    Ref<GameObject> m_itemTemplate;
    float m_spacing = 0;

private:
    struct Bound {
        int index;
        Ref<GameObject> view;
    };
    float HeightOf(int index) const;
    void Measure();
    void UpdateViews(bool refillAll);
    GameObject* Acquire(int index);

    CreateView m_create;
    FillView m_fill;
    ItemHeight m_height;
    int m_count = 0;
    std::vector<float> m_tops;  // m_count + 1 entries; the last is the total height
    std::vector<Bound> m_views;
    std::vector<Ref<GameObject>> m_parked;
    bool m_updating = false;
};

}  // namespace rt
