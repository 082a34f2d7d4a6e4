/*
 * Tells an absent tariff key by unpacking it and requiring both halves to read as none.
 */
#include "src/blank/tariff_owner.h"

#include "src/plugin/tariff_record.h"

namespace pt::blank {

bool IsNoTariffKey(std::int64_t key) {
    std::int32_t id = 0;
    std::int32_t base_index = 0;
    plugin::UnpackTariffKey(key, id, base_index);
    return id == -1 && base_index == plugin::kNoBaseIndex;
}

}  // namespace pt::blank
