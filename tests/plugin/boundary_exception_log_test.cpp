// An error caught at a boundary becomes the message's result code, and leaves one log line
// that names the boundary, the message or request, the error's kind and its text: an
// operator's failed order can be explained from the log, and one failure is one line.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "src/plugin/caught_exception.h"
#include "src/plugin/host_requests.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;

// Every table case switches on one scripted failure, sends the message that runs into it, and
// compares the reply's code and the text added to the log. The cases share the fixture's host,
// kind, form and log, so the loop resets the scripts before each case and looks only at what was
// logged after that. The second test calls DescribeCaughtException directly, with and without an
// exception in flight.
class BoundaryExceptionLogTest : public FrameTest {
protected:
    void SetUp() override { Start(); }
};

// How many times `text` occurs in `all`.
std::size_t Occurrences(const std::string& all, const std::string& text) {
    std::size_t count = 0;
    // The search goes on behind each match, so matches don't overlap: "\r\n\r\n" holds two line
    // ends. `text` must not be empty, or the position would not advance.
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
    return count;
}

TEST_F(BoundaryExceptionLogTest, EachErrorCaughtAtABoundaryIsLoggedOnceWithItsKindAndText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<pt::testing::Reply()> send;
        std::int32_t code;
        std::string line;
    };
    // The lambdas below hold this by reference, so each send uses the handle the loop has just
    // created, not the 0 it starts with.
    pt_handle blank = 0;
    const auto expand = [&] {
        Message m(70 + 3 + 20 + 8);
        m.U32(9, blank).Chars(13, 33, "NORDER").I32(54, 3 + 20).I32(58, 70).I32(62, 17);
        return host.Send(0, PM_EXPAND_MACRO, m);
    };
    const Case cases[] = {
        {"blank message", [&] { kind.throw_in_blank_message = true; },
         [&] { return host.Send(blank, kTestBlankMessage, Message(13)); }, RC_BAD_RECORD,
         "blank message 0x0003000F: std::runtime_error: blank message failed\r\n"},
        {"macro expansion", [&] { kind.throw_in_expand = true; }, expand, RC_NO_OBJECT,
         "macro expansion 0x00000003: std::runtime_error: bad format\r\n"},
        {"type option", [&] { kind.throw_in_class_query = true; },
         [&] { return host.Send(0, PM_GET_TYPE_OPTION, Message(13)); }, RC_BAD_RECORD,
         "type option 0x00000006: std::runtime_error: class query failed\r\n"},
        {"creating a blank", [&] { kind.throw_in_create = true; },
         [&] { return host.Send(0, PM_CREATE_BLANK, CreateRecord()); }, RC_CREATE_FAILED,
         "creating a blank 0x00000002: std::runtime_error: cannot create\r\n"},
        {"window message", [&] { form.throw_on_origin = true; },
         [&] { return host.Send(0, PM_GET_FORM_ORIGIN, Message(17)); }, RC_ERROR,
         "window message 0x00050003: std::runtime_error: no origin\r\n"},
        {"host request",
         [&] {
             // The request fails inside the creation of a blank. It is caught at the request's own
             // boundary, so the creation goes on and the message still answers RC_OK.
             host.Throw(HR_GET_HOST_VALUE);
             kind.on_created = [](TestBlank&) { GetHostValue(1, 0); };
         },
         [&] { return host.Send(0, PM_CREATE_BLANK, CreateRecord()); }, RC_OK,
         "host request 0x00000005: std::runtime_error: test host: scripted failure of request 5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a failure would leak into the next case: throw_in_create, left on,
        // would make the CreateBlank below fail.
        kind = KindScript{};
        form.throw_on_origin = false;
        host.Forget(HR_GET_HOST_VALUE);
        blank = CreateBlank();
        ASSERT_NE(blank, 0u);
        // Arranged only after the blank exists, because some failures strike during creation and
        // would hit the set-up instead of the message under test.
        c.arrange();
        const std::size_t before = log.Text().size();

        EXPECT_EQ(c.send().code, c.code);
        const std::string added = log.Text().substr(before);
        EXPECT_EQ(Occurrences(added, c.line), 1u) << added;
        // The check above finds the expected line; this one rules out a second line from an outer
        // boundary that reports the same error again.
        EXPECT_EQ(Occurrences(added, "\r\n"), 1u) << "one line for one error:\n" << added;
    }
}

TEST(CaughtExceptionTest, DescribesErrorsOfEveryKind) {
    // The description is made inside the catch block, while the exception is still the current
    // one.
    const auto described = [](const std::function<void()>& raise) {
        try {
            raise();
        } catch (...) {
            return DescribeCaughtException("here");
        }
        return std::string("nothing raised");
    };
    EXPECT_EQ(described([] { throw std::out_of_range("index 7"); }), "here: std::out_of_range: index 7");
    // A thrown int carries no text, so the description ends with the type.
    EXPECT_EQ(described([] { throw 42; }), "here: int");
    EXPECT_EQ(DescribeCaughtException("here"), "here: no exception");
}

}  // namespace
}  // namespace pt::plugin::testing
