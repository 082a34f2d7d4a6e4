// A form event is a boundary: what fails inside it is logged and goes no further, since
// nothing above an event could handle it; the form stays as the step left it. It is also
// an operation on the blank the shared form shows: that blank lives until the event ends
// (src/plugin/object_lifetime.h).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "src/plugin/internal_class.h"
#include "src/plugin/object_lifetime.h"
#include "src/support/log.h"

namespace pt::forms {

// The blank the shared blank form is bound to, or nil.
plugin::tInternalClass* SharedFormBlank() noexcept;

template <class Step>
void RunFormEvent(std::string_view name, Step&& step) noexcept {
    try {
        try {
            plugin::tOperationScope operation(SharedFormBlank());
            step();
        } catch (const std::exception& e) {
            support::Log(std::string(name) + ": " + e.what());
        } catch (...) {
            support::Log(std::string(name) + ": unknown error");
        }
    } catch (...) {
        // The log itself failed; the event still ends here.
    }
}

}  // namespace pt::forms
