// A minimal blank kind for suites that need one registered (PT_Initialize refuses to start
// without a blank class): payment type 8, type name "Служебный"; its blanks load any data
// and answer no blank message. ScopedBlankKind registers a kind for one scope and puts the
// previous registration back afterwards.
#pragma once

#include "src/plugin/blank_class.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::testing {

class StubBlankClass : public plugin::tBlankClass {
public:
    static const StubBlankClass& Instance();

    std::int32_t GetPaymentTypeId() const override { return 8; }
    const char* GetTypeName() const override;
    std::string GetMacroHelp(std::int32_t) const override { return {}; }
    std::string DescribeData(std::span<const std::uint8_t>) const override { return {}; }
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override;
};

class ScopedBlankKind {
public:
    explicit ScopedBlankKind(const plugin::tBlankClass& blank_class = StubBlankClass::Instance());
    ~ScopedBlankKind();
    ScopedBlankKind(const ScopedBlankKind&) = delete;
    ScopedBlankKind& operator=(const ScopedBlankKind&) = delete;

private:
    const plugin::tBlankClass* previous_blank_class_;
    const plugin::tFormClass* previous_form_class_;
    plugin::tInitHook previous_init_hook_;
    plugin::tMessageHandler previous_message_handler_;
    plugin::tFinalizeHook previous_finalize_hook_;
};

}  // namespace pt::testing
