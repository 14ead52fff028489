#pragma once
#include "framework/ui/ui_layer.h"
#include "runtime/core/ref.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"

namespace Kestu::UI {

// The message box ("Message"): a caption, a message and one or two buttons, each with its own
// callback. Arguments: caption, message, first callback (or none), first label, and optionally
// second callback (or none), second label. A button closes the dialog, then runs its callback.
// A lone button sits in the middle.
class UIMessage : public UILayer {
public:
    RT_COMPONENT(UIMessage);

    rt::Ref<rt::Text> m_captionText;
    rt::Ref<rt::Text> m_messageText;
    rt::Ref<rt::Button> m_leftButton;
    rt::Ref<rt::Text> m_leftButtonText;
    rt::Ref<rt::Button> m_rightButton;
    rt::Ref<rt::Text> m_rightButtonText;
    Callback m_leftAction;
    Callback m_rightAction;

    void OnOpen() override;
    void OnLeftButton();
    void OnRightButton();

protected:
    void Awake() override;

private:
    void PlaceLeftButton(bool alone);

    // The item as a callback; none (or anything else) closes the dialog.
    Callback ActionOf(const Argument& item);

    float m_leftButtonX = 0;  // where the template puts the first button beside the second
};

}  // namespace Kestu::UI
