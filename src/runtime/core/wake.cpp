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
}  // namespace

void Wake::NextFrame() { g_due = 0; }
void Wake::NextFrameGently() { g_followUp = g_gentle = true; }
void Wake::TweensGently() { g_gentle = true; }

void Wake::After(double seconds, bool realTime) {
    const double scale = Time::TimeScale();
    if (!realTime && scale <= 0) return;
    g_due = std::min(g_due, std::max(0.0, realTime ? seconds : seconds / scale));
}

void Wake::BeginFrame() {
    g_due = kNever;
    g_followUp = g_gentle = false;
}

double Wake::SecondsUntilDue(const Engine& engine) {
    g_lastGentle = false;
    double due = g_due;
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
