/*
 * Puts the framework's widgets through a short demonstration when the gallery screen opens: two
 * counters run up, one button is locked and another is pressed. The remaining methods are button
 * operations that open message boxes, show a notice or toggle the gift's badge.
 */
#include "framework/ui/ui_gallery.h"

#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"
#include "framework/ui/widgets/button_ext.h"
#include "framework/ui/widgets/jumpping_indicator.h"
#include "framework/ui/widgets/progressive_point.h"
#include "framework/ui/widgets/progressive_slider.h"

namespace Kestu::UI {

void UIGallery::OnOpen() {
    UILayer::OnOpen();
    if (m_points) {
        // The counter is put at 0 before its target is set, so that each opening starts the run
        // from the same value.
        m_points->InitValue(0);
        m_points->SetValue(12480, 1.2f);
    }
    if (m_stars) {
        m_stars->InitValue(0);
        m_stars->SetValue(0.7f, 1.2f);
    }
    Helper::ButtonExt::SetInteractable(m_locked.Get(), false);
    // Show the cool-down under way.
    if (rt::Button* b = m_coolDown.Get()) b->Press();
}

UIMessage* UIGallery::OnMessage() { return UIManager::MessageBox("noti", "no_internet_connection"); }

UIMessage* UIGallery::OnTwoButtons() {
    return UIManager::MessageBox("noti", "review_guide", nullptr, "yes", nullptr, "no");
}

void UIGallery::OnNotice() { UIManager::Notice("ad_not_ready"); }

void UIGallery::OnGift() {
    // The new state is derived from the badge's own, so no second flag here can disagree with it.
    if (Helper::JumppingIndicator* badge = m_badge.Get()) badge->SetIsActive(!badge->IsActive());
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UIGallery, "Kestu.UI.UIGallery") {
    using G = Kestu::UI::UIGallery;
    // UILayer's registered fields, such as its durations and clip names, are not repeated below;
    // this line ties the type to them.
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_points", &G::m_points);
    type.Field("m_stars", &G::m_stars);
    type.Field("m_locked", &G::m_locked);
    type.Field("m_coolDown", &G::m_coolDown);
    type.Field("m_badge", &G::m_badge);
    type.Operation("OnMessage", &G::OnMessage);
    type.Operation("OnTwoButtons", &G::OnTwoButtons);
    type.Operation("OnNotice", &G::OnNotice);
    type.Operation("OnGift", &G::OnGift);
}
