#pragma once
#include <string_view>

#include "runtime/core/debug_log.h"

// Bad input is logged line by line; a fuzz run would spend its time writing. Call at the top.
inline void QuietLog() {
    static const bool quiet = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}
