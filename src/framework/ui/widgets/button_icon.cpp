/*
 * Fades an icon's image to the button's normal or disabled colour, keeping the last fade so that
 * the next call can replace it.
 */
#include "framework/ui/widgets/button_icon.h"

#include "framework/ui/widgets/color_fade.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI::Helper {

void ButtonIcon::Awake() { m_image = gameObject().GetComponent<rt::UiImage>(); }

void ButtonIcon::SetInteractable(rt::Button* button, bool interactable) {
    // Looked up again here because this can be called before Awake has run.
    if (!m_image) m_image = gameObject().GetComponent<rt::UiImage>();
    if (!button || !m_image) return;
    const rt::ColorBlock& colors = button->Colors();
    m_tween = FadeColor(m_image.Get(), interactable ? colors.normalColor : colors.disabledColor, FADE_SECONDS, m_tween);
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ButtonIcon, "Kestu.UI.Helper.ButtonIcon") {}
