// Status changes of the service blank: created or taken into work, archived, annulled,
// and the host's state events; each writes its history line and settles the tariff sides.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/blank/blank_tar_service.h"
#include "src/platform/clock.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "src/plugin/tariff_lookups.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

constexpr std::int32_t kStatusDeferred = 1;
constexpr std::int32_t kStatusInService = 2;
constexpr std::int32_t kStatusArchived = 5;
constexpr std::int32_t kStatusAnnulled = 6;

constexpr std::uint8_t kAccessNone = 0;
constexpr std::uint8_t kAccessActive = 2;

constexpr std::int32_t kConnIdle = 0;
constexpr std::int32_t kConnTalking = 1;

constexpr std::uint8_t kCallIdle = 0;
constexpr std::uint8_t kCallLentBySession = 1;

// Completion code of a service that was running when the host changed the blank's state.
constexpr std::int32_t kCodeStateChanged = 8;

// The host's states of the blank, and what the calls are told of them.
constexpr std::int32_t kStateInService = 2;
constexpr std::int32_t kStateCallsWait = 1;
constexpr std::int32_t kStateCallsEnd = 3;
constexpr std::int32_t kNotifyWait = 4;
constexpr std::int32_t kNotifyEnd = 9;

void AddHistory(blank::tRMTBlank& blank, std::string_view text) {
    blank.History->AddEntry(text, platform::Now());
}

// The blank closes itself before it asks the host, so that what the host reads while it
// archives or annuls is already the closed order; a refusal takes the status and the
// history line back, as the order stays open.
bool CloseAsTheHostAgrees(blank::tRMTBlank& blank, std::int32_t status, std::string_view line,
                          const std::function<bool()>& ask_host) {
    const std::int32_t previous = blank.GetStatus();
    const double stamp = platform::Now();
    blank.SetStatus(status);
    blank.History->AddEntry(line, stamp);
    if (ask_host()) return true;
    blank.SetStatus(previous);
    blank.History->RemoveEntry(line, stamp);
    return false;
}


std::string OperatorLine(std::string_view prefix, std::int32_t operator_id) {
    return std::string(prefix) + std::to_string(operator_id);
}

void MarkIfStarted(const blank::tBlankTarService* service, std::int32_t& code) {
    if (service != nullptr && service->GetState() == blank::tBlankTarService::kStarted) code = kCodeStateChanged;
}

}  // namespace

void tServiceMTF::OnCreated(bool restored) {
    if (restored) {
        if (plugin::tRMTCall* call_a = GetCall('A')) {
            if (plugin::tRMTSession* session = GetSession()) session->AttachCall(call_a, 'A');
        } else {
            const std::string destination = FirstDestPhone();
            if (!destination.empty()) IdentifyByNumber(destination);
        }
        AddHistory(*this, OperatorLine("Взят оператором "_w1251, GetCurrentOperator()));
        if (GetAccountState() == kAccessNone && !Authorize(false)) {
            SetDisplayText(ErrorDisplayText());
            ShowErrorText();
        }
    } else {
        AddHistory(*this, OperatorLine("Создан оператором "_w1251, GetCurrentOperator()));
    }
    SetStatus(kStatusInService);
    if (Currencies) plugin::ReadCurrencyList(*Currencies);
    if (InputZones) plugin::ReadInputZoneList(*InputZones);
    if (GetAccountState() != kAccessNone) SetDisplayText(BuildInfoPanel());
}

bool tServiceMTF::IsSettled() {
    const std::int32_t status = GetStatus();
    return status == kStatusArchived || status == kStatusAnnulled;
}

bool tServiceMTF::Archive(std::int32_t flag) {
    if (IsSettled()) return false;
    ErrorText.clear();
    bool had_connection = false;
    if (plugin::tRMTConn* connection = GetConnection()) {
        had_connection = true;
        if (connection->GetState() != kConnTalking) connection->Release();
    }
    ReleaseSessionCall();
    // Closes refused earlier in the order go first: no service of the order is rated while
    // one it already paid is still open.
    if (!CloseRefusedAgain()) {
        if (IsShownInForm()) ShowErrorText();
        return false;
    }
    if (!RateServices()) return false;

    if (had_connection) {
        if (plugin::tRMTCall* call_b = GetCall('B')) StopTariffedCall(call_b, SideBTariff.get());
    }
    // With a service the tariff subsystem did not close, the order stays open for a retry.
    if (!SettleSideB(GetTalkDuration())) {
        if (IsShownInForm()) ShowErrorText();
        return false;
    }
    SetExecTime(TalkTime > 0 ? TalkTime : platform::Now());
    return CloseAsTheHostAgrees(*this, kStatusArchived, "Архивирован"_w1251, [&] { return tRMTBlank::Archive(flag); });
}

bool tServiceMTF::Annul(std::int32_t flag) {
    if (IsSettled()) return false;
    ErrorText.clear();
    bool had_connection = false;
    if (plugin::tRMTConn* connection = GetConnection()) {
        had_connection = true;
        if (connection->GetState() != kConnIdle) connection->Release();
    }
    const bool was_shown = IsShownInForm();
    RemoveFromForm();
    ReleaseSessionCall();

    bool annulled = false;
    bool reshow = false;
    std::string reason;
    if (!CheckCanClose(reason)) {
        ErrorText = reason;
        reshow = was_shown;
    } else {
        if (plugin::tRMTCall* call_a = GetCall('A'); call_a != nullptr && had_connection && flag == 0)
            StopTariffedCall(call_a, SideATariff.get());
        if (SettleSideA(GetTalkDuration()) && (QueryServicesPrice() || RateServices())) {
            if (had_connection) {
                if (plugin::tRMTCall* call_b = GetCall('B')) StopTariffedCall(call_b, SideBTariff.get());
            }
            if (SettleSideB(GetTalkDuration())) {
                SetExecTime(TalkTime > 0 ? TalkTime : platform::Now());
                annulled = CloseAsTheHostAgrees(*this, kStatusAnnulled, "Аннулирован"_w1251,
                                                [&] { return tRMTBlank::Annul(flag); });
            }
        }
        reshow = !annulled;
    }
    // A refused annulment goes back on screen with its reason.
    if (reshow) {
        ShowInForm(0);
        ShowErrorText();
    }
    return annulled;
}

void tServiceMTF::ReleaseSessionCall() {
    plugin::tRMTCall* call_a = GetCall('A');
    if (call_a == nullptr || call_a->GetKind() != kCallLentBySession) return;
    if (plugin::tRMTSession* session = GetSession()) session->TakeCall(call_a);
}

void tServiceMTF::OnBlankEvent2C() {
    if (NumberCache) NumberCache->Clear();
    const std::int32_t status = GetStatus();
    if (status == kStatusDeferred || status == kStatusArchived || status == kStatusAnnulled) return;
    if (GetCost() > 0) return;
    if (GetAccountState() == kAccessActive) {
        plugin::tRMTCall* call_a = GetCall('A');
        // Without a caller on the line there is nothing to pay for: back to looking only.
        if (call_a == nullptr || call_a->GetState() == kCallIdle) Authorize(false);
    }
    RefreshFormFields();
}

void tServiceMTF::OnBlankEvent27(std::int32_t state, std::uint8_t argument) {
    if (state != kStateInService) ForceTariffUpdate();
    MarkIfStarted(SideBTariff.get(), SideBCode);
    MarkIfStarted(SideATariff.get(), SideACode);
    NotifyCallsOfState(state, argument);
}

void tServiceMTF::NotifyCallsOfState(std::int32_t state, std::uint8_t) {
    if (state == kStateCallsWait) {
        for (const char letter : {'A', 'B'})
            if (plugin::tRMTCall* call = GetCall(letter)) call->NotifyState(kNotifyWait);
    } else if (state == kStateCallsEnd) {
        if (plugin::tRMTCall* call_a = GetCall('A')) call_a->NotifyState(kNotifyEnd);
        if (plugin::tRMTCall* call_b = GetCall('B'); call_b != nullptr && !call_b->GetFlag()) call_b->Release();
    }
}

}  // namespace pt::service
