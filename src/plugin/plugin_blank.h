// What the frame needs of a blank: the object manager loads and announces a new blank
// through it, PM_EXPAND_MACRO asks it for a value, and blank messages reach it through
// one virtual. The blank model derives its base blank from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/base/record_view.h"
#include "src/plugin/internal_class.h"

namespace pt::plugin {

class tObjectManager;

class tPluginBlank : public tInternalClass {
public:
    using tInternalClass::tInternalClass;

    // Restores the blank from the record bytes the host stored (empty for a new blank).
    virtual bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) = 0;
    // Runs once the blank is registered; `restored` when it was made from stored data.
    virtual void OnCreated(bool restored) = 0;
    // The display text of a named field; writes the typed value into `value` when given
    // (a view bounded by the room the host gave). An empty format means the default one.
    virtual std::string ExpandMacro(std::int32_t argument, const std::string& name,
                                    const base::RecordView* value, std::string_view format) = 0;
    // Replaces the cached tariff key halves; (-1, -1) makes the blank ask the host.
    virtual void SetTariffKeyCache(std::int32_t key_low, std::int32_t key_high) = 0;
    // A host blank message (0x3xxxx) addressed to this blank. Called with the result code
    // preset to 4; answers the code through `result_code` and Done as the result. A blank
    // that handles no blank message answers code 3.
    virtual bool HandleBlankMessage(std::int32_t code, void* record, std::int32_t* result_code);
    // Whether a blank message only reads the blank, so that it may run while one of the
    // blank's own operations waits for the host. None does unless the kind says so.
    virtual bool IsQuery(std::int32_t /*code*/) const { return false; }

    // The reference the host addresses this blank by; 0 while it is not registered.
    pt_handle Reference() const { return Reference_; }

private:
    friend class tObjectManager;
    pt_handle Reference_ = 0;
};

}  // namespace pt::plugin
