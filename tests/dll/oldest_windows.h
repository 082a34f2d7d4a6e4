// The oldest Windows the module runs on, and every function of the system's libraries it may
// import there. Each was looked up in the Windows API reference ("Minimum supported client"):
// SetThreadErrorMode came with Windows 7 and GetTickCount64 with Windows Vista; the rest of
// kernel32, user32 and gdi32 here are there since Windows 2000 or XP, and msvcrt.dll is the C
// runtime every Windows carries. A function not listed is added only after the same look-up;
// a later one is found at run time (GetProcAddress) with a fallback instead.
#pragma once

#include <set>
#include <string>

namespace pt::dll_testing {

// Used only in the failure message of ImportsOnlyFunctionsTheOldestWindowsHas, so changing this
// text alone makes no check stricter or looser. The rule itself is the set below. When the oldest
// supported system changes, the two have to change together, or the message will name a system the
// entries were not looked up for.
inline constexpr const char* kOldestWindows = "Windows 7 SP1";

// Keys are compared byte for byte with what PeFile::ImportedFunctions builds: the library in lower
// case, "!", then the name exactly as the import table spells it, with its A or W ending. Sleep
// from KERNEL32.dll becomes "kernel32.dll!Sleep" and is found; an import by number becomes
// "library!#ordinal", which no entry here matches. The check runs one way: an entry the module
// does not import fails nothing. Keep the comma after each entry, since two adjacent literals join
// into one string and both functions would then be reported as unknown.
inline const std::set<std::string> kOldestWindowsFunctions = {
    // gdi32.dll
    "gdi32.dll!CombineRgn", "gdi32.dll!CreateCompatibleDC", "gdi32.dll!CreateFontW", "gdi32.dll!CreatePen",
    "gdi32.dll!CreateRectRgn", "gdi32.dll!CreateSolidBrush", "gdi32.dll!DeleteDC", "gdi32.dll!DeleteObject",
    "gdi32.dll!Ellipse", "gdi32.dll!GetDeviceCaps", "gdi32.dll!GetStockObject", "gdi32.dll!GetTextExtentPoint32W",
    "gdi32.dll!GetTextMetricsW", "gdi32.dll!Rectangle", "gdi32.dll!RoundRect", "gdi32.dll!SelectObject",
    "gdi32.dll!SetBkColor", "gdi32.dll!SetBkMode", "gdi32.dll!SetTextColor",
    // kernel32.dll
    "kernel32.dll!AddVectoredExceptionHandler", "kernel32.dll!CloseHandle", "kernel32.dll!CreateDirectoryW",
    "kernel32.dll!CreateEventA", "kernel32.dll!CreateFileW", "kernel32.dll!CreateSemaphoreA",
    "kernel32.dll!DeleteCriticalSection", "kernel32.dll!DeleteFileW", "kernel32.dll!DuplicateHandle",
    "kernel32.dll!EnterCriticalSection", "kernel32.dll!FindResourceW", "kernel32.dll!FormatMessageA",
    "kernel32.dll!FreeLibrary", "kernel32.dll!GetCurrentProcess", "kernel32.dll!GetCurrentProcessId",
    "kernel32.dll!GetCurrentThread", "kernel32.dll!GetCurrentThreadId", "kernel32.dll!GetFileAttributesW",
    "kernel32.dll!GetHandleInformation", "kernel32.dll!GetLastError", "kernel32.dll!GetLocalTime",
    "kernel32.dll!GetModuleFileNameW", "kernel32.dll!GetModuleHandleA", "kernel32.dll!GetModuleHandleExW",
    "kernel32.dll!GetModuleHandleW", "kernel32.dll!GetProcAddress", "kernel32.dll!GetProcessAffinityMask",
    "kernel32.dll!GetSystemTimeAsFileTime", "kernel32.dll!GetThreadContext", "kernel32.dll!GetThreadPriority",
    "kernel32.dll!GetTickCount64", "kernel32.dll!InitializeCriticalSection", "kernel32.dll!IsDBCSLeadByteEx",
    "kernel32.dll!IsDebuggerPresent", "kernel32.dll!IsProcessorFeaturePresent", "kernel32.dll!LeaveCriticalSection",
    "kernel32.dll!LoadLibraryA", "kernel32.dll!LoadLibraryExW", "kernel32.dll!LoadLibraryW",
    "kernel32.dll!LoadResource", "kernel32.dll!LocalFree", "kernel32.dll!LockResource",
    "kernel32.dll!MultiByteToWideChar", "kernel32.dll!OpenProcess", "kernel32.dll!OutputDebugStringA",
    "kernel32.dll!RaiseException", "kernel32.dll!ReadFile", "kernel32.dll!ReleaseSemaphore",
    "kernel32.dll!RemoveVectoredExceptionHandler", "kernel32.dll!ResetEvent", "kernel32.dll!ResumeThread",
    "kernel32.dll!SetEvent", "kernel32.dll!SetLastError", "kernel32.dll!SetProcessAffinityMask",
    "kernel32.dll!SetThreadContext", "kernel32.dll!SetThreadErrorMode", "kernel32.dll!SetThreadPriority",
    "kernel32.dll!SizeofResource", "kernel32.dll!Sleep", "kernel32.dll!SuspendThread", "kernel32.dll!TlsAlloc",
    "kernel32.dll!TlsGetValue", "kernel32.dll!TlsSetValue", "kernel32.dll!TryEnterCriticalSection",
    "kernel32.dll!VirtualProtect", "kernel32.dll!VirtualQuery", "kernel32.dll!WaitForMultipleObjects",
    "kernel32.dll!WaitForSingleObject", "kernel32.dll!WideCharToMultiByte", "kernel32.dll!WriteFile",
    // msvcrt.dll
    "msvcrt.dll!__mb_cur_max", "msvcrt.dll!_amsg_exit", "msvcrt.dll!_assert", "msvcrt.dll!_beginthreadex",
    "msvcrt.dll!_close", "msvcrt.dll!_endthreadex", "msvcrt.dll!_errno", "msvcrt.dll!_initterm", "msvcrt.dll!_iob",
    "msvcrt.dll!_lock", "msvcrt.dll!_read", "msvcrt.dll!_setjmp3", "msvcrt.dll!_strdup", "msvcrt.dll!_ultoa",
    "msvcrt.dll!_unlock", "msvcrt.dll!abort", "msvcrt.dll!atoi", "msvcrt.dll!calloc", "msvcrt.dll!exit",
    "msvcrt.dll!fprintf", "msvcrt.dll!fputc", "msvcrt.dll!fputs", "msvcrt.dll!free", "msvcrt.dll!fwrite",
    "msvcrt.dll!getenv", "msvcrt.dll!localeconv", "msvcrt.dll!longjmp", "msvcrt.dll!malloc", "msvcrt.dll!memchr",
    "msvcrt.dll!memcmp", "msvcrt.dll!memcpy", "msvcrt.dll!memmove", "msvcrt.dll!memset", "msvcrt.dll!printf",
    "msvcrt.dll!realloc", "msvcrt.dll!setlocale", "msvcrt.dll!strchr", "msvcrt.dll!strcmp", "msvcrt.dll!strerror",
    "msvcrt.dll!strlen", "msvcrt.dll!strncmp", "msvcrt.dll!tolower", "msvcrt.dll!vfprintf", "msvcrt.dll!wcslen",
    // user32.dll
    "user32.dll!AppendMenuW", "user32.dll!BeginPaint", "user32.dll!CallWindowProcW", "user32.dll!CreatePopupMenu",
    "user32.dll!CreateWindowExW", "user32.dll!DefWindowProcW", "user32.dll!DestroyMenu", "user32.dll!DestroyWindow",
    "user32.dll!DispatchMessageW", "user32.dll!DrawEdge", "user32.dll!DrawFocusRect", "user32.dll!DrawFrameControl",
    "user32.dll!DrawIconEx", "user32.dll!DrawTextW", "user32.dll!EnableWindow", "user32.dll!EndMenu",
    "user32.dll!EndPaint", "user32.dll!EnumThreadWindows", "user32.dll!FillRect", "user32.dll!GetClientRect",
    "user32.dll!GetDC", "user32.dll!GetDialogBaseUnits", "user32.dll!GetDlgCtrlID", "user32.dll!GetFocus",
    "user32.dll!GetKeyboardState", "user32.dll!GetKeyState", "user32.dll!GetParent", "user32.dll!GetPropW",
    "user32.dll!GetSysColor", "user32.dll!GetSystemMetrics", "user32.dll!GetWindowLongW",
    "user32.dll!GetWindowRect", "user32.dll!GetWindowTextLengthW", "user32.dll!GetWindowTextW",
    "user32.dll!InvalidateRect", "user32.dll!IsWindow", "user32.dll!IsWindowEnabled", "user32.dll!IsWindowVisible",
    "user32.dll!KillTimer", "user32.dll!LoadCursorW", "user32.dll!LoadIconW",
    "user32.dll!MsgWaitForMultipleObjectsEx", "user32.dll!PeekMessageW", "user32.dll!PostMessageW",
    "user32.dll!PostQuitMessage", "user32.dll!RegisterClassExW", "user32.dll!ReleaseDC", "user32.dll!RemovePropW",
    "user32.dll!SendMessageW", "user32.dll!SetActiveWindow", "user32.dll!SetFocus", "user32.dll!SetKeyboardState",
    "user32.dll!SetParent", "user32.dll!SetPropW", "user32.dll!SetTimer", "user32.dll!SetWindowLongW",
    "user32.dll!SetWindowPos", "user32.dll!SetWindowRgn", "user32.dll!SetWindowTextW", "user32.dll!ShowWindow",
    "user32.dll!TrackPopupMenuEx", "user32.dll!TranslateMessage", "user32.dll!UnregisterClassW",
};

}  // namespace pt::dll_testing
