// The service payment type's order blank ("Служебный", type 8): the one blank kind this
// plug-in registers. It adds to the base blank the destination phones, the service notes
// chosen from the tariff catalogue, the memo, the local phone with its input zone, the
// paying account with its currency, one tariff service per call side and the account panel.
//
// A live blank (tariff key given) keeps five lookup lists; a view-only blank (the form's
// copy, the temporary blank of DescribeData) has none and answers from its stored fields.
//
// The operations are spread over files by concern: service_mtf.cpp (construction, fixed
// answers, stored data, macros), service_record_text.cpp, service_checks.cpp,
// service_status.cpp, service_info_panel.cpp, service_data.cpp, service_numbers.cpp,
// service_tariff_sides.cpp, service_tariff_events.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "src/base/string_list.h"
#include "src/blank/blank_class_object.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/shared_form.h"
#include "src/service/charged_side.h"
#include "src/service/refused_closes.h"

namespace pt::blank {
class tBlankTarService;
}

namespace pt::service {

class tServiceBlankTarSession;

class tServiceMTF : public blank::tRMTBlank {
public:
    static constexpr std::int32_t kPaymentTypeId = 8;
    static constexpr std::int32_t kServiceType = 12;
    static constexpr std::int32_t kNoLimit = 2147483647;

    tServiceMTF(const blank::tRMTBlankClass& blank_class, pt_handle handle, pt_handle session_handle,
                std::int32_t key_low, std::int32_t key_high);
    ~tServiceMTF() override;

    // ---- Overrides of the base operations (slot order of the base) ----
    std::string SaveToText() override;
    void LoadFromText(const std::string& text) override;
    std::string GetDisplayText() override;
    void SetDisplayText(const std::string& text) override;
    std::string GetCallLetters() override;
    std::int32_t GetTalkDuration() override;
    void SetTalkDuration(std::int32_t value) override;
    std::int32_t GetMaxDuration() override;
    std::string GetPropertyText1() override;
    std::string GetPropertyText2() override;
    plugin::tRMTDialAddressList& GetDialAddressList(char letter) override;
    std::string GetTextItem(std::int32_t index) override;
    std::string GetLetterText(char letter, std::int32_t kind) override;
    bool SaveData(std::span<std::uint8_t> buffer, std::int32_t& length, std::int32_t* result_code) override;
    bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) override;
    std::string ExpandMacro(std::int32_t argument, const std::string& name, const base::RecordView* value,
                            std::string_view format) override;
    void OnCreated(bool restored) override;
    void OnTick() override;
    void OnCallAttached(plugin::tRMTCall* call) override;
    void OnCallDetached(plugin::tRMTCall* call) override;
    void OnCallChanged(plugin::tRMTCall* call, std::int32_t value) override;
    void OnCallDataChanged(plugin::tRMTCall* call) override;
    void OnCallStateChanged(plugin::tRMTCall* call) override;
    bool OnCallConnected(plugin::tRMTCall* call) override;
    void OnBlankEvent21() override;
    bool UpdateTimeWarning() override;
    void OnBlankEvent23() override;
    void OnBlankEvent2C() override;
    void OnBlankEvent25() override;
    void OnBlankEvent26(std::uint8_t value) override;
    void OnBlankEvent27(std::int32_t state, std::uint8_t argument) override;
    bool IsLetterFree(char letter) override;
    bool CanArchive() override;
    bool CanAnnul() override;
    bool CanDefer() override;
    bool CanExecute() override;
    bool CanDuplicate() override;
    bool Archive(std::int32_t flag) override;
    bool Annul(std::int32_t flag) override;
    bool Defer() override;
    bool Execute() override;
    blank::tRMTBlank* Duplicate() override;
    // ConvertNumber.
    void ResolveNumber(const std::string& number, std::string& first, std::string& second,
                       std::string& third) override;
    std::int32_t GetNumberKind(const std::string& number) override;

    // ---- New operations, in slot order ----
    virtual void ForceTariffUpdate();
    // 0 not authorised, 1 view only, 2 active.
    virtual std::uint8_t GetAccountState();
    virtual std::string GetLocalPhone();
    // Call A's channel; -1 without call A or when call A reports the flag.
    virtual std::int32_t GetCallerChannel();
    virtual std::string GetTariffNotes();
    virtual std::string GetSideATariffNumber();
    virtual void CreateTariffSession();
    virtual void FreeTariffSession();
    virtual bool RequestAccountAccess(std::int32_t mode, std::int32_t* code);
    virtual std::int32_t GetAccountCurrencyID();
    virtual std::string GetAccountCurrencyName();
    virtual std::int32_t CurrentInputZoneId();
    virtual std::string CurrentInputZoneName();
    virtual void RefreshNoteCatalogue();
    virtual std::int32_t GetNoteCatalogue(base::StringList& list);
    virtual std::string LoadInfoTemplate();
    virtual std::string GetDefaultInfoTemplate();
    virtual std::int32_t StopTariffedCall(plugin::tRMTCall* call, blank::tBlankTarService* service);
    virtual bool Authorize(bool activate);
    virtual std::string BuildInfoPanel();
    virtual std::string GetInfoFieldValue(const std::string& name, const std::string& format);
    // Nil when the open failed (ErrorText then holds the tariff error text). `notes` is not
    // used: the service always gets ServNotes.
    virtual std::unique_ptr<blank::tBlankTarService> CreateTariffService(const std::string& name,
                                                                        const std::string& number,
                                                                        bool caller_side, std::int32_t channel,
                                                                        const std::string& notes);
    virtual std::int32_t GetReserved141();
    virtual std::int32_t GetReserved142();
    virtual std::int64_t GetReserved143();
    // Currency: 1/10000 units.
    virtual std::int64_t GetCallPrice(std::int32_t count, const std::string& notes, std::int32_t* code,
                                      double time);
    virtual bool OpenSideATariff();
    virtual bool OpenSideBTariff();
    virtual void CancelSideATariff(std::int32_t code);
    virtual void CloseSideATariff(std::int32_t duration, const std::string& notes, bool offset_flag);
    virtual void OnSideBCallEnd(std::int32_t code);
    virtual void CloseSideBTariff(std::int32_t duration, const std::string& notes, bool offset_flag);
    virtual std::int32_t GetMaxTalkSeconds(std::int32_t* code);
    virtual bool RateServices();
    virtual bool QueryServicesPrice();
    virtual void RefreshTalkLimitView();

    // ---- Operations used by the form and by the blank's own parts ----
    const std::string& GetDestPhones() const { return DestPhones; }
    void SetDestPhones(const std::string& text);
    const std::string& GetServNotes() const { return ServNotes; }
    void SetServNotes(const std::string& text);
    // The later of ProcTime and now.
    double GetTalkStartTime();
    void IdentifyByNumber(const std::string& number);
    // Lower-cased name of the currency id in Currencies; empty when unknown or without it.
    std::string CurrencyName(std::int32_t id);
    // The zone's name in InputZones as stored (upper case); empty when unknown or without it.
    std::string ZoneName(std::int32_t id);
    // The first item of DestPhones, trimmed; empty when there is none.
    std::string FirstDestPhone();
    // ConvertNumber under its own name.
    void ConvertNumber(const std::string& number, std::string& first, std::string& second, std::string& third);
    void ReleaseSessionCall();
    // Archived or annulled: closing it again would charge its called side a second time, and
    // a tariff service opened on it would never be closed.
    bool IsSettled();
    bool CheckCanClose(std::string& text);
    // Closes a side's service as the order is archived or annulled, after the closes refused
    // earlier in the order; false, with the tariff error text in ErrorText, when the tariff
    // subsystem did not take a close: the service then stays with the blank, so that a retry
    // closes it. Side B's close is remembered in ChargedSideB.
    bool SettleSideA(std::int32_t talk);
    bool SettleSideB(std::int32_t talk);
    bool CloseRefusedAgain();
    void NotifyCallsOfState(std::int32_t state, std::uint8_t argument);
    std::string SideBTariffNumber();
    std::int32_t SideBChannel();
    tServiceBlankTarSession* ServiceSession() const;
    double GetTalkTime() const { return TalkTime; }
    const std::string& GetExecLocalPhone() const { return ExecLocalPhone; }
    const std::string& GetExecDestination() const { return ExecDestination; }

    // ---- Fields, in order (TariffSession is the base's, holding a tServiceBlankTarSession) ----
    std::string ExecLocalPhone;
    std::string ExecDestination;
    double TalkTime = 0;
    std::int32_t TalkDuration = 0;
    std::string DestPhones;
    std::string AddedDestPhones;
    std::string ServNotes;
    std::string InfoTemplate;
    double ExecStartTime = 0;
    std::unique_ptr<base::StringList> InfoFieldValues;
    std::string InfoPanelHtml;
    std::unique_ptr<base::StringList> Currencies;
    std::int32_t AccountCurrID = -1;
    std::string AccountCurrName;
    std::unique_ptr<base::StringList> InputZones;
    std::int32_t InputZoneID = -1;
    std::string InputZoneName;
    std::unique_ptr<blank::tBlankTarService> SideATariff;
    std::int32_t SideACode = 0;
    std::unique_ptr<blank::tBlankTarService> SideBTariff;
    std::int32_t SideBCode = 0;
    // What side B's closed services charged: a call B detached or changed, a connection that
    // superseded the service, an archive or annulment the host refused.
    tChargedSide ChargedSideB;
    tRefusedCloses RefusedCloses;
    std::unique_ptr<base::StringList> NoteCatalogue;
    std::unique_ptr<base::StringList> NumberCache;
    std::unique_ptr<base::StringList> NumberKindCache;
    std::int32_t TariffServiceType = kServiceType;
    std::int32_t NumLKB = -1;
    std::string Notes;
    std::string LocalPhone;
};

// The class object of the service blank: its class-level answers and virtual constructor.
class tServiceMTFClass : public blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentTypeId() const override { return tServiceMTF::kPaymentTypeId; }
    const char* GetTypeName() const override;
    // Two codes, both 1800.
    bool GetPaymentCodes(std::span<std::int32_t> codes, std::int32_t& count) const override;
    std::string GetMacroHelp(std::int32_t argument) const override;
    // "%-8s -> %s" of the caller and the destination of a stored blank; empty on any failure.
    std::string DescribeData(std::span<const std::uint8_t> data) const override;
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override;
};

// The one class object the plug-in registers.
const tServiceMTFClass& ServiceMTFClass();

// Registers the service blank and its form class with the plug-in descriptor, as loading the
// module does; without a form class PT_Initialize makes no form.
void RegisterServicePlugin(const plugin::tFormClass* form_class = nullptr);

}  // namespace pt::service
