// What a tariff service or the tariff session needs of the blank it works for: the blank's
// key in the tariff subsystem and the blank's own view of its tariff error, input zone and
// local number. The base blank answers these; a test or a later blank kind can too.
#pragma once

#include <cstdint>
#include <string>

namespace pt::blank {

class tTariffOwner {
public:
    // The blank's TariffKey (bits 0-31 id, bits 32-35 base index); both halves -1 when the
    // host does not know it.
    virtual std::int64_t OwnerTariffKey() = 0;
    virtual std::int32_t OwnerTariffErrorCode() = 0;
    virtual std::int32_t OwnerInputZoneId() = 0;
    virtual std::string OwnerLocalNumber() = 0;

protected:
    ~tTariffOwner() = default;
};

// A key whose id and base index both read as none (-1): the blank has no entry in the
// tariff subsystem, so nothing is asked about it. Bits 36-63 play no part, as in every
// reading of a key.
bool IsNoTariffKey(std::int64_t key);

}  // namespace pt::blank
