/*
 * Calls the work directly, so 0 is the one possible answer.
 */
#include "src/platform/structured_exception_guard.h"

namespace pt::platform {

std::uint32_t CallGuarded(void (*work)(void* context), void* context) {
    work(context);
    return 0;
}

}  // namespace pt::platform
