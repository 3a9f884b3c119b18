#pragma once
// Owning handle for boundary objects: releases through slot 0 with the
// "also free" bit, the only way such an object may be destroyed.

#include <memory>

#include "boundary/IInterface.h"

namespace tavo {

struct DestroyThroughSlot0 {
    template <class T>
    void operator()(T* object) const {
        if (object != nullptr) {
            object->Destroy(kDestroyFree);
        }
    }
};

template <class T>
using BoundaryHandle = std::unique_ptr<T, DestroyThroughSlot0>;

}  // namespace tavo
