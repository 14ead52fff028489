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
}  // namespace

void Wake::NextFrame() { g_due = 0; }

void Wake::After(double seconds, bool realTime) {
    const double scale = Time::TimeScale();
    if (!realTime && scale <= 0) return;
    g_due = std::min(g_due, std::max(0.0, realTime ? seconds : seconds / scale));
}

void Wake::BeginFrame() { g_due = kNever; }

double Wake::SecondsUntilDue(const Engine& engine) {
    double due = g_due;
    if (due <= 0 || engine.HasPendingWork()) return 0;
    due = std::min(due, engine.Routines().SecondsUntilDue());
    if (due <= 0) return 0;
    if (Engine::Current() == &engine)
        if (const TweenManager* tweens = TweenManager::Existing()) due = std::min(due, tweens->SecondsUntilDue());
    return due;
}

}  // namespace rt
