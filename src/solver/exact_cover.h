#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace solver {

// Exact cover. Two engines: dancing links (Algorithm X, smallest column first) for any size, and
// for problems whose items fit in 128 bits a bitmask search that always fills the lowest
// uncovered primary item, which is several times faster on tiling problems (list the cells so
// that the fill runs along the short side). Both count the same covers.
// Items [0, primary) must be covered exactly once; the items after them are secondary and may be
// used up to their capacity (1 = at most once) or not at all. Each exact cover is found once: two
// options that differ only by which copy of a capacity item they take are the same option, so give
// interchangeable things one item with a capacity rather than one item each.
class ExactCover {
public:
    // Why a search ended before it had seen every cover.
    enum class Stop { None, Solutions, Visitor, Nodes, Flag };
    struct Result {
        uint64_t solutions = 0;
        uint64_t nodes = 0;          // options tried
        bool complete = true;        // false when a limit, the callback or the stop flag ended it
        Stop stopped = Stop::None;
        std::vector<int> first;      // options of the first solution found, in choice order
    };
    struct Limits {
        uint64_t solutions = std::numeric_limits<uint64_t>::max();
        uint64_t nodes = std::numeric_limits<uint64_t>::max();  // options tried at most
        // Read every few thousand options, so another thread can end a long search.
        const std::atomic<bool>* stop = nullptr;
    };
    // Called with each solution's options; answer false to stop.
    using Visitor = std::function<bool(std::span<const int> options)>;

    enum class Engine { Auto, Links, Bits };

    ExactCover(int primaryItems, std::vector<int> secondaryCapacities = {});
    ExactCover(const ExactCover&) = delete;
    ExactCover& operator=(const ExactCover&) = delete;
    ExactCover(ExactCover&&) = default;
    ExactCover& operator=(ExactCover&&) = default;

    // Adds an option over distinct items; answers its index, or -1 (and adds nothing) when an item
    // is out of range or repeated, or the option is empty.
    int AddOption(std::span<const int> items);

    int PrimaryItems() const { return m_primary; }
    int Options() const { return static_cast<int>(m_optionStart.size()); }
    // An option's items as added.
    std::span<const int> OptionItems(int option) const { return m_optionItems[static_cast<size_t>(option)]; }

    // Searches until `limit` solutions are found. The structure is restored afterwards, so it
    // can be solved again.
    Result Solve(uint64_t limit = std::numeric_limits<uint64_t>::max(), const Visitor& visit = {});
    Result Solve(const Limits& limits, const Visitor& visit = {});
    // Takes up a bit-engine search that the node budget or the stop flag ended, where it stopped,
    // under new limits: a search can run in slices (an editor's frames). The answer counts only
    // this slice; `first` is set when the slice found a cover. A new Solve, a changed problem or
    // a search that ended otherwise leaves nothing to take up (the answer is then empty and
    // incomplete, with no stop reason). The links engine does not take searches up.
    Result Continue(const Limits& limits, const Visitor& visit = {});
    bool CanContinue() const;
    // Items to branch on first, in order, before the fill of the lowest uncovered item: the
    // problem knows which choice cuts the search most (on tilings: the piece that breaks the
    // board's symmetry, or the one with fewest places). An item already covered is passed over;
    // a secondary item also gets the branch where it stays unused. Only the bit engine uses it;
    // the count is the same either way. Answers false (and sets nothing) when an item is out of
    // range or of a capacity above 1.
    bool SetFirstItems(std::vector<int> items);
    // A promise the problem makes to speed the search up: with the primary items linked as
    // `neighbours` says (item i next to neighbours[i]; pairs may be listed one way only), every
    // connected region of uncovered primary items must hold at least `minimum` items and, when
    // `multiple` > 1, a multiple of it (on tilings by pieces of five cells: 5 and 5). Partial
    // covers that leave a region breaking it are cut off; the count stays the same as long as the
    // promise holds. When the links are a few shifts of one word (grids) and no multiple is asked,
    // only holes of one item, or of two when `minimum` > 2, are cut: that test is a handful of word
    // operations, and the bigger pockets it lets through die a few options later. Only the bit
    // engine uses it. Answers false (and sets nothing) when an item is out of range.
    bool SetRegionRule(const std::vector<std::vector<int>>& neighbours, int minimum, int multiple = 1);
    // Auto takes Bits when it can; Bits falls back to Links when the items do not fit.
    void SetEngine(Engine engine) { m_engine = engine; }
    bool UsesBits() const;

private:
    void Cover(int item);
    void Uncover(int item);
    bool Search(Result& result, uint64_t limit, const Visitor& visit);
    bool Report(Result& result, uint64_t limit, const Visitor& visit, const std::vector<int>& options);
    // Checked before each option is tried: true when the node budget or the stop flag ends the search.
    bool Interrupted(Result& result) {
        return result.nodes >= m_nextCheck && CheckLimits(result);
    }
    bool CheckLimits(Result& result);

    struct Mask {
        uint64_t lo = 0, hi = 0;
    };
    void BuildBits();
    void BuildSieve();
    bool RunBits(Result& result, uint64_t limit, const Visitor& visit);
    bool SearchFirst(size_t index, Mask covered, Result& result, uint64_t limit, const Visitor& visit,
                     size_t from = 0);
    bool TakeFirst(size_t index, size_t j, Mask next, Result& result, uint64_t limit, const Visitor& visit);
    bool SearchRest(Mask covered, Result& result, uint64_t limit, const Visitor& visit);
    int LowestOpen(Mask covered) const;
    template <bool Narrow, bool Counted, bool Regions>
    bool Expand(Mask covered, int item, int fromRun, int fromEntry, Result& result, uint64_t limit,
                const Visitor& visit);
    bool ExpandAny(Mask covered, int item, int fromRun, int fromEntry, Result& result, uint64_t limit,
                   const Visitor& visit);
    // Where a stopped search stood: the options down its path, the named items' choices, and the
    // option it was about to try (a named item's index and option, or firstIndex -1 and a run entry).
    struct Resume {
        bool valid = false;
        std::vector<int> path;
        std::vector<int> firstPos;
        int firstIndex = -1;
        int entry = 0;
    };
    void SaveStop(int firstIndex, int entry);
    bool ResumeFirst(size_t index, Mask covered, const Resume& from, Result& result, const Visitor& visit);
    bool ResumeBits(Mask covered, const Resume& from, Result& result, const Visitor& visit);
    template <bool Narrow, bool Counted, bool Regions>
    bool SearchBits(Mask covered, Result& result, uint64_t limit, const Visitor& visit);
    // The fill when every run entry fits the low word and the runs sit in windows (tilings):
    // the hot loop of the bit engine. Test: 0 no region rule, 1 the region fill, 2 small holes
    // by two shifts each way (square grids), 3 by three (hexagons), 4 by any number.
    template <int Test, bool Sieved>
    bool Fill(uint64_t lo, uint64_t hi);
    template <int Test>
    bool FillFrom(Mask covered, Result& result, uint64_t limit, const Visitor& visit);
    bool RegionsOk(Mask covered, Mask halo) const;
    bool RegionsOkLo(uint64_t covered, uint64_t halo) const;
    template <int Up, int Down>
    [[gnu::always_inline]] bool NoSmallHoles(uint64_t covered) const;

    Engine m_engine = Engine::Auto;
    // Bit engine.
    bool m_bitsBuilt = false;
    struct Run {
        Mask bit;          // the shared highest item's bit, or empty when it is counted
        int counted = -1;  // the shared highest item when it is counted
        int begin = 0, end = 0;
    };
    std::vector<Run> m_runs;                    // all runs, by lowest item
    std::vector<int> m_itemRuns;                // per primary item, its first run (one past: the end)
    std::vector<int> m_runOptions;              // option per run entry
    std::vector<Mask> m_runMasks;               // per run entry, its mask without the run's item
    std::vector<uint64_t> m_runLo;              // the same masks' low words
    std::vector<int> m_runCountedStart;         // per run entry, its slice of m_runCountedItems
    std::vector<int> m_runCountedItems;         // items of capacity > 1 other than the run's own
    bool m_narrow = true;                       // every run entry's mask fits the low word
    bool m_anyCounted = false;
    uint64_t m_primaryLo = 0, m_primaryHi = 0;  // bits of the primary items
    struct Window {
        int base = -1;      // bit of the item's lowest run
        uint64_t runs = 0;  // the runs' bits, from base
    };
    bool m_windowed = false;
    std::vector<Window> m_itemWindow;           // per primary item
    std::vector<int> m_windowRuns;              // per primary item, 64 slots: run per bit offset
    // A sieve on the SIEVE_BITS items after the one being filled: for each pattern of them that is
    // covered, the item's runs with an option clear of it and, per run, those options (one bit per
    // entry), so most options that cannot fit are never looked at.
    static constexpr int SIEVE_BITS = 6;
    static constexpr int SIEVE_PATTERNS = 1 << SIEVE_BITS;
    static constexpr uint64_t SIEVE_AFTER = 4096;  // nodes
    bool m_sieveable = false;
    bool m_sieved = false;
    std::vector<uint64_t> m_sieveRuns;          // per primary item and pattern: window bits
    std::vector<uint16_t> m_sieveEntries;       // per run and pattern: entries from the run's begin
    std::vector<Mask> m_regionNeighbours;       // per primary item, when a region rule is set
    std::vector<uint64_t> m_regionNeighboursLo; // their low words
    std::vector<Mask> m_runHalo;                // per run entry, the items next to it
    bool m_regionsLo = false;                   // every item with neighbours is in the low word
    // The neighbour links as a few shifts of the low word: item i links to i + by (or i - by) for
    // the items in `from` (on grids: one shift per direction), so holes are found a word at a time.
    struct Shift {
        int by = 0;
        uint64_t from = 0;
    };
    static constexpr size_t MAX_SHIFTS = 8;
    std::vector<Shift> m_regionUp, m_regionDown;  // shifts to higher and to lower items
    bool m_regionsShifted = false;                // the search tests small holes by shifts
    uint64_t m_regionItems = 0;                   // the items with neighbours
    struct FirstOption {
        Mask mask;                   // every bit of the option
        Mask halo;                   // the primary items next to it, for the region rule
        std::vector<int> counted;    // its items of capacity > 1
        int option = 0;
    };
    struct FirstItem {
        Mask bit;
        bool secondary = false;
        std::vector<FirstOption> options;
    };
    static constexpr int FIRST_SKIPPED = -2, FIRST_UNUSED = -1;
    std::vector<int> m_firstPos;                // per named item: its option tried, or skipped / unused
    Resume m_resume;
    std::vector<int> m_runSlot;                 // per run, its bit's offset in its item's window
    std::vector<int> m_firstItems;
    std::vector<FirstItem> m_first;             // built with the bits
    std::vector<int> m_uses;                    // uses left per item of capacity > 1
    std::vector<int> m_path;                    // options chosen, by depth
    std::vector<std::vector<int>> m_optionItems;

    std::vector<std::vector<int>> m_neighbours;  // both ways, per primary item
    int m_regionMinimum = 1;
    int m_regionMultiple = 1;

    Limits m_limits;
    // The fill's search, kept here so that its recursion passes only the covered items.
    Result* m_fillResult = nullptr;
    uint64_t m_fillLimit = 0;
    const Visitor* m_fillVisit = nullptr;
    uint64_t m_nextCheck = 0;  // node count at which the budget and the stop flag are next read

    int m_primary = 0;
    int m_items = 0;
    // Node arrays: nodes [0, m_items] are the headers (m_items is the root).
    std::vector<int> m_left, m_right, m_up, m_down, m_item, m_option;
    std::vector<int> m_size;       // options left per item
    std::vector<int> m_capacity;   // uses left per item (1 for primary items)
    std::vector<int> m_optionStart;
    std::vector<int> m_choice;     // nodes chosen, by depth
};

}  // namespace solver
