// A tariff record the plug-in builds: its own zero-filled block with Size set, freed when it
// goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/base/record_view.h"

namespace pt::plugin {

class tTariffRecordBlock {
public:
    explicit tTariffRecordBlock(std::size_t size);

    base::RecordView View() { return base::RecordView(bytes_.data(), bytes_.size()); }
    void* Data() { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pt::plugin
