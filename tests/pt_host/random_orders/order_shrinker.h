// Makes a failing generated order smaller while it still fails: drops the opening's host
// fault, then runs of steps and single steps, as long as a budget of plays allows. What is
// left shows the fault with the fewest steps the search found, not the fewest there are.
#pragma once

#include <functional>

#include "tests/pt_host/random_orders/random_order.h"

namespace pt::host::testing {

RandomOrder Shrink(const RandomOrder& failing, const std::function<bool(const RandomOrder&)>& fails, int budget);

}  // namespace pt::host::testing
