// The DLL file as a host's loader and an installer see it: read from disk, not loaded. It
// exports exactly the three entry points under their plain names (a host finds them with
// GetProcAddress by name, never by a decorated one), and it imports only from Windows' own
// libraries, so that nothing has to be shipped beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/dll/dll_test_support.h"
#include "tests/dll/oldest_windows.h"

namespace pt::dll_testing {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A PE image in a file, read through bounds-checked copies of its headers.
class PeFile {
public:
    explicit PeFile(std::string bytes) : bytes_(std::move(bytes)) {
        IMAGE_DOS_HEADER dos;
        if (!Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return;
        IMAGE_NT_HEADERS32 nt;
        if (!Read(std::size_t(dos.e_lfanew), nt) || nt.Signature != IMAGE_NT_SIGNATURE) return;
        machine_ = nt.FileHeader.Machine;
        magic_ = nt.OptionalHeader.Magic;
        const std::size_t sections = std::size_t(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                     nt.FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER section;
            if (!Read(sections + i * sizeof section, section)) return;
            sections_.push_back(section);
        }
        if (nt.OptionalHeader.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_IMPORT) {
            exports_ = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
            imports_ = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        }
        valid_ = true;
    }

    bool Valid() const { return valid_; }
    WORD Machine() const { return machine_; }
    WORD Magic() const { return magic_; }

    struct Exports {
        DWORD functions = 0;
        std::vector<std::string> names;
    };
    std::optional<Exports> ExportTable() const {
        if (exports_.VirtualAddress == 0) return Exports{};
        IMAGE_EXPORT_DIRECTORY directory;
        if (!ReadAt(exports_.VirtualAddress, directory)) return std::nullopt;
        Exports table{directory.NumberOfFunctions, {}};
        for (DWORD i = 0; i < directory.NumberOfNames; ++i) {
            DWORD name = 0;
            if (!ReadAt(directory.AddressOfNames + i * 4, name)) return std::nullopt;
            std::optional<std::string> text = TextAt(name);
            if (!text) return std::nullopt;
            table.names.push_back(*text);
        }
        return table;
    }

    std::optional<std::vector<std::string>> ImportedLibraries() const {
        std::vector<std::string> names;
        if (imports_.VirtualAddress == 0) return names;
        for (DWORD at = imports_.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            IMAGE_IMPORT_DESCRIPTOR descriptor;
            if (!ReadAt(at, descriptor)) return std::nullopt;
            if (descriptor.Name == 0) break;
            std::optional<std::string> name = TextAt(descriptor.Name);
            if (!name) return std::nullopt;
            names.push_back(*name);
        }
        return names;
    }

    // Every imported function as "library!name" (the library's name in lower case), or
    // "library!#ordinal" for one imported by its number.
    std::optional<std::vector<std::string>> ImportedFunctions() const {
        std::vector<std::string> functions;
        if (imports_.VirtualAddress == 0) return functions;
        for (DWORD at = imports_.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            IMAGE_IMPORT_DESCRIPTOR descriptor;
            if (!ReadAt(at, descriptor)) return std::nullopt;
            if (descriptor.Name == 0) break;
            const std::optional<std::string> library = TextAt(descriptor.Name);
            if (!library) return std::nullopt;
            const DWORD thunks = descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
            for (DWORD thunk_at = thunks;; thunk_at += sizeof(IMAGE_THUNK_DATA32)) {
                IMAGE_THUNK_DATA32 thunk;
                if (!ReadAt(thunk_at, thunk)) return std::nullopt;
                if (thunk.u1.AddressOfData == 0) break;
                std::string name;
                if (IMAGE_SNAP_BY_ORDINAL32(thunk.u1.Ordinal)) {
                    name = "#" + std::to_string(IMAGE_ORDINAL32(thunk.u1.Ordinal));
                } else {
                    // The hint (two bytes) comes before the name.
                    const std::optional<std::string> text = TextAt(thunk.u1.AddressOfData + 2);
                    if (!text) return std::nullopt;
                    name = *text;
                }
                functions.push_back(Lower(*library) + "!" + name);
            }
        }
        return functions;
    }

private:
    template <typename T>
    bool Read(std::size_t offset, T& value) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return true;
    }
    std::optional<std::size_t> FileOffset(DWORD rva) const {
        for (const IMAGE_SECTION_HEADER& s : sections_)
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return std::size_t(s.PointerToRawData) + (rva - s.VirtualAddress);
        return std::nullopt;
    }
    template <typename T>
    bool ReadAt(DWORD rva, T& value) const {
        const std::optional<std::size_t> offset = FileOffset(rva);
        return offset && Read(*offset, value);
    }
    std::optional<std::string> TextAt(DWORD rva) const {
        const std::optional<std::size_t> offset = FileOffset(rva);
        if (!offset || *offset >= bytes_.size()) return std::nullopt;
        const std::size_t end = bytes_.find('\0', *offset);
        if (end == std::string::npos) return std::nullopt;
        return bytes_.substr(*offset, end - *offset);
    }

    std::string bytes_;
    bool valid_ = false;
    WORD machine_ = 0;
    WORD magic_ = 0;
    std::vector<IMAGE_SECTION_HEADER> sections_;
    IMAGE_DATA_DIRECTORY exports_{};
    IMAGE_DATA_DIRECTORY imports_{};
};

class DllImage : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<std::string> bytes = ReadBytes(BuiltModulePath());
        ASSERT_TRUE(bytes) << "cannot read the built module";
        image_.emplace(std::move(*bytes));
        ASSERT_TRUE(image_->Valid()) << "not a PE image";
    }
    std::optional<PeFile> image_;
};

TEST_F(DllImage, IsA32BitImageExportingExactlyTheThreeEntryPointsByTheirPlainNames) {
    EXPECT_EQ(image_->Machine(), IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(image_->Magic(), IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    const auto exports = image_->ExportTable();
    ASSERT_TRUE(exports) << "export table out of the file";
    std::vector<std::string> names = exports->names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PT_Finalize", "PT_Initialize", "PT_ProcessMessage"}));
    // No entry reachable by ordinal only.
    EXPECT_EQ(exports->functions, 3u);
}

TEST_F(DllImage, ImportsOnlyFromWindowsOwnLibraries) {
    // What the module may rely on on any Windows installation: the system's libraries and
    // the C runtime Windows itself carries. A compiler's runtime (libstdc++, libgcc,
    // libwinpthread) or anything else would have to be shipped with it.
    static const std::set<std::string> kSystem = {
        "kernel32.dll", "user32.dll", "gdi32.dll",  "advapi32.dll", "msvcrt.dll",  "ntdll.dll",
        "shell32.dll",  "ole32.dll",  "oleaut32.dll", "comctl32.dll", "comdlg32.dll", "version.dll",
        "shlwapi.dll",  "ws2_32.dll", "winmm.dll",  "imm32.dll",    "uxtheme.dll"};
    const auto imports = image_->ImportedLibraries();
    ASSERT_TRUE(imports) << "import table out of the file";
    EXPECT_FALSE(imports->empty());
    for (const std::string& name : *imports) {
        const std::string lower = Lower(name);
        const bool crt_api_set = lower.rfind("api-ms-win-crt-", 0) == 0;
        EXPECT_TRUE(kSystem.count(lower) != 0 || crt_api_set) << name << " would have to be shipped with the module";
    }
}

// The oldest Windows the module runs on is the one the README names: every function it
// imports must be there. A function of a later Windows would stop the module from loading on
// it at all; such a one is looked up at run time instead, with a fallback.
TEST_F(DllImage, ImportsOnlyFunctionsTheOldestWindowsHas) {
    const auto imports = image_->ImportedFunctions();
    ASSERT_TRUE(imports) << "import table out of the file";
    EXPECT_FALSE(imports->empty());
    for (const std::string& function : *imports)
        EXPECT_TRUE(kOldestWindowsFunctions.count(function) != 0)
            << function << " is not known to be in " << kOldestWindows
            << " (tests/dll/oldest_windows.h lists what is, from the Windows API reference)";
}

}  // namespace
}  // namespace pt::dll_testing
