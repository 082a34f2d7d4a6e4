// The blank operations that ask the host: each sends one blank request (or a session,
// call, connection or host-value request) and keeps its documented default when the host
// does not answer.
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "src/blank/blank_class_object.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/proxy_requests.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "src/plugin/tariff_record.h"
#include "src/platform/clock.h"

namespace pt::blank {

namespace {

// Position of the first field in the records built here. It carries a room, a length or a letter
// to the host, and in ReloadFromHost the byte count back.
constexpr std::size_t kReplyOffset = 9;

// HR_GET_BLANK_DATA: room announced at 9, the stored bytes from 13.
constexpr std::size_t kBlankDataSize = 8206;
constexpr std::int32_t kBlankDataRequest = 2;
constexpr std::size_t kBlankDataOffset = 13;

// HR_SET_DISPLAY_TEXT: length at 9, char[257] at 13, int32 0 at 270.
constexpr std::size_t kDisplayTextSize = 274;
constexpr std::size_t kDisplayTextCapacity = 257;
constexpr std::size_t kDisplayTextMax = 256;
constexpr std::size_t kDisplayTextOffset = 13;
// The offsets add up: the text area starts at 13 and takes 257 bytes, so the closing int32 sits at
// 270 and the record ends at 274.
constexpr std::size_t kDisplayTextTail = 270;

// HR_GET_BLANK_CALL: letter at 9, call handle at 10.
constexpr std::size_t kBlankCallSize = 14;
constexpr std::size_t kBlankCallHandle = 10;

// HR_GET_LOCAL_NUMBER: room 64 at 9, char[65] at 13.
constexpr std::size_t kLocalNumberSize = 82;
constexpr std::int32_t kLocalNumberRoom = 64;
constexpr std::size_t kLocalNumberOffset = 13;
constexpr std::size_t kLocalNumberCapacity = 65;

// HR_GET_TARIFF_KEY: key size 8 at 9, int64 key at 13.
constexpr std::size_t kTariffKeySize = 25;
constexpr std::size_t kTariffKeyOffset = 13;

// Can be null, so every user tests it before looking up a proxy.
plugin::tObjectManager* Manager() { return plugin::GetObjectManager(); }

// The call proxy of a handle the host named; nil for none, or for an object of the plug-in
// that is no call.
plugin::tRMTCall* CallOf(pt_handle handle) {
    plugin::tObjectManager* manager = Manager();
    return manager ? dynamic_cast<plugin::tRMTCall*>(manager->GetCallProxy(handle)) : nullptr;
}

// A time the host answered, or Now; what it gives is also the cache.
double AskTimeOrNow(pt_handle handle, std::int32_t code) {
    return plugin::AskTime(handle, code).value_or(platform::Now());
}

}  // namespace

std::int64_t tRMTBlank::GetTariffKey() {
    // Both halves at -1 mean that no key is held and the host must be asked. The low half passes
    // through uint32 so that a negative value does not spread its sign into the high half: low -2
    // and high 1 give 8589934590.
    if (TariffKeyLow != -1 || TariffKeyHigh != -1)
        return std::int64_t(std::uint64_t(std::uint32_t(TariffKeyLow)) |
                            (std::uint64_t(std::uint32_t(TariffKeyHigh)) << 32));
    plugin::tRequestRecord record(kTariffKeySize);
    record.View().SetI32(kReplyOffset, 8);
    // Preset to the same -1 that a refused request returns, so an answer that leaves the field
    // untouched also reads as no key.
    record.View().SetI64(kTariffKeyOffset, -1);
    if (!plugin::SendRequest(Handle, HR_GET_TARIFF_KEY, record.Data(), nullptr)) return -1;
    return record.View().I64(kTariffKeyOffset);
}

std::int32_t tRMTBlank::GetTariffBaseIndex() {
    std::int32_t id = 0;
    std::int32_t base_index = 0;
    plugin::UnpackTariffKey(GetTariffKey(), id, base_index);
    return base_index;
}

std::int32_t tRMTBlank::GetTariffErrorCode() { return plugin::AskInt(Handle, HR_GET_TARIFF_ERROR).value_or(0); }

std::int32_t tRMTBlank::GetInputZoneId() { return plugin::AskInt(Handle, HR_GET_INPUT_ZONE_ID).value_or(-1); }

std::string tRMTBlank::GetLocalNumber() {
    plugin::tRequestRecord record(kLocalNumberSize);
    record.View().SetI32(kReplyOffset, kLocalNumberRoom);
    if (!plugin::SendRequest(Handle, HR_GET_LOCAL_NUMBER, record.Data(), nullptr)) return {};
    return record.View().ReadChars(kLocalNumberOffset, kLocalNumberCapacity);
}

plugin::tRMTSession* tRMTBlank::GetSession() {
    plugin::tObjectManager* manager = Manager();
    // Whatever else is registered under the handle is no session.
    return manager ? dynamic_cast<plugin::tRMTSession*>(manager->GetSessionProxy(SessionHandle)) : nullptr;
}

std::int32_t tRMTBlank::GetOrderNumber() {
    // Without a host handle the loaded field is the only source. With one, the host's answer is
    // returned and the field stays as it was, unlike the order time below, which is stored.
    if (Handle == 0) return OrderNumber;
    return plugin::AskInt(Handle, HR_GET_ORDER_NUMBER).value_or(-1);
}

double tRMTBlank::GetOrderTime() {
    if (Handle != 0) OrderTime = AskTimeOrNow(Handle, HR_GET_ORDER_TIME);
    return OrderTime;
}

double tRMTBlank::GetHostStamp() {
    if (Handle != 0) HostStamp = AskTimeOrNow(Handle, HR_GET_BLANK_STAMP);
    return HostStamp;
}

std::int32_t tRMTBlank::GetCurrentOperator() { return plugin::GetHostValue(HR_HOST_VALUE_OPERATOR_ID, -1); }

std::int32_t tRMTBlank::GetHostValue3() { return plugin::GetHostValue(HR_HOST_VALUE_3, -1); }

plugin::tRMTCall* tRMTBlank::GetSessionCall() {
    plugin::tRMTSession* session = GetSession();
    return session ? session->GetCall() : nullptr;
}

// Asks the host for the call under this letter and maps the returned handle to its proxy. The
// result is null when the request is refused, when there is no manager, or when the handle leads
// to no call object.
plugin::tRMTCall* tRMTBlank::GetCall(char letter) {
    plugin::tRequestRecord record(kBlankCallSize);
    record.View().SetU8(kReplyOffset, std::uint8_t(letter));
    // Starts at 0 so that a reply which leaves the field alone names no call.
    record.View().SetU32(kBlankCallHandle, 0);
    if (!plugin::SendRequest(Handle, HR_GET_BLANK_CALL, record.Data(), nullptr)) return nullptr;
    return CallOf(record.View().U32(kBlankCallHandle));
}

plugin::tRMTConn* tRMTBlank::GetConnection() {
    const std::optional<pt_handle> handle = plugin::AskHandle(Handle, HR_GET_BLANK_CONN);
    plugin::tObjectManager* manager = Manager();
    if (!handle || !manager) return nullptr;
    return dynamic_cast<plugin::tRMTConn*>(manager->GetConnectionProxy(*handle));
}

std::int32_t tRMTBlank::OnCallEvent(plugin::tRMTCall* call) { return call ? call->GetCode() : 0; }

// Fetches the stored bytes from the host and hands them to LoadData, whose result becomes the
// result of the reload. A refused request returns before LoadData, so the blank keeps its present
// data.
bool tRMTBlank::ReloadFromHost() {
    plugin::tRequestRecord record(kBlankDataSize);
    const base::RecordView view = record.View();
    view.SetI32(kReplyOffset, kBlankDataRequest);
    if (!plugin::SendRequest(Handle, HR_GET_BLANK_DATA, record.Data(), nullptr)) return false;
    // The host replaces the announced number at 9 with the count of bytes it stored. The record
    // has room for 8206 - 13 = 8193 of them, so a count of 8194 is refused below.
    const std::int32_t count = view.I32(kReplyOffset);
    // A count beyond the record cannot be the host's bytes: nothing is loaded from it.
    if (count > 0 && !view.Contains(kBlankDataOffset, std::size_t(count))) return false;
    // A negative count is treated as zero before the cast, which would otherwise turn it into a
    // huge size. LoadData then receives an empty span.
    const std::size_t length = count > 0 ? std::size_t(count) : 0;
    return LoadData(view.Bytes(kBlankDataOffset, length), nullptr);
}

bool tRMTBlank::RequestSave() { return plugin::Tell(Handle, HR_SAVE_BLANK); }

void tRMTBlank::SendDisplayText(const std::string& text) {
    if (text.empty()) return;
    plugin::tRequestRecord record(kDisplayTextSize);
    const base::RecordView view = record.View();
    // The announced length includes the terminating zero for texts of up to 256 characters, so 10
    // characters give 11 and 256 give 257. Longer texts are announced as 256.
    const std::size_t length = text.size() <= kDisplayTextMax ? text.size() + 1 : kDisplayTextMax;
    view.SetI32(kReplyOffset, std::int32_t(length));
    view.WriteChars(kDisplayTextOffset, kDisplayTextCapacity, text);
    view.SetI32(kDisplayTextTail, 0);
    plugin::SendRequest(Handle, HR_SET_DISPLAY_TEXT, record.Data(), nullptr);
}

void tRMTBlank::SendPaymentCode() {
    SendInSessionBracket(HR_BLANK_PAYMENT_CODE, plugin::PaymentCodeOf(Class.GetPaymentTypeId()));
}

void tRMTBlank::SendBlankValue(std::int32_t argument) { SendInSessionBracket(HR_BLANK_VALUE, argument); }

// Sends one of two blank requests between Begin and End of the session. The request also goes out
// when there is no session or when Begin throws; the bracket is only an accompaniment.
void tRMTBlank::SendInSessionBracket(std::int32_t code, std::int32_t value) {
    plugin::tRMTSession* session = GetSession();
    if (session) {
        try {
            session->Begin();
        } catch (...) {
        }
    }
    // The bracket closes whatever the request did.
    struct tClose {
        plugin::tRMTSession* session;
        // Runs on every way out, also when the request throws. End's exceptions must be caught
        // here, because one that leaves a destructor terminates the program. End is called even if
        // Begin failed.
        ~tClose() {
            if (!session) return;
            try {
                session->End();
            } catch (...) {
            }
        }
    } close{session};
    // Every code other than the payment code is sent as a blank value, so a third kind of request
    // needs its own branch.
    if (code == HR_BLANK_PAYMENT_CODE)
        plugin::SendBlankPaymentCode(Handle, Reference(), value);
    else
        plugin::SendBlankValue(Handle, Reference(), value);
}

bool tRMTBlank::UpdateTimeWarning() {
    const std::int32_t limit = plugin::GetHostValue(HR_HOST_VALUE_WARNING_SECONDS, 30);
    // Held in 64 bits so that subtracting the limit cannot overflow.
    const std::int64_t max = GetMaxDuration();
    // With a maximum of 300 and a limit of 30 the warning is on from 271 seconds of talk; at 270
    // it is still off. A negative maximum means no warning at all.
    const bool warn = max >= 0 && max - limit < GetTalkDuration();
    plugin::tRMTConn* connection = GetConnection();
    if (!connection) throw std::runtime_error("the blank has no connection to warn");
    // Sent on every call, with 0 as well as 1, so a warning is taken back when the maximum grows.
    connection->SetTimeWarning(warn ? 1 : 0);
    return true;
}

// Only 'A' and 'B' can be free; for any other letter the answer is false without asking the host.
bool tRMTBlank::IsLetterFree(char letter) {
    if (letter != 'A' && letter != 'B') return false;
    return GetCall(letter) == nullptr;
}

bool tRMTBlank::CanDuplicate() { return GetConnection() == nullptr; }

bool tRMTBlank::Archive(std::int32_t) { return CloseInHost(HR_ARCHIVE_BLANK); }

bool tRMTBlank::Annul(std::int32_t) { return CloseInHost(HR_ANNUL_BLANK); }

// Shared by archiving, annulling and deferring. The new operator and close time are set before the
// request, so whatever reads the blank while the host handles it sees the closing values; a
// refusal puts both old values back.
bool tRMTBlank::CloseInHost(std::int32_t code) {
    const std::int32_t last_operator = LastOperator;
    const double close_time = CloseTime;
    LastOperator = GetCurrentOperator();
    // A deferred order is not closed.
    if (code != HR_DEFER_BLANK) CloseTime = platform::Now();
    if (plugin::Tell(Handle, code)) return true;
    // Refused: the order stays open, and nobody closed it.
    LastOperator = last_operator;
    CloseTime = close_time;
    return false;
}

bool tRMTBlank::Defer() { return CloseInHost(HR_DEFER_BLANK); }

bool tRMTBlank::Execute() { return plugin::Tell(Handle, HR_EXECUTE_BLANK); }

tRMTBlank* tRMTBlank::Duplicate() {
    // The host makes the copy and answers with its handle; the object is then looked up in the
    // manager, not built here. Null means no answer, no manager, or no blank under that handle.
    const std::optional<pt_handle> handle = plugin::AskHandle(Handle, HR_DUPLICATE_BLANK);
    plugin::tObjectManager* manager = Manager();
    if (!handle || !manager) return nullptr;
    return dynamic_cast<tRMTBlank*>(manager->FindObject(*handle));
}

bool tRMTBlank::HasCall(char letter) { return GetCall(letter) != nullptr; }

}  // namespace pt::blank
