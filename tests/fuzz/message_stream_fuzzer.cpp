// Fuzz target: the message stream. A started plug-in with two live blanks (one new and
// shown in the form, one restored from its record text) receives messages decoded from the
// front of the input: real and random codes, live and random handles, records of any
// length whose fields may lie. Each record is a heap block exactly as long as its Size field
// says (at least the 4 bytes of that field), so any read or write past it is the
// sanitizer's to report. Every request the plug-in makes is answered from the back of the
// input: the scripted exchange's answer, false, a bare true, a result code and reply bytes
// written within the record's room (the tariff record's status and code among them), or an
// exception; and before answering, the host may send a message of its own, up to three
// deep, destroying objects among them, or call PT_Finalize or PT_Initialize, at the top or
// from inside the callback. PT_Finalize ends every input, so each starts afresh.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/plugin/message_record.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_plugin.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::fuzz {
namespace {

using pt::testing::ScriptedExchange;

constexpr pt_handle kSession = 0x0000'5E55;
constexpr int kMaxMessages = 200;
constexpr int kMaxNesting = 3;
constexpr std::uint32_t kMaxRecord = 8192;
// A code byte that ends the stream (the seeds end their messages with it).
constexpr std::uint8_t kEndOfStream = 0xFF;
// Code bytes that call the host's other entry points instead of sending a message: at the
// top or from inside the callback, where the plug-in must outlive them.
constexpr std::uint8_t kCallFinalize = 0xFE;
constexpr std::uint8_t kCallInitialize = 0xFD;
constexpr std::size_t kTariffRecordOffset = 13;
constexpr std::size_t kTariffCodeOffset = 24;
constexpr std::size_t kTariffStatusOffset = 28;

// Every code the plug-in knows, with a record size that holds its fields.
struct KnownCode {
    std::int32_t code;
    std::uint32_t size;
};
constexpr std::array kKnownCodes{
    KnownCode{PM_DESTROY_OBJECT, 9},         KnownCode{PM_CREATE_BLANK, 37},
    KnownCode{PM_EXPAND_MACRO, 322},         KnownCode{PM_GET_PAYMENT_CODES, 29},
    KnownCode{PM_GET_MACRO_HELP, 1045},      KnownCode{PM_GET_TYPE_OPTION, 13},
    KnownCode{PM_GET_BLANK_DATA, 1037},      KnownCode{PM_GET_PROPERTY, 277},
    KnownCode{PM_SET_PROPERTY, 277},         KnownCode{PM_IS_AVAILABLE, 13},
    KnownCode{PM_IS_LETTER_ENABLED, 13},     KnownCode{PM_HAS_CALL, 13},
    KnownCode{PM_RESOLVE_NUMBER, 204},       KnownCode{PM_REFRESH_STATE, 9},
    KnownCode{PM_REFRESH_FIELDS, 9},         KnownCode{PM_TICK, 9},
    KnownCode{PM_EVENT_17, 13},              KnownCode{PM_CALL_ATTACHED, 13},
    KnownCode{PM_CALL_DETACHED, 13},         KnownCode{PM_CALL_CHANGED, 17},
    KnownCode{PM_CALL_DATA_CHANGED, 13},     KnownCode{PM_CALL_STATE_CHANGED, 13},
    KnownCode{PM_CALL_EVENT, 13},            KnownCode{PM_CALL_CONNECTED, 13},
    KnownCode{PM_GET_DIAL_ADDRESSES, 4425},  KnownCode{PM_EVENT_20, 13},
    KnownCode{PM_EVENT_21, 9},               KnownCode{PM_TIME_WARNING, 13},
    KnownCode{PM_EVENT_23, 9},               KnownCode{PM_EVENT_24, 13},
    KnownCode{PM_EVENT_25, 9},               KnownCode{PM_EVENT_26, 13},
    KnownCode{PM_EVENT_27, 14},              KnownCode{PM_SHOW_BLANK, 13},
    KnownCode{PM_HIDE_BLANK, 9},             KnownCode{PM_GET_TEXT_ITEM, 114},
    KnownCode{PM_GET_LETTER_TEXT, 119},      KnownCode{PM_EVENT_2C, 9},
    KnownCode{PM_CALL_EVENT_2D, 13},         KnownCode{PM_GET_AUX_VALUE, 13},
    KnownCode{PM_CAN_ARCHIVE, 13},           KnownCode{PM_CAN_ANNUL, 13},
    KnownCode{PM_CAN_DEFER, 13},             KnownCode{PM_ARCHIVE, 13},
    KnownCode{PM_ANNUL, 13},                 KnownCode{PM_DEFER, 13},
    KnownCode{PM_INT_LIST, 22},              KnownCode{PM_GET_AUX_CODE, 13},
    KnownCode{PM_CAN_USE_CALL, 13},          KnownCode{PM_SHOW_BLANK_RECORD, 21},
    KnownCode{PM_HIDE_FORM, 9},              KnownCode{PM_GET_FORM_ORIGIN, 17},
    KnownCode{PM_DESCRIBE_BLANK_DATA, 1046},
};

// How the host answers one request: the low three bits of its answer byte.
enum Answer : std::uint8_t {
    kScripted = 0,  // the scripted exchange, as a well-behaved host
    kFalse = 1,
    kBareTrue = 2,
    kFuzzed = 3,           // the boolean, the result code and reply bytes from the input
    kScriptedPatched = 4,  // the scripted answer, then reply bytes from the input
    kThrow = 5,            // the host raises inside its callback
};
constexpr std::uint8_t kAnswerMask = 0x07;
constexpr std::uint8_t kNestFlag = 0x08;
constexpr std::uint8_t kTrueFlag = 0x10;
constexpr int kPatchShift = 5;  // the top three bits: how many reply patches

// A record as the host allocates it: exactly as long as its Size field says.
class HostRecord {
public:
    explicit HostRecord(std::uint32_t size) : size_(size), bytes_(std::make_unique<std::uint8_t[]>(std::max<std::uint32_t>(size, 4))) {
        std::memset(bytes_.get(), 0, std::max<std::uint32_t>(size, 4));
        base::RecordView(bytes_.get(), 4).SetU32(0, size);
    }
    base::RecordView View() const { return base::RecordView(bytes_.get(), std::max<std::uint32_t>(size_, 4)); }
    void* Data() const { return bytes_.get(); }
    std::uint32_t Size() const { return size_; }

private:
    std::uint32_t size_;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

class StreamHost {
public:
    explicit StreamHost(FuzzInput& input) : input_(input) {
        Configure(input_.Front());
        exchange_.InstallOn(scripted_);
        live_ = this;
    }
    ~StreamHost() { live_ = nullptr; }
    StreamHost(const StreamHost&) = delete;
    StreamHost& operator=(const StreamHost&) = delete;

    void Run() {
        std::int32_t code = 0;
        std::int32_t payment_type = 0;
        const char* name = nullptr;
        if (PT_Initialize(0x00A0'0001, &payment_type, &name, &Callback, &code) != 0) {
            MakeLiveBlanks();
            for (int sent = 0; sent < kMaxMessages && !input_.Empty() && !ended_; ++sent) SendDecoded();
        }
        scripted_only_ = true;
        PT_Finalize(&code);
    }

private:
    static std::uint8_t PT_CALL Callback(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
                                         std::int32_t* result_code) {
        return live_ && live_->Serve(payment_type, handle, code, record, result_code) ? 1 : 0;
    }

    // The exchange the scripted answers come from: calls, a connection, zone and key.
    void Configure(std::uint8_t scenario) {
        exchange_.call_a.handle = ScriptedExchange::kCallA;
        exchange_.call_a.number = "1234";
        exchange_.call_a.present = (scenario & 0x01) != 0;
        exchange_.call_a.flag = (scenario & 0x02) != 0;
        exchange_.call_b.handle = ScriptedExchange::kCallB;
        exchange_.call_b.number = "5551";
        exchange_.call_b.present = (scenario & 0x04) != 0;
        if (scenario & 0x08) exchange_.connection_state = 1;
        if (scenario & 0x10) exchange_.input_zone = 2;
        if (scenario & 0x20) exchange_.host_tariff_key.reset();
        if (scenario & 0x40) exchange_.tariff.catalogue = {{1, "A1", "note one"}, {2, "B2", "note two"}};
        if (scenario & 0x80) exchange_.tariff.balance = 0;
        exchange_.host_values[HR_HOST_VALUE_OPERATOR_ID] = exchange_.operator_id;
        exchange_.host_values[HR_HOST_VALUE_WARNING_SECONDS] = 30;
        handles_ = {ScriptedExchange::kCallA, ScriptedExchange::kCallB, ScriptedExchange::kConnection, kSession,
                    ScriptedExchange::kHostHandle};
    }

    // A new blank shown in the form, and one restored from its record text.
    void MakeLiveBlanks() {
        scripted_only_ = true;
        Create(CreateBlankRecord(ScriptedExchange::kHostHandle, kSession, ScriptedExchange::kKeyId,
                                 ScriptedExchange::kKeyBase, {}));
        Create(CreateBlankRecord(ScriptedExchange::kHostHandle + 1, kSession, ScriptedExchange::kKeyId + 1,
                                 ScriptedExchange::kKeyBase, SampleRecordText()));
        HostRecord show(13);
        std::int32_t code = 0;
        if (handles_.size() > 5) PT_ProcessMessage(handles_[5], PM_SHOW_BLANK, show.Data(), &code);
        scripted_only_ = false;
    }

    void Create(const std::string& bytes) {
        HostRecord record(std::uint32_t(bytes.size()));
        std::memcpy(record.Data(), bytes.data(), bytes.size());
        std::int32_t code = 0;
        if (PT_ProcessMessage(0, PM_CREATE_BLANK, record.Data(), &code) != 0) Remember(record);
    }

    void Remember(const HostRecord& created) {
        if (created.Size() >= 37) handles_.push_back(created.View().U32(33));
    }

    std::int32_t DecodeCode(std::uint32_t& typical_size, std::uint8_t& pick) {
        pick = input_.Front();
        if (pick == kEndOfStream) ended_ = true;
        if (pick < kKnownCodes.size() * 4) {
            const KnownCode& known = kKnownCodes[pick % kKnownCodes.size()];
            typical_size = known.size;
            return known.code;
        }
        typical_size = 13;
        return std::int32_t(input_.FrontU32());
    }

    pt_handle DecodeHandle() {
        const std::uint8_t pick = input_.Front();
        if (pick == 0) return 0;
        if (pick >= 0xF0) return input_.FrontU32();
        return handles_[std::size_t(pick - 1) % handles_.size()];
    }

    pt_handle PoolHandle(std::uint8_t pick) const { return handles_[pick % handles_.size()]; }

    // Nil, or a record of the code's own size plus a little, or of any size up to 8 KiB;
    // its payload from the input, and live handles where most messages keep theirs.
    std::unique_ptr<HostRecord> DecodeRecord(std::uint32_t typical_size) {
        const std::uint8_t kind = input_.Front();
        if (kind == 0) return nullptr;
        const std::uint32_t size = kind < 0xC0 ? typical_size + (kind % 16u) : input_.FrontU16() % (kMaxRecord + 1);
        auto record = std::make_unique<HostRecord>(size);
        const std::string payload = input_.FrontBytes(input_.FrontU16() % (kMaxRecord + 1));
        if (size > 9) {
            const std::size_t fits = std::min<std::size_t>(payload.size(), size - 9);
            std::memcpy(static_cast<std::uint8_t*>(record->Data()) + 9, payload.data(), fits);
        }
        const std::uint8_t fixups = input_.Front();
        const base::RecordView view = record->View();
        if ((fixups & 0x01) && view.Contains(9, 4)) view.SetU32(9, PoolHandle(std::uint8_t(fixups >> 2)));
        if ((fixups & 0x02) && view.Contains(13, 4)) view.SetU32(13, PoolHandle(std::uint8_t(fixups >> 5)));
        return record;
    }

    void SendDecoded() {
        if (++messages_ > kMaxMessages * 2) return;
        std::uint32_t typical_size = 13;
        std::uint8_t pick = 0;
        const std::int32_t code = DecodeCode(typical_size, pick);
        if (ended_) return;
        if (pick == kCallFinalize || pick == kCallInitialize) {
            CallLifecycle(pick);
            return;
        }
        const pt_handle handle = DecodeHandle();
        const std::unique_ptr<HostRecord> record = DecodeRecord(typical_size);
        std::int32_t result_code = 0;
        Trace("%*ssend %#x to %#x\n", depth_ * 2, "", unsigned(code), unsigned(handle));
        const bool result =
            PT_ProcessMessage(handle, code, record ? record->Data() : nullptr, &result_code) != 0;
        Trace("%*s  -> %d code %d\n", depth_ * 2, "", int(result), int(result_code));
        if (result && code == PM_CREATE_BLANK && record) Remember(*record);
    }

    void CallLifecycle(std::uint8_t pick) {
        std::int32_t code = 0;
        Trace("%*s%s\n", depth_ * 2, "", pick == kCallFinalize ? "PT_Finalize" : "PT_Initialize");
        if (pick == kCallFinalize) {
            PT_Finalize(&code);
            return;
        }
        std::int32_t payment_type = 0;
        const char* name = nullptr;
        const bool started = PT_Initialize(0x00A0'0001, &payment_type, &name, &Callback, &code) != 0;
        // A fresh start has no blanks yet: make them as the first start did.
        if (started && depth_ == 0) {
            handles_.resize(5);
            MakeLiveBlanks();
        }
    }

    bool Serve(std::int32_t payment_type, pt_handle handle, std::int32_t code, void* record,
               std::int32_t* result_code) {
        if (scripted_only_) return scripted_.Serve(payment_type, handle, code, record, result_code);
        const std::uint8_t answer = input_.Back();
        Trace("%*srequest %d about %#x, answer %#x\n", depth_ * 2, "", int(code), unsigned(handle), unsigned(answer));
        if ((answer & kNestFlag) && depth_ < kMaxNesting) {
            ++depth_;
            SendDecoded();
            --depth_;
        }
        const int patches = answer >> kPatchShift;
        switch (answer & kAnswerMask) {
        case kFalse:
            return false;
        case kBareTrue:
            return true;
        case kFuzzed: {
            if (result_code) *result_code = std::int32_t(input_.BackU32());
            if (code == HR_TARIFF_REQUEST) WriteTariffOutcome(record);
            Patch(code, record, patches);
            return (answer & kTrueFlag) != 0;
        }
        case kScriptedPatched: {
            const bool result = scripted_.Serve(payment_type, handle, code, record, result_code);
            Patch(code, record, patches);
            return result;
        }
        case kThrow:
            throw std::runtime_error("fuzz host: raised inside its callback");
        default:
            return scripted_.Serve(payment_type, handle, code, record, result_code);
        }
    }

    // PT_FUZZ_TRACE=1 prints what an input makes the host do, to read a finding by.
    template <class... Args>
    static void Trace(const char* format, Args... args) {
        static const bool on = std::getenv("PT_FUZZ_TRACE") != nullptr;
        if (on) std::fprintf(stderr, format, args...);
    }

    void WriteTariffOutcome(void* record) {
        if (!record) return;
        const base::RecordView view = plugin::RecordOf(record);
        const std::size_t status = kTariffRecordOffset + kTariffStatusOffset;
        if (!view.Contains(status, 4)) return;
        view.SetI32(kTariffRecordOffset + kTariffCodeOffset, std::int32_t(input_.BackU32()));
        view.SetI32(status, std::int32_t(std::int8_t(input_.Back())));
    }

    // Reply bytes at offsets from the input, always within the room the plug-in gave
    // (its record's Size field): counted from the tariff record in a tariff request.
    void Patch(std::int32_t code, void* record, int patches) {
        if (!record) return;
        const base::RecordView view = plugin::RecordOf(record);
        const std::size_t base = code == HR_TARIFF_REQUEST ? kTariffRecordOffset : plugin::tMsgHeader::kSize;
        if (view.Size() <= base) return;
        for (int i = 0; i < patches; ++i) {
            const std::size_t offset = base + input_.BackU16() % (view.Size() - base);
            const std::uint8_t length = input_.Back();
            if (length & 0x80) {
                if (view.Contains(offset, 4)) view.SetU32(offset, PoolHandle(length));
                continue;
            }
            for (std::size_t n = 0; n < (length & 0x0Fu) + 1u && offset + n < view.Size(); ++n)
                view.SetU8(offset + n, input_.Back());
        }
    }

    static inline StreamHost* live_ = nullptr;

    FuzzInput& input_;
    ScriptedExchange exchange_;
    pt::testing::TestHost scripted_;
    std::vector<pt_handle> handles_;
    bool scripted_only_ = true;
    bool ended_ = false;
    int depth_ = 0;
    int messages_ = 0;
};

}  // namespace
}  // namespace pt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pt::fuzz::PreparePlugin();
    pt::fuzz::FuzzInput input(data, size);
    pt::fuzz::StreamHost host(input);
    host.Run();
    return 0;
}
