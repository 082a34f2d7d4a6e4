/*
 * Holds the parts of the index that need no name callback: hashing, comparing, first sizing and
 * placing. Hash and comparison use the same upper-case table, so names that compare equal also
 * hash equal, which the search depends on.
 */
#include "src/blank/name_index.h"

#include <array>

#include "src/base/win1251.h"

namespace pt::blank {

namespace {

// Upper case of every byte, looked up instead of computed for each byte of each name.
const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b) t[b] = static_cast<unsigned char>(base::UpperChar(char(b)));
        return t;
    }();
    return table;
}

}  // namespace

std::size_t NameHash(std::string_view name) {
    // FNV-1a over the upper-cased bytes.
    const auto& upper = UpperTable();
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= upper[static_cast<unsigned char>(c)];
        hash *= 1099511628211ULL;
    }
    // Mixes the high half into the low bits, which choose the slot.
    return std::size_t(hash ^ (hash >> 32));
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto& upper = UpperTable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

void tNameIndex::Reserve(std::size_t lines) {
    if (used_ != 0) return;
    // Doubling keeps the size a power of two, as Mask needs: 100 lines give 256 slots.
    std::size_t size = 16;
    while (size < lines * 2) size *= 2;
    slots_.assign(size, Slot{});
}

// Compares no names and stops only at an empty slot, so the caller must ensure room and that the
// name is new.
void tNameIndex::Place(std::int32_t line, std::size_t hash) {
    std::size_t i = hash & Mask();
    while (slots_[i].line != kEmpty) i = (i + 1) & Mask();
    slots_[i] = {Short(hash), line};
    ++used_;
}

}  // namespace pt::blank
