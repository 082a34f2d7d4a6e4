// A picture of the base blank form showing a blank's history, for people to look at; the
// checks only make sure it shows what matters.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "src/blank/blank_history.h"
#include "src/ui/svg_renderer.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

class CustomMTFPicture : public CustomMTFTest {};

TEST_F(CustomMTFPicture, BlankWithItsHistoryPage) {
    AnswerOrder(1234, kOrderTime);
    const pt_handle reference = CreateBlank();
    BlankOf(reference)->History->AddEntry("Создан оператором 7"_w1251, kOrderTime);
    BlankOf(reference)->History->AddEntry("Отложен"_w1251, kOrderTime + 1.25);
    ASSERT_TRUE(ShowBlank(reference).result);
    Operator().Select(Form().Name() + ".tbsPages", 2);

    const std::string svg = ui::RenderSvg(Form());
    const fs::path path = PictureFolder() / "custom_mtf_history.svg";
    std::ofstream(path, std::ios::binary) << svg;
    std::cout << "[ picture  ] " << path.string() << "\n";

    for (const char* shown : {"1234", "10.08.2005 17:10", "Служебный", "10 Август 2005", "11 Август 2005",
                              "17:10:00 Создан оператором 7", " История "})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace pt::forms::test
