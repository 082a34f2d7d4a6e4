// The two figures a host cares about: the whole life of the module in a fresh process
// (load, initialise, finalise; then unloaded, which must not crash), and one idle tick of
// a blank. The figures are shown, not judged: the goal is printed beside them.
#include <chrono>
#include <cstdio>

#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

using Clock = std::chrono::steady_clock;

// The goal set for this plug-in; other modules are shown against it too.
constexpr double kLifeGoalMs = 20.0;
constexpr int kTicks = 1000;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Ms(double ms, const char* format = "%.2f") {
    char text[32];
    std::snprintf(text, sizeof text, format, ms);
    return text;
}

}  // namespace

std::string LoadTimeCheck(CheckContext& context) {
    context.Step("loading the module");
    auto start = Clock::now();
    std::unique_ptr<ModuleUnderTest> module = ModuleUnderTest::Load(context.ModulePath());
    const double load = MillisecondsSince(start);
    context.Require(module != nullptr, "the module cannot be loaded");
    ModuleUnderTest& loaded = *module;
    context.AdoptModule(std::move(module));

    context.Step("PT_Initialize");
    start = Clock::now();
    const ModuleStart started = loaded.Initialize();
    const double initialise = MillisecondsSince(start);
    context.Require(started.ok && started.code == RC_OK, "PT_Initialize answered " +
                                                             std::to_string(started.ok ? 1 : 0) + ", code " +
                                                             std::to_string(started.code));
    context.Step("PT_Finalize");
    start = Clock::now();
    const ModuleAnswer finalised = loaded.Finalize();
    const double finalise = MillisecondsSince(start);
    context.Require(finalised.done && finalised.code == RC_OK, "PT_Finalize answered " + Describe(finalised));

    context.Step("unloading the module");
    context.ReleaseModule().reset();
    const double total = load + initialise + finalise;
    return "load " + Ms(load) + " + initialise " + Ms(initialise) + " + finalise " + Ms(finalise) + " = " +
           Ms(total) + " ms (goal under " + Ms(kLifeGoalMs, "%.0f") + " ms: " + (total < kLifeGoalMs ? "met" : "NOT met") +
           "); unloaded";
}

std::string TickTimeCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    context.Step("the first PM_TICK");
    auto start = Clock::now();
    context.Expect(context.SendWithoutRecord(blank, PM_TICK), true, RC_OK, "the first PM_TICK");
    const double first = MillisecondsSince(start);

    context.Step(std::to_string(kTicks) + " more PM_TICK");
    start = Clock::now();
    for (int i = 0; i < kTicks; ++i) {
        const ModuleAnswer answer = context.SendWithoutRecord(blank, PM_TICK);
        if (!answer.done || answer.code != RC_OK) context.Expect(answer, true, RC_OK, "PM_TICK");
    }
    const double each = MillisecondsSince(start) / kTicks;
    constexpr double kMicroseconds = 1000.0;
    context.DestroyBlank(blank);
    context.Stop();
    return "first " + Ms(first * kMicroseconds, "%.1f") + " µs, then " + Ms(each * kMicroseconds, "%.2f") +
           " µs each (mean of " + std::to_string(kTicks) + ")";
}

}  // namespace pt::host
