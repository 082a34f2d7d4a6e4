// PLACEHOLDER: the owner of this file replaces it whole.
#include <stdexcept>
#include "src/blank/blank_tar_service.h"
#include "src/service/service_mtf.h"

namespace pt::service {

void tServiceMTF::SetDestPhones(const std::string&) { throw std::logic_error("not built yet"); }
void tServiceMTF::SetServNotes(const std::string&) { throw std::logic_error("not built yet"); }
void tServiceMTF::IdentifyByNumber(const std::string&) { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetLocalPhone() { throw std::logic_error("not built yet"); }
std::int32_t tServiceMTF::CurrentInputZoneId() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::CurrentInputZoneName() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetAccountCurrencyName() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::CurrencyName(std::int32_t) { throw std::logic_error("not built yet"); }
std::string tServiceMTF::ZoneName(std::int32_t) { throw std::logic_error("not built yet"); }
plugin::tRMTDialAddressList& tServiceMTF::GetDialAddressList(char) { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetLetterText(char, std::int32_t) { throw std::logic_error("not built yet"); }
void tServiceMTF::RefreshNoteCatalogue() { throw std::logic_error("not built yet"); }
std::int32_t tServiceMTF::GetNoteCatalogue(base::StringList&) { throw std::logic_error("not built yet"); }

}  // namespace pt::service
