#pragma once
// The boundary object model in one include: the root interface, the
// interface factory, the protocol factory and the protocol module.

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocolFactory.h"
