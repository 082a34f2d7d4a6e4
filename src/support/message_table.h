// The message table: 100 numbered interface texts (indexes 1 to 100) with built-in
// defaults, replaceable from the translation file. Module-level; it holds its defaults from
// the first use on.
#pragma once

#include <string>
#include <string_view>

namespace pt::support {

inline constexpr int kMessageCount = 100;

// The current text of `index`; empty for an index outside 1..100.
const std::string& MessageText(int index);
// Replaces the text of `index`; an index outside 1..100 is ignored.
void SetMessageText(int index, std::string text);

// The built-in text of `index` (empty for unlisted indexes and outside 1..100).
std::string_view DefaultMessageText(int index);

// Every text back to its built-in default (library load).
void ResetMessageTable();
// Every text emptied (library unload).
void ReleaseMessageTable();

}  // namespace pt::support
