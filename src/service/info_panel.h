// The account panel page: a template with its placeholders replaced by values.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "src/service/info_field_value.h"

namespace pt::base {
class StringList;
}

namespace pt::service {

// The value of one placeholder (name as written, format between its brackets).
using tInfoValueLookup = std::function<tInfoFieldValue(std::string_view name, std::string_view format)>;

// The page: the template's own text copied as it is and every placeholder (info_placeholder.h)
// replaced by the Html of its value; a lookup that throws gives an empty value. `values` is
// replaced by one line name=Text per placeholder name (letter case aside), holding the
// last value that name got; a name whose last value was empty has no line.
std::string FillInfoTemplate(std::string_view text, const tInfoValueLookup& lookup, base::StringList& values);

// The page from values kept earlier (a blank loaded from its record text, with no tariff
// session to ask): every placeholder is replaced by the stored value of its name, escaped
// as a whole, unformatted; a name without a line gives an empty value.
std::string FillInfoTemplateFromValues(std::string_view text, const base::StringList& values);

}  // namespace pt::service
