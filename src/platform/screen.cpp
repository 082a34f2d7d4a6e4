#include "src/platform/screen.h"

#include <mutex>
#include <optional>

#include "src/platform/system_screen.h"

namespace pt::platform {
namespace {

struct ScreenState {
    std::mutex mutex;
    // Set by tests and tools; until then the system answers, each time, so that a changed
    // resolution is seen.
    std::optional<ScreenMetrics> metrics;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

ScreenMetrics GetScreenMetrics() {
    ScreenState& s = State();
    std::lock_guard guard(s.mutex);
    return s.metrics ? *s.metrics : SystemScreenMetrics();
}

void SetScreenMetrics(const ScreenMetrics& metrics) {
    ScreenState& s = State();
    std::lock_guard guard(s.mutex);
    s.metrics = metrics;
}

}  // namespace pt::platform
