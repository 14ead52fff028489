#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "framework/generic/generic_ext.h"
#include "framework/generic/generic_singleton.h"
#include "framework/generic/iinitializable.h"
#include "framework/generic/initializer.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using namespace Kestu::Generic;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
class Counter : public GenericSingleton<Counter> {
public:
    int value = 0;
};

// Has to point at a live list before a Part is initialized, because Part writes through it
// unchecked.
std::vector<std::string>* g_order = nullptr;

class Part : public rt::Component, public IInitializable {
public:
    explicit Part(int order) : m_order(order) {}
    int32_t InitializeOrder() const override { return m_order; }
    void Initialize() override { g_order->push_back(gameObject().Name()); }

private:
    int m_order;
};
}  // namespace

TEST(GenericSingleton, MadeOnFirstAccessAndFreshAfterReset) {
    // The instance is static, so one left from elsewhere is removed before the first check.
    Counter::SetInstance(nullptr);
    EXPECT_FALSE(Counter::HasInstance());
    Counter::Instance().value = 7;
    EXPECT_EQ(Counter::Instance().value, 7);
    Counter::Instance().Reset();
    // The instance is asked for again and no earlier reference is kept, so this holds whether
    // Reset clears the object or replaces it.
    EXPECT_EQ(Counter::Instance().value, 0);
    Counter::SetInstance(nullptr);
}

TEST(Initializer, InitializesItsListInListOrderAndSkipsBadEntries) {
    Harness h;
    std::vector<std::string> order;
    g_order = &order;
    // The order numbers contradict the list on purpose. Sorted from low to high, "second" with 1
    // would run before "first" with 9, but the list order wins.
    auto* second = rt::GameObject::Create("second")->AddComponent<Part>(1);
    auto* first = rt::GameObject::Create("first")->AddComponent<Part>(9);
    auto* plain = rt::GameObject::Create("plain")->AddComponent<Initializer>();  // not initializable
    // Kept off until the list is set; switching it on runs the whole list.
    auto* go = rt::GameObject::Create("init", nullptr, false);
    go->AddComponent<Initializer>()->SetInitializables({first, plain, second});
    LogCapture cap;
    go->SetActive(true);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(cap.Contains("not initializable - "));
    g_order = nullptr;
}

TEST(GenericExt, ShuffleKeepsTheElementsAndRepeatsWithASeed) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    auto a = base, b = base;
    GenericExt::Seed(42);
    GenericExt::Shuffle(a);
    GenericExt::Seed(42);
    GenericExt::Shuffle(b);
    EXPECT_EQ(a, b);
    // The fixed seed makes this repeatable, so it cannot fail by chance.
    EXPECT_NE(a, base);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));

    // One element and none are the smallest inputs, where a loop bound that is off by one would
    // show.
    std::vector<int> one{5}, none;
    GenericExt::Shuffle(one);
    GenericExt::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(GenericExt, ShuffleMovesEveryElementAround) {
    // Each start position should reach every slot over many shuffles.
    GenericExt::Seed(7);
    std::vector<std::vector<int>> seen(5, std::vector<int>(5, 0));
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> v{0, 1, 2, 3, 4};
        GenericExt::Shuffle(v);
        // Values equal their start positions, so the row is where an element began and the column
        // where it ended up. An even shuffle gives about 2000 / 5 = 400 per cell, twice the limit
        // checked below.
        for (int slot = 0; slot < 5; ++slot) ++seen[static_cast<size_t>(v[static_cast<size_t>(slot)])][static_cast<size_t>(slot)];
    }
    for (auto& row : seen)
        for (int n : row) EXPECT_GT(n, 200);
}
