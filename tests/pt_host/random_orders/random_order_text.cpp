// A generated order as a tester reads it: the opening on one line, then one numbered line per
// step, in the words of the workbench's scenarios where they have one.
#include <string>

#include "tests/pt_host/random_orders/random_order.h"

namespace pt::host::testing {

namespace {

// Splits the amount into whole units and a remainder, padding a one-digit remainder: 1205 becomes
// "12.05" and 300 becomes "3.00". Meant for amounts of zero or more.
std::string Money(std::int64_t hundredths) {
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string FaultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::Refuse: return "refused";
    case FaultKind::Fail: return "failed";
    case FaultKind::Silent: return "unanswered";
    }
    return "?";
}

// The sub-request is added for tariff requests alone; they share one code, so without it a refused
// opening and a refused rating would read the same.
std::string Target(const FaultRule& rule) {
    std::string text = Hex(rule.code);
    if (rule.code == HR_TARIFF_REQUEST) text += " sub-request " + std::to_string(rule.sub_request);
    return text;
}

// Any value but 1 reads as OK, which matches the 0 the generator gives when it does not cancel.
std::string Answer(const OrderStep& step) { return step.value == 1 ? "Cancel" : "OK"; }

}  // namespace

std::string Describe(const OrderStep& step) {
    switch (step.kind) {
    case StepKind::CallAArrives: return "call A arrives, is answered and attached";
    case StepKind::CallBArrives: return "the connection forms, call B arrives and is attached";
    case StepKind::CallBConnects: return "call B answers and is connected";
    case StepKind::ClearA: return "call A is cleared";
    case StepKind::ClearB: return "call B is cleared";
    case StepKind::DetachB: return "call B is detached";
    case StepKind::Event21: return "event 21";
    case StepKind::Event25: return "event 25 (execution tariffing)";
    case StepKind::Event26: return "event 26 with 1 (the tariff step)";
    case StepKind::Event27: return "event 27 with state " + std::to_string(step.value);
    case StepKind::Talk: return "talk goes on by " + std::to_string(step.value) + " s";
    case StepKind::Notice:
        // An empty letter marks a notice to the host's order as a whole; "A" or "B" names the call
        // it concerns.
        return std::string(step.text.empty() ? "the host's notice " : "call " + step.text + "'s notice ") +
               Hex(step.value);
    case StepKind::HideShow: return "the host hides the blank and shows it again";
    case StepKind::TypeNumber: return "the operator types \"" + step.text + "\" over the called number";
    case StepKind::ChooseNote: return "the operator ticks the first note of the catalogue";
    case StepKind::Execute: return "the operator executes the order";
    case StepKind::FormArchive: return "the operator archives at the form, answering " + Answer(step);
    case StepKind::FormAnnul: return "the operator annuls at the form, answering " + Answer(step);
    case StepKind::Fault: {
        const FaultRule& f = step.fault;
        std::string text = "the exchange: the next " + Target(f) + " " + FaultKindName(f.kind);
        // The generator draws a status for every kind of fault, so it is printed only for Fail,
        // where the wording has a place for it.
        if (f.kind == FaultKind::Fail) text += " with " + std::to_string(f.status);
        // The usual single failure with nothing skipped adds no words; times 2 and skip 1 add ", 2
        // in a row, after 1 answered".
        if (f.times > 1) text += ", " + std::to_string(f.times) + " in a row";
        if (f.skip > 0) text += ", after " + std::to_string(f.skip) + " answered";
        return text;
    }
    case StepKind::TopUp: return "the account turns to credit of " + Money(step.value);
    case StepKind::Archive: return "the host archives";
    case StepKind::Annul: return "the host annuls";
    case StepKind::Defer: return "the host defers";
    case StepKind::Retry: return "retry of the last command";
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return "?";
}

// The opening's optional parts appear only when set, so a plain order gives a short first line.
// Two orders made from one seed are compared by this text, so a field left out here goes unnoticed
// in that comparison.
std::string Describe(const RandomOrder& order) {
    const OrderOpening& o = order.opening;
    // A shrunk order is a copy and keeps the seed of the order it came from; generating from that
    // seed gives the full order, not the shorter one described.
    std::string text = "seed " + std::to_string(order.seed) + ": " + (o.stored ? "a stored order" : "a new order") +
                       ", balance " + Money(o.balance);
    // The price is worked out from the list: "WAKE,URG" costs 1000 + 300 hundredths and shows as
    // 13.00.
    if (!o.notes.empty()) text += ", notes " + o.notes + " (" + Money(NotesPrice(o.notes)) + ")";
    if (o.trunk_b) text += ", call B on trunk line 12";
    if (o.archive_on_clear) text += ", host value 104 = 1";
    if (o.host_fault != SweepFault::None)
        text += ", the host's reply " + std::string(FaultName(o.host_fault)) + " at " + Describe(o.host_target);
    int n = 0;
    // Numbers count from 1 in the order's present steps, so they shift once steps are dropped.
    // Each line brings its own leading newline, leaving none at the end of the text.
    for (const OrderStep& step : order.steps) text += "\n  " + std::to_string(++n) + ". " + Describe(step);
    return text;
}

}  // namespace pt::host::testing
