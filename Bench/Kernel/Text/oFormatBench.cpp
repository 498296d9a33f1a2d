// Placeholder formatting against fmt::format on the same texts: integers and
// text, a float with its default form, and hexadecimal. Each pair formats the
// same value type into the same text (checked before the timing): the
// engine's "{0:x}" writes eight digits, as fmt's "{0:08x}" does, and its
// float form is "%g", fmt's "{:g}" of the same float.
// pair: BM_EngineFormatMixed | BM_FmtFormatMixed | <= 1.5
// pair: BM_EngineFormatFloat | BM_FmtFormatFloat | <= 1.5
// pair: BM_EngineFormatHex | BM_FmtFormatHex | <= 1.5
#include "Kernel/Text/oFormat.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace
{
// False, with the benchmark skipped, when the two sides write different texts.
bool SameText(benchmark::State& a_rState, const oCString& a_rEngine, const std::string& a_rFmt)
{
    if (a_rFmt == a_rEngine.GetText())
        return true;
    a_rState.SkipWithError("the engine and fmt write different texts");
    return false;
}

void BM_EngineFormatMixed(benchmark::State& a_rState)
{
    std::uint32_t u = 0;
    const char* pName = "spawner";
    oCString oCheck;
    oFormat(oCheck, "{} spawners left in sector {} when destroying {}.", 7u, -12, pName);
    if (!SameText(a_rState, oCheck, fmt::format("{} spawners left in sector {} when destroying {}.", 7u, -12, pName)))
        return;
    for (auto _ : a_rState)
    {
        oCString oText;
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
    oCString oCheck;
    oFormat(oCheck, "Speed {} m/s", 1234.5678f);
    if (!SameText(a_rState, oCheck, fmt::format("Speed {:g} m/s", 1234.5678f)))
        return;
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
        const std::string sText = fmt::format("Speed {:g} m/s", f);
        f += 0.25f;
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_FmtFormatFloat);

void BM_EngineFormatHex(benchmark::State& a_rState)
{
    std::uint32_t u = 0x1234;
    oCString oCheck;
    oFormat(oCheck, "id {0:x} ({0})", u);
    if (!SameText(a_rState, oCheck, fmt::format("id {0:08x} ({0})", u)))
        return;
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
        const std::string sText = fmt::format("id {0:08x} ({0})", u++);
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_FmtFormatHex);
} // namespace
