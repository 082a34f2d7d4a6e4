// How many requests the exchange's fault rules failed in an order, worked out afterwards from
// the requests the plug-in sent and the moments the rules were armed: the exchange keeps no
// count, and the figures of a run must say how many faults really met a request.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/pt_host/sweep/sweep_run.h"

namespace pt::host::testing {

struct ArmedRule {
    FaultRule rule;
    std::size_t from = 0;  // the number of requests sent before it was armed
};

// As the exchange applies its rules: the first that matches a request and no longer skips
// fails it and is used up once. `unseen` is a request the exchange never saw (the host
// raised before answering), or nullptr.
std::size_t FaultsMet(const std::vector<ArmedRule>& armed, const std::vector<RequestId>& requests,
                      const RequestId* unseen);

}  // namespace pt::host::testing
