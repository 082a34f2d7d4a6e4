// Text, metrics and colours from the system, under Wine: the native backend sizes dialogs
// and lists with these, so a wrong conversion, font or flag shows as a wrong size here.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "src/base/cp1251_literal.h"
#include "src/ui/win32/system_measure.h"

namespace pt::ui::win32 {
namespace {

Font Sans(int height = -11, unsigned style = 0) {
    Font f;
    f.name = "MS Sans Serif";
    f.height = height;
    f.style = style;
    f.charset = kCyrillicCharset;
    return f;
}

class SystemMeasureTest : public ::testing::Test {
protected:
    SystemMeasure measure;
};

TEST_F(SystemMeasureTest, CyrillicTextMeasuresByItsCharactersAndFont) {
    const std::string_view two = "ЖЖ"_w1251;
    const std::string_view four = "ЖЖЖЖ"_w1251;
    const Size small = measure.TextExtent(Sans(), two);
    ASSERT_GT(small.width, 0);
    EXPECT_GE(small.height, 11);
    EXPECT_EQ(measure.TextExtent(Sans(), four).width, 2 * small.width) << "each Windows-1251 byte is one character";
    const Size large = measure.TextExtent(Sans(-22), two);
    EXPECT_GT(large.width, small.width);
    EXPECT_GT(large.height, small.height);
    EXPECT_GE(measure.TextExtent(Sans(-11, kFontBold), four).width, measure.TextExtent(Sans(), four).width);
    // An empty text is one empty line, as the layout expects of every backend.
    const Size empty = measure.TextExtent(Sans(), "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, small.height);
}

TEST_F(SystemMeasureTest, WrappedTextKeepsToTheWidthAndBreaksAtLineEnds) {
    const Font font = Sans();
    const int line = measure.TextExtent(font, "x").height;
    const std::string_view sentence = "Номер вызываемого абонента не указан, заказ не может быть выполнен"_w1251;

    const Size oneLine = measure.MeasureText(font, sentence, 100, 0);
    EXPECT_EQ(oneLine.width, measure.TextExtent(font, sentence).width) << "without word break only line ends break";
    EXPECT_EQ(oneLine.height, line);

    const Size wrapped = measure.MeasureText(font, sentence, 100, kTextWordBreak);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 3 * line);

    EXPECT_EQ(measure.MeasureText(font, "a\r\nb", 0, 0).height, 2 * line);
    EXPECT_EQ(measure.MeasureText(font, "", 100, kTextWordBreak).height, line);
    EXPECT_GT(measure.MeasureText(font, "a\t\tb", 0, kTextExpandTabs).width, measure.MeasureText(font, "a\t\tb", 0, 0).width);
}

TEST_F(SystemMeasureTest, SystemColoursComeFromTheSystemAndPlainOnesStay) {
    EXPECT_EQ(measure.ResolveColor(colors::kButtonFace), Color(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(measure.ResolveColor(colors::kWindowText), Color(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(measure.ResolveColor(colors::kNavy), colors::kNavy);
}

TEST_F(SystemMeasureTest, MetricsAreTheSystemsOwn) {
    const SystemMetrics& m = measure.Metrics();
    EXPECT_EQ(m.captionHeight, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(m.scrollBar, GetSystemMetrics(SM_CXVSCROLL));
    // Dialog units: the average character is taller than it is wide.
    EXPECT_GT(m.dialogBaseUnitX, 0);
    EXPECT_GT(m.dialogBaseUnitY, m.dialogBaseUnitX);
}

}  // namespace
}  // namespace pt::ui::win32
