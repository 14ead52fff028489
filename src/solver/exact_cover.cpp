#include "solver/exact_cover.h"

#include <algorithm>
#include <bit>

namespace solver {

ExactCover::ExactCover(int primaryItems, std::vector<int> secondaryCapacities)
    : m_primary(std::max(0, primaryItems)),
      m_items(m_primary + static_cast<int>(secondaryCapacities.size())) {
    const int headers = m_items + 1;
    const int root = m_items;
    m_left.resize(headers);
    m_right.resize(headers);
    m_up.resize(headers);
    m_down.resize(headers);
    m_item.resize(headers);
    m_option.assign(headers, -1);
    m_size.assign(m_items, 0);
    m_capacity.assign(m_items, 1);
    for (size_t i = 0; i < secondaryCapacities.size(); ++i)
        m_capacity[m_primary + i] = std::max(1, secondaryCapacities[i]);
    for (int i = 0; i < headers; ++i) {
        m_up[i] = m_down[i] = i;
        m_item[i] = i;
        // Secondary headers link to themselves only: the search never chooses them.
        m_left[i] = m_right[i] = i;
    }
    // Ring of primary headers through the root.
    int prev = root;
    for (int i = 0; i < m_primary; ++i) {
        m_right[prev] = i;
        m_left[i] = prev;
        prev = i;
    }
    m_right[prev] = root;
    m_left[root] = prev;
}

int ExactCover::AddOption(std::span<const int> items) {
    if (items.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] < 0 || items[i] >= m_items) return -1;
        for (size_t j = 0; j < i; ++j)
            if (items[j] == items[i]) return -1;
    }
    const int option = static_cast<int>(m_optionStart.size());
    m_optionItems.emplace_back(items.begin(), items.end());
    m_bitsBuilt = false;
    const int first = static_cast<int>(m_left.size());
    m_optionStart.push_back(first);
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        const int node = first + k;
        const int item = items[k];
        m_item.push_back(item);
        m_option.push_back(option);
        m_left.push_back(k == 0 ? first + n - 1 : node - 1);
        m_right.push_back(k == n - 1 ? first : node + 1);
        // Append at the bottom of the item's column.
        m_up.push_back(m_up[item]);
        m_down.push_back(item);
        m_down[m_up[item]] = node;
        m_up[item] = node;
        ++m_size[item];
    }
    return option;
}

void ExactCover::Cover(int item) {
    if (item < m_primary) {
        m_right[m_left[item]] = m_right[item];
        m_left[m_right[item]] = m_left[item];
    }
    for (int i = m_down[item]; i != item; i = m_down[i]) {
        for (int j = m_right[i]; j != i; j = m_right[j]) {
            m_down[m_up[j]] = m_down[j];
            m_up[m_down[j]] = m_up[j];
            --m_size[m_item[j]];
        }
    }
}

void ExactCover::Uncover(int item) {
    for (int i = m_up[item]; i != item; i = m_up[i]) {
        for (int j = m_left[i]; j != i; j = m_left[j]) {
            ++m_size[m_item[j]];
            m_down[m_up[j]] = j;
            m_up[m_down[j]] = j;
        }
    }
    if (item < m_primary) {
        m_right[m_left[item]] = item;
        m_left[m_right[item]] = item;
    }
}

// Using an option takes one unit of each secondary item; the item is only covered (its other
// options hidden) when the last unit goes. The chosen option itself is already out of the item's
// column, because covering the chosen primary item unlinked it there.
bool ExactCover::Search(Result& result, uint64_t limit, const Visitor& visit) {
    const int root = m_items;
    if (m_right[root] == root) {
        std::vector<int> options;
        if (result.solutions == 0 || visit) {
            options.reserve(m_choice.size());
            for (int node : m_choice) options.push_back(m_option[node]);
        }
        return Report(result, limit, visit, options);
    }
    int best = m_right[root];
    int bestSize = m_size[best];
    for (int c = m_right[best]; c != root && bestSize > 0; c = m_right[c]) {
        if (m_size[c] < bestSize) {
            best = c;
            bestSize = m_size[c];
        }
    }
    if (bestSize == 0) return true;
    Cover(best);
    bool go = true;
    for (int r = m_down[best]; r != best && go; r = m_down[r]) {
        ++result.nodes;
        m_choice.push_back(r);
        for (int j = m_right[r]; j != r; j = m_right[j]) {
            const int item = m_item[j];
            if (--m_capacity[item] == 0) Cover(item);
        }
        go = Search(result, limit, visit);
        for (int j = m_left[r]; j != r; j = m_left[j]) {
            const int item = m_item[j];
            if (m_capacity[item]++ == 0) Uncover(item);
        }
        m_choice.pop_back();
    }
    Uncover(best);
    return go;
}

bool ExactCover::Report(Result& result, uint64_t limit, const Visitor& visit,
                        const std::vector<int>& options) {
    ++result.solutions;
    if (result.solutions == 1) result.first = options;
    if (visit && !visit(options)) return false;
    return result.solutions < limit;
}

bool ExactCover::UsesBits() const {
    if (m_engine == Engine::Links) return false;
    int bitItems = 0;
    for (int i = 0; i < m_items; ++i)
        if (m_capacity[i] == 1) ++bitItems;
    return bitItems <= 128;
}

void ExactCover::BuildBits() {
    // Items of capacity 1 get bits in item order, so primary items keep their order.
    std::vector<int> bit(m_items, -1);
    int next = 0;
    for (int i = 0; i < m_items; ++i)
        if (m_capacity[i] == 1) bit[i] = next++;
    m_masks.assign(m_optionItems.size(), Mask{});
    m_counted.assign(m_optionItems.size(), {});
    std::vector<std::vector<int>> byFirst(m_primary);
    std::vector<int> highest(m_optionItems.size(), 0);
    for (size_t o = 0; o < m_optionItems.size(); ++o) {
        int lowest = m_primary;
        for (int item : m_optionItems[o]) {
            if (bit[item] >= 0) {
                if (bit[item] < 64)
                    m_masks[o].lo |= uint64_t{1} << bit[item];
                else
                    m_masks[o].hi |= uint64_t{1} << (bit[item] - 64);
            } else {
                m_counted[o].push_back(item);
            }
            if (item < m_primary) lowest = std::min(lowest, item);
            highest[o] = std::max(highest[o], item);
        }
        // An option without a primary item never helps a cover; the links engine never picks it.
        if (lowest < m_primary) byFirst[lowest].push_back(static_cast<int>(o));
    }
    m_runs.assign(m_primary, {});
    m_runOptions.clear();
    for (int item = 0; item < m_primary; ++item) {
        auto& list = byFirst[item];
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return highest[a] < highest[b]; });
        for (size_t k = 0; k < list.size(); ++k) {
            const int top = highest[list[k]];
            if (k == 0 || highest[list[k - 1]] != top) {
                Run run;
                if (bit[top] < 0)
                    run.counted = top;
                else if (bit[top] < 64)
                    run.bit.lo = uint64_t{1} << bit[top];
                else
                    run.bit.hi = uint64_t{1} << (bit[top] - 64);
                run.begin = static_cast<int>(m_runOptions.size());
                m_runs[item].push_back(run);
            }
            m_runOptions.push_back(list[k]);
            m_runs[item].back().end = static_cast<int>(m_runOptions.size());
        }
    }
    m_runMasks.clear();
    m_runCountedStart.clear();
    m_runCountedItems.clear();
    for (int o : m_runOptions) {
        m_runMasks.push_back(m_masks[o]);
        m_runCountedStart.push_back(static_cast<int>(m_runCountedItems.size()));
        m_runCountedItems.insert(m_runCountedItems.end(), m_counted[o].begin(), m_counted[o].end());
    }
    m_runCountedStart.push_back(static_cast<int>(m_runCountedItems.size()));
    m_bitsBuilt = true;
}

bool ExactCover::SearchBits(Mask covered, Result& result, uint64_t limit, const Visitor& visit) {
    // Lowest primary item not yet covered (primary items hold bits 0 … m_primary − 1).
    int item;
    if (~covered.lo != 0 && std::countr_one(covered.lo) < std::min(m_primary, 64))
        item = std::countr_one(covered.lo);
    else if (m_primary > 64 && std::countr_one(covered.hi) + 64 < m_primary)
        item = 64 + std::countr_one(covered.hi);
    else
        return Report(result, limit, visit, m_path);

    for (const Run& run : m_runs[item]) {
        if ((run.bit.lo & covered.lo) | (run.bit.hi & covered.hi)) continue;
        if (run.counted >= 0 && m_uses[run.counted] == 0) continue;
        for (int k = run.begin; k < run.end; ++k) {
            const Mask m = m_runMasks[k];
            if ((m.lo & covered.lo) | (m.hi & covered.hi)) continue;
            const int* c0 = m_runCountedItems.data() + m_runCountedStart[k];
            const int* c1 = m_runCountedItems.data() + m_runCountedStart[k + 1];
            bool free = true;
            for (const int* c = c0; c != c1; ++c) free = free && m_uses[*c] > 0;
            if (!free) continue;
            ++result.nodes;
            for (const int* c = c0; c != c1; ++c) --m_uses[*c];
            m_path.push_back(m_runOptions[k]);
            const bool go = SearchBits(Mask{covered.lo | m.lo, covered.hi | m.hi}, result, limit, visit);
            m_path.pop_back();
            for (const int* c = c0; c != c1; ++c) ++m_uses[*c];
            if (!go) return false;
        }
    }
    return true;
}

ExactCover::Result ExactCover::Solve(uint64_t limit, const Visitor& visit) {
    Result result;
    if (limit == 0) {
        result.complete = false;
        return result;
    }
    if (UsesBits()) {
        if (!m_bitsBuilt) BuildBits();
        m_uses = m_capacity;
        m_path.clear();
        result.complete = SearchBits(Mask{}, result, limit, visit);
        return result;
    }
    m_choice.clear();
    result.complete = Search(result, limit, visit);
    return result;
}

}  // namespace solver
