// The services of an order whose close the tariff subsystem did not accept when their call
// ended, was changed or was superseded. The side is free for the next connection at once, but
// the subsystem still holds the service open: it is kept here, with what its close said, until
// the order settles and the close is sent again, so no settled order leaves a service open
// and the close charges exactly what it would have charged the first time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"

namespace pt::service {

class tRefusedCloses {
public:
    void Keep(std::unique_ptr<blank::tBlankTarService> service, std::int32_t duration, std::string notes,
              std::int32_t code);
    // Sends each kept close again, oldest first, and forgets the accepted ones; stops at the
    // first refused one. Whether none is left.
    bool CloseAgain();
    bool Empty() const { return Kept.empty(); }

private:
    struct tClose {
        std::unique_ptr<blank::tBlankTarService> Service;
        std::int32_t Duration;
        std::string Notes;
        std::int32_t Code;
    };
    std::vector<tClose> Kept;
};

}  // namespace pt::service
