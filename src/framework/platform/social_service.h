#pragma once
#include <cstdint>
#include <functional>

namespace Kestu::Sys {

// The social SDK, which the game only starts and tells that the app is active. The desktop
// stand-in is ready at once and counts activations.
class SocialService {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onReady);
    static void ActivateApp();
    static void FetchDeferredAppLinkData() {}
    static int32_t Activations();
    static void Reset();
};

}  // namespace Kestu::Sys
