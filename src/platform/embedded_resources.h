// The module's embedded resources (form layouts, HTML templates), generated from
// resources/<TYPE>/<NAME> at build time. The table ends with an entry whose type is null.
#pragma once

#include <cstddef>

namespace pt::platform {

struct EmbeddedResource {
    const char* type;
    const char* name;
    const char* data;
    std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];

}  // namespace pt::platform
