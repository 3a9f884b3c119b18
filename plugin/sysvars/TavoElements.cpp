// Element reads and writes of Protocol_TAVO through the device services.
// The rules for each memory type are resolved once (ElementHandlerTable.cpp);
// a request only checks the state and jumps to its rule.
#include "sysvars/ElementHandler.h"
#include "sysvars/ElementTexts.h"
#include "sysvars/Protocol_TAVO.h"
#include "tags/ProtgenTag.h"

namespace tavo {

namespace {

// Tags handed to this protocol are its own Tag_TAVO objects.
const MemoryType* MemoryTypeOf(ITag* tag) {
    return tag == nullptr ? nullptr : static_cast<const ProtgenTag*>(tag)->GetMemoryType();
}

}  // namespace

const ElementHandler* Protocol_TAVO::ElementRules(ITag* tag, ElementHandler& resolved) {
    if (!started_ || deviceServices_ == nullptr) {
        Refuse(kProtocolNotStarted);
        return nullptr;
    }
    const MemoryType* memoryType = MemoryTypeOf(tag);
    if (memoryType == nullptr) {
        Refuse(kUnknownMemoryType);
        return nullptr;
    }
    return &ElementHandlerFor(*memoryType, resolved);
}

// A device operation that fails without a reason of its own still leaves a
// fresh error, so that the host never reads the text of an earlier failure.
bool Protocol_TAVO::ReadElements(ITag* tag, std::int32_t index, void* buffer, std::int32_t count) {
    return Explained(kDeviceReadFailed, [&] {
        ElementHandler resolved;
        const ElementHandler* handler = ElementRules(tag, resolved);
        return handler != nullptr &&
               handler->read(*handler, ElementRequest{*this, *deviceServices_, config_, *tag, index, count}, buffer);
    });
}

bool Protocol_TAVO::WriteElements(ITag* tag, std::int32_t index, const void* data, std::int32_t count) {
    return Explained(kDeviceWriteFailed, [&] {
        ElementHandler resolved;
        const ElementHandler* handler = ElementRules(tag, resolved);
        return handler != nullptr &&
               handler->write(*handler, ElementRequest{*this, *deviceServices_, config_, *tag, index, count}, data);
    });
}

}  // namespace tavo
