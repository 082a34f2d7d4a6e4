// Where the account panel's template comes from: a ".nfo" file beside the module, else the
// module's own resource for the screen width, else one built-in line.
#pragma once

#include <string>
#include <string_view>

namespace pt::service {

// "_800" below 1024 pixels, "_1024" below 1280, "_1280" from there on.
std::string_view InfoTemplateWidthSuffix(int screen_width);

// The resource that stands in for a missing ".nfo" file: type "template_html" with the width
// suffix, name the ".nfo" file's name with every "." as "_" (pt_Service.so: pt_Service_nfo).
std::string InfoTemplateResourceType(int screen_width);
std::string InfoTemplateResourceName(std::string_view module_path);

// The ".nfo" file beside the module (its lines, each ended by CR LF), else the resource
// above as it is; empty when the path is empty, neither is there or anything fails.
std::string ReadInfoTemplate(std::string_view module_path, int screen_width);

// The built-in template. Its "Cчет" starts with a Latin capital C, as it always has.
std::string_view GetDefaultInfoTemplate();

// ReadInfoTemplate, or the built-in template when that gives nothing but blanks.
std::string LoadInfoTemplate(std::string_view module_path, int screen_width);
// The same for this module and the current screen.
std::string LoadInfoTemplate();

}  // namespace pt::service
