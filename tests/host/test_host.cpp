/*
 * Plays the host side of the plug-in interface: the exports are driven through Initialize, Send
 * and Finalize, and whatever the plug-in asks meanwhile arrives at one C callback. The callback
 * has no context argument, so a file-level pointer leads it to the newest TestHost, whose Serve
 * records the request, runs a due nesting and then looks up the scripted answer. Tariff requests
 * without a handler of their own go one level deeper, through a second pair of tables keyed by
 * sub-request.
 */
#include "tests/host/test_host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pt::testing {

namespace {

TestHost* g_live_host = nullptr;

std::uint8_t PT_CALL HostCallback(std::int32_t payment_type, pt_handle handle, std::int32_t code,
                                  void* record, std::int32_t* result_code) {
    // With no host alive, the request is answered false.
    if (!g_live_host) return 0;
    return g_live_host->Serve(payment_type, handle, code, record, result_code) ? 1 : 0;
}

// The live record as the plug-in announced it: Size bytes, or nothing for a nil record.
base::RecordView LiveRecord(void* record) {
    if (!record) return base::RecordView(nullptr, 0);
    // The record's first four bytes hold its own size, so a four-byte view is enough to learn how
    // long the full view must be.
    std::uint32_t size = base::RecordView(record, 4).U32(0);
    return base::RecordView(record, size);
}

constexpr std::size_t kTariffLengthOffset = 9;
// The record starts right after the four-byte length: 9 + 4 = 13.
constexpr std::size_t kTariffRecordOffset = 13;
// Smallest tariff length accepted. It covers each field the responder touches, the furthest being
// the four bytes at 28, so those accesses need no further check.
constexpr std::size_t kTariffHeaderSize = 48;

}  // namespace

// Hosts form a stack through previous_, so they must be destroyed in reverse order of construction
// for the pointer to return to a living one.
TestHost::TestHost(EntryPoints entry_points) : entry_points_(entry_points), previous_(g_live_host) {
    g_live_host = this;
}

TestHost::~TestHost() {
    // Finalizing comes before the pointer is restored, so requests the plug-in makes while it
    // shuts down still reach this host.
    if (initialized_) Finalize();
    g_live_host = previous_;
}

pt_host_callback TestHost::Callback() { return &HostCallback; }

void TestHost::On(std::int32_t code, Handler handler) { handlers_[code] = std::move(handler); }

void TestHost::On(std::int32_t code, SimpleHandler handler) {
    // The wrapper drops the code argument, so the plug-in's preset result code goes back
    // unchanged.
    handlers_[code] = [h = std::move(handler)](pt_handle handle, const base::RecordView& record, std::int32_t&) {
        return h(handle, record);
    };
}

void TestHost::Answer(std::int32_t code, bool result) {
    On(code, [result](pt_handle, const base::RecordView&, std::int32_t&) { return result; });
}

void TestHost::Throw(std::int32_t code) {
    // The return type must be spelled out: a body that only throws would deduce void, which does
    // not convert to a Handler.
    On(code, [code](pt_handle, const base::RecordView&, std::int32_t&) -> bool {
        throw std::runtime_error("test host: scripted failure of request " + std::to_string(code));
    });
}

void TestHost::Forget(std::int32_t code) { handlers_.erase(code); }

void TestHost::OnTariff(std::int32_t sub_request, TariffHandler handler) {
    tariff_handlers_[sub_request] = std::move(handler);
}

void TestHost::NestBefore(std::int32_t code, Nested nested, pt_handle handle, int times) {
    nestings_[code] = Nesting{std::move(nested), handle, times};
}

void TestHost::NestBeforeTariff(std::int32_t sub_request, Nested nested, int times) {
    tariff_nestings_[sub_request] = Nesting{std::move(nested), 0, times};
}

void TestHost::RunNesting(std::map<std::int32_t, Nesting>& nestings, std::int32_t key, pt_handle handle) {
    auto found = nestings.find(key);
    if (found == nestings.end() || found->second.times <= 0) return;
    // A request about another handle leaves the count alone, so the nesting keeps waiting for its
    // own.
    if (found->second.handle != 0 && found->second.handle != handle) return;
    // Counted down before the call, so with times = 1 a nested message that causes the same
    // request finds 0 and goes straight to the handler instead of recursing.
    --found->second.times;
    Nested nested = found->second.nested;  // the nested message may nest again
    nested();
}

std::vector<Request> TestHost::RequestsOf(std::int32_t code) const {
    std::vector<Request> found;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(found),
                 [code](const Request& r) { return r.code == code; });
    return found;
}

void TestHost::ClearRecords() {
    requests_.clear();
    tariff_calls_.clear();
}

bool TestHost::Serve(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                     std::int32_t* result_code) {
    base::RecordView live = LiveRecord(record);
    // Recorded before the nesting and the handler run: the bytes are those the plug-in sent, and
    // an outer request is listed ahead of those its nesting causes.
    Record(payment_type, handle, code, live);
    RunNesting(nestings_, code, handle);
    auto found = handlers_.find(code);
    if (found == handlers_.end()) return code == HR_TARIFF_REQUEST && AnswerTariff(live);
    Handler handler = found->second;  // a handler may re-register while it runs
    // The handler works on a local copy because result_code may be null; if it throws, the
    // plug-in's variable stays as it was.
    std::int32_t reply_code = result_code ? *result_code : 0;
    bool result = handler(handle, live, reply_code);
    if (result_code) *result_code = reply_code;
    return result;
}

void TestHost::Record(std::int32_t payment_type, pt_handle handle, std::int32_t code,
                      const base::RecordView& live) {
    Request r{payment_type, handle, code, live.Data() != nullptr, {}};
    auto bytes = live.Bytes(0, live.Size());
    r.bytes.assign(bytes.begin(), bytes.end());
    requests_.push_back(std::move(r));
}

bool TestHost::AnswerTariff(const base::RecordView& record) {
    if (!record.Contains(kTariffLengthOffset, 4)) return false;
    std::int32_t length = record.I32(kTariffLengthOffset);
    // The signed comparison comes first, so a negative length is refused before the conversion to
    // size_t would make it huge. The smallest accepted length, 48, needs a message of 13 + 48 = 61
    // bytes.
    if (length < std::int32_t(kTariffHeaderSize) || !record.Contains(kTariffRecordOffset, std::size_t(length)))
        return false;
    base::RecordView tariff = record.Sub(kTariffRecordOffset, std::size_t(length));
    auto bytes = tariff.Bytes(0, tariff.Size());
    tariff_calls_.push_back({tariff.I32(4), tariff.I64(16), {bytes.begin(), bytes.end()}});

    RunNesting(tariff_nestings_, tariff.I32(4), 0);
    auto found = tariff_handlers_.find(tariff.I32(4));
    if (found == tariff_handlers_.end()) return false;
    TariffHandler handler = found->second;
    TariffReply reply = handler(tariff);
    // An unanswered reply returns before the responder writes the code and status fields.
    if (!reply.answered) return false;
    tariff.SetI32(24, reply.code);
    tariff.SetI32(28, reply.status);
    return true;
}

InitResult TestHost::Initialize(pt_handle app_window) {
    InitResult r;
    // The preset tells "stored nothing" apart from a real code, zero included.
    r.code = kUnsetCode;
    const char* name = nullptr;
    r.result = entry_points_.initialize(app_window, &r.payment_type, &name, Callback(), &r.code) != 0;
    if (name) r.type_name = name;
    initialized_ = true;  // PT_Finalize is due even after a failed start
    return r;
}

Reply TestHost::Send(pt_handle handle, std::int32_t code, const Message& record) {
    // The plug-in is handed the reply's own record, which is how its changes come back to the
    // test.
    Reply r{false, kUnsetCode, record};
    r.result = entry_points_.process_message(handle, code, r.record.Data(), &r.code) != 0;
    return r;
}

Reply TestHost::Send(pt_handle handle, std::int32_t code) {
    Reply r;
    r.code = kUnsetCode;
    r.result = entry_points_.process_message(handle, code, nullptr, &r.code) != 0;
    return r;
}

bool TestHost::Finalize(std::int32_t* code) {
    // Cleared before the call, so the destructor will not finalize a second time.
    initialized_ = false;
    std::int32_t local = kUnsetCode;
    bool result = entry_points_.finalize(&local) != 0;
    if (code) *code = local;
    return result;
}

}  // namespace pt::testing
