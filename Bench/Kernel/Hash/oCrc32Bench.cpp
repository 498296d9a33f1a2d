// CRC-32 of 16 bytes to 1 MiB: the engine's byte-wise form (oCrc32) and its
// sliced form for long blocks (oCrc32Long) beside zlib's crc32. No aim was set
// for these: the ratios are shown only.
// pair: BM_oCrc32/16 | BM_ZlibCrc32/16 | report
// pair: BM_oCrc32Long/4096 | BM_ZlibCrc32/4096 | report -- 1.7x on one run: slicing by eight bytes in one dependency chain (oCrc32Long 99%); zlib braids several words at once
// pair: BM_oCrc32Long/1048576 | BM_ZlibCrc32/1048576 | report -- 1.9x on one run: slicing by eight bytes in one dependency chain (oCrc32Long 99%); zlib braids several words at once
#include "Kernel/Hash/oHash.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

namespace
{
std::vector<uint8_t> MakeBytes(size_t a_uCount)
{
    std::vector<uint8_t> vBytes(a_uCount);
    uint32_t uState = 1;
    for (auto& u : vBytes)
    {
        uState = uState * 214013u + 2531011u;
        u = uint8_t(uState >> 16);
    }
    return vBytes;
}

void BM_oCrc32(benchmark::State& a_rState)
{
    const auto vBytes = MakeBytes(size_t(a_rState.range(0)));
    for (auto _ : a_rState)
        benchmark::DoNotOptimize(oCrc32(vBytes.data(), vBytes.size()));
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * a_rState.range(0));
}

void BM_oCrc32Long(benchmark::State& a_rState)
{
    const auto vBytes = MakeBytes(size_t(a_rState.range(0)));
    for (auto _ : a_rState)
        benchmark::DoNotOptimize(oCrc32Long(vBytes.data(), vBytes.size()));
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * a_rState.range(0));
}

void BM_ZlibCrc32(benchmark::State& a_rState)
{
    const auto vBytes = MakeBytes(size_t(a_rState.range(0)));
    for (auto _ : a_rState)
        benchmark::DoNotOptimize(crc32(0L, vBytes.data(), uInt(vBytes.size())));
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * a_rState.range(0));
}
} // namespace

BENCHMARK(BM_oCrc32)->Arg(16)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_oCrc32Long)->Arg(16)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(16)->Arg(4096)->Arg(1 << 20);
