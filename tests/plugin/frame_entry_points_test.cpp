// The three exports: start-up with and without a registered blank kind, the message entry,
// and shut-down with what it logs and frees.
#include <gtest/gtest.h>

#include <string>

#include "src/base/cp1251_literal.h"
#include "src/plugin/application_window.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/router.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;
using pt::testing::TestHost;

// The tests register a plug-in, through the fixture or by RegisterPlugin with hooks of their own,
// and then take it through start, messages and shut-down, mostly by way of the test host. What
// happened is read from shared state: `kind` counts the blanks, `form` the creation, hiding and
// destruction of the form, and `log` returns the written text. Several tests skip, repeat or break
// a step of that order, to pin down what stays set up and what is freed.
class EntryPointsTest : public FrameTest {};

TEST_F(EntryPointsTest, WithoutABlankKindStartFailsWithCode2AndNothingElseIsSetUp) {
    RegisterPlugin(nullptr, &form_class, nullptr, nullptr, nullptr);
    // The outputs start with values a start would not produce, so the checks below show that a
    // refused start leaves them alone.
    std::int32_t payment_type = -99;
    const char* type_name = "untouched";
    std::int32_t code = -1;
    EXPECT_EQ(PT_Initialize(TestHost::kAppWindow, &payment_type, &type_name, TestHost::Callback(), &code), 0);
    EXPECT_EQ(code, RC_BAD_RECORD);
    EXPECT_EQ(payment_type, -99);
    EXPECT_STREQ(type_name, "untouched");
    EXPECT_EQ(GetHostCallback(), nullptr);
    EXPECT_EQ(form.created, 0);
    // The object manager exists all the same, so messages are answered as usual.
    ASSERT_NE(GetObjectManager(), nullptr);
    // The type option comes from the registered kind: with none it answers RC_NO_OBJECT, while the
    // next test, with a kind but no start, gets RC_OK.
    EXPECT_EQ(host.Send(0, PM_GET_TYPE_OPTION, Message(13)).code, RC_NO_OBJECT);
    EXPECT_EQ(host.Send(0, PM_CREATE_BLANK, CreateRecord()).code, RC_CREATE_FAILED);
    EXPECT_EQ(PT_Finalize(&code), 1);
    EXPECT_EQ(code, RC_OK);
}

TEST_F(EntryPointsTest, MessagesBeforeTheStartAreAnsweredWithoutObjects) {
    Register();
    ASSERT_EQ(GetObjectManager(), nullptr);
    struct Case {
        std::int32_t code;
        pt_handle handle;
        std::size_t size;
        std::int32_t expected;
    };
    // Without an object manager the failure code depends on the message. Only the type option
    // succeeds, since it needs no object.
    const Case cases[] = {
        {PM_DESTROY_OBJECT, 0x10, 9, RC_BAD_RECORD},     {PM_CREATE_BLANK, 0, 37, RC_CREATE_FAILED},
        {PM_EXPAND_MACRO, 0, 80, RC_NO_OBJECT},          {PM_IS_AVAILABLE, 0x10, 13, RC_NO_OBJECT},
        {PM_SHOW_BLANK_RECORD, 0, 21, RC_SHOW_FAILED},  {PM_GET_TYPE_OPTION, 0, 13, RC_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto reply = host.Send(c.handle, c.code, Message(c.size));
        EXPECT_EQ(reply.code, c.expected);
        // The code goes out twice, through the result parameter and in the record itself.
        EXPECT_EQ(reply.record.ErrorCode(), c.expected);
    }
    // The refused PM_CREATE_BLANK must not have got as far as constructing a blank.
    EXPECT_EQ(kind.constructed, 0);
}

TEST_F(EntryPointsTest, StartAnswersTheKindAndMakesTheSharedFormHidden) {
    Register();
    const auto init = host.Initialize();
    EXPECT_TRUE(init.result);
    EXPECT_EQ(init.code, RC_OK);
    EXPECT_EQ(init.payment_type, 42);
    EXPECT_EQ(init.type_name, std::string("Тестовый"_w1251));
    EXPECT_EQ(GetHostCallback(), TestHost::Callback());
    EXPECT_EQ(form.created, 1);
    EXPECT_EQ(form.hides, 1);
    EXPECT_EQ(form.destroyed, 0);

    EXPECT_TRUE(host.Finalize());
    EXPECT_EQ(form.destroyed, 1);
    EXPECT_EQ(GetHostCallback(), nullptr);
    EXPECT_EQ(GetObjectManager(), nullptr);
}

TEST_F(EntryPointsTest, TheHostsWindowOwnsThePluginsWindowsUntilShutDown) {
    Register();
    // Stands for a window set before the start: Initialize replaces it with the host's, and
    // Finalize has to bring it back.
    SetApplicationWindow(0x777);
    ASSERT_TRUE(host.Initialize().result);
    EXPECT_EQ(GetApplicationWindow(), TestHost::kAppWindow);
    EXPECT_TRUE(host.Finalize());
    EXPECT_EQ(GetApplicationWindow(), 0x777u);
    // Keeps 0x777 from staying behind for later tests.
    SetApplicationWindow(0);
}

TEST_F(EntryPointsTest, WithoutAFormClassTheStartMakesNoForm) {
    Start(/*with_form=*/false);
    EXPECT_EQ(PluginDescriptor.SharedForm, nullptr);
    EXPECT_EQ(form.created, 0);
}

TEST_F(EntryPointsTest, NilOutputPointersAreSkipped) {
    Register();
    EXPECT_EQ(PT_Initialize(0, nullptr, nullptr, TestHost::Callback(), nullptr), 1);
    // Answers 0 because handle 0 names no object; the missing record and code pointer do no harm.
    EXPECT_EQ(PT_ProcessMessage(0, PM_DESTROY_OBJECT, nullptr, nullptr), 0);
    EXPECT_EQ(PT_Finalize(nullptr), 1);
}

TEST_F(EntryPointsTest, AHostWithoutCallbackStartsButEveryRequestFailsWithCode10) {
    Register();
    std::int32_t payment_type = 0;
    const char* type_name = nullptr;
    std::int32_t code = -1;
    // A missing callback is not a start-up error; it shows only when a request is made.
    ASSERT_EQ(PT_Initialize(TestHost::kAppWindow, &payment_type, &type_name, nullptr, &code), 1);
    EXPECT_EQ(code, RC_OK);
    std::int32_t request_code = -1;
    EXPECT_FALSE(SendRequest(0, HR_FORM_SHOWN, nullptr, &request_code));
    EXPECT_EQ(request_code, RC_NO_HOST);
    EXPECT_EQ(PT_Finalize(&code), 1);
}

TEST_F(EntryPointsTest, RequestsReachTheHostOnlyBetweenStartAndShutDown) {
    Start();
    std::int32_t code = -1;
    host.Answer(HR_FORM_SHOWN, true);
    EXPECT_TRUE(SendRequest(0, HR_FORM_SHOWN, nullptr, &code));
    ASSERT_EQ(host.RequestsOf(HR_FORM_SHOWN).size(), 1u);
    // 42 is the payment type the kind reported at the start; the channel adds it to the request,
    // as SendRequest is not given it.
    EXPECT_EQ(host.RequestsOf(HR_FORM_SHOWN)[0].payment_type, 42);
    host.Finalize();
    EXPECT_FALSE(SendRequest(0, HR_FORM_SHOWN, nullptr, &code));
    EXPECT_EQ(code, RC_NO_HOST);
    // Still one: the request after shut-down was refused before it reached the callback.
    EXPECT_EQ(host.RequestsOf(HR_FORM_SHOWN).size(), 1u);
}

TEST_F(EntryPointsTest, AStartUpErrorAnswersCode1AndIsLogged) {
    // The name is asked for after the payment type is written and before the form is made, which
    // is why 42 arrives below and no form is counted.
    kind.throw_in_type_name = true;
    Register();
    const auto init = host.Initialize();
    EXPECT_FALSE(init.result);
    EXPECT_EQ(init.code, RC_ERROR);
    EXPECT_EQ(init.payment_type, 42);  // written before the failing step
    // What was set up before the error stays until shut-down.
    EXPECT_EQ(form.created, 0);
    host.Finalize();
    EXPECT_NE(log.Text().find(" PT_Initialize -> FAIL Message:no name today\r\n"), std::string::npos) << log.Text();
}

TEST_F(EntryPointsTest, AFormThatIsNotMadeIsAStartUpError) {
    // The form class returns nothing instead of raising; the start has to turn that into an error
    // of its own.
    form.create_returns_nil = true;
    Register();
    const auto init = host.Initialize();
    EXPECT_FALSE(init.result);
    EXPECT_EQ(init.code, RC_ERROR);
    // The host callback was stored before the form step and stays until shut-down.
    EXPECT_EQ(GetHostCallback(), TestHost::Callback());
    host.Finalize();
    EXPECT_NE(log.Text().find("PT_Initialize -> FAIL Message:"), std::string::npos);
}

TEST_F(EntryPointsTest, ShutDownLogsAndFreesTheObjectsTheHostLeftBehind) {
    Start();
    ASSERT_NE(CreateBlank(), 0u);
    ASSERT_NE(CreateBlank(), 0u);
    // A session proxy is freed too; it cannot tell the host any more.
    ASSERT_NE(GetObjectManager()->GetSessionProxy(0x777), nullptr);
    // Drops the requests recorded so far, so that the empty list below speaks for Finalize alone.
    host.ClearRecords();
    EXPECT_TRUE(host.Finalize());
    EXPECT_EQ(kind.Live(), 0);
    EXPECT_TRUE(host.Requests().empty());
    // Two blanks and one session proxy make 3. The text is compared in code page 1251, as the log
    // holds it.
    const std::string line = std::string(" "_w1251) + std::string("Зависших объектов: 3"_w1251) + "\r\n";
    EXPECT_NE(log.Text().find(line), std::string::npos) << log.Text();
}

TEST_F(EntryPointsTest, ShutDownWithNothingLeftLogsNothing) {
    Start();
    const pt_handle blank = CreateBlank();
    // Destroyed by the host in good time, so shut-down finds nothing to count and writes no line.
    ASSERT_TRUE(host.Send(blank, PM_DESTROY_OBJECT).result);
    host.Finalize();
    EXPECT_EQ(log.Text(), "");
}

TEST_F(EntryPointsTest, AStartAfterShutDownBeginsAfresh) {
    Start();
    const pt_handle first = CreateBlank();
    host.Finalize();
    EXPECT_EQ(kind.Live(), 0);
    ASSERT_TRUE(host.Initialize().result);
    EXPECT_EQ(form.created, 2);
    EXPECT_EQ(Registered(), 0u);
    // A handle from the earlier run means nothing to the new one. It is tried before another blank
    // is made, while no object is registered.
    EXPECT_EQ(host.Send(first, PM_IS_AVAILABLE, Message(13)).code, RC_NO_OBJECT);
    EXPECT_NE(CreateBlank(), 0u);
}

TEST_F(EntryPointsTest, AStartWithoutShutDownFreesTheObjectsOfTheEarlierStart) {
    Start();
    ASSERT_NE(CreateBlank(), 0u);
    // The second start clears up after the first: its blank is gone, and its form is destroyed
    // before the counts are read, hence 2 created and 1 destroyed.
    ASSERT_TRUE(host.Initialize().result);
    EXPECT_EQ(kind.Live(), 0);
    EXPECT_EQ(form.created, 2);
    EXPECT_EQ(form.destroyed, 1);
}

// Hooks are plain functions; they report through these.
std::int32_t g_hook_calls = 0;

bool InitHookRefusing(std::int32_t* code) {
    ++g_hook_calls;
    // 77 here and 78 in the shut-down hook differ from each other and from the frame's own codes
    // used in these tests, so a reply shows which hook answered.
    SetResult(code, 77);
    return false;
}

bool FinalizeHookRefusing(std::int32_t* code) {
    ++g_hook_calls;
    SetResult(code, 78);
    return false;
}

bool FinalizeHookRaising(std::int32_t*) { throw std::runtime_error("hook failed"); }

TEST_F(EntryPointsTest, HooksAnswerForStartAndShutDown) {
    g_hook_calls = 0;
    RegisterPlugin(&blank_class, &form_class, &InitHookRefusing, nullptr, &FinalizeHookRefusing);
    const auto init = host.Initialize();
    EXPECT_FALSE(init.result);
    EXPECT_EQ(init.code, 77);
    EXPECT_EQ(form.created, 1);
    // A refusing start hook decides the answer of the start but undoes nothing: the form was made
    // and blanks can still be created.
    ASSERT_NE(CreateBlank(), 0u);
    std::int32_t code = 0;
    EXPECT_FALSE(host.Finalize(&code));
    EXPECT_EQ(code, 78);
    EXPECT_EQ(g_hook_calls, 2);
    // The hook's refusal does not keep anything alive.
    EXPECT_EQ(form.destroyed, 1);
    EXPECT_EQ(kind.Live(), 0);
}

TEST_F(EntryPointsTest, AFinalizeHookThatRaisesStillTearsEverythingDown) {
    RegisterPlugin(&blank_class, &form_class, nullptr, nullptr, &FinalizeHookRaising);
    ASSERT_TRUE(host.Initialize().result);
    ASSERT_NE(CreateBlank(), 0u);
    std::int32_t code = 0;
    EXPECT_FALSE(host.Finalize(&code));
    // The exception stops at the export and becomes RC_ERROR, and the teardown goes on after it.
    EXPECT_EQ(code, RC_ERROR);
    EXPECT_EQ(form.destroyed, 1);
    EXPECT_EQ(kind.Live(), 0);
    EXPECT_EQ(GetObjectManager(), nullptr);
}

bool HandlerRaising(pt_handle, std::int32_t, void*, std::int32_t*) { throw std::runtime_error("handler failed"); }

bool HandlerAnsweringItself(pt_handle handle, std::int32_t code, void*, std::int32_t* result_code) {
    // Adding the handle to the code proves that both arguments arrive: 0x20005 + 5 = 0x2000A.
    SetResult(result_code, code + std::int32_t(handle));
    return true;
}

TEST_F(EntryPointsTest, ARegisteredMessageHandlerTakesEveryMessage) {
    // The handler takes the router's place, so even a code the router may not know is answered
    // with success.
    RegisterPlugin(&blank_class, nullptr, nullptr, &HandlerAnsweringItself, nullptr);
    ASSERT_TRUE(host.Initialize().result);
    const auto reply = host.Send(5, 0x20005, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, 0x2000A);
    // The handler owns the record: the export writes nothing into it.
    EXPECT_EQ(reply.record.ErrorCode(), 0);
}

TEST_F(EntryPointsTest, AnErrorEscapingTheMessageHandlerAnswersCode1) {
    RegisterPlugin(&blank_class, nullptr, nullptr, &HandlerRaising, nullptr);
    ASSERT_TRUE(host.Initialize().result);
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, Message(13));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_ERROR);
    // The export reports the error only through its result and code; the record stays as it was
    // sent.
    EXPECT_EQ(reply.record.ErrorCode(), 0);
    EXPECT_EQ(reply.record.Done(), 0);
}

TEST_F(EntryPointsTest, RegistrationWithoutAHandlerKeepsTheRouter) {
    Start();
    // A null handler at registration selects the default, Router.
    EXPECT_EQ(PluginDescriptor.MessageHandler, &Router);
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 7);
}

TEST_F(EntryPointsTest, RegistrationForgetsTheFormButNotTheHostCallback) {
    Start();
    ASSERT_NE(PluginDescriptor.SharedForm, nullptr);
    // Registering again while the plug-in runs destroys the form and clears the pointer to it, but
    // the host stays connected.
    RegisterPlugin(&blank_class, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(PluginDescriptor.SharedForm, nullptr);
    EXPECT_EQ(form.destroyed, 1);
    EXPECT_EQ(GetHostCallback(), TestHost::Callback());
}

}  // namespace
}  // namespace pt::plugin::testing
