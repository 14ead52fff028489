#include "runtime/core/wake.h"

#include <algorithm>
#include <limits>

#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/tween/tween_manager.h"

namespace rt {
namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
double g_due = kNever;  // unscaled seconds, as said during the frame
bool g_followUp = false;  // a gentle next frame was asked for
bool g_gentle = false;    // frames only tweens and follow-ups want are gentle
bool g_lastGentle = false;
// Fixed steps do not run in every frame (frames come faster than they, or input brings one
// soon after another): what they say holds until the next of them runs, as a time on the
// unscaled clock.
double g_fixedDueAt = kNever;
long long g_fixedSaidFrame = -1;  // the last frame whose fixed steps said something
long long g_askedFrame = -1;      // the frame SecondsUntilDue was asked after last
double g_fixedTimeSeen = -1;      // the fixed clock then

void Due(double seconds) {
    if (!Time::InFixedStep()) {
        g_due = std::min(g_due, seconds);
        return;
    }
    if (g_fixedSaidFrame <= g_askedFrame) g_fixedDueAt = kNever;  // said by fixed steps before the last ask
    g_fixedSaidFrame = Time::FrameCount();
    g_fixedDueAt = std::min(g_fixedDueAt, Time::UnscaledTimeAsDouble() + seconds);
}
}  // namespace

void Wake::NextFrame() { Due(0); }
void Wake::NextFrameGently() { g_followUp = g_gentle = true; }
void Wake::TweensGently() { g_gentle = true; }

void Wake::After(double seconds, bool realTime) {
    const double scale = Time::TimeScale();
    if (!realTime && scale <= 0) return;
    Due(std::max(0.0, realTime ? seconds : seconds / scale));
}

void Wake::BeginFrame() {
    g_due = kNever;
    g_followUp = g_gentle = false;
}

double Wake::SecondsUntilDue(const Engine& engine) {
    g_lastGentle = false;
    // Fixed steps ran since the last ask: what they said (or nothing) replaces what the ones
    // before said. None run while time stands still, so nothing they said comes due then; nor
    // after the clock was set back.
    if (Time::FixedTime() != g_fixedTimeSeen && g_fixedSaidFrame <= g_askedFrame) g_fixedDueAt = kNever;
    if (Time::TimeScale() <= 0 || Time::FrameCount() < g_askedFrame) g_fixedDueAt = kNever;
    g_fixedTimeSeen = Time::FixedTime();
    g_askedFrame = Time::FrameCount();
    double due = std::min(g_due, std::max(0.0, g_fixedDueAt - Time::UnscaledTimeAsDouble()));
    if (due <= 0 || engine.HasPendingWork()) return 0;
    due = std::min(due, engine.Routines().SecondsUntilDue());
    if (due <= 0) return 0;
    if (g_followUp) due = 0;
    if (Engine::Current() == &engine)
        if (const TweenManager* tweens = TweenManager::Existing()) due = std::min(due, tweens->SecondsUntilDue());
    g_lastGentle = due <= 0 && g_gentle;
    return due;
}

bool Wake::LastDueGentle() { return g_lastGentle; }

}  // namespace rt
