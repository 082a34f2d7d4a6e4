// A short working session of the plug-in: the shipped order scenarios round-robin in one
// start, every order's expectations held, and the heap back to its figure after the warm-up
// round where the blocks themselves are counted (the AddressSanitizer pass; a plain build
// has glibc's chunk figure only, which is printed, not compared).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/pt_host/scenario/scenario_files.h"
#include "tools/pt-host/scenario/run_shift.h"

namespace pt::host {
namespace {

class Shift : public ScenarioFiles {
protected:
    int Play(const std::vector<std::string>& files, int orders) {
        ShiftOptions options;
        options.orders = orders;
        options.out_dir = (folder_ / "out").string();
        return RunShift(files, options, out_, err_, figures_);
    }
    static std::string Shipped(const std::string& name) { return std::string(PT_SOURCE_DIR) + "/scenarios/" + name; }

    ShiftFigures figures_;
};

TEST_F(Shift, EightOrdersHoldAndTheHeapComesBack) {
    const int code = Play({Shipped("demo.yaml"), Shipped("stored_annulled.yaml"), Shipped("money_runs_out.yaml"),
                           Shipped("trunk_call_b.yaml")},
                          8);
    EXPECT_EQ(code, 0) << out_.str() << err_.str();
    EXPECT_EQ(figures_.orders, 8);
    EXPECT_EQ(figures_.failed_orders, 0) << out_.str();
    EXPECT_EQ(figures_.warm_up_orders, 4);
    ASSERT_TRUE(figures_.after_start && figures_.after_warm_up && figures_.after_shift && figures_.after_finalize);
    if (!figures_.exact) GTEST_SKIP() << "glibc counts its chunks, not the blocks: " << out_.str();
    EXPECT_LE(*figures_.after_shift, *figures_.after_warm_up) << out_.str();
    // The form and everything the start made are freed by PT_Finalize.
    EXPECT_LT(*figures_.after_finalize, *figures_.after_start) << out_.str();
}

TEST_F(Shift, AFailedOrderIsNamedAndCountedAndTheShiftGoesOn) {
    const std::string file = Write("wrong.yaml",
                                   "steps:\n"
                                   "  - create: {blank: stored, add: {destPhones: \"5551\"}}\n"
                                   "  - create: {blank: order, from: stored}\n"
                                   "  - show\n"
                                   "  - expect: {status: \"99\"}\n");
    EXPECT_EQ(Play({file}, 3), 1);
    EXPECT_EQ(figures_.orders, 3);
    EXPECT_EQ(figures_.failed_orders, 3);
    EXPECT_NE(out_.str().find("order 3, " + file + ":5: "), std::string::npos) << out_.str();
}

TEST_F(Shift, AShiftThatCannotBePlayedExitsTwo) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int orders;
        const char* message;
    };
    const Case cases[] = {
        {"no round after the warm-up", {Shipped("stored_annulled.yaml"), Shipped("demo.yaml")}, 2, "no round after"},
        {"a missing scenario", {Shipped("stored_annulled.yaml"), "/nonexistent/order.yaml"}, 8, "no such scenario file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        err_.str({});
        EXPECT_EQ(Play(c.files, c.orders), 2);
        EXPECT_EQ(figures_.orders, 0);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
}

}  // namespace
}  // namespace pt::host
