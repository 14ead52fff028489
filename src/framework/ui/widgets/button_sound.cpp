/*
 * Subscribes to the button's click and the toggle's change on enable and removes both listeners on
 * disable. The listeners capture `this`, so they must not outlive that span.
 */
#include "framework/ui/widgets/button_sound.h"

#include "framework/ui/ui_sound.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"
#include "runtime/ui/toggle.h"

namespace Kestu::UI {

void ButtonSound::OnEnable() {
    m_button = gameObject().GetComponent<rt::Button>();
    m_toggle = gameObject().GetComponent<rt::Toggle>();
    // m_sfxName is read when the sound plays, so a name changed while enabled counts from the next
    // click.
    if (rt::Button* b = m_button.Get()) m_clickId = b->OnClick().AddListener([this] { UISound::Play(m_sfxName); });
    if (rt::Toggle* t = m_toggle.Get())
        m_changeId = t->OnValueChanged().AddListener([this](bool) { UISound::Play(m_sfxName); });
}

void ButtonSound::OnDisable() {
    if (rt::Button* b = m_button.Get()) b->OnClick().RemoveListener(m_clickId);
    if (rt::Toggle* t = m_toggle.Get()) t->OnValueChanged().RemoveListener(m_changeId);
    m_clickId = m_changeId = 0;
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ButtonSound, "Kestu.UI.ButtonSound") {
    type.Field("m_sfxName", &Kestu::UI::ButtonSound::m_sfxName);
}
