// The tariff session of a blank: identification of the account and input zone, the
// account information, the service-note catalogue, and the price and limit queries with
// their answer caches. The service blank's session derives from it and adds the account
// access request, which alone moves AccessState.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/blank/session_tariff_records.h"
#include "src/blank/tariff_caches.h"
#include "src/blank/tariff_owner.h"

namespace pt::base {
class StringList;
}

namespace pt::blank {

class tBlankTarSession {
public:
    enum : std::uint8_t { kAccessNone = 0, kAccessView = 1, kAccessActive = 2 };

    explicit tBlankTarSession(tTariffOwner& blank);
    virtual ~tBlankTarSession() = default;

    tBlankTarSession(const tBlankTarSession&) = delete;
    tBlankTarSession& operator=(const tBlankTarSession&) = delete;

    // Empties both answer caches, then asks for the zone and number of the caller (the
    // time, or now when it is not above 0).
    virtual bool Identify(std::int32_t channel, std::string_view caller_number, std::int32_t first_value,
                          std::int32_t second_value, std::int32_t third_value, std::int32_t fourth_value,
                          std::string_view text, double time);
    // Refreshes AccountInfo; on success copies it into `buffer` when given (at most as
    // many bytes as the buffer's own Size field says, and never its Size field itself).
    virtual bool LoadAccountInfo(void* buffer);
    // Fills `list` with the catalogue's codes, each with its note tag as the line's object
    // (note_catalogue.h). Without a list nothing is sent.
    virtual bool LoadNoteCatalogue(std::int32_t argument, base::StringList* list);
    // The limit for the inputs, from the cache when they equal the last successful ones;
    // 0 when unanswered. `code` gets LimitCode unless nothing could be asked.
    virtual std::int32_t QueryLimit(std::int32_t argument, std::string_view notes, std::int32_t* code,
                                    std::int32_t first_value, std::int32_t second_value, std::string_view number,
                                    double time);
    // The tariff subsystem's answer for up to two items; 0 when unanswered.
    virtual std::int32_t QueryBatch(std::int32_t argument, std::int32_t* code, const tBatchItem& first,
                                    const tBatchItem& second, double time);
    // A price in 1/10000 currency units, from the cache when the inputs equal the last
    // successful ones; kNoCallPrice without a key or when unanswered. `code` gets PriceCode
    // unless nothing could be asked.
    virtual std::int64_t QueryCallPrice(std::int32_t argument, std::string_view notes, std::int32_t* code,
                                        std::int32_t first_value, std::int32_t duration, std::int32_t second_value,
                                        std::string_view number, double time);
    // The price of the notes in 1/10000 currency units; 0 when unanswered (NotesPriceAnswered
    // tells it from a price of 0). Not cached.
    virtual std::int64_t QueryNotesPrice(std::int32_t argument, std::string_view notes, std::int32_t first_value,
                                         std::int32_t second_value, std::string_view number, double time);

    std::int64_t GetKey();
    // The base index of the key; -1 for none.
    std::int32_t GetBaseIndex();
    std::int32_t GetErrorCode();
    // The identified zone when there is one, else the blank's input zone.
    std::int32_t GetSessionZoneId();
    // The identified number when there is one, else the blank's local number.
    std::string GetSessionNumber();
    // The host's text for the blank's current tariff error; empty when unanswered.
    std::string GetErrorText();
    // The account information record while there is access; empty (nil) without.
    std::span<const std::uint8_t> GetAccountInfo() const;

    tTariffOwner& GetBlank() const { return Blank; }
    std::uint8_t GetAccessState() const { return AccessState; }
    std::int32_t GetLimitCode() const { return LimitCode; }
    std::int32_t GetPriceCode() const { return PriceCode; }
    // Whether the last notes price query was answered or had nothing to ask; false without
    // a tariff key.
    bool GetNotesPriceAnswered() const { return NotesPriceAnswered; }
    const tLimitCache& GetLimitCache() const { return LimitCache; }
    const tPriceCache& GetPriceCache() const { return PriceCache; }

protected:
    // Sends a tariff record with `key` and the fixed parameter; the status (0 = success).
    static std::int32_t SendTariff(std::int32_t sub_request, void* record, std::int64_t key, std::int32_t* code);

    void SetAccessState(std::uint8_t state) { AccessState = state; }

    tTariffOwner& Blank;
    std::int32_t SessionZoneId = -1;
    std::string SessionNumber;
    std::uint8_t AccessState = kAccessNone;
    std::array<std::uint8_t, kAccountInfoSize> AccountInfo{};
    tLimitCache LimitCache;
    std::int32_t LimitCode = 0;
    tPriceCache PriceCache;
    std::int32_t PriceCode = 0;
    bool NotesPriceAnswered = false;
};

}  // namespace pt::blank
