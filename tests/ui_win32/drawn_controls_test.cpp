// What the native windows show beyond their texts: a check list's marks (drawn by the form,
// toggled by a press on the mark or by Space), a rich edit's lines in their styles, the
// controls' own colours and a system icon. Read back from the windows themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/platform/clock.h"
#include "src/platform/win32/wide_text.h"
#include "src/ui/application.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/image.h"
#include "src/ui/list_box.h"
#include "src/ui/rich_edit.h"
#include "src/ui/win32/rich_edit_view.h"
#include "src/ui/win32/win32_backend.h"
#include "tests/win32/window_handle.h"

namespace pt::ui::win32 {
namespace {

using win32_testing::Hwnd;

// The length call sizes the buffer, with one place more for the terminator. The count the second
// call returns then cuts the string to what was really copied, since the length may be reported
// larger than the text.
std::wstring TextOf(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// Pixels of a rectangle of the window as drawn that pass `test`.
template <class Test>
int PixelsWhere(HWND window, RECT r, Test test) {
    // UpdateWindow has a pending paint done before any pixel is read. Coordinates are the window's
    // client ones, with right and bottom left out of the count.
    UpdateWindow(window);
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (test(GetPixel(dc, x, y))) ++count;
    ReleaseDC(window, dc);
    return count;
}

// GetPixel gives CLR_INVALID for a point it cannot read, such as one outside the visible area, and
// that counts here as differing from the background.
int PixelsOtherThan(HWND window, RECT r, COLORREF background) {
    return PixelsWhere(window, r, [&](COLORREF pixel) { return pixel != background; });
}

// Dark means the three parts add up to less than 200 of 765: black and navy (128) pass, pure red
// (255) and an unreadable pixel do not.
int DarkPixels(HWND window, RECT r) {
    return PixelsWhere(window, r, [](COLORREF p) { return GetRValue(p) + GetGValue(p) + GetBValue(p) < 200; });
}

// The character format of a rich edit's line, read at its second and third characters.
CHARFORMAT2W LineFormat(HWND window, int line) {
    // The format is read through the selection, so the call moves the control's caret: read a
    // caret position before it, or set it anew after. The line needs at least three characters for
    // the range to stay within it.
    const LONG start = LONG(SendMessageW(window, EM_LINEINDEX, WPARAM(line), 0));
    CHARRANGE range{start + 1, start + 3};
    SendMessageW(window, EM_EXSETSEL, 0, LPARAM(&range));
    CHARFORMAT2W format{};
    // The control tells the version of the structure by its size, so this is set before the
    // message goes out.
    format.cbSize = sizeof format;
    SendMessageW(window, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
    return format;
}

// Each test gets a form that is filled but not yet shown, so it can still change controls before
// Show makes their windows visible.
class DrawnControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(std::make_unique<Win32Backend>());
        app->SetIdleLimitMs(10000);
        form = std::make_unique<Form>(*app);
        form->SetBounds(60, 60, 400, 300);
        checks = &Place<CheckListBox>("clbNotes", 8, 8, 150, 80);
        for (std::string_view item : {"Справка"_w1251, "Побудка"_w1251, "Такси"_w1251})
            checks->Items().Add(std::string(item));
        history = &Place<RichEdit>("edHistory", 170, 8, 200, 100);
        history->SetReadOnly(true);
        // The three lines cover bold with a colour, no style at all, and a colour without bold.
        history->AddLine(std::string("18.12.2026"), {true, colors::kNavy});
        history->AddLine(std::string("10:01 Заказ принят"_w1251));
        history->AddLine(std::string("10:05 Исполнен"_w1251), {false, colors::kRed});
    }

    template <class T>
    T& Place(const char* name, int left, int top, int width, int height) {
        auto& control = Create<T>(*form, name);
        control.SetBounds(left, top, width, height);
        control.SetParent(form.get());
        return control;
    }

    // List and rich edit changes reach their windows during a wait, so waiting messages are
    // handled first and one Wait follows. Its deadline is the present moment, which leaves it
    // nothing to sleep for.
    void Settle() {
        app->ProcessMessages();
        app->GetBackend().Wait(platform::MonotonicMs());
    }

    // The inside of an item's box, where its mark goes (the box is drawn white inside).
    RECT MarkOf(int index) const {
        // The box stands 2 pixels in from the left and is centred in its item; the rectangle
        // leaves out 2 more pixels on each side. With an item height of 16 and a box width of 17,
        // say, side is 13, and item 1 gives top 17 and the rectangle 4, 19, 13, 28.
        const int height = checks->ItemHeight();
        const int side = std::min(CheckListBox::kCheckBoxWidth - 4, height - 2);
        const int top = index * height + (height - side) / 2;
        return RECT{4, top + 2, side, top + side - 2};
    }

    // The form is built on the application and declared after it, so it is destroyed first. The
    // two plain pointers refer to controls made for the form and own nothing.
    std::unique_ptr<Application> app;
    std::unique_ptr<Form> form;
    CheckListBox* checks = nullptr;
    RichEdit* history = nullptr;
};

TEST_F(DrawnControlsTest, CheckMarksAreDrawnAndFollowPressesAndSpace) {
    std::vector<std::string> log;
    checks->OnClickCheck = [&](CheckListBox& list) {
        // The sign tells the state of item 1 whichever item was toggled, so "2+" means that Space
        // on item 2 left the mark of item 1 on.
        log.push_back(std::to_string(list.ItemIndex()) + (list.Checked(1) ? "+" : "-"));
    };
    // A mark set by code raises no OnClickCheck: the log compared at the end has no entry for item
    // 0.
    checks->SetChecked(0, true);
    form->Show();
    HWND window = Hwnd(checks->Handle());
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & LBS_OWNERDRAWFIXED, 0);
    EXPECT_EQ(SendMessageW(window, LB_GETITEMHEIGHT, 0, 0), checks->ItemHeight())
        << "a press finds the same item in the window and in the framework";
    EXPECT_GT(DarkPixels(window, MarkOf(0)), 0) << "a checked item shows its mark";
    EXPECT_EQ(DarkPixels(window, MarkOf(1)), 0);

    // A press on the second item's mark toggles it and selects the item.
    const LPARAM onMark = MAKELPARAM(6, checks->ItemHeight() + checks->ItemHeight() / 2);
    // The messages go straight to the window procedure, with the point in client coordinates: x 6
    // lies in the box, y in the middle of the second item.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, onMark);
    SendMessageW(window, WM_LBUTTONUP, 0, onMark);
    Settle();
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_EQ(checks->ItemIndex(), 1);
    EXPECT_GT(DarkPixels(window, MarkOf(1)), 0) << "the new mark is drawn";

    // A press on the text only selects; Space toggles the selected item's mark.
    const LPARAM onText = MAKELPARAM(60, checks->ItemHeight() * 2 + 2);
    // x 60 is to the right of the box, and y is 2 pixels into the third item.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, onText);
    SendMessageW(window, WM_LBUTTONUP, 0, onText);
    Settle();
    EXPECT_EQ(checks->ItemIndex(), 2);
    EXPECT_FALSE(checks->Checked(2));
    // One stroke of Space arrives as three messages and must toggle once; a second toggle would
    // clear the mark and add to the log. Bits 30 and 31 of the last value say that the key was
    // down and is being released.
    SendMessageW(window, WM_KEYDOWN, VK_SPACE, 1);
    SendMessageW(window, WM_CHAR, L' ', 1);
    SendMessageW(window, WM_KEYUP, VK_SPACE, LPARAM(0xC0000001));
    EXPECT_TRUE(checks->Checked(2));
    EXPECT_GT(DarkPixels(window, MarkOf(2)), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "2+"}));
}

TEST_F(DrawnControlsTest, RichEditShowsEachLineInItsStyle) {
    form->Show();
    HWND window = Hwnd(history->Handle());
    EXPECT_EQ(TextOf(window), platform::win32::ToWide(history->EditText()));
    struct Expected {
        int line;
        bool bold;
        COLORREF color;
    };
    // A line without a style is expected in the control's font colour, resolved to plain RGB first
    // because the control reports RGB.
    const COLORREF ink = COLORREF(app->GetBackend().ResolveColor(history->GetFont().color));
    for (const Expected& e : {Expected{0, true, COLORREF(colors::kNavy)}, Expected{1, false, ink},
                              Expected{2, false, COLORREF(colors::kRed)}}) {
        SCOPED_TRACE(e.line);
        const CHARFORMAT2W format = LineFormat(window, e.line);
        EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, e.bold);
        EXPECT_EQ(format.crTextColor, e.color);
    }

    // The framework's caret (CR LF breaks) is where the control has it (one character each).
    const int third = int(history->Lines()[0].size() + 2 + history->Lines()[1].size() + 2);
    // The first two lines have 10 and 18 characters, so the third starts at 10 + 2 + 18 + 2 = 32.
    // The caret goes to 34 here and must be at 32 in the control.
    history->SetSelStart(third + 2);
    history->SetSelLength(0);
    Settle();
    DWORD from = 0, to = 0;
    SendMessageW(window, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    const int breaksBefore = 2;
    EXPECT_EQ(from, DWORD(third + 2 - breaksBefore));
    EXPECT_EQ(to, from);

    // A restyled line is shown again.
    history->SetStyle(1, {true, colors::kGreen});
    Settle();
    const CHARFORMAT2W format = LineFormat(window, 1);
    EXPECT_NE(format.dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(format.crTextColor, COLORREF(colors::kGreen));
}

// A host's message changes the form while no loop of the module runs: the windows catch up
// as soon as the host's own loop dispatches what is waiting.
TEST_F(DrawnControlsTest, ChangesMadeOutsideTheModulesLoopsShowOnceTheHostsLoopRuns) {
    form->Show();
    HWND list = Hwnd(checks->Handle());
    HWND lines = Hwnd(history->Handle());
    checks->Items().Add(std::string("Ремонт"_w1251));
    checks->SetChecked(3, true);
    history->AddLine(std::string("19.12.2026"), {true, colors::kNavy});
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3) << "nothing yet: no loop has run";

    // This loop calls nothing of the application, so the changes can reach the windows only
    // through what it dispatches. It ends when the queue is empty.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
    EXPECT_GT(DarkPixels(list, MarkOf(3)), 0);
    EXPECT_NE(LineFormat(lines, 3).dwEffects & CFE_BOLD, 0u) << "the new line came in its style";
}

TEST(RichEditPositions, CrLfBreaksAreOneCharacterInTheControl) {
    // The last letter stands at 10 with three breaks before it, so the control has it at 7; 11 and
    // 8 are the end of the text. Positions between a CR and its LF are left out, as the control
    // has no counterpart for them.
    const std::string text = "ab\r\ncd\r\n\r\ne";
    struct Case {
        int framework;
        int control;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{4, 3}, Case{6, 5}, Case{8, 6}, Case{10, 7}, Case{11, 8}}) {
        SCOPED_TRACE(c.framework);
        EXPECT_EQ(ToControlPosition(text, c.framework), c.control);
        EXPECT_EQ(FromControlPosition(text, c.control), c.framework);
    }
    EXPECT_EQ(ToControlPosition(text, -1), -1) << "no selection stays none";
}

TEST_F(DrawnControlsTest, ControlsAskTheirParentsForTheirOwnColours) {
    auto& edit = Place<Edit>("edSum", 8, 120, 100, 21);
    edit.SetColor(colors::kYellow);
    // The font is copied and put back with one field changed, so its name, size and style stay.
    Font font = edit.GetFont();
    font.color = colors::kRed;
    edit.SetFont(font);
    form->Show();
    HWND window = Hwnd(edit.Handle());
    HDC dc = GetDC(window);
    // This is the question an edit asks its parent before painting: the answer is a brush, and the
    // text and background colours are set in the DC passed along. They are read before the DC is
    // released.
    const auto brush = HBRUSH(SendMessageW(Hwnd(form->Handle()), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(window)));
    EXPECT_NE(brush, nullptr);
    EXPECT_EQ(GetTextColor(dc), COLORREF(colors::kRed));
    EXPECT_EQ(GetBkColor(dc), COLORREF(colors::kYellow));
    ReleaseDC(window, dc);
    RECT client{};
    GetClientRect(window, &client);
    const int area = int(client.right * client.bottom);
    EXPECT_LT(PixelsOtherThan(window, client, COLORREF(colors::kYellow)), area / 2) << "the edit is painted yellow";

    // A disabled control keeps the system's gray.
    edit.SetEnabled(false);
    dc = GetDC(window);
    // A disabled edit asks with the static message instead. The form must answer as the default
    // procedure does, without the yellow brush.
    EXPECT_EQ(SendMessageW(Hwnd(form->Handle()), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(window)),
              DefWindowProcW(Hwnd(form->Handle()), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(window)));
    ReleaseDC(window, dc);
}

TEST_F(DrawnControlsTest, ImagesShowTheirSystemIcon) {
    for (const auto& [name, left, icon] : {std::tuple{"imWarning", 200, kIconExclamation}, std::tuple{"imNone", 250, 0}}) {
        auto& image = Create<Image>(*form, name);
        image.SetBounds(left, 180, 32, 32);
        image.SetSystemIcon(icon);
        image.SetParent(form.get());
    }
    form->Show();
    HWND window = Hwnd(form->Handle());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The image is drawn on the form, so the form's window is read. More than 100 of the 32 x 32 =
    // 1024 pixels must differ from the form's face.
    EXPECT_GT(PixelsOtherThan(window, RECT{200, 180, 232, 212}, face), 100);
    EXPECT_EQ(PixelsOtherThan(window, RECT{250, 180, 282, 212}, face), 0) << "an image without an icon shows nothing";
}

}  // namespace
}  // namespace pt::ui::win32
