#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestu {

// The framework's logger: one fixed line format, a process-wide minimum level.
class Log {
public:
    enum class Level : int32_t { Fatal = 0, Error = 1, Warn = 2, Info = 3, Trace = 4 };
    using Params = std::vector<std::any>;  // passed by every caller, never used

    static void Fatal(std::string_view message, const Params& param = {}) { Write(Level::Fatal, message); }
    static void Error(std::string_view message, const Params& param = {}) { Write(Level::Error, message); }
    static void Warning(std::string_view message, const Params& param = {}) { Write(Level::Warn, message); }
    static void Info(std::string_view message, const Params& param = {}) { Write(Level::Info, message); }
    static void Trace(std::string_view message, const Params& param = {}) { Write(Level::Trace, message); }

    static void SetLevel(Level level) { s_level = level; }
    static Level GetLevel() { return s_level; }

    // The prefix for a clock reading, e.g. "[KAVOTT] [7:5:42 - TRACE]".
    static std::string Prefix(int minute, int second, int millisecond, Level level);

private:
    static void Write(Level level, std::string_view message);
    static inline Level s_level = Level::Trace;
};

}  // namespace Kestu
