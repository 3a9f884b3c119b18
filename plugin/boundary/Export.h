#ifndef TAVO_BOUNDARY_EXPORT_H
#define TAVO_BOUNDARY_EXPORT_H
/* The library's one export, written once for C and C++ hosts: a function
 * without arguments, in the platform's plain C calling convention (not
 * TAVO_SLOT_CALL), that returns the interface factory (IInterfaceFactory.h).
 * Hosts find it by TAVO_EXPORT_NAME. C sees the function type
 * TavoGetInterfaceFactoryFn; C++ sees tavo::GetInterfaceFactoryFunction and
 * tavo::kExportName. */

#define TAVO_EXPORT_NAME "GetInterfaceFactory"

#ifdef __cplusplus
namespace tavo {
class IInterfaceFactory;
using GetInterfaceFactoryFunction = IInterfaceFactory* (*)();
inline constexpr const char* kExportName = TAVO_EXPORT_NAME;
}  // namespace tavo
#else
typedef void* (*TavoGetInterfaceFactoryFn)(void);
#endif

#endif
