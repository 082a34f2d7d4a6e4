/*
 * Passes the class-level macro help request on to tRMTBlank's static function.
 */
#include "src/blank/blank_class_object.h"

#include "src/blank/rmt_blank.h"

namespace pt::blank {

std::string tRMTBlankClass::GetMacroHelp(std::int32_t argument) const { return tRMTBlank::GetMacroHelp(argument); }

}  // namespace pt::blank
