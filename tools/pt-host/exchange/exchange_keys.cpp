// The exchange's state by dotted key, as text in UTF-8: what a scenario sets and expects.
// Each key resolves to a small accessor over one field; families of keys (calls, channels,
// host values, prices, notes, lists, blanks, services) take their number or code from the
// key itself. Keys() lists every key of a fresh exchange with its default.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "src/base/comma_list.h"
#include "src/base/date_time.h"
#include "src/base/win1251.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/exchange/exchange_state.h"

namespace pt::host {

namespace {

// Turns a dotted key into a pair of closures that read and write one piece of the exchange's state
// as text. Set and Get both go through Resolve, which tries the fixed keys first, then splits the
// key and hands its parts to the function for that family. The closures hold references into the
// state, so an accessor is used at once and never kept. Set may create a missing family member and
// puts the earlier state back if the value is refused, while Get must not create anything.
// KeyNames lists the names separately and has to stay in step with the resolvers.
struct Accessor {
    std::function<std::string()> get;
    std::function<bool(std::string_view, std::string&)> set;  // empty: read-only
};

// Accepts decimal or 0x-prefixed text and only if all of it is consumed: "0x0B01" gives 2817,
// while "12x", " 12" and "+12" fail. The type of out sets the range, so "256" fails for an 8-bit
// field. With trailing characters out may already be changed when false is returned, so callers
// parse into a local and copy it on success.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
    int base = 10;
    // The length test leaves a bare "0x" to the decimal parse, which stops at the x and so fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "1000.00", "-3.5": 1/10000 units; at most four decimals.
bool ParseMoney(std::string_view text, std::int64_t& out) {
    // The sign is taken off first and applied to the final sum; read as part of the whole number,
    // the minus of "-0.50" would be lost, since -0 is 0.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    std::int64_t units = 0;
    // The cap on whole units keeps the product by 10000 at no more than 9e18, below the 64-bit
    // limit of about 9.22e18, with room for the fraction. A whole part is required, so ".5" is
    // refused, while "12." passes with an empty fraction.
    if (whole.empty() || fraction.size() > 4 || !ParseInteger(whole, units) || units > 900'000'000'000'000LL)
        return false;
    std::int64_t part = 0;
    if (!fraction.empty() && !ParseInteger(fraction, part)) return false;
    // Scales the decimals to four places: "3.5" has part 5, multiplied by ten three times to 5000,
    // so the amount is 30000 + 5000 = 35000. "12.05" gives 5, then 500, and so 120500.
    for (std::size_t i = fraction.size(); i < 4; ++i) part *= 10;
    out = (units * 10000 + part) * (negative ? -1 : 1);
    return true;
}

// Shows two decimals when they are exact and four otherwise: 15000 becomes "1.50" and 12345
// becomes "1.2345". The sign is printed apart from the digits, so -5000 comes out as "-0.50"
// although its whole part is zero.
std::string FormatMoney(std::int64_t value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit in a signed one.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    char text[48];
    const unsigned fraction = unsigned(magnitude % 10000);
    if (fraction % 100 == 0)
        std::snprintf(text, sizeof text, "%s%llu.%02u", negative ? "-" : "", (unsigned long long)(magnitude / 10000),
                      fraction / 100);
    else
        std::snprintf(text, sizeof text, "%s%llu.%04u", negative ? "-" : "", (unsigned long long)(magnitude / 10000),
                      fraction);
    return text;
}

// "YYYY-MM-DD hh:mm:ss"
bool ParseDateTime(std::string_view text, double& out) {
    base::DateTimeParts p;
    // The length and separators are checked before any field is cut, so the fixed offsets below
    // stay inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    const auto field = [&](std::size_t at, std::size_t n, int& v) { return ParseInteger(text.substr(at, n), v); };
    if (!field(0, 4, p.year) || !field(5, 2, p.month) || !field(8, 2, p.day) || !field(11, 2, p.hour) ||
        !field(14, 2, p.minute) || !field(17, 2, p.second))
        return false;
    // Up to here only the layout and the numbers are checked; whether the parts make a date is
    // TryEncodeDateTime's answer.
    return base::TryEncodeDateTime(p, out);
}

// A value that cannot be decoded shows as "0", which ParseDateTime will not take back because it
// is not 19 characters long.
std::string FormatDateTime(double value) {
    base::DateTimeParts p;
    if (!base::TryDecodeDateTime(value, p)) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

// Returns false so that a setter can store its message and refuse the value in a single return
// statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Serves integer fields of different widths. The value is parsed into a local of the field's own
// type, so text that is malformed or out of range for that type leaves the field alone. The field
// is captured by reference and must outlive the accessor.
template <typename T>
Accessor IntegerField(T& field) {
    return {[&field] { return std::to_string(field); },
            [&field](std::string_view v, std::string& e) {
                T parsed{};
                if (!ParseInteger(v, parsed)) return Fail(e, "not a whole number: " + std::string(v));
                field = parsed;
                return true;
            }};
}

// Takes "1", "true", "0" or "false" in exactly this spelling and shows "1" or "0", so a value set
// as "true" reads back as "1".
Accessor BoolField(bool& field) {
    return {[&field] { return std::string(field ? "1" : "0"); },
            [&field](std::string_view v, std::string& e) {
                if (v == "1" || v == "true") field = true;
                else if (v == "0" || v == "false") field = false;
                else return Fail(e, "not a boolean: " + std::string(v));
                return true;
            }};
}

// A text kept in Windows-1251, given and shown in UTF-8.
Accessor TextField(std::string& field) {
    // Unlike the numeric setters, this one refuses nothing, which is why its error argument has no
    // name.
    return {[&field] { return base::Cp1251ToUtf8(field); },
            [&field](std::string_view v, std::string&) {
                field = base::Utf8ToCp1251(v);
                return true;
            }};
}

// The field stays in 1/10000 units and only the text has a decimal point; setting "12.50" stores
// 125000.
Accessor MoneyField(std::int64_t& field) {
    return {[&field] { return FormatMoney(field); },
            [&field](std::string_view v, std::string& e) {
                std::int64_t parsed = 0;
                if (!ParseMoney(v, parsed)) return Fail(e, "not an amount like 12.50: " + std::string(v));
                field = parsed;
                return true;
            }};
}

// An integer the host may not answer at all ("none").
Accessor OptionalField(std::optional<std::int32_t>& field) {
    return {[&field] { return field ? std::to_string(*field) : std::string("none"); },
            [&field](std::string_view v, std::string& e) {
                std::int32_t parsed = 0;
                // "none" empties the optional, which is a different state from holding 0.
                if (v == "none") field.reset();
                else if (ParseInteger(v, parsed)) field = parsed;
                else return Fail(e, "not a whole number or none: " + std::string(v));
                return true;
            }};
}

// An integer with names for its values; any other number is taken as it is, as the tariff
// subsystem may answer values the names do not cover.
Accessor NamedField(std::int32_t& field, std::vector<std::string> names) {
    // Both closures keep their own copy of the names, because the parameter is gone once this
    // function returns.
    return {[&field, names] {
                // The test for a negative value comes before the conversion to size_t, which would
                // turn it into a huge index. Values without a name are shown as plain numbers, so
                // they can be set again as shown.
                return field >= 0 && std::size_t(field) < names.size() ? names[std::size_t(field)] : std::to_string(field);
            },
            [&field, names](std::string_view v, std::string& e) {
                // A name's position is its value: in the list "debit", "credit", "unlimited", the
                // text "credit" stores 1.
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (v == names[i]) {
                        field = std::int32_t(i);
                        return true;
                    }
                std::int32_t number = 0;
                if (ParseInteger(v, number)) {
                    field = number;
                    return true;
                }
                return Fail(e, "not one of " + base::WriteCommaList(names) + " or a number: " + std::string(v));
            }};
}

// Leaves the setter empty, which Set looks for in order to report a read-only key instead of an
// unknown one.
Accessor ReadOnly(std::function<std::string()> get) { return {std::move(get), {}}; }

// Keeps empty parts, so "a..b" gives three and an empty key gives one empty string. The result
// therefore has at least one element, which Resolve relies on when it takes the front.
std::vector<std::string> Split(std::string_view key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        // For the last part dot is npos and the length becomes a very large number; substr cuts it
        // to the end of the key.
        parts.emplace_back(key.substr(start, dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// Resolves the part of a key after "call_a." or "call_b.". The call must be the one inside the
// state, not a copy, since the accessors refer to its fields. A field added here also needs its
// name in kCallKeys to be listed by Keys().
std::optional<Accessor> CallKey(ExchangeState& s, CallState& c, const std::string& name) {
    (void)s;
    // Read-only because CallArrives gives out the handles from its own counters, and requests find
    // their call by comparing handles.
    if (name == "handle") return ReadOnly([&c] { return std::to_string(c.handle); });
    // While this is off, CallHandle reports 0 and CallAnswered and CallCleared do nothing. Setting
    // it does not give the call a handle.
    if (name == "present") return BoolField(c.present);
    if (name == "state") return IntegerField(c.state);
    if (name == "code") return IntegerField(c.code);
    // The code a call will end with: CallCleared copies it over "code", so it has to be set before
    // the call is cleared.
    if (name == "clear_code") return IntegerField(c.clear_code);
    if (name == "kind") return IntegerField(c.kind);
    if (name == "flag") return BoolField(c.flag);
    if (name == "channel") return IntegerField(c.channel);
    if (name == "number") return TextField(c.number);
    // For call A, CallArrives fills this from the arriving number only if it is empty, so a caller
    // number set beforehand is kept.
    if (name == "caller_number") return TextField(c.caller_number);
    if (name == "text") return TextField(c.text);
    if (name == "info") return TextField(c.info);
    if (name == "value_0b") return IntegerField(c.value0B);
    if (name == "value_13") return IntegerField(c.value13);
    if (name == "value_14") return IntegerField(c.value14);
    if (name == "value_18") return IntegerField(c.value18);
    if (name == "value_1d") return IntegerField(c.value1D);
    if (name == "value_23") return IntegerField(c.value23);
    if (name == "taken") return BoolField(c.taken);
    // The counts of stops, releases and state notices go back to zero at the next CallArrives, so
    // they describe the current call only.
    if (name == "stops") return IntegerField(c.stops);
    if (name == "releases") return IntegerField(c.releases);
    if (name == "has_dial_entry") return ReadOnly([&c] { return std::string(c.dial_entry ? "1" : "0"); });
    if (name == "state_notices") return IntegerField(c.state_notices);
    if (name == "counter1") return IntegerField(c.counter1);
    if (name == "counter2") return IntegerField(c.counter2);
    if (name == "counter3") return IntegerField(c.counter3);
    if (name == "counter4") return IntegerField(c.counter4);
    return std::nullopt;
}

// The names KeyNames lists for each call, in the order shown. Each one must resolve in CallKey, or
// Keys() would report it with an empty default.
const std::vector<std::string> kCallKeys{"handle", "present", "state", "code", "clear_code", "kind", "flag",
                                         "channel", "number", "caller_number", "text", "info", "value_0b",
                                         "value_13", "value_14", "value_18", "value_1d", "value_23", "taken",
                                         "stops", "releases", "has_dial_entry", "state_notices", "counter1",
                                         "counter2", "counter3", "counter4"};

// Handles "channel.<number>.<item>". With creating set, a number not yet known gets a new channel,
// so a scenario can add one by setting any of its items.
std::optional<Accessor> ChannelKey(ExchangeState& s, const std::vector<std::string>& p, bool creating) {
    std::int32_t number = 0;
    if (p.size() != 3 || !ParseInteger(p[1], number)) return std::nullopt;
    // Needed for Get: the indexing on the next line would otherwise add an empty channel just
    // because someone asked about it.
    if (!creating && !s.channels.count(number)) return std::nullopt;
    // The channel is made before the item name is checked, so "channel.20.other" leaves an empty
    // channel 20 behind until Set restores the earlier state.
    ChannelInfo& c = s.channels[number];
    if (p[2] == "name") return TextField(c.name);
    if (p[2] == "line_type") return TextField(c.line_type);
    if (p[2] == "direction") return TextField(c.direction);
    if (p[2] == "route") return TextField(c.route);
    return std::nullopt;
}

// Needs no creating flag, because resolving the key does not touch the map. The closures capture
// the map and the id instead of a value, as the entry may be absent: Get then answers "none", and
// setting "none" erases the entry.
std::optional<Accessor> HostValueKey(ExchangeState& s, const std::vector<std::string>& p) {
    std::int32_t id = 0;
    if (p.size() != 2 || !ParseInteger(p[1], id)) return std::nullopt;
    auto& values = s.host_values;
    return Accessor{[&values, id] {
                        const auto found = values.find(id);
                        return found == values.end() ? std::string("none") : std::to_string(found->second);
                    },
                    [&values, id](std::string_view v, std::string& e) {
                        std::int32_t parsed = 0;
                        if (v == "none") values.erase(id);
                        else if (ParseInteger(v, parsed)) values[id] = parsed;
                        else return Fail(e, "not a whole number or none: " + std::string(v));
                        return true;
                    }};
}

// "price.12" is the called side's price for service type 12 and "price.12.caller" the caller's.
// The two sides are separate maps, so setting one for a new type does not create the other.
std::optional<Accessor> PriceKey(Tariff& t, const std::vector<std::string>& p, bool creating) {
    std::int32_t type = 0;
    if (p.size() < 2 || p.size() > 3 || !ParseInteger(p[1], type)) return std::nullopt;
    if (p.size() == 3 && p[2] != "caller") return std::nullopt;
    auto& prices = p.size() == 3 ? t.caller_price : t.called_price;
    if (!creating && !prices.count(type)) return std::nullopt;
    // Under Set a type not yet held starts at price 0 here and then receives the parsed amount.
    return MoneyField(prices[type]);
}

std::optional<Accessor> NoteKey(Tariff& t, const std::vector<std::string>& p, bool creating) {
    // A note code must have between 1 and 12 characters.
    if (p.size() != 3 || p[1].empty() || p[1].size() > 12) return std::nullopt;
    if (!creating && !t.notes.count(p[1])) return std::nullopt;
    // The item name is checked before the note is looked up by index, so a misspelt item does not
    // create a note.
    if (p[2] != "group" && p[2] != "text" && p[2] != "price") return std::nullopt;
    Note& note = t.notes[p[1]];
    if (p[2] == "group") return IntegerField(note.group);
    if (p[2] == "text") return TextField(note.descriptor);
    return MoneyField(note.price);
}

// Shared by currencies, zones and the tariff error texts, which are all maps from a number to a
// text. The id is always read from the second part of the key, and the first part is not looked
// at.
std::optional<Accessor> NamedListKey(std::map<std::int32_t, std::string>& list, const std::vector<std::string>& p,
                                     bool creating) {
    std::int32_t id = 0;
    if (p.size() != 2 || !ParseInteger(p[1], id)) return std::nullopt;
    if (!creating && !list.count(id)) return std::nullopt;
    return TextField(list[id]);
}

// "number_kind.<prefix>" = "kind,text"; the prefix "*" stands for every number.
std::optional<Accessor> NumberKindKey(Tariff& t, const std::vector<std::string>& p, bool creating) {
    // The "*" spelling is translated here and back again in KeyNames, since the stored prefix for
    // every number is the empty string.
    if (p.size() != 2) return std::nullopt;
    const std::string prefix = p[1] == "*" ? std::string() : p[1];
    if (!creating && !t.number_kinds.count(prefix)) return std::nullopt;
    auto& kinds = t.number_kinds;
    return Accessor{[&kinds, prefix] {
                        // Indexing cannot add an entry when reading, because Get resolves with
                        // creating off and the check above has already found the prefix.
                        const auto& kind = kinds[prefix];
                        return std::to_string(kind.first) + "," + base::Cp1251ToUtf8(kind.second);
                    },
                    [&kinds, prefix](std::string_view v, std::string& e) {
                        // Only the first comma separates, so the text may contain more of them:
                        // "2,a,b" is kind 2 with the text "a,b".
                        const std::size_t comma = v.find(',');
                        std::int32_t kind = 0;
                        if (comma == std::string_view::npos || !ParseInteger(v.substr(0, comma), kind))
                            return Fail(e, "not kind,text: " + std::string(v));
                        kinds[prefix] = {kind, base::Utf8ToCp1251(v.substr(comma + 1))};
                        return true;
                    }};
}

// "convert.<prefix>" = "form1,form2,form3".
std::optional<Accessor> ConvertKey(Tariff& t, const std::vector<std::string>& p, bool creating) {
    if (p.size() != 2 || p[1].empty()) return std::nullopt;
    if (!creating && !t.conversions.count(p[1])) return std::nullopt;
    // Under Set a new prefix gets an entry at once, and the setter then fills its three forms.
    auto& forms = t.conversions[p[1]];
    return Accessor{[&forms] { return base::WriteCommaList({forms[0], forms[1], forms[2]}); },
                    [&forms](std::string_view v, std::string& e) {
                        const std::vector<std::string> items = base::ReadCommaList(v);
                        // The count is checked before any form is assigned, so a list of the wrong
                        // length changes none of them.
                        if (items.size() != 3) return Fail(e, "not form1,form2,form3: " + std::string(v));
                        for (std::size_t i = 0; i < 3; ++i) forms[i] = base::Utf8ToCp1251(items[i]);
                        return true;
                    }};
}

// A service has to exist already, for Set as well as for Get, and all its items are read-only. Set
// therefore answers "read-only key" for a known service and "unknown key" for an id that is not
// held.
std::optional<Accessor> ServiceKey(Tariff& t, const std::vector<std::string>& p) {
    std::int32_t id = 0;
    if (p.size() != 3 || !ParseInteger(p[1], id) || !t.services.count(id)) return std::nullopt;
    const TariffService& s = t.services[id];
    // States 1 and 2 have their own words; any other value reads as "closed".
    if (p[2] == "state") return ReadOnly([&s] {
        return std::string(s.state == 1 ? "opened" : s.state == 2 ? "started" : "closed");
    });
    if (p[2] == "charged") return ReadOnly([&s] { return FormatMoney(s.charged); });
    if (p[2] == "notes") return ReadOnly([&s] { return base::Cp1251ToUtf8(s.notes); });
    if (p[2] == "duration") return ReadOnly([&s] { return std::to_string(s.last_duration); });
    if (p[2] == "code") return ReadOnly([&s] { return std::to_string(s.completion_code); });
    if (p[2] == "mode") return ReadOnly([&s] { return std::to_string(s.mode); });
    if (p[2] == "number") return ReadOnly([&s] { return base::Cp1251ToUtf8(s.number); });
    return std::nullopt;
}

// Holds a day count as a double but speaks in whole seconds, so a fraction of a second in the
// stored value does not appear in the text. A refused text leaves the field unchanged.
Accessor TimeField(double& field) {
    return {[&field] { return FormatDateTime(field); },
            [&field](std::string_view v, std::string& e) {
                double parsed = 0;
                if (!ParseDateTime(v, parsed)) return Fail(e, "not a time like 2024-03-15 10:00:00: " + std::string(v));
                field = parsed;
                return true;
            }};
}

// Handles "blank.<handle>.<item>". The handle may be decimal or hexadecimal, so
// "blank.0x0B01.status" and "blank.2817.status" are the same key. Setting an item of an unknown
// handle does not make a blank; NewHostBlank does that.
std::optional<Accessor> BlankKey(ExchangeState& s, const std::vector<std::string>& p) {
    pt_handle handle = 0;
    if (p.size() != 3 || !ParseInteger(p[1], handle)) return std::nullopt;
    HostBlankState* b = s.BlankOf(handle);
    if (!b) return std::nullopt;
    const std::string& n = p[2];
    // Changing the order number here does not alter the tariff key, which NewHostBlank worked out
    // when it made the blank. A scenario that needs the two to agree sets both.
    if (n == "order_number") return IntegerField(b->order_number);
    if (n == "order_time") return TimeField(b->order_time);
    if (n == "stamp") return TimeField(b->stamp);
    if (n == "tariff_key") return IntegerField(b->tariff_key);
    if (n == "status") return TextField(b->status);
    if (n == "saved_text") return TextField(b->saved_text);
    if (n == "display_text") return TextField(b->display_text);
    if (n == "saves") return IntegerField(b->saves);
    if (n == "payment_code") return IntegerField(b->payment_code);
    if (n == "blank_value") return IntegerField(b->blank_value);
    if (n == "duplicate_of") return ReadOnly([b] { return std::to_string(b->duplicate_of); });
    return std::nullopt;
}

// Compares the whole key with fixed names, without splitting it. Every key added here must also go
// into the list in KeyNames, or Keys() will not report it.
std::optional<Accessor> ScalarKey(ExchangeState& s, std::string_view key) {
    Tariff& t = s.tariff;
    Account& a = t.account;
    // A time set here is fixed and does not advance. ExchangeState::Now asks a clock given through
    // SetClock first, so this value counts only while there is none; "system" removes it.
    if (key == "clock.now")
        return Accessor{[&s] { return s.fixed_now ? FormatDateTime(*s.fixed_now) : std::string("system"); },
                        [&s](std::string_view v, std::string& e) {
                            double parsed = 0;
                            if (v == "system") s.fixed_now.reset();
                            else if (ParseDateTime(v, parsed)) s.fixed_now = parsed;
                            else return Fail(e, "not system or a time like 2024-03-15 10:00:00: " + std::string(v));
                            return true;
                        }};
    if (key == "exchange.local_number") return TextField(s.local_number);
    if (key == "exchange.input_zone") return OptionalField(s.input_zone);
    if (key == "exchange.raise_lock") return IntegerField(s.raise_lock);
    // The number the next host blank will take; NewHostBlank then raises it by one. Blanks already
    // made keep theirs.
    if (key == "exchange.next_order_number") return IntegerField(s.next_order_number);
    if (key == "exchange.key_base")
        return Accessor{[&s] { return std::to_string(s.key_base); },
                        [&s](std::string_view v, std::string& e) {
                            std::int32_t parsed = 0;
                            // NewHostBlank keeps just the low four bits of the base, so 16 would
                            // silently become 0; the setter refuses it instead. A change affects
                            // only blanks made afterwards.
                            if (!ParseInteger(v, parsed) || parsed < 0 || parsed > 15)
                                return Fail(e, "not a base index 0..15: " + std::string(v));
                            s.key_base = parsed;
                            return true;
                        }};
    if (key == "form.shown") return BoolField(s.form_shown);
    if (key == "session.handle") return IntegerField(s.session.handle);
    if (key == "session.bracket_depth") return IntegerField(s.session.bracket_depth);
    if (key == "session.releases") return IntegerField(s.session.releases);
    // Shows the queued handles in decimal, separated by commas, in the order the queue holds them.
    if (key == "session.open_queue")
        return ReadOnly([&s] {
            std::vector<std::string> items;
            for (pt_handle h : s.session.open_queue) items.push_back(std::to_string(h));
            return base::WriteCommaList(items);
        });
    if (key == "connection.present") return BoolField(s.connection.present);
    // Setting the state here does not make the connection present, whereas SetConnectionState does
    // both. ConnectionHandle stays 0 until "connection.present" is on.
    if (key == "connection.state") return IntegerField(s.connection.state);
    if (key == "connection.time_warning") return IntegerField(s.connection.time_warning);
    if (key == "connection.releases") return IntegerField(s.connection.releases);
    if (key == "account.balance") return MoneyField(a.balance);
    if (key == "account.credit") return MoneyField(a.credit);
    if (key == "account.currency") return IntegerField(a.currency);
    // The order of the names is the stored coding, 0 for debit, 1 for credit and 2 for unlimited,
    // so a new name may only be added at the end.
    if (key == "account.type") return NamedField(a.type, {"debit", "credit", "unlimited"});
    if (key == "account.access") return NamedField(a.access, {"none", "view", "active"});
    if (key == "account.last_service_payment") return MoneyField(a.last_service_payment);
    if (key == "account.last_service_type") return IntegerField(a.last_service_type);
    if (key == "account.has_last_service") return BoolField(a.has_last_service);
    if (key == "account.last_service_time") return TimeField(a.last_service_time);
    if (key == "account.last_service_currency") return IntegerField(a.last_service_currency);
    if (key == "tariff.rate_interval")
        return Accessor{[&t] { return std::to_string(t.rate_interval); },
                        [&t](std::string_view v, std::string& e) {
                            std::int32_t parsed = 0;
                            // Zero and negative intervals are refused because a rating divides the
                            // duration by this value to count the intervals begun.
                            if (!ParseInteger(v, parsed) || parsed <= 0)
                                return Fail(e, "not a positive number of seconds: " + std::string(v));
                            t.rate_interval = parsed;
                            return true;
                        }};
    if (key == "tariff.limit")
        return Accessor{[&t] { return t.limit ? std::to_string(*t.limit) : std::string("auto"); },
                        [&t](std::string_view v, std::string& e) {
                            std::int32_t parsed = 0;
                            // "auto" empties the optional, so that a limit of 0 seconds remains a
                            // value that can be set.
                            if (v == "auto") t.limit.reset();
                            else if (ParseInteger(v, parsed)) t.limit = parsed;
                            else return Fail(e, "not auto or a number of seconds: " + std::string(v));
                            return true;
                        }};
    if (key == "tariff.identify_zone") return IntegerField(t.identify_zone);
    if (key == "tariff.next_service_id") return IntegerField(t.next_service_id);
    if (key == "tariff.no_money")
        return Accessor{[&t] { return std::string(t.refuse_without_money ? "refuse" : "allowance"); },
                        [&t](std::string_view v, std::string& e) {
                            if (v != "refuse" && v != "allowance")
                                return Fail(e, "not allowance or refuse: " + std::string(v));
                            // Chooses what happens when the account cannot pay: "refuse" turns the
                            // flag on for a failed rating, "allowance" turns it off for a
                            // successful one with a negative allowance.
                            t.refuse_without_money = v == "refuse";
                            return true;
                        }};
    return std::nullopt;
}

// Finds the accessor for any key, or nothing if the key is unknown. The creating flag is passed to
// the families whose members may be made by setting them. Those called without it, host values,
// services and blanks, do not add a member while resolving.
std::optional<Accessor> Resolve(ExchangeState& s, std::string_view key, bool creating) {
    // Fixed keys go first because some share their head with a family: "tariff.rate_interval" is
    // answered here, while "tariff.error_text.3" falls through to the split below.
    if (auto scalar = ScalarKey(s, key)) return scalar;
    const std::vector<std::string> p = Split(key);
    const std::string& head = p.front();
    Tariff& t = s.tariff;
    if ((head == "call_a" || head == "call_b") && p.size() == 2)
        return CallKey(s, head == "call_a" ? s.call_a : s.call_b, p[1]);
    if (head == "channel") return ChannelKey(s, p, creating);
    if (head == "host_value") return HostValueKey(s, p);
    if (head == "price") return PriceKey(t, p, creating);
    if (head == "note") return NoteKey(t, p, creating);
    if (head == "currency") return NamedListKey(t.currencies, p, creating);
    if (head == "zone") return NamedListKey(t.zones, p, creating);
    if (head == "number_kind") return NumberKindKey(t, p, creating);
    if (head == "convert") return ConvertKey(t, p, creating);
    if (head == "tariff" && p.size() == 3 && p[1] == "error_text") {
        // NamedListKey expects two parts with the id second, so "tariff.error_text.3" is passed on
        // as an empty part and "3".
        std::vector<std::string> list_key{"", p[2]};
        return NamedListKey(t.error_texts, list_key, creating);
    }
    if (head == "service") return ServiceKey(t, p);
    if (head == "blank") return BlankKey(s, p);
    return std::nullopt;
}

// Every key a state holds, in a stable order.
std::vector<std::string> KeyNames(const ExchangeState& s) {
    // The fixed names are written out by hand and must match those in ScalarKey. The families
    // below are read from the state itself, so their members follow whatever it holds. Services
    // and blanks are not listed.
    std::vector<std::string> names{
        "clock.now", "exchange.local_number", "exchange.input_zone", "exchange.raise_lock",
        "exchange.next_order_number", "exchange.key_base", "form.shown", "session.handle",
        "session.bracket_depth", "session.releases", "session.open_queue", "connection.present",
        "connection.state", "connection.time_warning", "connection.releases", "account.balance",
        "account.credit", "account.currency", "account.type", "account.access",
        "account.last_service_payment", "account.last_service_type", "account.has_last_service",
        "account.last_service_time", "account.last_service_currency", "tariff.rate_interval",
        "tariff.limit", "tariff.identify_zone", "tariff.next_service_id", "tariff.no_money"};
    for (const char* call : {"call_a.", "call_b."})
        for (const std::string& name : kCallKeys) names.push_back(call + name);
    for (const auto& [number, info] : s.channels)
        for (const char* item : {".name", ".line_type", ".direction", ".route"})
            names.push_back("channel." + std::to_string(number) + item);
    for (const auto& [id, value] : s.host_values) names.push_back("host_value." + std::to_string(id));
    for (const auto& [type, price] : s.tariff.called_price) names.push_back("price." + std::to_string(type));
    for (const auto& [type, price] : s.tariff.caller_price)
        names.push_back("price." + std::to_string(type) + ".caller");
    for (const auto& [code, note] : s.tariff.notes)
        for (const char* item : {".group", ".text", ".price"}) names.push_back("note." + code + item);
    for (const auto& [id, name] : s.tariff.currencies) names.push_back("currency." + std::to_string(id));
    for (const auto& [id, name] : s.tariff.zones) names.push_back("zone." + std::to_string(id));
    // Writes the empty prefix as "*", the form NumberKindKey translates back when the key is read.
    for (const auto& [prefix, kind] : s.tariff.number_kinds)
        names.push_back("number_kind." + (prefix.empty() ? std::string("*") : prefix));
    for (const auto& [prefix, forms] : s.tariff.conversions) names.push_back("convert." + prefix);
    for (const auto& [code, text] : s.tariff.error_texts) names.push_back("tariff.error_text." + std::to_string(code));
    return names;
}

}  // namespace

bool EmbeddedExchange::Set(std::string_view key, std::string_view value, std::string& error) {
    // A key of a family makes its member; a refused value leaves the state as it was.
    ExchangeState before = *state_;
    // Resolving with creating on may already have added a member to the state, which is why the
    // copy is taken before this line.
    const std::optional<Accessor> accessor = Resolve(*state_, key, true);
    bool done = false;
    if (!accessor) error = "unknown key: " + std::string(key);
    else if (!accessor->set) error = "read-only key: " + std::string(key);
    else done = accessor->set(value, error);
    // Covers all three failures: an unknown key, a read-only key and a refused value. The
    // accessor's references may point into members this assignment replaces, so it must not be
    // used after this line.
    if (!done) *state_ = std::move(before);
    return done;
}

std::optional<std::string> EmbeddedExchange::Get(std::string_view key) const {
    // Creating stays off: although this method is const, the state behind the pointer can still be
    // changed, and a mere question would otherwise add members to it.
    const std::optional<Accessor> accessor = Resolve(*state_, key, false);
    if (!accessor) return std::nullopt;
    return accessor->get();
}

std::vector<std::pair<std::string, std::string>> EmbeddedExchange::Keys() const {
    // A separate new exchange is asked, so changes made to this one do not show up among the
    // defaults.
    const EmbeddedExchange fresh;
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& name : KeyNames(*fresh.state_)) keys.emplace_back(name, fresh.Get(name).value_or(""));
    return keys;
}

}  // namespace pt::host
