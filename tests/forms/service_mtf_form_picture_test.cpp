// A picture of the service form with an order filled in, for people to look at; the checks
// only make sure it shows what the operator works with.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "src/ui/svg_renderer.h"
#include "tests/forms/forms_fixture.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

class ServiceFormPicture : public ServiceFormTest {};

TEST_F(ServiceFormPicture, OrderOnItsMainPage) {
    const pt_handle reference = CreateBlank();
    service::tServiceMTF& blank = *BlankOf(reference);
    blank.DestPhones = "84951234567,84957654321";
    blank.ServNotes = std::string("Срочно,Повтор"_w1251);
    blank.ProcTime = kNow;
    ASSERT_TRUE(ShowBlank(reference).result);

    const std::string svg = ui::RenderSvg(Form());
    const fs::path path = PictureFolder() / "service_mtf_form.svg";
    std::ofstream(path, std::ios::binary) << svg;
    std::cout << "[ picture  ] " << path.string() << "\n";

    // (The SVG is UTF-8; an accelerator's letter is drawn apart, underlined.)
    for (const char* shown : {"Служебный", "Телефон", "84951234567,84957654321", "Канал", "Дата", "Время",
                              "тметки", "Срочно", "Повтор", " Осн.поля "})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace pt::forms::test
