// `pt-host shift`: a workstation's working session. The plug-in linked in is started once,
// the scenarios are played round-robin as the orders of the shift (each with an exchange and
// a host log of its own, which go with the order), the blank the host still shows is hidden
// and every blank destroyed after its order, and the plug-in is finalized once at the end.
//
// The heap in use is measured after the start, after the first round of orders (the warm-up,
// see run_shift.cpp) and after the shift, which is played in whole rounds; after the shift
// it must be back to the figure after the warm-up.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pt::host {

struct ShiftOptions {
    int orders = 300;  // the warm-up round included; rounded up to whole rounds
    bool trace = false;
    std::string out_dir = "pt-host-out";
};

struct ShiftFigures {
    int orders = 0;         // played
    int failed_orders = 0;  // an expectation failed, a step could not be done or the form stayed up
    int warm_up_orders = 0;
    // Heap bytes in use; nullopt where the platform cannot tell.
    std::optional<std::uint64_t> after_start;    // PT_Initialize done
    std::optional<std::uint64_t> after_warm_up;  // the first round played
    std::optional<std::uint64_t> after_shift;    // every order played, its blanks hidden and destroyed
    std::optional<std::uint64_t> after_finalize;
    // The figures count the blocks themselves (AddressSanitizer, valgrind); glibc's own
    // figure counts its chunks, which the same blocks may fill a little differently.
    bool exact = false;
    bool HeapGrew() const { return after_warm_up && after_shift && *after_shift > *after_warm_up; }
};

// 0: every order held and the heap is back (or, where the figure is not exact, was
// measured and printed); 1: an order failed or the exact heap grew; 2: a scenario could not
// be loaded or run, too few orders for a round after the warm-up, the heap could not be
// measured, or the plug-in would not start. Figures go to `out`, load and run errors to `err`.
int RunShift(const std::vector<std::string>& files, const ShiftOptions& options, std::ostream& out,
             std::ostream& err, ShiftFigures& figures);

}  // namespace pt::host
