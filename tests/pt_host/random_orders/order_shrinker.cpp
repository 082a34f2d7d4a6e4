/*
 * Shrinks greedily by playing candidates: each trial copies the best order so far, takes something
 * out, and replaces the best only if the copy still fails. One budget covers all the trials, so
 * the host fault and the wide runs go first, while plays remain. Single-step passes then repeat,
 * because one drop can make another possible, until a pass drops nothing.
 */
#include "tests/pt_host/random_orders/order_shrinker.h"

namespace pt::host::testing {

namespace {

class Search {
public:
    Search(const std::function<bool(const RandomOrder&)>& fails, int budget) : fails_(fails), budget_(budget) {}

    // Keeps `candidate` when it still fails.
    bool Try(RandomOrder& best, const RandomOrder& candidate) {
        if (budget_ <= 0) return false;
        --budget_;
        if (!fails_(candidate)) return false;
        best = candidate;
        return true;
    }
    bool Spent() const { return budget_ <= 0; }

private:
    // Held by reference: the caller's function must outlive the search.
    const std::function<bool(const RandomOrder&)>& fails_;
    int budget_;
};

// Drops runs of `width` steps from the end backwards, so that a kept drop does not move the
// runs still to try.
bool DropRuns(Search& search, RandomOrder& best, std::size_t width) {
    bool dropped = false;
    for (std::size_t end = best.steps.size(); end >= width && !search.Spent(); --end) {
        // A kept drop shortens the order under `end`. With 6 steps and width 2, dropping the last
        // two leaves 4, so end 5 is skipped and 4 is tried next.
        if (end > best.steps.size()) continue;
        RandomOrder candidate = best;
        candidate.steps.erase(candidate.steps.begin() + std::ptrdiff_t(end - width),
                              candidate.steps.begin() + std::ptrdiff_t(end));
        if (search.Try(best, candidate)) dropped = true;
    }
    return dropped;
}

}  // namespace

RandomOrder Shrink(const RandomOrder& failing, const std::function<bool(const RandomOrder&)>& fails, int budget) {
    Search search(fails, budget);
    RandomOrder best = failing;
    if (best.opening.host_fault != SweepFault::None) {
        RandomOrder candidate = best;
        candidate.opening.host_fault = SweepFault::None;
        candidate.opening.host_target = {};
        search.Try(best, candidate);
    }
    for (std::size_t width : {std::size_t(4), std::size_t(2)}) DropRuns(search, best, width);
    while (DropRuns(search, best, 1)) {
    }
    return best;
}

}  // namespace pt::host::testing
