// Pictures of the confirmation dialog and of the check list for people to look at; the
// checks here only make sure the pictures show what matters.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/forms/show_list_form.h"
#include "src/forms/timed_dialog.h"
#include "src/ui/modal_result.h"
#include "src/ui/svg_renderer.h"
#include "tests/forms/forms_fixture.h"

namespace pt::forms::test {
namespace {

class DialogPicturesTest : public FormsTest {
protected:
    // Renders the modal form on top once its loop runs, then answers it with `key`.
    void RenderWhenOpen(ui::Key key) {
        // The picture has to be taken before the key is handled, because the key closes the form
        // and ActiveForm() would then no longer return it.
        app.Post([this] { svg = ui::RenderSvg(automation.ActiveForm()); });
        automation.Queued().PressKey(key);
    }
    // Binary mode writes the SVG bytes unchanged, and a picture left by an earlier run is
    // overwritten.
    void Save(const char* name) const {
        const fs::path path = PictureFolder() / name;
        std::ofstream(path, std::ios::binary) << svg;
        std::cout << "[ picture  ] " << path.string() << "\n";
    }
    // The SVG is UTF-8 although the dialogs get Windows-1251 text, so callers pass plain literals
    // here, without _w1251.
    bool Shows(std::string_view utf8) const { return svg.find(utf8) != std::string::npos; }

    std::string svg;
};

TEST_F(DialogPicturesTest, TheArchiveConfirmation) {
    // This must come before the dialog call, which does not return until the dialog has been
    // answered.
    RenderWhenOpen(ui::keys::kEscape);
    EXPECT_EQ(TimedMessageDialog(app, "Архивировать бланк?"_w1251, DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2),
              ui::MR_CANCEL);
    // Saving comes before the checks, so the picture is there to look at even when one of them
    // fails.
    Save("confirmation_dialog.svg");
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_TRUE(Shows("ВНИМАНИЕ !"));
    EXPECT_TRUE(Shows("Архивировать бланк?"));
    EXPECT_TRUE(Shows("Отмена"));
    EXPECT_TRUE(Shows("id=\"OK\""));
    EXPECT_TRUE(Shows("id=\"Image\""));
}

TEST_F(DialogPicturesTest, TheServiceNotesCheckList) {
    base::StringList notes;
    notes.Add(std::string("Звонок за счёт абонента"_w1251), 1);
    notes.Add(std::string("Телеграмма"_w1251), 0);
    notes.Add(std::string("Срочный"_w1251), 1);
    notes.Add(std::string("Справка о стоимости"_w1251), 0);
    notes.Add(std::string("Повтор вызова"_w1251), 0);
    // Queued ahead of the rendering, so the list has already handled the Down key when the picture
    // is taken.
    automation.Queued().PressKey(ui::keys::kDown);
    RenderWhenOpen(ui::keys::kEscape);
    // Escape closes the list without accepting it, which ShowCheckList reports as false.
    EXPECT_FALSE(ShowCheckList(app, nullptr, 300, 400, SL_AUTO_WIDTH, 0, notes, nullptr));
    Save("check_list.svg");
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_TRUE(Shows("Звонок за счёт абонента"));
    EXPECT_TRUE(Shows("Повтор вызова"));
    EXPECT_TRUE(Shows("id=\"clbItems\""));
    EXPECT_FALSE(Shows("id=\"lbItems\"")) << "the hidden plain list is not drawn";
}

}  // namespace
}  // namespace pt::forms::test
