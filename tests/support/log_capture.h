/*
 * Replaces the runtime's log sink while it lives, storing each line with its channel, and puts the
 * earlier sink back at the end. The installed sink holds `this`, which is why the object cannot be
 * copied. Nested captures must end in reverse order, since each restores the sink it displaced.
 */
#pragma once
#include <string>
#include <vector>

#include "runtime/core/debug_log.h"

namespace testing_support {

// Collects the runtime's log lines for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        rt::LogChannel channel;
        std::string text;
    };
    LogCapture() {
        m_previous = rt::DebugLog::SetSink([this](rt::LogChannel c, std::string_view s) {
            m_lines.push_back({c, std::string(s)});
        });
    }
    ~LogCapture() { rt::DebugLog::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(std::string_view needle) const {
        for (auto& l : m_lines)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the needle twice adds one.
    size_t Count(std::string_view needle) const {
        size_t n = 0;
        for (auto& l : m_lines)
            if (l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    rt::DebugLog::Sink m_previous;
};

}  // namespace testing_support
