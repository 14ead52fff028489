/*
 * Shows one line of text and counts down in Update until it closes itself.
 */
#include "framework/ui/ui_noti.h"

#include "framework/tables/text_table.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"

namespace Kestu::UI {

void UINoti::OnOpen() {
    UILayer::OnOpen();
    const ArgumentList& args = Arguments();
    if (!args.Empty()) {
        const std::string text = args[0].ToText();
        const bool ready = args.Count() > 1 && args[1].AsBool();
        if (rt::Text* label = m_messageText.Get()) label->SetText(ready ? text : Table::TextTable::Localize(text));
    }
    // Set even without arguments, so a notice with no new text still times out. With a duration of
    // 0 or less Update returns at once, and the notice stays until something else closes it.
    m_remainedTime = m_duration;
}

void UINoti::Update() {
    if (m_remainedTime <= 0) return;
    m_remainedTime -= rt::Time::DeltaTime();
    // From 2 seconds, a frame of 0.5 leaves 1.5, and the wake-up is asked for after that time.
    if (m_remainedTime <= 0) Close();
    else rt::Wake::After(m_remainedTime);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UINoti, "Kestu.UI.UINoti") {
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_duration", &Kestu::UI::UINoti::m_duration);
    type.Field("m_messageText", &Kestu::UI::UINoti::m_messageText);
}
