/*
 * Holds the clock as static fields, so the whole program shares one. Callers read it through the
 * getters and may set only the time scale and the maximum step; the other fields are written by
 * Reset and by Engine, a friend. While the fixed-step flag is up, the delta and scaled-time
 * getters answer from the fixed clock instead.
 */
#pragma once

namespace rt {

// The frame clock. Scaled time stops while the time scale is 0; unscaled time always runs.
// Inside a fixed step, DeltaTime() is the fixed step length.
class Time {
public:
    static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
    static constexpr float DEFAULT_MAXIMUM_DELTA = 0.1f;

    static float DeltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    // Kept as double and narrowed only here: near 100000 seconds neighbouring floats lie about
    // 0.008 apart, so long sums and differences belong on TimeAsDouble.
    static float TimeSinceStart() { return static_cast<float>(s_inFixedStep ? s_fixedTime : s_time); }
    static double TimeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float UnscaledTime() { return static_cast<float>(s_unscaledTime); }
    static double UnscaledTimeAsDouble() { return s_unscaledTime; }
    static double FixedTime() { return s_fixedTime; }
    static float TimeScale() { return s_timeScale; }
    // A negative scale becomes 0, so scaled time can stop but not run backwards.
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static float MaximumDeltaTime() { return s_maximumDeltaTime; }
    static void SetMaximumDeltaTime(float t) { s_maximumDeltaTime = t; }
    static long long FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixedStep; }

private:
    static void Reset();

    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_fixedDeltaTime = DEFAULT_FIXED_DELTA;
    static inline float s_maximumDeltaTime = DEFAULT_MAXIMUM_DELTA;
    static inline float s_timeScale = 1;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline double s_fixedTime = 0;
    static inline long long s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    friend class Engine;
};

}  // namespace rt
