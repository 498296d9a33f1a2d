// Placeholder formatting against fmt::format on the same texts: integers and
// text, a float with its default form, and hexadecimal.
#include "Common/Kernel/Text/oFormat.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace
{
void BM_EngineFormatMixed(benchmark::State& a_rState)
{
    std::uint32_t u = 0;
    const char* pName = "spawner";
    for (auto _ : a_rState)
    {
        // The string is built anew in each pass, so its construction and destruction count in the
        // time, as they do for the std::string that fmt::format returns.
        oCString oText;
        // The counter changes the text from pass to pass; the first is "0 spawners left in sector
        // -12 when destroying spawner."
        oFormat(oText, "{} spawners left in sector {} when destroying {}.", u++, -12, pName);
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineFormatMixed);

void BM_FmtFormatMixed(benchmark::State& a_rState)
{
    std::uint32_t u = 0;
    const char* pName = "spawner";
    for (auto _ : a_rState)
    {
        const std::string sText = fmt::format("{} spawners left in sector {} when destroying {}.", u++, -12, pName);
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_FmtFormatMixed);

void BM_EngineFormatFloat(benchmark::State& a_rState)
{
    float f = 0.5f;
    for (auto _ : a_rState)
    {
        oCString oText;
        oFormat(oText, "Speed {} m/s", f);
        f += 0.25f;
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineFormatFloat);

void BM_FmtFormatFloat(benchmark::State& a_rState)
{
    float f = 0.5f;
    for (auto _ : a_rState)
    {
        // The g form keeps at most six significant digits and drops trailing zeros, so the first
        // passes print 0.5, 0.75 and 1. A plain {} in fmt would select the shortest round-trip
        // form instead.
        const std::string sText = fmt::format("Speed {:g} m/s", double(f));
        f += 0.25f;
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_FmtFormatFloat);

void BM_EngineFormatHex(benchmark::State& a_rState)
{
    std::uint32_t u = 0x1234;
    for (auto _ : a_rState)
    {
        oCString oText;
        oFormat(oText, "id {0:x} ({0})", u++);
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineFormatHex);

void BM_FmtFormatHex(benchmark::State& a_rState)
{
    std::uint32_t u = 0x1234;
    for (auto _ : a_rState)
    {
        // Both placeholders name argument 0, so u++ is evaluated once and the two numbers agree:
        // the first pass gives "id 00001234 (4660)".
        const std::string sText = fmt::format("id {0:08x} ({0})", u++);
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_FmtFormatHex);
} // namespace
