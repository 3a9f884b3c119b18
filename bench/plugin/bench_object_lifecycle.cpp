// Making and releasing the plug-in's objects through the loaded library:
// CreateTag+DeleteTag on a configured protocol, CreateProtocol+DestroyProtocol
// on the protocol factory. Both report heap allocations per operation.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "HostedProtocol.h"
#include "SimulatedPanel.h"

namespace tavo::bench {
namespace {

// Divides the allocations made since `before` by the iteration count. For example, 3000
// allocations over 1000 iterations reports 3.
void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(harness::HeapAllocations() - before) / static_cast<double>(state.iterations()));
}

// Only one tag is alive at a time: each iteration creates it and deletes it again on a protocol
// that is already started.
void CreateTagDeleteTag(benchmark::State& state, const char* model, const char* specification) {
    sim::SimulatedPanel panel;
    HostedProtocol protocol(panel, model);
    if (!protocol.Error().empty()) {
        state.SkipWithError(protocol.Error().c_str());
        return;
    }
    IProtocol7& host = protocol.Protocol();
    // The count is taken after setup, so loading and starting the protocol are not charged to the
    // operations.
    const long before = harness::HeapAllocations();
    for (auto _ : state) {
        ITag* tag = host.CreateTag(specification);
        if (tag == nullptr) {
            // The break ends the timing loop. The allocations made so far are still reported.
            state.SkipWithError(host.GetLastErrorText());
            break;
        }
        host.DeleteTag(tag);
    }
    ReportAllocations(state, before);
}

// No protocol is started here; each iteration measures only the factory's create and destroy pair.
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

// The model names the configuration passed to `HostedProtocol`. Each capture pairs a model with a
// tag specification on that model's memory.
BENCHMARK_CAPTURE(CreateTagDeleteTag, RET_MEM_int, "Gostel", "RET_MEM?0?int");
BENCHMARK_CAPTURE(CreateTagDeleteTag, RET_MEM_boolean, "Gostel", "RET_MEM?10.3?boolean");
BENCHMARK_CAPTURE(CreateTagDeleteTag, NFC_string_16384, "Harnok", "NFC?0?string-16384");
// This takes no arguments, so the benchmark library chooses the iteration count.
BENCHMARK(CreateProtocolDestroyProtocol);

}  // namespace
}  // namespace tavo::bench
