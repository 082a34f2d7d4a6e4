// The service blank's tariff session: the base session plus the account access request,
// the one request that moves the access state (0 not authorised, 1 view, 2 active).
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/blank/blank_tar_session.h"

namespace pt::service {

// TR_ACCOUNT_ACCESS (sub-request 20): the whole record and the fields the plug-in fills.
inline constexpr std::size_t kAccessRequestSize = 137;

class tServiceBlankTarSession : public blank::tBlankTarSession {
public:
    using blank::tBlankTarSession::tBlankTarSession;

    // Asks for view (odd mode) or active (even mode) access to the account at `time`.
    // Success sets the state to 1 or 2; a failure sets it to 0 unless it was 2. A blank
    // without a tariff key sends nothing and gets state 0.
    virtual bool RequestAccess(std::int32_t mode, std::int32_t payment_type, double time);
};

}  // namespace pt::service
