/*
 * Plays a generated order through a SweepRun and checks what it leaves behind. PlayOrder opens the
 * order, hands its steps to OrderPlayer::Play one by one, then works out the faults and runs the
 * closing checks. Play deals with calls and host events itself and passes repeatable commands to
 * Command, which remembers the last one for Retry; steps at the form go through Operate to Act.
 * The player writes its counts and broken rules straight into the PlayedOrder, and holds the run,
 * the order and the result by reference, so they must outlive it.
 */
#include "tests/pt_host/random_orders/order_player.h"

#include <exception>
#include <string_view>

#include "src/forms/custom_mtf_form.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "src/ui/ui_error.h"
#include "tests/pt_host/random_orders/fault_tally.h"
#include "tests/pt_host/sweep/order_checks.h"

namespace pt::host::testing {

namespace {

constexpr std::string_view kNumberB = "5551";
constexpr std::string_view kTrunkNumberB = "84951234567";

// Writes an amount given in hundredths, which must not be negative: 1205 becomes 12.05, the extra
// zero keeping it from reading 12.5.
std::string MoneyText(std::int64_t hundredths) {
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

std::string ServNotesOf(const std::string& text) {
    // The line break in front ties the match to the start of a line, so a longer name with this
    // ending is not taken.
    constexpr std::string_view kKey = "\r\nServNotes=";
    const std::size_t at = text.find(kKey);
    if (at == std::string::npos) return {};
    const std::size_t from = at + kKey.size();
    // Without a closing line break the count is so large that the rest of the text is taken.
    return text.substr(from, text.find("\r\n", from) - from);
}

class OrderPlayer {
public:
    OrderPlayer(SweepRun& run, const RandomOrder& order, PlayedOrder& played)
        : run_(run), order_(order), played_(played) {}

    void Open();
    void Play(const OrderStep& step);

    const std::vector<ArmedRule>& Armed() const { return armed_; }

private:
    bool Command(const OrderStep& step);
    void Talk(std::int32_t seconds);
    bool Operate(const OrderStep& step);
    void Act(ui::Application& app, const OrderStep& step);
    pt_handle Call(char letter) const { return run_.Exchange().CallHandle(letter); }
    std::string_view NumberB() const { return order_.opening.trunk_b ? kTrunkNumberB : kNumberB; }

    SweepRun& run_;
    const RandomOrder& order_;
    PlayedOrder& played_;
    std::vector<ArmedRule> armed_;
    OrderStep last_command_;
    bool have_command_ = false;
    bool last_answer_ = true;
};

void OrderPlayer::Open() {
    const OrderOpening& o = order_.opening;
    // Settings come before TakeStored, so that whatever is asked while the order opens gets these
    // values.
    run_.Set("account.balance", MoneyText(o.balance));
    if (o.trunk_b) {
        run_.Set("call_b.channel", "12");
        run_.Set("call_b.clear_code", "11");
        run_.Set("host_value.109", "1");
    }
    if (o.archive_on_clear) run_.Set("host_value.104", "1");
    if (!o.stored) {
        run_.TakeStored({});
        return;
    }
    std::string lines = "destPhones=" + std::string(NumberB()) + "\r\n";
    if (!o.notes.empty()) lines += "ServNotes=" + o.notes + "\r\n";
    const std::string stored = run_.TypedOrder(lines);
    run_.Exchange().StoreText(run_.HostBlank(), stored);
    run_.TakeStored(stored);
}

void OrderPlayer::Play(const OrderStep& step) {
    const pt_handle blank = run_.Reference();
    EmbeddedExchange& exchange = run_.Exchange();
    switch (step.kind) {
    case StepKind::CallAArrives:
        // The exchange changes first, so a request the blank sends while handling the message
        // already finds the new call.
        exchange.CallArrives('A', "1234567");
        exchange.CallAnswered('A');
        run_.BlankInt(PM_CALL_ATTACHED, Call('A'));
        break;
    case StepKind::CallBArrives:
        exchange.SetConnectionState(1);
        exchange.CallArrives('B', NumberB());
        run_.BlankInt(PM_CALL_ATTACHED, Call('B'));
        break;
    case StepKind::CallBConnects:
        exchange.CallAnswered('B');
        run_.BlankInt(PM_CALL_CONNECTED, Call('B'));
        break;
    case StepKind::ClearA: run_.Clear('A'); break;
    case StepKind::ClearB: run_.Clear('B'); break;
    case StepKind::DetachB: run_.BlankInt(PM_CALL_DETACHED, Call('B')); break;
    case StepKind::Event27: {
        pt::testing::Message m(14);
        m.I32(9, step.value);
        run_.Send(blank, PM_EVENT_27, m);
        break;
    }
    case StepKind::Talk: Talk(step.value); break;
    // The value is the message code; a text such as "B" names the call whose handle goes with it,
    // and an empty one means no call.
    case StepKind::Notice:
        if (step.text.empty()) {
            pt::testing::Message m(13);
            run_.Send(blank, step.value, m);
        } else {
            run_.BlankInt(step.value, Call(step.text[0]));
        }
        break;
    case StepKind::HideShow: {
        run_.Send(blank, PM_HIDE_BLANK);
        pt::testing::Message show(13);
        run_.Send(blank, PM_SHOW_BLANK, show);
        break;
    }
    case StepKind::TypeNumber:
    case StepKind::ChooseNote: Operate(step); break;
    case StepKind::Fault:
        // Noted before the exchange gets the rule: armed after five requests, it has `from` 5 and
        // can first fail the sixth.
        armed_.push_back({step.fault, run_.Requests().size()});
        exchange.AddFault(step.fault);
        break;
    case StepKind::TopUp:
        run_.Set("account.type", "credit");
        run_.Set("account.credit", MoneyText(step.value));
        break;
    case StepKind::Retry:
        // A retry with no command before it is not counted. The counts use the last answer before
        // Command replaces it.
        if (!have_command_) break;
        ++played_.retries;
        if (!last_answer_) ++played_.retries_after_failure;
        Command(last_command_);
        break;
    default: Command(step); break;
    }
}

// The commands a host or operator may give again; the answer tells whether it was carried out.
bool OrderPlayer::Command(const OrderStep& step) {
    const pt_handle blank = run_.Reference();
    bool answer = false;
    switch (step.kind) {
    case StepKind::Archive: answer = run_.Archive(); break;
    case StepKind::Annul: answer = run_.Annul(); break;
    case StepKind::Defer: answer = run_.Ask(PM_CAN_DEFER) && run_.Ask(PM_DEFER); break;
    case StepKind::Execute: answer = Operate(step); break;
    case StepKind::FormArchive:
    // The form having taken the step does not mean the command went through, so Settled is asked
    // as well.
    case StepKind::FormAnnul: answer = Operate(step) && run_.Settled(); break;
    case StepKind::Event21: answer = run_.Send(blank, PM_EVENT_21).result != 0; break;
    case StepKind::Event25: answer = run_.Send(blank, PM_EVENT_25).result != 0; break;
    case StepKind::Event26: {
        pt::testing::Message m(13);
        m.U8(9, 1);
        answer = run_.Send(blank, PM_EVENT_26, m).result != 0;
        break;
    }
    default: return false;
    }
    // Kept after a failure too, so that Retry can repeat a refused command.
    last_command_ = step;
    have_command_ = true;
    last_answer_ = answer;
    return answer;
}

// The host ticks every second; only an interval's first second and the last one matter to
// the blank, so only those are sent.
void OrderPlayer::Talk(std::int32_t seconds) {
    const std::int32_t from = run_.TalkSeconds();
    const std::int32_t to = from + seconds;
    // With an interval of 60, say, talking 75 seconds from second 50 sends 61 and 121 here and 125
    // below. The last second stays out of the loop so that it is sent once even when it starts an
    // interval.
    for (std::int32_t t = from + 1; t < to; ++t)
        if (t % kRateInterval == 1) run_.Tick(t);
    run_.Tick(to);
}

// At the form, as the operator: a step the form does not allow now (the blank is not shown,
// the field is disabled) is not taken; anything else the form raises is a broken rule.
bool OrderPlayer::Operate(const OrderStep& step) {
    auto* form = dynamic_cast<forms::TfmCustomMTF*>(plugin::PluginDescriptor.SharedForm.get());
    // No shared form, or one of another type, means no operator step, and nothing is counted.
    if (!form) return false;
    ui::Application& app = form->GetApplication();
    ++played_.operator_steps;
    bool taken = false;
    try {
        Act(app, step);
        taken = true;
    } catch (const ui::AutomationError&) {
        ++played_.operator_not_allowed;
    } catch (const std::exception& e) {
        played_.broken.push_back("the operator's step \"" + Describe(step) + "\" raised: " + e.what());
    }
    // Keys queued for a question or a list the step did not open go to nothing.
    if (app.PendingInput() > 0) {
        // Emptied now so that left-over keys cannot act on the next step; a refusal here does not
        // count as not allowed.
        try {
            app.ProcessMessages();
        } catch (const ui::AutomationError&) {
        }
    }
    return taken;
}

void OrderPlayer::Act(ui::Application& app, const OrderStep& step) {
    const ui::Automation op(app);
    switch (step.kind) {
    case StepKind::Execute: op.ChooseMenuItem("miExecute"); break;
    // For both commands a step value of 1 answers the question with Cancel, any other with OK.
    case StepKind::FormArchive:
    case StepKind::FormAnnul:
        // The answer waits in the input queue for the question the command asks.
        op.Queued().AnswerModal(step.value == 1 ? "Cancel" : "OK");
        op.ChooseMenuItem(step.kind == StepKind::FormArchive ? "miArchivate" : "miAnnulate");
        break;
    case StepKind::ChooseNote:
        // Space opens the catalogue; in it, Space ticks the first note and Enter takes it.
        op.Queued().PressKey(ui::keys::kSpace);
        op.Queued().PressKey(ui::keys::kReturn);
        op.Focus("lbxSLNotes");
        op.PressKey(ui::keys::kSpace);
        break;
    default:
        op.Focus("edDestPhones");
        op.PressKey(ui::keys::kEnd);
        // The length is read once, and as many characters are deleted from the end, so the typed
        // number replaces the old one.
        for (std::size_t n = op.State("edDestPhones").text.size(); n > 0; --n) op.PressKey(ui::keys::kBack);
        op.Type(step.text);
        op.PressKey(ui::keys::kTab);
        break;
    }
}

}  // namespace

PlayedOrder PlayOrder(const RandomOrder& order, const plugin::tFormClass* form_class) {
    PlayedOrder played;
    SweepRun run(order.opening.host_fault, order.opening.host_target, 1, form_class);
    OrderPlayer player(run, order, played);
    player.Open();
    for (const OrderStep& step : order.steps) player.Play(step);

    played.requests = run.Requests();
    // A rule with times 0 has no limit and adds nothing here, so faults_met can exceed
    // faults_armed.
    for (const ArmedRule& armed : player.Armed()) played.faults_armed += std::size_t(armed.rule.times);
    // Only a raising host fault keeps its request from the exchange, so only then is that request
    // left out of the tally.
    const bool raised = order.opening.host_fault == SweepFault::Raise && run.Fired();
    played.faults_met = FaultsMet(player.Armed(), played.requests, raised ? &order.opening.host_target : nullptr);
    played.host_fault_met = run.Fired();

    // The requests were copied above, so what the checks below send is not counted; once disarmed,
    // the host fault cannot upset them.
    run.Disarm();
    played.broken.insert(played.broken.end(), run.Escaped().begin(), run.Escaped().end());
    CheckStatus(run, played.broken);
    // The notes the order carries at its end: the operator may have chosen them at the form.
    played.text = run.Reference() ? run.BlankText(run.Reference()) : std::string{};
    // With no blank left to ask, the price is checked against the opening's notes.
    played.notes = run.Reference() ? ServNotesOf(played.text) : order.opening.notes;
    CheckMoney(run, order.opening.balance, NotesPrice(played.notes), played.broken);
    CheckResave(run, played.broken);
    played.host_status = run.Get("blank." + std::to_string(run.HostBlank()) + ".status");
    return played;
}

}  // namespace pt::host::testing
