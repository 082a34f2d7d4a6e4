/*
 * Finds the blank that RunFormEvent holds during a step, or null when no shared form exists.
 */
#include "src/forms/form_event.h"

#include "src/blank/blank_form_binding.h"
#include "src/blank/rmt_blank.h"

namespace pt::forms {

plugin::tInternalClass* SharedFormBlank() noexcept {
    const blank::tBlankForm* form = blank::SharedBlankForm();
    return form ? form->CurrentBlank() : nullptr;
}

}  // namespace pt::forms
