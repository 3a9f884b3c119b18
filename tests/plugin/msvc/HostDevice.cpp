/*
 * Holds the state shared by the callback classes in HostDevice.h: last keeps the name and first
 * five argument words of the latest callback, and callbacks counts the call-site checks.
 * CheckCallSite reads the instruction at each callback's return address to compare its stack
 * correction with the slot's argument bytes. Behave answers device slots from the recorded words,
 * so Record must run before it.
 */
#include "HostDevice.h"

namespace host {

LastCall last;
CallbackChecks callbacks;

void CheckCallSite(const void* returnAddress, const char* operation, int argumentBytes) {
    const auto* code = static_cast<const unsigned char*>(returnAddress);
    int corrected = -1;
    // Both forms of "sub esp" are read; for example 83 EC 0C gives 12, which matches a slot
    // declaring 12 argument bytes.
    if (code[0] == 0x83 && code[1] == 0xEC) {  // sub esp, imm8
        corrected = code[2];
    } else if (code[0] == 0x81 && code[1] == 0xEC) {  // sub esp, imm32
        memcpy(&corrected, code + 2, sizeof corrected);
    }
    if (corrected < 0) {
        ++callbacks.sitesPushOnly;
    } else if (corrected == argumentBytes) {
        ++callbacks.sitesMatched;
    } else {
        ++callbacks.failures;
        Print("callback ");
        Print(operation);
        Print(": the library corrects the stack by ");
        PrintNumber(corrected);
        Print(" bytes, the slot declares ");
        PrintNumber(argumentBytes);
        Print("\n");
    }
}

void HostService::Record(const char* name, const std::uint32_t* words, unsigned count) {
    last.operation = name;
    // Up to five words are kept and the rest are zeroed, so words from an earlier call never
    // remain.
    for (unsigned i = 0; i < 5; ++i) {
        last.words[i] = i < count ? words[i] : 0;
    }
    ++last.calls;
}

bool HostDevice::Behave(int slot) {
    void* const first = reinterpret_cast<void*>(last.words[0]);
    switch (slot) {
    case 0: {  // ReadT1: the clock
        const std::uint64_t clock = 0x0102030405060708ULL;
        memcpy(first, &clock, sizeof clock);
        return true;
    }
    case 68: {  // GetTemperature(sensor, value)
        const std::int32_t temperature = 21;
        memcpy(reinterpret_cast<void*>(last.words[1]), &temperature, sizeof temperature);
        return true;
    }
    case 217:    // ReadRetentive(index, count, data)
    case 218: {  // WriteRetentive(index, count, data)
        const std::uint32_t index = last.words[0];
        const std::uint32_t count = last.words[1];
        void* const data = reinterpret_cast<void*>(last.words[2]);
        // Written as a subtraction so index plus count cannot overflow: index 500 allows a count
        // of at most 12.
        if (index > kRetentiveBytes || count > kRetentiveBytes - index) {
            return false;
        }
        if (slot == 217) {
            memcpy(data, retentive + index, count);
        } else {
            memcpy(retentive + index, data, count);
        }
        return true;
    }
    default: return true;
    }
}

}  // namespace host
