// The table of checks, in the order a host meets the module: its life, its class-level
// answers, its blanks, its answers to bad input, its speed.
#include "tools/pt-host/validate/checks.h"

namespace pt::host {

const std::vector<CheckDefinition>& AllChecks() {
    static const std::vector<CheckDefinition> checks = {
        {"restart", "initialise and finalise twice in one process", &RestartCheck},
        {"type", "payment type and type name", &TypeCheck},
        {"payment_codes", "payment codes within the room given", &PaymentCodesCheck},
        {"macro_help", "macro help within the room given", &MacroHelpCheck},
        {"create", "create with no, valid and garbage stored data", &CreateCheck},
        {"resave", "save, load, save again byte-identical, history kept", &ResaveCheck},
        {"data_room", "blank data retried with too little room", &DataRoomCheck},
        {"properties", "every property read", &PropertiesCheck},
        {"unknown_codes", "unknown codes answer 3", &UnknownCodesCheck},
        {"nil_short", "nil and short records answer 2 and 7", &NilShortCheck},
        {"references", "references that name nothing answer 4", &ReferencesCheck},
        {"objects_left", "objects left at finalise", &ObjectsLeftCheck},
        {"load_time", "load + initialise + finalise, then unload", &LoadTimeCheck},
        {"tick_time", "one idle tick", &TickTimeCheck},
    };
    return checks;
}

}  // namespace pt::host
