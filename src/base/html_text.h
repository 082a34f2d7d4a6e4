// Data put into an HTML page as text: the characters that would start markup, an entity
// or end an attribute value become entities, so a name can show but never inject.
#pragma once

#include <string>
#include <string_view>

namespace pt::base {

// True when the text holds a character that EscapeHtmlText replaces (& < > " ').
bool NeedsHtmlEscape(std::string_view text);

// & < > " ' as &amp; &lt; &gt; &quot; &#39; (a value may stand in an attribute quoted either
// way); every other byte (Windows-1251 included) as it is.
std::string EscapeHtmlText(std::string_view text);

}  // namespace pt::base
