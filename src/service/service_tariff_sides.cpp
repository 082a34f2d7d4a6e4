// The service blank's two tariff sides: side A charges the calling party's conversation,
// side B the called party with the chosen service notes. Each side's service is opened,
// closed and freed here; the events that drive them are in service_tariff_events.cpp.
#include <cmath>
#include <memory>
#include <string>

#include "src/blank/blank_class_object.h"
#include "src/blank/blank_tar_service.h"
#include "src/blank/tariff_owner.h"
#include "src/platform/clock.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/rmt_call.h"
#include "src/service/service_blank_tar_session.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

// Open modes of the two sides.
constexpr std::int32_t kCallerSideMode = 2;
constexpr std::int32_t kCalledSideMode = 0;

// Added to a side's completion code when its service was superseded by a new connection
// or its call ended before the service started.
constexpr std::int32_t kOffsetCode = 501;

// Arguments of the price queries that the tariff subsystem reads as "none".
constexpr std::int32_t kFirstValue = 0;
constexpr std::int32_t kSecondValue = -1;
constexpr std::int32_t kOneSecondDuration = 1;

constexpr double kMinutesPerDay = 1440.0;
constexpr double kSecondsPerDay = 86400.0;

std::string TariffErrorText(const tServiceMTF& blank) {
    tServiceBlankTarSession* session = blank.ServiceSession();
    return session ? session->GetErrorText() : std::string();
}

// ErrorText tells about the tariff step just taken only: a success clears the reason an
// earlier step left, so that it is not shown again as if this step had failed.
void ReportTariffStep(tServiceMTF& blank, bool succeeded) {
    blank.ErrorText = succeeded ? std::string() : TariffErrorText(blank);
}

// What a side's close says: a service that never started is closed with duration 0 and no
// notes, since nothing was talked or served on it.
struct tCloseArgs {
    std::int32_t Duration;
    std::string Notes;
};

tCloseArgs CloseArgs(const blank::tBlankTarService& service, std::int32_t duration, const std::string& notes) {
    if (service.GetState() == blank::tBlankTarService::kOpened) return {0, {}};
    return {duration, notes};
}

// Whether the close was accepted.
bool CloseService(blank::tBlankTarService& service, std::int32_t duration, const std::string& notes,
                  std::int32_t code) {
    const tCloseArgs args = CloseArgs(service, duration, notes);
    return service.Close(args.Duration, code, 0, args.Notes);
}

// Closes a side's service and frees the side for the next connection. A close the tariff
// subsystem refused is kept with the order and sent again when the order settles.
bool CloseAndFree(std::unique_ptr<blank::tBlankTarService>& service, std::int32_t duration,
                  const std::string& notes, std::int32_t code, tRefusedCloses& refused) {
    const tCloseArgs args = CloseArgs(*service, duration, notes);
    const bool closed = service->Close(args.Duration, code, 0, args.Notes);
    if (closed)
        service.reset();
    else
        refused.Keep(std::move(service), args.Duration, args.Notes, code);
    return closed;
}

// The whole minute of `time` plus one second: price queries are asked per started minute.
double MinutePlusOneSecond(double time) {
    return std::trunc(time * kMinutesPerDay) / kMinutesPerDay + 1.0 / kSecondsPerDay;
}

}  // namespace

bool tServiceMTF::RequestAccountAccess(std::int32_t mode, std::int32_t* code) {
    if (code) *code = 0;
    tServiceBlankTarSession* session = ServiceSession();
    if (!session) return false;
    return session->RequestAccess(mode, BlankClass().GetPaymentTypeId(), platform::Now());
}

std::unique_ptr<blank::tBlankTarService> tServiceMTF::CreateTariffService(const std::string& name,
                                                                         const std::string& number,
                                                                         bool caller_side, std::int32_t channel,
                                                                         const std::string&) {
    auto service = std::make_unique<blank::tBlankTarService>(*this, channel, ServNotes, name, number,
                                                             platform::Now(), TariffServiceType,
                                                             caller_side ? kCallerSideMode : kCalledSideMode);
    const bool opened = service->GetState() != blank::tBlankTarService::kOpenFailed;
    if (!opened) service.reset();
    ReportTariffStep(*this, opened);
    return service;
}

bool tServiceMTF::OpenSideATariff() {
    plugin::tRMTCall* call = GetCall('A');
    if (!call || IsSettled()) return false;
    const std::string name = call->GetNumber();
    const std::string number = GetSideATariffNumber();
    const std::int32_t channel = call->GetChannel();
    SideATariff = CreateTariffService(name, number, true, channel, {});
    SideACode = 0;
    if (SideATariff) call->SetValue18(0);
    ShowErrorText();
    return SideATariff != nullptr;
}

bool tServiceMTF::OpenSideBTariff() {
    plugin::tRMTCall* call = GetCall('B');
    if (!call || IsSettled()) return false;
    const std::string name = call->GetNumber();
    const std::string number = SideBTariffNumber();
    const std::int32_t channel = call->GetChannel();
    SideBTariff = CreateTariffService(name, number, false, channel, ServNotes);
    SideBCode = 0;
    if (SideBTariff) {
        call->SetValue18(0);
        ExecDestination = FirstDestPhone();
    }
    ShowErrorText();
    return SideBTariff != nullptr;
}

void tServiceMTF::CancelSideATariff(std::int32_t code) {
    if (!SideATariff || SideATariff->GetState() != blank::tBlankTarService::kOpened) return;
    ReportTariffStep(*this, CloseAndFree(SideATariff, 0, {}, code, RefusedCloses));
}

void tServiceMTF::CloseSideATariff(std::int32_t duration, const std::string& notes, bool offset_flag) {
    if (!SideATariff) return;
    ReportTariffStep(*this, CloseAndFree(SideATariff, duration, notes, SideACode + (offset_flag ? kOffsetCode : 0),
                                         RefusedCloses));
}

void tServiceMTF::OnSideBCallEnd(std::int32_t code) {
    if (!SideBTariff) return;
    const std::uint8_t state = SideBTariff->GetState();
    if (state == blank::tBlankTarService::kStarted || state == blank::tBlankTarService::kFinallyRated) {
        SideBCode = code;
        const std::int32_t talk = ChargedSideB.UnchargedTalk(TalkDuration);
        ReportTariffStep(*this, SideBTariff->Rate(talk, false, false, 0, GetTariffNotes()));
    } else if (state == blank::tBlankTarService::kOpened) {
        ReportTariffStep(*this, CloseAndFree(SideBTariff, 0, {}, code, RefusedCloses));
    }
}

void tServiceMTF::CloseSideBTariff(std::int32_t duration, const std::string& notes, bool offset_flag) {
    if (!SideBTariff) return;
    // A service the account could not pay is not taken as paid: the order's archive then
    // finds the notes unpaid and is refused for want of money, as it would be without a close.
    const bool charged =
        SideBTariff->GetState() != blank::tBlankTarService::kOpened && SideBTariff->GetAllowance() >= 0;
    const std::int32_t interval = SideBTariff->GetRateInterval();
    const std::string unpaid = ChargedSideB.UnchargedNotes(notes);
    const bool closed = CloseAndFree(SideBTariff, ChargedSideB.UnchargedTalk(duration), unpaid,
                                     SideBCode + (offset_flag ? kOffsetCode : 0), RefusedCloses);
    // Closed services are never reopened: what this one charged stays paid for the order. A
    // refused close is sent again with the same notes and talk when the order settles, so
    // they count as paid already and no later service of the order charges them.
    if (charged) ChargedSideB.Add(unpaid, duration, interval);
    ReportTariffStep(*this, closed);
}

bool tServiceMTF::CloseRefusedAgain() {
    const bool closed = RefusedCloses.CloseAgain();
    if (!closed) ReportTariffStep(*this, false);
    return closed;
}

bool tServiceMTF::SettleSideA(std::int32_t talk) {
    if (!CloseRefusedAgain()) return false;
    if (!SideATariff) return true;
    const bool closed = CloseService(*SideATariff, talk, {}, SideACode);
    if (closed) SideATariff.reset();
    ReportTariffStep(*this, closed);
    return closed;
}

bool tServiceMTF::SettleSideB(std::int32_t talk) {
    if (!CloseRefusedAgain()) return false;
    if (!SideBTariff) return true;
    const bool charged = SideBTariff->GetState() != blank::tBlankTarService::kOpened;
    const std::int32_t interval = SideBTariff->GetRateInterval();
    const std::string notes = GetTariffNotes();
    const bool closed = CloseService(*SideBTariff, ChargedSideB.UnchargedTalk(talk), notes, SideBCode);
    if (closed) {
        SideBTariff.reset();
        if (charged) ChargedSideB.Add(notes, talk, interval);
    }
    ReportTariffStep(*this, closed);
    return closed;
}

void tServiceMTF::ForceTariffUpdate() {
    auto rate = [](blank::tBlankTarService* service, std::int32_t talk, const std::string& notes) {
        if (!service) return;
        const std::uint8_t state = service->GetState();
        if (state == blank::tBlankTarService::kStarted || state == blank::tBlankTarService::kFinallyRated)
            service->Rate(talk, false, true, 0, notes);
    };
    rate(SideBTariff.get(), ChargedSideB.UnchargedTalk(TalkDuration), GetTariffNotes());
    rate(SideATariff.get(), TalkDuration, std::string());
}

std::int32_t tServiceMTF::StopTariffedCall(plugin::tRMTCall* call, blank::tBlankTarService* service) {
    if (!call) return -1;
    const std::int32_t channel = call->GetChannel();
    if (channel < 0) return channel;
    if (call->GetState() == 0) return 0;
    // The service closes with the moment the call was stopped, not the counters' time.
    if (service) service->SetCallTime(platform::Now());
    return call->Stop() ? 1 : 0;
}

bool tServiceMTF::QueryServicesPrice() {
    if (GetAccountState() == blank::tBlankTarSession::kAccessNone) Authorize(false);
    bool answer = false;
    tServiceBlankTarSession* session = ServiceSession();
    if (session && GetAccountState() != blank::tBlankTarSession::kAccessNone) {
        session->QueryNotesPrice(TariffServiceType, ServNotes, kFirstValue, kSecondValue, FirstDestPhone(),
                                 platform::Now());
        ReportTariffStep(*this, session->GetNotesPriceAnswered());
        answer = true;
    }
    if (IsShownInForm()) ShowErrorText();
    return answer;
}

std::int64_t tServiceMTF::GetCallPrice(std::int32_t count, const std::string& notes, std::int32_t* code,
                                       double time) {
    std::int64_t price = 0;
    if (code) *code = 0;
    tServiceBlankTarSession* session = ServiceSession();
    if (session && !blank::IsNoTariffKey(GetTariffKey()) && (count > 0 || !notes.empty())) {
        std::int32_t reply_code = 0;
        const std::int64_t answer =
            session->QueryCallPrice(TariffServiceType, notes, &reply_code, kFirstValue, kOneSecondDuration,
                                    kSecondValue, FirstDestPhone(), MinutePlusOneSecond(time));
        price = answer >= 0 ? answer : 0;
        // Unanswered is kNoCallPrice; a negative price is no answer either.
        ReportTariffStep(*this, answer >= 0);
        if (code) *code = session->GetPriceCode();
    }
    if (IsShownInForm()) ShowErrorText();
    return price;
}

std::string tServiceMTF::SideBTariffNumber() {
    std::string number;
    plugin::tRMTCall* call = GetCall('B');
    const plugin::tDialAddress* entry = nullptr;
    if (call && !call->GetFlag() && (entry = call->GetDialEntry()) != nullptr)
        // The entry's mark (byte 45) names the destination phone as the number to charge.
        number = entry->NumberMark() != 0 ? FirstDestPhone() : call->GetNumber();
    else
        number = FirstDestPhone();
    std::string first, second, third;
    ConvertNumber(number, first, second, third);
    return first;
}

std::int32_t tServiceMTF::SideBChannel() {
    plugin::tRMTCall* call = GetCall('B');
    return call ? call->GetChannel() : -1;
}

}  // namespace pt::service
