// The workbench host: drives a payment-type module through its three entry points as the
// workstation does (PT_Initialize with the host's own window handle and C callback, messages
// with records laid out as the host lays them, PT_Finalize), logs every request the module
// sends back with its bytes before and after the answer, and hands each request to an
// answerer (the embedded exchange, in the workbench). Requests may arrive while a message is
// in flight, on the same thread: they nest under it in the log.
//
// One WorkbenchHost is live at a time (the callback is a plain C function that answers for
// the newest host).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "tools/pt-host/host/module_entry_points.h"

namespace pt::host {

// One request of the module, as sent and as answered.
struct LoggedRequest {
    std::size_t message = 0;  // index of the host message in flight (SIZE_MAX: none)
    int depth = 0;            // messages in flight when it came
    std::int32_t payment_type = 0;
    pt_handle handle = 0;
    std::int32_t code = 0;
    bool has_record = false;
    std::vector<std::uint8_t> before;  // the record's Size bytes as sent
    std::vector<std::uint8_t> after;   // the same bytes after the answer
    bool result = false;
    std::int32_t result_code = 0;
    // HR_TARIFF_REQUEST: the tariff record inside it and its sub-request.
    std::int32_t sub_request = 0;
    std::vector<std::uint8_t> tariff_before;
    std::vector<std::uint8_t> tariff_after;
};

// One host message and what came back.
struct MessageReply {
    pt_handle handle = 0;
    std::int32_t code = 0;
    bool result = false;
    std::int32_t result_code = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;  // empty for a nil record
};

struct InitOutcome {
    bool result = false;
    std::int32_t code = 0;
    std::int32_t payment_type = 0;
    std::string type_name;  // Windows-1251 bytes
};

class WorkbenchHost {
public:
    // Answers one request: the callback's arguments, as given.
    using Answerer = std::function<bool(std::int32_t payment_type, pt_handle handle, std::int32_t code,
                                        void* record, std::int32_t* result_code)>;

    static constexpr pt_handle kAppWindow = 0x00A0'0001;
    static constexpr std::int32_t kUnsetCode = -7777;

    WorkbenchHost(ModuleEntryPoints entry_points, Answerer answerer);
    // Destroys what the host named and finalizes, when that was not done.
    ~WorkbenchHost();
    WorkbenchHost(const WorkbenchHost&) = delete;
    WorkbenchHost& operator=(const WorkbenchHost&) = delete;

    // Every message and request as one readable line each, to `out` (nil: none).
    void SetTrace(std::ostream* out) { trace_ = out; }

    InitOutcome Initialize();
    // `record` empty sends a nil record. A reply to PM_CREATE_BLANK names the new blank.
    MessageReply Send(pt_handle handle, std::int32_t code, std::vector<std::uint8_t> record);
    // An object the host handed to the module (a call, a connection, a session): destroyed at
    // the end with PM_DESTROY_OBJECT, as the workstation does.
    void Name(pt_handle object);
    // An object the host destroyed itself.
    void Forget(pt_handle object);
    // PM_DESTROY_OBJECT for every named object, blanks first, in reverse order of naming.
    void DestroyNamed();
    // PT_Finalize, once per Initialize (false without a call when it was done); the host
    // then names nothing: the plug-in freed what it still held.
    bool Finalize(std::int32_t* code = nullptr);
    bool Initialized() const { return initialized_; }

    const std::vector<LoggedRequest>& Requests() const { return requests_; }
    const std::vector<MessageReply>& Messages() const { return messages_; }
    const std::vector<pt_handle>& Blanks() const { return blanks_; }

    // The callback's work; public for the C trampoline only.
    bool Serve(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
               std::int32_t* result_code);

private:
    void TraceRequest(const LoggedRequest& request) const;
    void TraceReply(const MessageReply& reply) const;

    ModuleEntryPoints entry_points_;
    Answerer answerer_;
    std::ostream* trace_ = nullptr;
    bool initialized_ = false;
    int depth_ = 0;
    std::vector<std::size_t> in_flight_;
    std::vector<LoggedRequest> requests_;
    std::vector<MessageReply> messages_;
    std::vector<pt_handle> blanks_;
    std::vector<pt_handle> objects_;
    WorkbenchHost* previous_ = nullptr;
};

}  // namespace pt::host
