// The service blank's class object: what the host asks of the kind without a blank, and
// the registration that makes it the plug-in's one blank kind.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

// Column at which descriptions start in the macro help. It must stay at least as long as the
// longest name, because GetMacroHelp subtracts the name's size from it in unsigned arithmetic;
// "%ACCOUNTCURR" has 12 characters and so gets 3 spaces.
constexpr std::size_t kMacroNameWidth = 15;
constexpr std::int32_t kPaymentCodeCount = 2;
constexpr std::int32_t kChannelPartMinimum = 0;

struct tMacroHelpLine {
    std::string_view Name;
    std::string_view Description;
};

// The array size is spelled out, so it has to change with the entries: a size left too large adds
// empty entries, which would show up as blank help lines.
constexpr std::array<tMacroHelpLine, 13> kMacroHelp{{
    {"%NORDER", "Номер заказа"_w1251},
    {"%PAYMTYPE", "Тип бланка"_w1251},
    {"%NOW", "Текущие дата и время"_w1251},
    {"%ORDERTIME", "Время создания бланка"_w1251},
    {"%CLOSETIME", "Время закрытия бланка"_w1251},
    {"%STATUS", "Статус заказа"_w1251},
    {"%CUROPER", "ID оператора, работающего с бланком"_w1251},
    {"%FIRSTOPER", "ID оператора, создавшего бланк"_w1251},
    {"%LASTOPER", "ID последнего оператора, работавшего с бланком"_w1251},
    {"%HISTORY", "История исполнения заказа"_w1251},
    {"%INPUTZONE", "Название входной зоны"_w1251},
    {"%SERVNOTES", "Отметки"_w1251},
    {"%ACCOUNTCURR", "Наименование валюты лицевого счета"_w1251},
}};

// 5 is archived and 6 is annulled, the same values that service_status.cpp sets when an order
// closes.
bool IsClosedStatus(std::int32_t status) { return status == 5 || status == 6; }

// The calling side of a stored blank as the one-line description shows it.
std::string CallerPart(tServiceMTF& blank, bool closed) {
    // A closed order without a stored ExecLocalPhone falls through and is described like an open
    // one.
    if (closed && !blank.GetExecLocalPhone().empty()) return blank.GetExecLocalPhone();
    std::string caller = blank.GetLocalPhone();
    const std::vector<std::string> items = base::ReadCommaList(caller);
    caller = items.empty() ? std::string() : items.front();
    if (caller.empty()) {
        const std::int32_t channel = blank.GetCallerChannel();
        // Channel 0 is valid and gives "Node=0"; -1 means no channel and leaves the caller empty.
        if (channel >= kChannelPartMinimum) caller = "Node=" + std::to_string(channel);
    }
    return caller;
}

// Unlike the caller, the destination has no channel to fall back on, so an empty phone list leaves
// the right side of the arrow blank.
std::string DestinationPart(tServiceMTF& blank, bool closed) {
    if (closed && !blank.GetExecDestination().empty()) return blank.GetExecDestination();
    const std::vector<std::string> items = base::ReadCommaList(blank.GetDestPhones());
    return items.empty() ? std::string() : items.front();
}

}  // namespace

const char* tServiceMTFClass::GetTypeName() const { return "Служебный"_w1251.data(); }

// The count is 2 even when the buffer is too short: a span of one gets one code and the answer
// false, which tells the caller how much room is needed.
bool tServiceMTFClass::GetPaymentCodes(std::span<std::int32_t> codes, std::int32_t& count) const {
    const std::int32_t code = plugin::PaymentCodeOf(GetPaymentTypeId());
    for (std::size_t i = 0; i < codes.size() && i < std::size_t(kPaymentCodeCount); ++i) codes[i] = code;
    count = kPaymentCodeCount;
    return codes.size() >= std::size_t(kPaymentCodeCount);
}

std::string tServiceMTFClass::GetMacroHelp(std::int32_t) const {
    std::string help;
    for (const tMacroHelpLine& line : kMacroHelp) {
        if (!help.empty()) help += "\r\n";
        help += line.Name;
        help.append(kMacroNameWidth - line.Name.size(), ' ');
        help += line.Description;
    }
    return help;
}

// Loads the stored text into a throwaway blank made with zero handles and keys of -1, then reads
// the two sides from it. A caller "101" is padded to eight characters before the arrow.
std::string tServiceMTFClass::DescribeData(std::span<const std::uint8_t> data) const {
    if (data.empty()) return {};
    try {
        std::unique_ptr<plugin::tPluginBlank> made = Create(0, 0, -1, -1);
        // The unchecked cast holds only as long as Create makes a tServiceMTF.
        auto& blank = static_cast<tServiceMTF&>(*made);
        blank.LoadFromText(std::string(data.begin(), data.end()));
        const bool closed = IsClosedStatus(blank.GetStatus());
        return base::Format("%-8s -> %s", CallerPart(blank, closed), DestinationPart(blank, closed));
    } catch (...) {
        return {};
    }
}

std::unique_ptr<plugin::tPluginBlank> tServiceMTFClass::Create(pt_handle handle, pt_handle session_handle,
                                                               std::int32_t key_low, std::int32_t key_high) const {
    return std::make_unique<tServiceMTF>(*this, handle, session_handle, key_low, key_high);
}

// Built on the first call and kept until the program ends, so the address RegisterServicePlugin
// hands over stays valid.
const tServiceMTFClass& ServiceMTFClass() {
    static const tServiceMTFClass instance;
    return instance;
}

void RegisterServicePlugin(const plugin::tFormClass* form_class) {
    plugin::RegisterPlugin(&ServiceMTFClass(), form_class, nullptr, nullptr, nullptr);
}

}  // namespace pt::service
