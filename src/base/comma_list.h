// Comma lists: the one-line list form used for phone lists, service notes, caches and
// list values of the translation file.
//
// Reading: characters with codes 1 to 32 before an item are skipped. An item that begins
// with a double quote runs to the matching double quote, two double quotes inside standing
// for one; a quote that never closes runs to the end of the text. Any other item ends at the
// next comma or the next character with a code of 32 or less, so blanks separate items too.
// After an item, characters with codes 1 to 32 are skipped and one comma is consumed; a comma
// that is the last character of the text adds an empty item (a comma followed only by blanks
// does not).
// An empty text, or one of blanks only, gives no items. A zero byte ends the text.
//
// Writing joins the items with commas; an item holding a character with code 1 to 32, a
// double quote or a comma is enclosed in double quotes with inner quotes doubled. A list of
// exactly one empty item is written as two double quotes (so that it reads back as one
// item); an empty list is written as an empty text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pt::base {

std::vector<std::string> ReadCommaList(std::string_view text);
std::string WriteCommaList(const std::vector<std::string>& items);

// Index of the first item equal to `item` regardless of letter case, or -1.
int FindCommaItem(const std::vector<std::string>& items, std::string_view item);

}  // namespace pt::base
