#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/core/routine.h"

namespace rt {
class CanvasGroup;
class Text;
class Transform;
class UiImage;
}  // namespace rt

namespace Combyx {

// The timed entrance the result screens share: stars one by one, the rating message, the glow
// behind, the lower group, then applause. Waits run in game time.
struct ResultEntrance {
    rt::Transform* starGroup = nullptr;
    std::vector<rt::UiImage*> stars;
    rt::Text* message = nullptr;
    rt::UiImage* glow = nullptr;           // may be absent
    rt::CanvasGroup* lowerGroup = nullptr;  // may be absent

    // Before the sequence: glow hidden, lower group transparent, message and stars hidden.
    void Hide() const;
    // Shows rating + 1 stars; `done` runs after the applause (the screen then takes input).
    // The widgets are copied into the routine, which the screen runs (and which ends with it).
    static rt::Routine Run(ResultEntrance widgets, float delay, int32_t rating, std::function<void()> done);

private:
    static rt::Routine Stars(ResultEntrance widgets, int32_t rating);
};

}  // namespace Combyx
