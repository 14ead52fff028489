/*
 * Remembers the label's starting colour once, then fades the label between that colour and a
 * greyed version of it.
 */
#include "framework/ui/widgets/button_text.h"

#include "framework/ui/widgets/color_fade.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"

namespace Kestu::UI::Helper {

void ButtonText::Awake() { TakeDefault(); }

void ButtonText::TakeDefault() {
    // The colour must not be read twice: later the label may be grey or in mid-fade, and that
    // shade would become its default.
    if (m_hasDefault) return;
    m_text = gameObject().GetComponent<rt::Text>();
    if (!m_text) return;
    m_defColot = m_text->GetColor();
    m_hasDefault = true;
}

void ButtonText::SetInteractable(rt::Button* button, bool interactable) {
    TakeDefault();
    if (!button || !m_text) return;
    const rt::Color& d = button->Colors().disabledColor;
    // Multiplied channel by channel, alpha included: 0.8 under a disabled 0.5 gives 0.4.
    const rt::Color grey{m_defColot.r * d.r, m_defColot.g * d.g, m_defColot.b * d.b, m_defColot.a * d.a};
    m_tween = FadeColor(m_text.Get(), interactable ? m_defColot : grey, FADE_SECONDS, m_tween);
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ButtonText, "Kestu.UI.Helper.ButtonText") {}
