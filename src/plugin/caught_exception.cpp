#include "src/plugin/caught_exception.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "src/support/log.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define PT_HAS_CXXABI 1
#endif

namespace pt::plugin {

namespace {

// The readable name of a type, as the compiler's runtime spells it when it can.
std::string TypeName(const std::type_info& type) {
#ifdef PT_HAS_CXXABI
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return type.name();
}

// The type of the exception being handled, also for one that is no std::exception.
std::string CurrentExceptionType() {
#ifdef PT_HAS_CXXABI
    if (const std::type_info* type = abi::__cxa_current_exception_type()) return TypeName(*type);
#endif
    return "unknown";
}

}  // namespace

std::string DescribeCaughtException(std::string_view boundary) {
    std::string line(boundary);
    const std::exception_ptr current = std::current_exception();
    if (!current) return line + ": no exception";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return line + ": " + TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return line + ": " + CurrentExceptionType();
    }
}

void LogCaughtException(std::string_view boundary) noexcept {
    try {
        support::Log(DescribeCaughtException(boundary));
    } catch (...) {
        // Nothing is left to tell it to; the boundary answers its result code all the same.
    }
}

void LogCaughtException(std::string_view boundary, std::int32_t code) noexcept {
    try {
        char named[16];
        std::snprintf(named, sizeof named, " 0x%08X", unsigned(code));
        LogCaughtException(std::string(boundary) + named);
    } catch (...) {
    }
}

}  // namespace pt::plugin
