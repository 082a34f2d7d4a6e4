/*
 * Answers the window messages on the shared blank form. HandleWindowMessage presets the result
 * code and Dispatch picks a handler by message code. A handler with a record first checks it and
 * reads its fields, and only then touches the form or the blank class inside Guarded, which turns
 * an exception into that message's failure code. Answers are written back into the caller's
 * record.
 */
#include "src/plugin/window_messages.h"

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "src/plugin/blank_class.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::plugin {

namespace {

// PM_SHOW_BLANK_RECORD
constexpr std::uint32_t kShowRecordSize = 21;
// Packed byte offsets: three 4-byte fields from 9 on end at 21, the size the record must have.
constexpr std::size_t kShowWindowHandle = 9;
constexpr std::size_t kShowTextLength = 13;
constexpr std::size_t kShowTextOffset = 17;

// PM_GET_FORM_ORIGIN
constexpr std::uint32_t kOriginSize = 17;
constexpr std::size_t kOriginX = 9;
constexpr std::size_t kOriginY = 13;

// PM_DESCRIBE_BLANK_DATA
constexpr std::uint32_t kDescribeSize = 1046;
// The description may fill bytes 9 to 1033; the length and offset of the data follow at 1038 and
// 1042, ending at 1046.
constexpr std::size_t kDescription = 9;
constexpr std::size_t kDescriptionCapacity = 1025;
constexpr std::size_t kDescribeDataLength = 1038;
constexpr std::size_t kDescribeDataOffset = 1042;

// Throws instead of returning null, so call it inside a Guarded step: a missing form then answers
// with the message's own failure code.
tSharedForm& RequireSharedForm() {
    if (!PluginDescriptor.SharedForm) throw std::logic_error("no blank form");
    return *PluginDescriptor.SharedForm;
}

// Runs `step` for the message `code`; an error answers `failure_code` and false.
template <class Step>
bool Guarded(std::int32_t code, std::int32_t failure_code, std::int32_t* rc, Step step) {
    try {
        step();
        // On success rc is left alone; the caller sets it if it needs another value.
        return true;
    } catch (...) {
        LogCaughtException("window message", code);
        SetResult(rc, failure_code);
        return false;
    }
}

bool ShowBlankRecord(void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kShowRecordSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    const std::int32_t length = view.I32(kShowTextLength);
    const std::int32_t offset = view.I32(kShowTextOffset);
    // Stays unset when the record names no text, which the form is told apart from an empty text.
    std::optional<std::string> text;
    switch (CheckDataArea(view, length, offset, AreaRule::kLengthPositiveOffsetSet)) {
    case DataArea::kOutside:
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    case DataArea::kInside:
        // A zero-terminated text: the length only says that there is one. It never runs
        // past the record.
        text = view.ReadChars(std::size_t(offset), view.Size() - std::size_t(offset));
        break;
    case DataArea::kAbsent:
        break;
    }
    // The text was copied out of the record before this step. The form receives a view of that
    // local copy, valid only until this handler returns.
    return Guarded(PM_SHOW_BLANK_RECORD, RC_SHOW_FAILED, rc, [&] {
        tSharedForm& form = RequireSharedForm();
        form.ShowBlankRecord(text ? std::optional<std::string_view>(*text) : std::nullopt);
        // Written last, so the field keeps the caller's value when showing the form throws.
        view.SetU32(kShowWindowHandle, form.GetWindowHandle());
    });
}

bool HideForm(std::int32_t* rc) {
    const bool hidden = Guarded(PM_HIDE_FORM, RC_HIDE_FAILED, rc, [] { RequireSharedForm().Hide(); });
    // There is no record to check here and Guarded sets a code only on failure, so without this
    // line a successful hide would still answer RC_UNKNOWN_CODE.
    if (hidden) SetResult(rc, RC_OK);
    return hidden;
}

bool GetFormOrigin(void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kOriginSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    return Guarded(PM_GET_FORM_ORIGIN, RC_ERROR, rc, [&] {
        // Both coordinates are fetched before the first write, so a failing form leaves the
        // record's fields as they were.
        const tScreenPoint origin = RequireSharedForm().GetContentOrigin();
        view.SetI32(kOriginX, origin.X);
        view.SetI32(kOriginY, origin.Y);
    });
}

bool DescribeBlankData(void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kDescribeSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    const std::int32_t length = view.I32(kDescribeDataLength);
    const std::int32_t offset = view.I32(kDescribeDataOffset);
    std::span<const std::uint8_t> data;
    switch (CheckDataArea(view, length, offset, AreaRule::kLengthPositiveOffsetSet)) {
    case DataArea::kOutside:
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    case DataArea::kInside:
        // Here the length counts: the span covers exactly that many bytes, whereas the text to
        // show runs to its terminator. When the area is absent the span stays empty and is still
        // described.
        data = view.Bytes(std::size_t(offset), std::size_t(length));
        break;
    case DataArea::kAbsent:
        break;
    }
    return Guarded(PM_DESCRIBE_BLANK_DATA, RC_ERROR, rc, [&] {
        // Describing needs the blank class only, so it works without a shared form.
        const tBlankClass* blank_class = PluginDescriptor.BlankClass;
        if (!blank_class) throw std::logic_error("no blank class");
        view.WriteChars(kDescription, kDescriptionCapacity, blank_class->DescribeData(data));
    });
}

bool Dispatch(std::int32_t code, void* record, std::int32_t* rc) {
    switch (code) {
    case PM_SHOW_BLANK_RECORD:
        return ShowBlankRecord(record, rc);
    case PM_HIDE_FORM:
        return HideForm(rc);
    case PM_GET_FORM_ORIGIN:
        return GetFormOrigin(record, rc);
    case PM_DESCRIBE_BLANK_DATA:
        return DescribeBlankData(record, rc);
    default:
        // No code is set, so the RC_UNKNOWN_CODE preset by HandleWindowMessage stands.
        return false;
    }
}

}  // namespace

bool HandleWindowMessage(pt_handle, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_UNKNOWN_CODE);
    try {
        return Dispatch(code, record, result_code);
    } catch (...) {
        LogCaughtException("window message", code);
        // Errors of the guarded steps are already answered; what arrives here was thrown outside
        // them, such as while a handler checked or read the record.
        SetResult(result_code, RC_BAD_RECORD);
        return false;
    }
}

}  // namespace pt::plugin
