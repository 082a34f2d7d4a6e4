// Checks of the stored data of a blank: what a blank saves, a blank made from it saves
// again byte for byte; asked with too little room, a blank writes nothing past the room and
// tells the room it needs, so the host can ask again.
//
// Making a blank from stored data takes a stored order into work, which a blank records in
// its history: the history lines ("H.Count", "H.0", ...) may gain lines but must keep every
// line they had; every other line is compared byte for byte.
#include <algorithm>

#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

// PM_GET_BLANK_DATA
constexpr std::size_t kRoom = 9;
constexpr std::size_t kText = 13;

struct DataAnswer {
    ModuleAnswer answer;
    std::int32_t reported = 0;  // the int32 at 9 afterwards
};

// The record holds `holds` bytes of room; its room field says `says`.
DataAnswer AskData(CheckContext& context, pt_handle reference, std::size_t holds, std::int32_t says) {
    // The smallest record a blank accepts has one byte of room.
    GuardedRecord record(kText + (holds > 0 ? holds : 1));
    record.View().SetI32(kRoom, says);
    DataAnswer result;
    result.answer = context.Send(reference, PM_GET_BLANK_DATA, record);
    result.reported = record.View().I32(kRoom);
    return result;
}

// A record text split into its history lines and all the others (line breaks kept).
struct SplitText {
    std::vector<std::string> lines;    // every other line, line break kept
    std::vector<std::string> history;  // values of "H.<n>"
};

bool IsHistoryKey(const std::string& line) { return line.rfind("H.", 0) == 0; }

SplitText Split(const std::string& text) {
    SplitText split;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(at, next - at);
        if (!IsHistoryKey(line)) {
            split.lines.push_back(line);
        } else if (line.rfind("H.Count=", 0) != 0) {
            split.history.push_back(line.substr(std::min(line.find('=') + 1, line.size())));
        }
        at = next;
    }
    std::sort(split.history.begin(), split.history.end());
    return split;
}

// Lines a blank writes from the clock when the host does not tell it (the order's time when
// the host refuses HR_GET_ORDER_TIME) change with the second of the save: those are the lines
// in which the first blank's save differs from the same blank saved again after the resave.
std::vector<bool> ClockLines(const SplitText& first, const SplitText& first_again) {
    std::vector<bool> clock(first.lines.size(), false);
    if (first_again.lines.size() != first.lines.size()) return clock;
    for (std::size_t i = 0; i < clock.size(); ++i) clock[i] = first.lines[i] != first_again.lines[i];
    return clock;
}

// Empty when `b` has every line of `a` byte for byte, but for the clock's lines.
std::string FirstDifference(const SplitText& a, const SplitText& b, const std::vector<bool>& clock) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < a.lines.size() || i < b.lines.size(); ++i) {
        const std::string& left = i < a.lines.size() ? a.lines[i] : std::string();
        const std::string& right = i < b.lines.size() ? b.lines[i] : std::string();
        if (left != right && !(i < clock.size() && clock[i] && i < b.lines.size())) {
            std::size_t in = 0;
            while (in < left.size() && in < right.size() && left[in] == right[in]) ++in;
            return "the second save differs from the first outside the history, at byte " +
                   std::to_string(at + in) + " (line " + std::to_string(i + 1) + ")";
        }
        at += left.size();
    }
    return {};
}

void RequireRefusedWithNeed(CheckContext& context, const DataAnswer& asked, std::int32_t needed,
                            const std::string& what) {
    context.Require(!asked.answer.done, what + ": answered " + Describe(asked.answer) + ", expected Done 0");
    context.Require(asked.reported == needed, what + ": reported " + std::to_string(asked.reported) +
                                                  " bytes needed, the text has " + std::to_string(needed));
}

}  // namespace

std::string ResaveCheck(CheckContext& context) {
    context.Start();
    context.Step("saving a new blank");
    const pt_handle original = context.CreateBlank();
    const std::string first = context.BlankData(original);
    context.Require(!first.empty(), "a new blank saves an empty text");
    context.Step("loading the saved text into a new blank and saving it");
    const std::string second = context.BlankData(context.CreateBlank(first));
    context.Step("saving the first blank again");
    const SplitText saved = Split(first);
    const SplitText resaved = Split(second);
    const std::vector<bool> clock = ClockLines(saved, Split(context.BlankData(original)));
    const std::string difference = FirstDifference(saved, resaved, clock);
    context.Require(difference.empty(), difference);
    context.Require(std::includes(resaved.history.begin(), resaved.history.end(), saved.history.begin(),
                                  saved.history.end()),
                    "the second save lost history lines of the first");
    context.Stop();
    std::size_t bytes = 0;
    for (const std::string& line : saved.lines) bytes += line.size();
    const auto clock_lines = std::count(clock.begin(), clock.end(), true);
    return std::to_string(bytes) + " bytes identical" +
           (clock_lines > 0 ? " but " + std::to_string(clock_lines) + " line(s) of the clock's second" : "") +
           "; history " + std::to_string(saved.history.size()) + " lines kept, " +
           std::to_string(resaved.history.size() - saved.history.size()) + " added by taking it";
}

std::string DataRoomCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    context.Step("saving with ample room");
    const std::int32_t needed = std::int32_t(context.BlankData(blank).size());
    context.Require(needed > 1, "the saved text is too short to test the room with");

    context.Step("saving with room for one byte less");
    const DataAnswer less = AskData(context, blank, std::size_t(needed - 1), needed - 1);
    RequireRefusedWithNeed(context, less, needed, "room for one byte less");

    context.Step("saving with no room");
    const DataAnswer none = AskData(context, blank, 0, 0);
    RequireRefusedWithNeed(context, none, needed, "no room");

    context.Step("saving with a room larger than the record");
    const DataAnswer lying = AskData(context, blank, std::size_t(needed - 1), needed);
    context.Require(!lying.answer.done && (lying.answer.code == RC_RECORD_TOO_SMALL || lying.answer.code == RC_BAD_RECORD),
                    "a room larger than the record: answered " + Describe(lying.answer) + ", expected code 7 or 2");
    context.Stop();
    return std::to_string(needed) + " bytes; less room refused (code " + std::to_string(less.answer.code) +
           ") with the need reported; a room past the record refused (code " + std::to_string(lying.answer.code) + ")";
}

}  // namespace pt::host
