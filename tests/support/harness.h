#pragma once
#include <cmath>
#include <memory>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"

namespace testing_support {

// A headless engine for one test: steps frames with a fixed time step.
class Harness {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    Harness() : m_engine(std::make_unique<rt::Engine>()) {}
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    rt::Engine& Engine() { return *m_engine; }

    void Step(int frames = 1, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) m_engine->Step(dt);
    }
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = FRAME) {
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
        Step(frames, dt);
    }

private:
    std::unique_ptr<rt::Engine> m_engine;
};

}  // namespace testing_support
