#include "tests/pt_host/sweep/sweep_orders.h"

namespace pt::host::testing {

namespace {

// Typed by the operator with a wake-up note (10.00), executed, talked over three minutes
// begun, archived.
void ExecutedAndArchived(SweepRun& run) {
    run.TakeAndExecute("destPhones=5551\r\nServNotes=WAKE\r\n", "5551");
    run.Tick(1);
    run.Tick(61);
    run.Tick(121);
    run.Clear('B');
    run.Clear('A');
    run.Archive();
}

void TakenAndAnnulled(SweepRun& run) {
    const std::string stored = run.TypedOrder("destPhones=5551\r\n");
    run.Exchange().StoreText(run.HostBlank(), stored);
    run.TakeStored(stored);
    run.Annul();
}

// 12.00 pays the note and the first minute; the archive is refused until credit pays the
// rest.
void MoneyRunsOut(SweepRun& run) {
    run.Set("account.balance", "12.00");
    run.TakeAndExecute("destPhones=5551\r\nServNotes=WAKE\r\n", "5551");
    run.Tick(1);
    run.Tick(61);
    run.Clear('B');
    run.Clear('A');
    run.Archive();
    run.Set("account.type", "credit");
    run.Set("account.credit", "5.00");
    run.Archive();
}

// Call B on the long-distance trunk line 12, refused by the far end at the end of the talk,
// which the host asks to release.
void TrunkCallB(SweepRun& run) {
    run.Set("call_b.channel", "12");
    run.Set("call_b.clear_code", "11");
    run.Set("host_value.109", "1");
    run.TakeAndExecute("destPhones=84951234567\r\n", "84951234567");
    run.Tick(1);
    run.Tick(61);
    run.Tick(90);
    run.Clear('B');
    run.Clear('A');
    run.Archive();
}

// Notes only, information (5.00): the host asks to defer the order, which a service blank
// never is, then archives it.
void NotesOnlyArchived(SweepRun& run) {
    const std::string stored = run.TypedOrder("destPhones=5551\r\nServNotes=INFO\r\n");
    run.Exchange().StoreText(run.HostBlank(), stored);
    run.TakeStored(stored);
    run.Defer();
    run.Archive();
}

// The operator executes the order (urgent, 3.00) with the caller on the line; the exchange
// connects the called party, a minute begins, the order is archived.
void ExecutedByTheOperator(SweepRun& run) {
    run.TakeWithCaller("destPhones=5551\r\nServNotes=URG\r\n");
    run.Execute();
    run.ConnectCalled("5551");
    run.Tick(1);
    run.Tick(45);
    run.Clear('B');
    run.Clear('A');
    run.Archive();
}

// Executed with a wake-up note (10.00), talked into a second minute, then annulled: both
// sides' services are closed.
void ExecutedAndAnnulled(SweepRun& run) {
    run.TakeAndExecute("destPhones=5551\r\nServNotes=WAKE\r\n", "5551");
    run.Tick(1);
    run.Tick(61);
    run.Clear('B');
    run.Clear('A');
    run.Annul();
}

}  // namespace

const std::vector<SweepOrder>& SweepOrders() {
    static const std::vector<SweepOrder> orders{
        {"a new order executed and archived", 100000, 1000, "archived", &ExecutedAndArchived},
        {"a stored order taken and annulled", 100000, 0, "annulled", &TakenAndAnnulled},
        {"the money running out mid-call", 1200, 1000, "archived", &MoneyRunsOut},
        {"call B on a trunk line", 100000, 0, "archived", &TrunkCallB},
        {"notes only, deferral asked, archived", 100000, 500, "archived", &NotesOnlyArchived},
        {"executed by the operator and archived", 100000, 300, "archived", &ExecutedByTheOperator},
        {"executed, talked and annulled", 100000, 1000, "annulled", &ExecutedAndAnnulled},
    };
    return orders;
}

}  // namespace pt::host::testing
