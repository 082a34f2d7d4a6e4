// A working session of the linked-in plug-in (run_shift.h).
//
// What the warm-up round leaves that later rounds do not add to (valgrind's count of the
// blocks, some 3 KB in 30 blocks): the hidden shared form keeps the texts of the last blank
// it showed (fields, history, talk line) until the next one replaces them; the plug-in's
// object list keeps the room it grew to; the proxy of the host's operator session lives
// until the host destroys the session at the end; the workbench builds its table of tariff
// sub-requests on first use. Because the form keeps the last order's texts, the figures are
// compared at the same point of a round: the shift plays whole rounds.
#include "tools/pt-host/scenario/run_shift.h"

#include <exception>
#include <utility>

#include "src/platform/heap_usage.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/host/workbench_host.h"
#include "tools/pt-host/scenario/in_process_plugin.h"
#include "tools/pt-host/scenario/scenario.h"
#include "tools/pt-host/scenario/scenario_run.h"

namespace pt::host {

namespace {

enum ExitCode { kAllHeld = 0, kFailed = 1, kCouldNotRun = 2 };

// What the workstation is for the whole session: the host that starts and finalizes the
// plug-in, with an exchange of its own for the requests of the start and the end. Each
// order's host stands in front of it while the order runs.
struct SessionHost {
    explicit SessionHost(std::ostream* trace)
        : host(InProcessPlugin(), [this](std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                                         std::int32_t* result_code) {
              return exchange.Answer(payment_type, handle, code, record, result_code);
          }) {
        host.SetTrace(trace);
    }
    EmbeddedExchange exchange;
    WorkbenchHost host;
};

// Plays one order and prints its failures as they come; false when it failed.
bool PlayOrder(const Scenario& scenario, int number, const ShiftOptions& options, std::ostream& out) {
    ScenarioRun run(scenario, InProcessPlugin(), true, options.trace ? &out : nullptr, options.out_dir);
    run.JoinShift();
    bool held = true;
    const auto fail = [&](const std::string& what) {
        out << "order " << number << ", " << what << "\n";
        held = false;
    };
    for (const Step& step : scenario.steps) {
        std::vector<CheckResult> checks;
        try {
            step.run(run, checks);
        } catch (const ScenarioError&) {
            throw;
        } catch (const std::exception& e) {
            fail(step.place.Text() + ": step " + step.summary + " failed: " + e.what());
        }
        for (const CheckResult& c : checks)
            if (!c.held)
                fail(step.place.Text() + ": step " + step.summary + ": " + c.what + ": expected " + c.expected +
                     ", actual " + c.actual);
    }
    run.Finish();
    if (run.Exchange().Get("form.shown") != "0") fail(scenario.file + ": the form is still shown after the order");
    return held;
}

std::optional<std::uint64_t> Measure(ShiftFigures& figures) {
    const auto heap = platform::HeapBytesInUse();
    if (!heap) return std::nullopt;
    figures.exact = heap->exact;
    return heap->bytes;
}

std::string Figure(const std::optional<std::uint64_t>& bytes) {
    return bytes ? std::to_string(*bytes) + " bytes" : "not measurable here";
}

std::string Difference(const std::optional<std::uint64_t>& now, const std::optional<std::uint64_t>& then) {
    if (!now || !then) return {};
    const std::int64_t delta = std::int64_t(*now) - std::int64_t(*then);
    return " (" + std::string(delta >= 0 ? "+" : "") + std::to_string(delta) + ")";
}

void PrintFigures(const ShiftFigures& f, std::ostream& out) {
    out << "heap in use after start-up:          " << Figure(f.after_start) << "\n"
        << "heap in use after the warm-up round: " << Figure(f.after_warm_up) << Difference(f.after_warm_up, f.after_start)
        << ", " << f.warm_up_orders << " orders\n"
        << "heap in use after the shift:         " << Figure(f.after_shift) << Difference(f.after_shift, f.after_warm_up)
        << " over the warm-up round\n"
        << "heap in use after PT_Finalize:       " << Figure(f.after_finalize) << "\n"
        << "counted as: "
        << (f.exact ? "the blocks' own bytes" : "the allocator's chunks (the same blocks may count a few bytes apart)") << "\n";
}

std::string Verdict(const ShiftFigures& f) {
    if (!f.after_warm_up || !f.after_shift) return "the heap could not be measured here";
    if (!f.exact)
        return "the heap is compared where the blocks themselves are counted: under valgrind or AddressSanitizer";
    if (f.HeapGrew())
        return "the heap grew by " + std::to_string(*f.after_shift - *f.after_warm_up) + " bytes over the shift";
    return "the heap is back to its figure after the warm-up round";
}

}  // namespace

int RunShift(const std::vector<std::string>& files, const ShiftOptions& options, std::ostream& out,
             std::ostream& err, ShiftFigures& figures) {
    figures = {};
    std::vector<Scenario> scenarios;
    try {
        for (const std::string& file : files) scenarios.push_back(LoadScenario(file));
    } catch (const ScenarioError& e) {
        err << e.what() << "\n";
        return kCouldNotRun;
    }
    const int round = int(scenarios.size());
    if (round == 0 || options.orders <= round) {
        err << "pt-host shift: " << options.orders << " orders leave no round after the warm-up round of " << round
            << " scenario(s)\n";
        return kCouldNotRun;
    }
    const int orders = (options.orders + round - 1) / round * round;
    figures.warm_up_orders = round;
    out << "pt-host shift: " << orders << " orders (" << orders / round << " rounds of " << round
        << " scenarios), one start of the plug-in" << std::endl;

    SessionHost session(options.trace ? &out : nullptr);
    if (!session.host.Initialize().result) {
        err << "pt-host shift: PT_Initialize refused the start\n";
        return kCouldNotRun;
    }
    session.host.Name(session.exchange.SessionHandle());
    figures.after_start = Measure(figures);
    int exit_code = kAllHeld;
    try {
        for (int i = 0; i < orders; ++i) {
            if (i == round) figures.after_warm_up = Measure(figures);
            if (!PlayOrder(scenarios[std::size_t(i % round)], i + 1, options, out)) ++figures.failed_orders;
            ++figures.orders;
        }
    } catch (const ScenarioError& e) {
        err << e.what() << "\n";
        exit_code = kCouldNotRun;
    }
    figures.after_shift = Measure(figures);
    session.host.DestroyNamed();
    session.host.Finalize();
    figures.after_finalize = Measure(figures);

    PrintFigures(figures, out);
    out << "pt-host shift: " << figures.orders << " orders played, " << figures.failed_orders << " failed; "
        << Verdict(figures) << "\n";
    if (exit_code != kAllHeld) return exit_code;
    if (!figures.after_warm_up || !figures.after_shift) return kCouldNotRun;
    if (figures.failed_orders > 0 || (figures.exact && figures.HeapGrew())) return kFailed;
    return kAllHeld;
}

}  // namespace pt::host
