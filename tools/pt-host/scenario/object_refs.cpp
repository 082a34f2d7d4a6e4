// Named objects in a scenario's fields and handles (object_refs.h).
#include "tools/pt-host/scenario/object_refs.h"

#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

// Turns a one-key map into a kind and a name while the scenario is read, and that pair into a
// handle once a step runs. ReadObjectRef checks the map's shape and its kind, not that the object
// exists. Resolve looks the object up through the run, and RefText words the reference for its
// failure message.
std::optional<ObjectRef> ReadObjectRef(const YAML::Node& node, const std::string& file, const std::string& what) {
    if (!node.IsMap()) return std::nullopt;
    if (node.size() != 1)
        throw ScenarioError(PlaceOf(node, file), what + ": one of {blank: NAME}, {host_blank: NAME}, {call: A}, "
                                                        "{connection}, {session}");
    const std::string kind = ScalarOf(node.begin()->first, file, what);
    const YAML::Node value = node.begin()->second;
    // A null value, as in {blank: }, gives an empty name, which stands for the blank made last.
    if (kind == "blank" || kind == "host_blank")
        return ObjectRef{kind, value.IsNull() ? std::string() : ScalarOf(value, file, what + "." + kind)};
    if (kind == "call") return ObjectRef{kind, std::string(1, LetterOf(value, file))};
    if (kind == "connection" || kind == "session") return ObjectRef{kind, {}};
    throw ScenarioError(PlaceOf(node, file), what + ": \"" + kind +
                                                 "\" names no object (blank, host_blank, call, connection, session)");
}

pt_handle Resolve(ScenarioRun& run, const ObjectRef& ref) {
    if (ref.kind == "blank") return run.Blank(ref.name).reference;
    if (ref.kind == "host_blank") return run.Blank(ref.name).host_blank;
    pt_handle handle = 0;
    if (ref.kind == "call") {
        // A cleared call keeps its handle: the host still names it until it destroys it.
        const std::string key = ref.name == "A" ? "call_a.handle" : "call_b.handle";
        // An absent key reads as "0", so a call not made yet ends at the zero test below.
        handle = pt_handle(std::stoul(run.Exchange().Get(key).value_or("0")));
    } else if (ref.kind == "connection") {
        handle = run.Exchange().ConnectionHandle();
    } else if (ref.kind == "session") {
        handle = run.Exchange().SessionHandle();
    }
    // Zero stands for no object. The two blank kinds have returned above and do not pass this
    // test.
    if (handle == 0) throw StepFailure("the exchange holds no " + RefText(ref) + " yet");
    return handle;
}

std::string RefText(const ObjectRef& ref) {
    return ref.name.empty() ? ref.kind : ref.kind + " " + ref.name;
}

}  // namespace pt::host
