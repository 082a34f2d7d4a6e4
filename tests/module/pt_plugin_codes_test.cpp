// The codes of the C interface are fixed numbers of the wire protocol: a host built against
// another copy of them must still agree. These checks pin every family to its numbers.
#include "include/pt_plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

// A handle keeps four bytes on 64-bit builds too, so it cannot carry a pointer there.
static_assert(sizeof(pt_handle) == 4);

// Being static assertions, these stop the build when a number changes, before a test can run. The
// result codes have gaps, so each is pinned by its value and not by its place in a sequence.
static_assert(RC_OK == 0 && RC_ERROR == 1 && RC_BAD_RECORD == 2 && RC_UNKNOWN_CODE == 3);
static_assert(RC_NO_OBJECT == 4 && RC_UNKNOWN_PROPERTY == 6 && RC_RECORD_TOO_SMALL == 7);
static_assert(RC_NO_HOST == 10 && RC_SHOW_FAILED == 101 && RC_HIDE_FAILED == 102 && RC_CREATE_FAILED == 201);

// Messages from the host to the plug-in. Those for the plug-in as a whole are small numbers, those
// for a blank start at 0x30001 and those for a window at 0x50001; the range test further down
// relies on this split.
static_assert(PM_DESTROY_OBJECT == 1 && PM_CREATE_BLANK == 2 && PM_EXPAND_MACRO == 3);
static_assert(PM_GET_PAYMENT_CODES == 4 && PM_GET_MACRO_HELP == 5 && PM_GET_TYPE_OPTION == 6);
static_assert(PM_GET_BLANK_DATA == 0x30001 && PM_GET_PROPERTY == 0x30002 && PM_SET_PROPERTY == 0x30003);
static_assert(PM_IS_AVAILABLE == 0x3000F && PM_RESOLVE_NUMBER == 0x30012 && PM_TICK == 0x30016);
static_assert(PM_CALL_ATTACHED == 0x30018 && PM_CALL_CONNECTED == 0x3001E && PM_GET_DIAL_ADDRESSES == 0x3001F);
static_assert(PM_TIME_WARNING == 0x30022 && PM_EVENT_27 == 0x30027 && PM_SHOW_BLANK == 0x30028);
static_assert(PM_HIDE_BLANK == 0x30029 && PM_CALL_EVENT_2D == 0x3002D && PM_GET_AUX_VALUE == 0x3002E);
static_assert(PM_CAN_ARCHIVE == 0x30033 && PM_ARCHIVE == 0x3003D && PM_DEFER == 0x3003F);
static_assert(PM_INT_LIST == 0x30040 && PM_GET_AUX_CODE == 0x30041 && PM_CAN_USE_CALL == 0x30042);
static_assert(PM_SHOW_BLANK_RECORD == 0x50001 && PM_HIDE_FORM == 0x50002);
static_assert(PM_GET_FORM_ORIGIN == 0x50003 && PM_DESCRIBE_BLANK_DATA == 0x50004);
// Property and macro-kind numbers are values carried with a message, not message codes, so they
// may repeat the numbers above: PM_PROP_PROC_TIME and PM_CREATE_BLANK are both 2.
static_assert(PM_PROP_PROC_TIME == 2 && PM_PROP_SESSION_HANDLE == 10 && PM_PROP_LETTER_VALUE_B == 18);
static_assert(PM_MACRO_KIND_TEXT == 1 && PM_MACRO_KIND_INT == 2 && PM_MACRO_KIND_DATETIME == 5);

// Requests from the plug-in to the host are numbered on their own and overlap the messages:
// HR_FORWARD_KEY and PM_DESTROY_OBJECT are both 1, HR_TARIFF_REQUEST and PM_SHOW_BLANK_RECORD both
// 0x50001. A code therefore has a meaning only together with its direction.
static_assert(HR_FORWARD_KEY == 1 && HR_GET_HOST_VALUE == 5 && HR_FORM_HIDDEN == 7);
static_assert(HR_BLANK_PAYMENT_CODE == 8 && HR_BLANK_VALUE == 11);
static_assert(HR_SESSION_RELEASE == 0x10001 && HR_SESSION_ATTACH_CALL == 0x1000C);
static_assert(HR_GET_NUMBER_CHANNELS == 0x10015 && HR_SESSION_GET_ACTIVE_CALL == 0x1001F);
static_assert(HR_CALL_GET_CODE == 0x20003 && HR_CALL_GET_NUMBER == 0x2000E && HR_CALL_GET_INFO == 0x20026);
static_assert(HR_CALL_STOP == 0x2001E && HR_CALL_RELEASE == 0x2001F && HR_CALL_GET_COUNTERS == 0x20025);
static_assert(HR_GET_ORDER_NUMBER == 0x30001 && HR_SET_DISPLAY_TEXT == 0x3000A && HR_GET_TARIFF_KEY == 0x3001E);
static_assert(HR_CONN_GET_STATE == 0x40002 && HR_CONN_SET_TIME_WARNING == 0x40008 && HR_CONN_RELEASE == 0x4000E);
static_assert(HR_TARIFF_REQUEST == 0x50001 && HR_GET_TARIFF_ERROR_TEXT == 0x50002);
static_assert(HR_HOST_VALUE_WARNING_SECONDS == 101 && HR_CHANNEL_INFO_DIRECTION == 3);

// Tariff sub-requests travel inside the record of HR_TARIFF_REQUEST, so they form another number
// space. They are written in decimal here, unlike the request codes.
static_assert(TR_IDENTIFY == 5 && TR_ACCOUNT_ACCESS == 20 && TR_ACCOUNT_INFO == 21 && TR_CONVERT_NUMBER == 25);
static_assert(TR_OPEN_SERVICE == 30 && TR_START_SERVICE == 40 && TR_RATE_SERVICE == 50 && TR_CLOSE_SERVICE == 60);
static_assert(TR_NOTE_CATALOGUE == 70 && TR_QUERY_LIMIT == 71 && TR_CALL_PRICE == 72 && TR_BATCH_QUERY == 80);
static_assert(TR_LIST_CURRENCIES == 302 && TR_GET_NUMBER_KIND == 303 && TR_LIST_INPUT_ZONES == 304);

static_assert(OBJ_CALL == 1 && OBJ_CONNECTION == 2 && OBJ_BLANK == 3 && OBJ_SESSION == 4);

static_assert(DLG_WARNING == 0 && DLG_ERROR == 1 && DLG_INFORMATION == 2 && DLG_CONFIRMATION == 3 && DLG_CUSTOM == 4);
// Buttons are bits that combine in a mask: 4 | 8 = 12 and 1 | 2 = 3. These sums alone would still
// hold if the two buttons of a pair were swapped; the button test at the end of the file fixes
// each bit.
static_assert((DLG_BTN_OK | DLG_BTN_CANCEL) == 12 && (DLG_BTN_YES | DLG_BTN_NO) == 3 && DLG_BTN_HELP == 1 << 10);
// These results count upwards and do not follow the button bits: DLG_BTN_YES is bit 0 while MR_YES
// is 6, so neither can be computed from the other by a shift.
static_assert(MR_OK == 1 && MR_CANCEL == 2 && MR_ABORT == 3 && MR_RETRY == 4 && MR_IGNORE == 5);
static_assert(MR_YES == 6 && MR_NO == 7 && MR_ALL == 8 && MR_NO_TO_ALL == 9 && MR_YES_TO_ALL == 10);

namespace {

// The cast to unsigned comes before the mask, so a negative code is treated as its plain bit
// pattern.
std::uint32_t RangeOf(int code) { return std::uint32_t(code) & PM_RANGE_MASK; }

// A set keeps one copy of each value, so a repeat makes it smaller than the list: {1, 2, 2} gives
// 2 against 3.
bool AllDistinct(const std::vector<int>& codes) {
    return std::set<int>(codes.begin(), codes.end()).size() == codes.size();
}

// The lists from here on are kept by hand. A code that is added to the interface but not to its
// list goes through neither the range test nor the distinctness test.
const std::vector<int> kSystemMessages = {PM_DESTROY_OBJECT,    PM_CREATE_BLANK,   PM_EXPAND_MACRO,
                                          PM_GET_PAYMENT_CODES, PM_GET_MACRO_HELP, PM_GET_TYPE_OPTION};

// Some of these, such as PM_HAS_CALL and PM_EVENT_17, have no assertion above. For them the tests
// below check only the range and that no number repeats, so a renumbering within the range could
// pass.
const std::vector<int> kBlankMessages = {
    PM_GET_BLANK_DATA,    PM_GET_PROPERTY,       PM_SET_PROPERTY,   PM_IS_AVAILABLE,    PM_IS_LETTER_ENABLED,
    PM_HAS_CALL,          PM_RESOLVE_NUMBER,     PM_REFRESH_STATE,  PM_REFRESH_FIELDS,  PM_TICK,
    PM_EVENT_17,          PM_CALL_ATTACHED,      PM_CALL_DETACHED,  PM_CALL_CHANGED,    PM_CALL_DATA_CHANGED,
    PM_CALL_STATE_CHANGED, PM_CALL_EVENT,        PM_CALL_CONNECTED, PM_GET_DIAL_ADDRESSES, PM_EVENT_20,
    PM_EVENT_21,          PM_TIME_WARNING,       PM_EVENT_23,       PM_EVENT_24,        PM_EVENT_25,
    PM_EVENT_26,          PM_EVENT_27,           PM_SHOW_BLANK,     PM_HIDE_BLANK,      PM_GET_TEXT_ITEM,
    PM_GET_LETTER_TEXT,   PM_EVENT_2C,           PM_CALL_EVENT_2D,  PM_GET_AUX_VALUE,   PM_CAN_ARCHIVE,
    PM_CAN_ANNUL,         PM_CAN_DEFER,          PM_ARCHIVE,        PM_ANNUL,           PM_DEFER,
    PM_INT_LIST,          PM_GET_AUX_CODE,       PM_CAN_USE_CALL};

const std::vector<int> kWindowMessages = {PM_SHOW_BLANK_RECORD, PM_HIDE_FORM, PM_GET_FORM_ORIGIN,
                                          PM_DESCRIBE_BLANK_DATA};

// Host requests spread over several high words, from 0 to 5, so they are checked for repeats but
// not against a single range.
const std::vector<int> kHostRequests = {
    HR_FORWARD_KEY, HR_GET_RAISE_LOCK, HR_GET_CURRENT_SESSION, HR_GET_CHANNEL_INFO, HR_GET_HOST_VALUE,
    HR_FORM_SHOWN, HR_FORM_HIDDEN, HR_BLANK_PAYMENT_CODE, HR_BLANK_VALUE,
    HR_SESSION_RELEASE, HR_SESSION_GET_CALL, HR_SESSION_TAKE_CALL, HR_SESSION_BEGIN, HR_SESSION_END,
    HR_SESSION_TO_OPEN_QUEUE, HR_SESSION_ATTACH_CALL, HR_GET_NUMBER_CHANNELS, HR_SESSION_GET_ACTIVE_CALL,
    HR_CALL_GET_CODE, HR_CALL_GET_STATE, HR_CALL_GET_KIND, HR_CALL_GET_LETTER, HR_CALL_GET_VALUE_0B,
    HR_CALL_GET_TIME, HR_CALL_GET_CHANNEL, HR_CALL_GET_NUMBER, HR_CALL_GET_VALUE_13, HR_CALL_SET_VALUE_14,
    HR_CALL_GET_DIAL_ENTRY, HR_CALL_SET_DIAL_ENTRY, HR_CALL_SET_VALUE_18, HR_CALL_GET_FLAG,
    HR_CALL_NOTIFY_STATE, HR_CALL_SET_VALUE_1D, HR_CALL_STOP, HR_CALL_RELEASE, HR_CALL_GET_TEXT,
    HR_CALL_GET_VALUE_23, HR_CALL_GET_CALLER_NUMBER, HR_CALL_GET_COUNTERS, HR_CALL_GET_INFO,
    HR_GET_ORDER_NUMBER, HR_GET_ORDER_TIME, HR_SAVE_BLANK, HR_GET_BLANK_DATA, HR_SET_DISPLAY_TEXT,
    HR_GET_BLANK_CALL, HR_GET_BLANK_CONN, HR_ARCHIVE_BLANK, HR_ANNUL_BLANK, HR_DEFER_BLANK,
    HR_DUPLICATE_BLANK, HR_EXECUTE_BLANK, HR_GET_TARIFF_ERROR, HR_GET_INPUT_ZONE_ID, HR_GET_LOCAL_NUMBER,
    HR_GET_BLANK_STAMP, HR_GET_TARIFF_KEY, HR_CONN_GET_STATE, HR_CONN_SET_TIME_WARNING, HR_CONN_RELEASE,
    HR_TARIFF_REQUEST, HR_GET_TARIFF_ERROR_TEXT};

// TR_SERVICES_PRICE is the one entry here without a pinned number above; the distinctness test
// still covers it.
const std::vector<int> kTariffSubRequests = {
    TR_IDENTIFY, TR_ACCOUNT_ACCESS, TR_ACCOUNT_INFO, TR_CONVERT_NUMBER, TR_OPEN_SERVICE, TR_SERVICES_PRICE,
    TR_START_SERVICE, TR_RATE_SERVICE, TR_CLOSE_SERVICE, TR_NOTE_CATALOGUE, TR_QUERY_LIMIT, TR_CALL_PRICE,
    TR_BATCH_QUERY, TR_LIST_CURRENCIES, TR_GET_NUMBER_KIND, TR_LIST_INPUT_ZONES};

// The range bits of a code must match the group it is listed in, so a message given a number from
// another group's range fails here with its code printed.
TEST(PluginCodes, EveryMessageLiesInTheRangeItsHandlerServes) {
    for (int code : kSystemMessages) EXPECT_EQ(RangeOf(code), std::uint32_t(PM_RANGE_SYSTEM)) << code;
    for (int code : kBlankMessages) EXPECT_EQ(RangeOf(code), std::uint32_t(PM_RANGE_BLANK)) << code;
    for (int code : kWindowMessages) EXPECT_EQ(RangeOf(code), std::uint32_t(PM_RANGE_WINDOW)) << code;
}

TEST(PluginCodes, NegativeCodesFallOutsideEveryHandledRange) {
    // Each value tries the mask's upper bits. 0x80030001 is PM_GET_BLANK_DATA with the sign bit
    // set, and 0xFFFF0001 has the low word of PM_DESTROY_OBJECT; a mask that ignored the top bits
    // would take the first for a blank message. -1 has every bit set.
    for (int code : {-1, int(0x80030001u), int(0xFFFF0001u)}) {
        EXPECT_NE(RangeOf(code), std::uint32_t(PM_RANGE_SYSTEM)) << code;
        EXPECT_NE(RangeOf(code), std::uint32_t(PM_RANGE_BLANK)) << code;
        EXPECT_NE(RangeOf(code), std::uint32_t(PM_RANGE_WINDOW)) << code;
    }
}

TEST(PluginCodes, CodesOfOneDirectionAreDistinct) {
    // The three message groups are joined before the check because they share one number space.
    // Host requests, sub-requests and result codes are each checked apart, since numbers may
    // repeat between families.
    std::vector<int> messages = kSystemMessages;
    messages.insert(messages.end(), kBlankMessages.begin(), kBlankMessages.end());
    messages.insert(messages.end(), kWindowMessages.begin(), kWindowMessages.end());
    EXPECT_TRUE(AllDistinct(messages));
    EXPECT_TRUE(AllDistinct(kHostRequests));
    EXPECT_TRUE(AllDistinct(kTariffSubRequests));
    EXPECT_TRUE(AllDistinct({RC_OK, RC_ERROR, RC_BAD_RECORD, RC_UNKNOWN_CODE, RC_NO_OBJECT, RC_UNKNOWN_PROPERTY,
                             RC_RECORD_TOO_SMALL, RC_NO_HOST, RC_SHOW_FAILED, RC_HIDE_FAILED, RC_CREATE_FAILED}));
}

TEST(PluginCodes, DialogButtonsAreSingleBitsInLayoutOrder) {
    // The order of this array is the expectation itself: the index of a button is its bit.
    // DLG_BTN_OK at index 2 must be 4, and DLG_BTN_HELP at index 10 must be 1024. Moving an entry
    // changes what is tested.
    const int buttons[] = {DLG_BTN_YES,   DLG_BTN_NO,     DLG_BTN_OK,  DLG_BTN_CANCEL,    DLG_BTN_ABORT,     DLG_BTN_RETRY,
                           DLG_BTN_IGNORE, DLG_BTN_ALL,   DLG_BTN_NO_TO_ALL, DLG_BTN_YES_TO_ALL, DLG_BTN_HELP};
    for (int bit = 0; bit < int(std::size(buttons)); ++bit) EXPECT_EQ(buttons[bit], 1 << bit) << bit;
}

}  // namespace
