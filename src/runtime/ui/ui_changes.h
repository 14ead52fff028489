#pragma once
#include <atomic>
#include <cstdint>

namespace rt {

// A counter that moves whenever something the canvases draw or ray-cast may have changed
// (a rectangle moved, a graphic was enabled, a group changed), so their ordered lists are
// rebuilt only then.
class UiChanges {
public:
    static void Touch() { s_version.fetch_add(1, std::memory_order_relaxed); }
    static uint64_t Version() { return s_version.load(std::memory_order_relaxed); }

private:
    // Scenes are also built on workers: no touch may be lost.
    static inline std::atomic<uint64_t> s_version{1};
};

}  // namespace rt
