/*
 * Follows the toggle on the same object through a listener added in Awake, and shows or hides the
 * off image to match. OnEnable applies the toggle's current state as well, so the image is right
 * before the first change.
 */
#include "framework/ui/widgets/toggle_image.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/toggle.h"

namespace Kestu::UI {

void ToggleImage::Awake() {
    m_toggle = gameObject().GetComponent<rt::Toggle>();
    // The listener is not removed in this class, so it holds a Ref instead of a bare `this` and
    // does nothing once the Ref is empty.
    rt::Ref<ToggleImage> self(this);
    if (rt::Toggle* t = m_toggle.Get())
        t->OnValueChanged().AddListener([self](bool on) {
            if (ToggleImage* image = self.Get()) image->OnChanged(on);
        });
}

void ToggleImage::OnEnable() {
    if (rt::Toggle* t = m_toggle.Get()) OnChanged(t->IsOn());
}

void ToggleImage::OnChanged(bool isOn) {
    rt::Graphic* off = m_offImage.Get();
    rt::Toggle* toggle = m_toggle.Get();
    if (!off) return;
    if (toggle && toggle->GetToggleTransition() == rt::ToggleTransition::Fade) {
        // Enabled for both directions, since a disabled graphic would not be seen fading.
        off->SetEnabled(true);
        off->CrossFadeAlpha(isOn ? 0.0f : 1.0f, FADE_SECONDS);
    } else {
        // An earlier fade may have left the alpha at 0, which would keep the enabled image
        // invisible.
        off->CrossFadeAlpha(1.0f, 0);
        off->SetEnabled(!isOn);
    }
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ToggleImage, "Kestu.UI.ToggleImage") {
    type.Field("m_offImage", &Kestu::UI::ToggleImage::m_offImage);
    type.Operation("OnChanged", &Kestu::UI::ToggleImage::OnChanged);
}
