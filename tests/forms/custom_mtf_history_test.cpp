// The history page: a bold navy date line ("DD MMMM YYYY", the month's full name) before
// the entries of each day, each entry "    HH:NN:SS " and its text in the editor's own
// style; the view follows the end.
#include <gmock/gmock.h>

#include "src/blank/blank_history.h"
#include "src/ui/rich_edit.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

constexpr double kDay = 38574.0;  // 10 August 2005
constexpr double At(double day, int h, int n, int s) { return day + (h * 3600 + n * 60 + s) / 86400.0; }

class CustomMTFHistory : public CustomMTFTest {
protected:
    // A blank with these entries, shown through PM_SHOW_BLANK.
    using Entries = std::vector<std::pair<double, std::string>>;
    pt_handle ShowWithHistory(const Entries& entries) {
        AnswerOrder(1, kOrderTime);
        const pt_handle reference = CreateBlank();
        blank::tBlankHistory& history = *BlankOf(reference)->History;
        history.ClearEntries();
        for (const auto& [time, text] : entries) history.AddEntry(text, time);
        EXPECT_TRUE(ShowBlank(reference).result);
        return reference;
    }
    static std::vector<std::string> Lines() { return Form().edHistory->Lines().ToVector(); }
    static std::vector<ui::LineStyle> Styles() {
        std::vector<ui::LineStyle> styles;
        for (int i = 0; i < Form().edHistory->Lines().Count(); ++i) styles.push_back(Form().edHistory->Style(i));
        return styles;
    }
};

constexpr ui::LineStyle kDate{true, ui::colors::kNavy};
constexpr ui::LineStyle kEntry{};

TEST_F(CustomMTFHistory, EntriesOfTwoDaysGetADateLineEach) {
    ShowWithHistory({{At(kDay, 9, 5, 7), std::string("Создан"_w1251)},
                     {At(kDay, 17, 10, 0), std::string("Отложен"_w1251)},
                     {At(kDay + 1, 0, 0, 1), std::string("Исполнен"_w1251)}});
    EXPECT_THAT(Lines(), ElementsAre("10 Август 2005"_w1251, "    09:05:07 Создан"_w1251,
                                     "    17:10:00 Отложен"_w1251, "11 Август 2005"_w1251,
                                     "    00:00:01 Исполнен"_w1251));
    EXPECT_THAT(Styles(), ElementsAre(kDate, kEntry, kEntry, kDate, kEntry));
}

TEST_F(CustomMTFHistory, FirstEntryTodayStillStartsWithADateLine) {
    platform::SetTestNow(At(kDay, 12, 0, 0));
    ShowWithHistory({{At(kDay, 11, 59, 59), std::string("Взят оператором 7"_w1251)}});
    EXPECT_THAT(Lines(), ElementsAre("10 Август 2005"_w1251, "    11:59:59 Взят оператором 7"_w1251));
    EXPECT_THAT(Styles(), ElementsAre(kDate, kEntry));
}

TEST_F(CustomMTFHistory, MonthNamesComeFromTheFormatSettings) {
    ShowWithHistory({{At(36526.0, 8, 0, 0), "a"}, {At(36526.0 + 45, 8, 0, 0), "b"}});  // 1 Jan, 15 Feb 2000
    EXPECT_THAT(Lines(), ElementsAre("01 Январь 2000"_w1251, "    08:00:00 a", "15 Февраль 2000"_w1251, "    08:00:00 b"));
}

TEST_F(CustomMTFHistory, EmptyHistoryLeavesThePageEmpty) {
    ShowWithHistory({{At(kDay, 9, 0, 0), "x"}});
    ShowWithHistory({});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CustomMTFHistory, RefreshRebuildsRatherThanAppends) {
    const pt_handle reference = ShowWithHistory({{At(kDay, 9, 0, 0), "x"}});
    BlankOf(reference)->History->AddEntry("y", At(kDay, 10, 0, 0));
    ASSERT_TRUE(host.Send(reference, PM_REFRESH_FIELDS, Message(9)).result);
    EXPECT_THAT(Lines(), ElementsAre("10 Август 2005"_w1251, "    09:00:00 x", "    10:00:00 y"));
}

TEST_F(CustomMTFHistory, ViewFollowsTheLastLine) {
    Entries many;
    for (int i = 0; i < 40; ++i) many.emplace_back(At(kDay + i / 4, 8 + i % 4, 0, 0), std::to_string(i));
    ShowWithHistory(many);
    const ui::RichEdit& editor = *Form().edHistory;
    const int last = editor.Lines().Count() - 1;
    ASSERT_GT(last, editor.VisibleLines()) << "more lines than the page shows";
    EXPECT_EQ(editor.CaretLine(), last);
    EXPECT_EQ(editor.TopLine(), last - editor.VisibleLines() + 1);
}

// The history page is not the page shown while it fills; it must still scroll as the page
// it will be, so a short history is seen from its first line.
TEST_F(CustomMTFHistory, ShortHistoryIsSeenFromItsFirstLine) {
    ShowWithHistory({{At(kDay, 9, 0, 0), "x"}, {At(kDay + 1, 9, 0, 0), "y"}});
    Operator().Select(Form().Name() + ".tbsPages", 2);
    EXPECT_GE(Form().edHistory->VisibleLines(), 4);
    EXPECT_EQ(Form().edHistory->TopLine(), 0);
}

}  // namespace
}  // namespace pt::forms::test
