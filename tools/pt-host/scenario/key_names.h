// The key names a scenario's `key` step takes ("Enter", "F5", "Pause", "A", ...) and the
// window message names of `window_message`, and the lists of them for the reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/keys.h"

namespace pt::host {

// A named key, a letter or digit, or F1..F24; nullopt for anything else.
std::optional<ui::Key> KeyByName(const std::string& name);

struct KeyName {
    std::string name;
    ui::Key key;
    ui::Key last = 0;  // a range of keys: the last one
};
// Every name with its virtual key code, the letters, digits and F-keys summed up as ranges.
std::vector<KeyName> NamedKeys();

struct WindowMessageName {
    std::string name;
    std::uint32_t message;
    std::string meaning;
};
const std::vector<WindowMessageName>& WindowMessageNames();

}  // namespace pt::host
