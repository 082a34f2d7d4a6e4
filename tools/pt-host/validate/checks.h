// The checks a module is put through, each run on its own in a child process. A check
// returns the figure it shows in the table, or ends with CheckFailed and its reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/pt-host/validate/check_context.h"

namespace pt::host {

using CheckFunction = std::string (*)(CheckContext& context);

struct CheckDefinition {
    std::string_view name;   // short id, as the table and PT_FAULT of the faulty test module name it
    std::string_view title;  // what is checked, for the table
    CheckFunction run;
};

// Every check after the exports, in the order the table shows them.
const std::vector<CheckDefinition>& AllChecks();

std::string RestartCheck(CheckContext& context);
std::string TypeCheck(CheckContext& context);
std::string PaymentCodesCheck(CheckContext& context);
std::string MacroHelpCheck(CheckContext& context);
std::string CreateCheck(CheckContext& context);
std::string ResaveCheck(CheckContext& context);
std::string DataRoomCheck(CheckContext& context);
std::string PropertiesCheck(CheckContext& context);
std::string UnknownCodesCheck(CheckContext& context);
std::string NilShortCheck(CheckContext& context);
std::string ReferencesCheck(CheckContext& context);
std::string ObjectsLeftCheck(CheckContext& context);
std::string LoadTimeCheck(CheckContext& context);
std::string TickTimeCheck(CheckContext& context);

}  // namespace pt::host
