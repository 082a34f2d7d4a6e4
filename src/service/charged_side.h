// What the closed services of the called side have charged while the order stays open. The
// tariff subsystem never reopens a closed service, and side B's service is closed before the
// order is: by call B detached or changed, by a connection that supersedes it, by an archive
// or annulment the host then refuses. A later service of the order, or the retry, charges
// only the notes and the talk that came after, or nothing at all.
#pragma once

#include <cstdint>
#include <string>

namespace pt::service {

class tChargedSide {
public:
    // A service closed after it was charged for `notes` and the first `talk` seconds, each
    // interval of `interval` seconds begun (none: 0) paid in full.
    void Add(const std::string& notes, std::int32_t talk, std::int32_t interval);

    // The notes of `notes` no closed service charged, each charged note cancelling one equal
    // item; `notes` itself while nothing was closed.
    std::string UnchargedNotes(const std::string& notes) const;
    // The seconds of `talk` beyond the intervals a closed service charged.
    std::int32_t UnchargedTalk(std::int32_t talk) const;
    // Whether a closed service already charged everything of `notes` and `talk`.
    bool Covers(const std::string& notes, std::int32_t talk) const;

private:
    bool Closed = false;
    std::string Notes;
    std::int32_t Talk = 0;
};

}  // namespace pt::service
