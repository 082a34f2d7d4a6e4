// Key names of the `key` step (key_names.h).
#include "tools/pt-host/scenario/key_names.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "src/forms/custom_mtf_form.h"

namespace pt::host {

namespace {

// Turns the key names of a scenario into key codes and lists the names that can be used. The table
// holds the keys with names of their own, while KeyByName works out letters, digits and function
// keys from the text. NamedKeys shows those as ranges written by hand, so a change to the rules in
// one must be made in the other.
const std::map<std::string, ui::Key>& Names() {
    static const std::map<std::string, ui::Key> kNames{
        {"Enter", ui::keys::kReturn}, {"Return", ui::keys::kReturn}, {"Tab", ui::keys::kTab},
        {"Escape", ui::keys::kEscape}, {"Esc", ui::keys::kEscape}, {"Space", ui::keys::kSpace},
        {"Back", ui::keys::kBack}, {"Backspace", ui::keys::kBack}, {"Up", ui::keys::kUp},
        {"Down", ui::keys::kDown}, {"Left", ui::keys::kLeft}, {"Right", ui::keys::kRight},
        {"Home", ui::keys::kHome}, {"End", ui::keys::kEnd}, {"PgUp", ui::keys::kPrior},
        {"PgDn", ui::keys::kNext}, {"Insert", ui::keys::kInsert}, {"Delete", ui::keys::kDelete},
        {"Apps", ui::keys::kApps}, {"Pause", ui::keys::kPause}, {"Alt", ui::keys::kMenu}};
    return kNames;
}

}  // namespace

std::optional<ui::Key> KeyByName(const std::string& name) {
    if (const auto found = Names().find(name); found != Names().end()) return found->second;
    // Case is folded, so "a" and "A" give the same key, and "F" alone is the letter. The cast
    // matters because isalnum is undefined for negative char values.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return ui::Key(std::toupper(static_cast<unsigned char>(name[0])));
    // The digit test keeps out texts such as "F 5", since atoi skips spaces.
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::atoi(name.c_str() + 1);
        // "F5" gives kF1 + 4; "F0" and "F25" fall through to no key.
        if (n >= 1 && n <= 24) return ui::Key(ui::keys::kF1 + n - 1);
    }
    return std::nullopt;
}

std::vector<KeyName> NamedKeys() {
    std::vector<KeyName> keys;
    // The map is sorted by name, and aliases such as Esc and Escape are listed separately.
    for (const auto& [name, key] : Names()) keys.push_back({name, key});
    keys.push_back({"A..Z", ui::Key('A'), ui::Key('Z')});
    keys.push_back({"0..9", ui::Key('0'), ui::Key('9')});
    keys.push_back({"F1..F24", ui::keys::kF1, ui::keys::kF24});
    return keys;
}

// The `window_message` step searches this list before it tries the text as a number.
const std::vector<WindowMessageName>& WindowMessageNames() {
    static const std::vector<WindowMessageName> kNames{
        {"WM_NEXTPAGE", forms::WM_NEXTPAGE, "wparam 0: the next tab of the pages, else the previous one"}};
    return kNames;
}

}  // namespace pt::host
