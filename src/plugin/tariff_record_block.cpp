/*
 * Allocates the block zeroed, then has InitTariffRecord write its length into Size.
 */
#include "src/plugin/tariff_record_block.h"

#include "src/plugin/tariff_record.h"

namespace pt::plugin {

tTariffRecordBlock::tTariffRecordBlock(std::size_t size) : bytes_(size, 0) {
    InitTariffRecord(bytes_.data(), std::uint32_t(size));
}

}  // namespace pt::plugin
