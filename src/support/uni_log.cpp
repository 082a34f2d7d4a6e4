/*
 * Offers each line to a log server through a client library loaded at run time, and writes it to
 * the time-separated file when the server does not take it. The constructor connects only when it
 * is given a server name. After that the three client function pointers are either all set or all
 * null, so a test of one is enough. The writing methods hold the inherited lock across both the
 * send and the fallback.
 */
#include "src/support/uni_log.h"

#include <mutex>

#include "src/platform/clock.h"
#include "src/platform/paths.h"

namespace pt::support {
namespace {

std::unique_ptr<platform::DynamicLibrary> LoadClientLibrary() {
    if (auto library = platform::DynamicLibrary::Load(tUniLog::kClientLibraryName)) return library;
#if defined(_WIN32)
    // The plain name's search already covers the host's folder, by the system's own path of it.
    return nullptr;
#else
    // dlopen does not look beside the program.
    const std::string folder = platform::ExtractFilePath(platform::HostExecutablePath());
    // Without a folder the bare name would only repeat the search made above.
    return folder.empty() ? nullptr : platform::DynamicLibrary::Load(folder + tUniLog::kClientLibraryName);
#endif
}

template <typename Function>
Function Export(const platform::DynamicLibrary& library, const char* name) {
    // The cast checks nothing: Function must match the export's real signature and calling
    // convention. Connect tests the results for null.
    return reinterpret_cast<Function>(library.Symbol(name));
}

}  // namespace

#if defined(_WIN32)
const char* const tUniLog::kClientLibraryName = "LogClient.dll";
#else
const char* const tUniLog::kClientLibraryName = "LogClient.so";
#endif

tUniLog::tUniLog(std::string pattern, const std::string& serverName, std::string exeName, std::string moduleName)
    : tTimeSeparatedFileLog(std::move(pattern)), ExeName(std::move(exeName)), ModuleName(std::move(moduleName)) {
    if (!serverName.empty()) Connect(serverName);
}

tUniLog::~tUniLog() {
    // Members are destroyed after this body, so the library object still exists during the call.
    if (ClientDone != nullptr) ClientDone();
}

void tUniLog::Connect(const std::string& serverName) {
    ClientLibrary = LoadClientLibrary();
    if (!ClientLibrary) return;
    ClientInit = Export<tLogClientInit>(*ClientLibrary, "DLL_Initialize");
    ClientDone = Export<tLogClientDone>(*ClientLibrary, "DLL_Finalize");
    ClientSend = Export<tLogClientSend>(*ClientLibrary, "DLL_MessageToLogServer");
    // One missing export gives up all three. The pointers are cleared along with the library, so
    // that neither Send nor the destructor calls into it.
    if (ClientInit == nullptr || ClientDone == nullptr || ClientSend == nullptr) {
        ClientInit = nullptr;
        ClientDone = nullptr;
        ClientSend = nullptr;
        ClientLibrary.reset();
        return;
    }
    // A server that does not answer now may later: the library stays and every line is offered.
    LastResult = ClientInit(serverName.c_str(), kClientTimeout);
}

bool tUniLog::Send(double stamp, std::string_view prefix, std::string_view text) {
    if (ClientSend == nullptr) return false;
    // A view need not end in a null character, which the C strings passed to the client must, so
    // both are copied.
    const std::string prefixText(prefix);
    const std::string lineText(text);
    LastResult = ClientSend(stamp, ExeName.c_str(), ModuleName.c_str(), prefixText.c_str(), lineText.c_str());
    return LastResult != 0;
}

bool tUniLog::WriteLine(std::string_view text) {
    std::lock_guard guard(Lock);
    // The file is written only when Send returns false, so a line the server took is not repeated
    // there. The lock is recursive, as Append takes it again.
    return Send(platform::Now(), {}, text) || tTimeSeparatedFileLog::WriteLine(text);
}

bool tUniLog::WriteLineTo(std::string_view text, std::string_view prefix) {
    std::lock_guard guard(Lock);
    return Send(platform::Now(), prefix, text) || tTimeSeparatedFileLog::WriteLineTo(text, prefix);
}

bool tUniLog::WriteRaw(std::string_view text) {
    std::lock_guard guard(Lock);
    // Raw lines carry no time in the file, and the client gets 0 in place of the current time.
    return Send(0, {}, text) || tTimeSeparatedFileLog::WriteRaw(text);
}

bool tUniLog::WriteRawTo(std::string_view text, std::string_view prefix) {
    std::lock_guard guard(Lock);
    return Send(0, prefix, text) || tTimeSeparatedFileLog::WriteRawTo(text, prefix);
}

}  // namespace pt::support
