#pragma once
#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {

class RecyclingListView;

// Gives a recycling list a number of sample items, for showing and testing the list without
// game data: each view's "Label" text shows m_format with {0} replaced by the item's number.
class ListDemoFiller : public Behaviour {
public:
    RT_COMPONENT(ListDemoFiller);

    void SetList(RecyclingListView* list) { m_list = list; }
    void SetCount(int count) { m_count = count; }
    int FillCount() const { return m_fills; }

protected:
    void Start() override;

    Ref<RecyclingListView> m_list;
    int m_count = 50;
    std::string m_format = "{0}";
    int m_scrollTo = 0;

private:
    int m_fills = 0;
};

}  // namespace rt
