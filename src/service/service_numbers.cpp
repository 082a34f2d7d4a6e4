// The three forms and the kind of a dialled number, each asked of the tariff subsystem once
// per number and blank and then answered from the blank's caches. Only answers are cached:
// a refusal may be passing, so the next ask goes to the subsystem again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/number_parse.h"
#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/blank/blank_tar_service.h"
#include "src/blank/blank_tar_session.h"
#include "src/plugin/tariff_lookups.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

// A cache line's items, or nothing when the line is missing or holds fewer than `needed`
// items, in which case such a line is dropped so that the number is asked again.
std::optional<std::vector<std::string>> CachedItems(base::StringList& cache, const std::string& number,
                                                    std::size_t needed) {
    const int index = cache.IndexOfName(number);
    if (index < 0) return std::nullopt;
    std::vector<std::string> items = base::ReadCommaList(cache.ValueFromIndex(index));
    if (items.size() >= needed) return items;
    cache.Delete(index);
    return std::nullopt;
}

// A number holding "=" cannot name a cache line (the name ends at the first "="): it would
// read another number's line, so such a number is asked every time instead.
bool Cacheable(std::string_view number) { return number.find('=') == std::string_view::npos; }

constexpr std::size_t kSecondForm = 0;
constexpr std::size_t kFirstForm = 1;
constexpr std::size_t kThirdForm = 2;
constexpr std::size_t kFormCount = 3;
constexpr std::int32_t kUnansweredKind = -1;

}  // namespace

void tServiceMTF::ConvertNumber(const std::string& number, std::string& first, std::string& second,
                                std::string& third) {
    const std::string trimmed(base::Trim(number));
    first = trimmed;
    second = trimmed;
    third = trimmed;
    if (trimmed.empty() || !NumberCache) return;

    const bool cacheable = Cacheable(trimmed);
    if (const auto cached = cacheable ? CachedItems(*NumberCache, trimmed, kFormCount) : std::nullopt) {
        second = (*cached)[kSecondForm];
        first = (*cached)[kFirstForm];
        third = (*cached)[kThirdForm];
        return;
    }
    const std::int32_t zone = TariffSession ? TariffSession->GetSessionZoneId() : GetInputZoneId();
    const bool answered = plugin::RequestNumberForms(zone, trimmed, first, second, third);
    second = std::string(base::Trim(second));
    if (cacheable && answered) NumberCache->SetValue(trimmed, base::WriteCommaList({second, first, third}));
}

void tServiceMTF::ResolveNumber(const std::string& number, std::string& first, std::string& second,
                                std::string& third) {
    ConvertNumber(number, first, second, third);
}

std::int32_t tServiceMTF::GetNumberKind(const std::string& number) {
    const std::string trimmed(base::Trim(number));
    if (trimmed.empty() || !NumberKindCache) return 0;
    const bool cacheable = Cacheable(trimmed);
    if (const auto cached = cacheable ? CachedItems(*NumberKindCache, trimmed, 1) : std::nullopt)
        return base::StrToIntDef(cached->front(), 0);
    std::string text;
    const std::int32_t kind = plugin::RequestNumberKind(trimmed, text);
    // -1 is also what an unanswered request gives.
    if (cacheable && kind != kUnansweredKind) NumberKindCache->SetValue(trimmed, std::to_string(kind));
    return kind;
}

}  // namespace pt::service
