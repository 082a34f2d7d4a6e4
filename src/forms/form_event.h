// A form event is a boundary: what fails inside it is logged and goes no further, since
// nothing above an event could handle it; the form stays as the step left it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "src/support/log.h"

namespace pt::forms {

template <class Step>
void RunFormEvent(std::string_view name, Step&& step) noexcept {
    try {
        try {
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
