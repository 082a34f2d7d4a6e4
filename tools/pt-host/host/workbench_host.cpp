// The workbench host's messages, its callback and its log (workbench_host.h).
#include "tools/pt-host/host/workbench_host.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <utility>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {

namespace {

// Sits between a module's C entry points and an answerer, and logs the traffic both ways. Send
// logs a message and calls the module; requests the module makes during that call arrive through
// HostCallback, which finds the host in g_live_host and passes them to Serve. Serve copies the
// record before and after the answerer works on it in place. depth_ and in_flight_ tie each
// request to the message being processed. Construction must come before Initialize, since the
// callback needs the live host, and Finalize ends the start that Initialize opened.
WorkbenchHost* g_live_host = nullptr;

std::uint8_t PT_CALL HostCallback(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                                  std::int32_t* result_code) {
    // With no live host the request is refused, and neither the record nor the result code is
    // touched.
    if (!g_live_host) return 0;
    return g_live_host->Serve(payment_type, handle, code, record, result_code) ? 1 : 0;
}

// A record larger than this is not one the module means; the log keeps its head only.
constexpr std::uint32_t kMaxLoggedRecord = 1u << 20;
constexpr std::size_t kReferenceOffset = 33;

// Copies the record from its first byte, the Size field included, for as many bytes as Size
// states. The caller must pass a record that really holds that many, up to the cap; a Size of 0
// gives an empty copy, as a null record does.
std::vector<std::uint8_t> Snapshot(const void* record) {
    if (!record) return {};
    std::uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);  // the Size field, little-endian like the host
    size = std::min(size, kMaxLoggedRecord);
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// Copies the tariff bytes so that the log entry owns them. An empty result means the request
// carries no tariff record, and Serve relies on that to leave the sub-request at 0.
std::vector<std::uint8_t> TariffOf(const std::vector<std::uint8_t>& request) {
    const auto tariff = TariffRecordOf(request);
    if (!tariff) return {};
    return std::vector<std::uint8_t>(tariff->begin(), tariff->end());
}

// Gives 0 when the four bytes are not all there. At offset 33 the record must have at least 37
// bytes, so a shorter reply reads as a zero reference and Send names nothing.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    if (bytes.size() < offset + 4) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}

}  // namespace

WorkbenchHost::WorkbenchHost(ModuleEntryPoints entry_points, Answerer answerer)
    : entry_points_(entry_points), answerer_(std::move(answerer)), previous_(g_live_host) {
    // The host it replaces is kept in previous_ and put back by the destructor, so nested hosts
    // must end in reverse order of construction.
    g_live_host = this;
}

WorkbenchHost::~WorkbenchHost() {
    // The named objects go first: Finalize clears both lists, and after it there would be nothing
    // left to send PM_DESTROY_OBJECT for.
    if (initialized_) {
        DestroyNamed();
        Finalize();
    }
    g_live_host = previous_;
}

InitOutcome WorkbenchHost::Initialize() {
    InitOutcome outcome;
    outcome.code = kUnsetCode;
    const char* name = nullptr;
    outcome.result = entry_points_.initialize(kAppWindow, &outcome.payment_type, &name, &HostCallback, &outcome.code) != 0;
    // The module may leave the name pointer null; otherwise the text is copied here, so the
    // outcome does not depend on the module's memory.
    if (name) outcome.type_name = name;
    initialized_ = true;  // PT_Finalize is due even after a failed start
    if (trace_)
        *trace_ << "PT_Initialize(app window 0x" << std::hex << kAppWindow << std::dec << ") = " << outcome.result
                << ", payment type " << outcome.payment_type << ", code " << outcome.code << "\n";
    return outcome;
}

// Logs the message before the call and fills in the reply after it. The module works on the local
// `record` buffer, while the log holds its own copy as `before`, so the two can be compared
// afterwards.
MessageReply WorkbenchHost::Send(pt_handle handle, std::int32_t code, std::vector<std::uint8_t> record) {
    const std::size_t index = messages_.size();
    messages_.push_back({handle, code, false, kUnsetCode, record, {}});
    if (trace_)
        *trace_ << std::string(std::size_t(depth_) * 2, ' ') << "> "
                << FormatTraceLine(Direction::Message, code, handle, record) << "\n";
    // Serve takes the last index here as the message a request belongs to, so the push and the pop
    // must enclose the module call exactly, together with depth_.
    in_flight_.push_back(index);
    ++depth_;
    // A module that never writes its code leaves kUnsetCode in the log, which tells it apart from
    // a code of 0.
    std::int32_t result_code = kUnsetCode;
    const bool result =
        entry_points_.process_message(handle, code, record.empty() ? nullptr : record.data(), &result_code) != 0;
    --depth_;
    in_flight_.pop_back();
    // Looked up by index only after the call: a message sent while this one was in flight appends
    // to messages_ and may move its elements, so a reference taken earlier could dangle.
    MessageReply& reply = messages_[index];
    reply.result = result;
    reply.result_code = result_code;
    reply.after = std::move(record);
    if (code == PM_CREATE_BLANK && result) {
        // The new blank's handle is read from the record as the module left it. Blanks go to their
        // own list because DestroyNamed destroys them before the other objects.
        const pt_handle reference = U32At(reply.after, kReferenceOffset);
        if (reference != 0) blanks_.push_back(reference);
    }
    TraceReply(reply);
    return reply;
}

void WorkbenchHost::Name(pt_handle object) {
    if (object == 0) return;
    if (std::find(objects_.begin(), objects_.end(), object) == objects_.end()) objects_.push_back(object);
}

void WorkbenchHost::Forget(pt_handle object) {
    std::erase(objects_, object);
    std::erase(blanks_, object);
}

void WorkbenchHost::DestroyNamed() {
    // With blanks 5, 6 and objects 1, 2 the order is 6, 5, 2, 1. The lists are copied and cleared
    // before the first Send, so changes to them during a send cannot disturb the loop and a second
    // call finds nothing to destroy.
    std::vector<pt_handle> order(blanks_.rbegin(), blanks_.rend());
    order.insert(order.end(), objects_.rbegin(), objects_.rend());
    blanks_.clear();
    objects_.clear();
    for (pt_handle object : order) Send(object, PM_DESTROY_OBJECT, {});
}

bool WorkbenchHost::Finalize(std::int32_t* code) {
    // Once per start: a scenario that shut the plug-in down itself leaves nothing to finish.
    if (!initialized_) return false;
    // Cleared before the call, so a Finalize reached again from inside it, or later from the
    // destructor, returns at once.
    initialized_ = false;
    // PT_Finalize frees every object the host left: none of them is the host's to destroy.
    blanks_.clear();
    objects_.clear();
    std::int32_t local = kUnsetCode;
    const bool result = entry_points_.finalize(&local) != 0;
    if (code) *code = local;
    if (trace_) *trace_ << "PT_Finalize = " << result << ", code " << local << "\n";
    return result;
}

// Logs one request around the answerer's call. The entry is appended only after the answer, so a
// request nested inside another one's answer comes earlier in requests_; `message` and `depth` are
// taken first and show where it belongs.
bool WorkbenchHost::Serve(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                          std::int32_t* result_code) {
    LoggedRequest request;
    request.message = in_flight_.empty() ? std::numeric_limits<std::size_t>::max() : in_flight_.back();
    request.depth = depth_;
    request.payment_type = payment_type;
    request.handle = handle;
    request.code = code;
    request.has_record = record != nullptr;
    request.before = Snapshot(record);
    if (code == HR_TARIFF_REQUEST) request.tariff_before = TariffOf(request.before);
    request.sub_request = request.tariff_before.empty() ? 0 : SubRequestOf(request.tariff_before);
    try {
        // Without an answerer each request is refused.
        request.result = answerer_ && answerer_(payment_type, handle, code, record, result_code);
    } catch (const std::exception& e) {
        // An answerer's fault is the host's, never the module's: the request is refused.
        if (trace_) *trace_ << "host answerer failed: " << e.what() << "\n";
        request.result = false;
    }
    request.result_code = result_code ? *result_code : 0;
    // Size is read afresh from the record, so an answer that changes it also changes the length of
    // this copy.
    request.after = Snapshot(record);
    if (code == HR_TARIFF_REQUEST) request.tariff_after = TariffOf(request.after);
    TraceRequest(request);
    requests_.push_back(std::move(request));
    // The local request has been moved from, so the result is read from the stored entry.
    return requests_.back().result;
}

void WorkbenchHost::TraceRequest(const LoggedRequest& request) const {
    if (!trace_) return;
    const std::string indent(std::size_t(request.depth) * 2, ' ');
    *trace_ << indent << "< " << FormatTraceLine(Direction::Request, request.code, request.handle, request.before)
            << "\n"
            << indent << "  = " << (request.result ? "true" : "false");
    // An answer is printed only when the request was accepted and the bytes changed. For a tariff
    // request the inner tariff record is shown in place of the outer one.
    if (request.result && !request.after.empty() && request.after != request.before) {
        *trace_ << ", answer: ";
        if (!request.tariff_after.empty())
            *trace_ << FormatTraceLine(Direction::Tariff, request.sub_request, 0, request.tariff_after);
        else
            *trace_ << FormatTraceLine(Direction::Request, request.code, request.handle, request.after);
    }
    *trace_ << "\n";
}

void WorkbenchHost::TraceReply(const MessageReply& reply) const {
    // Send has already lowered depth_, so this line is indented to match the "> " line of the same
    // message.
    if (!trace_) return;
    *trace_ << std::string(std::size_t(depth_) * 2, ' ') << "  = done " << reply.result << ", code "
            << reply.result_code;
    if (!reply.after.empty() && reply.after != reply.before)
        *trace_ << ", answer: " << FormatTraceLine(Direction::Message, reply.code, reply.handle, reply.after);
    *trace_ << "\n";
}

}  // namespace pt::host
