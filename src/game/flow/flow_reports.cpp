/*
 * Accepts each report and request without doing anything, so callers get no effect, no result and
 * no failure to handle from these calls.
 */
#include "game/flow/flow_reports.h"

namespace Combyx {

void FlowReports::StartLevel(int32_t) {}
void FlowReports::ClearLevel(int32_t) {}
void FlowReports::UseHint(int32_t) {}
void FlowReports::ReportClear(int32_t) {}
void FlowReports::ShowBanner() {}
void FlowReports::ShowBannerIfHidden() {}
void FlowReports::AllowTopBanner() {}
void FlowReports::FadeInFromCover(float) {}
void FlowReports::VerifyNoAds() {}
void FlowReports::ApplyNotifications(bool) {}

}  // namespace Combyx
