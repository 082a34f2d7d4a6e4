// PLACEHOLDER: the owner of this file replaces it whole.
#include <stdexcept>
#include "src/blank/blank_tar_service.h"
#include "src/service/service_mtf.h"

namespace pt::service {

std::string tServiceMTF::LoadInfoTemplate() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetDefaultInfoTemplate() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::BuildInfoPanel() { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetInfoFieldValue(const std::string&, const std::string&) { throw std::logic_error("not built yet"); }
std::string tServiceMTF::GetDisplayText() { throw std::logic_error("not built yet"); }

}  // namespace pt::service
