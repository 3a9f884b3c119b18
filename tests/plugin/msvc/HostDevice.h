// The device services of a host built with the Windows compiler: a C++
// class over the contract's DeviceServices, every slot with the argument
// list it declares, and one service object. Each call the library makes is
// recorded with its argument words, and its call site is checked: where the
// library's code corrects the stack after a callee that pops its arguments
// ("sub esp, N" right after the call), N must be the bytes the slot
// declares.
#pragma once

#include "Freestanding.h"
#include "boundary/Boundary.h"

namespace host {

using tavo::SystemService;

// What the last operation received, for the checks of the caller.
struct LastCall {
    const char* operation = nullptr;
    std::uint32_t words[5] = {};
    int calls = 0;
};

// Counts of the checks made inside the callbacks.
struct CallbackChecks {
    int sitesMatched = 0;   // call sites whose stack correction matched
    int sitesPushOnly = 0;  // call sites that need no correction
    int failures = 0;       // mismatched corrections, unexpected slots
};

extern LastCall last;
extern CallbackChecks callbacks;

// The stack correction at a call site into the host, checked against the
// argument bytes of the slot called.
void CheckCallSite(const void* returnAddress, const char* operation, int argumentBytes);

template <class Value>
std::uint32_t Word(Value value) {
    if constexpr (__is_pointer(Value)) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        return static_cast<std::uint32_t>(value);
    }
}

class HostService final : public tavo::SystemService {
public:
    template <class Result, class... Words>
    Result Answer(const void* site, int slot, const char* name, int argumentBytes, Words... words) {
        CheckCallSite(site, name, argumentBytes);
        const std::uint32_t list[] = {0u, Word(words)...};
        Record(name, list + 1, sizeof...(words));
        if constexpr (__is_same(Result, void)) {
            ++callbacks.failures;  // only the unused slot returns nothing
        } else {
            const std::int32_t state = 7;
            const std::int32_t technology = 4;
            if (slot == 4) {  // GetState
                memcpy(reinterpret_cast<void*>(last.words[0]), &state, sizeof state);
            } else if (slot == 5) {  // ReadMT
                memcpy(reinterpret_cast<void*>(last.words[0]), &technology, sizeof technology);
            }
            return Result{};
        }
    }

    static void Record(const char* name, const std::uint32_t* words, unsigned count);

#include "SystemServiceSlots.inc"
};

class HostDevice final : public tavo::DeviceServices {
public:
    static constexpr int kRetentiveBytes = 512;
    unsigned char retentive[kRetentiveBytes] = {};
    HostService mobile;

    template <class Result, class... Words>
    Result Answer(const void* site, int slot, const char* name, int argumentBytes, Words... words) {
        CheckCallSite(site, name, argumentBytes);
        const std::uint32_t list[] = {0u, Word(words)...};
        HostService::Record(name, list + 1, sizeof...(words));
        if constexpr (__is_same(Result, void)) {
            ++callbacks.failures;  // only the unused slots return nothing
        } else if constexpr (__is_same(Result, tavo::SystemService*)) {
            return &mobile;
        } else {
            return static_cast<Result>(Behave(slot));
        }
    }

private:
    bool Behave(int slot);

#include "DeviceServicesSlots.inc"
};

}  // namespace host
