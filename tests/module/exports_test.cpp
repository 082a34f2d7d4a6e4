// The host finds the plug-in by its three entry points; anything else the module exports
// could bind to a symbol of the host or of another plug-in loaded into the same process.
// The dynamic symbol table is read straight from the file, so the check does not depend on
// the binutils installed on the machine.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Names only; the binding and type of each export are checked separately in the first test.
const std::set<std::string> kExpectedExports = {"PT_Initialize", "PT_ProcessMessage", "PT_Finalize"};

// One defined, non-local entry of the dynamic symbol table. Binding and type are the numeric STB_
// and STT_ values unpacked from st_info.
struct DynamicSymbol {
    std::string name;
    unsigned binding;
    unsigned type;
};

Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot open ") + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A structure at [offset, offset + sizeof(T)) of the file; a truncated or lying file throws.
template <typename T>
T ReadAt(const Bytes& file, std::uint64_t offset) {
    // Written as a subtraction because offset + sizeof(T) could wrap for a huge offset taken from
    // the file; the first half of the test keeps the subtraction from going below zero. In a
    // 100-byte file, a 64-byte structure fits at offset 36 but not at 40, where only 60 bytes
    // remain.
    if (offset > file.size() || sizeof(T) > file.size() - offset)
        throw std::runtime_error("ELF structure outside the file at offset " + std::to_string(offset));
    T value;
    // Copied rather than cast, since an offset from the file need not be aligned for T.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

// The index counts from the start of the string table. Both the table's extent and the index are
// checked before a pointer is formed.
std::string ReadName(const Bytes& file, std::uint64_t table_offset, std::uint64_t table_size, std::uint64_t index) {
    if (table_offset > file.size() || table_size > file.size() - table_offset || index >= table_size)
        throw std::runtime_error("symbol name outside the string table");
    const auto* begin = reinterpret_cast<const char*>(file.data() + table_offset + index);
    // The length is capped at the end of the table, so a name without a terminator cannot run on
    // into the bytes after it.
    return std::string(begin, strnlen(begin, std::size_t(table_size - index)));
}

// One walk serves both ELF classes. The 32-bit and 64-bit structures differ in field order and
// width, so the types are parameters; the st_info accessors are passed as functions because macros
// cannot be template arguments.
template <typename Ehdr, typename Shdr, typename Sym, unsigned char (*Bind)(unsigned char),
          unsigned char (*Type)(unsigned char)>
std::vector<DynamicSymbol> DefinedDynamicSymbols(const Bytes& file) {
    const auto header = ReadAt<Ehdr>(file, 0);
    // The loop below steps by sizeof(Shdr), which is right only if the file uses the same entry
    // size.
    if (header.e_shentsize != sizeof(Shdr)) throw std::runtime_error("unexpected section header size");
    std::vector<DynamicSymbol> result;
    bool found_table = false;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = ReadAt<Shdr>(file, header.e_shoff + std::uint64_t(i) * sizeof(Shdr));
        if (section.sh_type != SHT_DYNSYM) continue;
        found_table = true;
        // For a SHT_DYNSYM section, sh_link is the section index of its string table, so it is
        // checked against the section count before use.
        if (section.sh_link >= header.e_shnum) throw std::runtime_error("dynamic string table index out of range");
        const auto strings = ReadAt<Shdr>(file, header.e_shoff + std::uint64_t(section.sh_link) * sizeof(Shdr));
        // Only whole entries are read. With 24-byte symbols, a section of 50 bytes yields those at
        // 0 and 24, and the last 2 bytes are ignored.
        for (std::uint64_t at = 0; at + sizeof(Sym) <= section.sh_size; at += sizeof(Sym)) {
            const auto symbol = ReadAt<Sym>(file, section.sh_offset + at);
            const unsigned binding = Bind(symbol.st_info);
            // Undefined entries are the module's imports, and the reserved first entry is
            // undefined too; local ones are not visible to other modules.
            if (symbol.st_shndx == SHN_UNDEF || binding == STB_LOCAL) continue;
            result.push_back({ReadName(file, strings.sh_offset, strings.sh_size, symbol.st_name), binding,
                              Type(symbol.st_info)});
        }
    }
    // A missing table is an error, so it cannot pass for a module that exports nothing.
    if (!found_table) throw std::runtime_error("no dynamic symbol table");
    return result;
}

// These four wrap the st_info macros in real functions, so that they can be template arguments.
unsigned char Bind32(unsigned char info) { return ELF32_ST_BIND(info); }
unsigned char Type32(unsigned char info) { return ELF32_ST_TYPE(info); }
unsigned char Bind64(unsigned char info) { return ELF64_ST_BIND(info); }
unsigned char Type64(unsigned char info) { return ELF64_ST_TYPE(info); }

// Every symbol the module defines and makes visible to the dynamic linker (global, weak
// and GNU unique bindings alike).
std::vector<DynamicSymbol> ExportedSymbols(const Bytes& file) {
    // The size test comes first: it keeps the magic comparison and the EI_DATA and EI_CLASS
    // lookups below inside the file.
    if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
        throw std::runtime_error("not an ELF file");
    // Fields are copied as they lie in the file, without byte swapping.
    if (file[EI_DATA] != ELFDATA2LSB) throw std::runtime_error("not a little-endian ELF file");
    if (file[EI_CLASS] == ELFCLASS64)
        return DefinedDynamicSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, Bind64, Type64>(file);
    if (file[EI_CLASS] == ELFCLASS32)
        return DefinedDynamicSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, Bind32, Type32>(file);
    throw std::runtime_error("unknown ELF class");
}

std::string Describe(const std::vector<DynamicSymbol>& symbols) {
    std::string text;
    for (const auto& s : symbols)
        text += s.name + " (binding " + std::to_string(s.binding) + ", type " + std::to_string(s.type) + ")\n";
    return text;
}

TEST(ModuleExports, DynamicSymbolTableHoldsExactlyTheThreeEntryPoints) {
    const auto symbols = ExportedSymbols(ReadFile(PT_MODULE_PATH));
    std::set<std::string> names;
    for (const auto& s : symbols) names.insert(s.name);
    EXPECT_EQ(names, kExpectedExports) << "exported:\n" << Describe(symbols);
    // The set merges equal names, so the count is compared as well: a name exported twice, for
    // instance under two symbol versions, fails here.
    EXPECT_EQ(symbols.size(), kExpectedExports.size()) << "exported:\n" << Describe(symbols);
    for (const auto& s : symbols) {
        // Weak and unique symbols are collected too, so an entry point with such a binding is
        // reported here.
        EXPECT_EQ(s.binding, unsigned(STB_GLOBAL)) << s.name;
        EXPECT_EQ(s.type, unsigned(STT_FUNC)) << s.name;
    }
}

TEST(ModuleExports, ReaderRejectsFilesThatAreNotWholeElfImages) {
    const Bytes module = ReadFile(PT_MODULE_PATH);
    EXPECT_THROW(ExportedSymbols(Bytes{'n', 'o', 't', ' ', 'e', 'l', 'f'}), std::runtime_error);
    // The first 64 bytes hold the complete file header of either class, so this input passes the
    // identification checks and fails later, once the section headers are looked for.
    EXPECT_THROW(ExportedSymbols(Bytes(module.begin(), module.begin() + 64)), std::runtime_error);
}

TEST(ModuleExports, LoadedModuleResolvesTheEntryPoints) {
    // RTLD_NOW resolves undefined functions at load time, so a missing dependency fails here and
    // not at a first call.
    void* module = dlopen(PT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const auto& name : kExpectedExports) {
        void* entry = dlsym(module, name.c_str());
        ASSERT_NE(entry, nullptr) << name << ": " << dlerror();
        Dl_info info{};
        // dlsym on a handle also searches the module's dependencies. Mapping the address back to
        // its file and symbol shows that the entry point comes from this module.
        ASSERT_NE(dladdr(entry, &info), 0) << name;
        EXPECT_EQ(std::string(info.dli_sname ? info.dli_sname : ""), name);
        EXPECT_EQ(std::string(info.dli_fname ? info.dli_fname : ""), std::string(PT_MODULE_PATH)) << name;
    }
    EXPECT_EQ(dlclose(module), 0);
}

}  // namespace
