// The framework console and information text on a protocol that keeps the
// ProtocolBase defaults where TAVO has its own: no XML description, its own
// maximum time, and host-service lines left out on request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/ProtocolBase.h"
#include "hostlink/DestroyObject.h"
#include "hostlink/HostServices.h"

namespace tavo {
namespace {

// PlainProtocol overrides only the abstract slots and the two hooks under test, so ConsoleCommand
// and the "info" text come unchanged from ProtocolBase.
class PlainProtocol final : public ProtocolBase {
public:
    PlainProtocol() = default;
    ~PlainProtocol() = default;

    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    const char* GetName() override { return "PlainProtocol"; }
    std::int32_t GetVersion() override { return 100; }
    bool Configure(const char*) override { return true; }
    bool CanShareRequest(ITag*, ITag*, bool) override { return false; }
    bool WriteTag(ITag*, const void*) override { return false; }
    bool ReadRawBytes(ITag*, void*, std::int32_t) override { return false; }
    const char* GetProtocolName() override { return "PLAIN"; }
    std::int32_t GetProtocolVersion() override { return 3; }
    std::int32_t GetProtocolSubtype() override { return 12; }
    const char* GetDescription() override { return "plain"; }
    std::int32_t GetTagGroup(ITag*) override { return -1; }
    // Only argument 0 yields maxTime; any other argument gives -99. The "getmaxtm" replies below
    // therefore show that the console asks with argument 0.
    std::int32_t GetMaxTime(std::int32_t argument) override { return argument == 0 ? maxTime : -99; }
    ITag* NewTag(const char*) override { return nullptr; }
    // Public fields let each test change the max time and the service-line switch between console
    // calls without subclassing again.
    bool OmitServiceInfo() override { return omitServices; }

    std::int32_t maxTime = 0;
    bool omitServices = false;
};

// A minimal IInterface whose name and version are what the "info" text prints. Destroy returns
// this without freeing because the instances live on the stack.
class NamedService final : public IInterface {
public:
    NamedService(const char* name, std::int32_t version) : name_(name), version_(version) {}
    ~NamedService() = default;
    void* Destroy(unsigned) override { return this; }
    IInterface* QueryInterface(const char*) override { return nullptr; }
    const char* GetName() override { return name_; }
    std::int32_t GetVersion() override { return version_; }

private:
    const char* name_;
    std::int32_t version_;
};

// The buffer is prefilled with 'x', so a command that writes nothing leaves 1024 'x' characters,
// while one that writes an empty string yields "". strnlen caps the length at the buffer size when
// no terminator was written.
std::string Console(PlainProtocol& protocol, const char* line, bool* recognised = nullptr) {
    std::vector<char> buffer(1024, 'x');
    const bool result = protocol.ConsoleCommand(line, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    if (recognised != nullptr) {
        *recognised = result;
    }
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

TEST(FrameworkConsole, AnswersWithTheProtocolsOwnValues) {
    PlainProtocol protocol;
    bool recognised = false;
    EXPECT_EQ(Console(protocol, "xml", &recognised), "");  // no description block
    EXPECT_TRUE(recognised);

    // The most negative int32 is spelled as -2147483647 - 1 because the literal 2147483648 does
    // not fit in int. This checks that the full negative value is printed.
    protocol.maxTime = -2147483647 - 1;
    EXPECT_EQ(Console(protocol, "getmaxtm"), "maxtm = -2147483648 ms\n");
    protocol.maxTime = 2500;
    EXPECT_EQ(Console(protocol, "getmaxtm"), "maxtm = 2500 ms\n");

    // Words the protocol adds are not the framework's.
    EXPECT_EQ(Console(protocol, "get_mobile_state", &recognised), std::string(1024, 'x'));
    EXPECT_FALSE(recognised);
}

TEST(FrameworkConsole, InfoListsPresentServicesUnlessTheProtocolOmitsThem) {
    NamedService tasks("TaskService", 7);
    NamedService sockets("SocketService", 31);
    // The module holds these for the whole library; the serial factory is absent.
    HostServicePointer(HostService::MultiTask2) = &tasks;
    // These are process-wide slots and point at stack objects, so the test clears them again at
    // its end; otherwise later tests would see dangling pointers.
    HostServicePointer(HostService::SocketFactory) = &sockets;

    PlainProtocol protocol;
    const std::string head =
        "Protocol: PLAIN (12) v.3\n"
        "Implementation: PlainProtocol v.100\n"
        "ProtocolBase v.100\n"
        "ProtLib v.200\n";
    // Service lines follow the fixed head, one per present service, TaskService first and then
    // SocketService.
    EXPECT_EQ(Console(protocol, "info"), head + "TaskService v.7\nSocketService v.31\n");
    protocol.omitServices = true;
    EXPECT_EQ(Console(protocol, "info"), head);

    HostServicePointer(HostService::MultiTask2) = nullptr;
    HostServicePointer(HostService::SocketFactory) = nullptr;
}

}  // namespace
}  // namespace tavo
