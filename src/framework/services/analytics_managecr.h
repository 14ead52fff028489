#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/generic/system_behaviour.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Reports three gameplay events to the analytics service: a level started, a level cleared, a
// hint spent. Sends nothing until the system configuration says the service is ready.
class AnalyticsManagecr : public Generic::SystemBehaviour<AnalyticsManagecr> {
public:
    RT_COMPONENT(AnalyticsManagecr);
    static constexpr std::string_view ClassName() { return "Kestu.AnalyticsManagecr"; }

    // The service's predefined names.
    static constexpr std::string_view EVENT_LEVEL_START = "level_start";
    static constexpr std::string_view EVENT_LEVEL_END = "level_end";
    static constexpr std::string_view EVENT_SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static constexpr std::string_view PARAM_LEVEL_NAME = "level_name";
    static constexpr std::string_view PARAM_SUCCESS = "success";
    static constexpr std::string_view PARAM_ITEM_NAME = "item_name";
    static constexpr std::string_view PARAM_VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr std::string_view PARAM_VALUE = "value";

    void Initialize(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }

    // "0042" for 42; longer numbers as they are.
    static std::string Level(int32_t level);
    void StartLevel(int32_t level);
    void ClearLevel(int32_t level);
    void UseHint(int32_t level);

private:
    static bool Ready();
};

}  // namespace Kestu
