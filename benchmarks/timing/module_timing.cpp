// Times the module as a host sees it, loaded by path: load + PT_Initialize + PT_Finalize +
// unload, one property read and one idle tick of a blank through PT_ProcessMessage. Built for
// Linux and for Windows alike (Google Benchmark is not cross-built), so the two figures come
// from the same code; the host answers every request false, as a host with nothing to say.
//
//   module_timing <module path> [rounds]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/platform/dynamic_library.h"

namespace {

using Initialize = std::uint8_t(PT_CALL*)(pt_handle, std::int32_t*, const char**, pt_host_callback, std::int32_t*);
using ProcessMessage = std::uint8_t(PT_CALL*)(pt_handle, std::int32_t, void*, std::int32_t*);
using Finalize = std::uint8_t(PT_CALL*)(std::int32_t*);

std::uint8_t PT_CALL SilentHost(std::int32_t, pt_handle, std::int32_t, void*, std::int32_t*) { return 0; }

struct Module {
    std::unique_ptr<pt::platform::DynamicLibrary> library;
    Initialize initialize = nullptr;
    ProcessMessage process = nullptr;
    Finalize finalize = nullptr;
};

Module Load(const std::string& path) {
    Module m;
    m.library = pt::platform::DynamicLibrary::Load(path);
    if (!m.library) return m;
    m.initialize = reinterpret_cast<Initialize>(m.library->Symbol("PT_Initialize"));
    m.process = reinterpret_cast<ProcessMessage>(m.library->Symbol("PT_ProcessMessage"));
    m.finalize = reinterpret_cast<Finalize>(m.library->Symbol("PT_Finalize"));
    return m;
}

bool Start(const Module& m) {
    std::int32_t type = 0;
    const char* name = nullptr;
    std::int32_t code = 0;
    return m.initialize(0x00A00001, &type, &name, &SilentHost, &code) != 0;
}

void Stop(const Module& m) {
    std::int32_t code = 0;
    m.finalize(&code);
}

// A packed record: Size at 0, the code at 4 left to the call, fields from 9.
std::vector<std::uint8_t> Record(std::size_t size) {
    std::vector<std::uint8_t> r(size, 0);
    const auto s = std::uint32_t(size);
    std::memcpy(r.data(), &s, 4);
    return r;
}

template <class T>
void Put(std::vector<std::uint8_t>& r, std::size_t offset, T value) {
    std::memcpy(r.data() + offset, &value, sizeof value);
}

pt_handle CreateBlank(const Module& m) {
    std::vector<std::uint8_t> r = Record(37);
    Put<std::uint32_t>(r, 9, 0x0B01);
    std::int32_t code = 0;
    if (!m.process(0, PM_CREATE_BLANK, r.data(), &code)) return 0;
    pt_handle reference = 0;
    std::memcpy(&reference, r.data() + 33, 4);
    return reference;
}

template <class Step>
double MicrosecondsPerRound(int rounds, Step step) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) step();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
    return spent.count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: module_timing <module path> [rounds]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    const int loads = std::max(1, rounds / 100);

    bool ok = true;
    const double load = MicrosecondsPerRound(loads, [&] {
        Module m = Load(path);
        ok = ok && m.initialize && m.process && m.finalize && Start(m);
        if (m.finalize) Stop(m);
    });
    if (!ok) {
        std::fprintf(stderr, "cannot load and start %s\n", path.c_str());
        return 1;
    }

    Module m = Load(path);
    Start(m);
    const pt_handle blank = CreateBlank(m);
    if (blank == 0) {
        std::fprintf(stderr, "PM_CREATE_BLANK failed\n");
        return 1;
    }
    std::vector<std::uint8_t> property = Record(29);
    bool read_ok = true;
    const double read = MicrosecondsPerRound(rounds, [&] {
        // 9 property id, 13 room of the value, 17 its offset; the value at 21.
        Put<std::int32_t>(property, 9, PM_PROP_STATUS);
        Put<std::int32_t>(property, 13, 8);
        Put<std::int32_t>(property, 17, 21);
        std::int32_t code = 0;
        read_ok = m.process(blank, PM_GET_PROPERTY, property.data(), &code) != 0 && read_ok;
    });
    if (!read_ok) {
        std::fprintf(stderr, "PM_GET_PROPERTY failed\n");
        return 1;
    }
    std::vector<std::uint8_t> tick = Record(9);
    const double idle = MicrosecondsPerRound(rounds, [&] {
        std::int32_t code = 0;
        m.process(blank, PM_TICK, tick.data(), &code);
    });
    Stop(m);

    std::printf("load + PT_Initialize + PT_Finalize + unload: %10.1f us (%d rounds)\n", load, loads);
    std::printf("PM_GET_PROPERTY (status):                    %10.2f us (%d rounds)\n", read, rounds);
    std::printf("PM_TICK, idle blank:                         %10.2f us (%d rounds)\n", idle, rounds);
    return 0;
}
