// An index from line names to line numbers, names compared without regard to letter case
// (Cyrillic included). Open addressing in one flat array: a record text with a million
// lines is indexed without a heap allocation per line.
//
// The index keeps no names itself; it asks a `nameOf(line)` function for the name of a
// line it holds, so that the lines may live wherever their owner keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pt::blank {

std::size_t NameHash(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

class tNameIndex {
public:
    static constexpr std::int32_t kNone = -1;

    // The line held for `name`, or kNone.
    template <class NameOf>
    std::int32_t Find(std::string_view name, NameOf&& nameOf) const {
        const Slot* slot = SlotOf(name, nameOf);
        return slot ? slot->line : kNone;
    }

    // Holds `line` under its name, which the index must not hold yet.
    template <class NameOf>
    void Insert(std::int32_t line, NameOf&& nameOf) {
        if ((used_ + 1) * 2 > slots_.size()) Grow(nameOf);
        Place(line, NameHash(nameOf(line)));
    }

    // The line held for the name of `line`; when there is none, holds `line` and gives kNone.
    template <class NameOf>
    std::int32_t FindOrInsert(std::int32_t line, NameOf&& nameOf) {
        if ((used_ + 1) * 2 > slots_.size()) Grow(nameOf);
        const std::string_view name = nameOf(line);
        const std::size_t hash = NameHash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            Slot& slot = slots_[i];
            if (slot.line == kEmpty) {
                slot = {Short(hash), line};
                ++used_;
                return kNone;
            }
            if (slot.line >= 0 && slot.hash == Short(hash) && SameName(nameOf(slot.line), name)) return slot.line;
        }
    }

    // Holds `line` for `name` instead of the line held now (nothing when none is held).
    template <class NameOf>
    void Replace(std::string_view name, std::int32_t line, NameOf&& nameOf) {
        if (Slot* slot = const_cast<Slot*>(SlotOf(name, nameOf))) slot->line = line;
    }

    // Forgets the line held for `name`.
    template <class NameOf>
    void Erase(std::string_view name, NameOf&& nameOf) {
        Replace(name, kErased, nameOf);
    }

    // Room for `lines` names before the first growth; only while the index is empty.
    void Reserve(std::size_t lines);

private:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kErased = -2;

    struct Slot {
        std::uint32_t hash = 0;  // the low bits of the name's hash, to skip most comparisons
        std::int32_t line = kEmpty;
    };

    static std::uint32_t Short(std::size_t hash) { return std::uint32_t(hash); }
    std::size_t Mask() const { return slots_.size() - 1; }
    void Place(std::int32_t line, std::size_t hash);

    template <class NameOf>
    const Slot* SlotOf(std::string_view name, NameOf&& nameOf) const {
        if (slots_.empty()) return nullptr;
        const std::size_t hash = NameHash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.line == kEmpty) return nullptr;
            if (slot.line >= 0 && slot.hash == Short(hash) && SameName(nameOf(slot.line), name)) return &slot;
        }
    }

    template <class NameOf>
    void Grow(NameOf&& nameOf) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.line >= 0) Place(slot.line, NameHash(nameOf(slot.line)));
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::size_t used_ = 0;     // erased slots included: they still lengthen searches
};

}  // namespace pt::blank
