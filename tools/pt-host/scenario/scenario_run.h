// One scenario running: the workbench host around the module, the embedded exchange answering
// it, the blanks the host made by name, the talk the host counts, the plug-in's clock and the
// operator at the form (in-process only), and what is queued for the form's modal loops.
// Steps (steps.cpp, operator_steps.cpp, expectations.cpp) act through this class alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/host/module_entry_points.h"
#include "tools/pt-host/host/workbench_host.h"
#include "tools/pt-host/scenario/scenario.h"

namespace pt::ui {
class Application;
class Automation;
}

namespace pt::host {

struct BlankRef {
    pt_handle reference = 0;   // what PM_CREATE_BLANK returned
    pt_handle host_blank = 0;  // the host's own handle of the blank
};

// The folder the plug-in writes its hourly log files into: Logs beside the host program.
std::string PluginLogFolder();

class ScenarioRun {
public:
    // `in_process`: the plug-in is linked in (its clock and form are reachable).
    ScenarioRun(const Scenario& scenario, ModuleEntryPoints entry_points, bool in_process, std::ostream* trace,
                std::string out_dir);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // PT_Initialize; false with the reason when the module would not start.
    bool Start(std::string& error);
    // One order of a shift instead: the module was started once for the whole shift by
    // another host and stays started; only the order's clock and exchange are set.
    void JoinShift();
    // Destroys the objects the host named and calls PT_Finalize. In a shift: hides the blank
    // the host still shows and destroys the order's objects, the module left running.
    void Finish();

    bool InProcess() const { return in_process_; }
    EmbeddedExchange& Exchange() { return exchange_; }
    WorkbenchHost& Host() { return *host_; }
    const std::string& OutDir() const { return out_dir_; }
    const Scenario& Current() const { return scenario_; }

    // ---- Blanks by name ("" = the one made last) ----
    void AddBlank(const std::string& name, BlankRef blank);
    const BlankRef& Blank(const std::string& name) const;  // StepFailure when unknown
    std::string BlankName(const std::string& name) const;  // "" resolved
    void ForgetBlank(const std::string& name);

    // ---- Messages ----
    // The message with its record packed from field values by the protocol table; fields
    // may be named, or given by offset as "@9". StepFailure when they cannot be packed.
    MessageReply Send(pt_handle handle, std::int32_t code, const std::map<std::string, std::string>& fields,
                      std::size_t min_size = 0);
    MessageReply SendNil(pt_handle handle, std::int32_t code);
    // A message the module must take (Done true), else StepFailure.
    MessageReply SendTaken(pt_handle handle, std::int32_t code, const std::map<std::string, std::string>& fields);
    const MessageReply* LastReply() const { return last_reply_ ? &*last_reply_ : nullptr; }
    // A record packed as Send packs it, grown to `min_size` bytes (Size set) when shorter.
    std::vector<std::uint8_t> Pack(std::int32_t code, const std::map<std::string, std::string>& fields,
                                   std::size_t min_size) const;

    // ---- What the host reads of a blank ----
    std::optional<std::string> SavedText(pt_handle reference);           // Windows-1251
    std::optional<std::string> Property(pt_handle reference, std::int32_t id);  // UTF-8 text

    // ---- Talk and time ----
    void TalkStarts(const std::string& blank);
    void TalkEnds();
    // Moves the plug-in's clock (in-process) and ticks every live blank once per tick interval.
    void Wait(std::int64_t seconds);
    void Tick(int times);

    // ---- The operator at the form (in-process only) ----
    ui::Automation Operator() const;
    // Lets the form's loop run what was queued and the timers that are due.
    void PumpForms();

    // ---- The modal loops: dialogs, the pick list, the blank menu (in-process only) ----
    using QueuedAction = std::function<void(ScenarioRun&, std::vector<CheckResult>&)>;
    // Whether a modal loop of the form's application is up now (a queued step is running).
    bool InModalLoop() const;
    // Queues `action` for the next modal loop a later step opens, in order with what is
    // queued already; `what` names it (file:line and the step) in reports. What it checks
    // and how it fails go to the step during which it ran.
    void ForNextModalLoop(std::string what, QueuedAction action);
    // Runs `action` now while a modal loop is up, else queues it for the next one.
    void InModalLoop(std::string what, QueuedAction action, std::vector<CheckResult>& checks);
    // How many actions were queued so far: a step that queued none must leave none behind.
    std::size_t QueuedSoFar() const { return queued_; }
    // After a step (`queued_before`: QueuedSoFar before it): its checks gain what queued
    // actions checked while it ran; StepFailure when a modal loop gave up, a queued action
    // failed, or queued input was left that no modal loop took — after a step that queued
    // nothing, or after the last step (`last`); that input is dropped.
    void EndStep(std::size_t queued_before, std::vector<CheckResult>& checks, bool last = false);

    // Tariff sub-requests already matched by a `tariff` expectation.
    std::size_t tariff_cursor = 0;
    // Log text present at the start, per file, to find what the run added.
    std::map<std::string, std::uintmax_t> log_sizes_at_start;

private:
    std::optional<std::string> SaveHook(pt_handle host_blank);
    void SendTalkDuration();
    void PrepareOrder();
    void NoteShown(pt_handle handle, std::int32_t code, bool done);
    ui::Application* FormApplication() const;

    const Scenario& scenario_;
    bool in_process_;
    bool in_shift_ = false;
    bool finished_ = false;
    pt_handle shown_ = 0;  // the blank the host shows in the form
    std::string out_dir_;
    EmbeddedExchange exchange_;
    std::unique_ptr<WorkbenchHost> host_;
    std::map<std::string, BlankRef> blanks_;
    std::string last_blank_;
    std::optional<MessageReply> last_reply_;
    std::optional<std::string> talk_blank_;
    std::int32_t talk_seconds_ = 0;
    double now_ = 0;
    std::size_t queued_ = 0;
    std::vector<std::string> late_failures_;
    std::vector<CheckResult> late_checks_;
};

}  // namespace pt::host
