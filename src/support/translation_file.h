// The optional translation file: an ini text in Windows-1251 whose section "Messages"
// replaces message table texts and whose other sections translate forms.
//
// TranslationFilePath starts as the value of the environment variable PT_TRANSLATION_FILE
// (empty when unset, so no file is read); SetTranslationFilePath changes it.
#pragma once

#include <string>
#include <string_view>

#include "src/base/ini_file.h"

namespace pt::support {

inline constexpr const char* kTranslationPathVariable = "PT_TRANSLATION_FILE";

const std::string& TranslationFilePath();
void SetTranslationFilePath(std::string path);

// Closes the open file if any; then, when TranslationFilePath names an existing readable
// file, reads it whole into memory and runs LoadMessages. A missing or unreadable file leaves
// nothing open and is not reported.
void OpenTranslationFile();
// Opens the file when none is open (which loads the table itself). With a file open, every
// key "0001".."0100" present in section "Messages" replaces that table text with its decoded
// value; a missing key keeps the current text.
void LoadMessages();
// Forgets the open file.
void CloseTranslationFile();
// The open file, or null when none is open. Valid until the file is closed or reopened.
const pt::base::IniFile* OpenTranslationIni();

// Value decoding: a value that begins and ends with a double quote (two characters at
// least) loses both; then every backslash-n becomes CR LF and every backslash-t a tab.
// Nothing else is an escape.
std::string DecodeValue(std::string_view value);

// Library load: table defaults, no file open, path taken from PT_TRANSLATION_FILE.
void InitializeTranslation();
// Library unload: file closed, path cleared, table texts released.
void FinalizeTranslation();

}  // namespace pt::support
