/*
 * Gives the shared base of the blank kinds: it sets up a blank's times and operator, holds its
 * plain fields, and supplies default answers that a kind replaces by overriding. Several call and
 * blank events do one thing here, storing the form's fields into the blank, while the others do
 * nothing. Dial address lists are made on demand and live until the blank is destroyed. Error text
 * is kept plain and escaped only on its way to the display.
 */
#include "src/blank/rmt_blank.h"

#include <cmath>

#include "src/blank/blank_class_object.h"
#include "src/blank/blank_tar_session.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/message_record.h"
#include "src/platform/clock.h"
#include "src/base/html_text.h"
#include "src/base/win1251.h"

namespace pt::blank {

namespace {

// The current time cut to the whole minute: the ordered conversation time of a new blank.
double NowToTheMinute() { return std::trunc(platform::Now() * 1440.0) / 1440.0; }

}  // namespace

// Keeps a reference to the class object, which must therefore outlive the blank. The operator is
// asked for once, here, with -1 as the fallback value.
tRMTBlank::tRMTBlank(const tRMTBlankClass& blank_class, pt_handle handle, pt_handle session_handle,
                     std::int32_t key_low, std::int32_t key_high)
    : tPluginBlank(handle),
      SessionHandle(session_handle),
      TariffKeyLow(key_low),
      TariffKeyHigh(key_high),
      ProcTime(0),
      OrderTime(0),
      History(std::make_unique<tBlankHistory>()),
      FirstOperator(plugin::GetHostValue(HR_HOST_VALUE_OPERATOR_ID, -1)),
      Class(blank_class) {
    // OrderTime keeps the full clock reading, while ProcTime loses its seconds: a blank made at
    // 10:15:42 gets 10:15. Times count days, hence the 1440 minutes in the rounding.
    OrderTime = platform::Now();
    ProcTime = NowToTheMinute();
}

tRMTBlank::~tRMTBlank() {
    // Nothing is stored into a blank being freed; the form only lets go of it.
    LeaveForm();
    // One list that fails to go must not keep the others.
    for (auto& entry : DialAddressLists) {
        try {
            entry.second.reset();
        } catch (...) {
        }
    }
    DialAddressLists.clear();
    // The history goes here, ahead of the tariff session, which is freed with the remaining
    // members after this body.
    History.reset();
}

void tRMTBlank::SetTariffKeyCache(std::int32_t key_low, std::int32_t key_high) {
    TariffKeyLow = key_low;
    TariffKeyHigh = key_high;
}

std::string tRMTBlank::GetDisplayText() { return DisplayText; }
void tRMTBlank::SetDisplayText(const std::string& text) { DisplayText = text; }

double tRMTBlank::GetProcTime() { return ProcTime; }
// This setter and its neighbours change the field in this object and send nothing to the host.
void tRMTBlank::SetProcTime(double value) { ProcTime = value; }
double tRMTBlank::GetExecTime() { return ExecTime; }
void tRMTBlank::SetExecTime(double value) { ExecTime = value; }
std::int32_t tRMTBlank::GetTag() { return Tag; }
void tRMTBlank::SetTag(std::int32_t value) { Tag = value; }
std::int32_t tRMTBlank::GetOrderDuration() { return OrderDuration; }
void tRMTBlank::SetOrderDuration(std::int32_t value) { OrderDuration = value; }
std::int32_t tRMTBlank::GetStatus() { return Status; }
void tRMTBlank::SetStatus(std::int32_t value) { Status = value; }
std::int32_t tRMTBlank::GetFirstOperator() { return FirstOperator; }
std::int32_t tRMTBlank::GetLastOperator() { return LastOperator; }
double tRMTBlank::GetCloseTime() { return CloseTime; }

std::string tRMTBlank::GetCallLetters() { return "AB"; }
std::int32_t tRMTBlank::GetTalkDuration() { return 0; }
// The base has no place for talk durations or letter values: what is set here is dropped, and the
// getters go on answering 0.
void tRMTBlank::SetTalkDuration(std::int32_t) {}
std::int32_t tRMTBlank::GetLetterValueA(char) { return 0; }
void tRMTBlank::SetLetterValueA(char, std::int32_t) {}
std::int32_t tRMTBlank::GetMaxDuration() { return 0; }
std::int32_t tRMTBlank::GetLetterValueB(char) { return 0; }
std::int32_t tRMTBlank::GetReserved40() { return 0; }
void tRMTBlank::DoReserved41() {}
std::int32_t tRMTBlank::GetReserved42() { return 0; }
void tRMTBlank::DoReserved43() {}
std::int32_t tRMTBlank::GetExtra1() { return Extra1; }
void tRMTBlank::SetExtra1(std::int32_t value) { Extra1 = value; }
std::int32_t tRMTBlank::GetExtra2() { return Extra2; }
void tRMTBlank::SetExtra2(std::int32_t value) { Extra2 = value; }
std::string tRMTBlank::GetPropertyText1() { return {}; }
std::string tRMTBlank::GetPropertyText2() { return {}; }
std::int64_t tRMTBlank::GetCost() { return 0; }

plugin::tRMTDialAddressList& tRMTBlank::GetDialAddressList(char letter) {
    // Both sides are raised to upper case, so 'a' and 'A' share one list; the entry keeps the
    // letter it was first asked with.
    const char key = base::UpperChar(letter);
    for (auto& entry : DialAddressLists)
        if (base::UpperChar(entry.first) == key) return *entry.second;
    DialAddressLists.emplace_back(letter, std::make_unique<plugin::tRMTDialAddressList>());
    // The list lives on the heap, so the reference stays good when the vector grows for another
    // letter.
    return *DialAddressLists.back().second;
}

std::string tRMTBlank::GetTextItem(std::int32_t index) {
    switch (index) {
    case 0:
        return Class.GetTypeName();
    case 1:
        return {};
    default:
        // Three NUL characters are not an empty string: the length is 3, unlike the answer for
        // index 1. The count has to be given, since a literal would end at its first NUL.
        return std::string(3, '\0');
    }
}

std::int32_t tRMTBlank::GetAuxValue() { return 0; }
std::int32_t tRMTBlank::GetAuxCode() { return AuxCode; }
std::string tRMTBlank::GetLetterText(char, std::int32_t) { return {}; }

// The base has no data of its own. It leaves the buffer untouched and reports success with a
// length of 0, so a kind with a record must override this together with LoadData.
bool tRMTBlank::SaveData(std::span<std::uint8_t>, std::int32_t& length, std::int32_t* result_code) {
    length = 0;
    plugin::SetResult(result_code, RC_OK);
    return true;
}

// Accepts whatever it is given without reading it, the counterpart of the empty record that
// SaveData reports.
bool tRMTBlank::LoadData(std::span<const std::uint8_t>, std::int32_t* result_code) {
    plugin::SetResult(result_code, RC_OK);
    return true;
}

void tRMTBlank::OnCreated(bool) {}
void tRMTBlank::OnTick() {}
// StoreFormFields is virtual, so a kind's own version runs here. An override of one of these
// events that still needs the fields stored has to call it itself.
void tRMTBlank::OnCallAttached(plugin::tRMTCall*) { StoreFormFields(); }
void tRMTBlank::OnCallDetached(plugin::tRMTCall*) { StoreFormFields(); }
void tRMTBlank::OnCallChanged(plugin::tRMTCall*, std::int32_t) { StoreFormFields(); }
void tRMTBlank::OnCallDataChanged(plugin::tRMTCall*) {}
void tRMTBlank::OnCallStateChanged(plugin::tRMTCall*) {}

bool tRMTBlank::OnCallConnected(plugin::tRMTCall*) {
    StoreFormFields();
    // The answer is fixed and does not depend on what storing the fields did; the same holds for
    // the two blank events below that return true.
    return true;
}

bool tRMTBlank::OnBlankEvent20() {
    StoreFormFields();
    return true;
}

void tRMTBlank::OnBlankEvent21() {}
void tRMTBlank::OnBlankEvent23() {}
void tRMTBlank::OnBlankEvent2C() {}

bool tRMTBlank::OnBlankEvent24() {
    StoreFormFields();
    return true;
}

void tRMTBlank::OnBlankEvent25() {}
void tRMTBlank::OnBlankEvent26(std::uint8_t) {}
void tRMTBlank::OnBlankEvent27(std::int32_t, std::uint8_t) {}
void tRMTBlank::OnBlankEvent17(std::int32_t) {}
void tRMTBlank::OnCallEvent2D(plugin::tRMTCall*) {}
void tRMTBlank::OnIntList(std::int32_t, std::span<const std::int32_t>, std::uint8_t, std::int32_t) {}
bool tRMTBlank::CanUseCall(plugin::tRMTCall*) { return true; }

// These checks permit everything by default, whatever the blank's status; a kind restricts an
// operation by overriding its check.
bool tRMTBlank::CanArchive() { return true; }
bool tRMTBlank::CanAnnul() { return true; }
bool tRMTBlank::CanDefer() { return true; }
bool tRMTBlank::CanExecute() { return true; }
bool tRMTBlank::IsLetterEnabled(char) { return true; }
bool tRMTBlank::IsAvailable() { return true; }

// Without rules of a kind the number passes through unchanged into the three results, an empty one
// included.
void tRMTBlank::ResolveNumber(const std::string& number, std::string& first, std::string& second,
                              std::string& third) {
    first = number;
    second = number;
    third = number;
}

std::int32_t tRMTBlank::GetNumberKind(const std::string&) { return 0; }
std::int32_t tRMTBlank::GetReserved117() { return 0; }

// ErrorText itself stays unescaped, so calling this repeatedly never escapes a text twice.
std::string tRMTBlank::ErrorDisplayText() const { return base::EscapeHtmlText(ErrorText); }

void tRMTBlank::ShowErrorText() {
    // With no error nothing is sent, so this call does not clear a text that is already displayed.
    if (!ErrorText.empty()) SendDisplayText(ErrorDisplayText());
}

}  // namespace pt::blank
