/* The C interface of the pt_Service payment type plug-in: the three exports a host calls,
   the host callback through which the plug-in asks the host, and the codes both sides use.
   Records are packed little-endian byte blocks that begin with the 9-byte message header. */
#ifndef PT_PLUGIN_H
#define PT_PLUGIN_H

#include <stdint.h>

#if defined(_WIN32)
#  define PT_CALL   __stdcall
#  define PT_EXPORT __declspec(dllexport)
#else
#  define PT_CALL
#  define PT_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t pt_handle; /* host handles and blank references: opaque 32-bit values */

typedef uint8_t (PT_CALL *pt_host_callback)(int32_t payment_type, pt_handle handle, int32_t code,
                                            void *record, int32_t *result_code);

PT_EXPORT uint8_t PT_CALL PT_Initialize(pt_handle app_window, int32_t *payment_type,
                                        const char **type_name, pt_host_callback host_callback,
                                        int32_t *result_code);
PT_EXPORT uint8_t PT_CALL PT_ProcessMessage(pt_handle handle, int32_t code, void *record,
                                            int32_t *result_code);
PT_EXPORT uint8_t PT_CALL PT_Finalize(int32_t *result_code);

/* ---- Result codes ---- */
enum {
    RC_OK = 0,
    RC_ERROR = 1,
    RC_BAD_RECORD = 2,
    RC_UNKNOWN_CODE = 3,
    RC_NO_OBJECT = 4,
    RC_UNKNOWN_PROPERTY = 6,
    RC_RECORD_TOO_SMALL = 7,
    RC_NO_HOST = 10,
    RC_SHOW_FAILED = 101,
    RC_HIDE_FAILED = 102,
    RC_CREATE_FAILED = 201
};

/* PT_CODES_BEGIN: message, request, tariff, object, dialog and modal-result codes follow. */

#ifdef __cplusplus
}
#endif

#endif /* PT_PLUGIN_H */
