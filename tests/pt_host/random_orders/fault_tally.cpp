/*
 * Replays the sent requests in order against copies of the armed rules: FaultsMet adds a rule once
 * its `from` is reached, so `armed` must be sorted by it, and Apply counts down skip and times.
 */
#include "tests/pt_host/random_orders/fault_tally.h"

namespace pt::host::testing {

namespace {

bool Matches(const FaultRule& rule, const RequestId& request) {
    // A zero code matches any request.
    if (rule.code != 0 && rule.code != request.code) return false;
    return rule.sub_request == 0 || (request.code == HR_TARIFF_REQUEST && rule.sub_request == request.sub_request);
}

// True when one of the live rules failed the request.
bool Apply(std::vector<FaultRule>& live, const RequestId& request) {
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (!Matches(*it, request)) continue;
        // A skipping rule lets later rules try the same request.
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        // A rule armed with times 0 is never used up.
        if (it->times > 0 && --it->times == 0) live.erase(it);
        return true;
    }
    return false;
}

}  // namespace

std::size_t FaultsMet(const std::vector<ArmedRule>& armed, const std::vector<RequestId>& requests,
                      const RequestId* unseen) {
    std::vector<FaultRule> live;
    std::size_t next = 0;
    std::size_t met = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        while (next < armed.size() && armed[next].from <= i) live.push_back(armed[next++].rule);
        if (unseen && requests[i] == *unseen) continue;
        if (Apply(live, requests[i])) ++met;
    }
    return met;
}

}  // namespace pt::host::testing
