#pragma once
// Which device operation serves a memory type, resolved once from its name
// into a small record; element reads and writes then jump straight to the
// record's rules instead of comparing names on every request.

#include <cstdint>
#include <string_view>

namespace tavo {

class ConfigParser;
class DeviceServices;
class ITag;
class ProtocolBase;
struct MemoryType;
struct ElementHandler;

// One element request of Protocol_TAVO, as the rules see it.
struct ElementRequest {
    ProtocolBase& protocol;      // receives the error of a refusal
    DeviceServices& device;      // the host's device services
    const ConfigParser& config;  // the global model selects the K7 values
    ITag& tag;                   // for its byte offset
    std::int32_t index;          // first natural item
    std::int32_t count;          // natural items
};

using ElementReadRule = bool (*)(const ElementHandler& handler, const ElementRequest& request, void* data);
using ElementWriteRule = bool (*)(const ElementHandler& handler, const ElementRequest& request, const void* data);

struct ElementHandler {
    ElementReadRule read = nullptr;
    ElementWriteRule write = nullptr;
    const char* key = nullptr;  // key, full name or name suffix that keyed operations pass
    std::int32_t number = 0;    // plug-in slot, Nosk point number or status word
    char letter = 0;            // Nosk point letter
};

// The record for a memory-type name, from its row of the binding table
// (MemoryBindings.cpp); a name without a row reads as untouched data and
// writes nothing. `name` must stay alive as long as the record is used:
// keys point into it.
ElementHandler ResolveElementHandler(const char* name);

// Whether the binding table has a row for the name, of its own or of the
// family its prefix names.
bool IsBound(std::string_view name);

// Whether the memory type is a plain device memory read by index and count,
// whose device operation writes every byte a successful read asks for.
bool IsPlainMemory(std::string_view name);

// The record for a memory type: for a row of the shared catalogue the
// record resolved once for it, not a copy; resolved on the spot into
// `resolved` for any other memory type.
const ElementHandler& ElementHandlerFor(const MemoryType& memoryType, ElementHandler& resolved);

}  // namespace tavo
