// The checks a service order passes before it is executed or closed: account access, the
// connected caller, a known called party, and the services covered by the account.
#include <cstdint>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/blank/blank_tar_service.h"
#include "src/platform/clock.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/service/service_blank_tar_session.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

constexpr std::uint8_t kCallConnected = 2;
constexpr std::uint8_t kAccessNone = 0;
constexpr std::uint8_t kAccessActive = 2;
constexpr std::int32_t kModeActive = 0;
constexpr std::int32_t kModeView = 1;
constexpr std::int32_t kConnTalking = 1;

bool IsConnected(plugin::tRMTCall* call) { return call != nullptr && call->GetState() == kCallConnected; }

bool IsRunning(const blank::tBlankTarService* service) {
    return service != nullptr && (service->GetState() == blank::tBlankTarService::kStarted ||
                                  service->GetState() == blank::tBlankTarService::kFinallyRated);
}

// The notes are settled when the service last took them without a refusal. A rating that
// failed, or one after which the account could not pay, leaves the same notes behind: those
// must be rated again, or a second try would pass what the first refused. A service only
// opened took no notes at all: its empty notes are not an order without notes rated.
bool NotesAlreadyRated(const blank::tBlankTarService* service, const std::string& notes) {
    if (service == nullptr || service->GetState() == blank::tBlankTarService::kOpened) return false;
    if (service->GetLastNotes() != notes) return false;
    const bool rating_failed = service->GetLastDuration() != -1 && !service->GetLastResult();
    return !rating_failed && service->GetAllowance() >= 0;
}

}  // namespace

bool tServiceMTF::Authorize(bool activate) {
    const bool had_access = GetAccountState() != kAccessNone;
    std::int32_t code = 0;
    const bool granted = RequestAccountAccess(activate ? kModeActive : kModeView, &code);
    if (granted) SetDisplayText(BuildInfoPanel());
    // The catalogue offered depends on whether there is an account at all.
    if (had_access != (GetAccountState() != kAccessNone)) RefreshNoteCatalogue();
    ErrorText.clear();
    RefreshFormFields();
    return granted;
}

bool tServiceMTF::CanExecute() {
    const bool answer = tRMTBlank::CanExecute();
    plugin::tRMTCall* call_a = GetCall('A');
    plugin::tRMTCall* call_b = GetCall('B');
    // While the form fills its controls it only asks; the operator is not told anything.
    const bool quiet = IsFormUpdating();

    if (GetAccountState() == kAccessNone) {
        // An earlier, more precise reason stays.
        if (!quiet && ErrorText.empty()) ErrorText = std::string("Бланк не авторизован!"_w1251);
        return false;
    }
    if (!IsConnected(call_a)) {
        if (!quiet) ErrorText = std::string("Нет вызывающего абонента!"_w1251);
        return false;
    }
    if (!IsConnected(call_b) && GetDialAddressList('B').GetCount() == 0) {
        if (!quiet) ErrorText = std::string("Не введен телефон вызываемого абонента!"_w1251);
        return false;
    }
    return answer;
}

bool tServiceMTF::Execute() {
    ErrorText.clear();
    if (GetAccountState() != kAccessActive && !Authorize(true) && GetAccountState() == kAccessNone) {
        SetDisplayText(ErrorDisplayText());
        ShowErrorText();
    }
    if (GetAccountState() != kAccessActive) return false;

    const bool connected = GetConnection() != nullptr;
    bool executed = false;
    if (connected || CanExecute()) {
        ErrorText.clear();
        if (!connected) AddedDestPhones.clear();
        executed = tRMTBlank::Execute();
    }
    // Until the host connects the order, the account is only looked at; the reason of a
    // refusal is shown here, once.
    if (!connected) {
        ShowErrorText();
        Authorize(false);
    }
    return executed;
}

bool tServiceMTF::RateServices() {
    const std::string notes = GetTariffNotes();
    if (NotesAlreadyRated(SideBTariff.get(), notes)) return true;
    // A retry after the host refused to close the order: the closed service paid for it all.
    if (!SideBTariff && ChargedSideB.Covers(ServNotes, GetTalkDuration())) return true;
    const std::int32_t talk = ChargedSideB.UnchargedTalk(GetTalkDuration());

    bool answer = false;
    if (GetAccountState() != kAccessActive) Authorize(true);
    if (GetAccountState() == kAccessActive) {
        const std::string destination = FirstDestPhone();
        if (!SideBTariff) {
            plugin::tRMTCall* call_b = GetCall('B');
            SideBTariff = CreateTariffService(call_b ? call_b->GetNumber() : std::string(), destination, false, -1,
                                              notes);
            SideBCode = 0;
        }
        if (blank::tBlankTarService* service = SideBTariff.get()) {
            bool rated = false;
            if (service->GetState() == blank::tBlankTarService::kOpened &&
                service->Start(SideBChannel(), 0, true, notes, destination, platform::Now()))
                rated = service->Rate(talk, true, true, 0, notes);
            if (!rated && IsRunning(service)) rated = service->Rate(talk, true, true, 0, notes);

            if (rated) {
                ErrorText.clear();
                answer = service->GetAllowance() >= 0;
                if (!answer) ErrorText = std::string("Недостаточно денег для оплаты услуг!"_w1251);
            } else {
                ErrorText = ServiceSession() ? ServiceSession()->GetErrorText() : std::string();
            }
        }
    }
    if (IsShownInForm()) ShowErrorText();
    return answer;
}

bool tServiceMTF::CheckCanClose(std::string& text) {
    text = ErrorText;
    bool answer = true;
    plugin::tRMTConn* connection = GetConnection();
    if (connection != nullptr && connection->GetState() == kConnTalking) {
        // A talk still going on is rated as it stands; the blank stays open.
        if (IsRunning(SideBTariff.get()))
            SideBTariff->Rate(ChargedSideB.UnchargedTalk(GetTalkDuration()), false, false, 0, GetTariffNotes());
        answer = false;
    }
    if (!SideBTariff || SideBTariff->GetState() == blank::tBlankTarService::kOpened) {
        if (GetAccountState() == kAccessNone) Authorize(false);
        text = ErrorText;
    }
    return answer;
}

}  // namespace pt::service
