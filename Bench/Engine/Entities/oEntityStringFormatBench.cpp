// pair: BM_EntityStringFormatRecompute | BM_FmtFormatSixValues | <= 2 -- 1.8-1.9x (225 ns against 122) since short runs are copied inline (memmove's call took 11%): appending the literal runs and value texts (AppendRange 14%), the engine's formatting of each value (FormatStringDirect 6%, FormatText 4%, FormatInteger 3%) and the component's recompute (4%)
// A string format component's recompute (six entry texts from their
// listened values, the format filled, the String published to one
// receiver) beside fmt::format of the same format with the same six values
// (three Ints and three Floats) into a std::string; both read the format at
// run time.
#define FMT_HEADER_ONLY
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
const char* const s_pFormat = "Wave {0} of {1} - {2} pts x{3} ({4}/{5})";
constexpr std::int32_t s_aiInts[3] = {3, 12, 45210};
constexpr float s_afFloats[3] = {1.5f, 0.25f, 99.75f};

void HearText(void* a_pLength, const oCEntityValueUnion& a_rValue)
{
    *static_cast<std::uint32_t*>(a_pLength) += a_rValue.GetText().Length();
}

void BM_EntityStringFormatRecompute(benchmark::State& a_rState)
{
    oCEntity oEntity;
    oCEntityCpntStringFormatValueSettings oSettings;
    oSettings.m_sFormat = oCString(s_pFormat);
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
    {
        oCStringFormatEntryPicker& rEntry = oSettings.m_aEntries[i];
        if (i % 2 == 0)
        {
            rEntry.m_eType = std::uint32_t(oCEntityValueUnion::oEType::Int);
            rEntry.m_oValue.m_oDefaultValue.SetInt(s_aiInts[i / 2]);
        }
        else
        {
            rEntry.m_eType = std::uint32_t(oCEntityValueUnion::oEType::Float);
            rEntry.m_oValue.m_oDefaultValue.SetFloat(s_afFloats[i / 2]);
        }
    }
    std::unique_ptr<oIEntityCpnt> pCpnt(oSettings.CreateCpnt());
    auto* pFormat = static_cast<oCEntityCpntStringFormatValue*>(pCpnt.get());
    std::uint32_t uLength = 0;
    pFormat->m_oTextOutput.Add(oSEntityCpntOutputReceiver{&uLength, &HearText});
    pFormat->ResolveLinks(&oEntity);
    for (auto _ : a_rState)
    {
        if (!pFormat->Recompute())
        {
            a_rState.SkipWithError("a receiver destroyed the component");
            break;
        }
        benchmark::DoNotOptimize(uLength);
    }
    a_rState.SetItemsProcessed(a_rState.iterations());
    pFormat->UnresolveLinks();
}

void BM_FmtFormatSixValues(benchmark::State& a_rState)
{
    std::uint32_t uLength = 0;
    for (auto _ : a_rState)
    {
        const std::string s = fmt::format(fmt::runtime(s_pFormat), s_aiInts[0], s_afFloats[0], s_aiInts[1], s_afFloats[1],
                                          s_aiInts[2], s_afFloats[2]);
        uLength += std::uint32_t(s.size());
        benchmark::DoNotOptimize(uLength);
    }
    a_rState.SetItemsProcessed(a_rState.iterations());
}
} // namespace

BENCHMARK(BM_EntityStringFormatRecompute);
BENCHMARK(BM_FmtFormatSixValues);
