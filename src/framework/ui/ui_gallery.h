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
}  // namespace Helper

// The gallery's HUD: every widget of the framework on one screen, and buttons that open the
// message box with one and with two buttons and a notice.
class UIGallery : public UILayer {
public:
    RT_COMPONENT(UIGallery);

    rt::Ref<Helper::ProgressivePoint> m_points;
    rt::Ref<Helper::ProgressiveSlider> m_stars;
    rt::Ref<rt::Button> m_locked;
    rt::Ref<rt::Button> m_coolDown;

    void OnOpen() override;
    bool Back() override { return true; }

    UIMessage* OnMessage();
    UIMessage* OnTwoButtons();
    void OnNotice();
};

}  // namespace Kestu::UI
