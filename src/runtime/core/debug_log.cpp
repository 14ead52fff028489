/*
 * Sends each log line to the installed sink, or to stderr when there is none.
 */
#include "runtime/core/debug_log.h"

#include <cstdio>

namespace rt {
namespace {
DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}
LogChannel& QuietBelow() {
    static LogChannel c = LogChannel::Info;
    return c;
}
}  // namespace

void DebugLog::Write(LogChannel channel, std::string_view line) {
    // A sink receives every line; the quiet threshold applies to stderr only.
    if (auto& sink = CurrentSink()) {
        sink(channel, line);
        return;
    }
    if (static_cast<int>(channel) < static_cast<int>(QuietBelow())) return;
    // The explicit length is needed because a string_view may have no terminating null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void DebugLog::SetQuietBelow(LogChannel channel) { QuietBelow() = channel; }
LogChannel DebugLog::QuietBelowChannel() { return QuietBelow(); }

}  // namespace rt
