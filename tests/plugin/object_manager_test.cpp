// The registry on its own: get-or-create proxies, blanks under minted references, removal
// and the order of freeing.
#include "src/plugin/object_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

// Gives each test a registry of its own. Blanks report to `kind` when they are freed, so TearDown
// empties the registry while the fixture's members still exist. Some tests free the manager
// themselves, which means a second FreeObjectManager must do nothing.
class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CreateObjectManager(); }
    void TearDown() override { FreeObjectManager(); }

    static tObjectManager& Manager() { return *GetObjectManager(); }
    // Returns null when the manager refuses the key. The cast holds because `blank_class` makes
    // TestBlank objects. The registry owns the result, so callers must not delete it.
    TestBlank* NewBlank(pt_handle host_handle = 0x100, std::int32_t key_low = 5, std::int32_t key_high = 1,
                        const std::string& data = "") {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
        return static_cast<TestBlank*>(
            Manager().CreateBlank(blank_class, host_handle, 0x200, key_low, key_high, {bytes, data.size()}));
    }

    KindScript kind;
    // Holds on to `kind`, so it has to be declared after it.
    TestBlankClass blank_class{kind};
};

TEST_F(ObjectManagerTest, AProxyIsMadeOnceForItsHandle) {
    tInternalClass* call = Manager().GetCallProxy(0x10);
    ASSERT_NE(dynamic_cast<tRMTCall*>(call), nullptr);
    EXPECT_EQ(call->Handle, 0x10u);
    EXPECT_EQ(Manager().GetCallProxy(0x10), call);
    EXPECT_EQ(Manager().Count(), 1u);
    EXPECT_NE(dynamic_cast<tRMTConn*>(Manager().GetConnectionProxy(0x11)), nullptr);
    EXPECT_NE(dynamic_cast<tRMTSession*>(Manager().GetSessionProxy(0x12)), nullptr);
    EXPECT_EQ(Manager().Count(), 3u);
    // Starts at a value no lookup gives, so the 1 below must have been written. Entries keep the
    // order they were made in: 0x10 is at 0, 0x11 at 1.
    std::ptrdiff_t index = -5;
    ASSERT_NE(Manager().FindItem(0x11, index), nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Manager().FindItem(0x11)->Kind, OBJ_CONNECTION);
}

TEST_F(ObjectManagerTest, ANilHandleFindsAndMakesNothing) {
    // A failed lookup must overwrite the old index with -1, or a caller could go on using a stale
    // position.
    std::ptrdiff_t index = 3;
    EXPECT_EQ(Manager().FindItem(0, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Manager().GetCallProxy(0), nullptr);
    EXPECT_EQ(Manager().GetConnectionProxy(0), nullptr);
    EXPECT_EQ(Manager().GetSessionProxy(0), nullptr);
    EXPECT_EQ(Manager().Count(), 0u);
}

TEST_F(ObjectManagerTest, TheFirstEntryOfAHandleWinsWhateverItsKind) {
    tInternalClass* session = Manager().GetSessionProxy(0x20);
    // Lookup goes by handle alone, so asking for a call can return a session. That is why the
    // getters return the base class and callers need a dynamic_cast before they use the result.
    EXPECT_EQ(Manager().GetCallProxy(0x20), session);
    EXPECT_EQ(dynamic_cast<tRMTCall*>(Manager().GetCallProxy(0x20)), nullptr);
    EXPECT_EQ(Manager().Count(), 1u);
}

TEST_F(ObjectManagerTest, ABlankIsFoundByItsReferenceOnly) {
    TestBlank* blank = NewBlank(0x100);
    ASSERT_NE(blank, nullptr);
    EXPECT_NE(blank->Reference(), 0u);
    EXPECT_EQ(Manager().FindObject(blank->Reference()), blank);
    EXPECT_EQ(Manager().FindItem(blank->Reference())->Kind, OBJ_BLANK);
    // The host's own handle for the blank is not a key of the registry.
    EXPECT_EQ(Manager().FindObject(0x100), nullptr);
}

TEST_F(ObjectManagerTest, AKeyOfMinusOnesMakesNoBlank) {
    Manager().GetCallProxy(0x10);
    EXPECT_EQ(NewBlank(0x100, -1, -1), nullptr);
    EXPECT_EQ(kind.Live(), 0);
    // One object was constructed and none is alive: the blank is built first, then freed when its
    // key turns out to be -1/-1. The remaining entry is the call proxy.
    EXPECT_EQ(kind.constructed, 1);
    EXPECT_EQ(Manager().Count(), 1u);
    // One half of -1 is a key all the same.
    EXPECT_NE(NewBlank(0x100, -1, 0), nullptr);
}

TEST_F(ObjectManagerTest, ReferencesAreNeverAHandleAlreadyRegistered) {
    // Copied out first, because the blank goes away with its manager.
    const pt_handle first = NewBlank()->Reference();
    FreeObjectManager();
    CreateObjectManager();
    // A fresh manager mints the same first reference; here a call already has it.
    tInternalClass* call = Manager().GetCallProxy(first);
    const pt_handle reference = NewBlank()->Reference();
    // Minting must skip a handle that is taken. Since the first entry of a handle wins, a blank
    // under `first` could not be found behind the call.
    EXPECT_NE(reference, first);
    EXPECT_EQ(Manager().FindObject(first), call);
    EXPECT_NE(NewBlank()->Reference(), reference);
}

TEST_F(ObjectManagerTest, RemoveAndFreeFreesTheObjectOnce) {
    TestBlank* blank = NewBlank();
    // Saved before the removal, after which `blank` points to freed memory.
    const pt_handle reference = blank->Reference();
    EXPECT_TRUE(Manager().RemoveAndFree(reference));
    EXPECT_EQ(kind.Live(), 0);
    EXPECT_EQ(Manager().Count(), 0u);
    EXPECT_FALSE(Manager().RemoveAndFree(reference));
    EXPECT_FALSE(Manager().RemoveAndFree(0));
}

TEST_F(ObjectManagerTest, FreeingABlankLeavesAProxyWithTheBlanksHostHandleAlone) {
    // The blank's host handle happens to be a call's handle too.
    tInternalClass* call = Manager().GetCallProxy(0x100);
    TestBlank* blank = NewBlank(0x100);
    EXPECT_TRUE(Manager().RemoveAndFree(blank->Reference()));
    // Removal goes by the blank's reference. If it used the host handle 0x100, it would take the
    // call's entry instead.
    EXPECT_EQ(Manager().FindObject(0x100), call);
    EXPECT_EQ(Manager().Count(), 1u);
}

TEST_F(ObjectManagerTest, RemoveItemDropsTheEntryAndLeavesTheObjectToItsHolder) {
    tInternalClass* call = Manager().GetCallProxy(0x10);
    Manager().GetCallProxy(0x11);
    EXPECT_TRUE(Manager().RemoveItem(0x10));
    // Once the entry is dropped the registry no longer owns the object, so the caller has to.
    // Taking ownership while the entry still stood would free the call twice.
    std::unique_ptr<tInternalClass> taken(call);
    EXPECT_EQ(Manager().FindObject(0x10), nullptr);
    EXPECT_FALSE(Manager().RemoveItem(0x10));
    EXPECT_EQ(Manager().Count(), 1u);
    // Freeing it now touches the registry no more.
    taken.reset();
    EXPECT_EQ(Manager().Count(), 1u);
}

TEST_F(ObjectManagerTest, TheManagerFreesWhatIsLeftFirstEntryFirst) {
    NewBlank(0x1, 5, 1, "first");
    Manager().GetCallProxy(0x10);
    NewBlank(0x2, 5, 1, "second");
    FreeObjectManager();
    EXPECT_EQ(GetObjectManager(), nullptr);
    // The call between the two blanks is freed as well but leaves no trace in this list, which the
    // blanks fill in.
    EXPECT_EQ(kind.destroyed_data, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ObjectManagerTest, AnObjectFreedWhileTheManagerFreesMayStillReachIt) {
    // A blank freed at shut-down asks the registry for something; the manager is still there.
    std::size_t seen = 99;
    struct Probe : TestBlank {
        using TestBlank::TestBlank;
        // Counts the entries while the object is being destroyed. If the manager were already
        // unreachable, `seen` would keep its 99 and the test would fail.
        ~Probe() override {
            if (tObjectManager* m = GetObjectManager()) *seen = m->Count();
        }
        std::size_t* seen = nullptr;
    };
    auto probe = std::make_unique<Probe>(kind, 0x1, 0, 5, 1);
    probe->seen = &seen;
    struct OneProbe : TestBlankClass {
        OneProbe(KindScript& k, std::unique_ptr<Probe>& p) : TestBlankClass(k), p_(p) {}
        // Hands out the one prepared probe. The method is const, but `p_` is a reference, so the
        // pointer it refers to can still be moved from. A second call would return null.
        std::unique_ptr<tPluginBlank> Create(pt_handle, pt_handle, std::int32_t, std::int32_t) const override {
            return std::move(p_);
        }
        std::unique_ptr<Probe>& p_;
    } probe_class(kind, probe);
    ASSERT_NE(Manager().CreateBlank(probe_class, 0x1, 0, 5, 1, {}), nullptr);
    Manager().GetCallProxy(0x10);
    FreeObjectManager();
    EXPECT_EQ(seen, 1u);  // the blank's own entry is gone, the call's not yet
}

TEST_F(ObjectManagerTest, BusyMarksNeverGoBelowZero) {
    tInternalClass* call = Manager().GetCallProxy(0x10);
    EXPECT_EQ(call->BusyCount, 0);
    // An unmark at zero is dropped, not owed. Were it stored as -1, the two marks and one unmark
    // below would end at 0 and not at 1.
    call->UnmarkBusy();
    EXPECT_EQ(call->BusyCount, 0);
    call->MarkBusy();
    call->MarkBusy();
    call->UnmarkBusy();
    EXPECT_EQ(call->BusyCount, 1);
}

}  // namespace
}  // namespace pt::plugin::testing
