// What the embedded exchange does with each request and tariff sub-request, in words, for
// `pt-host exchange`: the state it answers from and the state it changes, by the keys a
// scenario sets and expects (`pt-host defaults`).
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {

struct ExchangeBehaviour {
    Direction direction;  // Request or Tariff
    std::int32_t code;
    std::string_view answer;
};

const std::vector<ExchangeBehaviour>& ExchangeBehaviours();
void PrintExchangeReference(std::ostream& out);

}  // namespace pt::host
