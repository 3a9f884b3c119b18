// Device services of Protocol_TAVO: handing over, starting and stopping, and
// the host's status words.
#include <cstring>

#include "hostlink/HostObjectCalls.h"
#include "sysvars/Protocol_TAVO.h"
#include "sysvars/StatusBlock.h"

namespace tavo {

namespace {

bool IsStatusCode(std::int32_t code) {
    return code == static_cast<std::int32_t>(ControlCode::SetStatus) ||
           code == static_cast<std::int32_t>(ControlCode::ClearStatus);
}

bool AnswerQuery(std::int32_t* block) {
    block[1] = IsStatusCode(block[0]) ? 1 : 0;
    return true;
}

bool SetStatus(const std::int32_t* block) {
    StatusWords words{};
    std::memcpy(words.data(), block, sizeof words);
    LibraryStatusBlock().Store(words);
    return true;
}

}  // namespace

// Every code but ClearStatus reads or writes the caller's block; a null
// block is refused instead of being dereferenced.
bool Protocol_TAVO::Control(ControlCode code, void* data) {
    auto* block = static_cast<std::int32_t*>(data);
    switch (code) {
    case ControlCode::Query: return block != nullptr && AnswerQuery(block);
    case ControlCode::SetStatus: return block != nullptr && SetStatus(block);
    case ControlCode::ClearStatus: LibraryStatusBlock().Store(StatusWords{}); return true;
    case ControlCode::DeviceServices:
        if (data == nullptr) {
            return false;
        }
        // A pointer-sized value: word 0 on a 32-bit build, words 0 and 1 on a 64-bit one.
        std::memcpy(&deviceServices_, data, sizeof deviceServices_);
        return true;
    }
    return false;
}

// The device services are the host's object, possibly written in C.
TAVO_CALLS_HOST_OBJECTS bool Protocol_TAVO::Start() {
    if (started_) {
        return true;
    }
    if (deviceServices_ == nullptr || !deviceServices_->Activate()) {
        return false;
    }
    started_ = true;
    return true;
}

TAVO_CALLS_HOST_OBJECTS bool Protocol_TAVO::Stop() {
    if (!started_) {
        return true;
    }
    if (deviceServices_ == nullptr || !deviceServices_->Deactivate()) {
        return false;
    }
    started_ = false;
    return true;
}

}  // namespace tavo
