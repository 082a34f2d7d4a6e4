/*
 * Holds the translation file's path and parsed contents as module-level state and copies its
 * messages into the message table. Opening drops the previous contents, reads and parses the file,
 * then loads the messages; loading with nothing open goes through opening first. Closing forgets
 * the contents but leaves the texts already loaded in the table.
 */
#include "src/support/translation_file.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "src/platform/files.h"
#include "src/support/message_table.h"

namespace pt::support {
namespace {

std::string PathFromEnvironment() {
    const char* value = std::getenv(kTranslationPathVariable);
    return value ? std::string(value) : std::string();
}

std::string& Path() {
    static std::string path = PathFromEnvironment();
    return path;
}

std::optional<pt::base::IniFile>& OpenIni() {
    static std::optional<pt::base::IniFile> ini;
    return ini;
}

// Pads to four digits: 7 gives "0007" and 100 gives "0100".
std::string MessageKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "%.4d", index);
    return key;
}

}  // namespace

const std::string& TranslationFilePath() { return Path(); }

void SetTranslationFilePath(std::string path) { Path() = std::move(path); }

void OpenTranslationFile() {
    // Closing first means that a missing or unreadable file leaves nothing open, not the earlier
    // file.
    CloseTranslationFile();
    const std::string& path = Path();
    if (path.empty() || !pt::platform::FileExists(path)) return;
    std::optional<std::string> text = pt::platform::ReadWholeFile(path);
    if (!text) return;
    // Has to be set before LoadMessages runs, which would otherwise call back into this function
    // without end.
    OpenIni() = pt::base::IniFile::FromText(*text);
    LoadMessages();
}

void LoadMessages() {
    if (!OpenIni()) {
        OpenTranslationFile();  // loads the table itself once a file is open
        return;
    }
    constexpr std::string_view kSection = "Messages";
    const pt::base::IniFile& ini = *OpenIni();
    for (int index = 1; index <= kMessageCount; ++index) {
        const std::string key = MessageKey(index);
        // Only present keys are decoded: a missing one keeps the current text byte for byte.
        if (ini.ValueExists(kSection, key)) SetMessageText(index, DecodeValue(ini.ReadString(kSection, key, {})));
    }
}

void CloseTranslationFile() { OpenIni().reset(); }

const pt::base::IniFile* OpenTranslationIni() { return OpenIni() ? &*OpenIni() : nullptr; }

std::string DecodeValue(std::string_view value) {
    // The size check keeps a lone quote, which is both first and last character, from being
    // stripped.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end sees a null here and is copied as it is. Backslashes do not
        // escape each other: two of them before an n give one backslash and a line break.
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (value[i] == '\\' && next == 'n') {
            out += "\r\n";
            ++i;
        } else if (value[i] == '\\' && next == 't') {
            out += '\t';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

void InitializeTranslation() {
    ResetMessageTable();
    CloseTranslationFile();
    // Assigned again because the static in Path() is initialized only once and FinalizeTranslation
    // clears it.
    Path() = PathFromEnvironment();
}

void FinalizeTranslation() {
    CloseTranslationFile();
    Path().clear();
    ReleaseMessageTable();
}

}  // namespace pt::support
