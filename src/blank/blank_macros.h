// Texts about a blank for the host's templates: the history as the HISTORY field shows it.
#pragma once

#include <string>

#include "src/blank/blank_history.h"

namespace pt::blank {

// For each entry in order: a date line "DD MMMM YYYY" when its day differs from the
// previous entry's (and before the first), then "  HH:NN:SS " followed by its text; every
// line ends with CR LF. An empty history gives an empty text.
std::string RenderHistory(const tBlankHistory& history);

}  // namespace pt::blank
