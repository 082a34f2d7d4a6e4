// `pt-host form` and `pt-host keys`: the controls are read from the forms the plug-in makes,
// with their kinds, and every key a `field` check and a `key` step take is listed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "tools/pt-host/scenario/field_check.h"
#include "tools/pt-host/scenario/key_names.h"
#include "tools/pt-host/scenario/workbench_reference.h"

namespace pt::host {
namespace {

TEST(WorkbenchReference, TheFormsControlsComeWithTheirKindsAndEveryFieldKey) {
    std::ostringstream out;
    PrintFormReference(out);
    const std::string text = out.str();
    for (const char* row : {R"(\n  edDestPhones +Edit +Panel1 )", R"(\n  tbsPages +TabSet +MainPanel )",
                            R"(\n  miExecute +MenuItem +")", R"(\n  lbItems +ListBox +ShowListForm )"})
        EXPECT_TRUE(std::regex_search(text, std::regex(row))) << row << "\n" << text;
    for (const FieldKey& key : FieldKeys())
        EXPECT_NE(text.find("\n  " + std::string(key.name) + " "), std::string::npos) << key.name;
}

TEST(WorkbenchReference, EveryKeyNameAndWindowMessageIsListedWithItsCode) {
    std::ostringstream out;
    PrintKeyReference(out);
    for (const KeyName& key : NamedKeys())
        EXPECT_NE(out.str().find("  " + key.name + " "), std::string::npos) << key.name;
    EXPECT_NE(out.str().find("Pause       19 (0x13)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("WM_NEXTPAGE 2024 (0x07E8)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pt::host
