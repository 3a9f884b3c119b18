/*
 * Holds one pointer per HostService, indexed by the enum's value and zeroed at load.
 */
#include "hostlink/HostServices.h"

namespace tavo {

namespace {
std::array<IInterface*, kHostServiceCount> serviceTable{};
}

IInterface*& HostServicePointer(HostService service) { return serviceTable[static_cast<std::size_t>(service)]; }

}  // namespace tavo
