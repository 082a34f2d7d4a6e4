/*
 * Registers on a test host the handlers that answer the plug-in's requests. Handlers that depend
 * on the exchange's members read them when the request arrives, so a test can change an answer
 * between two calls without installing again. An exchange request ends in true or false, a tariff
 * sub-request in a TariffReply, and values go into the caller's record at fixed byte offsets. Two
 * requests also change the members: setting a call's dial entry, and opening a service, which uses
 * up an id.
 */
#include "tests/host/scripted_exchange.h"

#include <initializer_list>

namespace pt::testing {

namespace {

// The second field is 0 on success and 1 for any refusal: Status(0) gives {0, 0}, Status(7) gives
// {7, 1}.
TariffReply Status(std::int32_t status) { return TariffReply{status, status == 0 ? 0 : 1}; }

// Writes the item count at 32 and the items from 56 on, `item_size` bytes apart, each with its id
// at +4 and its name at +8. For currencies (45 bytes each) the second item starts at 101, with its
// id at 105 and its name at 109. An empty list writes only the count 0.
void FillList(const base::RecordView& r, std::size_t item_size, std::size_t name_capacity,
              const std::vector<std::pair<std::int32_t, std::string>>& items) {
    r.SetI32(32, std::int32_t(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t item = 56 + i * item_size;
        r.SetI32(item + 4, items[i].first);
        r.WriteChars(item + 8, name_capacity, items[i].second);
    }
}

}  // namespace

void ScriptedExchange::InstallOn(TestHost& host) {
    InstallCalls(host);
    InstallBlankRequests(host);
    InstallHostValues(host);
    InstallAccountTariff(host);
    InstallServiceTariff(host);
    InstallLookups(host);
}

// Finds the call by handle and ignores `present`, so a call the blank no longer names can still be
// asked about. A call with `answers` false counts as unknown, which makes the handler return
// false. A is tested first, so it wins if both carry the same handle, as they do with the default
// 0.
FakeCall* ScriptedExchange::CallOf(pt_handle handle) {
    if (handle == call_a.handle && call_a.answers) return &call_a;
    if (handle == call_b.handle && call_b.answers) return &call_b;
    return nullptr;
}

void ScriptedExchange::InstallCalls(TestHost& host) {
    // Wraps a writer in the lookup every call request needs; an unknown call is answered false
    // before the record is touched. `write` is captured by value because the handler runs after
    // this function has returned, while `host` is used only during installation.
    const auto on_call = [this, &host](std::int32_t code, auto write) {
        host.On(code, [this, write](pt_handle handle, const base::RecordView& r) {
            FakeCall* call = CallOf(handle);
            if (!call) return false;
            write(*call, r);
            return true;
        });
    };
    // Single values start at offset 9, straight after the Size (0), the error code (4) and the
    // done byte (8).
    on_call(HR_CALL_GET_CODE, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.code); });
    on_call(HR_CALL_GET_STATE, [](FakeCall& c, const base::RecordView& r) { r.SetU8(9, c.state); });
    on_call(HR_CALL_GET_KIND, [](FakeCall& c, const base::RecordView& r) { r.SetU8(9, c.kind); });
    // FakeCall holds no letter, so it is told from which of the two members was found.
    on_call(HR_CALL_GET_LETTER, [this](FakeCall& c, const base::RecordView& r) {
        r.SetU8(9, &c == &call_a ? 'A' : 'B');
    });
    on_call(HR_CALL_GET_VALUE_0B, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value0B); });
    on_call(HR_CALL_GET_TIME, [](FakeCall& c, const base::RecordView& r) { r.SetF64(9, c.time); });
    on_call(HR_CALL_GET_CHANNEL, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.channel); });
    // Call texts go to 13, not 9, and the bytes from 9 to 12 are left as they came. The capacity
    // of 129 counts the terminating zero.
    on_call(HR_CALL_GET_NUMBER, [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.number); });
    on_call(HR_CALL_GET_VALUE_13, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value13); });
    on_call(HR_CALL_GET_FLAG, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.flag ? 1 : 0); });
    on_call(HR_CALL_GET_TEXT, [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.text); });
    on_call(HR_CALL_GET_VALUE_23, [](FakeCall& c, const base::RecordView& r) { r.SetI32(9, c.value23); });
    on_call(HR_CALL_GET_CALLER_NUMBER,
            [](FakeCall& c, const base::RecordView& r) { r.WriteChars(13, 129, c.caller_number); });
    // Two 32-bit counters, then two 64-bit ones, packed without gaps: 9, 13, 17 and 25, ending
    // before 33.
    on_call(HR_CALL_GET_COUNTERS, [](FakeCall& c, const base::RecordView& r) {
        r.SetI32(9, c.counters.C1);
        r.SetI32(13, c.counters.C2);
        r.SetI64(17, c.counters.C3);
        r.SetI64(25, c.counters.C4);
    });
    // Byte 9 is inverted: 0 means an entry follows at 10, 1 means there is none, and then nothing
    // is written from 10 on.
    on_call(HR_CALL_GET_DIAL_ENTRY, [](FakeCall& c, const base::RecordView& r) {
        r.SetU8(9, c.dial_entry ? 0 : 1);
        if (c.dial_entry) c.dial_entry->WriteTo(r, 10);
    });
    // Uses the same inverted byte as the get request: nonzero clears the entry, 0 stores the one
    // read from 10, which a later get then returns.
    on_call(HR_CALL_SET_DIAL_ENTRY, [](FakeCall& c, const base::RecordView& r) {
        if (r.U8(9) != 0) {
            c.dial_entry.reset();
            return;
        }
        plugin::tDialAddress entry;
        entry.ReadFrom(r, 10);
        c.dial_entry = entry;
    });
    // These are acknowledged for a known call and change nothing. A stop or release leaves `state`
    // as it was, so a test that needs a new state sets it itself.
    for (std::int32_t code : std::initializer_list<std::int32_t>{HR_CALL_SET_VALUE_14, HR_CALL_SET_VALUE_18,
                                                                 HR_CALL_NOTIFY_STATE, HR_CALL_SET_VALUE_1D,
                                                                 HR_CALL_STOP, HR_CALL_RELEASE})
        on_call(code, [](FakeCall&, const base::RecordView&) {});
}

void ScriptedExchange::InstallBlankRequests(TestHost& host) {
    // Only the letter at 9 and `present` decide here; `answers` is not looked at. A call can
    // therefore be handed out by handle and then refuse each request made about it.
    host.On(HR_GET_BLANK_CALL, [this](pt_handle, const base::RecordView& r) {
        const char letter = char(r.U8(9));
        const FakeCall* call = letter == 'A' ? &call_a : letter == 'B' ? &call_b : nullptr;
        if (!call || !call->present) return false;
        r.SetU32(10, call->handle);
        return true;
    });
    // The handle is given whenever a state is set, even with `connection_answers` false, so a test
    // can play a connection that exists but does not reply to the state request below.
    host.On(HR_GET_BLANK_CONN, [this](pt_handle, const base::RecordView& r) {
        if (!connection_state) return false;
        r.SetU32(9, kConnection);
        return true;
    });
    host.On(HR_CONN_GET_STATE, [this](pt_handle, const base::RecordView& r) {
        if (!connection_state || !connection_answers) return false;
        r.SetI32(9, *connection_state);
        return true;
    });
    host.Answer(HR_CONN_SET_TIME_WARNING, true);
    host.Answer(HR_CONN_RELEASE, true);
    // The host's key of its blank; a blank without a host counterpart has none.
    host.On(HR_GET_TARIFF_KEY, [this](pt_handle handle, const base::RecordView& r) {
        if (handle != kHostHandle || !host_tariff_key) return false;
        // With the default key this writes 0x0000000300012345: the id 0x00012345 in the low half,
        // the base 3 in the high half.
        r.SetI64(13, *host_tariff_key);
        return true;
    });
    host.On(HR_GET_LOCAL_NUMBER, [this](pt_handle, const base::RecordView& r) {
        r.WriteChars(13, 65, local_number);
        return true;
    });
    host.On(HR_GET_INPUT_ZONE_ID, [this](pt_handle, const base::RecordView& r) {
        if (!input_zone) return false;
        r.SetI32(9, *input_zone);
        return true;
    });
    // The error code and text are not derived from any refused status. A test that sets a status
    // and checks the reported error sets these members as well.
    host.On(HR_GET_TARIFF_ERROR, [this](pt_handle, const base::RecordView& r) {
        r.SetI32(9, tariff.error_code);
        return true;
    });
    host.On(HR_GET_TARIFF_ERROR_TEXT, [this](pt_handle, const base::RecordView& r) {
        r.WriteChars(17, 1025, tariff.error_text);
        return true;
    });
    for (std::int32_t code : std::initializer_list<std::int32_t>{HR_SET_DISPLAY_TEXT, HR_EXECUTE_BLANK,
                                                                 HR_ARCHIVE_BLANK, HR_ANNUL_BLANK, HR_SAVE_BLANK,
                                                                 HR_FORM_SHOWN, HR_FORM_HIDDEN})
        host.Answer(code, true);
    for (std::int32_t code : std::initializer_list<std::int32_t>{HR_SESSION_TAKE_CALL, HR_SESSION_ATTACH_CALL,
                                                                 HR_SESSION_BEGIN, HR_SESSION_END, HR_SESSION_RELEASE,
                                                                 HR_BLANK_PAYMENT_CODE, HR_BLANK_VALUE})
        host.Answer(code, true);
}

void ScriptedExchange::InstallHostValues(TestHost& host) {
    // The id is read at 9 and the value written at 17. A missing id is answered false, which keeps
    // it distinct from a stored 0.
    host.On(HR_GET_HOST_VALUE, [this](pt_handle, const base::RecordView& r) {
        const auto found = host_values.find(r.I32(9));
        if (found == host_values.end()) return false;
        r.SetI32(17, found->second);
        return true;
    });
    host.On(HR_GET_CHANNEL_INFO, [this](pt_handle, const base::RecordView& r) {
        // The key is the pair of channel (9) and item (13); both must match an entry.
        const auto found = channel_info.find({r.I32(9), r.I32(13)});
        if (found == channel_info.end()) return false;
        r.WriteChars(21, 32768, found->second);
        return true;
    });
}

void ScriptedExchange::InstallAccountTariff(TestHost& host) {
    host.OnTariff(TR_ACCOUNT_ACCESS, [this](const base::RecordView&) { return Status(tariff.access_status); });
    // A refusal returns before any field is written. The balance counts ten-thousandths, so
    // 1234500 is 123.45. The last-service fields are filled even when the flag at 68 is 0, so a
    // reader has to test that flag first.
    host.OnTariff(TR_ACCOUNT_INFO, [this](const base::RecordView& r) {
        if (tariff.account_status != 0) return Status(tariff.account_status);
        r.SetI64(52, tariff.balance);
        r.SetI32(60, tariff.currency_id);
        r.SetI32(64, tariff.account_type);
        r.SetU8(68, tariff.has_last_service ? 1 : 0);
        r.SetI32(73, tariff.last_service_type);
        r.SetF64(77, tariff.last_service_time);
        r.SetI64(85, tariff.last_service_payment);
        r.SetI32(93, tariff.last_service_currency);
        return Status(0);
    });
    host.OnTariff(TR_IDENTIFY, [this](const base::RecordView& r) {
        if (tariff.identify_status != 0) return Status(tariff.identify_status);
        r.SetI32(182, tariff.identify_zone);
        r.WriteChars(190, 65, tariff.identify_number);
        return Status(0);
    });
    host.OnTariff(TR_NOTE_CATALOGUE, [this](const base::RecordView& r) {
        if (tariff.catalogue_status != 0) return Status(tariff.catalogue_status);
        r.SetI32(52, std::int32_t(tariff.catalogue.size()));
        for (std::size_t i = 0; i < tariff.catalogue.size(); ++i) {
            // Notes are 76 bytes apart from 60 on: the second starts at 136, with its group at
            // 140, its code at 144 and its descriptor at 160.
            const std::size_t item = 60 + i * 76;
            r.SetU16(item + 4, tariff.catalogue[i].group);
            r.WriteChars(item + 8, 12, tariff.catalogue[i].code);
            r.WriteChars(item + 24, 48, tariff.catalogue[i].descriptor);
        }
        return Status(0);
    });
}

void ScriptedExchange::InstallServiceTariff(TestHost& host) {
    host.OnTariff(TR_OPEN_SERVICE, [this](const base::RecordView& r) {
        if (tariff.open_status != 0) return Status(tariff.open_status);
        // The id advances only on success, since a refusal has already returned: the first open
        // gets 501, the next 502.
        r.SetI32(1166, tariff.next_service_id++);
        r.SetI32(1170, tariff.rate_interval);
        r.SetI32(1182, tariff.open_allowance);
        return Status(0);
    });
    // The allowance sits at a different offset in each service request: 1182 when opening, 1186
    // when starting, 1118 when rating.
    host.OnTariff(TR_START_SERVICE, [this](const base::RecordView& r) {
        if (tariff.start_status != 0) return Status(tariff.start_status);
        r.SetI32(1186, tariff.start_allowance);
        return Status(0);
    });
    host.OnTariff(TR_RATE_SERVICE, [this](const base::RecordView& r) {
        if (tariff.rate_status != 0) return Status(tariff.rate_status);
        r.SetI32(1118, tariff.rate_allowance);
        return Status(0);
    });
    // Closing and the services price carry nothing back but their status.
    host.OnTariff(TR_CLOSE_SERVICE, [this](const base::RecordView&) { return Status(tariff.close_status); });
    host.OnTariff(TR_SERVICES_PRICE, [this](const base::RecordView&) { return Status(tariff.services_price_status); });
    host.OnTariff(TR_CALL_PRICE, [this](const base::RecordView& r) {
        if (tariff.call_price_status != 0) return Status(tariff.call_price_status);
        r.SetI64(1198, tariff.call_price);
        return Status(0);
    });
}

void ScriptedExchange::InstallLookups(TestHost& host) {
    // The number asked about is not examined; the same four prefixes go out each time. They lie 69
    // bytes apart, and form 2 comes before form 1, so the order of these lines does not follow the
    // member names.
    host.OnTariff(TR_CONVERT_NUMBER, [this](const base::RecordView& r) {
        if (tariff.convert_status != 0) return Status(tariff.convert_status);
        r.WriteChars(125, 65, tariff.convert_prefix);
        r.WriteChars(194, 65, tariff.form2_prefix);
        r.WriteChars(263, 65, tariff.form1_prefix);
        r.WriteChars(332, 65, tariff.form3_prefix);
        return Status(0);
    });
    host.OnTariff(TR_GET_NUMBER_KIND, [this](const base::RecordView& r) {
        if (tariff.number_kind_status != 0) return Status(tariff.number_kind_status);
        r.SetI32(117, tariff.number_kind);
        return Status(0);
    });
    // `list_status` is shared with the input zones below, so setting it refuses both lists.
    host.OnTariff(TR_LIST_CURRENCIES, [this](const base::RecordView& r) {
        if (tariff.list_status != 0) return Status(tariff.list_status);
        FillList(r, 45, 33, tariff.currencies);
        return Status(0);
    });
    host.OnTariff(TR_LIST_INPUT_ZONES, [this](const base::RecordView& r) {
        if (tariff.list_status != 0) return Status(tariff.list_status);
        // Zone items are 269 bytes to hold a 257-byte name: the second starts at 325, with its id
        // at 329 and its name at 333.
        FillList(r, 269, 257, tariff.zones);
        return Status(0);
    });
}

}  // namespace pt::testing
