/*
 * Carries one rated service of a blank through the tariff channel: open, start, any number of
 * ratings, close. Each step fills a record of fixed size, sends it under the owner's tariff key
 * and copies the reply into the fields. State guards the order: Start needs an opened service, and
 * Rate a started or finally rated one. The values of the last rating are kept so that repeated
 * calls with nothing new send no request.
 */
#include "src/blank/blank_tar_service.h"

#include <bit>

#include "include/pt_plugin.h"
#include "src/blank/service_tariff_records.h"
#include "src/blank/tariff_time.h"
#include "src/platform/clock.h"
#include "src/plugin/tariff_channel.h"
#include "src/plugin/tariff_record.h"
#include "src/plugin/tariff_record_block.h"

namespace pt::blank {

namespace {

// The stamp of a start request that carries the start flag.
constexpr double kFlaggedStartStamp = -1.0;

bool SendTariff(std::int32_t sub_request, void* record, std::int64_t key) {
    // The channel answers 0 for success; any other number counts as a failure.
    return plugin::TariffRequest(sub_request, record, plugin::kTariffParam, nullptr, key) == 0;
}

}  // namespace

tBlankTarService::tBlankTarService(tTariffOwner& blank, std::int32_t channel, std::string_view notes,
                                   std::string_view name, std::string_view number, double time,
                                   std::int32_t service_type, std::int32_t mode)
    : LastChange(platform::Now()) {
    // A failed open does not throw, so after construction State tells whether the service can be
    // started.
    Open(blank, channel, notes, name, number, time, service_type, mode);
}

void tBlankTarService::Open(tTariffOwner& blank, std::int32_t channel, std::string_view notes,
                            std::string_view name, std::string_view number, double time,
                            std::int32_t service_type, std::int32_t mode) {
    LastNotes.clear();
    // Set before the request, so the early return below leaves the service marked as failed, and
    // Start and Rate refuse to run.
    State = kOpenFailed;
    const double t = TariffTimeToSecond(time);
    plugin::tTariffRecordBlock record(kOpenServiceSize);
    FillOpenService(record.View(), {mode, service_type, t, number, notes, channel, name});
    CallCounter = 0;
    CallTime = 0;
    CallValue1 = 0;
    CallValue2 = 0;
    if (!SendTariff(TR_OPEN_SERVICE, record.Data(), blank.OwnerTariffKey())) return;

    const tOpenServiceReply reply = ReadOpenService(record.View());
    // A plain pointer is kept and used by every later request, so the owner must outlive this
    // object.
    Blank = &blank;
    ServiceId = reply.ServiceId;
    RateInterval = reply.RateInterval;
    TariffValue1 = reply.Values.TariffValue1;
    TariffValue2 = reply.Values.TariffValue2;
    Allowance = reply.Values.Allowance;
    State = kOpened;
    // The opening second stands in as the previous rating time, which the first Rate sends along.
    LastRatedTime = t;
    LastChange = platform::Now();
    Charge = 0;
    ChargeState = -1;
    // No rating has happened yet, so even a first rating with a duration of 0 differs from this
    // and is sent.
    LastDuration = -1;
}

bool tBlankTarService::SendForBlank(std::int32_t sub_request, void* record) {
    // The key is asked from the owner for each request and not stored, so a key that changes
    // between two steps is picked up. Without an owner nothing is sent.
    return Blank && SendTariff(sub_request, record, Blank->OwnerTariffKey());
}

bool tBlankTarService::Start(std::int32_t channel, std::int32_t second_value, bool start_flag,
                             std::string_view notes, std::string_view number, double time) {
    if (State != kOpened) return false;
    plugin::tTariffRecordBlock record(kStartServiceSize);
    // The flag replaces the current second with -1; the caller's own time travels separately in
    // the same record.
    const double stamp = start_flag ? kFlaggedStartStamp : TariffTimeToSecond(platform::Now());
    FillStartService(record.View(),
                     {ServiceId, stamp, channel, TariffTimeToSecond(time), second_value, number, notes});
    // A refused start leaves State at kOpened, so Start may be tried again.
    if (!SendForBlank(TR_START_SERVICE, record.Data())) return false;

    const tServiceTariffValues values = ReadStartService(record.View());
    State = kStarted;
    TariffValue1 = values.TariffValue1;
    TariffValue2 = values.TariffValue2;
    Allowance = values.Allowance;
    LastChange = platform::Now();
    LastNotes = notes;
    return true;
}

bool tBlankTarService::RatingDue(std::int32_t duration, bool final_flag, bool force_flag, std::int32_t extra,
                                 std::string_view notes) const {
    // A final or forced rating is always due. Otherwise one changed value is enough: a second call
    // with duration 60 and the same notes and extra is not sent, 61 is.
    return force_flag || final_flag || final_flag != LastFinal || duration != LastDuration || notes != LastNotes ||
           extra != LastExtra;
}

bool tBlankTarService::Rate(std::int32_t duration, bool final_flag, bool force_flag, std::int32_t extra,
                            std::string_view notes) {
    if (State != kStarted && State != kFinallyRated) return false;
    // Repeats the outcome of the last request, so a caller that polls with unchanged values sees a
    // failure as false again.
    if (!RatingDue(duration, final_flag, force_flag, extra, notes)) return LastResult;

    const double t = TariffTimeToSecond(platform::Now());
    plugin::tTariffRecordBlock record(kRateServiceSize);
    FillRateService(record.View(), {ServiceId, duration, t, final_flag, LastRatedTime, notes, extra});
    const bool sent = SendForBlank(TR_RATE_SERVICE, record.Data());

    // Remembered before the outcome is checked, so a failed rating is not sent again until a value
    // changes or the call is final or forced.
    LastDuration = duration;
    LastFinal = final_flag;
    LastNotes = notes;
    LastExtra = extra;
    LastResult = sent;
    if (!sent) return false;

    const tRateServiceReply reply = ReadRateService(record.View());
    // Moves on only after a success, because the next request sends it as the time of the previous
    // rating.
    LastRatedTime = t;
    // A rating without the final flag after a final one takes the service back to kStarted.
    State = final_flag ? kFinallyRated : kStarted;
    TariffValue1 = reply.Values.TariffValue1;
    TariffValue2 = reply.Values.TariffValue2;
    Allowance = reply.Values.Allowance;
    Charge = reply.Charge.Charge;
    ChargeState = reply.Charge.ChargeState;
    LastChange = platform::Now();
    return true;
}

bool tBlankTarService::Close(std::int32_t duration, std::int32_t completion_code, std::int32_t third_value,
                             std::string_view notes) {
    const double now = platform::Now();
    // If the service was last rated at 120 and closes at 120, the time of that rating is sent;
    // closing at 125 sends the current second.
    const double close_time = duration == LastDuration ? LastRatedTime : TariffTimeToSecond(now);
    plugin::tTariffRecordBlock record(kCloseServiceSize);
    // A call time of 0 means that SetCallData has supplied none, and the current time takes its
    // place.
    FillCloseService(record.View(), {ServiceId, duration, close_time, completion_code, third_value, notes,
                                     CallCounter, CallTime == 0 ? now : CallTime, CallValue1});
    if (!SendForBlank(TR_CLOSE_SERVICE, record.Data())) return false;

    const tServiceCharge charge = ReadCloseService(record.View());
    Charge = charge.Charge;
    ChargeState = charge.ChargeState;
    LastChange = platform::Now();
    LastNotes = notes;
    return true;
}

// The first two counters go in crossed: C1 to CallValue2 and C2 to CallValue1, the one that Close
// sends. Close picks these values up, so they must be set before it.
void tBlankTarService::SetCallData(const plugin::tCallCounters& counters) {
    CallValue2 = counters.C1;
    CallValue1 = counters.C2;
    CallCounter = counters.C3;
    // C4 carries the bits of a double, so they are reinterpreted; an ordinary conversion would
    // give a different number.
    CallTime = std::bit_cast<double>(counters.C4);
}

}  // namespace pt::blank
