#pragma once
#include <cstdint>

namespace Combyx {

// What the flow asks of the platform services: reports of a played level to the game service
// and analytics, and the banner advertisement.
struct FlowReports {
    static void StartLevel(int32_t level);
    static void ClearLevel(int32_t level);
    static void UseHint(int32_t level);
    // Achievement and the "Clear" leaderboard.
    static void ReportClear(int32_t level);
    // The banner advertisement.
    static void ShowBanner();
    static void ShowBannerIfHidden();
    // The main scene's start: whether the banner may show, the screen fade in.
    static void AllowTopBanner();
    static void FadeInFromCover(float seconds);
    static void VerifyNoAds();
    static void ApplyNotifications(bool allowed);
};

}  // namespace Combyx
