/*
 * Prepares the process-wide state the fuzz targets run on and builds the bytes of their
 * blank-creating messages. Both targets call PreparePlugin before anything else on every input.
 * CreateBlankRecord then packs a stored text, or none, into a record.
 */
#include "tests/fuzz/fuzz_plugin.h"

#include "src/base/date_time.h"
#include "src/base/record_view.h"
#include "src/forms/service_mtf_form.h"
#include "src/platform/clock.h"
#include "src/platform/paths.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"

namespace pt::fuzz {

double FuzzNow() { return base::EncodeDateTime({2024, 3, 15, 10, 10, 30, 0}); }

void PreparePlugin() {
    // The static's initialiser runs on the first call only, so later inputs skip the registration.
    static const bool prepared = [] {
        platform::SetTestNow(FuzzNow());
        platform::SetHostExecutablePathForTesting("/dev/null/pt_fuzz_host");
        platform::SetModulePathForTesting("/dev/null/pt_Service.so");
        support::InitializeTranslation();
        service::RegisterServicePlugin(&forms::ServiceMTFFormClass());
        return true;
    }();
    static_cast<void>(prepared);
}

std::string CreateBlankRecord(pt_handle host_handle, pt_handle session, std::int32_t key_low, std::int32_t key_high,
                              std::string_view data) {
    constexpr std::size_t kDataOffset = 37;
    // Zero fill leaves length and offset 0 without data, and bytes 33 to 36 clear for the new
    // blank's handle. Ten data bytes give Size 47, length 10, offset 37.
    std::string bytes(kDataOffset + data.size(), '\0');
    const base::RecordView r(bytes.data(), bytes.size());
    r.SetU32(0, std::uint32_t(bytes.size()));
    r.SetU32(9, host_handle);
    r.SetU32(13, session);
    r.SetI32(17, key_low);
    r.SetI32(21, key_high);
    if (!data.empty()) {
        r.SetI32(25, std::int32_t(data.size()));
        r.SetI32(29, std::int32_t(kDataOffset));
        // Replaces equally many bytes, so the Size already written stays true.
        bytes.replace(kDataOffset, data.size(), data);
    }
    return bytes;
}

std::string_view SampleRecordText() {
    // Lists 17 and F count three entries but omit index 1, and F values contain a second equals
    // sign.
    return "0=0\r\n1=1234\r\n2=20240315094000\r\n3=20240315094000\r\n50=20240315100500\r\n99.-1=3\r\n"
           "99.-10=42\r\n99.-11=42\r\n99.-12=0\r\n14=65\r\nH.Count=2\r\nH.0=20240315094000 Created 42\r\n"
           "H.1=20240315100500 Executed\r\nServNotes=A1,B2\r\nInputZoneID=5\r\nInputZoneName=Tver\r\n"
           "AccountCurrID=2\r\nAccountCurrName=USD\r\n17.Count=3\r\n17.0=a\r\n17.2=b\r\n"
           "F.Count=3\r\nF.0=Account_Status=ACTIVE\r\nF.2=Balance=1,00\r\nnumLKB=3\r\n"
           "destPhones=5551,5552\r\nlocalPhone=1234\r\nActualDur=65\r\n";
}

}  // namespace pt::fuzz
