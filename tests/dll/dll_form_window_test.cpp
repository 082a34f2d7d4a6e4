// The service form as the operator sees it: the DLL shows a blank in real windows owned by
// the host's window, the operator's keys reach its fields as window messages, and what the
// screen shows is taken from the display into the build's screenshots folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/dll/dll_test_support.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::dll_testing {
namespace {

using testing::Message;
using testing::TestHost;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower = name;
    for (wchar_t& c : lower) c = wchar_t(towlower(c));
    return lower;
}

// The build's screenshots folder (an ASCII path) and a file in it.
std::wstring ScreenshotPath(std::wstring_view name) {
    const std::string folder = PT_SCREENSHOT_DIR;
    return std::wstring(folder.begin(), folder.end()) + L"\\" + std::wstring(name);
}

// Lets the windows paint what they were told to.
void Settle() {
    for (int turn = 0; turn < 20; ++turn) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// The screen under the window as 32-bit pixels, written as a top-down BMP file.
std::vector<std::uint32_t> Screenshot(HWND window, const std::wstring& path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = int(r.right - r.left);
    const int height = int(r.bottom - r.top);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = DWORD(file.bfOffBits + pixels.size() * 4);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
    MakeFolders(path.substr(0, path.rfind(L'\\')));
    EXPECT_TRUE(WriteBytes(path, bytes)) << "the screenshot cannot be written";
    return pixels;
}

class DllFormWindow : public ::testing::Test, public testing::ScriptedExchange {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.Loaded()) << "LoadLibrary error " << module_.Error();
        host_window_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 1000, 900, 40, 40, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(host_window_);
        host_ = std::make_unique<TestHost>(module_.EntryPoints());
        InstallOn(*host_);
        const testing::InitResult started =
            host_->Initialize(pt_handle(reinterpret_cast<std::uintptr_t>(host_window_)));
        ASSERT_TRUE(started.result) << "PT_Initialize code " << started.code;
    }
    void TearDown() override {
        if (host_ && host_->Initialized()) {
            std::int32_t code = 0;
            EXPECT_TRUE(host_->Finalize(&code));
        }
        host_.reset();
        DestroyWindow(host_window_);
    }

    // Shows a new blank; the form's window.
    HWND ShowNewBlank() {
        reference_ = CreateBlank(*host_, {});
        EXPECT_NE(reference_, 0u);
        Message show(17);
        show.U32(9, 0);
        const testing::Reply shown = host_->Send(reference_, PM_SHOW_BLANK, show);
        EXPECT_TRUE(shown.result) << "PM_SHOW_BLANK code " << shown.code;
        Settle();
        return reinterpret_cast<HWND>(std::uintptr_t(shown.record.View().U32(9)));
    }

    void Type(HWND window, std::wstring_view text) {
        for (wchar_t ch : text) {
            SendMessageW(window, WM_KEYDOWN, WPARAM(ch), 1);
            SendMessageW(window, WM_CHAR, WPARAM(ch), 1);
            SendMessageW(window, WM_KEYUP, WPARAM(ch), LPARAM(0xC0000001));
        }
    }

    LoadedModule module_{ModulePath()};
    HWND host_window_ = nullptr;
    std::unique_ptr<TestHost> host_;
    pt_handle reference_ = 0;
};

TEST_F(DllFormWindow, ShownBlankIsARealFormOwnedByTheHostAndTakesTheOperatorsKeys) {
    HWND form = ShowNewBlank();
    ASSERT_TRUE(IsWindow(form)) << "the form's handle names no window";
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(GetWindow(form, GW_OWNER), host_window_);
    EXPECT_EQ(ClassOf(form), L"ptserviceform");

    // The content origin the host places things by lies inside the form's client area.
    Message origin(17);
    const testing::Reply answered = host_->Send(0, PM_GET_FORM_ORIGIN, origin);
    ASSERT_TRUE(answered.result);
    RECT client{};
    GetClientRect(form, &client);
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT at{LONG(answered.record.View().I32(9)), LONG(answered.record.View().I32(13))};
    EXPECT_TRUE(PtInRect(&client, at)) << at.x << "," << at.y;

    // What the display shows of it: a form with fields and texts, not an empty rectangle.
    const std::vector<std::uint32_t> pixels = Screenshot(form, ScreenshotPath(L"service_form.bmp"));
    const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GE(colours.size(), 8u) << "the screen under the form is nearly uniform";

    // The operator goes to the phone field with its accelerator (Alt+2), types a number and
    // leaves the field with Tab: the blank keeps the number.
    HWND start = GetFocus();
    ASSERT_TRUE(start) << "no window of the form has the focus";
    EXPECT_EQ(GetAncestor(start, GA_ROOT), form);
    SendMessageW(start, WM_SYSKEYDOWN, '2', LPARAM(0x20000001));
    SendMessageW(start, WM_SYSCHAR, '2', LPARAM(0x20000001));
    SendMessageW(start, WM_SYSKEYUP, '2', LPARAM(0xE0000001));
    HWND phone = GetFocus();
    ASSERT_EQ(ClassOf(phone), L"edit") << "Alt+2 did not reach the phone field";
    Type(phone, L"5552");
    wchar_t shown[32] = {};
    GetWindowTextW(phone, shown, 32);
    EXPECT_EQ(std::wstring(shown), L"5552");
    SendMessageW(phone, WM_KEYDOWN, VK_TAB, 1);
    SendMessageW(phone, WM_CHAR, 9, 1);
    SendMessageW(phone, WM_KEYUP, VK_TAB, LPARAM(0xC0000001));
    EXPECT_NE(GetFocus(), phone) << "Tab moves the focus on";
    const std::string saved = SavedText(*host_, reference_);
    EXPECT_NE(saved.find("destPhones=5552"), std::string::npos) << saved;
}

}  // namespace
}  // namespace pt::dll_testing
