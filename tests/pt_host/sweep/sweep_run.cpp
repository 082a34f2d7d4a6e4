/*
 * Plays the host for one run of the plug-in, with a simulated exchange behind it, and makes chosen
 * requests go wrong. The constructor routes the request codes to Serve, which numbers each
 * request, decides whether the fault hits it and passes it to the exchange. Refused, failed and
 * silent answers come from the exchange; edge replies and raised exceptions are made in Serve. The
 * order commands send messages through Guarded, which records escaping exceptions, and Retried
 * repeats a command when the hit count rose while it ran. Clock and plug-in registration are
 * shared by the process, so the destructor resets them.
 */
#include "tests/pt_host/sweep/sweep_run.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "src/forms/service_mtf_form.h"
#include "src/platform/clock.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"
#include "tests/pt_host/exchange/exchange_fixture.h"
#include "tests/pt_host/sweep/edge_reply.h"

namespace pt::host::testing {

namespace {

// The tariff record starts at byte 13 of the request, and its sub-request number lies 4 bytes into
// it.
constexpr std::size_t kTariffSubRequestAt = 13 + 4;

std::int32_t SubRequestOf(std::int32_t code, const base::RecordView& record) {
    // Other requests get 0, so the same comparison of code and sub-request serves for all of them.
    if (code != HR_TARIFF_REQUEST || !record.Contains(kTariffSubRequestAt, 4)) return 0;
    return record.I32(kTariffSubRequestAt);
}

// No value means the exchange has no part in the fault: there is none, or Serve makes it itself.
std::optional<FaultKind> ExchangeKind(SweepFault fault) {
    switch (fault) {
    case SweepFault::Refuse: return FaultKind::Refuse;
    case SweepFault::Fail: return FaultKind::Fail;
    case SweepFault::Silent: return FaultKind::Silent;
    case SweepFault::None:
    case SweepFault::Edge:
    case SweepFault::Raise: break;
    }
    return std::nullopt;
}

}  // namespace

std::string_view FaultName(SweepFault fault) {
    switch (fault) {
    case SweepFault::None: return "none";
    case SweepFault::Refuse: return "refused";
    case SweepFault::Fail: return "failed";
    case SweepFault::Silent: return "silent";
    case SweepFault::Edge: return "edge of room";
    case SweepFault::Raise: return "host raises";
    }
    return "?";
}

std::string Hex(std::int32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", unsigned(code));
    return buffer;
}

std::string Describe(const RequestId& request) {
    std::string text = "request " + Hex(request.code);
    if (request.code == HR_TARIFF_REQUEST) text += " sub-request " + std::to_string(request.sub_request);
    // Occurrences count from 0 inside and from 1 in messages: occurrence 0 prints as "#1".
    return text + " #" + std::to_string(request.occurrence + 1);
}

SweepRun::SweepRun(SweepFault fault, RequestId target, int times, const plugin::tFormClass* form_class)
    : fault_(fault), target_(target), times_(times) {
    // The time is fixed before the plug-in starts. The exchange reads the same clock, so a later
    // Tick moves both sides together.
    platform::SetTestNow(kNow);
    exchange_.SetClock([] { return platform::Now(); });
    // The exchange gets the same target and number of times as Targets uses, so the failures it
    // makes and the hits Serve counts belong to the same requests.
    if (const std::optional<FaultKind> kind = ExchangeKind(fault))
        exchange_.AddFault({target.code, target.sub_request, *kind, 1, times, target.occurrence});
    // Set before PT_Initialize is called, so requests made during start-up are numbered and can be
    // failed like any other.
    for (std::int32_t code : AllRequestCodes())
        host_.On(code, [this, code](pt_handle handle, const base::RecordView& record, std::int32_t& result) {
            return Serve(code, handle, record, result);
        });
    service::RegisterServicePlugin(form_class ? form_class : &forms::ServiceMTFFormClass());
    try {
        host_.Initialize();
    } catch (const HostRaised& raised) {
        escaped_.push_back("PT_Initialize let out the host's exception of " + Describe(raised.request));
    } catch (...) {
        escaped_.push_back("PT_Initialize let out an exception");
    }
    host_blank_ = exchange_.NewHostBlank();
}

SweepRun::~SweepRun() {
    // Comes before Finalize, whose requests must not meet the fault: an exception raised by Serve
    // and let out of a destructor would end the process.
    Disarm();
    if (host_.Initialized()) host_.Finalize();
    plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    plugin::PluginDescriptor.HostCallback = nullptr;
    platform::UseSystemClock();
}

bool SweepRun::Serve(std::int32_t code, pt_handle handle, const base::RecordView& record, std::int32_t& result) {
    RequestId id{code, SubRequestOf(code, record), 0};
    // Counts earlier requests with the same code and sub-request: the third of a kind gets
    // occurrence 2. Disarmed requests are recorded as well, so numbering never stops.
    for (const RequestId& earlier : requests_)
        if (earlier.code == id.code && earlier.sub_request == id.sub_request) ++id.occurrence;
    requests_.push_back(id);
    const bool hit = armed_ && Targets(id);
    // Raised before the exchange sees the request, so nothing has changed on the host's side when
    // the plug-in meets the exception.
    if (hit && fault_ == SweepFault::Raise) {
        ++fired_;
        throw HostRaised{id};
    }
    // Copied before the answer overwrites the record, because the capacities the module gave are
    // needed to build the edge reply.
    const std::vector<std::uint8_t> as_sent = hit ? RecordAsSent(record.Data()) : std::vector<std::uint8_t>{};
    const bool answered = exchange_.Answer(8, handle, code, record.Data(), &result);
    // Counts as a hit only if the exchange answered and the reply had a field to push, so an edge
    // fault may never fire.
    if (hit && fault_ == SweepFault::Edge && answered && PushReplyToTheEdge(code, record.Data(), as_sent)) ++fired_;
    if (hit && ExchangeKind(fault_)) ++fired_;
    return answered;
}

bool SweepRun::Targets(const RequestId& id) const {
    // A window of consecutive occurrences: target 2 with times 2 hits occurrences 2 and 3. A
    // retried command sends new occurrences, so it can run into the second failure.
    return id.code == target_.code && id.sub_request == target_.sub_request && id.occurrence >= target_.occurrence &&
           id.occurrence < target_.occurrence + times_;
}

bool SweepRun::Retried(const std::function<bool()>& command) {
    for (int attempt = 0;; ++attempt) {
        const int reached = fired_;
        const bool done = command();
        // Repeats only a command that failed while a fault was hit; a plain refusal, such as an
        // archive lacking money, is returned at once. With two failures in a row and two retries,
        // the third attempt can go through.
        if (done || fired_ == reached || attempt >= most_retries_) return done;
        ++retries_;
    }
}

pt::testing::Reply SweepRun::Send(pt_handle handle, std::int32_t code, const pt::testing::Message& record) {
    return Guarded(code, [&] { return host_.Send(handle, code, record); });
}

pt::testing::Reply SweepRun::Send(pt_handle handle, std::int32_t code) {
    return Guarded(code, [&] { return host_.Send(handle, code); });
}

// An escaped exception becomes a line in `escaped_` and an empty reply, so the order plays on and
// CheckAfterOrder reports it.
pt::testing::Reply SweepRun::Guarded(std::int32_t code, const std::function<pt::testing::Reply()>& send) {
    try {
        return send();
    } catch (const HostRaised& raised) {
        escaped_.push_back("message " + Hex(code) + " let out the host's exception of " + Describe(raised.request));
    } catch (...) {
        escaped_.push_back("message " + Hex(code) + " let out an exception");
    }
    return {};
}

void SweepRun::Disarm() {
    // Both places must be cleared: the flag stops the faults Serve makes, ClearFaults those the
    // exchange makes.
    armed_ = false;
    exchange_.ClearFaults();
}

void SweepRun::Set(std::string_view key, std::string_view value) {
    std::string error;
    if (!exchange_.Set(key, value, error)) ADD_FAILURE() << error;
}

std::string SweepRun::Get(std::string_view key) const {
    // An unknown key comes back as a visible text, which then shows up in the failed comparison.
    return exchange_.Get(key).value_or("<unknown key " + std::string(key) + ">");
}

pt_handle SweepRun::CreateBlank(pt_handle host_handle, std::string_view record_text) {
    // 9 host handle, 13 session, 17/21 key halves, 25/29 stored data (length, offset), 33 reference.
    constexpr std::size_t kDataOffset = 37;
    const std::int64_t key = host_handle ? exchange_.TariffKeyOf(host_handle) : -1;
    pt::testing::Message m(kDataOffset + record_text.size());
    m.U32(9, host_handle).U32(13, exchange_.SessionHandle());
    // The 64-bit key travels as two halves: 0x100000002 goes out as 2 and 1. Without a host handle
    // both halves are -1.
    m.I32(17, std::int32_t(key & 0xFFFFFFFF)).I32(21, host_handle ? std::int32_t(key >> 32) : -1);
    if (!record_text.empty())
        m.I32(25, std::int32_t(record_text.size())).I32(29, std::int32_t(kDataOffset)).Raw(kDataOffset, record_text);
    const pt::testing::Reply reply = Send(0, PM_CREATE_BLANK, m);
    return reply.result ? reply.record.View().U32(33) : 0;
}

std::string SweepRun::BlankText(pt_handle blank) {
    // A text longer than the room is asked again with the room its length names, as a host
    // does (history lines of long call information can pass 64 KiB).
    std::int32_t room = 65536;
    for (int ask = 0; ask < 2; ++ask) {
        pt::testing::Message m(13 + std::size_t(room));
        m.I32(9, room);
        const pt::testing::Reply reply = Send(blank, PM_GET_BLANK_DATA, m);
        const std::int32_t length = reply.record.View().I32(9);
        // A refusal that names a longer length earns one more try: for a text of 70000 bytes the
        // second message is 70013 bytes long. A second refusal gives an empty text.
        if (!reply.result && length > room) {
            room = length;
            continue;
        }
        if (!reply.result || length <= 0 || length > room) return {};
        const auto bytes = reply.record.View().Bytes(13, std::size_t(length));
        return std::string(bytes.begin(), bytes.end());
    }
    return {};
}

std::string SweepRun::TypedOrder(std::string_view extra_lines) {
    // Typed by the operator on a blank of its own, which the host then drops.
    const pt_handle typed = CreateBlank(exchange_.NewHostBlank(), {});
    // The text is read before the blank is destroyed, and the extra lines are simply appended, so
    // they must be whole lines with their breaks.
    std::string text = BlankText(typed) + std::string(extra_lines);
    if (typed) Send(typed, PM_DESTROY_OBJECT);
    return text;
}

pt::testing::Reply SweepRun::BlankInt(std::int32_t code, std::uint32_t value) {
    pt::testing::Message m(17);
    m.U32(9, value);
    return Send(reference_, code, m);
}

bool SweepRun::Ask(std::int32_t code) {
    pt::testing::Message m(13);
    const pt::testing::Reply reply = Send(reference_, code, m);
    // Two conditions: the message was handled, and the answer written at byte 9 is not zero.
    return reply.result && reply.record.View().I32(9) != 0;
}

std::int32_t SweepRun::Property(std::int32_t id) {
    // 21 bytes of header and 256 of room for the value make 277. A refused request reads as -1.
    pt::testing::Message m(277);
    m.I32(9, id).I32(13, 256).I32(17, 21);
    const pt::testing::Reply reply = Send(reference_, PM_GET_PROPERTY, m);
    return reply.result ? reply.record.View().I32(21) : -1;
}

bool SweepRun::Settled() {
    if (!reference_) return false;
    const std::int32_t status = Property(PM_PROP_STATUS);
    return status == kStatusArchived || status == kStatusAnnulled;
}

void SweepRun::Tick(std::int32_t talk_seconds) {
    // The host may count on a call the settled order left connected (call A's end archived
    // it): the archive's charge is final, that talk is no longer the order's.
    if (!Settled()) talk_seconds_ = talk_seconds;
    // `talk_seconds` counts from the start of the talk, not from the last tick, and the clock runs
    // in days: 43200 seconds would add 0.5.
    platform::SetTestNow(kNow + talk_seconds / 86400.0);
    pt::testing::Message m(25);
    m.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, talk_seconds);
    Send(reference_, PM_SET_PROPERTY, m);
    // The new duration is set first, so the tick is handled with the current length of talk.
    HostEvent(PM_TICK);
}

void SweepRun::TakeAndExecute(std::string_view extra_lines, std::string_view number_b) {
    TakeWithCaller(extra_lines);
    ConnectCalled(number_b);
}

void SweepRun::TakeWithCaller(std::string_view extra_lines) {
    const std::string stored = TypedOrder(extra_lines);
    // The host holds the stored text before the blank is made from it, so both sides start from
    // the same order.
    exchange_.StoreText(host_blank_, stored);
    TakeStored(stored);
    exchange_.CallArrives('A', "1234567");
    exchange_.CallAnswered('A');
    BlankInt(PM_CALL_ATTACHED, exchange_.CallHandle('A'));
}

void SweepRun::ConnectCalled(std::string_view number_b) {
    exchange_.SetConnectionState(1);
    // The call must exist before its handle can be sent. The blank hears of it while it rings, and
    // of the connection only after it was answered.
    exchange_.CallArrives('B', number_b);
    BlankInt(PM_CALL_ATTACHED, exchange_.CallHandle('B'));
    exchange_.CallAnswered('B');
    BlankInt(PM_CALL_CONNECTED, exchange_.CallHandle('B'));
    HostEvent(PM_EVENT_21);
    HostEvent(PM_EVENT_25);
}

void SweepRun::HostEvent(std::int32_t code) {
    // An event has no answer: the host sends it again whenever the fault met it.
    Retried([this, code] {
        Send(reference_, code);
        // Always "not done", so only a hit fault leads to another sending; without one the event
        // goes out once.
        return false;
    });
}

void SweepRun::TakeStored(std::string_view stored) {
    // Stays 0 when the blank could not be made, which the checks take as "no blank".
    reference_ = CreateBlank(host_blank_, stored);
    pt::testing::Message show(13);
    Send(reference_, PM_SHOW_BLANK, show);
}

void SweepRun::Clear(char letter) {
    exchange_.CallCleared(letter);
    BlankInt(PM_CALL_STATE_CHANGED, exchange_.CallHandle(letter));
}

bool SweepRun::Archive() {
    // The archive is asked for only if the blank allows it, and a retry starts again from that
    // question. Annul and Defer work the same way.
    return Retried([this] { return Ask(PM_CAN_ARCHIVE) && Ask(PM_ARCHIVE); });
}

bool SweepRun::Annul() {
    return Retried([this] { return Ask(PM_CAN_ANNUL) && Ask(PM_ANNUL); });
}

bool SweepRun::Defer() {
    return Retried([this] { return Ask(PM_CAN_DEFER) && Ask(PM_DEFER); });
}

bool SweepRun::Execute() {
    return Retried([this] {
        // Calls the blank object directly instead of sending a message, and looks it up afresh on
        // each attempt, in case it is gone.
        plugin::tObjectManager* manager = plugin::GetObjectManager();
        auto* blank = manager ? dynamic_cast<service::tServiceMTF*>(manager->FindObject(reference_)) : nullptr;
        if (blank == nullptr) return false;
        // The form's window procedure keeps whatever the command raises on its side.
        try {
            return blank->CanExecute() && blank->Execute();
        } catch (...) {
            // Not recorded as escaped, since no exported function let it out. The attempt counts
            // as failed and is repeated if a fault was hit.
            return false;
        }
    });
}

}  // namespace pt::host::testing
