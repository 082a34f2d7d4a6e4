// The class object of a blank kind derived from tRMTBlank: the class-level operations the
// frame asks without an instance, with the base answers every kind shares, and the virtual
// constructor. A kind supplies its payment type, type name, description of stored data and
// constructor:
//
//     std::unique_ptr<plugin::tPluginBlank> Create(...) const override {
//         return std::make_unique<tServiceMTF>(*this, handle, session_handle, key_low, key_high);
//     }
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "src/plugin/blank_class.h"

namespace pt::blank {

class tRMTBlankClass : public plugin::tBlankClass {
public:
    // GetPaymentCodes: the frame's base answer, one code (payment type x 100 + 1000).
    // GetTypeOption: -1.
    // The base macro help (tRMTBlank::GetMacroHelp); a kind replaces the whole text.
    std::string GetMacroHelp(std::int32_t argument) const override;
};

}  // namespace pt::blank
