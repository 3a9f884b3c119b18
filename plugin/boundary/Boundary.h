#ifndef TAVO_BOUNDARY_BOUNDARY_H
#define TAVO_BOUNDARY_BOUNDARY_H
/* The one header a host includes, in C or in C++.
 *
 * C sees the parts written for both languages: the calling convention of
 * every slot (TAVO_SLOT_CALL), the Control codes, the data-type codes and
 * the export's name and type; a C host calls the objects by slot position
 * through their tables, in the order the C++ declarations give.
 *
 * C++ sees those and the interfaces themselves: the root interface, the
 * interface factory, the protocol module, the protocol factory, the
 * protocol and tag interfaces (IProtocolSlots, ITagSlots: every slot a host
 * calls) and the device services the host hands over. Compilers for the
 * Itanium C++ ABI (GCC, Clang) and for the Windows one (Clang in MSVC mode)
 * lay the tables out alike; the rules that make it so are in IInterface.h.
 *
 * This folder holds the contract and nothing else; the library's own module
 * and factories are in module/. */

#include "boundary/CallingConvention.h"
#include "boundary/ControlCode.h"
#include "boundary/DataTypeCodes.h"
#include "boundary/Export.h"

#ifdef __cplusplus
#include "boundary/DeviceServices.h"
#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"
#include "boundary/ITag.h"
#endif

#endif
