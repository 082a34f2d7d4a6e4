// A log that appends lines to a file, opening and closing it for every line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "src/support/custom_log.h"

namespace pt::support {

class tFileLog : public tCustomLog {
public:
    // Longest line written, line break and time stamp included; a longer one loses the end
    // of its text, never its line break.
    static constexpr std::size_t kMaxLineBytes = 8191;

    explicit tFileLog(std::string fileName);

    // "HH:NN:SS.ZZZ " local time, the text, CR LF.
    bool WriteLine(std::string_view text) override;
    // The file the next line goes to; empty when there is none.
    virtual std::string GetFileName();
    // As WriteLine, into the file named prefix + "_" + the usual file name in the same folder.
    virtual bool WriteLineTo(std::string_view text, std::string_view prefix);
    // The text and CR LF, no time stamp.
    virtual bool WriteRaw(std::string_view text);
    virtual bool WriteRawTo(std::string_view text, std::string_view prefix);

protected:
    std::string FileName;

private:
    bool Append(std::string_view text, std::string_view prefix, bool stamped);
};

}  // namespace pt::support
