// Reading a blank's record text as a host does: its name=value lines, and the texts of its
// history entries (the "H.n" lines of entries, stamp dropped), in the order of n: the
// entries' order by their stamps.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pt::host {

std::map<std::string, std::string> RecordLines(std::string_view text);
std::vector<std::string> HistoryTexts(std::string_view text);

}  // namespace pt::host
