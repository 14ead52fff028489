/*
 * Finds sets of options that cover each primary item exactly once and use each secondary item at
 * most as often as its capacity allows. Two engines share the stored options: Search walks linked
 * columns, while the bit engine tests masks and serves problems with at most 128 items of capacity
 * 1. Adding options or changing rules only marks the bit tables stale, and Solve rebuilds them
 * before searching. The named first items and the region rule are read by the bit engine alone.
 * When its search is cut short by the node budget or the flag, it saves its path, and Continue
 * walks down that path again and goes on from there.
 */
#include "solver/exact_cover.h"

#include <algorithm>
#include <bit>

namespace solver {

namespace {

// The 128-bit value (lo, hi) shifted down by `by` bits (0 … 128).
uint64_t ShiftDown(uint64_t lo, uint64_t hi, int by) {
    // With `by` = 3 the low three bits of `hi` land in bits 61 to 63; with 0 the two shifts push
    // `hi` out completely.
    if (by < 64) return (lo >> by) | ((hi << 1) << (63 - by));  // two steps: no shift by 64
    if (by < 128) return hi >> (by - 64);
    return 0;
}

}  // namespace

// Primary items are numbered from 0, secondary items follow, and the root comes last. The same
// numbers index the column headers, so node indices from m_items + 1 upwards belong to options. A
// negative primary count becomes 0 and a secondary capacity below 1 becomes 1.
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
    // Primary items keep capacity 1. Both engines rely on this: covering one closes it, and each
    // gets a bit.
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
    // Without primary items the root stays linked to itself, which Search reads as a finished
    // cover.
    for (int i = 0; i < m_primary; ++i) {
        m_right[prev] = i;
        m_left[i] = prev;
        prev = i;
    }
    m_right[prev] = root;
    m_left[root] = prev;
}

// Checks all items before changing anything, so a refused option (empty, out of range or with a
// repeated item) leaves no trace and uses up no number. Accepted options are numbered from 0 in
// the order they are added. A repeated item would put two nodes of one row in the same column, and
// Cover would then unlink from the column it is walking.
int ExactCover::AddOption(std::span<const int> items) {
    if (items.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] < 0 || items[i] >= m_items) return -1;
        for (size_t j = 0; j < i; ++j)
            if (items[j] == items[i]) return -1;
    }
    const int option = static_cast<int>(m_optionStart.size());
    m_optionItems.emplace_back(items.begin(), items.end());
    // The run tables index the old option list. Until Solve rebuilds them, this also keeps
    // Continue from taking up a saved stop.
    m_bitsBuilt = false;
    const int first = static_cast<int>(m_left.size());
    m_optionStart.push_back(first);
    const int n = static_cast<int>(items.size());
    // The nodes of an option lie side by side and link in a circle. Three items starting at node
    // 10 get right links 11, 12, 10 and left links 12, 10, 11.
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
        // m_up[item] still names the old bottom node here, so it must be linked down to the new
        // node before the header is moved on.
        m_down[m_up[item]] = node;
        m_up[item] = node;
        ++m_size[item];
    }
    return option;
}

// Takes the item out of the header ring and hides its options from all their other columns. The
// item's own column stays linked, and unlinked nodes keep their own links, which is what lets
// Uncover put them back. Secondary headers are not in the ring, so only their options are hidden.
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

// Undoes Cover in exactly the opposite order: up instead of down, left instead of right, the
// header last. Each node is put back between the neighbours it still remembers, so those must be
// in the state they had when it was removed. Calls to Cover therefore have to be undone last
// first.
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
    // An empty header ring means that no primary item is left open.
    const int root = m_items;
    if (m_right[root] == root) {
        std::vector<int> options;
        // The option list is built only if someone reads it: Report keeps the first solution, and
        // a visitor sees each one. When merely counting, later solutions pass an empty list.
        if (result.solutions == 0 || visit) {
            options.reserve(m_choice.size());
            for (int node : m_choice) options.push_back(m_option[node]);
        }
        return Report(result, limit, visit, options);
    }
    // Branches on the open primary item with the fewest options left, the earliest in the ring on
    // a tie. A size of 0 cannot be beaten, so the scan ends there.
    int best = m_right[root];
    int bestSize = m_size[best];
    for (int c = m_right[best]; c != root && bestSize > 0; c = m_right[c]) {
        if (m_size[c] < bestSize) {
            best = c;
            bestSize = m_size[c];
        }
    }
    // Some item can no longer be covered. True means the caller goes on with its next option;
    // false is kept for stopping the whole search.
    if (bestSize == 0) return true;
    Cover(best);
    bool go = true;
    for (int r = m_down[best]; r != best && go; r = m_down[r]) {
        if (Interrupted(result)) {
            go = false;
            break;
        }
        // Counted after the limit check, so an option the budget stops is not counted.
        ++result.nodes;
        m_choice.push_back(r);
        for (int j = m_right[r]; j != r; j = m_right[j]) {
            const int item = m_item[j];
            // A secondary item of capacity 2 goes from 2 to 1 on its first use and keeps its
            // column open; the second use brings it to 0 and covers it.
            if (--m_capacity[item] == 0) Cover(item);
        }
        go = Search(result, limit, visit);
        // Walks the row leftwards to undo the steps above in reverse. The test sees the value
        // before the increment, so exactly the items covered on the way down are uncovered. This
        // also runs when the search is stopping, which leaves links and capacities ready for the
        // next Solve.
        for (int j = m_left[r]; j != r; j = m_left[j]) {
            const int item = m_item[j];
            if (m_capacity[item]++ == 0) Uncover(item);
        }
        m_choice.pop_back();
    }
    Uncover(best);
    return go;
}

// Counts a solution and says whether to go on. The visitor is asked before the limit is compared,
// so when both would stop the search, Stop::Visitor is recorded. Reaching the limit stops at once,
// even if no further solution exists, and the result then counts as incomplete. `limit` is at
// least 1 here, since Solve and Continue return early on 0.
bool ExactCover::Report(Result& result, uint64_t limit, const Visitor& visit,
                        const std::vector<int>& options) {
    ++result.solutions;
    if (result.solutions == 1) result.first = options;
    if (visit && !visit(options)) {
        result.stopped = Stop::Visitor;
        return false;
    }
    if (result.solutions < limit) return true;
    result.stopped = Stop::Solutions;
    return false;
}

// Decides whether to stop and records why, the node budget before the flag. A budget of 0 stops
// before the first node.
bool ExactCover::CheckLimits(Result& result) {
    if (result.nodes >= m_limits.nodes) {
        result.stopped = Stop::Nodes;
        return true;
    }
    if (m_limits.stop && m_limits.stop->load(std::memory_order_relaxed)) {
        result.stopped = Stop::Flag;
        return true;
    }
    // The flag is read now and then only; the budget alone needs no check before it is spent.
    constexpr uint64_t FLAG_EVERY = 4096;
    // With a budget of 10000 and a flag, the checks fall at 0, 4096, 8192 and 10000 nodes. Taking
    // the smaller value keeps the budget exact although the flag is read rarely.
    m_nextCheck = m_limits.stop ? std::min(m_limits.nodes, result.nodes + FLAG_EVERY) : m_limits.nodes;
    return false;
}

// Names items to branch on before the others, in the given order. They must have capacity 1,
// because SearchFirst recognises a covered item by its bit. A refused list leaves the earlier one
// in place. An item named twice is harmless: its bit is already set the second time, so it is
// skipped.
bool ExactCover::SetFirstItems(std::vector<int> items) {
    for (int item : items)
        if (item < 0 || item >= m_items || m_capacity[item] != 1) return false;
    m_firstItems = std::move(items);
    m_bitsBuilt = false;
    return true;
}

// Takes neighbour lists for the primary items; there may be fewer lists than items. Everything is
// checked before the old rule is replaced. A minimum and a multiple of 1 together turn the rule
// off, since BuildBits then leaves its neighbour masks empty.
bool ExactCover::SetRegionRule(const std::vector<std::vector<int>>& neighbours, int minimum, int multiple) {
    if (static_cast<int>(neighbours.size()) > m_primary) return false;
    for (const auto& list : neighbours)
        for (int n : list)
            if (n < 0 || n >= m_primary) return false;
    m_neighbours.assign(m_primary, {});
    for (size_t i = 0; i < neighbours.size(); ++i) {
        for (int n : neighbours[i]) {
            // A link is stored both ways even if only one side names it, so that a region looks
            // the same from whichever item its fill starts. An item's link to itself is dropped.
            if (n == static_cast<int>(i)) continue;
            m_neighbours[i].push_back(n);
            m_neighbours[n].push_back(static_cast<int>(i));
        }
    }
    for (auto& list : m_neighbours) {
        // A link named by both sides has been added twice to each list.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    m_regionMinimum = std::max(1, minimum);
    m_regionMultiple = std::max(1, multiple);
    m_bitsBuilt = false;
    return true;
}

bool ExactCover::RunBits(Result& result, uint64_t limit, const Visitor& visit) {
    if (!m_first.empty()) return SearchFirst(0, Mask{}, result, limit, visit);
    return SearchRest(Mask{}, result, limit, visit);
}

// Branches on the named items in turn; the options of each are tried whole, with every item's bit.
// `from` is the option to start at (a search taken up again starts inside the list).
bool ExactCover::SearchFirst(size_t index, Mask covered, Result& result, uint64_t limit, const Visitor& visit,
                             size_t from) {
    if (index == m_first.size()) return SearchRest(covered, result, limit, visit);
    const FirstItem& f = m_first[index];
    // An option chosen for an earlier named item already covers this one. The mark tells
    // ResumeFirst that no choice was made at this level.
    if ((f.bit.lo & covered.lo) | (f.bit.hi & covered.hi)) {
        m_firstPos[index] = FIRST_SKIPPED;
        return SearchFirst(index + 1, covered, result, limit, visit);
    }
    for (size_t j = from; j < f.options.size(); ++j) {
        const FirstOption& o = f.options[j];
        // A shared bit means that an item of capacity 1 would be used twice. Items of higher
        // capacity have no bit and are checked through m_uses.
        if ((o.mask.lo & covered.lo) | (o.mask.hi & covered.hi)) continue;
        bool free = true;
        for (int c : o.counted) free = free && m_uses[c] > 0;
        if (!free) continue;
        const Mask next{covered.lo | o.mask.lo, covered.hi | o.mask.hi};
        if (!m_regionNeighbours.empty() && !RegionsOk(next, o.halo)) continue;
        if (Interrupted(result)) {
            // Saves the option about to be tried. It has not been counted yet, so a continued
            // search starts with it and counts it then.
            SaveStop(static_cast<int>(index), static_cast<int>(j));
            return false;
        }
        ++result.nodes;
        // Recorded before going deeper, so that a stop further down saves the choice made at each
        // named item.
        m_firstPos[index] = static_cast<int>(j);
        if (!TakeFirst(index, j, next, result, limit, visit)) return false;
    }
    // A secondary item may also stay unused: its bit closes its other options.
    if (!f.secondary) return true;
    // Setting the item's bit without choosing an option keeps the remaining search from using it,
    // so no cover found in the loop above turns up again. No option is tried here, so no node is
    // counted.
    m_firstPos[index] = FIRST_UNUSED;
    return SearchFirst(index + 1, Mask{covered.lo | f.bit.lo, covered.hi | f.bit.hi}, result, limit, visit);
}

// Takes one use of each counted item, searches on, and gives the uses back even when the search
// stops. SaveStop copies the path before this unwinding, so popping it here loses nothing.
bool ExactCover::TakeFirst(size_t index, size_t j, Mask next, Result& result, uint64_t limit, const Visitor& visit) {
    const FirstOption& o = m_first[index].options[j];
    for (int c : o.counted) --m_uses[c];
    m_path.push_back(o.option);
    const bool go = SearchFirst(index + 1, next, result, limit, visit);
    m_path.pop_back();
    for (int c : o.counted) ++m_uses[c];
    return go;
}

bool ExactCover::SearchRest(Mask start, Result& result, uint64_t limit, const Visitor& visit) {
    // Counted items are those of capacity above 1. They can appear inside an entry or as the item
    // a whole run shares, so both places are looked at.
    const bool counted = m_anyCounted || std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.counted >= 0; });
    const bool regions = !m_regionNeighbours.empty();
    // One instance per shape of problem, so the hot loop carries no test it does not need.
    if (m_narrow && !counted && !regions) return SearchBits<true, false, false>(start, result, limit, visit);
    if (m_narrow && !counted && regions) return SearchBits<true, false, true>(start, result, limit, visit);
    // With counted items the two-word instance is used even if the tables are narrow. That is
    // correct for either width, because m_runMasks holds both words of every entry.
    if (counted && !regions) return SearchBits<false, true, false>(start, result, limit, visit);
    if (counted && regions) return SearchBits<false, true, true>(start, result, limit, visit);
    if (!regions) return SearchBits<false, false, false>(start, result, limit, visit);
    return SearchBits<false, false, true>(start, result, limit, visit);
}

// Only items of capacity 1 take up bits; the others are counted in m_uses and may be of any
// number. Primary items all have capacity 1, so passing this test also bounds them to 128.
bool ExactCover::UsesBits() const {
    if (m_engine == Engine::Links) return false;
    int bitItems = 0;
    for (int i = 0; i < m_items; ++i)
        if (m_capacity[i] == 1) ++bitItems;
    return bitItems <= 128;
}

// Builds all the tables of the bit engine from the stored options: runs and their masks, windows,
// region masks and shifts, and the options of the named items. It starts from scratch each time,
// so nothing of an earlier problem remains, the sieve included.
void ExactCover::BuildBits() {
    // Items of capacity 1 get bits in item order, so primary items keep their order.
    std::vector<int> bit(m_items, -1);
    // Three primary items and secondary capacities {2, 1} give the bits 0, 1, 2, none, 3. Primary
    // item i thus holds bit i, which LowestOpen depends on.
    int next = 0;
    for (int i = 0; i < m_items; ++i)
        if (m_capacity[i] == 1) bit[i] = next++;
    const auto bitMask = [&](int item) {
        Mask m;
        if (bit[item] < 0) return m;
        if (bit[item] < 64)
            m.lo = uint64_t{1} << bit[item];
        else
            m.hi = uint64_t{1} << (bit[item] - 64);
        return m;
    };
    const size_t options = m_optionItems.size();
    std::vector<Mask> masks(options);
    std::vector<std::vector<int>> counted(options);
    std::vector<std::vector<int>> byFirst(m_primary);
    std::vector<int> highest(options, 0);
    for (size_t o = 0; o < options; ++o) {
        // The bit search always branches on the lowest open primary item. An option can therefore
        // fit only when its own lowest primary item is the one being branched on, and filing it
        // there alone is enough.
        int lowest = m_primary;
        for (int item : m_optionItems[o]) {
            const Mask b = bitMask(item);
            masks[o].lo |= b.lo;
            masks[o].hi |= b.hi;
            if (bit[item] < 0) counted[o].push_back(item);
            if (item < m_primary) lowest = std::min(lowest, item);
            highest[o] = std::max(highest[o], item);
        }
        // An option without a primary item never helps a cover; the links engine never picks it.
        if (lowest < m_primary) byFirst[lowest].push_back(static_cast<int>(o));
    }
    // Runs per primary item: the options whose lowest item it is, grouped by their highest item
    // (on tilings: the piece), so a used piece skips its whole run with one test. Inside a run the
    // shared item is taken out of the masks; when what is left fits the low word everywhere, the
    // search tests one word per option.
    m_runs.clear();
    m_itemRuns.assign(m_primary + 1, 0);
    m_runOptions.clear();
    m_runMasks.clear();
    m_runCountedStart.clear();
    m_runCountedItems.clear();
    m_narrow = true;
    m_anyCounted = false;
    for (int item = 0; item < m_primary; ++item) {
        m_itemRuns[item] = static_cast<int>(m_runs.size());
        auto& list = byFirst[item];
        // The stable sort keeps the options of a run in the order they were added, which fixes the
        // order in which solutions are found.
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return highest[a] < highest[b]; });
        for (size_t k = 0; k < list.size(); ++k) {
            const int o = list[k];
            const int top = highest[o];
            if (k == 0 || highest[list[k - 1]] != top) {
                Run run;
                // For the option {2, 5, 60}, with all items of capacity 1, the run holds bit 60
                // and the entry keeps bits 2 and 5. If the shared item is a counted one, the run
                // has no bit and remembers the item itself.
                run.bit = bitMask(top);
                if (bit[top] < 0) run.counted = top;
                run.begin = static_cast<int>(m_runOptions.size());
                m_runs.push_back(run);
            }
            Run& run = m_runs.back();
            Mask rest{masks[o].lo & ~run.bit.lo, masks[o].hi & ~run.bit.hi};
            // A single entry with a bit in the high word is enough to rule out the one-word search
            // for the whole problem.
            if (rest.hi != 0) m_narrow = false;
            m_runOptions.push_back(o);
            m_runMasks.push_back(rest);
            m_runCountedStart.push_back(static_cast<int>(m_runCountedItems.size()));
            for (int c : counted[o]) {
                if (c == run.counted) continue;  // the run checks and takes it
                m_runCountedItems.push_back(c);
                m_anyCounted = true;
            }
            run.end = static_cast<int>(m_runOptions.size());
        }
    }
    // Closing entries: the runs of item i lie from m_itemRuns[i] up to m_itemRuns[i + 1], and the
    // counted items of entry k are bounded the same way, so the last of each needs an end too.
    m_itemRuns[m_primary] = static_cast<int>(m_runs.size());
    m_runCountedStart.push_back(static_cast<int>(m_runCountedItems.size()));
    m_runLo.clear();
    for (const Mask& m : m_runMasks) m_runLo.push_back(m.lo);

    // When an item's runs all have their own bit and those bits sit within one word's span, the
    // search picks the free runs out of the covered mask by shifting it, without a test per run.
    m_windowed = !m_runs.empty();
    m_runSlot.assign(m_runs.size(), 0);
    m_itemWindow.assign(m_primary, {});
    m_windowRuns.assign(static_cast<size_t>(m_primary) * 64, 0);
    for (int item = 0; item < m_primary && m_windowed; ++item) {
        Window& w = m_itemWindow[item];
        // No option starts at this item. Its window keeps its defaults, and the search treats a
        // base below 0 as a dead end.
        if (m_itemRuns[item] == m_itemRuns[item + 1]) continue;
        const auto bitOf = [](const Run& r) {
            return r.bit.lo ? std::countr_zero(r.bit.lo) : r.bit.hi ? 64 + std::countr_zero(r.bit.hi) : -1;
        };
        w.base = bitOf(m_runs[m_itemRuns[item]]);  // runs are sorted by their item, so the lowest first
        for (int r = m_itemRuns[item]; r < m_itemRuns[item + 1]; ++r) {
            const int b = bitOf(m_runs[r]);
            // If shared items hold bits 60 to 71, the base is 60 and the runs take slots 0 to 11.
            // A run sharing a counted item has no bit, and a span of 64 or more does not fit the
            // word; either one switches windows off for the whole problem.
            if (b < 0 || b - w.base >= 64 || w.base < 0) {
                m_windowed = false;
                break;
            }
            w.runs |= uint64_t{1} << (b - w.base);
            m_windowRuns[static_cast<size_t>(item) * 64 + (b - w.base)] = r;
            m_runSlot[static_cast<size_t>(r)] = b - w.base;
        }
    }

    // The sieve waits until a search is big enough to pay for it (it changes no result).
    m_sieveable = m_windowed && m_narrow;
    // The sieve keeps the entries of a run as bits of a 16-bit word, so a longer run cannot use
    // it.
    for (const Run& run : m_runs) m_sieveable = m_sieveable && run.end - run.begin <= 16;
    m_sieved = false;
    m_sieveRuns.clear();
    m_sieveEntries.clear();

    // Masks of all primary bits. 70 items fill the low word and give 63 in the high one. The
    // limits are handled apart because shifting a 64-bit value by 64 is undefined.
    m_primaryLo = m_primary >= 64 ? ~uint64_t{0} : (uint64_t{1} << m_primary) - 1;
    m_primaryHi = m_primary <= 64 ? 0 : m_primary >= 128 ? ~uint64_t{0} : (uint64_t{1} << (m_primary - 64)) - 1;

    // Region rule: neighbour masks over the primary items (all of which hold bits).
    m_regionNeighbours.clear();
    if (m_regionMinimum > 1 || m_regionMultiple > 1) {
        m_regionNeighbours.assign(m_primary, Mask{});
        for (int item = 0; item < static_cast<int>(m_neighbours.size()); ++item) {
            for (int n : m_neighbours[item]) {
                const Mask b = bitMask(n);
                m_regionNeighbours[item].lo |= b.lo;
                m_regionNeighbours[item].hi |= b.hi;
            }
        }
        m_regionsLo = true;
        // One word is enough when no item has a neighbour in the high word and no item there has
        // any. Items above 63 without neighbours do not matter, since no region can reach them.
        for (int item = 0; item < m_primary; ++item)
            if (m_regionNeighbours[item].hi || (item >= 64 && m_regionNeighbours[item].lo)) m_regionsLo = false;
        m_regionNeighboursLo.clear();
        for (const Mask& m : m_regionNeighbours) m_regionNeighboursLo.push_back(m.lo);
        m_regionUp.clear();
        m_regionDown.clear();
        m_regionItems = 0;
        // Groups neighbour links by their distance. On a grid ten wide, numbered row by row, the
        // distances are 1 and 10 in each direction. `from` marks the items that really have a
        // neighbour at that distance: item 29 at the end of a row is not marked for 1, so a shift
        // cannot wrap round to item 30.
        for (int item = 0; item < m_primary && m_regionsLo; ++item) {
            for (int n : m_neighbours[item]) {
                auto& list = n > item ? m_regionUp : m_regionDown;
                const int by = n > item ? n - item : item - n;
                auto it = std::find_if(list.begin(), list.end(), [&](const Shift& s) { return s.by == by; });
                if (it == list.end()) it = list.insert(list.end(), Shift{by, 0});
                it->from |= uint64_t{1} << item;
                m_regionItems |= uint64_t{1} << item;
            }
        }
        // Cutting only holes of one or two items by shifts costs a few word operations, where the
        // fill walks item by item; the larger pockets it lets through die a few options later, and
        // the whole search is faster (6 x 10 pentominoes: 0.93 M nodes instead of 0.78 M, in about
        // two thirds of the time). A rule on multiples needs the sizes, so it keeps the fill.
        m_regionsShifted = m_regionsLo && m_regionMultiple == 1 &&
                           m_regionUp.size() + m_regionDown.size() <= MAX_SHIFTS;
        // An entry's halo joins the neighbours of all its primary items. It may include the
        // option's own items; these drop out in the region test because they are covered by then.
        m_runHalo.clear();
        for (int o : m_runOptions) {
            Mask halo;
            for (int item : m_optionItems[o]) {
                if (item >= m_primary) continue;
                halo.lo |= m_regionNeighbours[item].lo;
                halo.hi |= m_regionNeighbours[item].hi;
            }
            m_runHalo.push_back(halo);
        }
    }

    // The options of a named item are kept with their full masks and all counted items, not split
    // into runs, since the item need not be the lowest in them. Options without a primary item are
    // left out, as they are from the runs.
    m_first.clear();
    for (int item : m_firstItems) {
        FirstItem f;
        f.bit = bitMask(item);
        f.secondary = item >= m_primary;
        for (size_t o = 0; o < options; ++o) {
            const auto& its = m_optionItems[o];
            if (std::find(its.begin(), its.end(), item) == its.end()) continue;
            if (std::none_of(its.begin(), its.end(), [&](int i) { return i < m_primary; })) continue;
            FirstOption fo;
            fo.mask = masks[o];
            fo.counted = counted[o];
            fo.option = static_cast<int>(o);
            if (!m_regionNeighbours.empty())
                for (int i : its) {
                    if (i >= m_primary) continue;
                    fo.halo.lo |= m_regionNeighbours[i].lo;
                    fo.halo.hi |= m_regionNeighbours[i].hi;
                }
            f.options.push_back(std::move(fo));
        }
        m_first.push_back(std::move(f));
    }
    m_bitsBuilt = true;
}

// Prepares, for each item and each pattern of covered bits just after it, the runs and entries
// that do not clash with the pattern. A lookup then replaces most of the failing mask tests in
// Fill. The tables stay valid for later searches until BuildBits clears them.
void ExactCover::BuildSieve() {
    m_sieveRuns.assign(static_cast<size_t>(m_primary) * SIEVE_PATTERNS, 0);
    m_sieveEntries.assign(m_runs.size() * SIEVE_PATTERNS, 0);
    // An entry passes every pattern that leaves its own items after `item` free: the subsets
    // of the others, a handful per entry.
    for (int item = 0; item < m_primary; ++item) {
        uint64_t* const itemRuns = m_sieveRuns.data() + static_cast<size_t>(item) * SIEVE_PATTERNS;
        for (int r = m_itemRuns[item]; r < m_itemRuns[item + 1]; ++r) {
            const Run& run = m_runs[static_cast<size_t>(r)];
            uint16_t* const runEntries = m_sieveEntries.data() + static_cast<size_t>(r) * SIEVE_PATTERNS;
            const uint64_t slot = uint64_t{1} << m_runSlot[static_cast<size_t>(r)];
            for (int k = run.begin; k < run.end; ++k) {
                const uint64_t open = ~ShiftDown(m_runLo[static_cast<size_t>(k)], 0, item + 1) & (SIEVE_PATTERNS - 1);
                const auto bit = static_cast<uint16_t>(1u << (k - run.begin));
                // Steps through all subsets of `open` from the largest down: 101 gives 101, 100,
                // 001, 000. The empty pattern must be filled as well, so the loop ends only after
                // handling it; another step from 0 would wrap round and start again.
                for (uint64_t p = open;; p = (p - 1) & open) {
                    runEntries[p] = static_cast<uint16_t>(runEntries[p] | bit);
                    itemRuns[p] |= slot;
                    if (p == 0) break;
                }
            }
        }
    }
    m_sieved = true;
}

namespace {

// Calls `f` with the position of each set bit in rising order; x & (x - 1) clears the lowest one.
template <typename F>
void ForEachBit(uint64_t lo, uint64_t hi, F&& f) {
    for (; lo; lo &= lo - 1) f(std::countr_zero(lo));
    for (; hi; hi &= hi - 1) f(64 + std::countr_zero(hi));
}

}  // namespace

// Every uncovered region next to the option just placed must be big enough (and, when asked, a
// multiple of the rule's size): only regions touching the placement can have changed. The cells
// are counted as the fill reaches them (a popcount would be a library call on the base target).
bool ExactCover::RegionsOk(Mask covered, Mask halo) const {
    const Mask free{~covered.lo & m_primaryLo, ~covered.hi & m_primaryHi};
    const Mask* nb = m_regionNeighbours.data();
    Mask seeds{halo.lo & free.lo, halo.hi & free.hi};
    const bool full = m_regionMultiple > 1;
    while (seeds.lo | seeds.hi) {
        // x & -x keeps the lowest set bit, so each fill starts from a single item.
        Mask region = seeds.lo ? Mask{seeds.lo & -seeds.lo, 0} : Mask{0, seeds.hi & -seeds.hi};
        Mask frontier = region;
        int size = 0;
        // Without a multiple, the fill may stop as soon as the minimum is reached. With one, the
        // exact size is needed and the region is followed to its end.
        while ((frontier.lo | frontier.hi) && (full || size < m_regionMinimum)) {
            Mask grow;
            ForEachBit(frontier.lo, frontier.hi, [&](int b) {
                grow.lo |= nb[b].lo;
                grow.hi |= nb[b].hi;
                ++size;
            });
            frontier = Mask{grow.lo & free.lo & ~region.lo, grow.hi & free.hi & ~region.hi};
            region.lo |= frontier.lo;
            region.hi |= frontier.hi;
        }
        // An open frontier means that the fill stopped early because the region is large enough. A
        // finished region is judged by its size: with minimum 5 and multiple 5, a pocket of 8
        // leaves 3 over and fails.
        if (!(frontier.lo | frontier.hi) && (size < m_regionMinimum || (full && size % m_regionMultiple != 0)))
            return false;
        // Other seeds in the same region need no fill of their own. After an early stop some may
        // remain and be filled again, which costs time but changes no answer.
        seeds.lo &= ~region.lo;
        seeds.hi &= ~region.hi;
    }
    return true;
}

// The same when every item with neighbours sits in the low word.
bool ExactCover::RegionsOkLo(uint64_t covered, uint64_t halo) const {
    const uint64_t free = ~covered & m_primaryLo;
    const uint64_t* nb = m_regionNeighboursLo.data();
    uint64_t seeds = halo & free;
    const int minimum = m_regionMinimum, multiple = m_regionMultiple;
    const bool full = multiple > 1;
    while (seeds) {
        uint64_t region = seeds & -seeds;
        uint64_t frontier = region;
        int size = 0;
        while (frontier && (full || size < minimum)) {
            uint64_t grow = 0;
            // The frontier is counted while its neighbours are collected, so `size` covers the
            // items already expanded but not the new frontier.
            for (uint64_t f = frontier; f; f &= f - 1, ++size) grow |= nb[std::countr_zero(f)];
            frontier = grow & free & ~region;
            region |= frontier;
        }
        if (!frontier && (size < minimum || (full && size % multiple != 0))) return false;
        seeds &= ~region;
    }
    return true;
}

// Holes of one or two items, over the whole low word at once: a free item with no free
// neighbour, or two free items that are each other's only free neighbour. Up and Down fix the
// number of shifts each way so the loops unroll (0: as many as there are).
template <int Up, int Down>
inline bool ExactCover::NoSmallHoles(uint64_t covered) const {
    // Items without neighbours are left out, or each free one would look like a hole of one item.
    const uint64_t free = ~covered & m_regionItems;
    const Shift* const up = m_regionUp.data();
    const Shift* const down = m_regionDown.data();
    const int ups = Up ? Up : static_cast<int>(m_regionUp.size());
    const int downs = Down ? Down : static_cast<int>(m_regionDown.size());
    uint64_t one = 0, two = 0;  // free items with at least one, two free neighbours
    for (int i = 0; i < ups; ++i) {
        // Bit i of `d` is set when item i has a neighbour `by` places up and that neighbour is
        // free. `two` must be updated before `one`, or the first neighbour found would count
        // twice.
        const uint64_t d = (free >> up[i].by) & up[i].from;
        two |= one & d;
        one |= d;
    }
    for (int i = 0; i < downs; ++i) {
        const uint64_t d = (free << down[i].by) & down[i].from;
        two |= one & d;
        one |= d;
    }
    // This test is used only with a minimum of at least 2, so a free item standing alone is
    // already too small.
    if (free & ~one) return false;
    if (m_regionMinimum < 3) return true;
    // `lone` holds the free items with exactly one free neighbour. If 4 and 5 are the only free
    // items around, both are lone and each marks the other in `pair`, so the test fails. In a row
    // of three free items the middle one is not lone, and the row passes.
    const uint64_t lone = free & ~two;
    uint64_t pair = 0;
    for (int i = 0; i < ups; ++i) pair |= (lone >> up[i].by) & up[i].from;
    for (int i = 0; i < downs; ++i) pair |= (lone << down[i].by) & down[i].from;
    return (pair & lone) == 0;
}

// Looks in the low word first, so the result is the smallest open item; -1 means that all primary
// items are covered and the path is a solution.
int ExactCover::LowestOpen(Mask covered) const {
    // Primary items hold bits 0 … m_primary − 1.
    if (const uint64_t open = ~covered.lo & m_primaryLo) return std::countr_zero(open);
    if (const uint64_t openHi = ~covered.hi & m_primaryHi) return 64 + std::countr_zero(openHi);
    return -1;
}

// The fast recursive search for narrow, windowed problems without counted items. `Test` picks the
// region check: 0 for none, 1 for the region fill, 2 to 4 for the shift test with two, three or a
// variable number of shifts each way. Regions are tested before a node is counted, so rejected
// options use up no budget.
template <int Test, bool Sieved>
bool ExactCover::Fill(uint64_t lo, uint64_t hi) {
    if constexpr (!Sieved) {
        // The switch can happen in the middle of a search. Levels above go on without the sieve,
        // while the levels they open from now on use it. Both forms try the fitting entries in the
        // same order, so solutions and node counts do not change.
        if (m_sieveable && (m_sieved || m_fillResult->nodes >= SIEVE_AFTER)) {
            if (!m_sieved) BuildSieve();
            return Fill<Test, true>(lo, hi);
        }
    }
    const int item = LowestOpen(Mask{lo, hi});
    if (item < 0) return Report(*m_fillResult, m_fillLimit, *m_fillVisit, m_path);
    const Window w = m_itemWindow[item];
    if (w.base < 0) return true;  // no option covers the item: a dead end
    // Moves the covered bits into the window's slots, so that one AND below drops every run whose
    // shared item is taken.
    const uint64_t used = ShiftDown(lo, hi, w.base);
    const int* const at = m_windowRuns.data() + static_cast<size_t>(item) * 64;
    const Run* const runs = m_runs.data();
    const uint64_t* const masks = m_runLo.data();
    const int* const options = m_runOptions.data();
    uint64_t free = w.runs & ~used;
    size_t pattern = 0;
    if constexpr (Sieved) {
        // The covered state of the items just after `item`, in the same bit order BuildSieve used
        // for its tables.
        pattern = ShiftDown(lo, hi, item + 1) & (SIEVE_PATTERNS - 1);
        free &= m_sieveRuns[static_cast<size_t>(item) * SIEVE_PATTERNS + pattern];
    }
    for (; free; free &= free - 1) {
        const int r = at[std::countr_zero(free)];
        const Run& run = runs[r];
        // In a narrow problem only the run's shared item can add to the high word.
        const uint64_t bitLo = run.bit.lo, bitHi = hi | run.bit.hi;
        // Without the sieve every entry of the run is a candidate.
        uint32_t entries = Sieved ? m_sieveEntries[static_cast<size_t>(r) * SIEVE_PATTERNS + pattern]
                                  : static_cast<uint32_t>(~0u >> (32 - std::min(32, run.end - run.begin)));
        const int begin = run.begin;
        for (int k = begin;; ++k) {
            if constexpr (Sieved) {
                if (!entries) break;
                k = begin + std::countr_zero(entries);
                entries &= entries - 1;
            } else {
                if (k >= run.end) break;
            }
            const uint64_t m = masks[k];
            // Needed with the sieve too, because its pattern covers only the items close after
            // `item` and an entry may clash further on.
            if (m & lo) continue;
            const uint64_t next = lo | m | bitLo;
            if constexpr (Test == 1) {
                if (m_regionsLo ? !RegionsOkLo(next, m_runHalo[k].lo) : !RegionsOk(Mask{next, bitHi}, m_runHalo[k]))
                    continue;
            } else if constexpr (Test == 2) {
                if (!NoSmallHoles<2, 2>(next)) continue;
            } else if constexpr (Test == 3) {
                if (!NoSmallHoles<3, 3>(next)) continue;
            } else if constexpr (Test == 4) {
                if (!NoSmallHoles<0, 0>(next)) continue;
            }
            Result& result = *m_fillResult;
            if (Interrupted(result)) {
                // -1 says that the stop came after the named items; `k` is then an index into the
                // run entries.
                SaveStop(-1, k);
                return false;
            }
            ++result.nodes;
            m_path.push_back(options[k]);
            const bool go = Fill<Test, Sieved>(next, bitHi);
            m_path.pop_back();
            if (!go) return false;
        }
    }
    return true;
}

template <int Test>
bool ExactCover::FillFrom(Mask covered, Result& result, uint64_t limit, const Visitor& visit) {
    // Kept in members so that the recursion passes only the two mask words. They point at the
    // caller's result and visitor and are meaningful only while this call runs.
    m_fillResult = &result;
    m_fillLimit = limit;
    m_fillVisit = &visit;
    if (m_sieved) return Fill<Test, true>(covered.lo, covered.hi);
    return Fill<Test, false>(covered.lo, covered.hi);
}

// Chooses how to go on from a covered mask: windowed problems go to Fill, the others alternate
// between this method and Expand, one level of each per option. Regions with a shift test use an
// unrolled form for the common two or three distances each way.
template <bool Narrow, bool Counted, bool Regions>
bool ExactCover::SearchBits(Mask covered, Result& result, uint64_t limit, const Visitor& visit) {
    if constexpr (Narrow && !Counted) {
        if (m_windowed) {
            if constexpr (!Regions) return FillFrom<0>(covered, result, limit, visit);
            if (m_regionsShifted) {
                const size_t ups = m_regionUp.size(), downs = m_regionDown.size();
                if (ups == 2 && downs == 2) return FillFrom<2>(covered, result, limit, visit);
                if (ups == 3 && downs == 3) return FillFrom<3>(covered, result, limit, visit);
                return FillFrom<4>(covered, result, limit, visit);
            }
            return FillFrom<1>(covered, result, limit, visit);
        }
    }
    const int item = LowestOpen(covered);
    if (item < 0) return Report(result, limit, visit, m_path);
    return Expand<Narrow, Counted, Regions>(covered, item, -1, 0, result, limit, visit);
}

// Tries the options of the item's runs, from run `fromRun` and its entry `fromEntry` when a
// search is taken up again (-1: from the first).
template <bool Narrow, bool Counted, bool Regions>
bool ExactCover::Expand(Mask covered, int item, int fromRun, int fromEntry, Result& result, uint64_t limit,
                        const Visitor& visit) {
    if constexpr (Narrow && !Counted) {
        // SearchBits sends windowed problems to Fill, so this branch serves only the levels of a
        // saved path that are taken up again; everything below them runs in Fill.
        if (m_windowed) {
            const Window w = m_itemWindow[item];
            if (w.base < 0) return true;  // no option covers the item: a dead end
            const uint64_t used = w.base == 0   ? covered.lo
                                  : w.base < 64 ? (covered.lo >> w.base) | (covered.hi << (64 - w.base))
                                                : covered.hi >> (w.base - 64);
            const int* const at = m_windowRuns.data() + static_cast<size_t>(item) * 64;
            uint64_t free = w.runs & ~used;
            // Clears the slots below the starting run, whose options were already tried. Starting
            // at slot 3, the mask 7 removes slots 0 to 2.
            if (fromRun >= 0) free &= ~((uint64_t{1} << m_runSlot[static_cast<size_t>(fromRun)]) - 1);
            for (; free; free &= free - 1) {
                const int r = at[std::countr_zero(free)];
                const Run* run = m_runs.data() + r;
                // Only the starting run begins at `fromEntry`. If that equals its end, nothing is
                // left in it and the loop moves on to the next run.
                for (int k = r == fromRun ? fromEntry : run->begin; k < run->end; ++k) {
                    const uint64_t lo = m_runLo[k];
                    if (lo & covered.lo) continue;
                    const Mask next{covered.lo | lo | run->bit.lo, covered.hi | run->bit.hi};
                    if constexpr (Regions) {
                        // The same test as the fill's, so a search taken up walks the same tree.
                        if (m_regionsShifted ? !NoSmallHoles<0, 0>(next.lo)
                            : m_regionsLo    ? !RegionsOkLo(next.lo, m_runHalo[k].lo)
                                             : !RegionsOk(next, m_runHalo[k]))
                            continue;
                    }
                    if (Interrupted(result)) {
                        SaveStop(-1, k);
                        return false;
                    }
                    ++result.nodes;
                    m_path.push_back(m_runOptions[k]);
                    const bool go = SearchBits<Narrow, Counted, Regions>(next, result, limit, visit);
                    m_path.pop_back();
                    if (!go) return false;
                }
            }
            return true;
        }
    }
    const Run* const runEnd = m_runs.data() + m_itemRuns[item + 1];
    const Run* const runFrom = m_runs.data() + (fromRun >= 0 ? fromRun : m_itemRuns[item]);
    for (const Run* run = runFrom; run != runEnd; ++run) {
        if ((run->bit.lo & covered.lo) | (run->bit.hi & covered.hi)) continue;
        if constexpr (Counted) {
            // The item shared by the run has no uses left, so none of its entries can be taken.
            if (run->counted >= 0 && m_uses[run->counted] == 0) continue;
        }
        for (int k = fromRun >= 0 && run == runFrom ? fromEntry : run->begin; k < run->end; ++k) {
            Mask m;
            if constexpr (Narrow) {
                m.lo = m_runLo[k];
                if (m.lo & covered.lo) continue;
            } else {
                m = m_runMasks[k];
                if ((m.lo & covered.lo) | (m.hi & covered.hi)) continue;
            }
            const Mask next{covered.lo | m.lo | run->bit.lo, covered.hi | m.hi | run->bit.hi};
            if constexpr (Regions) {
                if (m_regionsLo ? !RegionsOkLo(next.lo, m_runHalo[k].lo) : !RegionsOk(next, m_runHalo[k]))
                    continue;
            }
            if (Interrupted(result)) {
                SaveStop(-1, k);
                return false;
            }
            const int* c0 = nullptr;
            const int* c1 = nullptr;
            if constexpr (Counted) {
                c0 = m_runCountedItems.data() + m_runCountedStart[k];
                c1 = m_runCountedItems.data() + m_runCountedStart[k + 1];
                bool free = true;
                // The items of an option are all different, so one remaining use of each is
                // enough.
                for (const int* c = c0; c != c1; ++c) free = free && m_uses[*c] > 0;
                if (!free) continue;
                // The shared item is not in the entry's own list, so it is taken apart here and
                // given back apart below.
                if (run->counted >= 0) --m_uses[run->counted];
                for (const int* c = c0; c != c1; ++c) --m_uses[*c];
            }
            ++result.nodes;
            m_path.push_back(m_runOptions[k]);
            const bool go = SearchBits<Narrow, Counted, Regions>(next, result, limit, visit);
            m_path.pop_back();
            if constexpr (Counted) {
                if (run->counted >= 0) ++m_uses[run->counted];
                for (const int* c = c0; c != c1; ++c) ++m_uses[*c];
            }
            if (!go) return false;
        }
    }
    return true;
}

ExactCover::Result ExactCover::Solve(uint64_t limit, const Visitor& visit) {
    Limits limits;
    limits.solutions = limit;
    return Solve(limits, visit);
}

ExactCover::Result ExactCover::Solve(const Limits& limits, const Visitor& visit) {
    Result result;
    const uint64_t limit = limits.solutions;
    m_limits = limits;
    // Makes the first check due at once, so a budget of 0 or a flag already set stops before any
    // option is tried.
    m_nextCheck = 0;
    // Returns before the saved stop is dropped, so an earlier search can still be continued
    // afterwards.
    if (limit == 0) {
        result.complete = false;
        result.stopped = Stop::Solutions;
        return result;
    }
    m_resume.valid = false;
    if (UsesBits()) {
        if (!m_bitsBuilt) BuildBits();
        // The bit engine counts down in a copy and leaves m_capacity alone; Search changes
        // m_capacity itself and restores it while unwinding.
        m_uses = m_capacity;
        m_path.clear();
        m_path.reserve(static_cast<size_t>(m_items) + 1);
        m_firstPos.assign(m_first.size(), FIRST_SKIPPED);
        result.complete = RunBits(result, limit, visit);
        return result;
    }
    m_choice.clear();
    // The links engine saves no stop, so its interrupted searches cannot be continued.
    result.complete = Search(result, limit, visit);
    return result;
}

// Called where the search is interrupted, before the levels unwind, while m_path still lists the
// chosen options. `entry` indexes the options of the named item `firstIndex`, or the run entries
// when that is -1. Stops by the visitor or the solution limit do not come here and cannot be
// continued.
void ExactCover::SaveStop(int firstIndex, int entry) {
    m_resume.valid = true;
    m_resume.path = m_path;
    m_resume.firstPos = m_firstPos;
    m_resume.firstIndex = firstIndex;
    m_resume.entry = entry;
}

// The saved positions index the built tables, so a new option or rule makes them useless;
// m_bitsBuilt shows that.
bool ExactCover::CanContinue() const { return m_resume.valid && m_bitsBuilt && UsesBits(); }

// Goes on from the saved stop under new limits. The result starts from zero, so its counts, its
// first solution and the node budget concern this call only, and a caller wanting totals adds them
// up. If this call is interrupted too, it saves a new stop.
ExactCover::Result ExactCover::Continue(const Limits& limits, const Visitor& visit) {
    Result result;
    if (!CanContinue()) {
        result.complete = false;
        return result;
    }
    m_limits = limits;
    m_nextCheck = 0;
    const Resume from = std::move(m_resume);
    m_resume = {};
    if (limits.solutions == 0) {
        // Nothing was searched, so the stop is put back for a later call.
        m_resume = from;
        result.complete = false;
        result.stopped = Stop::Solutions;
        return result;
    }
    m_uses = m_capacity;
    m_path.clear();
    m_path.reserve(static_cast<size_t>(m_items) + 1);
    // Restored in full so that another stop deeper down again saves the choices at all named
    // items.
    m_firstPos = from.firstPos;
    result.complete = ResumeFirst(0, Mask{}, from, result, visit);
    return result;
}

// Walks down the stopped search's path again, without counting what it had counted, and goes on
// from each level's next choice on the way back up, as the search itself would have.
bool ExactCover::ResumeFirst(size_t index, Mask covered, const Resume& from, Result& result, const Visitor& visit) {
    const uint64_t limit = m_limits.solutions;
    if (index == m_first.size()) return ResumeBits(covered, from, result, visit);
    // The stop happened in this item's list, so the normal search starts at the saved entry.
    if (static_cast<int>(index) == from.firstIndex)
        return SearchFirst(index, covered, result, limit, visit, static_cast<size_t>(from.entry));
    const FirstItem& f = m_first[index];
    const int pos = from.firstPos[index];
    // Neither a skipped nor an unused item has a further choice to try, so there is nothing to do
    // after coming back.
    if (pos == FIRST_SKIPPED) return ResumeFirst(index + 1, covered, from, result, visit);
    if (pos == FIRST_UNUSED)
        return ResumeFirst(index + 1, Mask{covered.lo | f.bit.lo, covered.hi | f.bit.hi}, from, result, visit);
    const FirstOption& o = f.options[static_cast<size_t>(pos)];
    for (int c : o.counted) --m_uses[c];
    m_path.push_back(o.option);
    const bool go = ResumeFirst(index + 1, Mask{covered.lo | o.mask.lo, covered.hi | o.mask.hi}, from, result, visit);
    m_path.pop_back();
    for (int c : o.counted) ++m_uses[c];
    if (!go) return false;
    // Everything below the saved option is done. If it was the last one, the loop in SearchFirst
    // is empty and a secondary item still gets its unused branch.
    return SearchFirst(index, covered, result, limit, visit, static_cast<size_t>(pos) + 1);
}

bool ExactCover::ResumeBits(Mask covered, const Resume& from, Result& result, const Visitor& visit) {
    const uint64_t limit = m_limits.solutions;
    // Options of named items are on the path as well, so the depth counts on from them and matches
    // the position in the saved path.
    const size_t depth = m_path.size();
    const int item = LowestOpen(covered);
    // Runs follow each other without gaps in the entry list, so the first one ending after `k`
    // holds it. With runs 0 to 2 and 3 to 6, entry 3 belongs to the second.
    const auto runOf = [&](int k) {
        int r = m_itemRuns[item];
        while (m_runs[r].end <= k) ++r;
        return r;
    };
    if (depth == from.path.size()) {
        // The option the budget stopped before.
        const int r = runOf(from.entry);
        return ExpandAny(covered, item, r, from.entry, result, limit, visit);
    }
    // The path keeps option numbers, not entries. The scan must end, because the option was chosen
    // for this same item and the tables have not been rebuilt since.
    int k = m_runs[m_itemRuns[item]].begin;
    while (m_runOptions[k] != from.path[depth]) ++k;
    const int r = runOf(k);
    const Run& run = m_runs[r];
    const Mask m = m_runMasks[k];
    const int* c0 = m_runCountedItems.data() + m_runCountedStart[k];
    const int* c1 = m_runCountedItems.data() + m_runCountedStart[k + 1];
    // The uses taken by the saved choices are taken again, since Continue started from full
    // capacities. No node is counted, because the earlier call already did.
    if (run.counted >= 0) --m_uses[run.counted];
    for (const int* c = c0; c != c1; ++c) --m_uses[*c];
    m_path.push_back(m_runOptions[k]);
    const bool go = ResumeBits(Mask{covered.lo | m.lo | run.bit.lo, covered.hi | m.hi | run.bit.hi}, from, result, visit);
    m_path.pop_back();
    if (run.counted >= 0) ++m_uses[run.counted];
    for (const int* c = c0; c != c1; ++c) ++m_uses[*c];
    if (!go) return false;
    // k + 1 may be the end of the run; Expand then goes on with the next one.
    return ExpandAny(covered, item, r, k + 1, result, limit, visit);
}

// Picks the instance of Expand from the same conditions as SearchRest. The two must stay in step,
// or a continued search could use masks or tests other than those it began with.
bool ExactCover::ExpandAny(Mask covered, int item, int fromRun, int fromEntry, Result& result, uint64_t limit,
                           const Visitor& visit) {
    const bool counted = m_anyCounted || std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.counted >= 0; });
    const bool regions = !m_regionNeighbours.empty();
    if (m_narrow && !counted && !regions) return Expand<true, false, false>(covered, item, fromRun, fromEntry, result, limit, visit);
    if (m_narrow && !counted && regions) return Expand<true, false, true>(covered, item, fromRun, fromEntry, result, limit, visit);
    if (counted && !regions) return Expand<false, true, false>(covered, item, fromRun, fromEntry, result, limit, visit);
    if (counted && regions) return Expand<false, true, true>(covered, item, fromRun, fromEntry, result, limit, visit);
    if (!regions) return Expand<false, false, false>(covered, item, fromRun, fromEntry, result, limit, visit);
    return Expand<false, false, true>(covered, item, fromRun, fromEntry, result, limit, visit);
}

}  // namespace solver
