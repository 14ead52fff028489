/*
 * Turns a log call into one line and hands it to the debug log at a matching severity. Messages
 * less severe than the current level are dropped before the clock is read or any text is built.
 * The level enum is also registered by name with the type registry.
 */
#include "framework/core/log.h"

#include "runtime/core/date_time.h"
#include "runtime/core/debug_log.h"
#include "runtime/template/type_registry.h"

namespace Kestu {
namespace {
// Indexed by the numeric value of Level, so the order here must follow the enum.
constexpr const char* LEVEL_NAMES[] = {"FATAL", "ERROR", "WARN", "INFO", "TRACE"};
}

std::string Log::Prefix(int minute, int second, int millisecond, Level level) {
    std::string s = "[KAVOTT] [";
    s += std::to_string(minute);
    s += ':';
    s += std::to_string(second);
    s += ':';
    s += std::to_string(millisecond);
    s += " - ";
    s += LEVEL_NAMES[static_cast<int>(level)];
    s += ']';
    return s;
}

void Log::Write(Level level, std::string_view message) {
    // A larger value is less severe: at Warn (2), Info (3) returns here while Error (1) goes on.
    if (static_cast<int>(level) > static_cast<int>(s_level)) return;
    const rt::DateTime now = rt::Clock::Now();
    std::string line = Prefix(now.Minute(), now.Second(), now.Millisecond(), level);
    line += ' ';
    line += message;
    switch (level) {
        case Level::Fatal:
        case Level::Error: rt::DebugLog::Error(line); break;
        case Level::Warn: rt::DebugLog::Warning(line); break;
        default: rt::DebugLog::Info(line); break;
    }
}

}  // namespace Kestu

RT_REGISTER_ENUM(Kestu::Log::Level, "Kestu.Log.Level") {
    using L = Kestu::Log::Level;
    type.Value("Fatal", L::Fatal).Value("Error", L::Error).Value("Warn", L::Warn).Value("Info", L::Info).Value("Trace", L::Trace);
}
