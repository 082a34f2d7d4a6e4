// The scripted test host: plays the host application around the plug-in in-process.
//
// It owns the host callback the plug-in calls, records every request exactly as it was
// sent, and answers each from a handler the test registered for its code; a code without
// a handler is answered false. HR_TARIFF_REQUEST is answered by a small tariff responder
// (handlers per tariff sub-request) unless the test registers a handler for the code
// itself. It also drives the plug-in as a host does: Initialize, Send, Finalize.
//
// One TestHost is live at a time (the callback is a plain C function and answers for the
// newest host); its destructor finalizes the plug-in if the test did not.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "tests/host/message.h"

namespace pt::testing {

// One request as the plug-in sent it.
struct Request {
    std::int32_t payment_type = 0;
    pt_handle handle = 0;
    std::int32_t code = 0;
    bool has_record = false;          // false for a nil record
    std::vector<std::uint8_t> bytes;  // the record's Size bytes at the moment of the call
    base::RecordView View() const {
        return base::RecordView(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
    }
};

// One tariff record that travelled inside HR_TARIFF_REQUEST, as sent.
struct TariffCall {
    std::int32_t sub_request = 0;
    std::int64_t key = 0;
    std::vector<std::uint8_t> bytes;  // the tariff record (the length the message gave at 9)
    base::RecordView View() const {
        return base::RecordView(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
    }
};

// What the tariff subsystem answers to one sub-request.
struct TariffReply {
    std::int32_t status = 0;  // written to ReplyStatus (28)
    std::int32_t code = 0;    // written to ReplyCode (24)
    bool answered = true;     // false: HR_TARIFF_REQUEST itself is answered false
};

// The outcome of one host message.
struct Reply {
    bool result = false;
    std::int32_t code = 0;  // TestHost::kUnsetCode when the plug-in stored nothing
    Message record{0};      // the record after the call (empty for a nil record)
};

// The three entry points a host calls: the ones linked into the test program, or a
// module's, found by name after it was loaded by path.
struct EntryPoints {
    decltype(&PT_Initialize) initialize = &PT_Initialize;
    decltype(&PT_ProcessMessage) process_message = &PT_ProcessMessage;
    decltype(&PT_Finalize) finalize = &PT_Finalize;
};

struct InitResult {
    bool result = false;
    std::int32_t code = 0;
    std::int32_t payment_type = 0;
    std::string type_name;  // Windows-1251 bytes
};

class TestHost {
public:
    // A handler sees the request's handle and the live record (a view of its Size bytes;
    // an empty view for a nil record). It returns the request's boolean, may write reply
    // fields and may set the result code (`code` holds the plug-in's preset). Requests whose
    // room is a capacity field beyond Size (HR_CALL_GET_INFO) widen the view themselves
    // from record.Data().
    using Handler = std::function<bool(pt_handle handle, const base::RecordView& record, std::int32_t& code)>;
    using SimpleHandler = std::function<bool(pt_handle handle, const base::RecordView& record)>;
    // A tariff handler sees the tariff record inside the message and may write its reply
    // fields; the responder then writes the reply's status and code.
    using TariffHandler = std::function<TariffReply(const base::RecordView& tariff)>;

    static constexpr pt_handle kAppWindow = 0x00A0'0001;
    static constexpr std::int32_t kUnsetCode = -7777;

    explicit TestHost(EntryPoints entry_points = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The C callback the plug-in is given; it answers for the live host.
    static pt_host_callback Callback();

    void On(std::int32_t code, Handler handler);
    void On(std::int32_t code, SimpleHandler handler);
    // Answers `result` and writes nothing.
    void Answer(std::int32_t code, bool result);
    // The handler raises inside the callback.
    void Throw(std::int32_t code);
    void Forget(std::int32_t code);
    void OnTariff(std::int32_t sub_request, TariffHandler handler);

    // A host that sends messages from inside its callback, as one that pumps its message
    // loop while it waits: before it answers the next `times` requests of `code` (about
    // `handle` only, when given), it runs `nested`, usually a Send of its own.
    using Nested = std::function<void()>;
    void NestBefore(std::int32_t code, Nested nested, pt_handle handle = 0, int times = 1);
    // The same inside HR_TARIFF_REQUEST, before the tariff sub-request is answered.
    void NestBeforeTariff(std::int32_t sub_request, Nested nested, int times = 1);

    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<Request> RequestsOf(std::int32_t code) const;
    const std::vector<TariffCall>& TariffCalls() const { return tariff_calls_; }
    void ClearRecords();

    // Drives the plug-in's exports.
    InitResult Initialize(pt_handle app_window = kAppWindow);
    Reply Send(pt_handle handle, std::int32_t code, const Message& record);
    Reply Send(pt_handle handle, std::int32_t code);  // nil record
    bool Finalize(std::int32_t* code = nullptr);
    bool Initialized() const { return initialized_; }

    // The callback's work; public for the C trampoline only.
    bool Serve(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
               std::int32_t* result_code);

private:
    void Record(std::int32_t payment_type, pt_handle handle, std::int32_t code, const base::RecordView& live);
    bool AnswerTariff(const base::RecordView& record);

    struct Nesting {
        Nested nested;
        pt_handle handle = 0;
        int times = 0;
    };
    // Runs a due nesting of `key` in `nestings`, once.
    static void RunNesting(std::map<std::int32_t, Nesting>& nestings, std::int32_t key, pt_handle handle);

    std::map<std::int32_t, Nesting> nestings_;
    std::map<std::int32_t, Nesting> tariff_nestings_;
    std::map<std::int32_t, Handler> handlers_;
    std::map<std::int32_t, TariffHandler> tariff_handlers_;
    std::vector<Request> requests_;
    std::vector<TariffCall> tariff_calls_;
    EntryPoints entry_points_;
    bool initialized_ = false;
    TestHost* previous_ = nullptr;
};

}  // namespace pt::testing
