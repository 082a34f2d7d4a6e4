// One whole order of the real plug-in run against the embedded exchange, with one of its
// requests (or that one and the next ones of its kind, in a row) failed in a chosen way. A
// request is named by its code, the tariff sub-request for HR_TARIFF_REQUEST, and which of
// those it is (0: the first), so a run that counted an order's requests can fail each of them
// in turn: the order is the same up to the failed request.
//
// Refused, failed and silent requests are the exchange's fault rules (the Nth matching one);
// a reply at the edge of its room and a host that raises inside its callback are played by
// the host around the exchange. An exception of the host's that comes back out of an export
// is caught here and reported: the plug-in must keep it on its side of the callback.
//
// With retries allowed, a command the fault met that did not succeed (an archive, annulment,
// deferral or execution, a tariff step of the host's) is given again, as an operator or a
// host does, until it succeeds, the fault no longer meets it, or the retries are used up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/plugin/shared_form.h"
#include "tests/host/test_host.h"
#include "tools/pt-host/exchange/embedded_exchange.h"

namespace pt::host::testing {

enum class SweepFault { None, Refuse, Fail, Silent, Edge, Raise };

// The blank's statuses (PM_PROP_STATUS) the runs tell apart.
inline constexpr std::int32_t kStatusInService = 2;
inline constexpr std::int32_t kStatusArchived = 5;
inline constexpr std::int32_t kStatusAnnulled = 6;

std::string_view FaultName(SweepFault fault);

struct RequestId {
    std::int32_t code = 0;
    std::int32_t sub_request = 0;  // for HR_TARIFF_REQUEST
    int occurrence = 0;            // among the requests with the same code and sub-request
    bool operator==(const RequestId&) const = default;
};

std::string Hex(std::int32_t code);
std::string Describe(const RequestId& request);

// What the host raises inside its callback.
struct HostRaised {
    RequestId request;
};

class SweepRun {
public:
    // `times` requests in a row are failed from the target on: with 2 the first retry of the
    // command fails as well. The form is headless unless another form class is given.
    SweepRun(SweepFault fault, RequestId target, int times = 1, const plugin::tFormClass* form_class = nullptr);
    ~SweepRun();
    SweepRun(const SweepRun&) = delete;
    SweepRun& operator=(const SweepRun&) = delete;

    // The exports, as a host drives them; an exception that leaves one is recorded.
    pt::testing::Reply Send(pt_handle handle, std::int32_t code, const pt::testing::Message& record);
    pt::testing::Reply Send(pt_handle handle, std::int32_t code);

    // The order's steps (as ExchangeOrder has them, forgiving: a step that fails is left to
    // the checks afterwards).
    void Set(std::string_view key, std::string_view value);
    std::string Get(std::string_view key) const;
    pt_handle CreateBlank(pt_handle host_handle, std::string_view record_text);
    std::string BlankText(pt_handle blank);
    std::string TypedOrder(std::string_view extra_lines);
    pt::testing::Reply BlankInt(std::int32_t code, std::uint32_t value);
    bool Ask(std::int32_t code);  // the answer at 9
    // The host's talk counter; a settled order owes only the talk it had when it was settled.
    void Tick(std::int32_t talk_seconds);
    std::int32_t Property(std::int32_t id);
    bool Settled();  // archived or annulled
    // Stored order shown to the operator, call A taken, executed by the exchange with call B
    // connected and events 21 and 25.
    void TakeAndExecute(std::string_view extra_lines, std::string_view number_b);
    // Its two halves: the stored order taken with call A on the line; call B connected by the
    // exchange, with events 21 and 25.
    void TakeWithCaller(std::string_view extra_lines);
    void ConnectCalled(std::string_view number_b);
    // A stored order the host made from `stored`, shown to the operator (taken into work).
    void TakeStored(std::string_view stored);
    void Clear(char letter);  // the call cleared by the exchange
    bool Archive();    // asked, then done, as a host does
    bool Annul();
    bool Defer();
    bool Execute();    // the operator's command at the form: checked, then done
    // A host event (a tick, events 21 and 25), sent again while the fault meets it.
    void HostEvent(std::int32_t code);

    // How often a command is given again after the fault met it and it did not succeed.
    void SetRetries(int most) { most_retries_ = most; }

    // Stops failing anything (for the checks after the order).
    void Disarm();

    EmbeddedExchange& Exchange() { return exchange_; }
    const std::vector<RequestId>& Requests() const { return requests_; }
    bool Fired() const { return fired_ > 0; }
    int FaultsReached() const { return fired_; }
    int Retries() const { return retries_; }
    const std::vector<std::string>& Escaped() const { return escaped_; }
    pt_handle HostBlank() const { return host_blank_; }
    pt_handle Reference() const { return reference_; }
    // The talk the order owes.
    std::int32_t TalkSeconds() const { return talk_seconds_; }

private:
    pt::testing::Reply Guarded(std::int32_t code, const std::function<pt::testing::Reply()>& send);
    bool Serve(std::int32_t code, pt_handle handle, const base::RecordView& record, std::int32_t& result);
    bool Targets(const RequestId& id) const;
    // Runs a command and gives it again while the fault met it and it did not succeed.
    bool Retried(const std::function<bool()>& command);

    EmbeddedExchange exchange_;
    pt::testing::TestHost host_;
    SweepFault fault_;
    RequestId target_;
    int times_;
    bool armed_ = true;
    int fired_ = 0;
    int most_retries_ = 0;
    int retries_ = 0;
    std::vector<RequestId> requests_;
    std::vector<std::string> escaped_;
    pt_handle host_blank_ = 0;
    pt_handle reference_ = 0;
    std::int32_t talk_seconds_ = 0;
};

}  // namespace pt::host::testing
