// Columns padded to their widest cell; the last column (figures and reasons, which may hold
// UTF-8 text) is not padded.
#include "tools/pt-host/validate/report_table.h"

#include <algorithm>

namespace pt::host {

namespace {

// Prints the validation table in two passes over the rows. PrintReport first finds the widest name
// and title, since a width must be known before the first line goes out, then writes each row and
// counts it by status for the summary. StatusText and Padded only build the cells.
const char* StatusText(CheckStatus status) {
    switch (status) {
    case CheckStatus::Pass:
        return "pass";
    case CheckStatus::Fail:
        return "FAIL";
    case CheckStatus::Skip:
        return "skip";
    }
    return "?";
}

// Widths count bytes. The comparison comes first because width - text.size() is unsigned and would
// wrap for a longer text, which is returned unpadded.
std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

void PrintReport(std::ostream& out, const std::string& module_path, const std::vector<CheckRow>& rows) {
    std::size_t name_width = 5;
    std::size_t title_width = 14;
    for (const CheckRow& row : rows) {
        name_width = std::max(name_width, row.name.size());
        title_width = std::max(title_width, row.title.size());
    }
    out << "Validating " << module_path << "\n\n";
    out << Padded("check", name_width) << "  " << Padded("what is checked", title_width) << "  result  figure or reason\n";
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    for (const CheckRow& row : rows) {
        out << Padded(row.name, name_width) << "  " << Padded(row.title, title_width) << "  "
            << Padded(StatusText(row.status), 6) << "  " << row.text << "\n";
        // Each comparison adds 1 or 0.
        passed += row.status == CheckStatus::Pass;
        failed += row.status == CheckStatus::Fail;
        skipped += row.status == CheckStatus::Skip;
    }
    out << "\n" << rows.size() << " checks: " << passed << " passed, " << failed << " failed, " << skipped
        << " skipped\n";
}

}  // namespace pt::host
