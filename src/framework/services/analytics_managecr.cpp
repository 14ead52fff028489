/*
 * Turns gameplay calls into analytics events, each built and sent at once after a check of Ready.
 * An event raised before the service is ready is dropped, not kept for later.
 */
#include "framework/services/analytics_managecr.h"

#include "framework/core/system_configure.h"
#include "framework/platform/analytics_service.h"
#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"

namespace Kestu {

using Sys::AnalyticsService;

// Pads to four digits, so 7 gives "0007" and 12345 stays "12345". If formatting yields no text,
// the plain number is used.
std::string AnalyticsManagecr::Level(int32_t level) {
    return rt::Format(rt::Culture::Invariant(), "{0:0000}", {level}).text.value_or(std::to_string(level));
}

// A missing configuration object counts as not ready.
bool AnalyticsManagecr::Ready() {
    const Sys::SystemConfigure* config = Sys::SystemConfigure::Instance();
    return config && config->IsAnalyticsReady();
}

void AnalyticsManagecr::StartLevel(int32_t level) {
    if (!Ready()) return;
    AnalyticsService::Primary().LogEvent(EVENT_LEVEL_START, {{std::string(PARAM_LEVEL_NAME), int64_t{level}}});
}

void AnalyticsManagecr::ClearLevel(int32_t level) {
    if (!Ready()) return;
    AnalyticsService::Primary().LogEvent(
        EVENT_LEVEL_END, {{std::string(PARAM_LEVEL_NAME), int64_t{level}}, {std::string(PARAM_SUCCESS), std::string("clear")}});
}

// Reports one hint per call. The level goes out as padded text in the item name, unlike the start
// and clear events, which send it as a number.
void AnalyticsManagecr::UseHint(int32_t level) {
    if (!Ready()) return;
    AnalyticsService::Primary().LogEvent(EVENT_SPEND_VIRTUAL_CURRENCY,
                                         {{std::string(PARAM_ITEM_NAME), Level(level)},
                                          {std::string(PARAM_VIRTUAL_CURRENCY_NAME), std::string("Hint")},
                                          {std::string(PARAM_VALUE), int64_t{1}}});
}

}  // namespace Kestu

RT_REGISTER_TYPE(Kestu::AnalyticsManagecr, "Kestu.AnalyticsManagecr") {}
