#include "src/platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace pt::platform::win32 {
namespace {

constexpr UINT kCodePage = 1251;
// Below this a path needs no long form (the limit less room for a file name, as CreateDirectory asks).
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

}  // namespace


std::wstring ToWide(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return std::wstring();
    const int length = int(text.size());
    const int needed = ::MultiByteToWideChar(kCodePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::wstring();
    std::wstring wide(std::size_t(needed), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

namespace {

// Without WC_NO_BEST_FIT_CHARS the system writes a look-alike for a character the code page
// lacks and does not count it as a default character.
std::string Narrow(std::wstring_view text, bool* usedDefault) {
    if (text.empty() || text.size() > INT_MAX) return std::string();
    const int length = int(text.size());
    BOOL defaulted = FALSE;
    const int needed =
        ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, &defaulted);
    if (needed <= 0) {
        *usedDefault = true;
        return std::string();
    }
    std::string narrow(std::size_t(needed), '\0');
    ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, narrow.data(), needed, nullptr,
                          &defaulted);
    *usedDefault = defaulted != FALSE;
    return narrow;
}

}  // namespace

std::string FromWide(std::wstring_view text) {
    bool usedDefault = false;
    return Narrow(text, &usedDefault);
}

std::optional<std::string> ExactFromWide(std::wstring_view text) {
    bool usedDefault = false;
    std::string narrow = Narrow(text, &usedDefault);
    // The way back must give the same characters: the flag alone leaves it to the system's tables.
    if (usedDefault || ToWide(narrow) != text) return std::nullopt;
    return narrow;
}

std::wstring ToApiPath(std::string_view path) {
    std::wstring wide = ToWide(path);
    if (wide.size() < kShortPathLimit || wide.starts_with(L"\\\\?\\")) return wide;
    // The long form takes no forward slashes and no relative parts.
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (IsDriveAbsolute(std::wstring_view(wide))) return L"\\\\?\\" + wide;
    if (IsUnc(std::wstring_view(wide))) return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

}  // namespace pt::platform::win32
