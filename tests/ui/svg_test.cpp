/*
 * Renders a form to SVG and checks the text twice: for being well-formed, and for the pieces that
 * show its controls. XmlProblem scans the document once from left to right and returns an empty
 * string for a good one, or a description of the first problem it meets. The last test feeds it
 * broken documents, so that an empty result in the form test carries weight.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "src/base/cp1251_literal.h"
#include "src/ui/svg_renderer.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// A small well-formedness check: every tag closes in order, attributes are quoted, and
// '&' only starts an entity.
std::string XmlProblem(const std::string& xml) {
    std::vector<std::string> open;
    std::size_t i = 0;
    bool rootSeen = false;
    while (i < xml.size()) {
        if (xml[i] == '&') {
            const std::size_t semi = xml.find(';', i);
            // Without a semicolon the eight characters taken cannot equal an entity, as each of
            // the four ends in one. The function therefore returns before semi + 1 could wrap to 0
            // and restart the scan.
            const std::string entity = xml.substr(i, semi == std::string::npos ? 8 : semi - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;")
                return "bad entity at " + std::to_string(i);
            i = semi + 1;
            continue;
        }
        if (xml[i] != '<') {
            // The cast is needed because isspace takes no negative values, and UTF-8 bytes above
            // 127 are negative where char is signed.
            if (open.empty() && !std::isspace(static_cast<unsigned char>(xml[i]))) return "text outside the root";
            ++i;
            continue;
        }
        const bool closing = xml.compare(i, 2, "</") == 0;
        const bool declaration = xml.compare(i, 2, "<?") == 0;
        std::size_t j = i + (closing || declaration ? 2 : 1);
        const std::size_t nameStart = j;
        while (j < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[j])) || xml[j] == ':' || xml[j] == '-')) ++j;
        const std::string name = xml.substr(nameStart, j - nameStart);
        // Comments and DOCTYPE end here too, since '!' cannot be part of a name.
        if (name.empty()) return "tag without a name at " + std::to_string(i);
        // Attributes: name="value" with no '<' inside.
        for (;;) {
            while (j < xml.size() && std::isspace(static_cast<unsigned char>(xml[j]))) ++j;
            if (j >= xml.size()) return "unclosed tag " + name;
            if (xml[j] == '>' || xml[j] == '/' || xml[j] == '?') break;
            const std::size_t eq = xml.find('=', j);
            // Looking one past a final '=' is valid: a string yields a null character at its size.
            if (eq == std::string::npos || xml[eq + 1] != '"') return "unquoted attribute in " + name;
            const std::size_t end = xml.find('"', eq + 2);
            if (end == std::string::npos) return "unclosed attribute in " + name;
            if (xml.substr(eq + 2, end - eq - 2).find('<') != std::string::npos) return "'<' in an attribute";
            j = end + 1;
        }
        const bool selfClosing = xml[j] == '/' || xml[j] == '?';
        const std::size_t gt = xml.find('>', j);
        if (gt == std::string::npos) return "unclosed tag " + name;
        if (closing) {
            if (open.empty() || open.back() != name) return "</" + name + "> does not close " + (open.empty() ? "" : open.back());
            open.pop_back();
        } else if (!declaration && !selfClosing) {
            if (open.empty() && rootSeen) return "second root element";
            // Stays true after the root closes, so a later opening tag on an empty stack is known
            // as a second root.
            rootSeen = true;
            open.push_back(name);
        }
        i = gt + 1;
    }
    // An empty document fails as well, because no root was seen.
    return open.empty() && rootSeen ? "" : "unclosed elements";
}

// In a caption a single & marks the accelerator letter and && stands for one literal ampersand,
// which the SVG then has to escape like the angle brackets. The negative font height gives the
// text size, so -15 becomes 15px.
constexpr std::string_view kLayout = R"(
object fmPicture: Form
  Caption = "Подтвердите .."
  ClientWidth = 320
  ClientHeight = 140
  BorderStyle = Dialog
  Font.Height = -15
  object pnlTop: Panel
    Align = Top
    Height = 60
    Color = #FFFFE0
    object lblMessage: Label
      Left = 8
      Top = 8
      Caption = "Архивировать <бланк> && всё?"
      Font.Style = [Bold]
    end
  end
  object edName: Edit
    Left = 8
    Top = 70
    Text = "АБВ"
  end
  object lbxNotes: CheckListBox
    Left = 140
    Top = 70
    Width = 120
    Height = 40
    ItemHeight = 16
    Items = ["Тариф", "Скидка"]
  end
  object btnOk: Button
    Left = 8
    Top = 100
    Caption = "&Да"
    Default = true
  end
end
)";

TEST_F(UiTest, SvgOfAFormIsWellFormedAndShowsItsControls) {
    Form form(app);
    form.LoadLayout(kLayout);
    form.Show();
    // The client area of 320 x 140 with a frame of 3 around it and 22 above it: 320 + 3 + 3 = 326
    // and 140 + 22 + 3 = 165.
    form.SetWindowRegion({MakeRect(0, 0, 326, 165)});
    const std::string svg = RenderSvg(form);

    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_NE(svg.find("width=\"326\" height=\"165\""), std::string::npos) << "the window, frame and caption included";
    EXPECT_NE(svg.find("Подтвердите .."), std::string::npos) << "captions converted to UTF-8";
    EXPECT_NE(svg.find("Архивировать &lt;бланк&gt; &amp; всё?"), std::string::npos) << "texts escaped";
    EXPECT_NE(svg.find("<tspan text-decoration=\"underline\">Д</tspan>а"), std::string::npos) << "accelerator shown";
    EXPECT_NE(svg.find("fill=\"#FFFFE0\""), std::string::npos) << "the panel in its colour";
    EXPECT_NE(svg.find("font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(svg.find("font-size=\"15px\""), std::string::npos);
    EXPECT_NE(svg.find("clip-path=\"url(#window-region)\""), std::string::npos);
    for (const char* id : {"pnlTop", "lblMessage", "edName", "lbxNotes", "btnOk"})
        EXPECT_NE(svg.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;

    // The focused control (the first tab stop, edName at client 8,70 in a dialog frame)
    // carries a dashed frame two pixels outside it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<rect class=\"focus\" x=\"(-?\\d+)\" y=\"(-?\\d+)\"")));
    // Gives 9, and 90 for y below: the frame edge plus the edit's position, less the gap of 2.
    EXPECT_EQ(m[1].str(), std::to_string(3 + 8 - 2));
    EXPECT_EQ(m[2].str(), std::to_string(22 + 70 - 2));

    if (const char* dir = std::getenv("PT_TEST_BINARY_DIR")) std::ofstream(std::string(dir) + "/ui_sample_form.svg") << svg;
}

TEST(SvgCheckerTest, CatchesBrokenDocuments) {
    // The one accepted document; the others leave an element open, omit the quotes, use a bare
    // ampersand and add a second root.
    EXPECT_EQ(XmlProblem("<a><b/></a>"), "");
    EXPECT_NE(XmlProblem("<a><b></a>"), "");
    EXPECT_NE(XmlProblem("<a x=1></a>"), "");
    EXPECT_NE(XmlProblem("<a>&</a>"), "");
    EXPECT_NE(XmlProblem("<a></a><b></b>"), "");
}

}  // namespace
}  // namespace pt::ui::test
