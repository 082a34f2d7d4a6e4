// Backslashes are literal except before a quote: there each pair is one backslash, and an odd
// one out makes the quote a character of the argument.
#include "src/platform/win32/command_line.h"

namespace pt::platform::win32 {

std::wstring QuotedArgument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');  // the closing quote stays a quote
    return quoted + L'"';
}

std::wstring CommandLine(std::wstring_view program, const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + std::wstring(program) + L"\"";
    for (const std::wstring& argument : arguments) line += L" " + QuotedArgument(argument);
    return line;
}

}  // namespace pt::platform::win32
