// The library's only export and its one static object. It is the one place
// that knows the library's protocol classes, so that the boundary never
// includes them.
#include <type_traits>

#include "boundary/Export.h"
#include "hostlink/NameMatch.h"
#include "module/InterfaceFactory.h"
#include "sysvars/Protocol_TAVO.h"

#ifdef _WIN32
#define TAVO_EXPORT __declspec(dllexport)
#else
#define TAVO_EXPORT __attribute__((visibility("default")))
#endif

namespace tavo {
namespace {

struct ProtocolRow {
    const char* name;
    IProtocol* (*make)();
};

constexpr ProtocolRow kProtocols[] = {
    {Protocol_TAVO::kProtocolName, []() -> IProtocol* { return new Protocol_TAVO(); }},
};

IProtocol* MakeProtocol(const char* name) {
    for (const ProtocolRow& row : kProtocols) {
        if (NameEquals(name, row.name)) {
            return row.make();
        }
    }
    return nullptr;
}

// Built at load, destroyed at unload.
InterfaceFactory theInterfaceFactory{&MakeProtocol};

}  // namespace
}  // namespace tavo

// Named as TAVO_EXPORT_NAME says.
extern "C" TAVO_EXPORT tavo::IInterfaceFactory* GetInterfaceFactory() { return &tavo::theInterfaceFactory; }
static_assert(std::is_same_v<decltype(&GetInterfaceFactory), tavo::GetInterfaceFactoryFunction>);
