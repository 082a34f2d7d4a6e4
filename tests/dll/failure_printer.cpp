// gtest's default printer also hands every failure to OutputDebugStringA, which raises a
// debugger exception. Under the emulated Wine the suite runs in, dispatching that exception
// brings the whole program down at its first failure, so that one failing check would hide
// every other result. The default printer stays for everything else; failures are printed
// here, to the console only.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace pt::dll_testing {
namespace {

class ConsoleOnlyFailures : public ::testing::TestEventListener {
public:
    explicit ConsoleOnlyFailures(::testing::TestEventListener* printer) : printer_(printer) {}

    void OnTestProgramStart(const ::testing::UnitTest& u) override { printer_->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override { printer_->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override { printer_->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override { printer_->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    // The default printer still prints the suites' headers through the older names.
    void OnTestCaseStart(const ::testing::TestCase& s) override { printer_->OnTestCaseStart(s); }
    void OnTestCaseEnd(const ::testing::TestCase& s) override { printer_->OnTestCaseEnd(s); }
#endif
    void OnTestStart(const ::testing::TestInfo& t) override { printer_->OnTestStart(t); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (r.type() == ::testing::TestPartResult::kSuccess) return;
        std::printf("%s:%d: %s\n%s\n", r.file_name() ? r.file_name() : "unknown file", r.line_number(),
                    r.type() == ::testing::TestPartResult::kSkip ? "Skipped" : "Failure", r.message());
        std::fflush(stdout);
    }
    void OnTestEnd(const ::testing::TestInfo& t) override { printer_->OnTestEnd(t); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override { printer_->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override { printer_->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override { printer_->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

private:
    std::unique_ptr<::testing::TestEventListener> printer_;
};

// Before main: gtest keeps the printer it made when the program started.
const bool kInstalled = [] {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (printer != nullptr) listeners.Append(new ConsoleOnlyFailures(printer));
    return true;
}();

}  // namespace
}  // namespace pt::dll_testing
