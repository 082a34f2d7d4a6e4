// The service form as the operator sees it: the DLL shows a blank in real windows owned by
// the host's window, the operator's keys reach its fields as window messages, and what the
// screen shows is taken from the display into the build's screenshots folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/dll/dll_test_support.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"
#include "tests/win32/refused_windows.h"
#include "tests/win32/window_class.h"

namespace pt::dll_testing {
namespace {

using testing::Message;
using testing::TestHost;

using win32_testing::ClassOf;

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

// The screen under the window as 32-bit pixels, written as a top-down BMP file (opaque: what
// the screen gives in the fourth byte is no alpha, and would make a viewer show nothing).
std::vector<std::uint32_t> Screenshot(HWND window, const std::wstring& path) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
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
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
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

// Another form of the module on screen while the service form waits for it: a confirmation
// or the pick list. Thread timers are dispatched by the dialog's own loop, so the watch runs
// inside it, as an operator at the screen would answer.
class DialogWatch {
public:
    explicit DialogWatch(HWND service_form, std::function<void(HWND)> answer) {
        Current() = this;
        service_form_ = service_form;
        answer_ = std::move(answer);
        timer_ = SetTimer(nullptr, 0, 300, &DialogWatch::OnTimer);
    }
    ~DialogWatch() {
        KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    int Answered() const { return answered_; }

private:
    struct Search {
        HWND skip;
        HWND* found;
    };
    static BOOL CALLBACK Visit(HWND window, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        if (window == s->skip || !IsWindowVisible(window) || ClassOf(window) != L"ptserviceform") return TRUE;
        *s->found = window;
        return FALSE;
    }
    static DialogWatch*& Current() {
        static DialogWatch* current = nullptr;
        return current;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        DialogWatch* watch = Current();
        if (!watch) return;
        HWND found = nullptr;
        Search search{watch->service_form_, &found};
        EnumThreadWindows(GetCurrentThreadId(), &DialogWatch::Visit, LPARAM(&search));
        // Answered once it is up: shown, and the focus inside it.
        if (watch->answering_ || !found || GetAncestor(GetFocus(), GA_ROOT) != found) return;
        watch->answering_ = true;
        ++watch->answered_;
        watch->answer_(found);
        watch->answering_ = false;
    }

    HWND service_form_ = nullptr;
    std::function<void(HWND)> answer_;
    UINT_PTR timer_ = 0;
    int answered_ = 0;
    bool answering_ = false;
};

// The visible child window of `dialog` of a class, and with a text when one is given.
struct ChildSearch {
    std::wstring window_class, text;
    HWND found = nullptr;
};

BOOL CALLBACK VisitChild(HWND window, LPARAM context) {
    auto* s = reinterpret_cast<ChildSearch*>(context);
    wchar_t shown[64] = {};
    GetWindowTextW(window, shown, 64);
    if (!IsWindowVisible(window) || ClassOf(window) != s->window_class || (!s->text.empty() && s->text != shown))
        return TRUE;
    s->found = window;
    return FALSE;
}

HWND ChildOf(HWND dialog, const std::wstring& window_class, const std::wstring& text = {}) {
    ChildSearch search{window_class, text};
    EnumChildWindows(dialog, &VisitChild, LPARAM(&search));
    return search.found;
}

void Key(HWND window, UINT key, wchar_t ch = 0, UINT down = WM_KEYDOWN, UINT character = WM_CHAR) {
    SendMessageW(window, down, key, 1);
    if (ch) SendMessageW(window, character, WPARAM(ch), 1);
    SendMessageW(window, down + 1, key, LPARAM(0xC0000001));
}

class DllFormWindow : public ::testing::Test, public testing::ScriptedExchange {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.Loaded()) << "LoadLibrary error " << module_.Error();
        host_window_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 1000, 900, 40, 40, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(host_window_);
        host_ = std::make_unique<TestHost>(module_.EntryPoints());
        tariff.error_text.clear();
        tariff.catalogue = {{1001, "N1", "Help"}, {1001, "N2", "Wake"}};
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

// The system's focus is in the called number as soon as the blank is shown: digits the
// operator types at once go to it, with no click or accelerator first.
TEST_F(DllFormWindow, TheCalledNumberHasTheSystemsFocusWhenTheBlankIsShown) {
    HWND form = ShowNewBlank();
    ASSERT_TRUE(IsWindow(form));
    HWND phone = GetFocus();
    ASSERT_TRUE(phone) << "no window has the focus";
    EXPECT_EQ(GetAncestor(phone, GA_ROOT), form);
    EXPECT_EQ(ClassOf(phone), L"edit");
    Type(phone, L"5553");
    wchar_t shown[32] = {};
    GetWindowTextW(phone, shown, 32);
    EXPECT_EQ(std::wstring(shown), L"5553");
    Key(phone, VK_TAB, L'\t');
    EXPECT_NE(GetFocus(), phone) << "Tab moves the focus on";
    const std::string saved = SavedText(*host_, reference_);
    EXPECT_NE(saved.find("destPhones=5553"), std::string::npos) << saved;
}

TEST_F(DllFormWindow, ConfirmationAndPickListAreDialogsOnScreenAnsweredByWindowMessages) {
    HWND form = ShowNewBlank();
    ASSERT_TRUE(IsWindow(form));
    Key(GetFocus(), '2', L'2', WM_SYSKEYDOWN, WM_SYSCHAR);
    HWND phone = GetFocus();
    ASSERT_EQ(ClassOf(phone), L"edit");
    Type(phone, L"5551");

    // The notes' pick list: Alt+О to the notes, Space opens the catalogue; the first note is
    // ticked with Space and the choice taken with Enter.
    Key(phone, 0xDE, L'\x041E', WM_SYSKEYDOWN, WM_SYSCHAR);  // О
    HWND notes = GetFocus();
    ASSERT_EQ(ClassOf(notes), L"listbox") << "Alt+О did not reach the notes";
    {
        DialogWatch watch(form, [](HWND list_form) {
            const std::vector<std::uint32_t> pixels = Screenshot(list_form, ScreenshotPath(L"pick_list.bmp"));
            EXPECT_GE(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 4u);
            HWND list = ChildOf(list_form, L"listbox");
            ASSERT_TRUE(list);
            EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the catalogue's two notes";
            Key(list, VK_SPACE, L' ');
            Key(list, VK_RETURN, L'\r');
        });
        Key(notes, VK_SPACE, L' ');
        EXPECT_EQ(watch.Answered(), 1);
    }
    EXPECT_EQ(SendMessageW(notes, LB_GETCOUNT, 0, 0), 1) << "the chosen note is in the notes list";
    EXPECT_NE(SavedText(*host_, reference_).find("ServNotes=N1"), std::string::npos) << SavedText(*host_, reference_);

    // Archive (End): the confirmation counts down on screen; Cancel keeps the order, OK
    // archives it.
    for (const wchar_t* answer : {L"Отмена", L"OK"}) {
        SCOPED_TRACE(answer == std::wstring(L"OK") ? "OK" : "Cancel");
        DialogWatch watch(form, [answer](HWND dialog) {
            if (std::wstring(answer) == L"OK") {
                const std::vector<std::uint32_t> pixels = Screenshot(dialog, ScreenshotPath(L"confirmation.bmp"));
                EXPECT_GE(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 8u);
            }
            HWND button = ChildOf(dialog, L"button", answer);
            ASSERT_TRUE(button) << "no button of that text";
            SendMessageW(button, BM_CLICK, 0, 0);
        });
        Key(GetFocus(), VK_END);
        EXPECT_EQ(watch.Answered(), 1);
    }
    EXPECT_EQ(host_->RequestsOf(HR_ARCHIVE_BLANK).size(), 1u);
}

// Windows the system will not make. At the start, the plug-in cannot make its form and does
// not start. Later, the host's window gone (and the form's windows with it), a stored record
// or a blank cannot be shown and the host hears each as a failure with its code. Once
// windows can be made again, the form is shown in new ones.
TEST_F(DllFormWindow, AFormWhoseWindowsCannotBeMadeIsAFailureWithItsCodeNotACrash) {
    std::int32_t code = 0;
    ASSERT_TRUE(host_->Finalize(&code));
    const pt_handle app_window = pt_handle(reinterpret_cast<std::uintptr_t>(host_window_));
    for (int allowed : {0, 3}) {
        SCOPED_TRACE(allowed);
        win32_testing::RefusedWindows refused(allowed);
        ASSERT_TRUE(refused.Installed());
        const testing::InitResult started = host_->Initialize(app_window);
        EXPECT_FALSE(started.result);
        EXPECT_EQ(started.code, RC_ERROR);
    }
    ASSERT_TRUE(host_->Initialize(app_window).result);
    reference_ = CreateBlank(*host_, {});
    ASSERT_NE(reference_, 0u);

    DestroyWindow(host_window_);
    const std::string text = "1=4711\r\n";
    Message record(21 + text.size() + 1);
    record.I32(13, std::int32_t(text.size()));
    record.I32(17, 21);
    record.Chars(21, text.size() + 1, text);
    Message show(17);
    {
        win32_testing::RefusedWindows refused(0);
        const testing::Reply stored = host_->Send(0, PM_SHOW_BLANK_RECORD, record);
        EXPECT_FALSE(stored.result);
        EXPECT_EQ(stored.code, RC_SHOW_FAILED);
        const testing::Reply blank = host_->Send(reference_, PM_SHOW_BLANK, show);
        EXPECT_FALSE(blank.result);
        EXPECT_EQ(blank.code, RC_SHOW_FAILED);
    }
    const testing::Reply stored = host_->Send(0, PM_SHOW_BLANK_RECORD, record);
    ASSERT_TRUE(stored.result) << "code " << stored.code;
    EXPECT_TRUE(IsWindowVisible(HWND(std::uintptr_t(stored.record.View().U32(9)))));
    const testing::Reply blank = host_->Send(reference_, PM_SHOW_BLANK, show);
    ASSERT_TRUE(blank.result) << "code " << blank.code;
    EXPECT_TRUE(IsWindowVisible(HWND(std::uintptr_t(blank.record.View().U32(9)))));
}

}  // namespace
}  // namespace pt::dll_testing
