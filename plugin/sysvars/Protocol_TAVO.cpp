#include "sysvars/Protocol_TAVO.h"

#include "hostlink/DestroyObject.h"
#include "hostlink/NameMatch.h"

namespace tavo {

namespace {
constexpr const char* kSpecFieldNames[] = {"memType", "arrayindex.subindex", "datatype", nullptr};
}

Protocol_TAVO::Protocol_TAVO() = default;

Protocol_TAVO::~Protocol_TAVO() = default;

void* Protocol_TAVO::Destroy(unsigned flags) { return DestroyObject(this, flags); }

// Answers its own class name and the ProtocolBase list, not "ProtgenProtocol".
IInterface* Protocol_TAVO::QueryInterface(const char* name) {
    if (NameEquals(name, kClassName)) {
        return this;
    }
    return QueryFrameworkInterfaces(name);
}

const char* Protocol_TAVO::GetName() { return kClassName; }
std::int32_t Protocol_TAVO::GetVersion() { return kVersion; }
const char* Protocol_TAVO::GetProtocolName() { return kProtocolName; }
std::int32_t Protocol_TAVO::GetProtocolVersion() { return kProtocolVersion; }
std::int32_t Protocol_TAVO::GetProtocolSubtype() { return kProtocolSubtype; }
const char* Protocol_TAVO::GetDescription() { return kDescription; }
std::int32_t Protocol_TAVO::GetMaxTime(std::int32_t /*argument*/) { return 0; }
const char* const* Protocol_TAVO::GetSpecFieldNames() { return kSpecFieldNames; }

// --- Configuration from the host's configuration text ---

// A refused text leaves the parser's message as the last error; the
// parameter sets of an earlier configuration stay in force.
bool Protocol_TAVO::Configure(const char* configuration) {
    return Shielded(false, [&] {
        if (config_.Parse(configuration == nullptr ? "" : configuration)) {
            return true;
        }
        SetError(kErrorFailed, config_.ErrorText().c_str());
        return false;
    });
}

}  // namespace tavo
