/*
 * Hands a recycling list a callback that writes numbered text into each view, then sets the item
 * count and an optional starting scroll position.
 */
#include "runtime/ui/list_demo_filler.h"

#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/text.h"

namespace rt {

void ListDemoFiller::Start() {
    RecyclingListView* list = m_list.Get();
    if (!list) {
        DebugLog::Error("ListDemoFiller on '" + gameObject().Name() + "' has no list.");
        return;
    }
    list->SetFillView([this](GameObject& view, int index) {
        // Counted before the label lookup, so views without a "Label" text count too.
        ++m_fills;
        Transform* label = view.transform().Find("Label");
        Text* text = label ? label->gameObject().GetComponent<Text>() : nullptr;
        if (!text) return;
        std::string s = m_format;
        // Indices start at 0 but labels at 1: index 4 with "Item {0}" gives "Item 5". Only the
        // first {0} is replaced; a format without one is shown as it is.
        if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(index + 1));
        text->SetText(s);
    });
    list->ResetItems(m_count);
    if (m_scrollTo > 0) list->ScrollTo(m_scrollTo);
}

}  // namespace rt

RT_REGISTER_TYPE(rt::ListDemoFiller, "rt.ListDemoFiller") {
    type.Field("m_list", &rt::ListDemoFiller::m_list);
    type.Field("m_count", &rt::ListDemoFiller::m_count);
    type.Field("m_format", &rt::ListDemoFiller::m_format);
    type.Field("m_scrollTo", &rt::ListDemoFiller::m_scrollTo);
}
