// The reference a tester writes scenarios from, printed by pt-host: the controls of the
// plug-in's forms with their kinds and the keys a `field` check reads (`pt-host form`), and
// the key names, shift states and window messages of the operator's steps (`pt-host keys`).
#pragma once

#include <ostream>

namespace pt::host {

// Starts the linked-in plug-in to list its forms as they are made.
void PrintFormReference(std::ostream& out);
void PrintKeyReference(std::ostream& out);

}  // namespace pt::host
