// Encoding and decoding 1,000,000 three-component vectors with 16-bit codes
// (per-component ranges, the stored "Buff" layout) beside meshoptimizer's
// unorm quantisation of the same values mapped into [0, 1], decoded with a
// plain multiply-add loop.
// pair: BM_QuantizedBuffer16EncodeDecode | BM_MeshoptQuantizeUnorm16EncodeDecode | <= 1.5

#include "Kernel/Math/oQuantizedBuffer.h"
#include "Kernel/Math/oRandom.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr uint32_t kuQuantizedVectors = 1000000;

// Input and ranges shared by both quantisation benchmarks. The quantizers and the three plain
// arrays describe the same range from -50 to 50 and must be changed together, or the two sides
// would no longer do the same work.
struct oSQuantizedBenchData
{
    std::vector<float> m_vfValues;
    oSLinearQuantizer m_aQuantizers[3];
    float m_afMin[3];
    float m_afInvRange[3];
    float m_afRange[3];

    oSQuantizedBenchData()
    {
        uint32_t uSeed = 12345;
        m_vfValues.resize(size_t(kuQuantizedVectors) * 3);
        for (float& f : m_vfValues)
            f = oRandomSigned(uSeed) * 50.0f;
        for (int c = 0; c < 3; ++c)
        {
            m_aQuantizers[c].Init(-50.0f, 50.0f, 65536);
            m_afMin[c] = -50.0f;
            m_afRange[c] = 100.0f;
            m_afInvRange[c] = 1.0f / 100.0f;
        }
    }
};

// Built once on the first call and then reused, so both benchmarks read the same floats. They call
// it ahead of their timed loops, which keeps the construction out of the measurement.
const oSQuantizedBenchData& QuantizedBenchData()
{
    static const oSQuantizedBenchData s_oData;
    return s_oData;
}

void BM_QuantizedBuffer16EncodeDecode(benchmark::State& a_rState)
{
    const oSQuantizedBenchData& rData = QuantizedBenchData();
    // Three components of two bytes each, 6,000,000 bytes in all. The 3 and 2 passed to the encode
    // and decode calls must agree with this size.
    std::vector<uint8_t> vBlock(size_t(kuQuantizedVectors) * 3 * 2);
    std::vector<float> vfOut(rData.m_vfValues.size());
    for (auto _ : a_rState)
    {
        oEncodeQuantized(rData.m_vfValues.data(), kuQuantizedVectors, 3, rData.m_aQuantizers, 2, vBlock.data());
        oDecodeQuantized(vBlock.data(), kuQuantizedVectors, 3, rData.m_aQuantizers, 2, vfOut.data());
        benchmark::DoNotOptimize(vfOut.data());
        // Forces the pending writes to memory to be treated as observed, so the decoded output is
        // really stored in every iteration.
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuQuantizedVectors);
}
BENCHMARK(BM_QuantizedBuffer16EncodeDecode)->Unit(benchmark::kMillisecond);

void BM_MeshoptQuantizeUnorm16EncodeDecode(benchmark::State& a_rState)
{
    const oSQuantizedBenchData& rData = QuantizedBenchData();
    std::vector<uint16_t> vCodes(size_t(kuQuantizedVectors) * 3);
    std::vector<float> vfOut(rData.m_vfValues.size());
    for (auto _ : a_rState)
    {
        const float* pf = rData.m_vfValues.data();
        // Encodes everything before decoding, in two passes like the engine side. A value of 25
        // maps to 0.75 and becomes code 49151; the loop below turns that back into about 24.9996.
        for (uint32_t i = 0; i < kuQuantizedVectors; ++i)
            for (int c = 0; c < 3; ++c)
                vCodes[3 * i + c] = uint16_t(
                    meshopt_quantizeUnorm((pf[3 * i + c] - rData.m_afMin[c]) * rData.m_afInvRange[c], 16));
        for (uint32_t i = 0; i < kuQuantizedVectors; ++i)
            for (int c = 0; c < 3; ++c)
                vfOut[3 * i + c] = float(vCodes[3 * i + c]) * (rData.m_afRange[c] / 65535.0f) + rData.m_afMin[c];
        benchmark::DoNotOptimize(vfOut.data());
        benchmark::ClobberMemory();
    }
    // Counts whole vectors, not components, as the engine benchmark does, so the two rates compare
    // directly.
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuQuantizedVectors);
}
BENCHMARK(BM_MeshoptQuantizeUnorm16EncodeDecode)->Unit(benchmark::kMillisecond);
} // namespace
