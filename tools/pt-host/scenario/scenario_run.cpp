// The running scenario's host side: messages packed through the protocol table, the blanks
// by name, what the host reads back of a blank, the talk it counts, the clock and the form.
#include "tools/pt-host/scenario/scenario_run.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/base/win1251.h"
#include "src/forms/custom_mtf_form.h"
#include "src/platform/clock.h"
#include "src/platform/paths.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "tools/pt-host/protocol/record_layouts.h"
#include "tools/pt-host/scenario/value_text.h"

namespace pt::host {

namespace {

// Runs one scenario against the plug-in and keeps the state its steps share. Start, or JoinShift
// when the module is already up, prepares clock and exchange; Finish ends the run. In between,
// steps find a blank by name, Pack turns field values into record bytes, and Send passes them to
// the host and keeps the reply. Wait moves clock, talk, ticks and form forward together. Input for
// a dialog is queued before the step that opens it, and EndStep gives that step the results.
constexpr std::size_t kBlankDataRoom = 65536;
// The blank's text starts here, right after the 4-byte length at offset 9.
constexpr std::size_t kBlankDataText = 13;
constexpr std::size_t kPropertyRoom = 1024;
constexpr std::size_t kPropertyValue = 21;

// Bytes 0 to 3 hold the record's own size, so they are rewritten when it grows: growing to 13 +
// 65536 stores 65549. A record already long enough is left untouched.
void GrowTo(std::vector<std::uint8_t>& record, std::size_t size) {
    if (record.size() >= size) return;
    record.resize(size, 0);
    base::RecordView(record.data(), record.size()).SetU32(0, std::uint32_t(size));
}

bool IsTextProperty(std::int32_t id) { return id == 7 || id == 11 || id == 12 || id == 17 || id == 18; }
bool IsDateTimeProperty(std::int32_t id) { return id == PM_PROP_PROC_TIME || id == PM_PROP_EXEC_TIME; }

// A missing folder gives an empty map, and an error during the walk ends it with the sizes
// gathered so far.
std::map<std::string, std::uintmax_t> LogFileSizes() {
    std::map<std::string, std::uintmax_t> sizes;
    std::error_code ec;
    const std::filesystem::path folder(PluginLogFolder());
    if (!std::filesystem::is_directory(folder, ec)) return sizes;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) sizes[it->path().string()] = it->file_size(ec);
    return sizes;
}

}  // namespace

std::string PluginLogFolder() {
    return (std::filesystem::path(platform::ExtractFilePath(platform::HostExecutablePath())) / "Logs").string();
}

// The scenario is held by reference and must outlive the run. Both callbacks capture `this`, which
// is why the class cannot be copied. The module is not started here; that waits for Start.
ScenarioRun::ScenarioRun(const Scenario& scenario, ModuleEntryPoints entry_points, bool in_process,
                         std::ostream* trace, std::string out_dir)
    : scenario_(scenario), in_process_(in_process), out_dir_(std::move(out_dir)) {
    host_ = std::make_unique<WorkbenchHost>(
        entry_points, [this](std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                             std::int32_t* result_code) {
            return exchange_.Answer(payment_type, handle, code, record, result_code);
        });
    host_->SetTrace(trace);
    exchange_.SetSaveHook([this](pt_handle host_blank) { return SaveHook(host_blank); });
}

ScenarioRun::~ScenarioRun() {
    // In a shift another host started the module, so Initialized alone does not tell whether this
    // order still needs cleaning up; finished_ keeps an explicit Finish from being repeated.
    if (host_->Initialized() || (in_shift_ && !finished_)) Finish();
}

// Runs before PT_Initialize, so the module starts with the scenario's time and its start-up log
// lines count as added by this run.
void ScenarioRun::PrepareOrder() {
    if (in_process_) {
        platform::SetTestNow(scenario_.start);
        exchange_.SetClock([] { return platform::Now(); });
    }
    std::string error;
    for (const auto& [key, value] : scenario_.exchange)
        if (!exchange_.Set(key, value, error)) throw ScenarioError(scenario_.exchange_place, "exchange: " + error);
    log_sizes_at_start = LogFileSizes();
}

void ScenarioRun::JoinShift() {
    in_shift_ = true;
    PrepareOrder();
}

// Only a refusal by the module returns false; an exchange setting that is not accepted throws
// ScenarioError from PrepareOrder.
bool ScenarioRun::Start(std::string& error) {
    PrepareOrder();
    const InitOutcome started = host_->Initialize();
    if (!started.result) {
        error = "PT_Initialize refused the start, code " + std::to_string(started.code);
        return false;
    }
    host_->Name(exchange_.SessionHandle());
    return true;
}

void ScenarioRun::Finish() {
    finished_ = true;
    // The form outlives the run (a shift, the next scenario): nothing of this run stays queued.
    if (ui::Application* app = FormApplication()) {
        // Queued actions hold a pointer to this run; left in the application, they would be called
        // after it is destroyed.
        app->DropModalInput();
        app->TakeStalls();
    }
    // Hiding comes before the objects are destroyed, while the shown handle is still valid.
    if (in_shift_ && shown_ != 0) Send(shown_, PM_HIDE_BLANK, {});
    host_->DestroyNamed();
    if (!in_shift_) host_->Finalize();
    if (in_process_) platform::UseSystemClock();
}

// ---- Blanks ----

void ScenarioRun::AddBlank(const std::string& name, BlankRef blank) {
    blanks_[name] = blank;
    last_blank_ = name;
}

std::string ScenarioRun::BlankName(const std::string& name) const { return name.empty() ? last_blank_ : name; }

// The reference points into blanks_ and holds until that blank is forgotten.
const BlankRef& ScenarioRun::Blank(const std::string& name) const {
    const auto found = blanks_.find(BlankName(name));
    if (found == blanks_.end())
        throw StepFailure(name.empty() ? "no blank was created yet" : "no blank named \"" + name + "\"");
    return found->second;
}

// An unknown name is ignored. last_blank_ is not moved back to an older blank, so after the last
// one is forgotten an empty name fails until AddBlank runs again.
void ScenarioRun::ForgetBlank(const std::string& name) {
    const std::string resolved = BlankName(name);
    const auto found = blanks_.find(resolved);
    if (found == blanks_.end()) return;
    host_->Forget(found->second.reference);
    blanks_.erase(found);
}

// ---- Messages ----

std::vector<std::uint8_t> ScenarioRun::Pack(std::int32_t code, const std::map<std::string, std::string>& fields,
                                            std::size_t min_size) const {
    const RecordLayout* layout = FindLayout(Direction::Message, code);
    if (!layout) throw StepFailure(CodeName(Direction::Message, code) + " has no record layout");
    std::map<std::string, std::string> named;
    // Brings every key to a field name: "@9" becomes the name of the first field at offset 9. The
    // map sorts '@' before letters, so if a field is given both ways, the value given by name is
    // written last and wins.
    for (const auto& [name, value] : fields) {
        if (name.empty() || name[0] != '@') {
            named[name] = value;
            continue;
        }
        const std::size_t offset = std::size_t(std::stoul(name.substr(1)));
        const FieldLayout* field = nullptr;
        for (const FieldLayout& f : layout->fields)
            if (f.offset == offset && !field) field = &f;
        if (!field)
            throw StepFailure(std::string(layout->name) + " has no field at offset " + std::to_string(offset));
        named[std::string(field->name)] = value;
    }
    std::vector<std::uint8_t> record;
    std::string error;
    // Qualified, because inside the class plain Pack means this member and hides the free
    // function.
    if (!::pt::host::Pack(Direction::Message, code, named, record, error))
        throw StepFailure(std::string(layout->name) + ": " + error);
    GrowTo(record, min_size);
    return record;
}

// The reply is stored for later steps to inspect. The host's own reads, SavedText and Property,
// call host_->Send directly so that they do not replace it.
MessageReply ScenarioRun::Send(pt_handle handle, std::int32_t code, const std::map<std::string, std::string>& fields,
                               std::size_t min_size) {
    last_reply_ = host_->Send(handle, code, Pack(code, fields, min_size));
    NoteShown(handle, code, last_reply_->result);
    return *last_reply_;
}

// No record is packed, so a code without a layout can be sent this way.
MessageReply ScenarioRun::SendNil(pt_handle handle, std::int32_t code) {
    last_reply_ = host_->Send(handle, code, {});
    NoteShown(handle, code, last_reply_->result);
    return *last_reply_;
}

// The host's own view of the form: the blank it showed last until it hides or destroys it.
void ScenarioRun::NoteShown(pt_handle handle, std::int32_t code, bool done) {
    // A refused show leaves the earlier blank as the shown one, whereas hiding or destroying
    // clears it whatever the module answered.
    if (code == PM_SHOW_BLANK && done) shown_ = handle;
    if ((code == PM_HIDE_BLANK || code == PM_DESTROY_OBJECT) && handle == shown_) shown_ = 0;
}

// The refused reply is already in last_reply_ when this throws.
MessageReply ScenarioRun::SendTaken(pt_handle handle, std::int32_t code,
                                    const std::map<std::string, std::string>& fields) {
    MessageReply reply = Send(handle, code, fields);
    if (!reply.result)
        throw StepFailure(CodeName(Direction::Message, code) + " was refused, code " + std::to_string(reply.result_code));
    return reply;
}

// ---- What the host reads of a blank ----

std::optional<std::string> ScenarioRun::SavedText(pt_handle reference) {
    // Offset 9 works both ways: it carries the room offered, 65536 bytes, and comes back as the
    // text's length.
    std::vector<std::uint8_t> record =
        Pack(PM_GET_BLANK_DATA, {{"@9", std::to_string(kBlankDataRoom)}}, kBlankDataText + kBlankDataRoom);
    const MessageReply reply = host_->Send(reference, PM_GET_BLANK_DATA, std::move(record));
    const base::RecordView view(const_cast<std::uint8_t*>(reply.after.data()), reply.after.size());
    const std::int32_t length = view.I32(9);
    // The length comes from the module, so it is checked against the record before any bytes are
    // read; a negative one would turn into a huge size.
    if (!reply.result || length < 0 || !view.Contains(kBlankDataText, std::size_t(length))) return std::nullopt;
    const auto bytes = view.Bytes(kBlankDataText, std::size_t(length));
    return std::string(bytes.begin(), bytes.end());
}

// The request gives the id at offset 9, the room at 13 and the value's offset, 21, at 17, in a
// record of 21 + 1024 = 1045 bytes. After the reply, offset 13 is read as the value's size, and
// the id decides how the bytes are read.
std::optional<std::string> ScenarioRun::Property(pt_handle reference, std::int32_t id) {
    std::vector<std::uint8_t> record =
        Pack(PM_GET_PROPERTY,
             {{"@9", std::to_string(id)}, {"@13", std::to_string(kPropertyRoom)}, {"@17", std::to_string(kPropertyValue)}},
             kPropertyValue + kPropertyRoom);
    const MessageReply reply = host_->Send(reference, PM_GET_PROPERTY, std::move(record));
    if (!reply.result) return std::nullopt;
    const base::RecordView view(const_cast<std::uint8_t*>(reply.after.data()), reply.after.size());
    const std::int32_t size = view.I32(13);
    if (IsTextProperty(id)) return base::Cp1251ToUtf8(view.ReadChars(kPropertyValue, kPropertyRoom));
    if (IsDateTimeProperty(id)) return DateTimeText(view.F64(kPropertyValue));
    if (id == PM_PROP_COST) return NumberText(view.F64(kPropertyValue));
    // For the remaining ids the size picks the integer's width: 8 bytes are read as 64-bit,
    // anything else as 32-bit.
    if (size == 8) return std::to_string(view.I64(kPropertyValue));
    return std::to_string(view.I32(kPropertyValue));
}

// The exchange knows a blank by the host's handle, while the message needs the module's reference,
// hence the search.
std::optional<std::string> ScenarioRun::SaveHook(pt_handle host_blank) {
    for (const auto& [name, blank] : blanks_)
        if (blank.host_blank == host_blank) return SavedText(blank.reference);
    return std::nullopt;
}

// ---- Talk and time ----

void ScenarioRun::TalkStarts(const std::string& blank) {
    // The name is resolved now, so a blank created during the talk does not take it over.
    talk_blank_ = BlankName(blank);
    talk_seconds_ = 0;
}

void ScenarioRun::TalkEnds() { talk_blank_.reset(); }

// Needs a talk in progress, which Wait checks. If the blank has been forgotten nothing is sent,
// though the seconds go on counting.
void ScenarioRun::SendTalkDuration() {
    const auto found = blanks_.find(*talk_blank_);
    if (found == blanks_.end()) return;
    // The value is 4 bytes at offset 21, which makes the record 25 bytes long; it is written after
    // packing, straight into the grown part.
    std::vector<std::uint8_t> record =
        Pack(PM_SET_PROPERTY, {{"@9", std::to_string(PM_PROP_TALK_DURATION)}, {"@13", "4"}, {"@17", "21"}}, 25);
    base::RecordView(record.data(), record.size()).SetI32(21, talk_seconds_);
    host_->Send(found->second.reference, PM_SET_PROPERTY, std::move(record));
}

void ScenarioRun::Tick(int times) {
    for (int i = 0; i < times; ++i) {
        // The loop works on its own list, so blanks created or destroyed by a tick do not disturb
        // it.
        const std::vector<pt_handle> blanks = host_->Blanks();
        for (pt_handle blank : blanks) last_reply_ = host_->Send(blank, PM_TICK, Pack(PM_TICK, {}, 0));
    }
}

// Time passes in whole ticks, rounded up: 90 seconds with a 60-second tick makes two rounds, 120
// seconds. Zero or less does nothing. Within a round the clock moves first, so that the talk
// message, the tick and the form's timers all see the new time.
void ScenarioRun::Wait(std::int64_t seconds) {
    const std::int64_t step = scenario_.tick_seconds;
    for (std::int64_t waited = 0; waited < seconds; waited += step) {
        if (in_process_) platform::AdvanceTestClock(std::uint64_t(step) * 1000);
        if (talk_blank_) {
            talk_seconds_ += std::int32_t(step);
            SendTalkDuration();
        }
        Tick(1);
        if (in_process_) PumpForms();
    }
}

// ---- The operator ----

ui::Application* ScenarioRun::FormApplication() const {
    // Null with a loaded module, before the form exists, or when the shared form is of another
    // type; callers must check.
    auto* form = dynamic_cast<forms::TfmCustomMTF*>(plugin::PluginDescriptor.SharedForm.get());
    return in_process_ && form ? &form->GetApplication() : nullptr;
}

ui::Automation ScenarioRun::Operator() const {
    if (!in_process_) throw StepFailure("operator actions need the plug-in in-process (run without --module)");
    ui::Application* app = FormApplication();
    if (!app) throw StepFailure("the plug-in has no blank form");
    return ui::Automation(*app);
}

void ScenarioRun::PumpForms() {
    if (ui::Application* app = FormApplication()) app->ProcessMessages();
}

// ---- The modal loops ----

bool ScenarioRun::InModalLoop() const {
    const ui::Application* app = FormApplication();
    return app && (!app->ModalForms().empty() || app->MenuInLoop());
}

void ScenarioRun::ForNextModalLoop(std::string what, QueuedAction action) {
    ui::Application* app = FormApplication();
    if (!app) throw StepFailure("queued operator input needs the plug-in in-process with its form");
    // Counts up only, even after the action has run, so EndStep can tell whether a step queued
    // anything.
    ++queued_;
    // The loop belongs to the plug-in, whose forms catch what their handlers throw: a queued
    // action's failure is kept here, so that the step that opened the loop fails with it.
    app->PostModal(
        [this, what, action = std::move(action)] {
            std::vector<CheckResult> checks;
            try {
                action(*this, checks);
            } catch (const std::exception& e) {
                late_failures_.push_back(what + ": " + e.what());
            }
            // Runs after a failure too, so checks made before the throw are still reported.
            for (CheckResult& c : checks) {
                c.what = what + ": " + c.what;
                late_checks_.push_back(std::move(c));
            }
        },
        what);
}

void ScenarioRun::InModalLoop(std::string what, QueuedAction action, std::vector<CheckResult>& checks) {
    if (InModalLoop()) action(*this, checks);
    else ForNextModalLoop(std::move(what), std::move(action));
}

// Late results are moved out and cleared before anything is thrown, so they count for this step
// and not for the next. Without a form nothing can have been queued, hence the early return.
void ScenarioRun::EndStep(std::size_t queued_before, std::vector<CheckResult>& checks, bool last) {
    ui::Application* app = FormApplication();
    if (!app) return;
    std::vector<std::string> failures = app->TakeStalls();
    failures.insert(failures.end(), late_failures_.begin(), late_failures_.end());
    late_failures_.clear();
    checks.insert(checks.end(), late_checks_.begin(), late_checks_.end());
    late_checks_.clear();
    // A step that queues input may leave it waiting: the count goes from 2 to 3 and nothing is
    // reported. If the next step starts and ends at 3 with input still pending, the dialog never
    // came, and the input is dropped.
    if ((last || queued_ == queued_before) && app->PendingModalInput() > 0) {
        std::string left;
        for (const std::string& what : app->DropModalInput()) left += (left.empty() ? "" : "; ") + what;
        failures.push_back("no dialog, pick list or menu opened to take the queued " + left);
    }
    if (failures.empty()) return;
    std::string text;
    for (const std::string& f : failures) text += (text.empty() ? "" : "; ") + f;
    throw StepFailure(text);
}

}  // namespace pt::host
