// The class object of one blank kind: what the frame asks of a kind without an instance
// (payment type, type name, payment codes, macro help, type option, description of stored
// data) and the virtual constructor through which the frame makes its blanks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "include/pt_plugin.h"

namespace pt::plugin {

class tPluginBlank;

class tBlankClass {
public:
    virtual ~tBlankClass() = default;

    virtual std::int32_t GetPaymentTypeId() const = 0;
    // The kind's display name: static zero-terminated Windows-1251 bytes, handed to the host
    // as they are.
    virtual const char* GetTypeName() const = 0;
    // Fills `codes` (the caller's room) with the kind's payment codes as far as they fit and
    // sets `count` to the number of codes the kind has; true only when all of them fitted.
    // The default kind has one code: payment type x 100 + 1000.
    virtual bool GetPaymentCodes(std::span<std::int32_t> codes, std::int32_t& count) const;
    virtual std::string GetMacroHelp(std::int32_t argument) const = 0;
    virtual std::int32_t GetTypeOption() const { return -1; }
    // One line about a stored blank record; `data` is empty when the host sent none.
    virtual std::string DescribeData(std::span<const std::uint8_t> data) const = 0;
    // The virtual constructor. `handle` is 0 for a blank without a host counterpart.
    virtual std::unique_ptr<tPluginBlank> Create(pt_handle handle, pt_handle session_handle,
                                                 std::int32_t key_low, std::int32_t key_high) const = 0;
};

// The payment code the host knows a payment type by.
constexpr std::int32_t PaymentCodeOf(std::int32_t payment_type) { return payment_type * 100 + 1000; }

}  // namespace pt::plugin
