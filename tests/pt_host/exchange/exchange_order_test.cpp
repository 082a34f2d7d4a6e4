// Whole orders of the real plug-in with the embedded exchange answering: a stored order taken,
// executed by the exchange, rated every interval with the account debited, archived; the
// money running out in the middle of the talk; the tariff subsystem refusing on the way.
#include "tests/pt_host/exchange/exchange_fixture.h"

#include <algorithm>

namespace pt::host::testing {
namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(ExchangeOrder, StoredOrderIsExecutedRatedEveryIntervalDebitedAndArchived) {
    // The called side costs 1.50 a minute begun, the wake-up note 10.00, the caller's side nothing.
    TakeAndExecute("WAKE");
    EXPECT_EQ(CountOf(HR_CONN_RELEASE), 0u) << "the execution was refused";
    const std::vector<std::int32_t> subs = SubRequests();
    for (std::int32_t sub : {TR_IDENTIFY, TR_ACCOUNT_ACCESS, TR_ACCOUNT_INFO, TR_OPEN_SERVICE, TR_START_SERVICE,
                             TR_RATE_SERVICE})
        EXPECT_TRUE(Contains(subs, sub)) << "sub-request " << sub << " never sent";
    EXPECT_EQ(Get("service.501.state"), "started");
    EXPECT_EQ(Get("service.502.state"), "started");
    EXPECT_EQ(Get("service.501.notes"), "WAKE");
    // The execution rated the note.
    EXPECT_EQ(Get("account.balance"), "990.00");

    // One rating a side one second into each interval, each debiting the minute begun.
    Tick(1);
    EXPECT_EQ(Get("account.balance"), "988.50");
    Tick(30);
    EXPECT_EQ(Get("account.balance"), "988.50");
    Tick(61);
    EXPECT_EQ(Get("account.balance"), "987.00");
    Tick(121);
    EXPECT_EQ(Get("account.balance"), "985.50");
    EXPECT_EQ(Get("service.501.charged"), "14.50");
    EXPECT_EQ(Get("service.502.charged"), "0.00");
    EXPECT_EQ(Get("service.501.duration"), "121");

    exchange.CallCleared('B');
    BlankInt(PM_CALL_STATE_CHANGED, exchange.CallHandle('B'));
    ASSERT_TRUE(Ask(PM_CAN_ARCHIVE));
    ASSERT_TRUE(Ask(PM_ARCHIVE));

    EXPECT_EQ(Get("blank." + std::to_string(host_blank) + ".status"), "archived");
    EXPECT_EQ(Get("service.501.state"), "closed");
    EXPECT_EQ(Get("service.501.code"), "16") << "closed with the code call B ended with";
    EXPECT_EQ(Get("account.balance"), "985.50") << "closing the same talk charges nothing more";
    EXPECT_EQ(Get("account.last_service_payment"), "14.50");
    EXPECT_EQ(Get("account.last_service_type"), "12");
}

TEST_F(ExchangeOrder, MoneyRunningOutMidCallLeavesTheRatingUnpaidAndTheArchiveRefused) {
    // 12.00: the note (10.00) and the first minute (1.50) are paid, the second is not.
    Set("account.balance", "12.00");
    TakeAndExecute("WAKE");
    Tick(1);
    EXPECT_EQ(Get("account.balance"), "0.50");
    Tick(61);
    EXPECT_EQ(Get("account.balance"), "0.00") << "the account pays what it has";
    EXPECT_EQ(Get("service.501.charged"), "12.00");

    exchange.CallCleared('B');
    BlankInt(PM_CALL_STATE_CHANGED, exchange.CallHandle('B'));
    EXPECT_FALSE(Ask(PM_ARCHIVE)) << "an order the account cannot pay is not archived";
    EXPECT_EQ(CountOf(HR_ARCHIVE_BLANK), 0u);
    EXPECT_EQ(Get("blank." + std::to_string(host_blank) + ".status"), "open");

    // Credit lets the account pay the rest: the next archive goes through.
    Set("account.type", "credit");
    Set("account.credit", "5.00");
    EXPECT_TRUE(Ask(PM_ARCHIVE));
    EXPECT_EQ(Get("account.balance"), "-1.00") << "the unpaid rest of the second minute";
    EXPECT_EQ(Get("blank." + std::to_string(host_blank) + ".status"), "archived");
}

TEST_F(ExchangeOrder, ASubsystemThatRefusesWithoutMoneyMakesTheForcedRatingReleaseTheConnection) {
    Set("account.balance", "11.00");
    Set("tariff.no_money", "refuse");
    TakeAndExecute("WAKE");
    Tick(1);
    EXPECT_EQ(Get("account.balance"), "1.00") << "a refused rating debits nothing";
    EXPECT_EQ(CountOf(HR_CONN_RELEASE), 0u);
    Message m(13);
    m.U8(9, 1);
    EXPECT_TRUE(host.Send(reference, PM_EVENT_26, m).result);
    EXPECT_EQ(Get("connection.releases"), "1");
}

TEST_F(ExchangeOrder, ARefusedOpenFailsTheConnectionOnceAndTheNextOneOpens) {
    exchange.AddFault({HR_TARIFF_REQUEST, TR_OPEN_SERVICE, FaultKind::Fail, kTariffNoService, 1});
    const std::string stored = TypedOrder("destPhones=5551\r\n");
    exchange.StoreText(host_blank, stored);
    reference = CreateBlank(host_blank, stored);
    exchange.CallArrives('B', "5551");
    exchange.SetConnectionState(1);
    BlankInt(PM_CALL_ATTACHED, exchange.CallHandle('B'));
    exchange.CallAnswered('B');
    EXPECT_EQ(BlankInt(PM_CALL_CONNECTED, exchange.CallHandle('B')).record.View().I32(9), 0);
    EXPECT_EQ(Get("service.501.state"), "<unknown key service.501.state>") << "nothing was opened";
    // The fault was for one request: the reconnection opens the service.
    EXPECT_NE(BlankInt(PM_CALL_CONNECTED, exchange.CallHandle('B')).record.View().I32(9), 0);
    EXPECT_EQ(Get("service.501.state"), "opened");
}

TEST_F(ExchangeOrder, ASilentSubsystemFromNowOnLeavesTheOrderUnauthorised) {
    exchange.AddFault({HR_TARIFF_REQUEST, 0, FaultKind::Silent, 1, -1});
    TakeAndExecute("WAKE");
    EXPECT_EQ(Get("service.501.state"), "<unknown key service.501.state>");
    EXPECT_EQ(Get("account.balance"), "1000.00");
    EXPECT_EQ(CountOf(HR_CONN_RELEASE), 1u) << "event 25 without tariffing releases the connection";
    exchange.ClearFaults();
}

TEST_F(ExchangeOrder, HostSavesTheTextTheBlankGivesThroughTheSaveHook) {
    TakeAndExecute("");
    exchange.SetSaveHook([this](pt_handle) { return std::optional<std::string>(BlankText(reference)); });
    exchange.StoreText(host_blank, "");
    std::int32_t code = 0;
    EXPECT_TRUE(exchange.Answer(8, host_blank, HR_SAVE_BLANK, nullptr, &code));
    const std::string saved = exchange.SavedText(host_blank);
    EXPECT_NE(saved.find("destPhones=5551"), std::string::npos) << saved;
    EXPECT_EQ(Get("blank." + std::to_string(host_blank) + ".saves"), "1");
}

}  // namespace
}  // namespace pt::host::testing
