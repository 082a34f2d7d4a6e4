// Checks of the module's life: a second start in the same process, what the start tells
// the host, and the objects the host leaves behind at finalise.
#include <cstring>

#include "src/base/win1251.h"
#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

// The type name is a zero-terminated text; a longer one is taken as unterminated.
constexpr std::size_t kLongestTypeName = 256;

constexpr std::size_t kDataRecordSize = 14;

// A blank message that any live blank answers with success and a gone one with code 4.
ModuleAnswer AskForData(CheckContext& context, pt_handle reference) {
    GuardedRecord record(kDataRecordSize);
    return context.Send(reference, PM_GET_BLANK_DATA, record);
}

std::string TypeNameOf(CheckContext& context, const ModuleStart& start) {
    context.Require(start.type_name != nullptr, "PT_Initialize gave no type name");
    const std::size_t length = ::strnlen(start.type_name, kLongestTypeName + 1);
    context.Require(length <= kLongestTypeName, "the type name is not terminated within 256 characters");
    return std::string(start.type_name, length);
}

}  // namespace

std::string RestartCheck(CheckContext& context) {
    const ModuleStart first = context.Start();
    context.Step("a blank in the first run");
    context.DestroyBlank(context.CreateBlank());
    context.Stop();

    const ModuleStart second = context.Start();
    context.Require(second.payment_type == first.payment_type,
                    "the second start gave payment type " + std::to_string(second.payment_type) + ", the first " +
                        std::to_string(first.payment_type));
    context.Step("a blank in the second run");
    context.DestroyBlank(context.CreateBlank());
    context.Stop();
    return "both runs started, made a blank and stopped with code 0";
}

std::string TypeCheck(CheckContext& context) {
    const ModuleStart start = context.Start();
    context.Require(start.payment_type > 0,
                    "payment type " + std::to_string(start.payment_type) + " is not a payment type number");
    const std::string name = TypeNameOf(context, start);
    context.Require(!name.empty(), "the type name is empty");
    context.Stop();
    return std::to_string(start.payment_type) + ", \"" + base::Cp1251ToUtf8(name) + "\"";
}

std::string ObjectsLeftCheck(CheckContext& context) {
    context.Start();
    context.Step("two blanks made, the first destroyed");
    const pt_handle destroyed = context.CreateBlank();
    const pt_handle left = context.CreateBlank();
    context.DestroyBlank(destroyed);
    context.Expect(AskForData(context, destroyed), false, RC_NO_OBJECT, "a destroyed blank asked for its data");
    context.Expect(context.SendWithoutRecord(destroyed, PM_DESTROY_OBJECT), false, RC_OK,
                   "PM_DESTROY_OBJECT of a destroyed blank");
    context.Step("finalise with one blank left");
    context.Stop();
    context.Start();
    context.Step("the blank left at finalise, after a new start");
    context.Expect(AskForData(context, left), false, RC_NO_OBJECT, "the blank left at finalise asked for its data");
    context.Stop();
    return "destroyed blank gone at once; 1 blank left at finalise freed by it";
}

}  // namespace pt::host
