// A file log whose file name is a date-time pattern, worked out afresh for every line: a new
// file each hour, a new folder each day.
#pragma once

#include <string>

#include "src/support/file_log.h"

namespace pt::support {

class tTimeSeparatedFileLog : public tFileLog {
public:
    // Quoted parts of the pattern are literal text.
    explicit tTimeSeparatedFileLog(std::string pattern);

    // The pattern filled with the local date and time, its folder created; empty when the
    // folder cannot be made.
    std::string GetFileName() override;

protected:
    std::string NamePattern;
};

}  // namespace pt::support
