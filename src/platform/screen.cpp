#include "src/platform/screen.h"

#include <mutex>

namespace pt::platform {
namespace {

struct ScreenState {
    std::mutex mutex;
    ScreenMetrics metrics;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

ScreenMetrics GetScreenMetrics() {
    ScreenState& s = State();
    std::lock_guard guard(s.mutex);
    return s.metrics;
}

void SetScreenMetrics(const ScreenMetrics& metrics) {
    ScreenState& s = State();
    std::lock_guard guard(s.mutex);
    s.metrics = metrics;
}

}  // namespace pt::platform
