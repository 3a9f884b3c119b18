// Runs arbitrary service-console lines, one after another, through the
// console slot of a Protocol_TAVO that has the simulated panel as its device
// services, as a host's service console does.
//
// Input: byte 0 picks the model (a family name, or one outside the catalogue), byte 1
// whether the panel is handed over and the protocol started; then up to
// eight pieces separated by zero bytes, each an output size (its first byte:
// 0 to 254 bytes, or 4096 for 255) followed by the command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SimulatedPanel.h"
#include "boundary/IProtocol.h"
#include "hostlink/BoundaryHandle.h"
#include "support/SplitTrimmed.h"
#include "sysvars/Protocol_TAVO.h"

namespace {

constexpr std::size_t kMaxLines = 8;
constexpr std::int32_t kLargeOutput = 4096;
constexpr std::size_t kGuard = 16;
constexpr char kUnwritten = '\x7f';
// Tags are accepted with counts far beyond any memory type, so that one
// short line asks for gigabytes; such lines are left out. Real tags stay far
// below this (the largest memory holds 16384 bytes).
constexpr std::int32_t kLargestTag = 1 << 20;

std::int32_t OutputSize(const std::string& piece) {
    const auto first = static_cast<std::uint8_t>(piece[0]);
    return first == 255 ? kLargeOutput : first;
}

// Whether the tag a read or write line names would be larger than any real
// one; a second protocol, configured alike, makes the tag without touching
// the error state of the first.
bool NamesHugeTag(tavo::Protocol_TAVO& probe, const std::vector<std::string>& words) {
    if (words.size() < 2 || (words[0] != "read" && words[0] != "write")) return false;
    tavo::BoundaryHandle<tavo::ITag> tag(probe.NewTag(words[1].c_str()));
    return tag && (tag->Size() > kLargestTag || tag->StorageSize() > kLargestTag);
}

void RunLine(tavo::Protocol_TAVO& protocol, tavo::Protocol_TAVO& probe, const std::string& piece) {
    if (piece.empty()) return;
    const std::int32_t size = OutputSize(piece);
    const std::string line = piece.substr(1);
    const std::vector<std::string> words = tavo::SplitTrimmed(line, ' ');
    if (NamesHugeTag(probe, words)) return;
    std::vector<char> output(static_cast<std::size_t>(size) + kGuard, kUnwritten);
    const std::size_t tagsBefore = protocol.Tags().size();

    tavo::IProtocol& slots = protocol;
    slots.ConsoleCommand(line.c_str(), output.data(), size);

    // Nothing behind the size the console was given, and an answer, when
    // there is one, ends with a zero inside it.
    const auto end = output.begin() + size;
    const auto unwritten = [](char c) { return c == kUnwritten; };
    fuzz::Check(std::all_of(end, output.end(), unwritten));
    fuzz::Check(std::all_of(output.begin(), end, unwritten) || std::find(output.begin(), end, '\0') != end);
    // The tag made for a read or write never stays; deletetags empties the list.
    const bool deletes = words.front() == "deletetags";
    fuzz::Check(protocol.Tags().size() == (deletes ? 0 : tagsBefore));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto& families = tavo::SharedCatalogue().Families();
    const std::size_t pick = data[0] % (families.size() + 1);
    // A model outside the catalogue, which the CAN sleep command knows.
    const std::string model = pick < families.size() ? families[pick].name : "Pravin";

    tavo::sim::SimulatedPanel panel;
    tavo::Protocol_TAVO protocol;
    tavo::Protocol_TAVO probe;
    const std::string configuration = "CfgVer=1 model=" + model;
    protocol.Configure(configuration.c_str());
    probe.Configure(configuration.c_str());
    if ((data[1] & 1) != 0) {
        tavo::DeviceServices* pointer = &panel;
        fuzz::Check(protocol.Control(tavo::ControlCode::DeviceServices, &pointer));
        if ((data[1] & 2) != 0) fuzz::Check(protocol.Start());
    }
    // A tag the host made before, for deletetags to remove.
    protocol.CreateTag("RET_MEM?0?int");

    const std::vector<std::string> pieces = fuzz::SplitAtZero(fuzz::AsText(data + 2, size - 2));
    for (std::size_t i = 0; i < pieces.size() && i < kMaxLines; ++i) RunLine(protocol, probe, pieces[i]);
    if (protocol.IsStarted()) protocol.Stop();
    return 0;
}
