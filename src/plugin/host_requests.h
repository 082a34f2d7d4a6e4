// The host services that concern no call, connection or blank record of their own: the
// system requests 1 to 11. Each answers a documented default when the host does not.
#pragma once

#include <cstdint>
#include <string>

#include "include/pt_plugin.h"

namespace pt::plugin {

class tRMTSession;

// HR_FORWARD_KEY: offers a key to the host. True when the host handled it; the host may
// replace the key code (only when it answered).
bool ForwardKey(std::uint16_t& key, std::int32_t shift_state);
// HR_GET_RAISE_LOCK: non-zero when the form must not raise itself; 0 when unanswered.
std::int32_t GetRaiseLock();
// HR_GET_CURRENT_SESSION: the proxy of the host's current operator session, or nil.
tRMTSession* GetCurrentSession();
// HR_GET_CHANNEL_INFO: one text about a channel (kinds HR_CHANNEL_INFO_*). The text is
// left alone when the host does not answer.
bool RequestChannelInfo(std::int32_t channel, std::int32_t kind, std::string& text);
// HR_GET_HOST_VALUE: one numeric setting of the host, or `fallback` when unanswered.
std::int32_t GetHostValue(std::int32_t id, std::int32_t fallback);
// HR_FORM_SHOWN / HR_FORM_HIDDEN.
bool NotifyFormShown();
bool NotifyFormHidden();
// HR_BLANK_PAYMENT_CODE and HR_BLANK_VALUE, sent with the blank's host handle and naming
// the blank by its reference.
bool SendBlankPaymentCode(pt_handle blank_handle, pt_handle blank_reference, std::int32_t payment_code);
bool SendBlankValue(pt_handle blank_handle, pt_handle blank_reference, std::int32_t argument);

}  // namespace pt::plugin
