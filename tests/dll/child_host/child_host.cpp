// A host reduced to what the log needs: it loads the module named on its command line,
// starts it, makes one blank and stops it without freeing the blank, so that the module
// writes one line ("objects left") to its log. The DLL suite copies it into folders of
// every kind of name and reads the log it leaves beside itself. The exit code says how far
// it got: 0 all of it, 2 not loaded, 3 entry points missing, 4 start refused (the module's
// result code is printed), 5 the blank not made.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <shellapi.h>

#include "include/pt_plugin.h"

namespace {

// Every request is refused: the blank is made all the same, with nothing from the host.
std::uint8_t PT_CALL Refuse(std::int32_t, pt_handle, std::int32_t, void*, std::int32_t*) { return 0; }

template <typename Function>
Function EntryPoint(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) return 2;
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryExW(arguments[1], nullptr, 0);
    if (module == nullptr) return 2;
    const auto initialize = EntryPoint<decltype(&PT_Initialize)>(module, "PT_Initialize");
    const auto process_message = EntryPoint<decltype(&PT_ProcessMessage)>(module, "PT_ProcessMessage");
    const auto finalize = EntryPoint<decltype(&PT_Finalize)>(module, "PT_Finalize");
    if (!initialize || !process_message || !finalize) return 3;

    std::int32_t payment_type = 0;
    const char* type_name = nullptr;
    std::int32_t code = -1;
    if (!initialize(1, &payment_type, &type_name, &Refuse, &code)) {
        std::printf("start refused, code %d\n", int(code));
        finalize(&code);
        return 4;
    }
    // PM_CREATE_BLANK: Size, then host handle 9, session 13, key halves 17/21, no stored data.
    std::uint8_t record[37] = {};
    const std::uint32_t size = sizeof record, host_handle = 0x0B01;
    std::memcpy(record, &size, 4);
    std::memcpy(record + 9, &host_handle, 4);
    const bool made = process_message(0, PM_CREATE_BLANK, record, &code) != 0;
    finalize(&code);
    ::FreeLibrary(module);
    return made ? 0 : 5;
}
