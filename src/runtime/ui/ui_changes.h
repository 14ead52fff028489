#pragma once
#include <atomic>
#include <cstdint>

namespace rt {

class Transform;

// Tells the canvases that something they draw or ray-cast may have changed (a rectangle moved, a
// graphic was enabled, a group changed). The rectangles from the changed object up to the root
// are marked, so only the canvas holding it lays out and collects its lists again; the others
// keep theirs. A version number moves with every change, for what cannot tell where it was.
class UiChanges {
public:
    // Something at `where` changed; the version it changed at.
    static uint64_t Touch(Transform& where);
    static uint64_t Version() { return s_version.load(std::memory_order_relaxed); }

private:
    // Scenes are also built on workers: no touch may be lost.
    static inline std::atomic<uint64_t> s_version{1};
};

}  // namespace rt
