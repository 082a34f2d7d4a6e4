// `expect` steps: each key of the map is one check of what the host sees at that point —
// the last reply, the blank's status and properties, its record text and history, the
// display text, the requests and tariff sub-requests sent, the exchange's state, the
// form's fields and the plug-in's log. A check compares texts; two numbers compare as numbers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "src/base/record_view.h"
#include "src/base/win1251.h"
#include "src/ui/automation.h"
#include "tools/pt-host/protocol/record_layouts.h"
#include "tools/pt-host/scenario/check_values.h"
#include "tools/pt-host/scenario/dialog_expectation.h"
#include "tools/pt-host/scenario/field_check.h"
#include "tools/pt-host/scenario/object_refs.h"
#include "tools/pt-host/scenario/record_text.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/steps.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

using Checker = std::function<void(ScenarioRun&, const std::string& blank, std::vector<CheckResult>&)>;

// Fixes the comparison to SameValue, so every check recorded through here treats "2" and "2.00" as
// equal; the "contains" checks push their results themselves.
void Add(std::vector<CheckResult>& checks, std::string what, std::string expected, std::optional<std::string> actual) {
    AddCheck(checks, std::move(what), std::move(expected), std::move(actual));
}

// Decoded fields by name.
std::map<std::string, std::string> FieldsOf(Direction direction, std::int32_t code, const std::vector<std::uint8_t>& bytes) {
    std::map<std::string, std::string> fields;
    // If a name comes up twice in the decoded record, the later value replaces the earlier one.
    for (const DecodedField& field : Decode(direction, code, bytes)) fields[field.name] = field.value;
    return fields;
}

// The expected fields drive the comparison: decoded fields the scenario does not name are ignored,
// and a named field missing from the record is a failed check showing "(none)". Results come in
// name order, because the map is sorted.
void CheckFields(std::vector<CheckResult>& checks, const std::string& what, const std::map<std::string, std::string>& expected,
                 const std::map<std::string, std::string>& actual) {
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        Add(checks, what + "." + name, value, found == actual.end() ? std::nullopt : std::optional(found->second));
    }
}

// Scenario names of the properties, built on the first call. ReadProperties also lists these keys
// in its error text, so a property added here becomes both accepted and announced.
const std::map<std::string, std::int32_t>& PropertyIds() {
    static const std::map<std::string, std::int32_t> kIds{
        {"proc_time", PM_PROP_PROC_TIME}, {"tag", PM_PROP_TAG}, {"talk_duration", PM_PROP_TALK_DURATION},
        {"max_duration", PM_PROP_MAX_DURATION}, {"shown_in_form", PM_PROP_SHOWN_IN_FORM},
        {"call_letters", PM_PROP_CALL_LETTERS}, {"extra1", PM_PROP_EXTRA1}, {"extra2", PM_PROP_EXTRA2},
        {"text1", PM_PROP_TEXT1}, {"text2", PM_PROP_TEXT2}, {"cost", PM_PROP_COST}, {"status", PM_PROP_STATUS},
        {"order_duration", PM_PROP_ORDER_DURATION}, {"exec_time", PM_PROP_EXEC_TIME}};
    return kIds;
}

// The blank's name comes in when the check runs, not here, because the `blank` key may stand after
// this one in the same `expect` map. The property is asked for by the blank's `reference`, while
// the checks on requests go by its `host_blank`.
Checker PropertyCheck(std::int32_t id, std::string name, std::string expected) {
    return [id, name, expected](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
        Add(checks, name, expected, run.Property(run.Blank(blank).reference, id));
    };
}

// Names are looked up while the scenario is read, so a misspelt property is reported before any
// step runs. The result is one checker that runs one PropertyCheck for each name.
Checker ReadProperties(const YAML::Node& value, const std::string& file) {
    std::vector<Checker> checkers;
    for (const auto& [name, expected] : ScalarMapOf(value, file, "property")) {
        const auto id = PropertyIds().find(name);
        if (id == PropertyIds().end()) {
            std::string known;
            for (const auto& [n, i] : PropertyIds()) known += known.empty() ? n : ", " + n;
            throw ScenarioError(PlaceOf(value, file), "property: unknown property \"" + name + "\" (known: " + known + ")");
        }
        checkers.push_back(PropertyCheck(id->second, "property." + name, expected));
    }
    return [checkers](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
        for (const Checker& c : checkers) c(run, blank, checks);
    };
}

// The record text as the host would store it now, in UTF-8.
std::string RecordTextNow(ScenarioRun& run, const std::string& blank) {
    const auto text = run.SavedText(run.Blank(blank).reference);
    // ParseExpect's step catches this and records it as a failed check, so the other checks of the
    // same step still run.
    if (!text) throw StepFailure("PM_GET_BLANK_DATA gave no record text");
    return base::Cp1251ToUtf8(*text);
}

Checker ReadRecord(const YAML::Node& value, const std::string& file) {
    const auto expected = ScalarMapOf(value, file, "record");
    return [expected](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
        // The text is fetched and split once, so all keys are compared against the same state of
        // the record.
        const auto lines = RecordLines(RecordTextNow(run, blank));
        for (const auto& [key, text] : expected) {
            // With an empty expectation both sides use "(absent)" as their text. A line that is
            // present but empty therefore fails, since its actual value is "" and not "(absent)".
            const auto found = lines.find(key);
            // An empty expectation (`key: ~`) means the line is absent.
            if (text.empty())
                Add(checks, "record." + key, "(absent)", found == lines.end() ? "(absent)" : found->second);
            else
                Add(checks, "record." + key, text, found == lines.end() ? std::nullopt : std::optional(found->second));
        }
    };
}

// A single text counts as a list of one, so `log: abc` and `log: [abc]` mean the same.
std::vector<std::string> TextList(const YAML::Node& value, const std::string& file, const std::string& what) {
    std::vector<std::string> texts;
    if (value.IsSequence())
        for (const auto& item : value) texts.push_back(ScalarOf(item, file, what));
    else
        texts.push_back(ScalarOf(value, file, what));
    return texts;
}

// Each expected text is found, in this order, among the lines (as a part of a line).
std::vector<std::string> MissingInOrder(const std::vector<std::string>& expected, const std::vector<std::string>& lines) {
    std::vector<std::string> missing;
    // Where the next search starts. It moves only on a match, to the line after it, so one line
    // cannot serve two texts. With lines a, b, c and expected b, x, c: b matches at 1 and the
    // start becomes 2; x is not found and the start stays 2; c matches at 2; the result is [x].
    std::size_t at = 0;
    for (const std::string& text : expected) {
        std::size_t i = at;
        while (i < lines.size() && lines[i].find(text) == std::string::npos) ++i;
        if (i == lines.size())
            missing.push_back(text);
        else
            at = i + 1;
    }
    return missing;
}

// `history: [texts]`: each text is part of an entry, anywhere. `history: {in_order: [texts],
// count: N, counts: {text: N}}`: the texts found in this order among the entries (entries are
// kept by their stamp to the second, those of one second by their text), the number of
// entries, and how many entries hold a text.
Checker ReadHistory(const YAML::Node& value, const std::string& file) {
    if (!value.IsMap()) {
        const auto expected = TextList(value, file, "history");
        return [expected](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
            const std::vector<std::string> history = HistoryTexts(RecordTextNow(run, blank));
            std::vector<std::string> missing;
            // Each text is searched on its own from the first entry, which makes the order
            // irrelevant and lets one entry satisfy several texts.
            for (const std::string& text : expected)
                if (MissingInOrder({text}, history).size() == 1) missing.push_back(text);
            checks.push_back({"history", Joined(expected), Joined(history), missing.empty()});
        };
    }
    // The three keys are independent and optional; a key left out adds no check, and neither does
    // an empty `in_order` list.
    OnlyKeys(value, file, "history", {"in_order", "count", "counts"});
    const auto in_order = value["in_order"] ? TextList(value["in_order"], file, "history.in_order") : std::vector<std::string>{};
    const auto count = value["count"] ? std::optional(IntegerOf(value["count"], file, "history.count")) : std::nullopt;
    // Pairs in a vector keep the order in which the scenario wrote them.
    std::vector<std::pair<std::string, std::int64_t>> counts;
    if (value["counts"]) {
        if (!value["counts"].IsMap()) throw ScenarioError(PlaceOf(value["counts"], file), "history.counts: a map of text: count");
        for (const auto& item : value["counts"])
            counts.emplace_back(ScalarOf(item.first, file, "history.counts"), IntegerOf(item.second, file, "history.counts"));
    }
    return [in_order, count, counts](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
        const std::vector<std::string> history = HistoryTexts(RecordTextNow(run, blank));
        if (!in_order.empty())
            checks.push_back({"history (in order)", Joined(in_order), Joined(history), MissingInOrder(in_order, history).empty()});
        if (count) Add(checks, "history.count", std::to_string(*count), std::to_string(history.size()));
        for (const auto& [text, n] : counts) {
            // Counts entries, not occurrences: an entry holding the text twice adds one.
            const auto holding = std::count_if(history.begin(), history.end(),
                                               [&text](const std::string& line) { return line.find(text) != std::string::npos; });
            Add(checks, "history.count(" + text + ")", std::to_string(n), std::to_string(holding));
        }
    };
}

// The texts the module gave the host to show (HR_SET_DISPLAY_TEXT), for a blank.
std::vector<std::string> DisplayTexts(ScenarioRun& run, pt_handle host_blank) {
    std::vector<std::string> texts;
    for (const LoggedRequest& r : run.Host().Requests()) {
        // The size test must come before the read: with fewer than 13 bytes the unsigned `size() -
        // 13` below would wrap to a huge length.
        if (r.code != HR_SET_DISPLAY_TEXT || r.handle != host_blank || r.before.size() < 13) continue;
        // The view takes a pointer to mutable bytes, hence the cast; here it is used only for
        // reading.
        const base::RecordView view(const_cast<std::uint8_t*>(r.before.data()), r.before.size());
        // The length is capped by what the record still holds after offset 13: a record of 40
        // bytes gives at most 27, one of 500 gives 257.
        texts.push_back(base::Cp1251ToUtf8(view.ReadChars(13, std::min<std::size_t>(257, r.before.size() - 13))));
    }
    return texts;
}

Checker ReadDisplayText(const YAML::Node& value, const std::string& file) {
    const std::string expected = ScalarOf(value, file, "display_text");
    return [expected](ScenarioRun& run, const std::string& blank, std::vector<CheckResult>& checks) {
        const auto texts = DisplayTexts(run, run.Blank(blank).host_blank);
        // Only the latest text for the blank is judged; earlier ones are neither searched nor
        // shown.
        const std::string last = texts.empty() ? "(none)" : texts.back();
        checks.push_back({"display_text (contains)", expected, last, last.find(expected) != std::string::npos});
    };
}

// `sent: {HR_ARCHIVE_BLANK: 1}` counts, or `sent: [{code, count, fields, blank, handle}]`: the
// requests of a code sent since the start, only those about a blank (its host handle) or a
// handle when one is named; the fields are those of the last of them, as sent.
Checker ReadSent(const YAML::Node& value, const std::string& file) {
    // One item of either form. `about` and `handle` are never both set; with neither, requests to
    // any handle count. `about` stays a reference until the check runs, and only then is it
    // resolved to a handle.
    struct Expected {
        std::int32_t code;
        std::optional<std::int64_t> count;
        std::map<std::string, std::string> fields;
        std::optional<ObjectRef> about;  // {host_blank: NAME}, {call: B}, ...
        std::optional<std::int64_t> handle;
    };
    std::vector<Expected> expected;
    if (value.IsMap()) {
        // The map form always sets a count, so `{HR_ARCHIVE_BLANK: 0}` checks that none was sent.
        for (const auto& item : value)
            expected.push_back({CodeOf(item.first, file, Direction::Request), IntegerOf(item.second, file, "sent"), {}, {}, {}});
    } else if (value.IsSequence()) {
        for (const auto& item : value) {
            OnlyKeys(item, file, "sent", {"code", "count", "fields", "blank", "handle"});
            Expected e{CodeOf(item["code"], file, Direction::Request), std::nullopt, {}, {}, {}};
            if (item["count"]) e.count = IntegerOf(item["count"], file, "sent.count");
            if (item["fields"]) e.fields = ScalarMapOf(item["fields"], file, "sent.fields");
            // Both would fill the same filter, so the pair is refused instead of letting one win
            // silently.
            if (item["blank"] && item["handle"])
                throw ScenarioError(PlaceOf(item, file), "sent: give `blank` or `handle`, not both");
            // Shorthand for the reference `{host_blank: NAME}`; from here on both spellings take
            // the same path.
            if (item["blank"]) e.about = ObjectRef{"host_blank", ScalarOf(item["blank"], file, "sent.blank")};
            if (item["handle"]) {
                e.about = ReadObjectRef(item["handle"], file, "sent.handle");
                // An empty result means the value was not written as an object reference, so it is
                // read as a plain number.
                if (!e.about) e.handle = IntegerOf(item["handle"], file, "sent.handle");
            }
            expected.push_back(e);
        }
    } else {
        throw ScenarioError(PlaceOf(value, file), "sent: a map of code: count, or a list of {code, count, fields, blank, handle}");
    }
    // The step's own `blank` is ignored here; only an item's `blank` or `handle` narrows the
    // requests.
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        for (const Expected& e : expected) {
            std::string name = CodeName(Direction::Request, e.code);
            // Left empty when the item names no object, which makes the loop below accept every
            // handle. When set, it also goes into the check's name, as in "sent.CODE[12]".
            std::optional<pt_handle> to;
            if (e.about) {
                to = Resolve(run, *e.about);
                name += "[" + RefText(*e.about) + "]";
            } else if (e.handle) {
                to = pt_handle(*e.handle);
                name += "[" + std::to_string(*to) + "]";
            }
            // Ends at the latest matching request, whose fields are compared; the count covers all
            // matching ones.
            const LoggedRequest* last = nullptr;
            std::int64_t count = 0;
            for (const LoggedRequest& r : run.Host().Requests())
                if (r.code == e.code && (!to || r.handle == *to)) {
                    ++count;
                    last = &r;
                }
            if (e.count) Add(checks, "sent." + name + ".count", std::to_string(*e.count), std::to_string(count));
            // An item with neither count nor fields asks only whether the request was sent at
            // least once.
            if (!e.count && e.fields.empty()) Add(checks, "sent." + name, "sent", count ? "sent" : "not sent");
            if (!e.fields.empty()) {
                if (!last) {
                    Add(checks, "sent." + name, "sent", "not sent");
                    // Without a request there is no record to decode, so one failed check replaces
                    // the field checks and the next item follows.
                    continue;
                }
                CheckFields(checks, "sent." + name, e.fields, FieldsOf(Direction::Request, e.code, last->before));
            }
        }
    };
}

// The tariff sub-requests the module sent, in order.
std::vector<const LoggedRequest*> TariffSent(ScenarioRun& run) {
    // Pointers into the host's log of requests, not copies. Each check builds the list anew, and
    // the tariff cursor is an index into it, so the filter below must stay the same from one check
    // to the next for the cursor to keep its meaning.
    std::vector<const LoggedRequest*> sent;
    for (const LoggedRequest& r : run.Host().Requests())
        if (!r.tariff_before.empty()) sent.push_back(&r);
    return sent;
}

// The same comparison as CheckFields, but without recording anything, so ReadTariff can try
// several candidates and report only the one it settles on. With no expected fields it holds for
// any record.
bool FieldsHold(const std::map<std::string, std::string>& expected, const std::map<std::string, std::string>& actual) {
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end() || !SameValue(value, found->second)) return false;
    }
    return true;
}

// `tariff: {TR_RATE_SERVICE: 2, TR_OPEN_SERVICE: 0}`: how many of each sub-request were sent
// since the start.
Checker ReadTariffCounts(const YAML::Node& value, const std::string& file) {
    std::vector<std::pair<std::int32_t, std::int64_t>> expected;
    for (const auto& item : value)
        expected.emplace_back(CodeOf(item.first, file, Direction::Tariff), IntegerOf(item.second, file, "tariff"));
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        // Counts run over the whole list and neither use nor move `tariff_cursor`, so a count can
        // stand between two ordered lists without disturbing them.
        const auto sent = TariffSent(run);
        for (const auto& [sub, count] : expected) {
            const auto actual = std::count_if(sent.begin(), sent.end(), [sub](const LoggedRequest* r) { return r->sub_request == sub; });
            Add(checks, "tariff." + CodeName(Direction::Tariff, sub) + ".count", std::to_string(count), std::to_string(actual));
        }
    };
}

// `tariff: [TR_IDENTIFY, {sub: TR_RATE_SERVICE, fields: {...}}]`: sub-requests sent in this
// order, others between them allowed. Each item is matched by the first sub-request of its
// kind after the previous item's match whose fields all hold, searching forward past those
// that differ; the next `tariff` list starts after the last match (after everything sent,
// when one failed). An item without a match shows the first of its kind with its fields.
Checker ReadTariff(const YAML::Node& value, const std::string& file) {
    if (value.IsMap()) return ReadTariffCounts(value, file);
    struct Expected {
        std::int32_t sub;
        std::map<std::string, std::string> fields;
    };
    std::vector<Expected> expected;
    if (!value.IsSequence()) throw ScenarioError(PlaceOf(value, file), "tariff: a list of sub-requests, or a map of sub-request: count");
    for (const auto& item : value) {
        if (item.IsMap()) {
            OnlyKeys(item, file, "tariff", {"sub", "fields"});
            expected.push_back({CodeOf(item["sub"], file, Direction::Tariff),
                                item["fields"] ? ScalarMapOf(item["fields"], file, "tariff.fields")
                                               : std::map<std::string, std::string>{}});
        } else {
            // A bare code carries no fields, so the first sub-request of that kind matches.
            expected.push_back({CodeOf(item, file, Direction::Tariff), {}});
        }
    }
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        const std::vector<const LoggedRequest*> sent = TariffSent(run);
        std::vector<std::string> seen;
        // Only what lies past the cursor is listed, so the result does not show sub-requests that
        // earlier lists have already used up.
        for (std::size_t i = run.tariff_cursor; i < sent.size(); ++i)
            seen.push_back(CodeName(Direction::Tariff, sent[i]->sub_request));
        std::vector<std::string> wanted;
        for (const Expected& e : expected) wanted.push_back(CodeName(Direction::Tariff, e.sub));
        std::size_t at = std::min(run.tariff_cursor, sent.size());
        bool held = true;
        for (const Expected& e : expected) {
            const std::string what = "tariff." + CodeName(Direction::Tariff, e.sub);
            // `first` is the nearest of the right kind, kept to show how its fields differ if
            // nothing matches. With sent A, B(x=1), B(x=2) and expected A, B with x: 2, A matches
            // at 0; the search for B notes 1 as `first`, passes it over and matches at 2, leaving
            // `at` at 3.
            std::optional<std::size_t> first, match;
            for (std::size_t i = at; i < sent.size() && !match; ++i) {
                if (sent[i]->sub_request != e.sub) continue;
                if (!first) first = i;
                if (FieldsHold(e.fields, FieldsOf(Direction::Tariff, e.sub, sent[i]->tariff_before))) match = i;
            }
            if (!match) {
                held = false;
                if (first) CheckFields(checks, what, e.fields, FieldsOf(Direction::Tariff, e.sub, sent[*first]->tariff_before));
                // Later items are not tried, since there is no position to go on from. If none of
                // the kind was sent, no field checks are added and only the summary below fails.
                break;
            }
            // These fields are already known to hold; recording them makes the passed values
            // visible among the results.
            CheckFields(checks, what, e.fields, FieldsOf(Direction::Tariff, e.sub, sent[*match]->tariff_before));
            at = *match + 1;
        }
        checks.push_back({"tariff (in order)", Joined(wanted), Joined(seen), held});
        // The cursor lives in the run and so carries over to later `expect` steps. Moving it to
        // the end after a failure keeps the next list from matching sub-requests that belonged to
        // this one.
        run.tariff_cursor = held ? at : sent.size();
    };
}

// `balance: N` is a short form of `exchange: {account.balance: N}`, and its result is likewise
// named "exchange.account.balance".
Checker ReadExchange(const YAML::Node& value, const std::string& file, const std::string& what) {
    std::map<std::string, std::string> expected;
    if (what == "balance")
        expected["account.balance"] = ScalarOf(value, file, what);
    else
        expected = ScalarMapOf(value, file, what);
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        for (const auto& [key, text] : expected) Add(checks, "exchange." + key, text, run.Exchange().Get(key));
    };
}

Checker ReadField(const YAML::Node& value, const std::string& file) {
    // The field check is parsed once, here; the wrapper only drops the blank's name, which a
    // FieldChecker does not take.
    FieldChecker checker = ReadFieldCheck(value, file);
    return [checker](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) { checker(run, checks); };
}

// What the plug-in's log gained since the scenario started, in UTF-8.
std::string LogAdded(const ScenarioRun& run) {
    std::string added;
    const std::filesystem::path folder = std::filesystem::path(PluginLogFolder());
    // The error_code overloads report a failure instead of throwing: a folder that is absent gives
    // an empty text, and an error during the walk ends it with what was gathered so far.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return added;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Binary mode keeps line ends as stored, so the text's length can be compared with the
        // file sizes noted at the start.
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string bytes = text.str();
        const auto start = run.log_sizes_at_start.find(it->path().string());
        // Drops the part that was there at the start: 500 bytes then and 620 now leave the last
        // 120. A file not noted at the start is taken whole, and so is one now shorter than noted,
        // as its old offset no longer applies.
        if (start != run.log_sizes_at_start.end() && start->second <= bytes.size()) bytes.erase(0, std::size_t(start->second));
        added += base::Cp1251ToUtf8(bytes);
    }
    return added;
}

Checker ReadLog(const YAML::Node& value, const std::string& file) {
    const auto expected = TextList(value, file, "log");
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        // Read once for all texts, which may then be found in any order and anywhere in the added
        // text.
        const std::string added = LogAdded(run);
        for (const std::string& text : expected) {
            const bool held = added.find(text) != std::string::npos;
            checks.push_back({"log (contains)", text, held ? text : "(not in the " + std::to_string(added.size()) + " bytes logged)", held});
        }
    };
}

Checker ReadReply(const YAML::Node& value, const std::string& file, const std::string& what) {
    // The three keys share the last reply but differ in shape: `done` takes a boolean, `code` a
    // number, `reply` a map of fields. Before any message has been sent, the first two show
    // "(none)" as the actual value.
    if (what == "done") {
        const bool expected = BoolOf(value, file, what);
        return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
            const MessageReply* last = run.LastReply();
            Add(checks, "done", expected ? "true" : "false",
                last ? std::optional<std::string>(last->result ? "true" : "false") : std::nullopt);
        };
    }
    if (what == "code") {
        const std::string expected = std::to_string(IntegerOf(value, file, what));
        return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
            const MessageReply* last = run.LastReply();
            Add(checks, "code", expected, last ? std::optional(std::to_string(last->result_code)) : std::nullopt);
        };
    }
    const auto expected = ScalarMapOf(value, file, what);
    return [expected](ScenarioRun& run, const std::string&, std::vector<CheckResult>& checks) {
        const MessageReply* last = run.LastReply();
        // The reply's code picks the layout and the name of the checks, so without a reply there
        // is nothing to decode and a single failed check is recorded.
        if (!last) {
            checks.push_back({"reply", "a reply", "(no message sent)", false});
            return;
        }
        // Decodes the record as it stands after the message, using the layout of the message's own
        // code; the scenario therefore does not repeat which message it was.
        CheckFields(checks, "reply." + CodeName(Direction::Message, last->code), expected,
                    FieldsOf(Direction::Message, last->code, last->after));
    };
}

}  // namespace

// Works in two stages: every key is read and validated now, throwing ScenarioError with its place,
// and turned into a checker; the returned step runs the checkers later, in the order the keys were
// written. A new check needs a branch here and its name in the error text at the end.
Step ParseExpect(const YAML::Node& value, const std::string& file) {
    if (!value.IsMap()) throw ScenarioError(PlaceOf(value, file), "expect: a map of checks");
    // Collected separately and passed to each checker at run time, so `blank` applies to the whole
    // map wherever it stands in it.
    std::string blank;
    std::vector<Checker> checkers;
    bool needs_form = false;
    for (const auto& item : value) {
        const std::string what = ScalarOf(item.first, file, "expect");
        const YAML::Node& v = item.second;
        if (what == "blank") blank = ScalarOf(v, file, "expect.blank");
        else if (what == "done" || what == "code" || what == "reply") checkers.push_back(ReadReply(v, file, what));
        else if (what == "status") checkers.push_back(PropertyCheck(PM_PROP_STATUS, "status", ScalarOf(v, file, what)));
        else if (what == "property") checkers.push_back(ReadProperties(v, file));
        else if (what == "record") checkers.push_back(ReadRecord(v, file));
        else if (what == "history") checkers.push_back(ReadHistory(v, file));
        else if (what == "display_text") checkers.push_back(ReadDisplayText(v, file));
        else if (what == "sent") checkers.push_back(ReadSent(v, file));
        else if (what == "tariff") checkers.push_back(ReadTariff(v, file));
        else if (what == "balance" || what == "exchange") checkers.push_back(ReadExchange(v, file, what));
        else if (what == "field") {
            checkers.push_back(ReadField(v, file));
            // Field and dialog checks read the form's own objects, so one of them is enough to
            // mark the whole step as needing the in-process run.
            needs_form = true;
        } else if (what == "log") checkers.push_back(ReadLog(v, file));
        else if (what == "dialog") {
            // The expectation is parsed when the closure is created, so its errors also appear
            // while the scenario is read.
            checkers.push_back([dialog = ReadDialogExpectation(v, file)](ScenarioRun& run, const std::string&,
                                                                        std::vector<CheckResult>& checks) { dialog(run, checks); });
            needs_form = true;
        }
        else
            throw ScenarioError(PlaceOf(item.first, file),
                                "expect: unknown check \"" + what +
                                    "\" (checks: blank, done, code, reply, status, property, record, history, "
                                    "display_text, sent, tariff, balance, exchange, field, log, dialog)");
    }
    Step step;
    step.needs_in_process = needs_form;
    // Holds copies of the name and the checkers, so the step does not depend on the YAML nodes or
    // locals of this function.
    step.run = [blank, checkers](ScenarioRun& run, std::vector<CheckResult>& checks) {
        for (const Checker& checker : checkers) {
            // The try is inside the loop so that a checker that cannot get its value costs one
            // failed result and the next one still runs. Results it had recorded before the
            // failure stay; exceptions of types other than StepFailure pass through to the caller.
            try {
                checker(run, blank, checks);
            } catch (const StepFailure& e) {
                checks.push_back({"expect", "a value", e.what(), false});
            }
        }
    };
    return step;
}

}  // namespace pt::host
