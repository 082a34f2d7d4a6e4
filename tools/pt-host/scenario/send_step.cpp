// `send`: any message with any fields, to a blank, a handle or nil. A field or the handle may
// name a created object ({blank: order}, {call: B}, ...) instead of a number read from a
// trace; it is looked up when the step runs. The fields are packed once at load with the
// objects as zero, so a field the record lacks is a load error.
#include <map>
#include <optional>
#include <vector>

#include "tools/pt-host/scenario/object_refs.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/step_readers.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

struct SendFields {
    std::map<std::string, std::string> values;
    std::map<std::string, ObjectRef> objects;
};

SendFields ReadFields(const YAML::Node& node, const std::string& file) {
    SendFields fields;
    if (!node) return fields;
    if (!node.IsMap()) throw ScenarioError(PlaceOf(node, file), "send.fields: a map of field: value");
    for (const auto& item : node) {
        const std::string name = ScalarOf(item.first, file, "send.fields");
        if (auto ref = ReadObjectRef(item.second, file, "send.fields." + name))
            fields.objects.emplace(name, std::move(*ref));
        else
            fields.values.emplace(name, ScalarOf(item.second, file, "send.fields." + name));
    }
    return fields;
}

void CheckPacks(std::int32_t code, const SendFields& fields, const YAML::Node& value, const std::string& file) {
    if (!FindLayout(Direction::Message, code))
        throw ScenarioError(PlaceOf(value["code"], file), "send: " + CodeName(Direction::Message, code) + " has no record layout");
    std::map<std::string, std::string> named;
    for (const auto& [k, v] : fields.values)
        if (k.empty() || k[0] != '@') named[k] = v;
    for (const auto& [k, ref] : fields.objects)
        if (k.empty() || k[0] != '@') named[k] = "0";
    std::vector<std::uint8_t> record;
    std::string error;
    if (!Pack(Direction::Message, code, named, record, error))
        throw ScenarioError(PlaceOf(value["fields"], file), "send: " + error);
}

}  // namespace

Step ReadSend(const YAML::Node& value, const std::string& file) {
    OnlyKeys(value, file, "send", {"code", "blank", "handle", "fields", "nil"});
    const std::int32_t code = CodeOf(value["code"], file, Direction::Message);
    const std::string blank = value["blank"] ? ScalarOf(value["blank"], file, "send.blank") : std::string();
    std::optional<ObjectRef> handle_ref;
    std::optional<std::int64_t> handle;
    if (value["handle"]) {
        handle_ref = ReadObjectRef(value["handle"], file, "send.handle");
        if (!handle_ref) handle = IntegerOf(value["handle"], file, "send.handle");
    }
    const SendFields fields = ReadFields(value["fields"], file);
    const bool nil = value["nil"] && BoolOf(value["nil"], file, "send.nil");
    if (!nil) CheckPacks(code, fields, value, file);
    Step step;
    step.run = [code, blank, handle, handle_ref, fields, nil](ScenarioRun& run, std::vector<CheckResult>&) {
        pt_handle target = 0;
        if (handle_ref) target = Resolve(run, *handle_ref);
        else if (handle) target = pt_handle(*handle);
        else if (code >= 0x30000) target = run.Blank(blank).reference;
        if (nil) {
            run.SendNil(target, code);
            return;
        }
        std::map<std::string, std::string> values = fields.values;
        for (const auto& [name, ref] : fields.objects) values[name] = std::to_string(Resolve(run, ref));
        run.Send(target, code, values);
    };
    return step;
}

}  // namespace pt::host
