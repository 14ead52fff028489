#include "runtime/core/frame_pacer.h"

#include <algorithm>
#include <limits>

#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"

namespace rt {

FramePacer::FramePacer(Engine& engine, std::function<double()> clock, double frameSeconds)
    // The first frame may start at once (as if one had just ended a frame ago): the window is
    // open and nothing is drawn in it yet.
    : m_engine(engine), m_clock(std::move(clock)), m_frameSeconds(frameSeconds), m_last(m_clock() - frameSeconds) {}

double FramePacer::SecondsUntilFrameAllowed() const { return std::max(0.0, m_frameSeconds - (m_clock() - m_last)); }

double FramePacer::SecondsToWait() const {
    const double since = m_clock() - m_last;
    if (m_due <= 0) return std::max(0.0, (m_gentle ? 2 : 1) * m_frameSeconds - since);
    if (m_due == std::numeric_limits<double>::infinity()) return m_due;
    return std::max(0.0, std::min(std::max(m_due, m_frameSeconds), kMaxIdleFrame) - since);
}

void FramePacer::Step(const std::function<void()>& feedInput) {
    const double now = m_clock();
    double elapsed = std::max(0.0, now - m_last);
    m_last = now;
    if (m_due > 0 && elapsed > m_frameSeconds) {
        // Nothing moved while the loop slept: the time passes with nothing to draw, stopping a frame
        // short so that what is due comes due in the frame below.
        const double slept = std::min(elapsed - m_frameSeconds, kMaxIdleFrame);
        const float normal = Time::MaximumDeltaTime();
        Time::SetMaximumDeltaTime(std::max(normal, float(slept)));
        Wake::BeginFrame();
        m_engine.Step(float(slept));
        Time::SetMaximumDeltaTime(normal);
        elapsed = m_frameSeconds;
    }
    if (feedInput) feedInput();
    Wake::BeginFrame();
    m_engine.Step(float(elapsed));
    ++m_frames;
    m_due = Wake::SecondsUntilDue(m_engine);
    m_gentle = Wake::LastDueGentle();
}

}  // namespace rt
