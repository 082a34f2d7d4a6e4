// The DLL in a host that behaves as the Delphi workstation does: it runs with its own
// floating-point environment (x87 control word 0x1332, MXCSR 0x1900) and puts it in force
// before every call into the module, and the exceptions of its callback are Windows
// structured exceptions (a Delphi exception, code 0x0EEDFADE; an access violation in its
// code). Under this Wine unmasked exceptions do not trap, so the host checks the state
// itself: after each export, inside each callback and after each window message the module's
// windows took, its environment must be the one it set, with no exception flag raised.
//
// Then the host raises in its callback at each request of a whole order in turn: every
// export returns, the module logs the exception once, later messages are served and the
// order's record text still loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "src/platform/fp_boundary.h"
#include "tests/dll/dll_test_support.h"
#include "tests/host/host_fp_state.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::dll_testing {
namespace {

using testing::Message;
using testing::Reply;
using testing::TestHost;

constexpr DWORD kDelphiException = 0x0EEDFADE;

// The host's side of the boundary, shared by its plain entry functions.
struct DelphiHost {
    testing::EntryPoints module;
    pt_host_callback answer = nullptr;  // the scripted host's callback
    std::vector<std::string> broken;    // where the environment was not the host's
    int requests = 0;
    int raise_at = -1;                  // the request that raises, counted from 0
    DWORD raise_code = 0;
    int raised = 0;
};
DelphiHost* Live = nullptr;

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
}

void CheckState(const std::string& where) {
    const platform::FpState state = platform::CurrentFpState();
    if (!testing::IsCleanDelphiState(state))
        Live->broken.push_back(where + ": control " + Hex(state.control) + " status " + Hex(state.status) +
                               " mxcsr " + Hex(state.mxcsr));
}

// The access violation is raised, not a fault: under Wine through qemu-i386 a fault in a
// program with more than one thread is dispatched with another thread's state.
void RaiseFromHost(DWORD code) { RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr); }

std::uint8_t PT_CALL HostCallback(std::int32_t type, pt_handle handle, std::int32_t code, void* record,
                                  std::int32_t* result_code) {
    CheckState("in the callback of request " + Hex(std::uint32_t(code)));
    if (Live->requests++ == Live->raise_at) {
        ++Live->raised;
        RaiseFromHost(Live->raise_code);
    }
    const std::uint8_t answer = Live->answer(type, handle, code, record, result_code);
    testing::SetDelphiFpState();
    return answer;
}

std::uint8_t PT_CALL Initialize(pt_handle window, std::int32_t* type, const char** name, pt_host_callback callback,
                                std::int32_t* result_code) {
    Live->answer = callback;
    testing::SetDelphiFpState();
    const std::uint8_t answer = Live->module.initialize(window, type, name, &HostCallback, result_code);
    CheckState("after PT_Initialize");
    return answer;
}

std::uint8_t PT_CALL ProcessMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    testing::SetDelphiFpState();
    const std::uint8_t answer = Live->module.process_message(handle, code, record, result_code);
    CheckState("after message " + Hex(std::uint32_t(code)));
    return answer;
}

std::uint8_t PT_CALL Finalize(std::int32_t* result_code) {
    testing::SetDelphiFpState();
    const std::uint8_t answer = Live->module.finalize(result_code);
    CheckState("after PT_Finalize");
    return answer;
}

// The host's message loop, its environment in force before each message.
void PumpMessages() {
    for (int turn = 0; turn < 5; ++turn) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            testing::SetDelphiFpState();
            DispatchMessageW(&msg);
            CheckState("after window message " + Hex(msg.message));
        }
        Sleep(5);
    }
}

class DllDelphiHost : public ::testing::Test, public testing::ScriptedExchange {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.Loaded()) << "LoadLibrary error " << module_.Error();
        delphi_.module = module_.EntryPoints();
        Live = &delphi_;
        host_window_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 1000, 900, 40, 40, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(host_window_);
        call_a.handle = kCallA;
        call_a.number = "1234";
        call_a.caller_number = "1234";
        call_b.handle = kCallB;
        call_b.number = "5551";
        call_b.channel = 9;
        call_b.code = 16;
        tariff.error_text.clear();
        tariff.catalogue = {{1001, "N1", "Help"}, {1001, "N2", "Wake"}};
    }
    void TearDown() override {
        testing::SetDefaultFpState();
        DestroyWindow(host_window_);
        Live = nullptr;
    }

    void Start() {
        host_ = std::make_unique<TestHost>(testing::EntryPoints{&Initialize, &ProcessMessage, &Finalize});
        InstallOn(*host_);
        const testing::InitResult started = host_->Initialize(pt_handle(reinterpret_cast<std::uintptr_t>(host_window_)));
        ASSERT_TRUE(started.result) << "PT_Initialize code " << started.code;
    }
    bool Stop() {
        std::int32_t code = 0;
        const bool finalized = host_->Finalize(&code);
        host_.reset();
        testing::SetDefaultFpState();
        return finalized;
    }

    Reply BlankInt(std::int32_t code, std::uint32_t value) {
        Message m(17);
        m.U32(9, value);
        return host_->Send(reference_, code, m);
    }

    // A stored order taken, shown and worked at the form, executed by the exchange, talked,
    // rated and archived; true when every step was taken.
    bool PlayOrder() {
        call_a.present = false;
        call_b.present = false;
        connection_state.reset();
        const pt_handle typed = CreateBlank(*host_, {});
        if (!typed) return false;
        const std::string stored = SavedText(*host_, typed) + "destPhones=5551\r\nServNotes=N1\r\n";
        host_->Send(typed, PM_DESTROY_OBJECT);
        reference_ = CreateBlank(*host_, stored);
        if (!reference_) return false;
        const Reply shown = BlankInt(PM_SHOW_BLANK, 0);
        bool all = shown.result;
        const HWND form = shown.result ? reinterpret_cast<HWND>(std::uintptr_t(shown.record.View().U32(9))) : nullptr;
        PumpMessages();
        if (form) {
            // A function key goes to the host from inside the form's window procedure.
            testing::SetDelphiFpState();
            SendMessageW(form, WM_KEYDOWN, VK_F9, 1);
            SendMessageW(form, WM_KEYUP, VK_F9, LPARAM(0xC0000001));
            CheckState("after the form's keys");
        }
        call_a.present = true;
        all &= BlankInt(PM_CALL_ATTACHED, kCallA).result;
        connection_state = 1;
        call_b.present = true;
        all &= BlankInt(PM_CALL_ATTACHED, kCallB).result;
        all &= BlankInt(PM_CALL_CONNECTED, kCallB).result;
        all &= host_->Send(reference_, PM_EVENT_21).result;
        all &= host_->Send(reference_, PM_EVENT_25).result;
        Message talk(25);
        talk.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, 75);
        all &= host_->Send(reference_, PM_SET_PROPERTY, talk).result;
        all &= host_->Send(reference_, PM_TICK).result;
        call_b.state = 0;
        all &= BlankInt(PM_CALL_STATE_CHANGED, kCallB).result;
        all &= host_->Send(reference_, PM_ARCHIVE, Message(13)).result;
        all &= host_->Send(reference_, PM_HIDE_BLANK).result;
        PumpMessages();
        return all;
    }

    LoadedModule module_{ModulePath()};
    DelphiHost delphi_;
    HWND host_window_ = nullptr;
    std::unique_ptr<TestHost> host_;
    pt_handle reference_ = 0;
};

TEST_F(DllDelphiHost, TheHostsFloatingPointStateIsItsOwnAfterEveryCallInEveryCallbackAndWindowMessage) {
    Start();
    EXPECT_TRUE(PlayOrder());
    EXPECT_FALSE(host_->RequestsOf(HR_FORWARD_KEY).empty()) << "no key reached the host from the form";
    EXPECT_TRUE(Stop());
    EXPECT_TRUE(delphi_.broken.empty()) << delphi_.broken.size() << " places, the first: " << delphi_.broken.front();
}

TEST_F(DllDelphiHost, AHostThatRaisesAtAnyRequestOfAnOrderLeavesAUsableModule) {
    Start();
    ASSERT_TRUE(PlayOrder());
    ASSERT_TRUE(Stop());
    const int requests = delphi_.requests;
    ASSERT_GT(requests, 20);
    const LogWatch log(OwnFolder());
    int runs = 0;
    for (const DWORD raise_code : {kDelphiException, DWORD(EXCEPTION_ACCESS_VIOLATION)}) {
        for (int at = 0; at < requests; ++at) {
            SCOPED_TRACE("raising " + Hex(raise_code) + " at request " + std::to_string(at));
            delphi_.requests = 0;
            delphi_.raise_at = at;
            delphi_.raise_code = raise_code;
            delphi_.raised = 0;
            Start();
            PlayOrder();
            delphi_.raise_at = -1;
            ASSERT_EQ(delphi_.raised, 1);
            ++runs;
            // Later messages are served, and what the blank saved loads into a new one.
            const std::string saved = SavedText(*host_, reference_);
            EXPECT_NE(saved.find("destPhones=5551"), std::string::npos);
            const pt_handle again = CreateBlank(*host_, saved);
            EXPECT_NE(again, 0u);
            EXPECT_TRUE(host_->Send(again, PM_DESTROY_OBJECT).result);
            EXPECT_TRUE(Stop());
        }
    }
    // Each raise logged once.
    const std::string added = log.Added();
    std::size_t lines = 0;
    for (std::size_t at = added.find("structured exception 0x"); at != std::string::npos;
         at = added.find("structured exception 0x", at + 1))
        ++lines;
    EXPECT_EQ(lines, std::size_t(2 * requests));
    EXPECT_EQ(runs, 2 * requests);
    EXPECT_TRUE(delphi_.broken.empty()) << delphi_.broken.size() << " places, the first: " << delphi_.broken.front();
}

}  // namespace
}  // namespace pt::dll_testing
