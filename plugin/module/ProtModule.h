#pragma once
// The library's protocol module: obtains the host's named runtime services
// (HostServices.h) and counts nested Init/Exit pairs. It is a member of the
// static interface factory and lives as long as the library is loaded.

#include <cstddef>
#include <cstdint>

#include "boundary/IProtModule.h"

namespace tavo {

class ProtModule final : public IProtModule {
public:
    static constexpr const char* kName = "ProtModule";
    static constexpr const char* kInterfaceName = "IProtModule";
    static constexpr std::int32_t kVersion = 100;

    ProtModule() = default;
    ProtModule(const ProtModule&) = delete;
    ProtModule& operator=(const ProtModule&) = delete;
    // Unloading the library performs one more Exit.
    ~ProtModule();

    // The module is owned by the library: slot 0 performs the destructor's
    // Exit but never ends the object's life or frees it.
    void* Destroy(unsigned flags) override;
    IInterface* QueryInterface(const char* name) override;
    const char* GetName() override;
    std::int32_t GetVersion() override;
    bool Init(IInterfaceFactory* hostFactory) override;
    void Exit() override;
    const char* GetErrorText() override;

    std::int32_t UseCount() const { return useCount_; }

private:
    void ReleaseObtainedRequired(std::size_t obtainedCount, IInterfaceFactory* factory);

    // One of the fixed texts of HostServices.h: setting it cannot fail.
    const char* errorText_ = "";
    IInterfaceFactory* hostFactory_ = nullptr;
    std::int32_t useCount_ = 0;
};

}  // namespace tavo
