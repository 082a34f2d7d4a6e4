/*
 * Queues services whose close was refused and repeats those closes in the order they came.
 */
#include "src/service/refused_closes.h"

#include <utility>

namespace pt::service {

void tRefusedCloses::Keep(std::unique_ptr<blank::tBlankTarService> service, std::int32_t duration,
                          std::string notes, std::int32_t code) {
    // A null service is dropped here, which lets CloseAgain dereference each entry unchecked.
    if (service) Kept.push_back({std::move(service), duration, std::move(notes), code});
}

bool tRefusedCloses::CloseAgain() {
    while (!Kept.empty()) {
        tClose& close = Kept.front();
        if (!close.Service->Close(close.Duration, close.Code, 0, close.Notes)) return false;
        // Erasing destroys the service and leaves the reference above dangling.
        Kept.erase(Kept.begin());
    }
    return true;
}

}  // namespace pt::service
