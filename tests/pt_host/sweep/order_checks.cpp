/*
 * Checks, after an order has been run, that blank, host and account still agree, adding one line
 * of text for each broken rule instead of failing a test itself. CheckAfterOrder disarms the
 * fault, takes over the exceptions that escaped, then compares status and history, money, and a
 * save of the blank's text loaded into a second blank. Host-side facts are read from the exchange
 * by key, the plug-in's side through property and blank-text messages. Amounts are turned into
 * whole hundredths first, so sums compare exactly.
 */
#include "tests/pt_host/sweep/order_checks.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "src/base/comma_list.h"
#include "src/base/cp1251_literal.h"

namespace pt::host::testing {

namespace {

// Ends with "=", so a whole status line is this prefix, the number and a line break; CheckResave
// builds its expected lines that way.
constexpr std::string_view kStatusKey = "99.-1=";
constexpr int kFirstServiceId = 501;  // the exchange numbers its services from here

// "985.50", "-1.00" in 1/100 units.
std::int64_t Money(const std::string& text) {
    // The sign is read from the text because the whole part of "-0.50" parses to 0 and would lose
    // it; the result there is -50.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t dot = text.find('.');
    const std::int64_t whole = std::llabs(std::atoll(text.substr(0, dot).c_str()));
    // Two digits are expected after the point: "985.50" gives 985 * 100 + 50 = 98550, while a
    // single digit would count as hundredths, not tenths.
    const std::int64_t cents = dot == std::string::npos ? 0 : std::atoll(text.substr(dot + 1, 2).c_str());
    return (negative ? -1 : 1) * (whole * 100 + cents);
}

// History lines ("H.<n>=...") holding `line`.
int HistoryCount(const std::string& text, std::string_view line) {
    int count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a line break ends at the text's end; `at` then passes the size and
        // the loop stops.
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        const std::string_view entry(text.data() + at, end - at);
        if (entry.rfind("H.", 0) == 0 && entry.find(line) != std::string_view::npos) ++count;
        at = end + 2;
    }
    return count;
}

// The called side's services that charged anything, by the notes they charged.
std::map<std::string, std::vector<int>> ChargedNotes(SweepRun& run) {
    std::map<std::string, std::vector<int>> services_of;
    for (int id = kFirstServiceId;; ++id) {
        const std::string key = "service." + std::to_string(id);
        // Service numbers are taken as consecutive: the first one without a state ends the walk.
        if (!run.Exchange().Get(key + ".state")) break;
        // Mode 2 is the caller's side, which is free. A service that charged nothing is passed
        // over too, so a note tried on one service and charged on the next is no double charge.
        if (run.Get(key + ".mode") == "2" || Money(run.Get(key + ".charged")) <= 0) continue;
        for (const std::string& note : base::ReadCommaList(run.Get(key + ".notes"))) {
            std::vector<int>& ids = services_of[note];
            if (ids.empty() || ids.back() != id) ids.push_back(id);  // a note twice in one order is two notes
        }
    }
    return services_of;
}

std::string Ids(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

}  // namespace

void CheckStatus(SweepRun& run, std::vector<std::string>& broken) {
    const std::string host = run.Get("blank." + std::to_string(run.HostBlank()) + ".status");
    // Without a blank there is no status or history to ask for; the one thing left to hold is that
    // the host's order was never settled.
    if (run.Reference() == 0) {
        if (host != "open") broken.push_back("no blank was made, yet the host's order is " + host);
        return;
    }
    const std::int32_t status = run.Property(PM_PROP_STATUS);
    const std::string text = run.BlankText(run.Reference());
    const int archived_lines = HistoryCount(text, "Архивирован"_w1251);
    const int annulled_lines = HistoryCount(text, "Аннулирован"_w1251);
    const bool archived_line = archived_lines > 0;
    const bool annulled_line = annulled_lines > 0;
    if (archived_lines > 1 || annulled_lines > 1) broken.push_back("history settles the order more than once");
    const std::string said = "status " + std::to_string(status) + " while the host's order is " + host;
    // The three tests are chained so that one disagreement gives one line. Each compares both
    // ways: a blank archived alone and a host archived alone are equally wrong.
    if ((status == kStatusArchived) != (host == "archived")) broken.push_back(said);
    else if ((status == kStatusAnnulled) != (host == "annulled")) broken.push_back(said);
    else if (host == "open" && status != kStatusInService) broken.push_back(said + ": not in service");
    // The history is held against the blank's own status, not the host's, so a status that is
    // right with a missing line still shows up.
    if (archived_line != (status == kStatusArchived))
        broken.push_back("history " + std::string(archived_line ? "has" : "lacks") + " the archive line at " + said);
    if (annulled_line != (status == kStatusAnnulled))
        broken.push_back("history " + std::string(annulled_line ? "has" : "lacks") + " the annul line at " + said);
}

std::int64_t OrderCost(std::int64_t notes_price, std::int32_t talk_seconds) {
    // Rounds up to begun intervals: 60 seconds give (60 + 59) / 60 = 1, 61 seconds give 2, and 121
    // seconds give 3, which is 450 hundredths. No talk costs nothing.
    const std::int64_t intervals = talk_seconds > 0 ? (talk_seconds + kRateInterval - 1) / kRateInterval : 0;
    return notes_price + intervals * kIntervalPrice;
}

bool IsByDesign(const std::string& line) {
    // Only the start is compared, because CheckMoney appends the service's number and state to its
    // line.
    return line.rfind(kCallerSideOutlivesArchive, 0) == 0 || line.rfind(kSettledOrderRetaken, 0) == 0;
}

void CheckMoney(SweepRun& run, std::int64_t opening_balance, std::int64_t notes_price,
                std::vector<std::string>& broken) {
    const std::int32_t status = run.Reference() ? run.Property(PM_PROP_STATUS) : 0;
    const bool settled = status == kStatusArchived || status == kStatusAnnulled;
    std::int64_t charged = 0;
    for (int id = kFirstServiceId;; ++id) {
        const std::string key = "service." + std::to_string(id);
        const std::optional<std::string> state = run.Exchange().Get(key + ".state");
        if (!state) break;
        // Added before the skips below, so closed services and both sides count towards what the
        // account must have lost.
        charged += Money(run.Get(key + ".charged"));
        if (!settled || *state == "closed") continue;
        // Only an archived order may leave the caller's side started; after an annulment the same
        // open service is a real broken rule.
        if (status == kStatusArchived && run.Get(key + ".mode") == "2")
            broken.push_back(std::string(kCallerSideOutlivesArchive) + ": service " + std::to_string(id) + " " + *state);
        else
            broken.push_back(std::string(kServiceLeftOpen) + std::to_string(id) + " " + *state);
    }
    const std::int64_t balance = Money(run.Get("account.balance"));
    // For example, 100000 opened with, less a 1000 note and 450 for three begun minutes, must
    // leave 98550.
    if (balance != opening_balance - charged)
        broken.push_back("balance " + run.Get("account.balance") + " after " + std::to_string(charged) +
                         " hundredths charged from " + std::to_string(opening_balance));
    const std::int64_t cost = OrderCost(notes_price, run.TalkSeconds());
    // An archived order is paid in full; an open or annulled one may have been charged less.
    if (charged > cost || (status == kStatusArchived && charged != cost))
        broken.push_back("services charged " + std::to_string(charged) + " hundredths, the talk and notes cost " +
                         std::to_string(cost));
    // Looked at apart from the total: a note charged twice can hide under the cost limit when some
    // of the talk was not charged.
    for (const auto& [note, ids] : ChargedNotes(run))
        if (ids.size() > 1) broken.push_back("note " + note + " charged by services " + Ids(ids));
}

namespace {

// "F.Count", "F.<n>=Account_...", "AccountCurrID", "AccountCurrName": the account panel's fields as the
// tariff subsystem gave them when the blank was taken, which a take reads afresh (from a host that no
// longer fails).
bool IsAccountLine(const std::string& line) {
    return line.rfind("F.", 0) == 0 || line.rfind("AccountCurrID=", 0) == 0 || line.rfind("AccountCurrName=", 0) == 0;
}

// A record text's history lines ("H.<n>=", "H.Count=") apart from all the others.
struct SplitText {
    // Status, account and history lines are kept out of `lines`, the part that must come back byte
    // for byte; each may change when the text is taken again.
    std::string status;
    std::string account;
    std::string lines;
    std::vector<std::string> history;
};

SplitText Split(const std::string& text) {
    SplitText split;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // The line break stays with its line, so joined lines keep their borders and a missing
        // final break counts as a difference.
        const std::size_t next = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(at, next - at);
        if (line.rfind(kStatusKey, 0) == 0) split.status = line;
        else if (IsAccountLine(line)) split.account += line;
        else if (line.rfind("H.", 0) != 0) split.lines += line;
        else if (line.rfind("H.Count=", 0) != 0) split.history.push_back(line.substr(std::min(line.find('=') + 1, line.size())));
        at = next;
    }
    // Entries were stored without their "H.<n>=" number, so a line that moved to another number
    // still matches. They are sorted because std::includes in CheckResave needs sorted ranges.
    std::sort(split.history.begin(), split.history.end());
    return split;
}

}  // namespace

void CheckResave(SweepRun& run, std::vector<std::string>& broken) {
    if (run.Reference() == 0) return;
    const std::string first = run.BlankText(run.Reference());
    // An empty text would make the comparison below meaningless, so it is reported by itself.
    if (first.empty()) {
        broken.push_back("the blank saves no text");
        return;
    }
    // Under the same host blank: the order number and time the host gives are the same.
    const pt_handle copy = run.CreateBlank(run.HostBlank(), first);
    const std::string second = run.BlankText(copy);
    if (copy) run.Send(copy, PM_DESTROY_OBJECT);
    const SplitText saved = Split(first);
    const SplitText resaved = Split(second);
    if (saved.lines != resaved.lines) {
        // Finds the first differing byte for the message. It stops at the shorter text's end at
        // the latest, so both substr calls stay in range.
        std::size_t at = 0;
        while (at < saved.lines.size() && at < resaved.lines.size() && saved.lines[at] == resaved.lines[at]) ++at;
        broken.push_back("the text loaded into a new blank saves back different at byte " + std::to_string(at) +
                         ": " + saved.lines.substr(at, 40) + " / " + resaved.lines.substr(at, 40));
    }
    // Taking an order puts it in service: only a settled order's status comes back changed.
    if (saved.status != resaved.status) {
        // Whether the order was settled is read from the saved text itself, the same text the copy
        // was loaded from.
        const bool settled = saved.status == std::string(kStatusKey) + std::to_string(kStatusArchived) + "\r\n" ||
                             saved.status == std::string(kStatusKey) + std::to_string(kStatusAnnulled) + "\r\n";
        broken.push_back(settled ? std::string(kSettledOrderRetaken)
                                 : "the text loaded into a new blank changes its status line " + saved.status);
    }
    // Extra lines in the new save are allowed, lost ones are not. Repeats count: a line saved
    // twice must come back twice.
    if (!std::includes(resaved.history.begin(), resaved.history.end(), saved.history.begin(), saved.history.end()))
        broken.push_back("the text loaded into a new blank loses history lines");
}

std::vector<std::string> CheckAfterOrder(SweepRun& run, const SweepOrder& order) {
    // The checks send messages of their own, whose requests go on being counted; an armed fault
    // could hit one of them and spoil the check.
    run.Disarm();
    std::vector<std::string> broken = run.Escaped();
    CheckStatus(run, broken);
    CheckMoney(run, order.opening_balance, order.notes_price, broken);
    // Runs last, since it makes another blank under the order's host blank; status and money have
    // been read by then.
    CheckResave(run, broken);
    return broken;
}

}  // namespace pt::host::testing
