#pragma once
#include <cstdint>

namespace rt {

// A counter that moves whenever something the canvases draw or ray-cast may have changed
// (a rectangle moved, a graphic was enabled, a group changed), so their ordered lists are
// rebuilt only then.
class UiChanges {
public:
    static void Touch() { ++s_version; }
    static uint64_t Version() { return s_version; }

private:
    static inline uint64_t s_version = 1;
};

}  // namespace rt
