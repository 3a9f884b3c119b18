// Making and releasing the plug-in's objects through the loaded library:
// CreateTag+DeleteTag on a configured protocol holding 1, 1,000 or 100,000
// tags, CreateProtocol+DestroyProtocol on the protocol factory (both report
// heap allocations per operation), and a host's start-up from loading the
// library to its first read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "HostedProtocol.h"
#include "PluginLibrary.h"
#include "ProtocolSetup.h"
#include "SimulatedPanel.h"

namespace tavo::bench {
namespace {

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(harness::HeapAllocations() - before) /
                                                         static_cast<double>(state.iterations()));
}

// With state.range(0) tags live during the run (the created one among them),
// spread over the whole list so that deletion cannot profit from an end.
void CreateTagDeleteTag(benchmark::State& state, const char* model, const char* specification) {
    sim::SimulatedPanel panel;
    HostedProtocol protocol(panel, model);
    if (!protocol.Error().empty()) {
        state.SkipWithError(protocol.Error().c_str());
        return;
    }
    IProtocol7& host = protocol.Protocol();
    for (std::int64_t live = 1; live < state.range(0); ++live) {
        if (host.CreateTag(specification) == nullptr) {
            state.SkipWithError(host.GetLastErrorText());
            return;
        }
    }
    const long before = harness::HeapAllocations();
    for (auto _ : state) {
        ITag* tag = host.CreateTag(specification);
        if (tag == nullptr) {
            state.SkipWithError(host.GetLastErrorText());
            break;
        }
        host.DeleteTag(tag);
    }
    ReportAllocations(state, before);
}

void CreateProtocolDestroyProtocol(benchmark::State& state) {
    IProtocolFactory* protocols = LoadedPlugin::Instance().Protocols();
    if (protocols == nullptr) {
        state.SkipWithError(LoadedPlugin::Instance().Error().c_str());
        return;
    }
    const long before = harness::HeapAllocations();
    for (auto _ : state) {
        IProtocol* protocol = protocols->CreateProtocol("TAVO");
        if (protocol == nullptr) {
            state.SkipWithError("CreateProtocol(\"TAVO\") failed");
            break;
        }
        protocols->DestroyProtocol(protocol);
    }
    ReportAllocations(state, before);
}

// From loading the library to the first value, as a host starts: load,
// GetInterfaceFactory, CreateProtocol, hand over the panel, Configure,
// Start, CreateTag, ReadTag; then everything undone again.
void StartUpToFirstRead(benchmark::State& state) {
    sim::SimulatedPanel panel;
    for (auto _ : state) {
        harness::PluginLibrary library(TAVO_LIBRARY_PATH);
        auto* protocols = library.Get<IProtocolFactory>("IProtocolFactory");
        IProtocol* protocol = protocols != nullptr ? protocols->CreateProtocol("TAVO") : nullptr;
        if (protocol == nullptr) {
            state.SkipWithError("the library or its protocol could not be had");
            break;
        }
        std::string error;
        std::int32_t value = 0;
        ITag* tag = nullptr;
        const bool read = harness::StartProtocol(*protocol, panel, "Gostel", error) &&
                          (tag = protocol->CreateTag("RET_MEM?0?int")) != nullptr && protocol->ReadTag(tag, &value);
        protocol->Stop();
        protocols->DestroyProtocol(protocol);
        if (!read) {
            state.SkipWithError("the first read failed");
            break;
        }
    }
}

BENCHMARK_CAPTURE(CreateTagDeleteTag, RET_MEM_int, "Gostel", "RET_MEM?0?int")->Arg(1)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(CreateTagDeleteTag, RET_MEM_boolean, "Gostel", "RET_MEM?10.3?boolean")->Arg(1);
BENCHMARK_CAPTURE(CreateTagDeleteTag, NFC_string_16384, "Harnok", "NFC?0?string-16384")->Arg(1);
BENCHMARK(CreateProtocolDestroyProtocol);
BENCHMARK(StartUpToFirstRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavo::bench
