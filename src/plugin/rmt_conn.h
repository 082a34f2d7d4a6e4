// The plug-in's stand-in for one connection of the host; every accessor asks the host.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"
#include "src/plugin/internal_class.h"

namespace pt::plugin {

class tRMTConn : public tInternalClass {
public:
    explicit tRMTConn(pt_handle handle) : tInternalClass(handle) {}

    std::int32_t GetState();  // HR_CONN_GET_STATE (-1)
    // 1: less than the warning time of the allowed talk time is left; 0: not.
    void SetTimeWarning(std::int32_t warn);
    bool Release();
};

}  // namespace pt::plugin
