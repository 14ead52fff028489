/*
 * On a click, picks the address for the running platform and hands it to the device, or logs a
 * warning if that address is empty.
 */
#include "framework/ui/widgets/button_open_url.h"

#include "framework/platform/device.h"
#include "framework/core/log.h"

namespace Kestu::UI::Helper {

// There is no fallback between the two: on iOS an empty m_iosUrl stays empty even when
// m_androidUrl is set.
const std::string& ButtonOpenUrl::URL() const {
    return Sys::Device::Platform() == Sys::RuntimePlatform::IPhonePlayer ? m_iosUrl : m_androidUrl;
}

void ButtonOpenUrl::OnButtonClick() {
    if (URL().empty()) {
        Log::Warning("Target url not specified.");
        return;
    }
    Sys::Device::OpenURL(URL());
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ButtonOpenUrl, "Kestu.UI.Helper.ButtonOpenUrl") {
    type.Base<Kestu::UI::Helper::ButtonExecutor>();
    type.Field("m_androidUrl", &Kestu::UI::Helper::ButtonOpenUrl::m_androidUrl);
    type.Field("m_iosUrl", &Kestu::UI::Helper::ButtonOpenUrl::m_iosUrl);
}
