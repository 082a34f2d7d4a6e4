// A test fixture with the plug-in started by a scripted test host, as a host would: a blank
// kind registered (the stub kind unless the suite passes its own), PT_Initialize called
// with the host's callback, PT_Finalize called at the end.
#pragma once

#include <gtest/gtest.h>

#include "tests/host/stub_blank_kind.h"
#include "tests/host/test_host.h"

namespace pt::testing {

class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitResult init = host.Initialize();
        ASSERT_TRUE(init.result) << "PT_Initialize failed with code " << init.code;
    }

    ScopedBlankKind blank_kind;  // outlives the host, which finalizes the plug-in
    TestHost host;
};

}  // namespace pt::testing
