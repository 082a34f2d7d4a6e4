// The history page: the blank's history entries under a bold date line per day.
#include <cmath>
#include <string>

#include "src/base/format_date_time.h"
#include "src/blank/blank_history.h"
#include "src/forms/custom_mtf_form.h"
#include "src/ui/rich_edit.h"

namespace pt::forms {

namespace {

constexpr std::string_view kDayFormat = "dd mmmm yyyy";
constexpr std::string_view kEntryFormat = "'    'hh:nn:ss' '";
constexpr ui::LineStyle kDayStyle{true, ui::colors::kNavy};

// The caret at the end of the text, and the text scrolled to it.
void FollowEnd(ui::RichEdit& editor) {
    editor.SetSelStart(int(editor.EditText().size()));
    editor.ScrollToCaret();
}

void AddLine(ui::RichEdit& editor, std::string text, ui::LineStyle style) {
    editor.AddLine(std::move(text), style);
    FollowEnd(editor);
}

void FillHistory(ui::RichEdit& editor, const blank::tBlankHistory* history) {
    editor.Lines().Clear();
    if (!history) return;
    double previousDay = 0;
    for (int i = 0; i < history->EntryCount(); ++i) {
        double time = 0;
        std::string text;
        history->ReadEntry(i, time, text);
        const double day = std::trunc(time);
        if (i == 0 || day != previousDay) {
            AddLine(editor, base::FormatDateTime(kDayFormat, time), kDayStyle);
            previousDay = day;
        }
        AddLine(editor, base::FormatDateTime(kEntryFormat, time) + text, {});
    }
}

}  // namespace

void TfmCustomMTF::ShowHistory(const blank::tBlankHistory* history) {
    ui::Strings& lines = edHistory->Lines();
    lines.BeginUpdate();
    try {
        FillHistory(*edHistory, history);
    } catch (...) {
        lines.EndUpdate();
        throw;
    }
    lines.EndUpdate();
    // The text is whole only now that the update has ended.
    FollowEnd(*edHistory);
}

}  // namespace pt::forms
