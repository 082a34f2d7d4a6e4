// The generator keeps a small picture of the order (which calls are up, whether it was
// asked to settle) so that most steps are ones a host or an operator would take at that
// point; a few are taken at any point, as a confused host would.
#include "tests/pt_host/random_orders/random_order.h"

#include <array>
#include <utility>

namespace pt::host::testing {

namespace {

// SplitMix64: small, fast and the same everywhere, unlike the library's distributions.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[std::size_t(Below(int(N)))];
    }

private:
    std::uint64_t state_;
};

struct Weighted {
    StepKind kind;
    int weight;
};

StepKind PickWeighted(Dice& dice, const std::vector<Weighted>& choices) {
    int total = 0;
    for (const Weighted& choice : choices) total += choice.weight;
    int roll = dice.Below(total);
    for (const Weighted& choice : choices) {
        if (roll < choice.weight) return choice.kind;
        roll -= choice.weight;
    }
    return choices.back().kind;
}

// The catalogue's notes with their prices in hundredths (the exchange's defaults).
constexpr std::array<std::pair<const char*, std::int64_t>, 6> kNotes{{
    {"", 0}, {"WAKE", 1000}, {"INFO", 500}, {"URG", 300}, {"WAKE,URG", 1300}, {"INFO,WAKE,URG", 1800}}};
// Plenty, what pays the note and a minute, less than a note, nothing.
constexpr std::array<std::int64_t, 5> kBalances{100000, 100000, 1200, 300, 0};

struct FaultTarget {
    std::int32_t code;
    std::int32_t sub_request;
};

// The requests a fault may hit. A failed close of a service (TR_CLOSE_SERVICE) is left out:
// the plug-in forgets the service and the order settles with it open at the exchange, a
// finding the sweep already reports apart ("a close the tariff subsystem did not accept").
// So is a refused or failed HR_ARCHIVE_BLANK until its mend lands: the retry opens a new
// service and pays the notes and the talk again.
constexpr std::array<FaultTarget, 14> kFaultTargets{{
    {HR_ANNUL_BLANK, 0},
    {HR_EXECUTE_BLANK, 0},
    {HR_SAVE_BLANK, 0},
    {HR_CONN_RELEASE, 0},
    {HR_CONN_GET_STATE, 0},
    {HR_CALL_STOP, 0},
    {HR_CALL_GET_STATE, 0},
    {HR_SESSION_TAKE_CALL, 0},
    {HR_TARIFF_REQUEST, TR_ACCOUNT_ACCESS},
    {HR_TARIFF_REQUEST, TR_OPEN_SERVICE},
    {HR_TARIFF_REQUEST, TR_START_SERVICE},
    {HR_TARIFF_REQUEST, TR_RATE_SERVICE},
    {HR_TARIFF_REQUEST, TR_RATE_SERVICE},
    {HR_TARIFF_REQUEST, TR_SERVICES_PRICE},
}};

// Requests a host may raise in, or answer at the edge of the room, once in a whole order
// (HR_ARCHIVE_BLANK not yet: a raise there is a refused archive, see above).
constexpr std::array<std::int32_t, 7> kHostFaultCodes{HR_ANNUL_BLANK,    HR_TARIFF_REQUEST, HR_CALL_GET_NUMBER,
                                                      HR_CALL_GET_STATE, HR_GET_BLANK_DATA, HR_CONN_GET_STATE,
                                                      HR_SAVE_BLANK};
constexpr std::array<std::int32_t, 5> kHostFaultSubRequests{TR_ACCOUNT_ACCESS, TR_OPEN_SERVICE, TR_START_SERVICE,
                                                            TR_RATE_SERVICE, TR_SERVICES_PRICE};

OrderOpening MakeOpening(Dice& dice) {
    OrderOpening opening;
    opening.balance = dice.Pick(kBalances);
    opening.stored = dice.Chance(80);
    if (opening.stored) {
        const auto& [notes, price] = dice.Pick(kNotes);
        opening.notes = notes;
        opening.notes_price = price;
    }
    opening.trunk_b = dice.Chance(15);
    opening.archive_on_clear = dice.Chance(15);
    if (dice.Chance(10)) {
        opening.host_fault = dice.Chance(50) ? SweepFault::Raise : SweepFault::Edge;
        opening.host_target.code = dice.Pick(kHostFaultCodes);
        if (opening.host_target.code == HR_TARIFF_REQUEST) opening.host_target.sub_request = dice.Pick(kHostFaultSubRequests);
        opening.host_target.occurrence = dice.Below(3);
    }
    return opening;
}

OrderStep MakeFault(Dice& dice) {
    const FaultTarget& target = dice.Pick(kFaultTargets);
    OrderStep step(StepKind::Fault);
    step.fault.code = target.code;
    step.fault.sub_request = target.sub_request;
    const bool tariff = target.code == HR_TARIFF_REQUEST;
    const int kind = dice.Below(tariff ? 3 : 2);
    step.fault.kind = kind == 0 ? FaultKind::Refuse : kind == 1 ? FaultKind::Fail : FaultKind::Silent;
    // A tariff failure names one of the subsystem's reply codes (no money, no service, ...).
    step.fault.status = tariff ? 1 + dice.Below(6) : 1 + dice.Below(4);
    step.fault.times = dice.Chance(20) ? 2 : 1;  // two in a row
    step.fault.skip = dice.Chance(25) ? 1 : 0;
    return step;
}

// What the generator knows of the order it is making.
struct Picture {
    bool a = false;
    bool b = false;
    bool b_ever = false;
    bool connected = false;
    bool connected_ever = false;
    bool settling = false;
};

std::vector<Weighted> MiddleChoices(const Picture& p) {
    std::vector<Weighted> choices{
        {StepKind::Event21, 8}, {StepKind::Event26, 4}, {StepKind::Event27, 3}, {StepKind::HideShow, 4},
        {StepKind::Fault, 14},  {StepKind::Retry, 6},   {StepKind::TopUp, 2},   {StepKind::TypeNumber, 3},
        {StepKind::Execute, 3}, {StepKind::Archive, 3}, {StepKind::Annul, 2},   {StepKind::Defer, 1},
    };
    choices.push_back({StepKind::CallAArrives, p.a ? 1 : 30});
    if (p.a) choices.push_back({StepKind::ClearA, 4});
    // One call B an order, connected once, executed only when connected, until the mend of a
    // second side-B service paying the notes and the talk again (a connection again, or one
    // after execution tariffing started side B) lands.
    if (p.a && !p.b_ever) choices.push_back({StepKind::CallBArrives, 25});
    if (p.b && !p.connected_ever) choices.push_back({StepKind::CallBConnects, 30});
    if (p.b) choices.push_back({StepKind::ClearB, 6});
    // No call B detached until the mend of an archive after it paying the notes and the
    // talk again (the detach closed side B's service, the archive rates a new one).
    if (p.connected) choices.push_back({StepKind::Event25, 25});
    choices.push_back({StepKind::Talk, p.connected ? 35 : 2});
    return choices;
}

// Talk goes on by a step that lands on, before or after an interval's first second.
constexpr std::array<std::int32_t, 6> kTalkSteps{1, 30, 59, 60, 61, 90};
constexpr std::array<const char*, 4> kTypedNumbers{"5552", "5551", "84951234567", ""};

OrderStep MakeStep(Dice& dice, StepKind kind) {
    OrderStep step(kind);
    switch (kind) {
    case StepKind::Fault: return MakeFault(dice);
    case StepKind::Talk: step.value = dice.Pick(kTalkSteps); break;
    case StepKind::Event27: step.value = 1 + dice.Below(3); break;
    case StepKind::TopUp: step.value = 500 + 500 * dice.Below(4); break;
    case StepKind::TypeNumber: step.text = dice.Pick(kTypedNumbers); break;
    default: break;
    }
    return step;
}

void See(Picture& p, StepKind kind) {
    switch (kind) {
    case StepKind::CallAArrives: p.a = true; break;
    case StepKind::CallBArrives: p.b = p.b_ever = true; break;
    case StepKind::CallBConnects: p.connected = p.connected_ever = true; break;
    case StepKind::ClearA: p.a = false; break;
    case StepKind::ClearB:
    case StepKind::DetachB: p.b = p.connected = false; break;
    case StepKind::Archive:
    case StepKind::Annul:
    case StepKind::Defer: p.settling = true; break;
    default: break;
    }
}

// The calls end (mostly), the host asks to settle, and tries again after faults and top-ups.
void Finish(Dice& dice, Picture& p, std::vector<OrderStep>& steps) {
    if (!p.settling) {
        if (p.b && dice.Chance(85)) steps.push_back(OrderStep(StepKind::ClearB));
        if (p.a && dice.Chance(85)) steps.push_back(OrderStep(StepKind::ClearA));
        if (dice.Chance(30)) steps.push_back(MakeFault(dice));
        const int roll = dice.Below(100);
        steps.push_back(OrderStep(roll < 65 ? StepKind::Archive : roll < 95 ? StepKind::Annul : StepKind::Defer));
    }
    for (int retries = dice.Below(4); retries > 0; --retries) {
        if (dice.Chance(25)) steps.push_back(MakeStep(dice, StepKind::TopUp));
        if (dice.Chance(25)) steps.push_back(MakeFault(dice));
        steps.push_back(OrderStep(StepKind::Retry));
    }
}

}  // namespace

bool IsRetryable(StepKind kind) {
    switch (kind) {
    case StepKind::Archive:
    case StepKind::Annul:
    case StepKind::Defer:
    case StepKind::Execute:
    case StepKind::Event21:
    case StepKind::Event25:
    case StepKind::Event26: return true;
    default: return false;
    }
}

RandomOrder GenerateOrder(std::uint64_t seed) {
    Dice dice(seed);
    RandomOrder order{seed, MakeOpening(dice), {}};
    Picture p;
    // A new blank has no number until the operator types one.
    if (!order.opening.stored) order.steps.push_back(OrderStep(StepKind::TypeNumber, 0, "5551"));
    for (int left = 3 + dice.Below(18); left > 0 && !p.settling; --left) {
        const StepKind kind = PickWeighted(dice, MiddleChoices(p));
        order.steps.push_back(MakeStep(dice, kind));
        See(p, kind);
    }
    Finish(dice, p, order.steps);
    return order;
}

}  // namespace pt::host::testing
