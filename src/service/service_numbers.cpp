// PLACEHOLDER: the owner of this file replaces it whole.
#include <stdexcept>
#include "src/blank/blank_tar_service.h"
#include "src/service/service_mtf.h"

namespace pt::service {

void tServiceMTF::ConvertNumber(const std::string&, std::string&, std::string&, std::string&) { throw std::logic_error("not built yet"); }
void tServiceMTF::ResolveNumber(const std::string&, std::string&, std::string&, std::string&) { throw std::logic_error("not built yet"); }
std::int32_t tServiceMTF::GetNumberKind(const std::string&) { throw std::logic_error("not built yet"); }

}  // namespace pt::service
