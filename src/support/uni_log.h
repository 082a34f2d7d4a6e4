// The plug-in's log: lines go to the log server through its client library when the host
// names one, and to hourly files when there is no server or it does not take the line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "include/pt_plugin.h"
#include "src/platform/dynamic_library.h"
#include "src/support/time_separated_file_log.h"

namespace pt::support {

// The client library's exports.
using tLogClientInit = std::uint8_t(PT_CALL*)(const char* server, std::int32_t timeout);
using tLogClientDone = void(PT_CALL*)();
using tLogClientSend = std::uint8_t(PT_CALL*)(double stamp, const char* exe, const char* module, const char* prefix,
                                              const char* text);

class tUniLog : public tTimeSeparatedFileLog {
public:
    // The client library's plain name: found through the system's library search (on
    // Windows the host executable's folder and the system folder), then, elsewhere, beside
    // the host executable.
    static const char* const kClientLibraryName;
    // Handed to the client's DLL_Initialize with the server name.
    static constexpr std::int32_t kClientTimeout = 500;

    // Connects to the server when serverName is not empty. exeName and moduleName go with
    // every line sent to the server.
    tUniLog(std::string pattern, const std::string& serverName, std::string exeName, std::string moduleName);
    ~tUniLog() override;

    bool WriteLine(std::string_view text) override;
    bool WriteLineTo(std::string_view text, std::string_view prefix) override;
    bool WriteRaw(std::string_view text) override;
    bool WriteRawTo(std::string_view text, std::string_view prefix) override;

    std::uint8_t LastClientResult() const { return LastResult; }

protected:
    std::unique_ptr<platform::DynamicLibrary> ClientLibrary;
    tLogClientInit ClientInit = nullptr;
    tLogClientDone ClientDone = nullptr;
    tLogClientSend ClientSend = nullptr;
    std::uint8_t LastResult = 0;

private:
    void Connect(const std::string& serverName);
    // True when the server took the line.
    bool Send(double stamp, std::string_view prefix, std::string_view text);

    std::string ExeName;
    std::string ModuleName;
};

}  // namespace pt::support
