/*
 * Fills the message box from its argument list and routes its two buttons to the callbacks kept
 * there. Awake remembers the left button's x, so that OnOpen can centre that button when it is
 * alone and put it back for a pair, which matters when one instance is opened again. The button
 * handlers read the actions that OnOpen stored.
 */
#include "framework/ui/ui_message.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/rect_transform.h"

namespace Kestu::UI {

Callback UIMessage::ActionOf(const Argument& item) {
    if (Callback c = item.AsCallback()) return c;
    rt::Ref<UIMessage> self(this);
    // The lambda holds a Ref and checks it when run, so a call made after this component is gone
    // does nothing.
    return [self] {
        if (UIMessage* m = self.Get()) m->Close();
    };
}

void UIMessage::Awake() {
    UILayer::Awake();
    if (auto* rect = m_leftButton ? dynamic_cast<rt::RectTransform*>(&m_leftButton->transform()) : nullptr)
        m_leftButtonX = rect->AnchoredPosition().x;
}

void UIMessage::PlaceLeftButton(bool alone) {
    auto* rect = m_leftButton ? dynamic_cast<rt::RectTransform*>(&m_leftButton->transform()) : nullptr;
    if (rect) rect->SetAnchoredPosition({alone ? 0.0f : m_leftButtonX, rect->AnchoredPosition().y});
}

void UIMessage::OnOpen() {
    UILayer::OnOpen();
    const ArgumentList& args = Arguments();
    if (rt::Text* caption = m_captionText.Get()) caption->SetText(args[0].AsText());
    if (rt::Text* message = m_messageText.Get()) message->SetText(args[1].AsText());
    const size_t count = args.Count();
    // Only 4 arguments (one button) or 6 (two) set up the buttons; with another count, such as 2,
    // the texts are set and the buttons stay as they were.
    if (count != 4 && count != 6) return;
    m_leftAction = ActionOf(args[2]);
    if (m_leftButton) m_leftButton->gameObject().SetActive(true);
    if (m_leftButtonText) m_leftButtonText->SetText(args[3].AsText());
    PlaceLeftButton(count == 4);
    if (count == 6) {
        m_rightAction = ActionOf(args[4]);
        if (m_rightButton) m_rightButton->gameObject().SetActive(true);
        if (m_rightButtonText) m_rightButtonText->SetText(args[5].AsText());
    } else {
        m_rightAction = nullptr;
        if (m_rightButton) m_rightButton->gameObject().SetActive(false);
    }
}

void UIMessage::OnLeftButton() {
    Close();
    // The local copy keeps the callable alive while it runs, even if it opens this dialog again
    // and OnOpen replaces m_leftAction.
    if (Callback action = m_leftAction) action();
}

void UIMessage::OnRightButton() {
    Close();
    if (Callback action = m_rightAction) action();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UIMessage, "Kestu.UI.UIMessage") {
    using M = Kestu::UI::UIMessage;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_captionText", &M::m_captionText);
    type.Field("m_messageText", &M::m_messageText);
    type.Field("m_leftButton", &M::m_leftButton);
    type.Field("m_leftButtonText", &M::m_leftButtonText);
    type.Field("m_rightButton", &M::m_rightButton);
    type.Field("m_rightButtonText", &M::m_rightButtonText);
    type.Operation("OnLeftButton", &M::OnLeftButton);
    type.Operation("OnRightButton", &M::OnRightButton);
}
