// The generator keeps a small picture of the order (which calls are up, whether it was
// asked to settle) so that most steps are ones a host or an operator would take at that
// point; a few are taken at any point, as a confused host would. Flows held back are left
// out by drawing again or by a weight of 0.
#include "tests/pt_host/random_orders/random_order.h"

#include <algorithm>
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

// The catalogue's notes with their prices in hundredths (the exchange's defaults), and the
// notes a stored order may carry.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> kNotePrices{{{"WAKE", 1000}, {"INFO", 500}, {"URG", 300}}};
constexpr std::array<const char*, 6> kNotes{"", "WAKE", "INFO", "URG", "WAKE,URG", "INFO,WAKE,URG"};
// Plenty, what pays the note and a minute, less than a note, nothing.
constexpr std::array<std::int64_t, 5> kBalances{100000, 100000, 1200, 300, 0};

struct FaultTarget {
    std::int32_t code;
    std::int32_t sub_request;
};

// The requests a fault may hit.
constexpr std::array<FaultTarget, 17> kFaultTargets{{
    {HR_ARCHIVE_BLANK, 0},
    {HR_ARCHIVE_BLANK, 0},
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
    {HR_TARIFF_REQUEST, TR_CLOSE_SERVICE},
}};

// Requests a host may raise in, or answer at the edge of the room, once in a whole order.
constexpr std::array<std::int32_t, 8> kHostFaultCodes{HR_ARCHIVE_BLANK,   HR_ANNUL_BLANK,    HR_TARIFF_REQUEST,
                                                      HR_CALL_GET_NUMBER, HR_CALL_GET_STATE, HR_GET_BLANK_DATA,
                                                      HR_CONN_GET_STATE,  HR_SAVE_BLANK};
constexpr std::array<std::int32_t, 5> kHostFaultSubRequests{TR_ACCOUNT_ACCESS, TR_OPEN_SERVICE, TR_START_SERVICE,
                                                            TR_RATE_SERVICE, TR_SERVICES_PRICE};

// Notices the host sends now and then: the time warning, event 2C, a refresh, new counters
// of a call.
struct Notice {
    std::int32_t code;
    const char* letter;
};
constexpr std::array<Notice, 5> kNotices{{
    {PM_TIME_WARNING, ""}, {PM_EVENT_2C, ""}, {PM_REFRESH_STATE, ""}, {PM_CALL_DATA_CHANGED, "A"},
    {PM_CALL_DATA_CHANGED, "B"}}};

// Talk goes on by a step that lands on, before or after an interval's first second.
constexpr std::array<std::int32_t, 6> kTalkSteps{1, 30, 59, 60, 61, 90};
constexpr std::array<const char*, 4> kTypedNumbers{"5552", "5551", "84951234567", ""};

// What the generator knows of the order it is making.
struct Picture {
    bool a = false;
    bool b = false;
    bool b_ever = false;
    bool connected = false;
    bool settling = false;
    bool may_have_archived_itself = false;  // call A ended with host value 104 set
};

class Generator {
public:
    Generator(std::uint64_t seed, unsigned held_back) : dice_(seed), held_back_(held_back) {}

    OrderOpening Opening();
    void Open(const OrderOpening& opening) { archive_on_clear_ = opening.archive_on_clear; }
    void Middle(std::vector<OrderStep>& steps);
    // The calls end (mostly), the host asks to settle, and tries again after faults and top-ups.
    void Finish(std::vector<OrderStep>& steps);

private:
    bool Held(HeldBackFlow flow) const { return (held_back_ & flow) != 0; }
    // Picks again while the pick is a flow held back: the others keep their shares.
    template <class T, std::size_t N, class Allowed>
    const T& PickAllowed(const std::array<T, N>& items, Allowed allowed) {
        for (;;)
            if (const T& item = dice_.Pick(items); allowed(item)) return item;
    }
    std::vector<Weighted> MiddleChoices() const;
    // `settling`: no call ends after it, only the settling command and its retries.
    OrderStep Fault(bool settling = false);
    OrderStep Step(StepKind kind);
    void See(StepKind kind);

    Dice dice_;
    unsigned held_back_;
    bool archive_on_clear_ = false;
    Picture p_;
};

OrderOpening Generator::Opening() {
    OrderOpening opening;
    opening.balance = dice_.Pick(kBalances);
    opening.stored = dice_.Chance(80);
    if (opening.stored) opening.notes = PickAllowed(kNotes, [&](const char* notes) { return *notes || !Held(kNoteless); });
    opening.trunk_b = dice_.Chance(15);
    opening.archive_on_clear = dice_.Chance(15);
    if (dice_.Chance(10)) {
        opening.host_fault = dice_.Chance(50) ? SweepFault::Raise : SweepFault::Edge;
        opening.host_target.code = dice_.Pick(kHostFaultCodes);
        if (opening.host_target.code == HR_TARIFF_REQUEST) opening.host_target.sub_request = dice_.Pick(kHostFaultSubRequests);
        opening.host_target.occurrence = dice_.Below(3);
    }
    return opening;
}

OrderStep Generator::Fault(bool settling) {
    const FaultTarget& target = PickAllowed(kFaultTargets, [&](const FaultTarget& t) {
        return t.sub_request != TR_CLOSE_SERVICE || settling || !Held(kCloseRefused);
    });
    OrderStep step(StepKind::Fault);
    step.fault.code = target.code;
    step.fault.sub_request = target.sub_request;
    const bool tariff = target.code == HR_TARIFF_REQUEST;
    const int kind = dice_.Below(tariff ? 3 : 2);
    step.fault.kind = kind == 0 ? FaultKind::Refuse : kind == 1 ? FaultKind::Fail : FaultKind::Silent;
    // A tariff failure names one of the subsystem's reply codes (no money, no service, ...).
    step.fault.status = tariff ? 1 + dice_.Below(6) : 1 + dice_.Below(4);
    step.fault.times = dice_.Chance(20) ? 2 : 1;  // two in a row
    step.fault.skip = dice_.Chance(25) ? 1 : 0;
    return step;
}

std::vector<Weighted> Generator::MiddleChoices() const {
    std::vector<Weighted> choices{
        {StepKind::Event21, 8}, {StepKind::Event26, 4}, {StepKind::Event27, 3}, {StepKind::HideShow, 4},
        {StepKind::Fault, 14},  {StepKind::Retry, 6},   {StepKind::TopUp, 2},   {StepKind::TypeNumber, 3},
        {StepKind::Execute, 3}, {StepKind::Archive, 3}, {StepKind::Annul, 2},   {StepKind::Defer, 1},
        {StepKind::FormArchive, 2}, {StepKind::FormAnnul, 1}, {StepKind::Notice, 6},
    };
    const bool second_b = !Held(kSecondSideB);
    choices.push_back({StepKind::CallAArrives, p_.a ? 1 : 30});
    if (p_.a) choices.push_back({StepKind::ClearA, 4});
    if (p_.a && !p_.b) choices.push_back({StepKind::CallBArrives, p_.b_ever ? (second_b ? 3 : 0) : 25});
    if (p_.b) choices.push_back({StepKind::CallBConnects, p_.connected ? (second_b ? 2 : 0) : 30});
    if (p_.b) choices.push_back({StepKind::ClearB, 6});
    if (p_.b && !Held(kCallBDetached)) choices.push_back({StepKind::DetachB, 2});
    choices.push_back({StepKind::Event25, p_.connected ? 25 : second_b ? 4 : 0});
    if (p_.connected) choices.push_back({StepKind::Talk, 35});
    std::erase_if(choices, [](const Weighted& choice) { return choice.weight == 0; });
    return choices;
}

OrderStep Generator::Step(StepKind kind) {
    OrderStep step(kind);
    switch (kind) {
    case StepKind::Fault: return Fault();
    case StepKind::Talk: step.value = dice_.Pick(kTalkSteps); break;
    case StepKind::Event27: step.value = 1 + dice_.Below(3); break;
    case StepKind::Notice: {
        const Notice& notice = dice_.Pick(kNotices);
        step.value = notice.code;
        step.text = notice.letter;
        break;
    }
    case StepKind::TopUp: step.value = 500 + 500 * dice_.Below(4); break;
    case StepKind::TypeNumber: step.text = dice_.Pick(kTypedNumbers); break;
    case StepKind::FormArchive:
    case StepKind::FormAnnul: step.value = dice_.Chance(15) ? 1 : 0; break;
    default: break;
    }
    return step;
}

void Generator::See(StepKind kind) {
    switch (kind) {
    case StepKind::CallAArrives: p_.a = true; break;
    case StepKind::CallBArrives: p_.b = p_.b_ever = true; break;
    case StepKind::CallBConnects: p_.connected = true; break;
    case StepKind::ClearA:
        p_.a = false;
        // The order may have archived itself: held back, nothing more is sent to it.
        if (archive_on_clear_ && Held(kEventsAfterSelfArchive)) p_.settling = p_.may_have_archived_itself = true;
        break;
    case StepKind::ClearB:
    case StepKind::DetachB: p_.b = p_.connected = false; break;
    case StepKind::Archive:
    case StepKind::Annul:
    case StepKind::Defer:
    case StepKind::FormArchive:
    case StepKind::FormAnnul: p_.settling = true; break;
    default: break;
    }
}

void Generator::Middle(std::vector<OrderStep>& steps) {
    for (int left = 3 + dice_.Below(18); left > 0 && !p_.settling; --left) {
        const StepKind kind = PickWeighted(dice_, MiddleChoices());
        steps.push_back(Step(kind));
        See(kind);
    }
}

void Generator::Finish(std::vector<OrderStep>& steps) {
    if (p_.may_have_archived_itself) return;
    if (!p_.settling) {
        if (p_.b && dice_.Chance(85)) steps.push_back(OrderStep(StepKind::ClearB));
        if (p_.a && dice_.Chance(85)) steps.push_back(OrderStep(StepKind::ClearA));
        if (dice_.Chance(30)) steps.push_back(Fault(true));
        steps.push_back(Step(PickWeighted(dice_, {{StepKind::Archive, 45},
                                                  {StepKind::FormArchive, 20},
                                                  {StepKind::Annul, 20},
                                                  {StepKind::FormAnnul, 10},
                                                  {StepKind::Defer, 5}})));
    }
    for (int retries = dice_.Below(4); retries > 0; --retries) {
        if (dice_.Chance(25)) steps.push_back(Step(StepKind::TopUp));
        if (dice_.Chance(25)) steps.push_back(Fault(true));
        steps.push_back(OrderStep(StepKind::Retry));
    }
}

constexpr std::array<std::pair<std::string_view, HeldBackFlow>, 5> kFlowNames{{
    {"second-side-b", kSecondSideB},
    {"call-b-detached", kCallBDetached},
    {"events-after-self-archive", kEventsAfterSelfArchive},
    {"noteless", kNoteless},
    {"close-refused", kCloseRefused},
}};

}  // namespace

std::int64_t NotesPrice(std::string_view notes) {
    std::int64_t price = 0;
    while (!notes.empty()) {
        const std::size_t comma = notes.find(',');
        const std::string_view note = notes.substr(0, comma);
        notes = comma == std::string_view::npos ? std::string_view{} : notes.substr(comma + 1);
        for (const auto& [name, each] : kNotePrices)
            if (name == note) price += each;
    }
    return price;
}

bool ParseFlows(std::string_view names, unsigned& flows) {
    flows = 0;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
        const auto found = std::find_if(kFlowNames.begin(), kFlowNames.end(), [&](const auto& f) { return f.first == name; });
        if (found == kFlowNames.end()) return false;
        flows |= found->second;
    }
    return true;
}

RandomOrder GenerateOrder(std::uint64_t seed, unsigned held_back) {
    Generator generator(seed, held_back);
    RandomOrder order{seed, generator.Opening(), {}};
    generator.Open(order.opening);
    // A new blank has no number until the operator types one, and no note until one is chosen.
    if (!order.opening.stored) order.steps.push_back(OrderStep(StepKind::TypeNumber, 0, "5551"));
    if (!order.opening.stored && (held_back & kNoteless)) order.steps.push_back(OrderStep(StepKind::ChooseNote));
    generator.Middle(order.steps);
    generator.Finish(order.steps);
    return order;
}

}  // namespace pt::host::testing
