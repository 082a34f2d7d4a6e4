// Plays a generated order on the real plug-in in-process against the embedded exchange (the
// failing-host sweep's run), then checks what must hold after any order (order_checks.h).
// Host events go as the host sends them; the operator's steps go to the form as a user's
// input through the automation on the headless backend; faults are the exchange's fault
// rules, armed at their step for the next matching requests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/plugin/shared_form.h"
#include "tests/pt_host/random_orders/random_order.h"

namespace pt::host::testing {

struct PlayedOrder {
    std::vector<std::string> broken;  // the rules the order broke, empty when all held
    std::vector<RequestId> requests;  // every request the plug-in sent, in order
    std::string text;                 // the blank's record text at the end
    std::string notes;                // the notes it carries then
    std::string host_status;          // the host's order then: open, archived, annulled, ...
    std::size_t faults_armed = 0;     // fault steps, counted once per request they may fail
    std::size_t faults_met = 0;       // requests the exchange failed for them
    std::size_t retries = 0;
    std::size_t retries_after_failure = 0;  // of a command that had answered false
    std::size_t operator_steps = 0;         // taken at the form
    std::size_t operator_not_allowed = 0;   // the form did not allow them then
    bool host_fault_met = false;            // the opening's raise or edge reply happened
};

// The form is headless unless another form class is given.
PlayedOrder PlayOrder(const RandomOrder& order, const plugin::tFormClass* form_class = nullptr);

}  // namespace pt::host::testing
