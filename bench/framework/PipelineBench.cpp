// Reads and writes of tags through the generic pipeline. Besides the time,
// each benchmark reports the heap allocations per operation: values up to
// 64 bytes must be read and written without any.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "MemoryProtocol.h"

namespace {

using tavo::MemoryType;
using tavo::harness::MakeMemoryType;
using tavo::harness::MemoryProtocol;
using tavo::harness::TestTag;

// A tag of `bytes` bytes ("binary-N"), or a boolean inside a byte when bytes is 0.
struct Fixture {
    explicit Fixture(std::int32_t bytes)
        : memoryType(MakeMemoryType(tavo::kTypeUnsignedByte, 16384, 16384, 16383)),
          device(1024),
          tag(bytes == 0 ? TestTag(memoryType, tavo::kTypeBoolean, 10, 3)
                         : TestTag(memoryType, tavo::kTypeBinaryArray, 10, 0, bytes)),
          value(static_cast<std::size_t>(bytes == 0 ? 1 : bytes), 1) {
        device.calls.reserve(16);  // the call log must not count as the pipeline's
    }

    MemoryType memoryType;
    MemoryProtocol device;
    TestTag tag;
    std::vector<std::uint8_t> value;
};

void Report(benchmark::State& state, long before) {
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(tavo::harness::HeapAllocations() - before) / static_cast<double>(state.iterations()));
}

void ReadTag(benchmark::State& state) {
    Fixture f(static_cast<std::int32_t>(state.range(0)));
    const long before = tavo::harness::HeapAllocations();
    for (auto _ : state) {
        f.device.calls.clear();
        benchmark::DoNotOptimize(f.device.ReadTag(&f.tag, f.value.data()));
    }
    Report(state, before);
}

void WriteTag(benchmark::State& state) {
    Fixture f(static_cast<std::int32_t>(state.range(0)));
    const long before = tavo::harness::HeapAllocations();
    for (auto _ : state) {
        f.device.calls.clear();
        benchmark::DoNotOptimize(f.device.WriteTag(&f.tag, f.value.data()));
    }
    Report(state, before);
}

}  // namespace

// 0: a boolean inside a byte (the write pre-reads it); then values of N bytes.
BENCHMARK(ReadTag)->Arg(0)->Arg(4)->Arg(64)->Arg(100)->Arg(1000);
BENCHMARK(WriteTag)->Arg(0)->Arg(4)->Arg(64)->Arg(120)->Arg(1000);

BENCHMARK_MAIN();
