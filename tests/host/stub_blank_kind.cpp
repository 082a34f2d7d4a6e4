/*
 * Supplies a blank kind that does no work and swaps it into the plug-in's shared descriptor for
 * the length of a scope. ScopedBlankKind copies the five descriptor fields, registers the given
 * class with null for the form class and the three hooks, and on destruction registers the copied
 * five again. Since all scopes share one descriptor, nested ones must end in reverse order of
 * creation.
 */
#include "tests/host/stub_blank_kind.h"

#include "src/base/cp1251_literal.h"
#include "src/plugin/plugin_blank.h"

namespace pt::testing {

namespace {

class StubBlank : public plugin::tPluginBlank {
public:
    using plugin::tPluginBlank::tPluginBlank;
    bool LoadData(std::span<const std::uint8_t>, std::int32_t*) override { return true; }
    void OnCreated(bool) override {}
    std::string ExpandMacro(std::int32_t, const std::string&, const base::RecordView*, std::string_view) override {
        return {};
    }
    void SetTariffKeyCache(std::int32_t, std::int32_t) override {}
};

}  // namespace

const StubBlankClass& StubBlankClass::Instance() {
    static const StubBlankClass instance;
    return instance;
}

const char* StubBlankClass::GetTypeName() const {
    // Static storage keeps the returned pointer valid after the call.
    static constexpr auto kName = "Служебный"_w1251;
    return kName.data();
}

std::unique_ptr<plugin::tPluginBlank> StubBlankClass::Create(pt_handle handle, pt_handle, std::int32_t,
                                                             std::int32_t) const {
    return std::make_unique<StubBlank>(handle);
}

ScopedBlankKind::ScopedBlankKind(const plugin::tBlankClass& blank_class)
    : previous_blank_class_(plugin::PluginDescriptor.BlankClass),
      previous_form_class_(plugin::PluginDescriptor.FormClass),
      previous_init_hook_(plugin::PluginDescriptor.InitHook),
      previous_message_handler_(plugin::PluginDescriptor.MessageHandler),
      previous_finalize_hook_(plugin::PluginDescriptor.FinalizeHook) {
    // The class is registered by address, so it must outlive this scope.
    plugin::RegisterPlugin(&blank_class, nullptr, nullptr, nullptr, nullptr);
}

ScopedBlankKind::~ScopedBlankKind() {
    plugin::RegisterPlugin(previous_blank_class_, previous_form_class_, previous_init_hook_,
                           previous_message_handler_, previous_finalize_hook_);
}

}  // namespace pt::testing
