// A whole order of the service blank made up from a seed: how it opens (the account, the
// notes, typed or stored, the lines), then operator steps, host events, exchange faults and
// retries in a random but plausible order, and a finish that settles it. The same seed gives
// the same order on every machine (the generator is its own, not the library's
// distributions), and every step reads as a line a tester can follow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/pt_host/sweep/sweep_run.h"

namespace pt::host::testing {

enum class StepKind {
    CallAArrives,   // rings, is answered and attached
    CallBArrives,   // the connection forms, call B rings and is attached
    CallBConnects,  // answered, connected
    ClearA,
    ClearB,
    DetachB,
    Event21,
    Event25,  // execution tariffing
    Event26,  // the tariff step
    Event27,  // a state change of the host's (value: the state)
    Talk,     // the talk goes on by `value` seconds, with the host's ticks
    Notice,   // a host notice without tariff steps of its own: `value` the message, `text`
              // the call's letter for a call notice
    HideShow,
    TypeNumber,  // the operator types `text` over the called number at the form
    ChooseNote,  // the operator ticks the catalogue's first note at the form
    Execute,     // the operator's execute command at the form
    FormArchive,  // the operator archives at the form and answers the question (value 1: Cancel)
    FormAnnul,    // the same for annulling
    Fault,       // the exchange fails the next matching requests
    TopUp,       // the account turns to credit of `value` hundredths
    Archive,
    Annul,
    Defer,
    Retry  // the last command again (archive, annul, defer, execute, events 21, 25, 26, the
           // operator's archive or annul)
};

struct OrderStep {
    OrderStep() = default;
    explicit OrderStep(StepKind k, std::int32_t v = 0, std::string t = {}) : kind(k), value(v), text(std::move(t)) {}

    StepKind kind = StepKind::Talk;
    std::int32_t value = 0;
    std::string text;
    FaultRule fault;  // for StepKind::Fault
};

struct OrderOpening {
    std::int64_t balance = 100000;  // 1/100 units
    std::string notes;              // ServNotes, comma separated
    bool stored = true;             // taken from the host's store, else made new
    bool trunk_b = false;           // call B on trunk line 12, far end refuses at the end
    bool archive_on_clear = false;  // host value 104: call A's end archives a talked order
    // A host that raises inside its callback, or answers at the edge of the room, at one
    // request of the whole order.
    SweepFault host_fault = SweepFault::None;
    RequestId host_target;
    bool operator==(const OrderOpening&) const = default;
};

struct RandomOrder {
    std::uint64_t seed = 0;
    OrderOpening opening;
    std::vector<OrderStep> steps;
};

// Flows the generator leaves out while a fault found in them waits for its mend, each named
// after the fault; each can be let in again by name to replay the seeds that found it.
enum HeldBackFlow : unsigned {
    // Mended, no longer held back: a second side-B service in one order.
    kSecondSideB = 1u << 0,
    // Mended, no longer held back: call B detached.
    kCallBDetached = 1u << 1,
    // Mended, no longer held back: host events after call A's end archived the order.
    kEventsAfterSelfArchive = 1u << 2,
    // Mended, no longer held back: orders without a note.
    kNoteless = 1u << 3,
    // Mended, no longer held back: a close the tariff subsystem refuses at a call's end.
    kCloseRefused = 1u << 4,
};
inline constexpr unsigned kHeldBackNow = 0;

// "second-side-b,call-b-detached,events-after-self-archive,noteless,close-refused" (any of
// them) as flows; false for a name it does not know.
bool ParseFlows(std::string_view names, unsigned& flows);

// What the notes of a comma list cost, in 1/100 units (the exchange's catalogue).
std::int64_t NotesPrice(std::string_view notes);

RandomOrder GenerateOrder(std::uint64_t seed, unsigned held_back = kHeldBackNow);

// One line per step, numbered, and the opening first.
std::string Describe(const RandomOrder& order);
std::string Describe(const OrderStep& step);

}  // namespace pt::host::testing
