// Text, metrics and colours as Windows gives them, for the native backend: the same
// questions the headless backend answers from fixed numbers, answered from a screen device
// context with the control's own font, so that message dialogs and the pick list size
// themselves to the real fonts.
#pragma once

#include <map>
#include <string_view>
#include <tuple>

#include "src/ui/backend.h"

namespace pt::ui::win32 {

class SystemMeasure {
public:
    // Reads the system metrics; throws UiError when no device context can be had.
    SystemMeasure();
    ~SystemMeasure();
    SystemMeasure(const SystemMeasure&) = delete;
    SystemMeasure& operator=(const SystemMeasure&) = delete;

    // As Backend's: one line; and the rectangle of a text drawn at most `width` wide.
    // An empty text is one empty line.
    Size TextExtent(const Font& font, std::string_view text) const;
    Size MeasureText(const Font& font, std::string_view text, int width, unsigned format) const;
    const SystemMetrics& Metrics() const { return metrics_; }
    Color ResolveColor(Color color) const;
    // The GDI font of `font`, made once and kept while the measure lives.
    void* FontOf(const Font& font) const;
    // A solid brush of `color` (system colours resolved), kept the same way.
    void* BrushOf(Color color) const;

private:
    int LineHeight() const;

    using FontKey = std::tuple<std::string, int, unsigned, int>;
    void* dc_ = nullptr;
    mutable std::map<FontKey, void*> fonts_;
    mutable std::map<Color, void*> brushes_;
    SystemMetrics metrics_;
};

}  // namespace pt::ui::win32
