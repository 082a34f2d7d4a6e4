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

/* ---- Messages from the host (PT_ProcessMessage codes) ----
   The router sorts a code by its range: the code, taken as unsigned, with its low 16 bits
   cleared; every range other than these three is not handled. */
#define PM_RANGE_MASK 0xFFFF0000u
enum {
    PM_RANGE_SYSTEM = 0x00000,
    PM_RANGE_BLANK = 0x30000,
    PM_RANGE_WINDOW = 0x50000
};

/* System messages. */
enum {
    PM_DESTROY_OBJECT = 1,
    PM_CREATE_BLANK = 2,
    PM_EXPAND_MACRO = 3,
    PM_GET_PAYMENT_CODES = 4,
    PM_GET_MACRO_HELP = 5,
    PM_GET_TYPE_OPTION = 6
};

/* Blank messages: the handle argument is the blank reference PM_CREATE_BLANK returned. */
enum {
    PM_GET_BLANK_DATA = 0x30001,
    PM_GET_PROPERTY = 0x30002,
    PM_SET_PROPERTY = 0x30003,
    PM_IS_AVAILABLE = 0x3000F,
    PM_IS_LETTER_ENABLED = 0x30010,
    PM_HAS_CALL = 0x30011,
    PM_RESOLVE_NUMBER = 0x30012,
    PM_REFRESH_STATE = 0x30014,
    PM_REFRESH_FIELDS = 0x30015,
    PM_TICK = 0x30016,
    PM_EVENT_17 = 0x30017,
    PM_CALL_ATTACHED = 0x30018,
    PM_CALL_DETACHED = 0x30019,
    PM_CALL_CHANGED = 0x3001A,
    PM_CALL_DATA_CHANGED = 0x3001B,
    PM_CALL_STATE_CHANGED = 0x3001C,
    PM_CALL_EVENT = 0x3001D,
    PM_CALL_CONNECTED = 0x3001E,
    PM_GET_DIAL_ADDRESSES = 0x3001F,
    PM_EVENT_20 = 0x30020,
    PM_EVENT_21 = 0x30021,
    PM_TIME_WARNING = 0x30022,
    PM_EVENT_23 = 0x30023,
    PM_EVENT_24 = 0x30024,
    PM_EVENT_25 = 0x30025,
    PM_EVENT_26 = 0x30026,
    PM_EVENT_27 = 0x30027,
    PM_SHOW_BLANK = 0x30028,
    PM_HIDE_BLANK = 0x30029,
    PM_GET_TEXT_ITEM = 0x3002A,
    PM_GET_LETTER_TEXT = 0x3002B,
    PM_EVENT_2C = 0x3002C,
    PM_CALL_EVENT_2D = 0x3002D,
    PM_GET_AUX_VALUE = 0x3002E,
    PM_CAN_ARCHIVE = 0x30033,
    PM_CAN_ANNUL = 0x30034,
    PM_CAN_DEFER = 0x30035,
    PM_ARCHIVE = 0x3003D,
    PM_ANNUL = 0x3003E,
    PM_DEFER = 0x3003F,
    PM_INT_LIST = 0x30040,
    PM_GET_AUX_CODE = 0x30041,
    PM_CAN_USE_CALL = 0x30042
};

/* Window messages of the shared blank form. */
enum {
    PM_SHOW_BLANK_RECORD = 0x50001,
    PM_HIDE_FORM = 0x50002,
    PM_GET_FORM_ORIGIN = 0x50003,
    PM_DESCRIBE_BLANK_DATA = 0x50004
};

/* Property ids of PM_GET_PROPERTY / PM_SET_PROPERTY (0, 1 and above 18 are none). */
enum {
    PM_PROP_PROC_TIME = 2,
    PM_PROP_TAG = 3,
    PM_PROP_TALK_DURATION = 4,
    PM_PROP_MAX_DURATION = 5,
    PM_PROP_SHOWN_IN_FORM = 6,
    PM_PROP_CALL_LETTERS = 7,
    PM_PROP_EXTRA1 = 8,
    PM_PROP_EXTRA2 = 9,
    PM_PROP_SESSION_HANDLE = 10,
    PM_PROP_TEXT1 = 11,
    PM_PROP_TEXT2 = 12,
    PM_PROP_COST = 13,
    PM_PROP_STATUS = 14,
    PM_PROP_ORDER_DURATION = 15,
    PM_PROP_EXEC_TIME = 16,
    PM_PROP_LETTER_VALUE_A = 17,
    PM_PROP_LETTER_VALUE_B = 18
};

/* Kind byte of the typed value PM_EXPAND_MACRO fills. */
enum {
    PM_MACRO_KIND_TEXT = 1,
    PM_MACRO_KIND_INT = 2,
    PM_MACRO_KIND_DATETIME = 5
};

/* ---- Requests to the host (host callback codes) ---- */

/* System requests; the handle is nil unless noted. */
enum {
    HR_FORWARD_KEY = 1,
    HR_GET_RAISE_LOCK = 2,
    HR_GET_CURRENT_SESSION = 3,
    HR_GET_CHANNEL_INFO = 4,
    HR_GET_HOST_VALUE = 5,
    HR_FORM_SHOWN = 6,
    HR_FORM_HIDDEN = 7,
    HR_BLANK_PAYMENT_CODE = 8, /* handle: the blank's host handle */
    HR_BLANK_VALUE = 11        /* handle: the blank's host handle */
};

/* Session requests; the handle is the session's. */
enum {
    HR_SESSION_RELEASE = 0x10001,
    HR_SESSION_GET_CALL = 0x10005,
    HR_SESSION_TAKE_CALL = 0x10006,
    HR_SESSION_BEGIN = 0x10007,
    HR_SESSION_END = 0x10008,
    HR_SESSION_TO_OPEN_QUEUE = 0x1000B,
    HR_SESSION_ATTACH_CALL = 0x1000C,
    HR_GET_NUMBER_CHANNELS = 0x10015,
    HR_SESSION_GET_ACTIVE_CALL = 0x1001F
};

/* Call requests; the handle is the call's. */
enum {
    HR_CALL_GET_CODE = 0x20003,
    HR_CALL_GET_STATE = 0x20004,
    HR_CALL_GET_KIND = 0x20005,
    HR_CALL_GET_LETTER = 0x20006,
    HR_CALL_GET_VALUE_0B = 0x2000B,
    HR_CALL_GET_TIME = 0x2000C,
    HR_CALL_GET_CHANNEL = 0x2000D,
    HR_CALL_GET_NUMBER = 0x2000E,
    HR_CALL_GET_VALUE_13 = 0x20013,
    HR_CALL_SET_VALUE_14 = 0x20014,
    HR_CALL_GET_DIAL_ENTRY = 0x20015,
    HR_CALL_SET_DIAL_ENTRY = 0x20016,
    HR_CALL_SET_VALUE_18 = 0x20018,
    HR_CALL_GET_FLAG = 0x20019,
    HR_CALL_NOTIFY_STATE = 0x2001C,
    HR_CALL_SET_VALUE_1D = 0x2001D,
    HR_CALL_STOP = 0x2001E,
    HR_CALL_RELEASE = 0x2001F,
    HR_CALL_GET_TEXT = 0x20022,
    HR_CALL_GET_VALUE_23 = 0x20023,
    HR_CALL_GET_CALLER_NUMBER = 0x20024,
    HR_CALL_GET_COUNTERS = 0x20025,
    HR_CALL_GET_INFO = 0x20026
};

/* Blank requests; the handle is the blank's host handle. The same numbers mean
   other things as host messages: a code is read together with its direction. */
enum {
    HR_GET_ORDER_NUMBER = 0x30001,
    HR_GET_ORDER_TIME = 0x30002,
    HR_SAVE_BLANK = 0x30003,
    HR_GET_BLANK_DATA = 0x30004,
    HR_SET_DISPLAY_TEXT = 0x3000A,
    HR_GET_BLANK_CALL = 0x3000E,
    HR_GET_BLANK_CONN = 0x3000F,
    HR_ARCHIVE_BLANK = 0x30015,
    HR_ANNUL_BLANK = 0x30016,
    HR_DEFER_BLANK = 0x30017,
    HR_DUPLICATE_BLANK = 0x30018,
    HR_EXECUTE_BLANK = 0x30019,
    HR_GET_TARIFF_ERROR = 0x3001A,
    HR_GET_INPUT_ZONE_ID = 0x3001B,
    HR_GET_LOCAL_NUMBER = 0x3001C,
    HR_GET_BLANK_STAMP = 0x3001D,
    HR_GET_TARIFF_KEY = 0x3001E
};

/* Connection requests; the handle is the connection's. */
enum {
    HR_CONN_GET_STATE = 0x40002,
    HR_CONN_SET_TIME_WARNING = 0x40008,
    HR_CONN_RELEASE = 0x4000E
};

/* Tariff channel; the handle is nil. */
enum {
    HR_TARIFF_REQUEST = 0x50001,
    HR_GET_TARIFF_ERROR_TEXT = 0x50002
};

/* Info kinds of HR_GET_CHANNEL_INFO. */
enum {
    HR_CHANNEL_INFO_NAME = 1,
    HR_CHANNEL_INFO_LINE_TYPE = 2,
    HR_CHANNEL_INFO_DIRECTION = 3
};

/* Value ids of HR_GET_HOST_VALUE that the plug-in asks for. */
enum {
    HR_HOST_VALUE_OPERATOR_ID = 1,
    HR_HOST_VALUE_3 = 3,
    HR_HOST_VALUE_4 = 4,
    HR_HOST_VALUE_WARNING_SECONDS = 101,
    HR_HOST_VALUE_CALL_A = 102,
    HR_HOST_VALUE_CALL_B = 103,
    HR_HOST_VALUE_104 = 104,
    HR_HOST_VALUE_108 = 108,
    HR_HOST_VALUE_109 = 109
};

/* Shift state bits of HR_FORWARD_KEY. */
enum {
    HR_SHIFT_SHIFT = 0x01,
    HR_SHIFT_ALT = 0x02,
    HR_SHIFT_CTRL = 0x04,
    HR_SHIFT_LEFT_BUTTON = 0x08,
    HR_SHIFT_RIGHT_BUTTON = 0x10,
    HR_SHIFT_MIDDLE_BUTTON = 0x20,
    HR_SHIFT_DOUBLE_CLICK = 0x40
};

/* ---- Tariff sub-requests (SubRequest of a tariff record inside HR_TARIFF_REQUEST) ---- */
enum {
    TR_IDENTIFY = 5,
    TR_ACCOUNT_ACCESS = 20,
    TR_ACCOUNT_INFO = 21,
    TR_CONVERT_NUMBER = 25,
    TR_OPEN_SERVICE = 30,
    TR_SERVICES_PRICE = 31,
    TR_START_SERVICE = 40,
    TR_RATE_SERVICE = 50,
    TR_CLOSE_SERVICE = 60,
    TR_NOTE_CATALOGUE = 70,
    TR_QUERY_LIMIT = 71,
    TR_CALL_PRICE = 72,
    TR_BATCH_QUERY = 80,
    TR_LIST_CURRENCIES = 302,
    TR_GET_NUMBER_KIND = 303,
    TR_LIST_INPUT_ZONES = 304
};

/* Modes of TR_ACCOUNT_ACCESS. */
enum {
    TR_ACCESS_MODE_ACTIVE = 0,
    TR_ACCESS_MODE_VIEW = 1
};

/* ---- Kinds of the plug-in's registered objects ---- */
enum {
    OBJ_CALL = 1,
    OBJ_CONNECTION = 2,
    OBJ_BLANK = 3,
    OBJ_SESSION = 4
};

/* ---- Message dialogs ---- */

/* Dialog kinds. */
enum {
    DLG_WARNING = 0,
    DLG_ERROR = 1,
    DLG_INFORMATION = 2,
    DLG_CONFIRMATION = 3,
    DLG_CUSTOM = 4
};

/* Button set: bit n selects button n; buttons are laid out in bit order. */
enum {
    DLG_BTN_YES = 0x0001,
    DLG_BTN_NO = 0x0002,
    DLG_BTN_OK = 0x0004,
    DLG_BTN_CANCEL = 0x0008,
    DLG_BTN_ABORT = 0x0010,
    DLG_BTN_RETRY = 0x0020,
    DLG_BTN_IGNORE = 0x0040,
    DLG_BTN_ALL = 0x0080,
    DLG_BTN_NO_TO_ALL = 0x0100,
    DLG_BTN_YES_TO_ALL = 0x0200,
    DLG_BTN_HELP = 0x0400
};

/* Modal results; MR_NONE does not close the dialog. */
enum {
    MR_NONE = 0,
    MR_OK = 1,
    MR_CANCEL = 2,
    MR_ABORT = 3,
    MR_RETRY = 4,
    MR_IGNORE = 5,
    MR_YES = 6,
    MR_NO = 7,
    MR_ALL = 8,
    MR_NO_TO_ALL = 9,
    MR_YES_TO_ALL = 10
};

#ifdef __cplusplus
}
#endif

#endif /* PT_PLUGIN_H */
