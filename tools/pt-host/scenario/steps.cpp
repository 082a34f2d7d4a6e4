// Host messages, exchange events, operator actions, time and step groups: each step kind
// reads its value at load time and becomes an action on the running scenario. The messages
// are laid out as the workstation lays them and packed through the protocol table.
#include "tools/pt-host/scenario/steps.h"

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "src/base/record_view.h"
#include "src/base/win1251.h"
#include "src/platform/screen.h"
#include "src/ui/automation.h"
#include "src/ui/keys.h"
#include "tools/pt-host/scenario/host_world.h"
#include "tools/pt-host/scenario/key_names.h"
#include "tools/pt-host/scenario/operator_steps.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/step_readers.h"
#include "tools/pt-host/scenario/value_text.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

using Action = std::function<void(ScenarioRun&, std::vector<CheckResult>&)>;
using StepReader = std::function<Step(const YAML::Node& value, const std::string& file)>;

// PM_CREATE_BLANK: 9 host blank, 13 session, 17/21 tariff key halves, 25/29 stored data
// (length, offset), the reference back at 33; the record text follows the fixed part.
constexpr std::size_t kCreateDataOffset = 37;

// The place, kind and summary stay unset here; ParseStep fills them in after the reader returns.
// The flag is what a `with_module` group checks when it is loaded, so an action that works
// directly on this process has to pass true.
Step Make(Action action, bool in_process = false) {
    Step step;
    step.run = std::move(action);
    step.needs_in_process = in_process;
    return step;
}

// The blank a step names: "" for the one made last. A scalar value or `blank:` of a map.
std::string BlankOf(const YAML::Node& value, const std::string& file) {
    if (!value.IsDefined() || value.IsNull()) return {};
    if (value.IsScalar()) return value.Scalar();
    if (value.IsMap() && value["blank"]) return ScalarOf(value["blank"], file, "blank");
    // A map that names no blank falls back to the default as well, so `show: {mode: 1}` goes to
    // the same blank as a bare `show`.
    return {};
}

// A message with a record that names nothing else, to a blank.
StepReader BlankMessage(std::int32_t code) {
    // Two stages: the outer function fixes the message code when the reader table is built, the
    // inner one reads the YAML at load time. Only the blank's name is kept for the action, because
    // the blank itself is made by an earlier step and can be looked up only once the scenario
    // runs.
    return [code](const YAML::Node& value, const std::string& file) {
        if (value.IsMap()) OnlyKeys(value, file, "message", {"blank"});
        const std::string blank = BlankOf(value, file);
        return Make([code, blank](ScenarioRun& run, std::vector<CheckResult>&) {
            run.Send(run.Blank(blank).reference, code, {});
        });
    };
}

// A message about a call of the exchange, to a blank: the call handle at 9.
void SendAboutCall(ScenarioRun& run, const std::string& blank, std::int32_t code, pt_handle call) {
    // Zero stands for no call. Whether a call exists depends on the steps run before, so this is a
    // failure of the step and not an error of the scenario's text.
    if (call == 0) throw StepFailure("the exchange holds no such call");
    run.Host().Name(call);
    run.Send(run.Blank(blank).reference, code, {{"@9", std::to_string(call)}});
}

StepReader CallMessage(std::int32_t code) {
    // Takes either a bare letter, `attach: A`, or a map, `attach: {call: A, blank: second}`. The
    // letter is turned into a handle when the step runs, since the exchange may not hold the call
    // while the scenario is being loaded.
    return [code](const YAML::Node& value, const std::string& file) {
        const char letter = LetterOf(value.IsMap() ? value["call"] : value, file);
        const std::string blank = value.IsMap() ? BlankOf(value, file) : std::string();
        return Make([code, letter, blank](ScenarioRun& run, std::vector<CheckResult>&) {
            SendAboutCall(run, blank, code, run.Exchange().CallHandle(letter));
        });
    };
}

// Archive, annul, defer: the host asks whether it may, then asks for it, as the workstation does.
StepReader AskThenDo(std::int32_t ask, std::int32_t act) {
    return [ask, act](const YAML::Node& value, const std::string& file) {
        if (value.IsMap()) OnlyKeys(value, file, "message", {"blank"});
        const std::string blank = BlankOf(value, file);
        // Both messages go to the one reference looked up here. The act is sent only after the
        // question has come back, because the answer lies in the question's own record.
        return Make([ask, act, blank](ScenarioRun& run, std::vector<CheckResult>&) {
            const pt_handle reference = run.Blank(blank).reference;
            const MessageReply may = run.Send(reference, ask, {});
            // The answer is read from the record as the blank left it, at byte 9. A record shorter
            // than 13 bytes holds no complete answer and counts as consent, so the act is sent
            // then too.
            if (may.after.size() >= 13 && may.after[9] == 0) return;  // the blank said no: the host does not ask
            run.Send(reference, act, {});
        });
    };
}

// The record text comes from another blank (`from`), from the scenario (`text`) or from neither,
// and the `add` lines follow it in each case. The shape of the value is checked at load time; the
// text is put together when the step runs, because the source blank's text exists only then.
Step ReadCreate(const YAML::Node& value, const std::string& file) {
    // The name used for a bare `create`, and for a map without `blank`.
    std::string name = "order";
    std::string from;
    std::optional<std::string> text;
    std::map<std::string, std::string> add;
    if (value.IsScalar()) {
        name = value.Scalar();
    } else if (value.IsMap()) {
        OnlyKeys(value, file, "create", {"blank", "from", "text", "add"});
        if (value["blank"]) name = ScalarOf(value["blank"], file, "create.blank");
        if (value["from"]) from = ScalarOf(value["from"], file, "create.from");
        if (value["text"]) text = ScalarOf(value["text"], file, "create.text");
        if (value["add"]) add = ScalarMapOf(value["add"], file, "create.add");
        // An empty `from` counts as not given, here and in the action below, so `text` may stand
        // beside it.
        if (!from.empty() && text) throw ScenarioError(PlaceOf(value, file), "create: give `from` or `text`, not both");
    } else if (!value.IsNull()) {
        throw ScenarioError(PlaceOf(value, file), "create: expected a blank name or a map");
    }
    return Make([name, from, text, add](ScenarioRun& run, std::vector<CheckResult>&) {
        std::string record_text;  // Windows-1251
        if (!from.empty()) {
            const BlankRef& source = run.Blank(from);
            // The text the exchange holds for the host blank comes first; the run's own copy,
            // found by the plug-in's reference, is asked for only when that one is empty. With
            // neither, the step fails and no blank is created.
            const std::string kept = run.Exchange().SavedText(source.host_blank);
            if (!kept.empty()) {
                record_text = kept;
            } else if (auto saved = run.SavedText(source.reference)) {
                record_text = *saved;
            } else {
                throw StepFailure("the host keeps no record text of blank \"" + from + "\"");
            }
        } else if (text) {
            // Lines of a YAML text end in a bare line feed, while the record wants a carriage
            // return before it: "A=1\nB=2\n" becomes "A=1\r\nB=2\r\n". This is done before the
            // conversion to Windows-1251, which makes no difference to these two characters.
            std::string crlf;
            for (char c : *text) {
                if (c == '\n') crlf += '\r';
                crlf += c;
            }
            record_text = base::Utf8ToCp1251(crlf);
        }
        // The lines come out in the order of their keys, not as the scenario lists them, because
        // the map is sorted: `add: {b: 2, a: 1}` appends "a=1\r\nb=2\r\n".
        for (const auto& [key, line] : add) record_text += base::Utf8ToCp1251(key + "=" + line) + "\r\n";

        EmbeddedExchange& exchange = run.Exchange();
        // The host blank has to exist before the message is packed, since both its handle and the
        // tariff key made from it are fields of the record.
        const pt_handle host_blank = exchange.NewHostBlank();
        const std::int64_t key = exchange.TariffKeyOf(host_blank);
        // The 64-bit key goes out as two 32-bit halves, low half first: 0x0000000200000005 puts 5
        // at 17 and 2 at 21. The casts through unsigned types keep the bits as they are, so a half
        // with its top bit set is written as a negative number, 0xFFFFFFFF as "-1".
        std::map<std::string, std::string> fields{
            {"@9", std::to_string(host_blank)},
            {"@13", std::to_string(exchange.SessionHandle())},
            {"@17", std::to_string(std::int32_t(std::uint32_t(std::uint64_t(key))))},
            {"@21", std::to_string(std::int32_t(std::uint32_t(std::uint64_t(key) >> 32)))}};
        // Length and offset are given only together with a text. For 20 bytes of text, 25 holds
        // 20, 29 holds 37 and the whole record is 57 bytes long. The length counts Windows-1251
        // bytes, which is why the text is converted before this point.
        if (!record_text.empty()) {
            fields["@25"] = std::to_string(record_text.size());
            fields["@29"] = std::to_string(kCreateDataOffset);
        }
        std::vector<std::uint8_t> record =
            run.Pack(PM_CREATE_BLANK, fields, kCreateDataOffset + record_text.size());
        // The text is no field of the layout, so it is copied in as raw bytes after packing. The
        // record must already have its full size here, which is why Pack is given the fixed part
        // plus the text length.
        std::copy(record_text.begin(), record_text.end(), record.begin() + std::ptrdiff_t(kCreateDataOffset));
        // Sent to reference 0 through the host itself: the blank has no reference yet, and this
        // very message brings it back.
        const MessageReply reply = run.Host().Send(0, PM_CREATE_BLANK, std::move(record));
        if (!reply.result) throw StepFailure("PM_CREATE_BLANK was refused, code " + std::to_string(reply.result_code));
        // The view wants a pointer it could write through, hence the cast; the reply is only read
        // here.
        const pt_handle reference = base::RecordView(const_cast<std::uint8_t*>(reply.after.data()), reply.after.size()).U32(33);
        // The name is registered only after the blank was accepted, so a refused creation leaves
        // nothing behind for later steps to find. Both handles are kept: the reference addresses
        // messages, the host blank finds the text kept by the exchange.
        run.AddBlank(name, {reference, host_blank});
    });
}

// A scalar is the blank's name, not the mode: `show: second` shows that blank with mode 0. Another
// mode needs the map form.
Step ReadShow(const YAML::Node& value, const std::string& file) {
    std::int64_t mode = 0;
    if (value.IsMap()) {
        OnlyKeys(value, file, "show", {"blank", "mode"});
        if (value["mode"]) mode = IntegerOf(value["mode"], file, "show.mode");
    }
    const std::string blank = BlankOf(value, file);
    return Make([blank, mode](ScenarioRun& run, std::vector<CheckResult>&) {
        run.SendTaken(run.Blank(blank).reference, PM_SHOW_BLANK, {{"@9", std::to_string(mode)}});
    });
}

Step ReadRefresh(const YAML::Node& value, const std::string& file) {
    const std::string what = value.IsNull() ? "fields" : ScalarOf(value, file, "refresh");
    if (what != "fields" && what != "state")
        throw ScenarioError(PlaceOf(value, file), "refresh: \"" + what + "\" is not fields or state");
    // The value says what to refresh and cannot name a blank, so an empty node is handed on;
    // BlankOf reads it as the default blank.
    return BlankMessage(what == "fields" ? PM_REFRESH_FIELDS : PM_REFRESH_STATE)(YAML::Node(), file);
}

Step ReadTick(const YAML::Node& value, const std::string& file) {
    // A bare `tick` is one tick.
    const std::int64_t times = value.IsNull() ? 1 : IntegerOf(value, file, "tick");
    if (times < 1) throw ScenarioError(PlaceOf(value, file), "tick: the number of ticks must be above 0");
    return Make([times](ScenarioRun& run, std::vector<CheckResult>&) { run.Tick(int(times)); });
}

// Execution events by their number: `event: 21` or `event: [21, 25]` (PM_EVENT_21, ...).
Step ReadEvent(const YAML::Node& value, const std::string& file) {
    std::vector<std::int32_t> codes;
    // The number is matched as text against the message names of the protocol table, so 21 looks
    // for PM_EVENT_21 and "021" finds nothing. A number without a message is thus reported at load
    // time, before any step has run.
    auto add = [&](const YAML::Node& item) {
        const std::string text = ScalarOf(item, file, "event");
        const std::string name = "PM_EVENT_" + text;
        for (const RecordLayout& layout : AllLayouts())
            if (layout.direction == Direction::Message && layout.name == name) {
                codes.push_back(layout.code);
                return;
            }
        throw ScenarioError(PlaceOf(item, file), "event: no message " + name);
    };
    if (value.IsSequence()) {
        for (const auto& item : value) add(item);
    } else {
        add(value);
    }
    return Make([codes](ScenarioRun& run, std::vector<CheckResult>&) {
        // The events go out in the listed order and always to the default blank, which is looked
        // up again for each one.
        for (std::int32_t code : codes) run.Send(run.Blank("").reference, code, {});
    });
}

Step ReadDestroy(const YAML::Node& value, const std::string& file) {
    const std::string blank = BlankOf(value, file);
    return Make([blank](ScenarioRun& run, std::vector<CheckResult>&) {
        // The reference is copied out first, because the blank's entry is given up before the
        // message that destroys the object is sent.
        const pt_handle reference = run.Blank(blank).reference;
        run.ForgetBlank(blank);
        run.SendNil(reference, PM_DESTROY_OBJECT);
    });
}

// ---- Exchange events ----

Step ReadCallArrives(const YAML::Node& value, const std::string& file) {
    // Only `letter` is needed: a missing `number` is passed on as an empty text and a missing
    // `blank` means the default one.
    OnlyKeys(value, file, "call_arrives", {"letter", "number", "blank"});
    const char letter = LetterOf(value["letter"], file);
    const std::string number = value["number"] ? ScalarOf(value["number"], file, "call_arrives.number") : std::string();
    const std::string blank = BlankOf(value, file);
    return Make([letter, number, blank](ScenarioRun& run, std::vector<CheckResult>&) {
        // The exchange has to learn of the call first; the handle sent to the blank is the one it
        // then gives for the letter.
        run.Exchange().CallArrives(letter, number);
        SendAboutCall(run, blank, PM_CALL_ATTACHED, run.Exchange().CallHandle(letter));
    });
}

Step ReadCallAnswers(const YAML::Node& value, const std::string& file) {
    const char letter = LetterOf(value.IsMap() ? value["letter"] : value, file);
    const std::string blank = value.IsMap() ? BlankOf(value, file) : std::string();
    return Make([letter, blank](ScenarioRun& run, std::vector<CheckResult>&) {
        // The exchange's state changes before the blank is told, so a plug-in that asks about the
        // call while handling the message finds it answered.
        run.Exchange().CallAnswered(letter);
        SendAboutCall(run, blank, PM_CALL_CONNECTED, run.Exchange().CallHandle(letter));
        // The talk the host counts is the called party's.
        if (letter == 'B') run.TalkStarts(blank);
    });
}

Step ReadCallCleared(const YAML::Node& value, const std::string& file) {
    const char letter = LetterOf(value.IsMap() ? value["letter"] : value, file);
    const std::string blank = value.IsMap() ? BlankOf(value, file) : std::string();
    return Make([letter, blank](ScenarioRun& run, std::vector<CheckResult>&) {
        // The handle is taken before the exchange clears the call, because the message sent last
        // still has to name it and SendAboutCall refuses a handle of 0.
        const pt_handle call = run.Exchange().CallHandle(letter);
        run.Exchange().CallCleared(letter);
        // The counterpart of TalkStarts in ReadCallAnswers: only B's call starts the count, so
        // only B's clearing ends it, before the blank hears of the change.
        if (letter == 'B') run.TalkEnds();
        SendAboutCall(run, blank, PM_CALL_STATE_CHANGED, call);
    });
}

Step ReadConnection(const YAML::Node& value, const std::string& file) {
    const std::int64_t state = IntegerOf(value, file, "connection");
    return Make([state](ScenarioRun& run, std::vector<CheckResult>&) {
        run.Exchange().SetConnectionState(std::int32_t(state));
        run.Host().Name(run.Exchange().ConnectionHandle());
    });
}

Step ReadSet(const YAML::Node& value, const std::string& file) {
    const std::map<std::string, std::string> values = ScalarMapOf(value, file, "set");
    // Keys and values are judged by the exchange when the step runs. The place is kept from load
    // time so that such an error can still point into the scenario.
    const SourcePlace place = PlaceOf(value, file);
    return Make([values, place](ScenarioRun& run, std::vector<CheckResult>&) {
        // Values are set one by one in the order of their keys; an error stops the step, and the
        // values set before it stay.
        for (const auto& [key, text] : values) {
            std::string error;
            if (!run.Exchange().Set(key, text, error)) throw ScenarioError(place, "set " + key + ": " + error);
        }
    });
}

Step ReadFault(const YAML::Node& value, const std::string& file) {
    OnlyKeys(value, file, "fault", {"request", "sub_request", "kind", "status", "times", "skip"});
    FaultRule rule;
    // Request and sub-request names are looked up in different parts of the protocol table, so a
    // tariff name is not accepted as `request`, nor the other way round.
    if (value["request"]) rule.code = CodeOf(value["request"], file, Direction::Request);
    if (value["sub_request"]) rule.sub_request = CodeOf(value["sub_request"], file, Direction::Tariff);
    // A sub-request travels inside the tariff request, so naming it alone is enough: `fault:
    // {sub_request: X}` gets the outer code filled in here. An explicit `request` is kept.
    if (rule.sub_request != 0 && rule.code == 0) rule.code = HR_TARIFF_REQUEST;
    const std::string kind = value["kind"] ? ScalarOf(value["kind"], file, "fault.kind") : "refuse";
    if (kind == "refuse") rule.kind = FaultKind::Refuse;
    else if (kind == "fail") rule.kind = FaultKind::Fail;
    else if (kind == "silent") rule.kind = FaultKind::Silent;
    else throw ScenarioError(PlaceOf(value["kind"], file), "fault.kind: \"" + kind + "\" is not refuse, fail or silent");
    if (value["status"]) rule.status = std::int32_t(IntegerOf(value["status"], file, "fault.status"));
    if (value["times"]) {
        const std::string times = ScalarOf(value["times"], file, "fault.times");
        // The rule holds "always" as -1, so a plain -1 passes the check below with the same
        // meaning, while 0 and anything lower are refused.
        rule.times = times == "always" ? -1 : int(IntegerOf(value["times"], file, "fault.times"));
        if (rule.times == 0 || rule.times < -1)
            throw ScenarioError(PlaceOf(value["times"], file), "fault.times: a count above 0, or always");
    }
    // `skip: 2` lets two matching requests through and faults the third.
    if (value["skip"]) rule.skip = int(IntegerOf(value["skip"], file, "fault.skip"));
    if (rule.skip < 0) throw ScenarioError(PlaceOf(value["skip"], file), "fault.skip: a count of 0 or above");
    // The rule is complete at load time and the action holds its own copy, so a mistake in any key
    // is reported before the scenario starts.
    return Make([rule](ScenarioRun& run, std::vector<CheckResult>&) { run.Exchange().AddFault(rule); });
}

// ---- The operator ----

Step ReadKey(const YAML::Node& value, const std::string& file) {
    // Either `key: NAME` or a map with the modifiers; the bare form presses the key with none
    // held.
    const YAML::Node key_node = value.IsMap() ? value["key"] : value;
    if (value.IsMap()) OnlyKeys(value, file, "key", {"key", "shift"});
    const std::string name = ScalarOf(key_node, file, "key");
    const auto key = KeyByName(name);
    if (!key) throw ScenarioError(PlaceOf(key_node, file), "key: unknown key \"" + name + "\"");
    ui::ShiftState shift = 0;
    if (value.IsMap() && value["shift"]) {
        const YAML::Node states = value["shift"];
        // Each name adds its flag to those already set, so a list such as [shift, ctrl] gives both
        // and a name given twice changes nothing. A single name may stand without a list.
        auto add = [&](const YAML::Node& item) {
            const std::string state = ScalarOf(item, file, "key.shift");
            if (state == "shift") shift = ui::ShiftState(shift | ui::kShiftKey);
            else if (state == "ctrl") shift = ui::ShiftState(shift | ui::kCtrlKey);
            else if (state == "alt") shift = ui::ShiftState(shift | ui::kAltKey);
            else throw ScenarioError(PlaceOf(item, file), "key.shift: \"" + state + "\" is not shift, ctrl or alt");
        };
        if (states.IsSequence())
            for (const auto& item : states) add(item);
        else
            add(states);
    }
    const ui::Key k = *key;
    return Operate([k, shift](const ui::Automation& a) { a.PressKey(k, shift); });
}

Step ReadSelect(const YAML::Node& value, const std::string& file) {
    OnlyKeys(value, file, "select", {"control", "index"});
    const std::string control = ScalarOf(value["control"], file, "select.control");
    const int index = int(IntegerOf(value["index"], file, "select.index"));
    return Operate([control, index](const ui::Automation& a) { a.Select(control, index); });
}

Step ReadScreen(const YAML::Node& value, const std::string& file) {
    const auto screen = ScreenOfWidth(IntegerOf(value, file, "screen"));
    if (!screen) throw ScenarioError(PlaceOf(value, file), "screen: the width is 800, 1024 or 1280");
    // The metrics are set by a direct call in this process and would not reach a module under test
    // elsewhere. The flag makes ParseStep's caller in a `with_module` group refuse the step.
    return Make([metrics = *screen](ScenarioRun&, std::vector<CheckResult>&) { platform::SetScreenMetrics(metrics); }, true);
}

Step ReadWait(const YAML::Node& value, const std::string& file) {
    const std::string text = ScalarOf(value, file, "wait");
    const auto seconds = ParseDuration(text);
    // A duration of zero is refused as well, though ParseDuration accepts it: "0s" is an error
    // here and "1s" the shortest wait.
    if (!seconds || *seconds < 1)
        throw ScenarioError(PlaceOf(value, file), "wait: \"" + text + "\" is not a duration such as 65s, 2m or 1h");
    const std::int64_t s = *seconds;
    return Make([s](ScenarioRun& run, std::vector<CheckResult>&) { run.Wait(s); });
}

// A group that runs only with the plug-in in-process, or only with a module loaded by path.
StepReader Group(bool in_process) {
    return [in_process](const YAML::Node& value, const std::string& file) {
        if (!value.IsSequence()) throw ScenarioError(PlaceOf(value, file), "expected a list of steps");
        // The action is held in a std::function, which copies what it captures; the shared pointer
        // lets all copies use one list of steps.
        auto steps = std::make_shared<std::vector<Step>>();
        // Nested steps are parsed even when the group will not run, so their mistakes show in
        // either mode. Groups may hold groups, since ParseStep comes back here for them.
        for (const auto& item : value) steps->push_back(ParseStep(item, file));
        // Only the group's own steps are looked at. An `in_process` group nested in here carries
        // no flag and is let through; it simply does nothing, as the two conditions are never true
        // together.
        if (!in_process)
            for (const Step& s : *steps)
                if (s.needs_in_process)
                    throw ScenarioError(s.place, s.kind + " needs the plug-in in-process: it cannot go under with_module");
        return Make([in_process, steps](ScenarioRun& run, std::vector<CheckResult>& checks) {
            // The group that does not fit the way the plug-in was loaded is passed over without a
            // failure, so one scenario can serve both ways.
            if (run.InProcess() != in_process) return;
            for (const Step& s : *steps) {
                try {
                    s.run(run, checks);
                } catch (const StepFailure& e) {
                    // The runner sees the group as a single step, so the message gets the place
                    // and summary of the inner step that failed. The steps after it in the group
                    // are not run.
                    throw StepFailure(s.place.Text() + ": " + s.summary + ": " + e.what());
                }
            }
        });
    };
}

const std::map<std::string, StepReader>& Readers() {
    // Built on the first call and kept from then on. Making the Group entries only stores
    // functions; they call ParseStep, and through it this table, when a step is read, so building
    // the table never needs the table itself.
    static const std::map<std::string, StepReader> kReaders{
        {"create", ReadCreate},
        {"show", ReadShow},
        {"hide", BlankMessage(PM_HIDE_BLANK)},
        {"refresh", ReadRefresh},
        {"tick", ReadTick},
        {"attach", CallMessage(PM_CALL_ATTACHED)},
        {"detach", CallMessage(PM_CALL_DETACHED)},
        {"connected", CallMessage(PM_CALL_CONNECTED)},
        {"call_state", CallMessage(PM_CALL_STATE_CHANGED)},
        {"event", ReadEvent},
        {"archive", AskThenDo(PM_CAN_ARCHIVE, PM_ARCHIVE)},
        {"annul", AskThenDo(PM_CAN_ANNUL, PM_ANNUL)},
        {"defer", AskThenDo(PM_CAN_DEFER, PM_DEFER)},
        {"destroy", ReadDestroy},
        {"send", ReadSend},
        {"call_arrives", ReadCallArrives},
        {"call_answers", ReadCallAnswers},
        {"call_cleared", ReadCallCleared},
        {"connection", ReadConnection},
        {"set", ReadSet},
        {"fault", ReadFault},
        {"clear_faults",
         [](const YAML::Node&, const std::string&) {
             return Make([](ScenarioRun& run, std::vector<CheckResult>&) { run.Exchange().ClearFaults(); });
         }},
        {"focus",
         [](const YAML::Node& v, const std::string& f) {
             const std::string control = ScalarOf(v, f, "focus");
             return Operate([control](const ui::Automation& a) { a.Focus(control); });
         }},
        {"type",
         [](const YAML::Node& v, const std::string& f) {
             // Scenario files are UTF-8, the forms work in Windows-1251; the conversion happens
             // once, at load time.
             const std::string text = base::Utf8ToCp1251(ScalarOf(v, f, "type"));
             return Operate([text](const ui::Automation& a) { a.Type(text); });
         }},
        {"key", ReadKey},
        {"alt",
         [](const YAML::Node& v, const std::string& f) {
             const std::string text = base::Utf8ToCp1251(ScalarOf(v, f, "alt"));
             // The length is checked after the conversion, so a Cyrillic letter, two bytes in
             // UTF-8, counts as the one character it is.
             if (text.size() != 1) throw ScenarioError(PlaceOf(v, f), "alt: one character");
             return Operate([c = text[0]](const ui::Automation& a) { a.AltChar(c); });
         }},
        {"menu",
         [](const YAML::Node& v, const std::string& f) {
             const std::string item = ScalarOf(v, f, "menu");
             return Operate([item](const ui::Automation& a) { a.ChooseMenuItem(item); });
         }},
        {"answer", ReadAnswer},
        {"click",
         [](const YAML::Node& v, const std::string& f) {
             const std::string control = ScalarOf(v, f, "click");
             return Operate([control](const ui::Automation& a) { a.Click(control); });
         }},
        {"select", ReadSelect},
        {"modal", ReadModal},
        {"screen", ReadScreen},
        {"wait", ReadWait},
        {"in_process", Group(true)},
        {"with_module", Group(false)},
        {"expect", ParseExpect},
        {"snapshot", ParseSnapshot},
        {"finalize", ReadFinalize},
        {"window_message", ReadWindowMessage},
    };
    return kReaders;
}

}  // namespace

std::string StepKinds() {
    std::string kinds;
    // The map is sorted, so the kinds are listed alphabetically; the separator goes before each
    // name except the first.
    for (const auto& [name, reader] : Readers()) kinds += kinds.empty() ? name : ", " + name;
    return kinds;
}

Step ParseStep(const YAML::Node& item, const std::string& file) {
    std::string kind;
    // Stays null for a bare kind, so `tick` alone and `tick:` without a value reach the reader
    // alike.
    YAML::Node value;
    if (item.IsScalar()) {
        kind = item.Scalar();
    } else if (item.IsMap() && item.size() == 1) {
        kind = ScalarOf(item.begin()->first, file, "step");
        value = item.begin()->second;
    } else {
        throw ScenarioError(PlaceOf(item, file), "a step is one `kind: value` (or a bare kind), got " + OneLine(item));
    }
    const auto reader = Readers().find(kind);
    if (reader == Readers().end())
        throw ScenarioError(PlaceOf(item, file), "unknown step \"" + kind + "\" (steps: " + StepKinds() + ")");
    Step step;
    try {
        step = reader->second(value, file);
    } catch (const ScenarioError& e) {
        // A bare kind has no place of its own value: the step's line stands for it.
        if (e.Place().line > 0) throw;
        // The message is kept and only the place replaced, so the error still says what the reader
        // objected to.
        throw ScenarioError(PlaceOf(item, file), e.Message());
    }
    // Set here for every kind, after the reader, so readers need not care about them. Groups use
    // the place and summary of their inner steps for failure messages.
    step.place = PlaceOf(item, file);
    step.kind = kind;
    step.summary = OneLine(item);
    return step;
}

}  // namespace pt::host
