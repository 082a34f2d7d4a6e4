/*
 * Fills a request record, sends it with the blank's tariff key through SendTariff, and reads the
 * answer back out of the same buffer. Identify stores the caller's zone and number, which the
 * session getters then prefer to the blank's own. Limits and call prices pass through caches that
 * Identify empties, and each keeps its code in a member so that a cached answer can still report
 * one. The queries check the key first and send nothing without one.
 */
#include "src/blank/blank_tar_session.h"

#include <algorithm>
#include <cstring>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/base/string_list.h"
#include "src/blank/note_catalogue.h"
#include "src/blank/tariff_time.h"
#include "src/platform/clock.h"
#include "src/plugin/message_record.h"
#include "src/plugin/tariff_channel.h"
#include "src/plugin/tariff_record.h"
#include "src/plugin/tariff_record_block.h"

namespace pt::blank {

namespace {

// The one argument for which a call price is asked without a number.
constexpr std::int32_t kNumberlessPriceArgument = 14;

// The id half of a tariff key. The batch and notes price records carry it inside the record, in
// addition to the key that goes with the request.
std::int32_t KeyId(std::int64_t key) {
    std::int32_t id = 0;
    std::int32_t base_index = 0;
    plugin::UnpackTariffKey(key, id, base_index);
    return id;
}

}  // namespace

tBlankTarSession::tBlankTarSession(tTariffOwner& blank) : Blank(blank) {
    // Prepared once here: LoadAccountInfo sends this same buffer on each call without preparing it
    // again.
    plugin::InitTariffRecord(AccountInfo.data(), std::uint32_t(AccountInfo.size()));
}

std::int32_t tBlankTarSession::SendTariff(std::int32_t sub_request, void* record, std::int64_t key,
                                          std::int32_t* code) {
    return plugin::TariffRequest(sub_request, record, plugin::kTariffParam, code, key);
}

std::int64_t tBlankTarSession::GetKey() { return Blank.OwnerTariffKey(); }

std::int32_t tBlankTarSession::GetBaseIndex() {
    std::int32_t id = 0;
    std::int32_t base_index = 0;
    plugin::UnpackTariffKey(GetKey(), id, base_index);
    return base_index;
}

std::int32_t tBlankTarSession::GetErrorCode() { return Blank.OwnerTariffErrorCode(); }

std::int32_t tBlankTarSession::GetSessionZoneId() {
    // Zone 0 counts as identified; only a negative value, such as the initial -1, falls back to
    // the blank.
    return SessionZoneId >= 0 ? SessionZoneId : Blank.OwnerInputZoneId();
}

std::string tBlankTarSession::GetSessionNumber() {
    return SessionNumber.empty() ? Blank.OwnerLocalNumber() : SessionNumber;
}

std::string tBlankTarSession::GetErrorText() {
    const std::int32_t base_index = GetBaseIndex();
    return plugin::RequestTariffErrorText(base_index, GetErrorCode());
}

std::span<const std::uint8_t> tBlankTarSession::GetAccountInfo() const {
    // A record may already be loaded while there is no access, so the state decides here and not
    // the contents.
    if (AccessState == kAccessNone) return {};
    return AccountInfo;
}

bool tBlankTarSession::Identify(std::int32_t channel, std::string_view caller_number, std::int32_t first_value,
                                std::int32_t second_value, std::int32_t third_value, std::int32_t fourth_value,
                                std::string_view text, double time) {
    // Emptied before the request, so old limits and prices are gone even when identification
    // fails.
    LimitCache.Clear();
    PriceCache.Clear();
    plugin::tTariffRecordBlock record(kIdentifySize);
    FillIdentify(record.View(), {time > 0 ? time : platform::Now(), first_value, second_value, third_value,
                                 fourth_value, channel, caller_number, text});
    // A failure leaves the zone and number of the previous identification in place.
    if (SendTariff(TR_IDENTIFY, record.Data(), GetKey(), nullptr) != 0) return false;
    tIdentifyReply reply = ReadIdentify(record.View());
    SessionZoneId = reply.ZoneId;
    SessionNumber = std::move(reply.Number);
    return true;
}

bool tBlankTarSession::LoadAccountInfo(void* buffer) {
    // The answer lands directly in AccountInfo. AccessState is not touched, so after a successful
    // load GetAccountInfo still gives nothing while the state is kAccessNone.
    if (SendTariff(TR_ACCOUNT_INFO, AccountInfo.data(), GetKey(), nullptr) != 0) return false;
    if (!buffer) return true;
    // The buffer keeps its own Size: it tells how much room the buffer has, whatever the
    // record says.
    const std::int32_t room = std::int32_t(plugin::RecordSizeField(buffer));
    // The room is taken as signed, so a negative Size means no room. A Size of 20, if the record
    // is at least that long, lets 16 bytes be copied from offset 4.
    const std::size_t copied = std::size_t(std::clamp<std::int32_t>(room, 0, std::int32_t(AccountInfo.size())));
    // With 4 bytes or fewer there is room for the Size field alone; going on would make the
    // unsigned subtraction below wrap for anything under 4.
    if (copied <= sizeof(std::int32_t)) return true;
    std::memcpy(static_cast<std::uint8_t*>(buffer) + sizeof(std::int32_t), AccountInfo.data() + sizeof(std::int32_t),
                copied - sizeof(std::int32_t));
    return true;
}

bool tBlankTarSession::LoadNoteCatalogue(std::int32_t argument, base::StringList* list) {
    if (!list) return false;
    plugin::tTariffRecordBlock record(kNoteCatalogueSize);
    FillNoteCatalogue(record.View(), argument);
    if (SendTariff(TR_NOTE_CATALOGUE, record.Data(), GetKey(), nullptr) != 0) return false;
    // Cleared only after an answer has come, so a failed request leaves the caller's list as it
    // was.
    list->Clear();
    for (const tNoteCatalogueItem& item : ReadNoteCatalogue(record.View()))
        list->Add(item.Code, NoteTag(DecodeNoteDescriptor(item.Descriptor), item.Group));
    return true;
}

std::int32_t tBlankTarSession::QueryLimit(std::int32_t argument, std::string_view notes, std::int32_t* code,
                                          std::int32_t first_value, std::int32_t second_value,
                                          std::string_view number, double time) {
    const std::int64_t key = GetKey();
    // One of number and notes is enough to ask. This return leaves `code`, LimitCode and the cache
    // untouched.
    if (IsNoTariffKey(key) || (number.empty() && notes.empty())) return 0;
    // The converted time is used both for the cache comparison and in the record, so a cached
    // limit belongs to the very time that was sent.
    const tLimitQuery query{argument, TariffTimeToMiddleOfMinute(time), std::string(notes), std::string(number),
                            first_value, second_value};
    std::int32_t limit = 0;
    if (!LimitCache.Find(query, limit)) {
        plugin::tTariffRecordBlock record(kQueryLimitSize);
        FillQueryLimit(record.View(), {argument, query.Time, notes, number, first_value, second_value});
        if (SendTariff(TR_QUERY_LIMIT, record.Data(), key, &LimitCode) != 0) {
            // The failed request has put its own code in LimitCode; a limit kept from earlier
            // would later be returned together with that wrong code.
            LimitCache.Clear();
        } else {
            limit = ReadQueryLimit(record.View());
            // A limit of 0 or below is returned but not kept, so the same question is sent again
            // next time.
            if (limit > 0)
                LimitCache.Store(query, limit);
            else
                LimitCache.Clear();
        }
    }
    // On a cache hit nothing was sent, and LimitCode still dates from the request that stored the
    // limit, since any later one would have replaced or cleared it.
    plugin::SetResult(code, LimitCode);
    return limit;
}

std::int32_t tBlankTarSession::QueryBatch(std::int32_t argument, std::int32_t* code, const tBatchItem& first,
                                          const tBatchItem& second, double time) {
    const std::int64_t key = GetKey();
    const bool no_text =
        first.Number.empty() && first.Notes.empty() && second.Number.empty() && second.Notes.empty();
    // One text in either item is enough to ask. The 0 given here looks the same as that of a
    // failed request, but `code` is left unwritten.
    if (IsNoTariffKey(key) || no_text) return 0;
    plugin::tTariffRecordBlock record(kBatchQuerySize);
    FillBatchQuery(record.View(), {KeyId(key), argument, TariffTimeToMiddleOfMinute(time), first, second});
    if (SendTariff(TR_BATCH_QUERY, record.Data(), key, code) != 0) return 0;
    return ReadBatchQuery(record.View());
}

std::int64_t tBlankTarSession::QueryCallPrice(std::int32_t argument, std::string_view notes, std::int32_t* code,
                                              std::int32_t first_value, std::int32_t duration,
                                              std::int32_t second_value, std::string_view number, double time) {
    const std::int64_t key = GetKey();
    // Having no key gives kNoCallPrice, while having a key but nothing to price gives 0 below.
    if (IsNoTariffKey(key)) return kNoCallPrice;
    // Argument 14 with no number and duration 60 is a priced call; argument 3 with no number is
    // not, nor is any call of duration 0. Those are asked only when there are notes.
    const bool priced_call = (!number.empty() || argument == kNumberlessPriceArgument) && duration > 0;
    if (!priced_call && notes.empty()) return 0;
    // The duration is part of the comparison, so durations 60 and 61 are separate questions.
    const tPriceQuery query{argument,    TariffTimeToMiddleOfMinute(time), std::string(notes), std::string(number),
                            first_value, second_value,                     duration};
    // Stays as the result when the request fails.
    std::int64_t price = kNoCallPrice;
    if (!PriceCache.Find(query, price)) {
        plugin::tTariffRecordBlock record(kCallPriceSize);
        FillCallPrice(record.View(), {argument, first_value, number, notes, second_value, query.Time, duration});
        if (SendTariff(TR_CALL_PRICE, record.Data(), key, &PriceCode) != 0) {
            PriceCache.Clear();
        } else {
            price = ReadCallPrice(record.View());
            // Unlike a limit, a price of 0 is a full answer and is kept; only a negative one
            // empties the cache.
            if (price >= 0)
                PriceCache.Store(query, price);
            else
                PriceCache.Clear();
        }
    }
    plugin::SetResult(code, PriceCode);
    return price;
}

std::int64_t tBlankTarSession::QueryNotesPrice(std::int32_t argument, std::string_view notes,
                                               std::int32_t first_value, std::int32_t second_value,
                                               std::string_view number, double time) {
    const std::int64_t key = GetKey();
    // Set before the early return, so that the flag of an earlier query is not taken for this
    // one's.
    NotesPriceAnswered = !IsNoTariffKey(key);
    if (IsNoTariffKey(key) || (number.empty() && notes.empty())) return 0;
    plugin::tTariffRecordBlock record(kServicesPriceSize);
    FillServicesPrice(record.View(), {KeyId(key), argument, TariffTimeToMiddleOfMinute(time), number, notes,
                                      first_value, second_value});
    NotesPriceAnswered = SendTariff(TR_SERVICES_PRICE, record.Data(), key, nullptr) == 0;
    if (!NotesPriceAnswered) return 0;
    return ReadServicesPrice(record.View());
}

}  // namespace pt::blank
