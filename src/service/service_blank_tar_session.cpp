/*
 * Fills the account access record, sends it through the base session and turns the result into the
 * access state the blank's checks read. Without a tariff key nothing is sent; otherwise a zero
 * result from SendTariff counts as granted.
 */
#include "src/service/service_blank_tar_session.h"

#include "include/pt_plugin.h"
#include "src/blank/tariff_owner.h"
#include "src/plugin/tariff_record_block.h"

namespace pt::service {

namespace {

constexpr std::size_t kTimeOffset = 48;
constexpr std::size_t kModeOffset = 56;
constexpr std::size_t kPaymentTypeOffset = 60;
// A descriptor of the 4-byte area at 133: two sizes of 4 and its offset.
constexpr std::size_t kAreaSizeOffset = 109;
constexpr std::size_t kAreaLengthOffset = 113;
constexpr std::size_t kAreaPointerOffset = 117;
// The area closes the record: 133 + 4 = 137, the whole request size.
constexpr std::int32_t kAreaOffset = 133;
constexpr std::int32_t kAreaSize = 4;

}  // namespace

bool tServiceBlankTarSession::RequestAccess(std::int32_t mode, std::int32_t payment_type, double time) {
    const std::int64_t key = GetKey();
    if (blank::IsNoTariffKey(key)) {
        SetAccessState(kAccessNone);
        return false;
    }
    plugin::tTariffRecordBlock record(kAccessRequestSize);
    const base::RecordView view = record.View();
    view.SetF64(kTimeOffset, time);
    view.SetI32(kModeOffset, mode);
    view.SetI32(kPaymentTypeOffset, payment_type);
    view.SetI32(kAreaSizeOffset, kAreaSize);
    view.SetI32(kAreaLengthOffset, kAreaSize);
    view.SetI32(kAreaPointerOffset, kAreaOffset);
    view.SetI32(std::size_t(kAreaOffset), 0);
    if (SendTariff(TR_ACCOUNT_ACCESS, record.Data(), key, nullptr) == 0) {
        // Comparing with 0 rather than 1 also catches negative odd modes, whose remainder is -1.
        SetAccessState(mode % 2 != 0 ? kAccessView : kAccessActive);
        return true;
    }
    // A refused activation costs a blank its view access too: 1 becomes 0, and CanExecute then
    // reports it as not authorised.
    if (GetAccessState() != kAccessActive) SetAccessState(kAccessNone);
    return false;
}

}  // namespace pt::service
