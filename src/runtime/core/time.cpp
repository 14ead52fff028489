/*
 * Puts every field of the clock back to the value its declaration in the class gives.
 */
#include "runtime/core/time.h"

namespace rt {

void Time::Reset() {
    s_deltaTime = 0;
    s_unscaledDeltaTime = 0;
    s_fixedDeltaTime = DEFAULT_FIXED_DELTA;
    s_maximumDeltaTime = DEFAULT_MAXIMUM_DELTA;
    s_timeScale = 1;
    s_time = 0;
    s_unscaledTime = 0;
    s_fixedTime = 0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

}  // namespace rt
