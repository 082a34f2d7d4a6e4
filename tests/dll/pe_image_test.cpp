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

namespace pt::dll_testing {
namespace {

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

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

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

}  // namespace
}  // namespace pt::dll_testing
