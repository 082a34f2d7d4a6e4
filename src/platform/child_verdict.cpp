// The seal is random and lives only in the parent and in the child's own memory (Linux: the
// forked copy; Windows: read from a pipe that is closed before the task starts), never on a
// command line or in the environment, where a module loaded by the child would find it.
#include "src/platform/child_verdict.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "src/platform/child_process.h"

namespace pt::platform {

namespace {

constexpr int kSealWords = 4;  // of 32 bits: 128 bits of secret

}  // namespace

std::string NewChildSeal() {
    std::random_device source;
    std::string seal = "pt-verdict-";
    char word[9];
    for (int i = 0; i < kSealWords; ++i) {
        std::snprintf(word, sizeof word, "%08x", unsigned(source()));
        seal += word;
    }
    return seal;
}

std::string SealedVerdict(std::string_view seal, std::string_view text) {
    return std::string(seal) + " " + std::to_string(text.size()) + "\n" + std::string(text);
}

std::optional<std::string> TakeVerdict(std::string_view seal, std::string& output) {
    std::optional<std::string> verdict;
    if (seal.empty()) return verdict;
    std::size_t at = 0;
    while ((at = output.find(seal, at)) != std::string::npos) {
        // "<seal> <length>\n<text>"; a record cut short by the output limit is no verdict.
        const std::size_t newline = output.find('\n', at);
        const std::size_t digits = at + seal.size() + 1;
        char* end = nullptr;
        const unsigned long long length = digits < output.size() && output[digits - 1] == ' '
                                              ? std::strtoull(output.c_str() + digits, &end, 10)
                                              : 0;
        if (newline == std::string::npos || end != output.c_str() + newline || length > output.size() - newline - 1) {
            at += seal.size();
            continue;
        }
        verdict = output.substr(newline + 1, std::size_t(length));
        output.erase(at, newline + 1 + std::size_t(length) - at);
    }
    return verdict;
}

ChildWriter::ChildWriter(Sink sink, std::string seal) : sink_(std::move(sink)), seal_(std::move(seal)) {}

void ChildWriter::operator()(std::string_view text) const {
    if (sink_) sink_(text);
}

void ChildWriter::Verdict(std::string_view text) const {
    if (sink_) sink_(SealedVerdict(seal_, text));
}

}  // namespace pt::platform
