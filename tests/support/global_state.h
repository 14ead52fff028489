#pragma once
#include <functional>
#include <vector>

namespace testing_support {

// One scoped guard for the process-wide state tests change (resource roots, the settings store,
// the clock, the log, the broadcaster, the layers' managers, ...). Made, it snapshots each of
// them; destroyed, it puts every one back as it found it, in the reverse order, so a test leaves
// nothing behind for the next one, whatever the order. Inside the guard the settings store is a
// fresh one in memory, unless a store on a file is current when the guard is made (a fixture
// that opened one before its harness): that one stays, and the fixture puts it away. State
// without a getter is put back to its default, which is what every test starts from. The harness
// holds one; fixtures without a harness hold one themselves.
class GlobalState {
public:
    // Takes a snapshot of one layer's state and answers how to put it back.
    using Snapshot = std::function<std::function<void()>()>;

    GlobalState();
    ~GlobalState();
    GlobalState(const GlobalState&) = delete;
    GlobalState& operator=(const GlobalState&) = delete;

    // Each layer's test support registers its state once (at static initialisation); lower
    // `order` is taken first and restored last.
    static bool AddLayer(int order, Snapshot snapshot);

private:
    std::vector<std::function<void()>> m_restore;
};

}  // namespace testing_support
