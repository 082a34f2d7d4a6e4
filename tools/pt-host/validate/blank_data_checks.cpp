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
    std::string lines;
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
            split.lines += line;
        } else if (line.rfind("H.Count=", 0) != 0) {
            split.history.push_back(line.substr(std::min(line.find('=') + 1, line.size())));
        }
        at = next;
    }
    std::sort(split.history.begin(), split.history.end());
    return split;
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "the second save differs from the first outside the history, at byte " + std::to_string(at) +
           " of its " + std::to_string(b.size()) + " (the first: " + std::to_string(a.size()) + ")";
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
    const std::string first = context.BlankData(context.CreateBlank());
    context.Require(!first.empty(), "a new blank saves an empty text");
    context.Step("loading the saved text into a new blank and saving it");
    const std::string second = context.BlankData(context.CreateBlank(first));
    const SplitText saved = Split(first);
    const SplitText resaved = Split(second);
    context.Require(resaved.lines == saved.lines, FirstDifference(saved.lines, resaved.lines));
    context.Require(std::includes(resaved.history.begin(), resaved.history.end(), saved.history.begin(),
                                  saved.history.end()),
                    "the second save lost history lines of the first");
    context.Stop();
    return std::to_string(saved.lines.size()) + " bytes identical; history " + std::to_string(saved.history.size()) +
           " lines kept, " + std::to_string(resaved.history.size() - saved.history.size()) + " added by taking it";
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
