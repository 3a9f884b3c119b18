// The least a 16 KiB read through scratch space can cost next to the direct
// device call: the direct call copies the device's bytes once, into the
// host's value; a read that must leave the value untouched when it fails
// copies them into the scratch space first and on into the value after the
// device has answered. These rows time the bare copies with the same buffer
// alignment as the ReadTag rows, so the ratio of the two is the floor under
// the ReadTag/…/string-16384 ratio on this machine.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

#include "HostValue.h"

namespace tavo::bench {
namespace {

constexpr std::size_t kBytes = 16384;

void OneCopy(benchmark::State& state) {
    HostValue device(kBytes, 1);
    HostValue value(kBytes, 1);
    for (auto _ : state) {
        std::memcpy(value.data(), device.data(), kBytes);
        benchmark::ClobberMemory();
    }
}

void CopyThroughScratch(benchmark::State& state) {
    HostValue device(kBytes, 1);
    HostValue scratch(kBytes, 1);
    HostValue value(kBytes, 1);
    for (auto _ : state) {
        std::memcpy(scratch.data(), device.data(), kBytes);
        benchmark::ClobberMemory();
        std::memcpy(value.data(), scratch.data(), kBytes);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(OneCopy)->Name("CopyFloor/16384/device_to_value");
BENCHMARK(CopyThroughScratch)->Name("CopyFloor/16384/device_to_scratch_to_value");

}  // namespace
}  // namespace tavo::bench
