#pragma once
// Everything a host implementer needs, in one include: the root interface,
// the interface factory, the protocol module, the protocol factory, the
// protocol and tag interfaces, the Control codes, the data-type codes, the
// export's name and type, the device services the host hands over and the
// calling convention of every slot. This folder holds the contract and
// nothing else; the library's own module and factories are in module/.

#include "boundary/CallingConvention.h"
#include "boundary/ControlCode.h"
#include "boundary/DataTypeCodes.h"
#include "boundary/DeviceServices.h"
#include "boundary/Export.h"
#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"
#include "boundary/ITag.h"
