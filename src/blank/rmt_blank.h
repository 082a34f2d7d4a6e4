// The plug-in's proxy of one order blank that the host owns, and the base of every blank
// kind. It keeps what all kinds share (identity, times, status, operators, history, the
// dial address lists of its calls, its binding to the shared form) and the fixed set of
// virtual operations through which the host, the form and the kind itself work with it.
//
// The virtual operations are declared in their slot order; a kind overrides what it needs.
// Operations that ask the host never raise for an unanswered request: each has a default.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/blank/blank_history.h"
#include "src/blank/tariff_owner.h"
#include "src/plugin/dial_address_list.h"
#include "src/plugin/plugin_blank.h"

namespace pt::plugin {
class tRMTCall;
class tRMTConn;
class tRMTSession;
}  // namespace pt::plugin

namespace pt::blank {

class tBlankForm;
class tBlankTarSession;
class tRMTBlankClass;

class tRMTBlank : public plugin::tPluginBlank, public tTariffOwner {
public:
    // Always reached through the class object's virtual constructor, so that the concrete
    // kind is built. `handle` is 0 for the form's view-only blank. Asks the host for the
    // current operator.
    tRMTBlank(const tRMTBlankClass& blank_class, pt_handle handle, pt_handle session_handle,
              std::int32_t key_low, std::int32_t key_high);
    // Lets the form go of it, then frees the dial address lists (one failing does not stop the
    // others), the history and the tariff session.
    ~tRMTBlank() override;

    // The class object of this blank's kind (class-level operations without an instance).
    const tRMTBlankClass& BlankClass() const { return Class; }

    // The 64-bit key in the tariff subsystem: the cached pair unless it is (-1, -1), else the
    // host's key (not cached), or -1 when the host does not answer.
    std::int64_t GetTariffKey();
    void SetTariffKeyCache(std::int32_t key_low, std::int32_t key_high) override;

    // What the blank's tariff session and services ask of it.
    std::int64_t OwnerTariffKey() override { return GetTariffKey(); }
    std::int32_t OwnerTariffErrorCode() override { return GetTariffErrorCode(); }
    std::int32_t OwnerInputZoneId() override { return GetInputZoneId(); }
    std::string OwnerLocalNumber() override { return GetLocalNumber(); }

    // ---- Virtual operations, in slot order ----

    // Record text (blank_record_text.cpp).
    virtual std::string SaveToText();
    virtual void LoadFromText(const std::string& text);

    // Form binding (blank_form_binding.cpp).
    virtual void SetForm(tBlankForm* form);
    virtual bool IsFormUpdating();

    virtual std::string GetDisplayText();
    virtual void SetDisplayText(const std::string& text);
    virtual std::int32_t GetTariffBaseIndex();
    virtual std::int32_t GetTariffErrorCode();
    virtual std::int32_t GetInputZoneId();
    virtual std::string GetLocalNumber();
    virtual plugin::tRMTSession* GetSession();
    virtual std::int32_t GetOrderNumber();
    virtual double GetOrderTime();
    virtual double GetProcTime();
    virtual void SetProcTime(double value);
    virtual double GetExecTime();
    virtual void SetExecTime(double value);
    virtual std::int32_t GetTag();
    virtual void SetTag(std::int32_t value);
    virtual std::int32_t GetOrderDuration();
    virtual void SetOrderDuration(std::int32_t value);
    virtual std::int32_t GetStatus();
    virtual void SetStatus(std::int32_t value);
    virtual std::int32_t GetFirstOperator();
    virtual std::int32_t GetLastOperator();
    virtual double GetCloseTime();
    virtual double GetHostStamp();
    virtual std::int32_t GetCurrentOperator();
    virtual std::int32_t GetHostValue3();
    virtual plugin::tRMTCall* GetSessionCall();
    virtual plugin::tRMTCall* GetCall(char letter);
    virtual plugin::tRMTConn* GetConnection();
    virtual bool IsShownInForm();
    virtual std::string GetCallLetters();
    virtual std::int32_t GetTalkDuration();
    virtual void SetTalkDuration(std::int32_t value);
    virtual std::int32_t GetLetterValueA(char letter);
    virtual void SetLetterValueA(char letter, std::int32_t value);
    virtual std::int32_t GetMaxDuration();
    virtual std::int32_t GetLetterValueB(char letter);
    virtual std::int32_t GetReserved40();
    virtual void DoReserved41();
    virtual std::int32_t GetReserved42();
    virtual void DoReserved43();
    virtual std::int32_t GetExtra1();
    virtual void SetExtra1(std::int32_t value);
    virtual std::int32_t GetExtra2();
    virtual void SetExtra2(std::int32_t value);
    virtual std::string GetPropertyText1();
    virtual std::string GetPropertyText2();
    // Currency: 1/10000 units.
    virtual std::int64_t GetCost();
    // The list stored under the letter (without regard to case); made empty on first use.
    virtual plugin::tRMTDialAddressList& GetDialAddressList(char letter);
    virtual std::string GetTextItem(std::int32_t index);
    virtual std::int32_t GetAuxValue();
    virtual std::int32_t GetAuxCode();
    virtual std::string GetLetterText(char letter, std::int32_t kind);
    virtual bool ReloadFromHost();
    virtual bool RequestSave();
    // Writes the record into `buffer` as far as the kind decides; `length` is the room in
    // and the bytes the record needs out.
    virtual bool SaveData(std::span<std::uint8_t> buffer, std::int32_t& length, std::int32_t* result_code);
    bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) override;
    // The tBlankProperty record of PM_GET_PROPERTY / PM_SET_PROPERTY, bounded by its Size.
    virtual bool GetProperty(const base::RecordView& record, std::int32_t* result_code);
    virtual bool SetProperty(const base::RecordView& record, std::int32_t* result_code);
    // Macros (blank_macros.cpp).
    virtual std::string GetDefaultTemplate();
    // The display text of a named field; the typed value (tMacroValue) goes to `value` when
    // given. An empty format means the name's default.
    std::string ExpandMacro(std::int32_t argument, const std::string& name, const base::RecordView* value,
                            std::string_view format) override;
    // (The class-level operations GetPaymentCodes, GetMacroHelp, Create, GetPaymentTypeId,
    // GetTypeName, DescribeData and GetTypeOption take their slots on the class object,
    // tRMTBlankClass.)
    virtual void RefreshFormFields();
    void OnCreated(bool restored) override;
    virtual void OnTick();
    virtual void RefreshFormState();
    virtual void OnCallAttached(plugin::tRMTCall* call);
    virtual void OnCallDetached(plugin::tRMTCall* call);
    virtual void OnCallChanged(plugin::tRMTCall* call, std::int32_t value);
    virtual void OnCallDataChanged(plugin::tRMTCall* call);
    virtual void OnCallStateChanged(plugin::tRMTCall* call);
    virtual std::int32_t OnCallEvent(plugin::tRMTCall* call);
    virtual bool OnCallConnected(plugin::tRMTCall* call);
    virtual bool OnBlankEvent20();
    virtual void OnBlankEvent21();
    // Tells the connection whether less than the warning time of the allowed talk time is
    // left. Raises when the blank has no connection.
    virtual bool UpdateTimeWarning();
    virtual void OnBlankEvent23();
    virtual void OnBlankEvent2C();
    virtual bool OnBlankEvent24();
    virtual void OnBlankEvent25();
    virtual void OnBlankEvent26(std::uint8_t value);
    virtual void OnBlankEvent27(std::int32_t value, std::uint8_t flag);
    virtual void OnBlankEvent17(std::int32_t value);
    virtual void OnCallEvent2D(plugin::tRMTCall* call);
    // `values` holds high_index + 1 entries (high_index -1: none).
    virtual void OnIntList(std::int32_t value, std::span<const std::int32_t> values, std::uint8_t flag,
                           std::int32_t high_index);
    virtual bool CanUseCall(plugin::tRMTCall* call);
    virtual void SendDisplayText(const std::string& text);
    virtual void ShowInForm(std::int32_t mode);
    virtual void RemoveFromForm();
    virtual void StoreFormFields();
    virtual void SendPaymentCode();
    virtual void SendBlankValue(std::int32_t argument);
    virtual bool IsLetterFree(char letter);
    virtual bool CanArchive();
    virtual bool CanAnnul();
    virtual bool CanDefer();
    virtual bool CanExecute();
    virtual bool CanDuplicate();
    virtual bool Archive(std::int32_t reason);
    virtual bool Annul(std::int32_t reason);
    virtual bool Defer();
    virtual bool Execute();
    virtual tRMTBlank* Duplicate();
    virtual bool IsLetterEnabled(char letter);
    virtual bool HasCall(char letter);
    virtual bool IsAvailable();
    virtual void ResolveNumber(const std::string& number, std::string& first, std::string& second,
                               std::string& third);
    virtual std::int32_t GetNumberKind(const std::string& number);
    virtual std::int32_t GetReserved117();
    virtual void ShowErrorText();

    // The base help text of the macros (blank_macros.cpp); the class object answers it
    // unless the kind replaces it.
    static std::string GetMacroHelp(std::int32_t argument);

    // Host blank messages 0x30001-0x30042 (blank_messages.cpp).
    bool HandleBlankMessage(std::int32_t code, void* record, std::int32_t* result_code) override;
    bool IsQuery(std::int32_t code) const override;
    // The host destroyed the blank: the form stores its fields and lets go of it at once.
    void OnHostDestroyed() noexcept override;

    // The form this blank is shown in; nil when it is not the one shown.
    tBlankForm* ShownForm();
    // The error text as the display text carries it: that text is HTML (the account panel
    // goes the same way), and an error text, the host's tariff texts among them, is plain.
    std::string ErrorDisplayText() const;

    // ---- Fields, in order ----
    pt_handle SessionHandle;
    std::uint8_t ReadOnly = 0;        // the form's view-only copy of a stored blank
    tBlankForm* FormRef = nullptr;    // not owned
    std::string DisplayText;
    // One list per call letter, owned.
    std::vector<std::pair<char, std::unique_ptr<plugin::tRMTDialAddressList>>> DialAddressLists;
    std::int32_t TariffKeyLow;
    std::int32_t TariffKeyHigh;
    std::int32_t Extra1 = 0;
    std::int32_t Extra2 = 0;
    std::string ErrorText;
    double ProcTime;
    double ExecTime = 0;
    std::int32_t Tag = 0;
    std::int32_t Status = -1;
    std::int32_t OrderNumber = -1;
    double OrderTime;
    std::unique_ptr<tBlankHistory> History;
    std::int32_t FirstOperator;
    std::int32_t LastOperator = -1;
    double CloseTime = 0;
    double HostStamp = 0;
    std::int32_t OrderDuration = -1;
    std::int32_t AuxCode = -2;
    // The blank's tariff session, owned; nil until a kind that tariffs creates one.
    std::unique_ptr<tBlankTarSession> TariffSession;

private:
    // Unbinds the shared form from this blank without storing its fields into it.
    void LeaveForm() noexcept;
    // HR_BLANK_PAYMENT_CODE or HR_BLANK_VALUE inside the session's busy bracket.
    void SendInSessionBracket(std::int32_t code, std::int32_t value);
    // HR_ARCHIVE_BLANK, HR_ANNUL_BLANK or HR_DEFER_BLANK: the operator and the closing time
    // stay only when the host accepts.
    bool CloseInHost(std::int32_t code);

    const tRMTBlankClass& Class;
};

}  // namespace pt::blank
