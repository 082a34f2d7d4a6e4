// How the service blank's tariff sides follow the host's events: calls attaching,
// connecting, changing state and ending, the periodic tick, and the execution events.
// The sides themselves are opened and closed in service_tariff_sides.cpp.
#include <optional>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/comma_list.h"
#include "src/base/text_trim.h"
#include "src/blank/blank_tar_service.h"
#include "src/platform/clock.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/dial_address_list.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "src/service/line_names.h"
#include "src/service/service_blank_tar_session.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

using blank::tBlankTarService;

// Call states and codes the blank tells apart.
constexpr std::uint8_t kCallIdle = 0;
constexpr std::uint8_t kCallConnected = 2;
constexpr std::int32_t kCodeCleared = 0;
constexpr std::int32_t kCodeRefused = 11;

constexpr std::int32_t kConnectionActive = 1;
constexpr std::int32_t kExecutionCode = 9;

// Services with a rating interval this short or shorter are not re-rated by the tick.
constexpr std::int32_t kMinRateInterval = 5;

bool IsRunning(const tBlankTarService* service) {
    return service && (service->GetState() == tBlankTarService::kStarted ||
                       service->GetState() == tBlankTarService::kFinallyRated);
}

bool IsOnlyOpened(const tBlankTarService* service) {
    return service && service->GetState() == tBlankTarService::kOpened;
}

void HandCounters(plugin::tRMTCall& call, tBlankTarService* service) {
    if (!service) return;
    if (const std::optional<plugin::tCallCounters> counters = call.TryGetCounters()) service->SetCallData(*counters);
}

// Whether the blank lets the exchange release a call that changed state: calls on trunk
// lines stay; a refused call (code 11) goes unless it is on an SLM line the host keeps
// (its host value 0); a cleared call (code 0) goes unless the line is outgoing.
void ApplyReleaseRule(plugin::tRMTCall& call, std::int32_t code, std::int32_t host_value_id) {
    const std::int32_t channel = call.GetChannel();
    if (IsTrunkLine(channel)) return;
    bool release = false;
    if (code == kCodeRefused)
        release = !IsSLMLine(channel) || plugin::GetHostValue(host_value_id, 0) != 0;
    else if (code == kCodeCleared)
        release = !IsOutgoingLine(channel);
    if (release) call.Release();
}

// A periodic interim rating is due once per interval, one second into it.
bool TickRatingDue(const tBlankTarService* service, std::int32_t duration) {
    if (!IsRunning(service)) return false;
    const std::int32_t interval = service->GetRateInterval();
    return interval > kMinRateInterval && duration > 0 && duration % interval == 1;
}

void ReleaseConnection(tServiceMTF& blank) {
    if (plugin::tRMTConn* connection = blank.GetConnection()) connection->Release();
}

// Call B ended or changed state: its side is told the call's code (or closed when it never
// started), and the exchange may release the call.
void CallBStateChanged(tServiceMTF& blank, plugin::tRMTCall& call) {
    HandCounters(call, blank.SideBTariff.get());
    const bool idle = call.GetState() == kCallIdle;
    const std::int32_t code = call.GetCode();
    if (idle) {
        if (blank.SideBTariff && blank.SideBTariff->GetState() == tBlankTarService::kStarted)
            blank.OnSideBCallEnd(code);
        else if (IsOnlyOpened(blank.SideBTariff.get()))
            blank.CloseSideBTariff(0, {}, true);
    }
    ApplyReleaseRule(call, code, HR_HOST_VALUE_109);
}

// Call A ended or changed state: the called side hears of it, a side A that never started
// is closed, and a cleared or refused call A ends the order's talk.
void CallAStateChanged(tServiceMTF& blank, plugin::tRMTCall& call) {
    HandCounters(call, blank.SideATariff.get());
    const bool idle = call.GetState() == kCallIdle;
    const std::int32_t code = call.GetCode();
    if (idle) {
        if (blank.SideBTariff && blank.SideBTariff->GetState() == tBlankTarService::kStarted)
            blank.OnSideBCallEnd(code);
        if (IsOnlyOpened(blank.SideATariff.get())) blank.CloseSideATariff(0, {}, true);
    }
    if (code == kCodeRefused || code == kCodeCleared) {
        const std::int32_t talk = blank.GetTalkDuration();
        if (plugin::GetHostValue(HR_HOST_VALUE_104, 0) == 1 && blank.GetConnection() && talk > 0) {
            blank.Archive(0);
        } else {
            // The blank's dial list of 'A' is always empty, so the call keeps no entry.
            call.SetDialEntry(nullptr);
            plugin::tRMTCall* call_b = talk > 0 ? blank.GetCall('B') : nullptr;
            if (call_b && call_b->GetState() == kCallConnected) call_b->Stop();
        }
    }
    if (!call.GetFlag()) ApplyReleaseRule(call, code, HR_HOST_VALUE_108);
}

// Call B connected: a fresh side B service, started and finally rated at once when the
// talk is already running; side A's running service is rated finally with it. A side's
// service is taken from the blank again after every request rather than kept across one.
bool CallBConnected(tServiceMTF& blank, plugin::tRMTCall& call, double t) {
    const std::int32_t talk = blank.GetTalkDuration();
    // A service left from earlier (RateServices, an earlier connection) is superseded by this
    // one: its close charges what it owes, and the new service only the notes and the
    // minutes it did not pay.
    blank.CloseSideBTariff(talk, blank.ServNotes, true);
    if (!blank.HasCall('B') || !blank.OpenSideBTariff()) return false;
    if (talk <= 0) return true;
    const std::int32_t channel = call.GetChannel();
    const std::string number = blank.SideBTariffNumber();
    if (!blank.SideBTariff) return false;
    const std::string notes = blank.GetTariffNotes();
    bool ok = blank.SideBTariff->Start(channel, 0, true, notes, number, t);
    const std::int32_t side_b_talk = blank.ChargedSideB.UnchargedTalk(talk);
    ok = blank.SideBTariff && blank.SideBTariff->Rate(side_b_talk, true, false, 0, notes) && ok;
    if (blank.SideATariff && blank.SideATariff->GetState() != tBlankTarService::kOpened)
        ok = blank.SideATariff->Rate(talk, true, true, 0, {}) && ok;
    return ok;
}

// Call A connected: the same for side A, after the caller's zone follows a changed local
// phone.
bool CallAConnected(tServiceMTF& blank, plugin::tRMTCall& call, double t) {
    const std::int32_t talk = blank.GetTalkDuration();
    blank.CloseSideATariff(talk, {}, true);
    const std::string local_phone = blank.GetLocalPhone();
    if (local_phone != blank.GetLocalNumber()) blank.IdentifyByNumber(local_phone);
    if (!blank.HasCall('A') || !blank.OpenSideATariff()) return false;
    if (talk <= 0) return true;
    const std::int32_t channel = call.GetChannel();
    const std::string number = blank.GetSideATariffNumber();
    if (!blank.SideATariff) return false;
    bool ok = blank.SideATariff->Start(channel, 0, true, {}, number, t);
    ok = blank.SideATariff && blank.SideATariff->Rate(talk, true, false, 0, {}) && ok;
    if (blank.SideBTariff && blank.SideBTariff->GetState() != tBlankTarService::kOpened)
        ok = blank.SideBTariff->Rate(blank.ChargedSideB.UnchargedTalk(talk), true, true, 0, blank.GetTariffNotes()) &&
             ok;
    return ok;
}

// Execution tariffing: side B and then side A are started where only created and rated
// as the talk or the notes ask; success fixes the moment, the local phone and the
// destination of the execution. A side's service is taken from the blank again after every
// request rather than kept across one; side B gone on the way fails the execution.
bool TariffExecution(tServiceMTF& blank) {
    const double x = blank.ExecStartTime > 0 ? blank.ExecStartTime : platform::Now();
    const std::int32_t talk = blank.GetTalkDuration();
    if (!blank.SideBTariff) return false;
    const std::string notes = blank.GetTariffNotes();
    const std::int32_t side_b_talk = blank.ChargedSideB.UnchargedTalk(talk);
    bool ok = true;
    if (IsOnlyOpened(blank.SideBTariff.get())) {
        // Asked one after the other: arguments have no order, the host sees these requests.
        const std::int32_t channel = blank.SideBChannel();
        const std::string number = blank.SideBTariffNumber();
        ok = blank.SideBTariff && blank.SideBTariff->Start(channel, 0, false, notes, number, x);
    }
    if (ok && (side_b_talk > 0 || !notes.empty()))
        ok = blank.SideBTariff && blank.SideBTariff->Rate(side_b_talk, false, true, 0, notes);
    if (!ok || !blank.SideBTariff) return false;
    blank.SideBCode = kExecutionCode;
    if (blank.SideATariff) {
        if (IsOnlyOpened(blank.SideATariff.get())) {
            const std::int32_t channel = blank.GetCallerChannel();
            const std::string number = blank.GetSideATariffNumber();
            ok = blank.SideATariff && blank.SideATariff->Start(channel, 0, false, {}, number, x);
        }
        if (ok && talk > 0) ok = blank.SideATariff && blank.SideATariff->Rate(talk, false, true, 0, {});
        if (!ok) return false;
        blank.SideACode = kExecutionCode;
    }
    blank.ExecStartTime = x;
    blank.ExecLocalPhone = blank.GetLocalPhone();
    blank.ExecDestination = blank.FirstDestPhone();
    if (blank.TalkTime <= 0) blank.TalkTime = x;
    return true;
}

}  // namespace

void tServiceMTF::OnTick() {
    bool rated = false;
    if (TickRatingDue(SideBTariff.get(), TalkDuration)) {
        SideBTariff->Rate(ChargedSideB.UnchargedTalk(TalkDuration), false, false, 0, GetTariffNotes());
        rated = true;
    }
    if (TickRatingDue(SideATariff.get(), TalkDuration)) {
        SideATariff->Rate(TalkDuration, false, false, 0, {});
        rated = true;
    }
    if (!IsShownInForm()) return;
    if (rated) {
        RefreshTalkLimitView();
        return;
    }
    plugin::tRMTConn* connection = GetConnection();
    if (connection && connection->GetState() == kConnectionActive) RefreshTalkLimitView();
}

void tServiceMTF::OnCallAttached(plugin::tRMTCall* call) {
    if (!call) return;
    // Any call ends in a refresh of the form, which reloads what the operator typed.
    tRMTBlank::OnCallAttached(call);
    if (call->GetLetter() == 'A') {
        if (plugin::tRMTSession* session = GetSession()) session->TakeCall(call);
        if (call->GetFlag()) {
            if (NumberCache) NumberCache->Clear();
            const std::int32_t channel = call->GetChannel();
            const std::string caller = call->GetCallerNumber();
            const std::int32_t value0b = call->GetValue0B();
            const std::int32_t host_value = plugin::GetHostValue(HR_HOST_VALUE_4, 0);
            const std::int32_t value23 = call->GetValue23();
            const std::string text = call->GetText();
            const double time = call->GetTime();
            if (tServiceBlankTarSession* tariff = ServiceSession()) {
                tariff->Identify(channel, caller, 0, value0b, host_value, value23, text, time);
                LocalPhone = tariff->GetSessionNumber();
            }
        } else {
            LocalPhone = call->GetNumber();
            IdentifyByNumber(LocalPhone);
        }
    }
    RefreshFormFields();
}

void tServiceMTF::OnCallDetached(plugin::tRMTCall* call) {
    if (!call) return;
    // A new identification refreshes the form.
    tRMTBlank::OnCallDetached(call);
    switch (call->GetLetter()) {
    case 'A':
        if (!GetConnection() && call->GetFlag()) IdentifyByNumber(FirstDestPhone());
        break;
    case 'B':
        CloseSideBTariff(TalkDuration, ServNotes, false);
        break;
    default:
        break;
    }
}

void tServiceMTF::OnCallChanged(plugin::tRMTCall* call, std::int32_t value) {
    if (!call) return;
    // A new identification refreshes the form.
    tRMTBlank::OnCallChanged(call, value);
    switch (call->GetLetter()) {
    case 'A':
        IdentifyByNumber(FirstDestPhone());
        break;
    case 'B':
        CloseSideBTariff(TalkDuration, ServNotes, false);
        break;
    default:
        break;
    }
}

void tServiceMTF::OnCallDataChanged(plugin::tRMTCall* call) {
    if (!call) return;
    switch (call->GetLetter()) {
    case 'A':
        HandCounters(*call, SideATariff.get());
        break;
    case 'B':
        HandCounters(*call, SideBTariff.get());
        break;
    default:
        break;
    }
}

void tServiceMTF::OnCallStateChanged(plugin::tRMTCall* call) {
    if (!call) return;
    switch (call->GetLetter()) {
    case 'A':
        CallAStateChanged(*this, *call);
        break;
    case 'B':
        CallBStateChanged(*this, *call);
        break;
    default:
        break;
    }
}

bool tServiceMTF::OnCallConnected(plugin::tRMTCall* call) {
    const bool base_answer = tRMTBlank::OnCallConnected(call);
    if (!call) return base_answer;
    const double t = GetTalkStartTime();
    switch (call->GetLetter()) {
    case 'A':
        return CallAConnected(*this, *call, t);
    case 'B':
        return CallBConnected(*this, *call, t);
    default:
        return base_answer;
    }
}

void tServiceMTF::OnBlankEvent21() {
    plugin::tRMTCall* call_a = GetCall('A');
    if (call_a) {
        call_a->SetValue14(-1);
        if (call_a->GetState() == kCallIdle)
            call_a->SetValue14(plugin::GetHostValue(HR_HOST_VALUE_CALL_A, -1));
        else if (!call_a->GetFlag() && !SideATariff)
            OpenSideATariff();
    }
    plugin::tRMTCall* call_b = GetCall('B');
    if (call_b) {
        if (call_b->GetState() == kCallIdle)
            call_b->SetValue14(plugin::GetHostValue(HR_HOST_VALUE_CALL_B, -1));
        else if (!SideBTariff)
            OpenSideBTariff();
    }
    for (plugin::tRMTCall* call : {call_a, call_b})
        if (call && call->GetValue13() >= 0) call->SetValue1D(0);
}

bool tServiceMTF::UpdateTimeWarning() {
    const bool answer = tRMTBlank::UpdateTimeWarning();
    if (!answer || AddedDestPhones.empty()) return answer;
    const std::vector<std::string> added = base::ReadCommaList(AddedDestPhones);
    const std::string phone = added.empty() ? std::string() : std::string(base::Trim(added.front()));
    plugin::tRMTDialAddressList& list = GetDialAddressList('B');
    std::optional<plugin::tDialAddress> found;
    for (std::int32_t i = 0; i < list.GetCount() && !found; ++i) {
        const plugin::tDialAddress* entry = list.GetEntry(i);
        if (entry && entry->Address() == phone) found = *entry;
    }
    if (!found) return answer;
    plugin::tRMTCall* call_b = GetCall('B');
    if (!call_b) return answer;
    // The phone added during the talk is dialled on call B in place of the current one.
    plugin::tDialAddress& entry = *found;
    AddedDestPhones.clear();
    call_b->Release();
    call_b->SetDialEntry(&entry);
    call_b->SetValue18(0);
    call_b->SetValue1D(0);
    return answer;
}

void tServiceMTF::OnBlankEvent25() {
    plugin::tRMTCall* call_b = GetCall('B');
    plugin::tRMTCall* call_a = call_b && SideBTariff ? GetCall('A') : nullptr;
    const bool can_tariff = call_a && (call_a->GetFlag() || SideATariff);
    if (!can_tariff || !TariffExecution(*this)) ReleaseConnection(*this);
}

void tServiceMTF::OnBlankEvent26(std::uint8_t value) {
    if (value != 1) return;
    bool side_b_rated = false;
    if (SideBTariff)
        side_b_rated = SideBTariff->Rate(ChargedSideB.UnchargedTalk(TalkDuration), false, true, 0, GetTariffNotes());
    if (SideATariff) SideATariff->Rate(TalkDuration, false, true, 0, {});
    if (!side_b_rated) ReleaseConnection(*this);
}

}  // namespace pt::service
