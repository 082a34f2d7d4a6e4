// The tariff session's identification, account information, error text and the values it
// falls back to the blank for.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/blank/blank_tar_session.h"
#include "tests/blank/blank_tar_fixture.h"

namespace pt::blank::testing {
namespace {

using base::RecordView;

// A session as the service blank's will be: it alone moves the access state.
class GrantingSession : public tBlankTarSession {
public:
    using tBlankTarSession::tBlankTarSession;
    void Grant(std::uint8_t state) { SetAccessState(state); }
};

// The session is built on the fixture's owner, which exists first because base members are
// constructed before those of the derived class. Tests may change owner afterwards, and the
// session sees the change.
class TarSession : public BlankTarFixture {
protected:
    GrantingSession session{owner};
};

TEST_F(TarSession, StartsEmptyAndFallsBackToTheBlank) {
    owner.input_zone = 44;
    owner.local_number = "4950001122";
    EXPECT_EQ(session.GetSessionZoneId(), 44);
    EXPECT_EQ(session.GetSessionNumber(), "4950001122");
    EXPECT_EQ(session.GetAccessState(), 0);
    EXPECT_TRUE(session.GetLimitCache().Empty());
    EXPECT_TRUE(session.GetPriceCache().Empty());
    // Without access the span has a null data pointer, so callers must check for that before
    // reading. Once view access is granted the same call gives the 109-byte record.
    EXPECT_EQ(session.GetAccountInfo().data(), nullptr) << "no account information without access";

    session.Grant(tBlankTarSession::kAccessView);
    const auto info = session.GetAccountInfo();
    ASSERT_EQ(info.size(), 109u);
    std::vector<std::uint8_t> expected(109, 0);
    // The record begins with its own size. As 109 fits in one byte, setting the lowest byte of the
    // little-endian field is enough.
    expected[0] = 109;
    EXPECT_TRUE(SameRecord(expected, {info.begin(), info.end()}));
}

TEST_F(TarSession, KeyBaseIndexAndErrorCodeComeFromTheBlank) {
    owner.key = plugin::PackTariffKey(9, -1);
    owner.error_code = 12;
    EXPECT_EQ(session.GetKey(), owner.key);
    EXPECT_EQ(session.GetBaseIndex(), -1);
    // The key is changed after the session was built, so both key and base index must be read from
    // the blank at each call and not be kept from construction.
    owner.key = plugin::PackTariffKey(9, 4);
    EXPECT_EQ(session.GetBaseIndex(), 4);
    EXPECT_EQ(session.GetErrorCode(), 12);
}

TEST_F(TarSession, ErrorTextAsksTheHostWithBaseIndexAndErrorCode) {
    owner.key = plugin::PackTariffKey(9, 4);
    owner.error_code = 321;
    const std::string text("Счет заблокирован"_w1251);
    host.On(HR_GET_TARIFF_ERROR_TEXT, [&](pt_handle, const RecordView& r) {
        r.WriteChars(17, 1025, text);
        return true;
    });
    EXPECT_EQ(session.GetErrorText(), text);
    const auto sent = host.RequestsOf(HR_GET_TARIFF_ERROR_TEXT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].View().I32(9), 4);
    EXPECT_EQ(sent[0].View().I32(13), 321);

    // When the host declines, the result is an empty text and not the one fetched before.
    host.Answer(HR_GET_TARIFF_ERROR_TEXT, false);
    EXPECT_EQ(session.GetErrorText(), "");
}

TEST_F(TarSession, IdentifySendsItsRecordAndKeepsTheZoneAndNumber) {
    Succeed(TR_IDENTIFY, [](const RecordView& r) {
        r.SetI32(182, 7);
        r.WriteChars(190, 65, "4957654321");
    });
    const double call_time = kDay + 0.5 + 0.3 / 86400.0;
    // The numbers 1 to 4 do not land in argument order: 4 goes to offset 56, 3 to 101, 2 to 105
    // and 1 to 178. The call time keeps its 0.3 second, unlike the open time of a service.
    ASSERT_TRUE(session.Identify(33, "84991112233", 1, 2, 3, 4, "text", call_time));

    ExpectedTariffRecord expected(263, TR_IDENTIFY, owner.key);
    expected.View().SetF64(48, call_time);
    expected.View().SetI32(56, 4);
    expected.View().SetI32(60, 33);
    expected.Text(64, "84991112233");
    expected.View().SetI32(101, 3);
    expected.View().SetI32(105, 2);
    expected.Text(109, "text");
    expected.View().SetI32(178, 1);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_IDENTIFY)));

    // The blank gets other values after the identification, which shows that the identified zone
    // and number take precedence over it.
    owner.input_zone = 44;
    owner.local_number = "0";
    EXPECT_EQ(session.GetSessionZoneId(), 7);
    EXPECT_EQ(session.GetSessionNumber(), "4957654321");
}

TEST_F(TarSession, IdentifyCutsItsTextsAndTakesNowForATimeNotAboveZero) {
    Succeed(TR_IDENTIFY);
    const std::string caller(40, '1');
    const std::string text(70, 't');
    // Zero and a negative time are both replaced by the current time, which is sent with its
    // fraction.
    for (double time : {0.0, -3.0}) {
        host.ClearRecords();
        ASSERT_TRUE(session.Identify(0, caller, 0, 0, 0, 0, text, time));
        ExpectedTariffRecord expected(263, TR_IDENTIFY, owner.key);
        expected.View().SetF64(48, kNow);
        expected.Text(64, caller.substr(0, 32)).Text(109, text.substr(0, 64));
        EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_IDENTIFY)));
    }
}

TEST_F(TarSession, IdentifiedNumberIsReadAtMost65CharactersAndANegativeZoneFallsBack) {
    Succeed(TR_IDENTIFY, [](const RecordView& r) {
        r.SetI32(182, -1);
        // This fills 73 bytes, more than the 65 of the number field, so a read that looked only
        // for a terminator would return too much.
        r.Fill(190, 263 - 190, '9');  // no terminator up to the record's end
    });
    owner.input_zone = 44;
    ASSERT_TRUE(session.Identify(0, "", 0, 0, 0, 0, "", kNow));
    EXPECT_EQ(session.GetSessionNumber(), std::string(65, '9'));
    EXPECT_EQ(session.GetSessionZoneId(), 44);
}

TEST_F(TarSession, FailedIdentifyKeepsWhatWasIdentified) {
    Succeed(TR_IDENTIFY, [](const RecordView& r) {
        r.SetI32(182, 7);
        r.WriteChars(190, 65, "111");
    });
    ASSERT_TRUE(session.Identify(0, "", 0, 0, 0, 0, "", kNow));
    // The zone 7 and number from the first reply must outlast this failure. Clearing them
    // beforehand would make the session fall back to the blank.
    Fail(TR_IDENTIFY);
    EXPECT_FALSE(session.Identify(0, "", 0, 0, 0, 0, "", kNow));
    EXPECT_EQ(session.GetSessionZoneId(), 7);
    EXPECT_EQ(session.GetSessionNumber(), "111");
}

class TarAccountInfo : public TarSession {
protected:
    // Each reply carries another amount, 1234500 and then 2469000, so a test can tell which one
    // was kept. Offset 108 is the last byte of the record and reveals a copy that stops short.
    void SetUp() override {
        TarSession::SetUp();
        Succeed(TR_ACCOUNT_INFO, [this](const RecordView& r) {
            ++replies;
            r.SetI64(52, 1234500 * replies);
            r.SetI32(60, 643);
            r.SetU8(108, 0xAB);
        });
    }
    int replies = 0;
};

TEST_F(TarAccountInfo, RecordIsSentAsKeptAndFilledByTheReply) {
    ASSERT_TRUE(session.LoadAccountInfo(nullptr));
    ExpectedTariffRecord first(109, TR_ACCOUNT_INFO, owner.key);
    EXPECT_TRUE(SameRecord(first.Bytes(), OnlyRecordOf(TR_ACCOUNT_INFO)));

    // Loading worked without access. Access is needed only to look at the record afterwards.
    session.Grant(tBlankTarSession::kAccessActive);
    const auto info = session.GetAccountInfo();
    ASSERT_EQ(info.size(), 109u);
    // RecordView takes a pointer to non-const bytes, hence the cast, but it is used only for
    // reading. It looks at the session's own record, so after the second load it shows the new
    // amount.
    const RecordView kept(const_cast<std::uint8_t*>(info.data()), info.size());
    EXPECT_EQ(kept.I64(52), 1234500);
    EXPECT_EQ(kept.I32(60), 643);
    EXPECT_EQ(kept.I32(28), 0) << "the reply's status";

    // The next request carries the record as the last reply left it.
    host.ClearRecords();
    ASSERT_TRUE(session.LoadAccountInfo(nullptr));
    const RecordView second = host.TariffCalls().at(0).View();
    EXPECT_EQ(second.I64(52), 1234500);
    // The last reply had left 0 here, so the field is set to 3 again before sending while the
    // account fields go out as they were kept.
    EXPECT_EQ(second.I32(28), 3);
    EXPECT_EQ(kept.I64(52), 2469000);
}

TEST_F(TarAccountInfo, BufferGetsAtMostItsOwnSizeAndKeepsItsSize) {
    struct Case {
        const char* name;
        std::int32_t size_field;
        // The copy ends at the smaller of the size field and 109, less the 4 bytes of the field
        // itself, and never goes below zero. So 64 gives 60, 200 gives 105 and -1 gives 0.
        std::size_t copied;  // bytes after the Size field
    } cases[] = {
        {"smaller than the record", 64, 60},
        {"exactly the record", 109, 105},
        {"larger than the record", 200, 105},
        {"size field only", 4, 0},
        {"negative size", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 200> buffer;
        buffer.fill(0xEE);
        RecordView(buffer.data(), buffer.size()).SetI32(0, c.size_field);
        ASSERT_TRUE(session.LoadAccountInfo(buffer.data()));

        const RecordView view(buffer.data(), buffer.size());
        EXPECT_EQ(view.I32(0), c.size_field);
        session.Grant(tBlankTarSession::kAccessView);
        const auto info = session.GetAccountInfo();
        for (std::size_t i = 4; i < buffer.size(); ++i) {
            // The 0xEE filler must survive from the end of the copied part up to the end of the
            // array.
            const std::uint8_t want = i < 4 + c.copied ? info[i] : 0xEE;
            ASSERT_EQ(buffer[i], want) << "byte " << i;
        }
    }
}

TEST_F(TarAccountInfo, FailureLeavesTheBufferAlone) {
    Fail(TR_ACCOUNT_INFO);
    std::array<std::uint8_t, 109> buffer;
    buffer.fill(0xEE);
    RecordView(buffer.data(), buffer.size()).SetI32(0, 109);
    EXPECT_FALSE(session.LoadAccountInfo(buffer.data()));
    for (std::size_t i = 4; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << "byte " << i;
}

}  // namespace
}  // namespace pt::blank::testing
