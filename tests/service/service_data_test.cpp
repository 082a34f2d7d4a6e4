// The service blank's own data as the host and the form see it: destination phones and
// the identification they start, service notes, the local phone, zone and currency names,
// the dial list of the called side, the letter texts and the service-note catalogue.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/string_list.h"
#include "src/plugin/tariff_record.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

using Entry = std::array<std::uint8_t, plugin::tDialAddress::kSize>;

// A live blank whose host answers its tariff key, as a host does for a blank it knows.
class DataTest : public ServiceTest {
protected:
    // The creation sends requests of its own, so the records are cleared last and each test counts
    // only what it causes. A failed assertion here keeps the test body from running with a null
    // blank.
    void SetUp() override {
        ServiceTest::SetUp();
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        host.ClearRecords();
    }

    // The caller numbers of the identification requests sent, in order.
    std::vector<std::string> IdentifiedNumbers() const {
        std::vector<std::string> numbers;
        // An empty number is kept as an element, so a request with no phone stays distinct from no
        // request.
        for (const TariffCall& call : TariffCallsOf(TR_IDENTIFY)) numbers.push_back(call.View().ReadChars(64, 33));
        return numbers;
    }

    // PM_GET_DIAL_ADDRESSES for a letter: the count and the entries the count covers.
    std::vector<Entry> DialEntries(char letter) {
        // The letter goes in at 9; the count comes back at 10 and the entries from 14 on, kSize
        // bytes each.
        Message m(4425);
        m.U8(9, std::uint8_t(letter));
        const Reply reply = Send(reference, PM_GET_DIAL_ADDRESSES, m);
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        const base::RecordView view = reply.record.View();
        const std::int32_t count = view.I32(10);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 10);
        std::vector<Entry> entries;
        // The range checks above do not stop the test on failure, so the loop has its own limit of
        // 10 and never reads past the tenth entry on a wrong count.
        for (std::int32_t i = 0; i < count && i < 10; ++i) {
            Entry entry{};
            const auto bytes = view.Bytes(14 + std::size_t(i) * entry.size(), entry.size());
            // Copied out because the record belongs to the reply, which ends with this function.
            std::copy(bytes.begin(), bytes.end(), entry.begin());
            entries.push_back(entry);
        }
        return entries;
    }

    // PM_GET_LETTER_TEXT: the lentext at 14, all of its bytes.
    std::string LetterText(char letter, std::int32_t kind) {
        Message m(119);
        m.I32(9, kind).U8(13, std::uint8_t(letter));
        const Reply reply = Send(reference, PM_GET_LETTER_TEXT, m);
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        const base::RecordView view = reply.record.View();
        // The length byte at 14 decides how much is read; zero bytes inside the text do not end
        // it, which the three-zero answers rely on.
        const auto bytes = view.Bytes(15, view.U8(14));
        return std::string(bytes.begin(), bytes.end());
    }

    // Brings the blank to state 1 and forgets the requests this took. Tests that skip it start
    // unauthorised, and their first change of phones asks for access too. A failed assertion
    // leaves only this helper, not the test that called it.
    void GrantView() {
        tariff.access_status = 0;
        ASSERT_TRUE(blank->RequestAccountAccess(1, nullptr));
        ASSERT_EQ(blank->GetAccountState(), 1);
        host.ClearRecords();
    }

    // The form's log grows with everything that happens to it, so a test clears it after showing
    // the blank and before the change it measures.
    std::size_t FormRefreshes() const {
        return std::size_t(std::count(Form().log.begin(), Form().log.end(), "refresh"));
    }

    pt_handle reference = 0;
    // Borrowed through the handle above; the tests never delete it.
    tServiceMTF* blank = nullptr;
};

// The entry the host must get for a phone, laid out byte by byte: channel -1, the two
// values -2, and the phone as three length-prefixed texts at 12, 46 and 198.
Entry ExpectedEntry(std::string_view phone) {
    // Starts as all zeros, so comparing whole entries also demands zeros in the bytes not set
    // here.
    Entry entry{};
    // The view writes through to the array, so the setters below fill the entry itself.
    const base::RecordView view(entry.data(), entry.size());
    view.SetI32(0, -1);
    view.SetI32(4, -2);
    view.SetI32(8, -2);
    // The same phone goes into all three texts. Nothing is cut here, so the caller passes the
    // phone as it must appear; more than 33 characters from 13 on would run into the text at 46.
    for (std::size_t at : {std::size_t(12), std::size_t(46), std::size_t(198)}) {
        view.SetU8(at, std::uint8_t(phone.size()));
        std::copy(phone.begin(), phone.end(), entry.begin() + std::ptrdiff_t(at) + 1);
    }
    return entry;
}

// Reads only the first of the three texts: the length at 12, the characters from 13.
std::string Phone(const Entry& entry) {
    return std::string(entry.begin() + 13, entry.begin() + 13 + entry[12]);
}

// ---- Destination phones ----

struct DestPhonesCase {
    // Becomes part of the test's name, for which googletest takes only letters, digits and
    // underscores.
    const char* name;
    const char* before;
    const char* typed;
    const char* stored;
    // The phones of `stored` that `before` did not contain, in the stored form with their quotes.
    const char* added;
    // Numbers expected in identification requests: an empty list means no request, a list with one
    // empty string means one request with no number.
    std::vector<std::string> identified;
};

class DestPhonesTest : public DataTest, public ::testing::WithParamInterface<DestPhonesCase> {};

TEST_P(DestPhonesTest, KeepsTheAddedPhonesAndIdentifiesANewFirstPhone) {
    const DestPhonesCase& c = GetParam();
    // The earlier phones go through the setter as well, so they are stored in its normal form; the
    // requests this causes are cleared next.
    blank->SetDestPhones(c.before);
    host.ClearRecords();

    blank->SetDestPhones(c.typed);

    EXPECT_EQ(blank->GetDestPhones(), c.stored);
    EXPECT_EQ(blank->AddedDestPhones, c.added);
    EXPECT_EQ(IdentifiedNumbers(), c.identified);
}

// Only a changed first phone is identified. Adding 5552 behind 5551 sends nothing; 5552 5551
// becomes 5552,5551 and sends 5552. Removing the first phone adds none, yet the one that moves up
// is sent. Clearing all sends one empty number. A quoted phone is stored with its quotes and sent
// without them.
INSTANTIATE_TEST_SUITE_P(
    Phones, DestPhonesTest,
    ::testing::Values(
        DestPhonesCase{"SecondPhoneAdded", "5551", "5551, 5552", "5551,5552", "5552", {}},
        DestPhonesCase{"NewFirstPhone", "5551", "5552 5551", "5552,5551", "5552", {"5552"}},
        DestPhonesCase{"FirstPhoneTyped", "", "5551", "5551", "5551", {"5551"}},
        DestPhonesCase{"FirstPhoneRemoved", "5551,5552", "5552", "5552", "", {"5552"}},
        DestPhonesCase{"QuotedPhoneWithBlank", "5551", "\"55 51\" , 5551", "\"55 51\",5551", "\"55 51\"", {"55 51"}},
        DestPhonesCase{"SamePhonesAgain", "5551,5552", "5551,5552", "5551,5552", "", {}},
        DestPhonesCase{"AllCleared", "5551", "", "", "", {""}}),
    [](const ::testing::TestParamInfo<DestPhonesCase>& p) { return std::string(p.param.name); });

TEST_F(DataTest, IdentificationSendsTheTypedNumberWithTheExchangesValues) {
    // A value unlike the -1 and 0 of the neighbouring fields, so a mix-up of offsets would show.
    host_values[HR_HOST_VALUE_4] = 77;
    blank->SetDestPhones("5552");

    const std::vector<TariffCall> calls = TariffCallsOf(TR_IDENTIFY);
    // Has to stop the test on failure, since front() of an empty vector is undefined.
    ASSERT_EQ(calls.size(), 1u);
    const base::RecordView r = calls.front().View();
    // The call carries the blank's key, packed from the two parts the fixture's host answers.
    EXPECT_EQ(calls.front().key, plugin::PackTariffKey(kKeyId, kKeyBase));
    EXPECT_DOUBLE_EQ(r.F64(48), kNow);
    EXPECT_EQ(r.I32(56), -1);   // fourth value
    EXPECT_EQ(r.I32(60), -1);   // no channel
    EXPECT_EQ(r.ReadChars(64, 33), "5552");
    EXPECT_EQ(r.I32(101), 77);  // host value 4
    EXPECT_EQ(r.I32(105), -1);  // second value
    EXPECT_EQ(r.ReadChars(109, 65), "");
    EXPECT_EQ(r.I32(178), 0);   // first value
}

TEST_F(DataTest, IdentificationWithoutAnAnswerOfHostValue4SendsZero) {
    // Without the entry the host does not answer this question at all, which differs from
    // answering 0.
    host_values.erase(HR_HOST_VALUE_4);
    blank->SetDestPhones("5552");
    const std::vector<TariffCall> calls = TariffCallsOf(TR_IDENTIFY);
    ASSERT_EQ(calls.size(), 1u);
    // The missing value is sent as 0, unlike the missing channel, which is sent as -1.
    EXPECT_EQ(calls.front().View().I32(101), 0);
}

// Two changes, each with a new first phone, would normally send two requests. With call A present
// none goes out, while the phones are still compared: going from 5552 to 5553,5552 adds 5553.
TEST_F(DataTest, ACallAIdentifiesTheAccountSoTypedPhonesDoNot) {
    call_a.present = true;
    blank->SetDestPhones("5552");
    blank->SetDestPhones("5553,5552");
    EXPECT_TRUE(IdentifiedNumbers().empty());
    EXPECT_EQ(blank->AddedDestPhones, "5553");
}

TEST_F(DataTest, ABlankTheTariffSubsystemDoesNotKnowIsNotIdentified) {
    // Without a tariff key there is nothing to address the request with. The phones must be stored
    // all the same.
    host.Forget(HR_GET_TARIFF_KEY);
    blank->SetDestPhones("5552");
    EXPECT_TRUE(IdentifiedNumbers().empty());
    EXPECT_EQ(blank->GetDestPhones(), "5552");
}

// The setter asks for access once, while the account state is 0. After the grant a further change,
// even of the first phone, sends no access request.
TEST_F(DataTest, TypedPhonesOnAnUnauthorisedBlankAskForViewAccess) {
    blank->SetDestPhones("5551");
    const std::vector<TariffCall> access = TariffCallsOf(TR_ACCOUNT_ACCESS);
    ASSERT_EQ(access.size(), 1u);
    EXPECT_EQ(access.front().View().I32(56), 1) << "view access";
    EXPECT_EQ(blank->GetAccountState(), 1);

    host.ClearRecords();
    blank->SetDestPhones("5552");
    EXPECT_TRUE(TariffCallsOf(TR_ACCOUNT_ACCESS).empty()) << "an authorised blank asks no more";
}

TEST_F(DataTest, ARefusedAuthorisationClearsTheShownPanel) {
    // The second pass clears the phones entered by the first, so a refusal is seen both for a
    // typed phone and for an emptied field.
    for (const char* phones : {"5551", ""}) {
        SCOPED_TRACE(phones);
        ShowBlank(reference);
        // Gives the panel something to lose; without it the empty DisplayText below would say
        // nothing.
        blank->SetDisplayText("<p>old panel</p>");
        // Dropped here so that the panel entry looked for below can only come from the change of
        // phones.
        Form().log.clear();
        // A status other than 0 refuses: 3 here, 4 in the catalogue tests.
        tariff.access_status = 3;

        blank->SetDestPhones(phones);

        EXPECT_EQ(blank->GetAccountState(), 0);
        EXPECT_EQ(blank->DisplayText, "");
        EXPECT_NE(std::find(Form().log.begin(), Form().log.end(), "blanktext:"), Form().log.end());
        EXPECT_TRUE(DisplayTexts().empty()) << "an empty text is not sent to the host";
    }
}

TEST_F(DataTest, ChangingThePhonesRefreshesTheShownForm) {
    ShowBlank(reference);
    // With access already granted the setter asks for none, so the one refresh does not come from
    // an authorisation.
    GrantView();
    Form().log.clear();
    blank->SetDestPhones("5551");
    EXPECT_EQ(FormRefreshes(), 1u);
}

// ---- Service notes ----

struct ServNotesCase {
    // When `changes` is false the field must keep the text of `before` exactly, with its order and
    // letter case, and the form is not refreshed.
    const char* name;
    const char* before;
    const char* typed;
    bool changes;
};

class ServNotesTest : public DataTest, public ::testing::WithParamInterface<ServNotesCase> {};

TEST_P(ServNotesTest, ChangeOnlyWhenTheNotesDifferAsAMultiset) {
    const ServNotesCase& c = GetParam();
    // Set past the setter under test, so its comparison has no say in the starting value.
    blank->ServNotes = c.before;
    ShowBlank(reference);
    Form().log.clear();

    blank->SetServNotes(c.typed);

    // A typed text that counts as equal is dropped: with N1,N2 stored, typing "N2, N1" leaves
    // N1,N2.
    EXPECT_EQ(blank->GetServNotes(), c.changes ? c.typed : c.before);
    EXPECT_EQ(FormRefreshes(), c.changes ? 1u : 0u);
}

// Order, letter case and blanks after a comma do not count, but the number of each note does.
// N1,N1,N2 and N1,N2,N2 have the same length and the same distinct notes, yet N1 occurs twice in
// one and once in the other, so they differ. A trailing comma adds an empty item, which makes N1
// and "N1," differ too.
INSTANTIATE_TEST_SUITE_P(
    Notes, ServNotesTest,
    ::testing::Values(ServNotesCase{"Reordered", "N1,N2", "N2, N1", false},
                      ServNotesCase{"OtherLetterCase", "n1,N2", "N1,n2", false},
                      ServNotesCase{"Same", "N1", "N1", false},
                      ServNotesCase{"BothEmpty", "", "", false},
                      ServNotesCase{"OneRemoved", "N1,N2", "N1", true},
                      ServNotesCase{"OneAdded", "N1", "N1,N2", true},
                      ServNotesCase{"ADuplicateAdded", "N1", "N1,N1", true},
                      ServNotesCase{"DuplicatesSwapped", "N1,N1,N2", "N1,N2,N2", true},
                      ServNotesCase{"AllRemoved", "N1", "", true},
                      ServNotesCase{"AnEmptyItemCounts", "N1", "N1,", true}),
    [](const ::testing::TestParamInfo<ServNotesCase>& p) { return std::string(p.param.name); });

// ---- Local phone ----

enum class CallA { Absent, Flagged, WithoutEntry, Marked, Unmarked };

struct LocalPhoneCase {
    const char* name;
    CallA call;
    // Either the stored 5550000 or 1234, the number of the call.
    const char* phone;
};

class LocalPhoneTest : public DataTest, public ::testing::WithParamInterface<LocalPhoneCase> {};

TEST_P(LocalPhoneTest, IsCallAsNumberOnlyForAnUnflaggedUnmarkedDialEntry) {
    const LocalPhoneCase& c = GetParam();
    blank->LocalPhone = "5550000";
    // The stored phone, the call's number and the dial entry's 9999 all differ, so the result
    // tells where it came from. 9999 is never expected: the entry only decides whether the call's
    // number may be used.
    call_a.number = "1234";
    call_a.present = c.call != CallA::Absent;
    call_a.flag = c.call == CallA::Flagged;
    // A flagged call gets an unmarked entry as well, so in that case the flag alone keeps the
    // stored phone.
    if (c.call != CallA::Absent && c.call != CallA::WithoutEntry) {
        plugin::tDialAddress entry = plugin::tDialAddress::Default();
        entry.SetNumber("9999");
        entry.SetNumberMark(c.call == CallA::Marked ? 1 : 0);
        call_a.dial_entry = entry;
    }
    EXPECT_EQ(blank->GetLocalPhone(), c.phone);
}

// Just one case gives 1234: call A is there, is not flagged, and has a dial entry whose mark is 0.
// If one of these fails the stored phone is answered.
INSTANTIATE_TEST_SUITE_P(Calls, LocalPhoneTest,
                         ::testing::Values(LocalPhoneCase{"NoCallA", CallA::Absent, "5550000"},
                                           LocalPhoneCase{"FlaggedCall", CallA::Flagged, "5550000"},
                                           LocalPhoneCase{"NoDialEntry", CallA::WithoutEntry, "5550000"},
                                           LocalPhoneCase{"MarkedEntry", CallA::Marked, "5550000"},
                                           LocalPhoneCase{"UnmarkedEntry", CallA::Unmarked, "1234"}),
                         [](const ::testing::TestParamInfo<LocalPhoneCase>& p) { return std::string(p.param.name); });

// ---- Zones and currencies ----

TEST_F(DataTest, ALiveBlankNamesItsZoneAndCurrencyFromTheListsLoadedAtCreation) {
    // The lists came with the creation; looking names up asks the subsystem nothing.
    input_zone = 5;
    // The zone was set after the creation, so the id is asked for now; only the names come from
    // the loaded lists.
    EXPECT_EQ(blank->CurrentInputZoneId(), 5);
    EXPECT_EQ(blank->CurrentInputZoneName(), std::string("ТВЕРЬ"_w1251));
    // The lookup also stores the name in the blank, where the macro texts and a later view find
    // it.
    EXPECT_EQ(blank->InputZoneName, std::string("ТВЕРЬ"_w1251));
    blank->AccountCurrID = 2;
    EXPECT_EQ(blank->GetAccountCurrencyName(), std::string("доллар"_w1251));
    EXPECT_EQ(blank->AccountCurrName, std::string("доллар"_w1251));
    EXPECT_EQ(blank->CurrencyName(1), std::string("рубль"_w1251));
    EXPECT_EQ(blank->ZoneName(2), std::string("МОСКВА"_w1251));
    EXPECT_TRUE(host.TariffCalls().empty());

    // An id the lists do not hold has no name, and that is what the blank keeps.
    input_zone = 9;
    EXPECT_EQ(blank->CurrentInputZoneName(), "");
    // The empty name replaces the ТВЕРЬ stored above: a loaded list that lacks the id wins over
    // the older name.
    EXPECT_EQ(blank->InputZoneName, "");
    blank->AccountCurrID = 77;
    EXPECT_EQ(blank->GetAccountCurrencyName(), "");
    EXPECT_EQ(blank->CurrencyName(77), "");
}

TEST_F(DataTest, AnUnansweredZoneIsMinusOne) {
    input_zone.reset();
    // A stored zone must not pass for the current one; the unanswered question overwrites it with
    // -1.
    blank->InputZoneID = 5;
    EXPECT_EQ(blank->CurrentInputZoneId(), -1);
    EXPECT_EQ(blank->InputZoneID, -1);
}

TEST_F(DataTest, EmptyListsLeaveTheStoredNames) {
    // Has to be set before the next blank is created, since the lists are loaded at creation and
    // the fixture's blank already has its own.
    tariff.list_status = 4;
    tServiceMTF* other = BlankOf(CreateBlank());
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->Currencies->Empty());
    // These names differ from those the lists give for the ids below, ТВЕРЬ and доллар, so an
    // answer from a list could not be mistaken for the stored one.
    other->InputZoneName = std::string("Москва"_w1251);
    other->AccountCurrName = std::string("Рубль"_w1251);
    input_zone = 5;
    other->AccountCurrID = 2;
    // Empty lists leave the stored name in place, whereas a filled list without the id blanks it.
    EXPECT_EQ(other->CurrentInputZoneName(), std::string("Москва"_w1251));
    EXPECT_EQ(other->GetAccountCurrencyName(), std::string("Рубль"_w1251));
}

TEST_F(DataTest, AViewOnlyBlankAnswersFromItsStoredFields) {
    // Created without going through the host; `made` owns the blank and `view` only points into
    // it.
    const std::unique_ptr<plugin::tPluginBlank> made = ServiceMTFClass().Create(0, 0, -1, -1);
    auto* view = dynamic_cast<tServiceMTF*>(made.get());
    ASSERT_NE(view, nullptr);
    view->InputZoneID = 5;
    view->InputZoneName = std::string("Москва"_w1251);
    view->AccountCurrID = 2;
    view->AccountCurrName = std::string("Рубль"_w1251);
    // The host would now answer zone 2, so the 5 checked next can only be the stored one.
    input_zone = 2;

    EXPECT_EQ(view->CurrentInputZoneId(), 5);
    EXPECT_EQ(view->CurrentInputZoneName(), std::string("Москва"_w1251));
    EXPECT_EQ(view->GetAccountCurrencyName(), std::string("Рубль"_w1251));
    // Lookup by id needs the lists, which this blank lacks; even the ids stored in it find no name
    // there.
    EXPECT_EQ(view->CurrencyName(2), "");
    EXPECT_EQ(view->ZoneName(5), "");
    base::StringList offered;
    // The leftover entry must be gone afterwards: the output list is emptied even when nothing is
    // offered.
    offered.Add("stale");
    EXPECT_EQ(view->GetNoteCatalogue(offered), 0);
    EXPECT_EQ(offered.Count(), 0);
    EXPECT_TRUE(host.RequestsOf(HR_GET_INPUT_ZONE_ID).empty());
    EXPECT_TRUE(host.TariffCalls().empty());
}

// ---- Dial list of the called side ----

TEST_F(DataTest, TheCalledSideDialsEachDestinationPhoneByteForByte) {
    // The blank after the comma separates the phones and must not appear in the second entry.
    blank->DestPhones = "5551, 84951234567";
    const std::vector<Entry> entries = DialEntries('B');
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], ExpectedEntry("5551"));
    EXPECT_EQ(entries[1], ExpectedEntry("84951234567"));
    // With a phone to dial, the channel is not even asked about.
    EXPECT_TRUE(host.RequestsOf(HR_GET_CHANNEL_INFO).empty());
}

TEST_F(DataTest, ALongPhoneIsCutToTheNumberFieldInEveryText) {
    const std::string phone(40, '7');
    blank->DestPhones = phone;
    const std::vector<Entry> entries = DialEntries('B');
    ASSERT_EQ(entries.size(), 1u);
    // Of 40 digits 32 remain, and each of the three length bytes must say 32, not 40.
    EXPECT_EQ(entries[0], ExpectedEntry(std::string(32, '7')));
}

// From 123,,456 only 123 is dialled; the phone behind the gap is not moved up.
TEST_F(DataTest, TheDialListEndsAtTheFirstEmptyPhone) {
    blank->DestPhones = "123,,456";
    const std::vector<Entry> entries = DialEntries('B');
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Phone(entries[0]), "123");
}

// The list is built anew for each question: after three entries a single phone must give one, with
// none of the old ones behind it.
TEST_F(DataTest, TheDialListFollowsEveryChangeOfThePhones) {
    blank->DestPhones = "5551,5552,5553";
    EXPECT_EQ(DialEntries('B').size(), 3u);
    blank->DestPhones = "5554";
    const std::vector<Entry> entries = DialEntries('B');
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Phone(entries[0]), "5554");
}

TEST_F(DataTest, TheCallingSideAndOtherLettersGetAnEmptyList) {
    // Whatever the base list of 'A' held, the service blank hands out none.
    plugin::tRMTDialAddressList& base_a = blank->tRMTBlank::GetDialAddressList('A');
    // The base's own list, reached past the override, gets two entries so that there is something
    // to empty.
    plugin::tDialAddress entry = plugin::tDialAddress::Default();
    entry.SetNumber("1234");
    base_a.Add(entry);
    base_a.Add(entry);
    // A destination is set to show that it does not leak into the lists of A or C.
    blank->DestPhones = "5551";

    EXPECT_TRUE(DialEntries('A').empty());
    // `base_a` still refers to the same list, so the question for A must have cleared it and not
    // merely answered from another one.
    EXPECT_EQ(base_a.GetCount(), 0);
    EXPECT_TRUE(DialEntries('C').empty());
    EXPECT_TRUE(host.RequestsOf(HR_GET_CHANNEL_INFO).empty());
}

struct ChannelCase {
    const char* name;
    // Without a value the host does not answer for this property, which is not the same as
    // answering an empty text.
    std::optional<std::string> direction;
    std::optional<std::string> line_type;
    bool stands_in;
};

class ChannelStandInTest : public DataTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelStandInTest, AnOutgoingTrunkChannelStandsInForMissingPhones) {
    const ChannelCase& c = GetParam();
    // The key holds channel -1, since this blank has no channel; the loop at the end checks that
    // no other one is asked about.
    if (c.direction) channel_info[{-1, HR_CHANNEL_INFO_DIRECTION}] = *c.direction;
    if (c.line_type) channel_info[{-1, HR_CHANNEL_INFO_LINE_TYPE}] = *c.line_type;
    // The name is given in every case, so only direction and line type decide whether it is used.
    channel_info[{-1, HR_CHANNEL_INFO_NAME}] = "0712";
    blank->DestPhones = "";

    const std::vector<Entry> entries = DialEntries('B');

    if (c.stands_in) {
        ASSERT_EQ(entries.size(), 1u);
        // The channel's name takes the place of the phone in all three texts of the entry.
        EXPECT_EQ(entries[0], ExpectedEntry("0712"));
    } else {
        EXPECT_TRUE(entries.empty());
    }
    for (const auto& request : host.RequestsOf(HR_GET_CHANNEL_INFO)) EXPECT_EQ(request.View().I32(9), -1);
}

// A direction must be answered and must not be входящ; other words, such as транзит, will do. The
// line type has to be one of ПА, МГЛ and АДАСЭ(д) in this exact spelling, so the lower-case па
// fails. If either answer is missing the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Words, ChannelStandInTest,
    ::testing::Values(
        ChannelCase{"OutgoingPA", std::string("исход"_w1251), std::string("ПА"_w1251), true},
        ChannelCase{"OutgoingMGL", std::string("исход"_w1251), std::string("МГЛ"_w1251), true},
        ChannelCase{"OutgoingADASE", std::string("исход"_w1251), std::string("АДАСЭ(д)"_w1251), true},
        ChannelCase{"AnyDirectionButIncoming", std::string("транзит"_w1251), std::string("ПА"_w1251), true},
        ChannelCase{"Incoming", std::string("входящ"_w1251), std::string("ПА"_w1251), false},
        ChannelCase{"NoDirection", std::nullopt, std::string("ПА"_w1251), false},
        ChannelCase{"LowerCaseLineType", std::string("исход"_w1251), std::string("па"_w1251), false},
        ChannelCase{"SLMLine", std::string("исход"_w1251), std::string("СЛМ"_w1251), false},
        ChannelCase{"NoLineType", std::string("исход"_w1251), std::nullopt, false}),
    [](const ::testing::TestParamInfo<ChannelCase>& p) { return std::string(p.param.name); });

TEST_F(DataTest, AnEmptyFirstPhoneLetsTheChannelStandIn) {
    channel_info[{-1, HR_CHANNEL_INFO_DIRECTION}] = std::string("исход"_w1251);
    channel_info[{-1, HR_CHANNEL_INFO_LINE_TYPE}] = std::string("МГЛ"_w1251);
    channel_info[{-1, HR_CHANNEL_INFO_NAME}] = "0712";
    // The first item is what counts: it is empty, so the channel stands in and 5551 is not
    // dialled, although the text as a whole is not empty.
    blank->DestPhones = ",5551";
    const std::vector<Entry> entries = DialEntries('B');
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Phone(entries[0]), "0712");
}

// ---- Letter texts ----

struct LetterTextCase {
    const char* name;
    char letter;
    std::int32_t kind;
    bool call_a;
    bool flagged;
    bool dial_entry;
    // The host's local number, which takes part only for letter A and kind 1.
    const char* local_number;
    std::string text;
};

class LetterTextTest : public DataTest, public ::testing::WithParamInterface<LetterTextCase> {};

TEST_P(LetterTextTest, AnswersTheHostsLetterText) {
    const LetterTextCase& c = GetParam();
    call_a.present = c.call_a;
    call_a.flag = c.flagged;
    // Set independently of call_a.present and the flag, so that the cases can combine the three
    // freely.
    if (c.dial_entry) {
        plugin::tDialAddress entry = plugin::tDialAddress::Default();
        // Differs from the local number 7770001, so the text shows which of the two was chosen.
        entry.SetNumber("5550101");
        call_a.dial_entry = entry;
    }
    local_number = c.local_number;
    EXPECT_EQ(LetterText(c.letter, c.kind), c.text);
}

// Built by count, because a literal of zero bytes would give an empty string.
const std::string kThreeZeros(3, '\0');

// For letter A and kind 1 the dial entry's number is used if the call is not flagged, otherwise
// the host's local number. A flagged call falls back to its dial entry when the local number is
// empty, and without call A or without an entry the local number is used. Kinds 0 and 2 and the
// number of letter B are empty; kinds outside 0 to 2 give three zero bytes, whatever the letter.
INSTANTIATE_TEST_SUITE_P(
    Letters, LetterTextTest,
    ::testing::Values(
        LetterTextCase{"NumberWithoutCallA", 'A', 1, false, false, false, "7770001", "7770001"},
        LetterTextCase{"NumberOfAnUnflaggedCall", 'A', 1, true, false, true, "7770001", "5550101"},
        LetterTextCase{"NumberOfAFlaggedCall", 'A', 1, true, true, true, "7770001", "7770001"},
        LetterTextCase{"FlaggedCallWithoutLocalNumber", 'A', 1, true, true, true, "", "5550101"},
        LetterTextCase{"CallWithoutDialEntry", 'A', 1, true, false, false, "7770001", "7770001"},
        LetterTextCase{"CallKind", 'A', 0, true, false, true, "7770001", ""},
        LetterTextCase{"NameKind", 'A', 2, true, false, true, "7770001", ""},
        LetterTextCase{"LetterBNumber", 'B', 1, true, false, true, "7770001", ""},
        LetterTextCase{"OtherKind", 'A', 3, true, false, true, "7770001", kThreeZeros},
        LetterTextCase{"NegativeKind", 'B', -1, false, false, false, "7770001", kThreeZeros}),
    [](const ::testing::TestParamInfo<LetterTextCase>& p) { return std::string(p.param.name); });

// ---- Service-note catalogue ----

TEST_F(DataTest, TheCatalogueOffersOnlyGroups1000To1999) {
    // The groups lie on both sides of each limit: 999 and 1000 at the lower, 1999 and 2000 at the
    // upper.
    tariff.catalogue = {{999, "G999", "!255"},  {1000, "G1000", ""}, {1500, "G1500", "@^~"},
                        {1999, "G1999", "!255"}, {2000, "G2000", ""}, {0, "G0", ""}};
    // Needed first, since a blank without access requests no catalogue.
    GrantView();
    blank->RefreshNoteCatalogue();

    const std::vector<TariffCall> calls = TariffCallsOf(TR_NOTE_CATALOGUE);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().View().I32(48), 8);  // the payment type
    // All six entries are kept; the limit to groups 1000 to 1999 is applied only when the notes
    // are offered.
    EXPECT_EQ(blank->NoteCatalogue->Count(), 6);

    base::StringList offered;
    EXPECT_EQ(blank->GetNoteCatalogue(offered), 3);
    ASSERT_EQ(offered.Count(), 3);
    EXPECT_EQ(offered[0], "G1000");
    EXPECT_EQ(offered[1], "G1500");
    EXPECT_EQ(offered[2], "G1999");
    // The object packs the group into the upper 16 bits: 1000 * 65536 = 65536000. For group 1999
    // the 255 of its third field goes into the byte below, adding 255 * 256 = 65280.
    EXPECT_EQ(offered.Object(0), 1000 * 65536);
    EXPECT_EQ(offered.Object(2), 1999 * 65536 + 255 * 256);
}

TEST_F(DataTest, RefreshingTheCatalogueDropsNotesItNoLongerOffers) {
    tariff.catalogue = {{1001, "N1", ""}, {1002, "N2", ""}, {2001, "X9", ""}};
    GrantView();
    // One note of each kind: n1 matches N1 despite its letter case, X9 is in the catalogue but in
    // group 2001, N2 matches, and OLD is not listed at all.
    blank->ServNotes = "n1,X9,N2,OLD";

    blank->RefreshNoteCatalogue();

    // The notes that remain keep their order and their own spelling, n1 and not N1.
    EXPECT_EQ(blank->GetServNotes(), "n1,N2");
}

TEST_F(DataTest, ACatalogueTheSubsystemRefusesKeepsTheNotes) {
    tariff.catalogue = {{1001, "N1", ""}};
    GrantView();
    blank->RefreshNoteCatalogue();
    ASSERT_EQ(blank->NoteCatalogue->Count(), 1);
    // Set after the first refresh, which would already have dropped OLD.
    blank->ServNotes = "N1,OLD";

    tariff.catalogue_status = 4;
    blank->RefreshNoteCatalogue();

    // A refused catalogue is not an empty one: checking the notes against nothing would drop them
    // all, so they are left alone.
    EXPECT_EQ(blank->GetServNotes(), "N1,OLD");
    EXPECT_EQ(blank->NoteCatalogue->Count(), 0) << "the old catalogue is not offered any more";
}

TEST_F(DataTest, AnUnauthorisedBlankHasNoCatalogue) {
    tariff.catalogue = {{1001, "N1", ""}};
    // The catalogue is filled first; otherwise the 0 checked at the end would hold without any
    // clearing.
    GrantView();
    blank->RefreshNoteCatalogue();
    ASSERT_EQ(blank->NoteCatalogue->Count(), 1);

    tariff.access_status = 4;
    // The refused request takes the blank back from state 1 to 0, so access once granted can be
    // lost.
    ASSERT_FALSE(blank->RequestAccountAccess(1, nullptr));
    ASSERT_EQ(blank->GetAccountState(), 0);
    // Drops the catalogue request of the first refresh, which would otherwise be found below.
    host.ClearRecords();
    blank->ServNotes = "N1";
    blank->RefreshNoteCatalogue();

    // Without access the refresh empties the catalogue without asking the subsystem, and as after
    // a refusal the notes stay.
    EXPECT_TRUE(TariffCallsOf(TR_NOTE_CATALOGUE).empty());
    EXPECT_EQ(blank->NoteCatalogue->Count(), 0);
    EXPECT_EQ(blank->GetServNotes(), "N1");
}

}  // namespace
}  // namespace pt::service::testing
