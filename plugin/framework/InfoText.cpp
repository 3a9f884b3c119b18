/*
 * Builds the protocol's information text from its own names and versions, fixed framework versions
 * and each host service that is present, and copies it into a caller's buffer.
 */
#include "framework/InfoText.h"

#include <algorithm>
#include <cstring>

#include "framework/ProtocolBase.h"
#include "hostlink/HostObjectCalls.h"
#include "hostlink/HostServices.h"

namespace tavo {

namespace {

constexpr const char* kFrameworkClassName = "ProtocolBase";
constexpr std::int32_t kFrameworkVersion = 100;
constexpr std::int32_t kProtocolLibraryVersion = 200;

std::string Text(const char* text) { return text != nullptr ? text : ""; }

std::string VersionLine(const std::string& name, std::int32_t version) {
    return name + " v." + std::to_string(version) + "\n";
}

// A service object is the host's: it follows the slot layout but carries no
// type information of this library.
TAVO_CALLS_HOST_OBJECTS std::string ServiceLine(IInterface& service) {
    return VersionLine(Text(service.GetName()), service.GetVersion());
}

}  // namespace

std::string BuildInfoText(ProtocolBase& protocol) {
    // The first line reads "Protocol: <name> (<subtype>) v.<version>"; a null name becomes empty
    // instead of being appended.
    std::string text = "Protocol: " + Text(protocol.GetProtocolName()) + " (" +
                       std::to_string(protocol.GetProtocolSubtype()) + ")" + " v." +
                       std::to_string(protocol.GetProtocolVersion()) + "\n";
    text += "Implementation: " + VersionLine(Text(protocol.GetName()), protocol.GetVersion());
    text += VersionLine(kFrameworkClassName, kFrameworkVersion);
    text += "ProtLib v." + std::to_string(kProtocolLibraryVersion) + "\n";
    // A protocol can leave out the service lines; a service the host has not provided gives a null
    // pointer and is skipped.
    if (!protocol.OmitServiceInfo()) {
        for (HostService listed : kListedHostServices) {
            IInterface* service = HostServicePointer(listed);
            if (service != nullptr) {
                text += ServiceLine(*service);
            }
        }
    }
    return text;
}

std::int32_t WriteInfoText(ProtocolBase& protocol, char* output, std::int32_t size) {
    if (output == nullptr || size <= 0) {
        return 0;
    }
    const std::string text = BuildInfoText(protocol);
    // Unlike console answers, the text is cut to the full size with no terminating zero: a
    // 60-character text in a 40-byte buffer writes 40 characters and returns 40.
    const std::size_t written = std::min(text.size(), static_cast<std::size_t>(size));
    std::memcpy(output, text.data(), written);
    return static_cast<std::int32_t>(written);
}

}  // namespace tavo
