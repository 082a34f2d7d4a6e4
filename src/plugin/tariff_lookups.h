// Lookups the plug-in makes in the tariff subsystem on its own account (with the key of no
// blank): the currency and input zone lists, the kind of a number, and the three forms of a
// dialled number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/base/string_list.h"

namespace pt::plugin {

// Each fills the list with the names in upper case, the id as each line's object; the list
// stays empty when the subsystem does not answer.
void ReadCurrencyList(base::StringList& list);
void ReadInputZoneList(base::StringList& list);

// The kind of a number and the subsystem's text about it; -1 and the text left alone when
// unanswered.
std::int32_t RequestNumberKind(std::string_view number, std::string& text);

// form1 and form2 start as the number, form3 as the caller left it. When the number begins
// with the prefix the subsystem reports for the zone, each form is its replacement prefix
// followed by the rest of the number. False when the subsystem did not answer.
bool RequestNumberForms(std::int32_t zone_id, std::string_view number, std::string& form1, std::string& form2,
                        std::string& form3);

}  // namespace pt::plugin
