#pragma once
// The library's protocol factory. Which protocol names exist is given by the
// maker function passed in at construction (the export's source supplies the
// one that knows the library's protocols), so that the boundary never reaches
// up into the protocol classes.

#include <cstdint>

#include "boundary/IProtocolFactory.h"

namespace tavo {

// Makes a new protocol for an exact protocol name, or returns null.
using ProtocolMaker = IProtocol* (*)(const char* name);

class ProtocolFactory final : public IProtocolFactory {
public:
    static constexpr const char* kName = "ProtFactoryInDLL";
    static constexpr const char* kClassName = "ProtocolFactory";
    static constexpr const char* kInterfaceName = "IProtocolFactory";
    static constexpr std::int32_t kVersion = 100;

    explicit ProtocolFactory(ProtocolMaker maker) : maker_(maker) {}
    ProtocolFactory(const ProtocolFactory&) = delete;
    ProtocolFactory& operator=(const ProtocolFactory&) = delete;
    ~ProtocolFactory() = default;

    // Owned by the library: slot 0 leaves the object alive.
    void* Destroy(unsigned flags) override;
    IInterface* QueryInterface(const char* name) override;
    const char* GetName() override;
    std::int32_t GetVersion() override;
    IProtocol* CreateProtocol(const char* name) override;
    void DestroyProtocol(IProtocol* protocol) override;

private:
    ProtocolMaker maker_;
};

}  // namespace tavo
