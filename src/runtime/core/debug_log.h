#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// The runtime's log output: three channels. Lines go to stderr unless a sink is installed
// (tests capture them; the device build would forward to the system log).
enum class LogChannel { Info, Warning, Error };

class DebugLog {
public:
    using Sink = std::function<void(LogChannel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogChannel::Info, line); }
    static void Warning(std::string_view line) { Write(LogChannel::Warning, line); }
    static void Error(std::string_view line) { Write(LogChannel::Error, line); }
    static void Write(LogChannel channel, std::string_view line);

    // Replaces the sink; returns the previous one. An empty sink means stderr.
    static Sink SetSink(Sink sink);
    // Lines below this channel are dropped (the headless game keeps only warnings and errors).
    static void SetQuietBelow(LogChannel channel);
    static LogChannel QuietBelowChannel();
};

}  // namespace rt
