#include "src/platform/fp_boundary.h"

namespace pt::platform {

namespace {

// The innermost boundary of this thread. The environment belongs to the thread, and so does
// the chain of boundaries that keeps its host's parts.
thread_local FpBoundary* Innermost = nullptr;

}  // namespace

FpBoundary::FpBoundary() noexcept : outer_(Innermost) {
    SaveFpEnvironment(host_);
    LoadDefaultFpEnvironment();
    Innermost = this;
}

FpBoundary::~FpBoundary() {
    Innermost = outer_;
    LoadFpEnvironment(host_);
}

HostFpTurn::HostFpTurn() noexcept : turned_(Innermost != nullptr) {
    if (!turned_) return;
    SaveFpEnvironment(plugin_);
    LoadFpEnvironment(Innermost->Host());
}

HostFpTurn::~HostFpTurn() {
    if (turned_) LoadFpEnvironment(plugin_);
}

}  // namespace pt::platform
