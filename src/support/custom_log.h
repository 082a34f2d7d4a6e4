// Base of the log classes: a line is written whole under the log's own lock, so lines of
// different threads never interleave.
#pragma once

#include <string_view>

#include "src/platform/recursive_lock.h"

namespace pt::support {

class tCustomLog {
public:
    tCustomLog() = default;
    tCustomLog(const tCustomLog&) = delete;
    tCustomLog& operator=(const tCustomLog&) = delete;
    virtual ~tCustomLog() = default;

    virtual bool WriteLine(std::string_view text) = 0;

protected:
    platform::RecursiveLock Lock;
};

}  // namespace pt::support
