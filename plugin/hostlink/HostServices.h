#pragma once
// The host's runtime services, held once for the whole library: the module
// fills them at its first Init and empties them at its last Exit; every
// protocol object may read them (the information text lists the first three).
// No lock: only the module's Init and Exit write them, and a host calls
// those from one thread at a time and not while it drives a protocol object
// (IProtModule.h); protocol objects, on whatever threads, only read them.

#include <array>
#include <cstddef>

#include "boundary/IInterface.h"

namespace tavo {

enum class HostService : std::size_t {
    MultiTask2,
    SerialFactory,
    SocketFactory,
    CDSBuffer,
    Diag,
    PermanentStorage,
    DriverInterface,
    Smux,
    FastTimer,
};

inline constexpr std::size_t kHostServiceCount = 9;

struct HostServiceRow {
    HostService service;
    const char* interfaceName;
    bool required;
    const char* missingMessage;  // null for optional services
};

// In the order in which Init asks for them.
inline constexpr std::array<HostServiceRow, kHostServiceCount> kHostServiceRows{{
    {HostService::MultiTask2, "IMultiTask2", true, "IMultiTask2 not created"},
    {HostService::SerialFactory, "ISerialFactory", true, "ISerialFactory not created"},
    {HostService::SocketFactory, "ISocketFactory", true, "ISocketFactory not created"},
    {HostService::CDSBuffer, "ICDSBuffer", true, "piCDSBuffer not created"},
    {HostService::Diag, "IDiag", false, nullptr},
    {HostService::PermanentStorage, "IPermanentStorage", false, nullptr},
    {HostService::DriverInterface, "IDriverInterface", false, nullptr},
    {HostService::Smux, "ISmux", false, nullptr},
    {HostService::FastTimer, "IFastTimer", false, nullptr},
}};

// The order in which the releasing Exit hands them back.
inline constexpr std::array<HostService, kHostServiceCount> kHostServiceReleaseOrder{{
    HostService::FastTimer,
    HostService::Smux,
    HostService::DriverInterface,
    HostService::Diag,
    HostService::PermanentStorage,
    HostService::MultiTask2,
    HostService::SerialFactory,
    HostService::SocketFactory,
    HostService::CDSBuffer,
}};

// The library-wide service pointer of one service; null until obtained.
IInterface*& HostServicePointer(HostService service);

// The services a protocol's information text lists, in this order.
inline constexpr std::array<HostService, 3> kListedHostServices{{
    HostService::MultiTask2,
    HostService::SerialFactory,
    HostService::SocketFactory,
}};

}  // namespace tavo
