// The plug-in as the fuzz targets start it in their own process: the module's registration
// (the service blank with its real form), a frozen clock, the headless screen, and module
// and host paths under a folder that cannot be written, so that the log and the ".nfo" file
// are looked for and not found (a log growing at every execution would fill the disk) while
// the account panel still takes the module's template resource.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "include/pt_plugin.h"

namespace pt::fuzz {

// 15 March 2024 10:10:30, as the service suites' clock.
double FuzzNow();

// Once per process; later calls do nothing.
void PreparePlugin();

// A PM_CREATE_BLANK record: host handle, session, key halves, and the stored data after the
// 37 bytes of the message (no data: length and offset 0).
std::string CreateBlankRecord(pt_handle host_handle, pt_handle session, std::int32_t key_low, std::int32_t key_high,
                              std::string_view data);

// A record text of a taken order with history, as a host keeps one.
std::string_view SampleRecordText();

}  // namespace pt::fuzz
