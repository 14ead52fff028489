#include "runtime/render/render_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(RenderWorkers, EveryTaskRunsOnceInEveryRound) {
    rt::RenderWorkers workers(3);
    EXPECT_EQ(workers.Threads(), 4);
    // Rounds back to back, with fewer, as many and more tasks than threads: a worker that misses a
    // round's start or runs into the next one shows as a count other than one.
    for (int round = 0; round < 300; ++round) {
        const int count = round % 9;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        workers.Run(count, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "round " << round << " task " << i;
    }
}

TEST(RenderWorkers, WithoutHelpersTheCallerRunsEverything) {
    rt::RenderWorkers workers(0);
    std::vector<int> order;
    workers.Run(5, [&](int i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
