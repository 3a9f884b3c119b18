// The protocol module obtaining and handing back the host's services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostFactory.h"
#include "HostServiceNames.h"
#include "hostlink/HostServices.h"
#include "module/ProtModule.h"

namespace tavo {
namespace {

using harness::HostFactory;
using harness::NumberedServices;
using testing::kAllServices;
using testing::kRequiredServices;
using Names = std::vector<std::string>;

// Without copies the names in order, dropping every entry equal to missing.
Names Without(const Names& names, const std::string& missing) {
    Names result;
    for (const std::string& name : names) {
        if (name != missing) {
            result.push_back(name);
        }
    }
    return result;
}

// NoServiceHeld checks every row of the library-wide table, which all ProtModule objects share; it
// is true only when every service pointer is null.
bool NoServiceHeld() {
    for (const HostServiceRow& row : kHostServiceRows) {
        if (HostServicePointer(row.service) != nullptr) {
            return false;
        }
    }
    return true;
}

// A case names the missing service, the expected error text, and the services handed back, in the
// order they were asked for.
struct MissingCase {
    const char* missing;
    const char* message;
    Names handedBack;
};

class MissingRequiredService : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingRequiredService, InitFailsAndHandsBackWhatItObtained) {
    const MissingCase& c = GetParam();
    HostFactory host(NumberedServices(Without(kAllServices, c.missing)));
    ProtModule module;

    EXPECT_FALSE(module.Init(&host));
    EXPECT_STREQ(module.GetErrorText(), c.message);
    EXPECT_EQ(host.Released(), c.handedBack);
    // Asking stops at the missing service.
    EXPECT_EQ(host.Requested().back(), c.missing);
    // One more request than releases: the missing service was the last one asked for, and nothing
    // after it.
    EXPECT_EQ(host.Requested().size(), c.handedBack.size() + 1);
    EXPECT_EQ(module.UseCount(), 0);
    EXPECT_TRUE(NoServiceHeld());

    module.Exit();  // nothing to undo
    EXPECT_EQ(host.Released(), c.handedBack);
}

// Each case's handedBack lists exactly the services asked for before the missing one, which fixes
// the asking order of the four required services.
INSTANTIATE_TEST_SUITE_P(
    EachRequiredService, MissingRequiredService,
    ::testing::Values(
        MissingCase{"IMultiTask2", "IMultiTask2 not created", {}},
        MissingCase{"ISerialFactory", "ISerialFactory not created", {"IMultiTask2"}},
        MissingCase{"ISocketFactory", "ISocketFactory not created", {"IMultiTask2", "ISerialFactory"}},
        MissingCase{"ICDSBuffer", "piCDSBuffer not created", {"IMultiTask2", "ISerialFactory", "ISocketFactory"}}));

TEST(ProtModule, RequiredServicesAloneAreEnough) {
    HostFactory host(NumberedServices(kRequiredServices));
    ProtModule module;

    ASSERT_TRUE(module.Init(&host));
    // Init still asks for every service, optional ones included, but succeeds when only the
    // optional ones are lacking.
    EXPECT_EQ(host.Requested(), kAllServices);
    EXPECT_EQ(module.UseCount(), 1);
    EXPECT_EQ(HostServicePointer(HostService::SocketFactory), host.Service("ISocketFactory"));
    for (HostService optional : {HostService::Diag, HostService::PermanentStorage, HostService::DriverInterface,
                                 HostService::Smux, HostService::FastTimer}) {
        EXPECT_EQ(HostServicePointer(optional), nullptr);
    }

    module.Exit();
    // Exit hands back only what was obtained; the optional pointers stayed null.
    EXPECT_EQ(host.Released(), kRequiredServices);
    EXPECT_TRUE(NoServiceHeld());
}

TEST(ProtModule, ExitHandsBackInItsOwnOrder) {
    HostFactory host(NumberedServices(kAllServices));
    ProtModule module;
    ASSERT_TRUE(module.Init(&host));
    module.Exit();
    // The optional services go back first, and the four required ones last, in the order they were
    // asked for.
    const Names expected = {"IFastTimer",  "ISmux",          "IDriverInterface", "IDiag",     "IPermanentStorage",
                            "IMultiTask2", "ISerialFactory", "ISocketFactory",   "ICDSBuffer"};
    EXPECT_EQ(host.Released(), expected);
    EXPECT_TRUE(NoServiceHeld());
}

// A second Init only raises the use count and asks nothing of its factory; services go back to the
// first factory on the last Exit.
TEST(ProtModule, NestedInitAndExitObtainAndReleaseOnce) {
    HostFactory host(NumberedServices(kAllServices));
    HostFactory other(NumberedServices(kAllServices));
    ProtModule module;

    ASSERT_TRUE(module.Init(&host));
    ASSERT_TRUE(module.Init(&other));  // the first factory stays in use
    EXPECT_EQ(module.UseCount(), 2);
    EXPECT_EQ(host.Requested().size(), kAllServices.size());
    EXPECT_TRUE(other.Requested().empty());

    module.Exit();
    EXPECT_TRUE(host.Released().empty());
    EXPECT_EQ(module.UseCount(), 1);
    module.Exit();
    EXPECT_EQ(host.Released().size(), kAllServices.size());
    EXPECT_TRUE(other.Released().empty());
    EXPECT_EQ(module.UseCount(), 0);
}

TEST(ProtModule, ExitOnAFreshModuleDoesNothing) {
    ProtModule module;
    module.Exit();
    EXPECT_EQ(module.UseCount(), 0);
    EXPECT_STREQ(module.GetErrorText(), "");
}

// A failed Init leaves the use count at zero, so the next Init asks again from the first service;
// success does not clear the old error text.
TEST(ProtModule, InitAfterAFailureStartsAgainAndKeepsTheOldMessage) {
    HostFactory lacking(NumberedServices(Without(kAllServices, "ISerialFactory")));
    HostFactory complete(NumberedServices(kAllServices));
    ProtModule module;

    EXPECT_FALSE(module.Init(&lacking));
    ASSERT_TRUE(module.Init(&complete));
    EXPECT_EQ(complete.Requested().front(), "IMultiTask2");
    EXPECT_STREQ(module.GetErrorText(), "ISerialFactory not created");
    module.Exit();
    EXPECT_EQ(complete.Released().size(), kAllServices.size());
}

// A null factory fails at the first service, with the same text as a missing IMultiTask2.
TEST(ProtModule, InitWithoutAHostFactoryFails) {
    ProtModule module;
    EXPECT_FALSE(module.Init(nullptr));
    EXPECT_STREQ(module.GetErrorText(), "IMultiTask2 not created");
    EXPECT_EQ(module.UseCount(), 0);
}

// Leaving the scope runs one Exit, which releases all services; Destroy with kDestroyFree also
// exits once and returns the object's own address.
TEST(ProtModule, DestructionAndSlotZeroPerformOneExit) {
    HostFactory host(NumberedServices(kAllServices));
    {
        ProtModule module;
        ASSERT_TRUE(module.Init(&host));
    }
    EXPECT_EQ(host.Released().size(), kAllServices.size());

    HostFactory again(NumberedServices(kRequiredServices));
    ProtModule module;
    ASSERT_TRUE(module.Init(&again));
    EXPECT_EQ(module.Destroy(kDestroyFree), &module);  // the library's object: not freed
    EXPECT_EQ(again.Released(), kRequiredServices);
    EXPECT_EQ(module.UseCount(), 0);
}

}  // namespace
}  // namespace tavo
