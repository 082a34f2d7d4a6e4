// Construction and destruction of the service blank, and its fixed answers.
#include "src/service/service_mtf.h"

#include <algorithm>

#include "src/base/comma_list.h"
#include "src/base/text_trim.h"
#include "src/blank/blank_form_binding.h"
#include "src/blank/blank_tar_service.h"
#include "src/platform/clock.h"
#include "src/plugin/rmt_call.h"
#include "src/service/service_blank_tar_session.h"

namespace pt::service {

namespace {

// Frees one owned list; a failure must not keep the others.
void FreeGuarded(std::unique_ptr<base::StringList>& list) {
    try {
        list.reset();
    } catch (...) {
    }
}

}  // namespace

tServiceMTF::tServiceMTF(const blank::tRMTBlankClass& blank_class, pt_handle handle, pt_handle session_handle,
                         std::int32_t key_low, std::int32_t key_high)
    : tRMTBlank(blank_class, handle, session_handle, key_low, key_high) {
    // Only a blank the tariff subsystem knows has lists to look things up in.
    if (key_low != -1 || key_high != -1) {
        // One key half other than -1 is enough to get here. Otherwise these lists stay null, so
        // code using them must test for that, as CurrencyName and GetNoteCatalogue do by answering
        // with nothing.
        Currencies = std::make_unique<base::StringList>();
        InputZones = std::make_unique<base::StringList>();
        NoteCatalogue = std::make_unique<base::StringList>();
        NumberCache = std::make_unique<base::StringList>();
        NumberKindCache = std::make_unique<base::StringList>();
    }
    // Every blank gets a session, even one without a key. During construction this call and
    // LoadInfoTemplate run this class's versions; an override in a derived class would not be
    // reached.
    CreateTariffSession();
    // Made whatever the key is, because BuildInfoPanel and GetDisplayText dereference it without a
    // null test.
    InfoFieldValues = std::make_unique<base::StringList>();
    InfoTemplate = LoadInfoTemplate();
}

tServiceMTF::~tServiceMTF() {
    FreeGuarded(Currencies);
    FreeGuarded(InputZones);
    FreeGuarded(NoteCatalogue);
    FreeGuarded(NumberCache);
    FreeGuarded(NumberKindCache);
    FreeGuarded(InfoFieldValues);
    try {
        // The session was built with a reference to this blank, so it is released here in the
        // body, while the blank's members and base still exist.
        FreeTariffSession();
    } catch (...) {
    }
}

tServiceBlankTarSession* tServiceMTF::ServiceSession() const {
    // The cast is unchecked and relies on CreateTariffSession storing exactly this type; putting
    // another session type into TariffSession would break it. A null session stays null, so
    // callers test the result.
    return static_cast<tServiceBlankTarSession*>(TariffSession.get());
}

void tServiceMTF::CreateTariffSession() { TariffSession = std::make_unique<tServiceBlankTarSession>(*this); }
void tServiceMTF::FreeTariffSession() { TariffSession.reset(); }

std::uint8_t tServiceMTF::GetAccountState() {
    const tServiceBlankTarSession* session = ServiceSession();
    // A blank whose session is gone counts as having no access.
    return session ? session->GetAccessState() : std::uint8_t(blank::tBlankTarSession::kAccessNone);
}

void tServiceMTF::SetDisplayText(const std::string& text) {
    tRMTBlank::SetDisplayText(text);
    // The form gets a copy only while one is shown; the base has the text either way.
    if (blank::tBlankForm* form = ShownForm()) form->SetBlankText(text);
}

std::string tServiceMTF::GetCallLetters() { return tRMTBlank::GetCallLetters(); }
std::int32_t tServiceMTF::GetTalkDuration() { return TalkDuration; }
void tServiceMTF::SetTalkDuration(std::int32_t value) { TalkDuration = value; }
std::int32_t tServiceMTF::GetMaxDuration() { return kNoLimit; }
std::string tServiceMTF::GetPropertyText1() { return tRMTBlank::GetPropertyText1(); }
std::string tServiceMTF::GetPropertyText2() { return FirstDestPhone(); }
std::string tServiceMTF::GetTextItem(std::int32_t index) { return tRMTBlank::GetTextItem(index); }

// Letters other than A are reported as not free without asking the base.
bool tServiceMTF::IsLetterFree(char letter) { return letter == 'A' && tRMTBlank::IsLetterFree('A'); }
bool tServiceMTF::CanArchive() { return tRMTBlank::CanArchive(); }
bool tServiceMTF::CanAnnul() { return true; }
bool tServiceMTF::CanDefer() { return false; }
bool tServiceMTF::CanDuplicate() { return false; }
// Defer and Duplicate do nothing, in step with the two refusals above, so a caller that skips
// those checks gets false or null.
bool tServiceMTF::Defer() { return false; }
blank::tRMTBlank* tServiceMTF::Duplicate() { return nullptr; }
void tServiceMTF::OnBlankEvent23() { tRMTBlank::OnBlankEvent23(); }

std::int32_t tServiceMTF::GetCallerChannel() {
    plugin::tRMTCall* call = GetCall('A');
    // The call's flag hides its channel just as it makes GetLocalPhone pass over the call's number
    // and use the stored phone.
    if (!call || call->GetFlag()) return -1;
    return call->GetChannel();
}

// After a refused archive or annulment, the notes side B's closed service did not charge.
std::string tServiceMTF::GetTariffNotes() { return ChargedSideB.UnchargedNotes(ServNotes); }

std::string tServiceMTF::GetSideATariffNumber() {
    const std::string phone = GetLocalPhone();
    // An empty phone is answered at once, without a conversion.
    if (phone.empty()) return {};
    std::string first, second, third;
    ConvertNumber(phone, first, second, third);
    // Of the three converted texts only the first is used.
    return first;
}

// BuildInfoPanel sets this id from each account record it loads; reading it sends no request.
std::int32_t tServiceMTF::GetAccountCurrencyID() { return AccountCurrID; }
std::int32_t tServiceMTF::GetReserved141() { return kNoLimit; }
std::int32_t tServiceMTF::GetReserved142() { return kNoLimit; }
std::int64_t tServiceMTF::GetReserved143() { return 0; }

std::int32_t tServiceMTF::GetMaxTalkSeconds(std::int32_t* code) {
    // The code is optional for the caller; when given it is set to 0, since no limit is worked out
    // here.
    if (code) *code = 0;
    return kNoLimit;
}

void tServiceMTF::RefreshTalkLimitView() {
    if (blank::tBlankForm* form = ShownForm()) form->ShowTalkInfo();
}

// Takes the later of the two times: a processing time still ahead is kept, while one already past
// gives way to the present.
double tServiceMTF::GetTalkStartTime() { return std::max(GetProcTime(), platform::Now()); }

std::string tServiceMTF::FirstDestPhone() {
    const std::vector<std::string> items = base::ReadCommaList(DestPhones);
    // Only the first item counts. If it is blank the result is empty, even when later items hold
    // phones.
    return items.empty() ? std::string() : std::string(base::Trim(items.front()));
}

}  // namespace pt::service
