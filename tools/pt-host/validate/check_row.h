// One line of the validation table.
#pragma once

#include <string>

namespace pt::host {

enum class CheckStatus { Pass, Fail, Skip };

struct CheckRow {
    std::string name;
    std::string title;
    CheckStatus status = CheckStatus::Skip;
    std::string text;  // the figure of a pass, the reason of a failure or skip
};

}  // namespace pt::host
