/*
 * Turns each accessor into a single request on Handle; a state query the host leaves unanswered
 * reads as -1.
 */
#include "src/plugin/rmt_conn.h"

#include "src/plugin/proxy_requests.h"

namespace pt::plugin {

std::int32_t tRMTConn::GetState() { return AskInt(Handle, HR_CONN_GET_STATE).value_or(-1); }
void tRMTConn::SetTimeWarning(std::int32_t warn) { TellInt(Handle, HR_CONN_SET_TIME_WARNING, warn); }
bool tRMTConn::Release() { return Tell(Handle, HR_CONN_RELEASE); }

}  // namespace pt::plugin
