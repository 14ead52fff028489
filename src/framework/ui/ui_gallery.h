#pragma once
#include "framework/ui/ui_layer.h"
#include "runtime/core/ref.h"
#include "runtime/ui/button.h"

namespace Kestu::UI {

class SpriteText;
class UIMessage;

namespace Helper {
class ProgressivePoint;
class ProgressiveSlider;
class JumppingIndicator;
}  // namespace Helper

// The gallery's HUD: every widget of the framework on one screen, and buttons that open the
// message box with one and with two buttons and a notice. Still once its counters have run, so
// it can stand for an idle screen; the gift starts and stops its badge's hopping.
class UIGallery : public UILayer {
public:
    RT_COMPONENT(UIGallery);

    rt::Ref<Helper::ProgressivePoint> m_points;
    rt::Ref<Helper::ProgressiveSlider> m_stars;
    rt::Ref<rt::Button> m_locked;
    rt::Ref<rt::Button> m_coolDown;
    rt::Ref<Helper::JumppingIndicator> m_badge;

    void OnOpen() override;
    bool Back() override { return true; }

    UIMessage* OnMessage();
    UIMessage* OnTwoButtons();
    void OnNotice();
    // Switches the gift's badge hopping on and off.
    void OnGift();
};

}  // namespace Kestu::UI
