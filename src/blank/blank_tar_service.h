// One tariffed service of a blank (a conversation side, or a set of services) in the
// exchange's tariff subsystem: opened by the constructor, then started, rated as often as
// the blank likes, and closed. The blank frees a service whose open failed (State 0) at
// once, and frees every service after closing it; a closed service is never reused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/blank/tariff_owner.h"
#include "src/plugin/rmt_call.h"

namespace pt::blank {

class tBlankTarService {
public:
    enum : std::uint8_t {
        kOpenFailed = 0,
        kOpened = 1,
        kStarted = 2,  // started, or rated not finally
        kFinallyRated = 3,
    };

    // Sends the open request (TR_OPEN_SERVICE) for `blank` with the time to the second.
    // The caller checks State: 0 means the open failed and the service has no blank.
    tBlankTarService(tTariffOwner& blank, std::int32_t channel, std::string_view notes, std::string_view name,
                     std::string_view number, double time, std::int32_t service_type, std::int32_t mode);
    virtual ~tBlankTarService() = default;

    tBlankTarService(const tBlankTarService&) = delete;
    tBlankTarService& operator=(const tBlankTarService&) = delete;

    // Only in State 1; -1.0 goes as the stamp with the start flag, else now to the second.
    virtual bool Start(std::int32_t channel, std::int32_t second_value, bool start_flag, std::string_view notes,
                       std::string_view number, double time);
    // Only in State 2 or 3. A rating neither forced nor final whose inputs equal the last
    // one's is answered with the last result and sends nothing.
    virtual bool Rate(std::int32_t duration, bool final_flag, bool force_flag, std::int32_t extra,
                      std::string_view notes);
    // In any state that has a blank; State does not change.
    virtual bool Close(std::int32_t duration, std::int32_t completion_code, std::int32_t third_value,
                       std::string_view notes);

    // The call's counters (HR_CALL_GET_COUNTERS), sent with the close request.
    void SetCallData(const plugin::tCallCounters& counters);
    // The time the call stopped, sent with the close request instead of the counters' one.
    void SetCallTime(double call_time) { CallTime = call_time; }

    tTariffOwner* GetBlank() const { return Blank; }
    std::int32_t GetServiceId() const { return ServiceId; }
    std::int32_t GetRateInterval() const { return RateInterval; }
    std::int32_t GetTariffValue1() const { return TariffValue1; }
    std::int32_t GetTariffValue2() const { return TariffValue2; }
    std::int32_t GetAllowance() const { return Allowance; }
    double GetLastRatedTime() const { return LastRatedTime; }
    double GetLastChange() const { return LastChange; }
    std::uint8_t GetState() const { return State; }
    std::int64_t GetCharge() const { return Charge; }
    std::int32_t GetChargeState() const { return ChargeState; }
    std::int64_t GetCallCounter() const { return CallCounter; }
    double GetCallTime() const { return CallTime; }
    std::int32_t GetCallValue1() const { return CallValue1; }
    std::int32_t GetCallValue2() const { return CallValue2; }
    std::int32_t GetLastDuration() const { return LastDuration; }
    bool GetLastFinal() const { return LastFinal; }
    const std::string& GetLastNotes() const { return LastNotes; }
    std::int32_t GetLastExtra() const { return LastExtra; }
    bool GetLastResult() const { return LastResult; }

protected:
    // Sends a record of this service with the blank's key; true when the status is 0.
    bool SendForBlank(std::int32_t sub_request, void* record);
    // Whether a rating with these inputs has to be sent.
    bool RatingDue(std::int32_t duration, bool final_flag, bool force_flag, std::int32_t extra,
                   std::string_view notes) const;

    tTariffOwner* Blank = nullptr;
    std::int32_t ServiceId = 0;
    std::int32_t RateInterval = 0;
    std::int32_t TariffValue1 = 0;
    std::int32_t TariffValue2 = 0;
    std::int32_t Allowance = 0;
    double LastRatedTime = 0;
    double LastChange = 0;
    std::uint8_t State = kOpenFailed;
    std::int64_t Charge = 0;
    std::int32_t ChargeState = -1;
    std::int64_t CallCounter = 0;
    double CallTime = 0;
    std::int32_t CallValue1 = 0;
    std::int32_t CallValue2 = 0;
    std::int32_t LastDuration = -1;
    bool LastFinal = false;
    std::string LastNotes;
    std::int32_t LastExtra = 0;
    bool LastResult = false;

private:
    void Open(tTariffOwner& blank, std::int32_t channel, std::string_view notes, std::string_view name,
              std::string_view number, double time, std::int32_t service_type, std::int32_t mode);
};

}  // namespace pt::blank
