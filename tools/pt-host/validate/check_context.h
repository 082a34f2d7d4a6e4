// What a check uses inside its child process: the module (loaded on first use and left
// loaded when the check ends, so that only the check that times the unload unloads it),
// the steps it reports as it goes, so that a crash or hang is placed, and the requirements
// that end it with a reason. Sending through it also requires what every message must keep:
// nothing written behind Size, and the record's header agreeing with the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/platform/child_process.h"
#include "tools/pt-host/validate/guarded_record.h"
#include "tools/pt-host/validate/module_under_test.h"

namespace pt::host {

class CheckFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CheckContext {
public:
    CheckContext(std::string module_path, platform::ChildWriter write);
    ~CheckContext();
    CheckContext(const CheckContext&) = delete;
    CheckContext& operator=(const CheckContext&) = delete;

    const std::string& ModulePath() const { return module_path_; }
    void Step(std::string_view what);
    // Ends the check with the reason when the condition does not hold.
    void Require(bool condition, std::string_view reason) const;

    ModuleUnderTest& Module();
    // Hands the loaded module over (to a check that unloads it itself).
    void AdoptModule(std::unique_ptr<ModuleUnderTest> module);
    std::unique_ptr<ModuleUnderTest> ReleaseModule();

    // PT_Initialize, required to succeed with code 0.
    ModuleStart Start();
    // PT_Finalize, required to succeed with code 0.
    void Stop();
    ModuleAnswer Send(pt_handle handle, std::int32_t code, GuardedRecord& record);
    ModuleAnswer SendWithoutRecord(pt_handle handle, std::int32_t code);
    // Requires the answer to be exactly this.
    void Expect(const ModuleAnswer& answer, bool done, std::int32_t code, std::string_view what) const;

    // PM_CREATE_BLANK with the stored data (none when empty); required to succeed.
    pt_handle CreateBlank(std::string_view data = {});
    // PM_CREATE_BLANK as sent, answered as the module answers.
    ModuleAnswer TryCreateBlank(std::string_view data, pt_handle& reference);
    // PM_DESTROY_OBJECT, required to find the blank.
    void DestroyBlank(pt_handle reference);
    // PM_GET_BLANK_DATA with ample room; required to succeed.
    std::string BlankData(pt_handle reference);

private:
    void CheckRecordKept(const GuardedRecord& record, const ModuleAnswer& answer, std::int32_t code) const;

    std::string module_path_;
    platform::ChildWriter write_;
    std::string step_;
    std::unique_ptr<ModuleUnderTest> module_;
};

// "Done 1, code 0": an answer as the table shows it.
std::string Describe(const ModuleAnswer& answer);
// "0x30043": a message code as the table shows it.
std::string CodeText(std::int32_t code);

}  // namespace pt::host
