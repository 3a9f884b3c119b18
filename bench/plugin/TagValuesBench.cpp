// ReadTag and WriteTag through the loaded plug-in on the simulated panel,
// each paired in the same run with the direct panel call that moves the same
// bytes. The plug-in benchmark reports, besides its time:
//   overhead_ns    plug-in time minus direct panel time per operation
//                  (interleaved rounds, see PairedTiming.h)
//   panel_ns       the direct panel call's time in those rounds
//   allocs_per_op  heap allocations per operation (none up to 64 bytes)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "HostValue.h"
#include "HostedProtocol.h"
#include "PairedTiming.h"
#include "SimulatedPanel.h"

namespace tavo::bench {
namespace {

// The device calls the pipeline makes for one tag operation, made directly.
using DirectCall = bool (*)(DeviceServices& device, std::uint8_t* bytes);

struct TagCase {
    bool write;
    const char* model;
    const char* specification;
    std::size_t valueBytes;   // the host value's size
    const char* directLabel;  // what the direct call does
    DirectCall direct;
    int batch;  // calls per timing round
};

constexpr std::int32_t kNfcRequest = 4096;  // NFC's element limit

bool ReadNfcInRequests(DeviceServices& device, std::uint8_t* bytes) {
    for (std::int32_t at = 0; at < 16384; at += kNfcRequest) {
        if (!device.ReadNfc(at, kNfcRequest, bytes + at)) {
            return false;
        }
    }
    return true;
}

bool WriteNfcInRequests(DeviceServices& device, std::uint8_t* bytes) {
    for (std::int32_t at = 0; at < 16384; at += kNfcRequest) {
        if (!device.WriteNfc(at, kNfcRequest, bytes + at)) {
            return false;
        }
    }
    return true;
}

const TagCase kCases[] = {
    {false, "Gostel", "RET_MEM?0?int", 4, "ReadRetentive(0,4)",
     [](DeviceServices& d, std::uint8_t* b) { return d.ReadRetentive(0, 4, b); }, 512},
    {true, "Gostel", "RET_MEM?0?int", 4, "WriteRetentive(0,4)",
     [](DeviceServices& d, std::uint8_t* b) { return d.WriteRetentive(0, 4, b); }, 512},
    {false, "Gostel", "RET_MEM?10.3?boolean", 1, "ReadRetentive(10,1)",
     [](DeviceServices& d, std::uint8_t* b) { return d.ReadRetentive(10, 1, b); }, 512},
    // The bit shares its byte with seven others: the write reads the byte first.
    {true, "Gostel", "RET_MEM?10.3?boolean", 1, "ReadRetentive(10,1)+WriteRetentive(10,1)",
     [](DeviceServices& d, std::uint8_t* b) {
         if (!d.ReadRetentive(10, 1, b)) {
             return false;
         }
         b[0] = static_cast<std::uint8_t>(b[0] | 0x08);
         return d.WriteRetentive(10, 1, b);
     },
     512},
    {false, "Gostel", "RET_MEM?0?string-64", 64, "ReadRetentive(0,64)",
     [](DeviceServices& d, std::uint8_t* b) { return d.ReadRetentive(0, 64, b); }, 512},
    {true, "Gostel", "RET_MEM?0?string-64", 64, "WriteRetentive(0,64)",
     [](DeviceServices& d, std::uint8_t* b) { return d.WriteRetentive(0, 64, b); }, 512},
    // The whole retentive memory: its element limit takes it in one request.
    {false, "Gostel", "RET_MEM?0?string-16384", 16384, "ReadRetentive(0,16384)",
     [](DeviceServices& d, std::uint8_t* b) { return d.ReadRetentive(0, 16384, b); }, 16},
    {true, "Gostel", "RET_MEM?0?string-16384", 16384, "WriteRetentive(0,16384)",
     [](DeviceServices& d, std::uint8_t* b) { return d.WriteRetentive(0, 16384, b); }, 16},
    // The NFC memory's limit splits 16 KiB into four requests.
    {false, "Harnok", "NFC?0?string-16384", 16384, "4xReadNfc(i,4096)", &ReadNfcInRequests, 16},
    {true, "Harnok", "NFC?0?string-16384", 16384, "4xWriteNfc(i,4096)", &WriteNfcInRequests, 16},
};

// Hides the panel's type from the optimiser, so that the direct calls go
// through the table of virtual operations as the plug-in's calls do.
DeviceServices& Opaque(sim::SimulatedPanel& panel) {
    DeviceServices* device = &panel;
    benchmark::DoNotOptimize(device);
    return *device;
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(harness::HeapAllocations() - before) /
                                                         static_cast<double>(state.iterations()));
}

void PluginBenchmark(benchmark::State& state, const TagCase& c) {
    sim::SimulatedPanel panel;
    HostedProtocol protocol(panel, c.model);
    ITag* tag = protocol.Error().empty() ? protocol.CreateTag(c.specification) : nullptr;
    if (tag == nullptr) {
        state.SkipWithError(protocol.Error().c_str());
        return;
    }
    // 1 is a valid value of every data type here, booleans included.
    HostValue value(c.valueBytes, 1);
    IProtocol7& host = protocol.Protocol();
    auto operation = [&] { return c.write ? host.WriteTag(tag, value.data()) : host.ReadTag(tag, value.data()); };
    if (!operation()) {
        state.SkipWithError(host.GetLastErrorText());
        return;
    }

    const long before = harness::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);

    DeviceServices& device = Opaque(panel);
    HostValue bytes(c.valueBytes, 1);
    auto direct = [&] {
        benchmark::DoNotOptimize(c.direct(device, bytes.data()));
        benchmark::ClobberMemory();
    };
    auto plugin = [&] {
        benchmark::DoNotOptimize(operation());
        benchmark::ClobberMemory();
    };
    const PairedFigures figures = MeasurePaired(plugin, direct, c.batch);
    state.counters["overhead_ns"] = figures.overheadNs;
    state.counters["panel_ns"] = figures.directNs;
}

void DirectBenchmark(benchmark::State& state, const TagCase& c) {
    sim::SimulatedPanel panel;
    DeviceServices& device = Opaque(panel);
    HostValue bytes(c.valueBytes, 1);
    if (!c.direct(device, bytes.data())) {
        state.SkipWithError("the direct panel call failed");
        return;
    }
    const long before = harness::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.direct(device, bytes.data()));
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}

// Each case as a pair: "<operation>/<tag>/plugin", then "<operation>/<tag>/panel:<direct call>".
const bool registered = [] {
    for (const TagCase& c : kCases) {
        const std::string name = std::string(c.write ? "WriteTag/" : "ReadTag/") + c.specification;
        benchmark::RegisterBenchmark((name + "/plugin").c_str(), PluginBenchmark, c);
        benchmark::RegisterBenchmark((name + "/panel:" + c.directLabel).c_str(), DirectBenchmark, c);
    }
    return true;
}();

}  // namespace
}  // namespace tavo::bench
