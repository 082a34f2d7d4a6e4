/*
 * Scans captions for "&" markers, either to look for a given accelerator character or to remove
 * the markers for display.
 */
#include "src/ui/accelerator.h"

#include "src/base/win1251.h"

namespace pt::ui {

bool HasAccelerator(std::string_view caption, char ch) {
    const char wanted = base::UpperChar(ch);
    // Adding to i, not subtracting from size(), keeps an empty caption from wrapping around.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&' && base::UpperChar(caption[i + 1]) == wanted) return true;
    return false;
}

std::string StripAccelerator(std::string_view caption, int* underlined) {
    std::string out;
    if (underlined) *underlined = -1;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
            continue;
        }
        if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
            continue;
        }
        // The next character lands at out.size(): "Save &As" gives "Save As" and 5.
        if (underlined && *underlined < 0 && i + 1 < caption.size()) *underlined = int(out.size());
    }
    return out;
}

}  // namespace pt::ui
