// The three exports. Until the plug-in frame is built they answer as a module without a
// registered blank class does: initialisation fails with code 2, messages are not handled.
#include "include/pt_plugin.h"

extern "C" {

PT_EXPORT uint8_t PT_CALL PT_Initialize(pt_handle, int32_t*, const char**, pt_host_callback,
                                        int32_t* result_code) {
    if (result_code) *result_code = RC_BAD_RECORD;
    return 0;
}

PT_EXPORT uint8_t PT_CALL PT_ProcessMessage(pt_handle, int32_t, void*, int32_t* result_code) {
    if (result_code) *result_code = RC_UNKNOWN_CODE;
    return 0;
}

PT_EXPORT uint8_t PT_CALL PT_Finalize(int32_t* result_code) {
    if (result_code) *result_code = RC_OK;
    return 1;
}

}  // extern "C"
