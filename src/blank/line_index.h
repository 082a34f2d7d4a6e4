// An index from line names to line numbers for a record text being written, names compared
// without regard to letter case.
//
// Numbered names ("H.0", "H.1", ...: a stem and a decimal number without padding) are the
// bulk of a long record text. They are kept per stem in an array indexed by the number,
// so that writing a million history lines touches memory in order instead of probing a
// hash table at random. A number far beyond the lines a stem holds (the array stays within
// twice its entries) and every other name go to the hash index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "src/blank/name_index.h"

namespace pt::blank {

// A name ending in a decimal number without sign or padding that fits 32 bits ("H.17",
// "99.-1", "14"): its stem before the digits and the number.
bool SplitNumberedName(std::string_view name, std::string_view& stem, std::int32_t& number);

class tLineIndex {
public:
    static constexpr std::int32_t kNone = tNameIndex::kNone;

    // The line held for `name`, or kNone.
    template <class NameOf>
    std::int32_t Find(std::string_view name, NameOf&& nameOf) const {
        std::string_view stem;
        std::int32_t number = 0;
        if (SplitNumberedName(name, stem, number)) {
            const std::int32_t s = stems_.Find(stem, StemNameOf(nameOf));
            if (s != kNone) {
                const std::vector<std::int32_t>& lines = numbered_[std::size_t(s)].lines;
                if (std::size_t(number) < lines.size() && lines[std::size_t(number)] != kNone)
                    return lines[std::size_t(number)];
            }
        }
        return others_.Find(name, nameOf);
    }

    // The line held for the name of `line`; when there is none, holds `line` and gives kNone.
    template <class NameOf>
    std::int32_t FindOrInsert(std::int32_t line, NameOf&& nameOf) {
        const std::string_view name = nameOf(line);
        const std::int32_t held = Find(name, nameOf);
        if (held != kNone) return held;
        if (!InsertNumbered(line, name, nameOf)) others_.Insert(line, nameOf);
        return kNone;
    }

    // Holds `line` for `name` instead of the line held now; kNone forgets the name.
    template <class NameOf>
    void Replace(std::string_view name, std::int32_t line, NameOf&& nameOf) {
        std::string_view stem;
        std::int32_t number = 0;
        if (SplitNumberedName(name, stem, number)) {
            const std::int32_t s = stems_.Find(stem, StemNameOf(nameOf));
            if (s != kNone) {
                Stem& numbered = numbered_[std::size_t(s)];
                if (std::size_t(number) < numbered.lines.size() && numbered.lines[std::size_t(number)] != kNone) {
                    numbered.lines[std::size_t(number)] = line;
                    if (line == kNone) --numbered.count;
                    return;
                }
            }
        }
        if (line == kNone)
            others_.Erase(name, nameOf);
        else
            others_.Replace(name, line, nameOf);
    }

    void Reserve(std::size_t lines) { others_.Reserve(lines); }

private:
    struct Stem {
        std::int32_t sampleLine = kNone;  // a line whose name begins with the stem
        std::size_t stemLength = 0;
        std::vector<std::int32_t> lines;  // by number; kNone where none is held
        std::size_t count = 0;            // entries held in `lines`
    };

    template <class NameOf>
    auto StemNameOf(NameOf& nameOf) const {
        return [this, &nameOf](std::int32_t s) {
            const Stem& stem = numbered_[std::size_t(s)];
            return nameOf(stem.sampleLine).substr(0, stem.stemLength);
        };
    }

    template <class NameOf>
    bool InsertNumbered(std::int32_t line, std::string_view name, NameOf& nameOf) {
        std::string_view stem;
        std::int32_t number = 0;
        if (!SplitNumberedName(name, stem, number)) return false;
        std::int32_t s = stems_.Find(stem, StemNameOf(nameOf));
        if (s == kNone) {
            numbered_.push_back({line, stem.size(), {}, 0});
            s = std::int32_t(numbered_.size() - 1);
            stems_.Insert(s, StemNameOf(nameOf));
        }
        Stem& numbered = numbered_[std::size_t(s)];
        const std::size_t slot = std::size_t(number);
        if (slot >= numbered.lines.size()) {
            // The array may only grow with the entries, or one huge number would claim gigabytes.
            if (slot >= 2 * numbered.count + 16) return false;
            numbered.lines.resize(slot + 1, kNone);
        }
        numbered.lines[slot] = line;
        ++numbered.count;
        return true;
    }

    std::vector<Stem> numbered_;
    tNameIndex stems_;
    tNameIndex others_;
};

}  // namespace pt::blank
