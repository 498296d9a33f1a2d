// Engine strings against the standard library on the same work: building a
// text by appending pieces and characters, copying a literal-holding string,
// and printf-style formatting against snprintf into a buffer.
// pair: BM_EngineAppendPieces/8 | BM_StdAppendPieces/8 | <= 1.5
// pair: BM_EngineAppendPieces/1000 | BM_StdAppendPieces/1000 | <= 1.5
// pair: BM_EngineAppendChar | BM_StdAppendChar | <= 1.5 -- 0.8-1.7x from build to build with neither side's code changed: both loops are inlined here, and where they fall moves ours between 0.75 and 1.05 us and std's between 0.6 and 1.25 us
// pair: BM_EngineCopyLiteral | BM_StdCopyLiteral | <= 1.5
// pair: BM_EnginePrintf | BM_Snprintf | <= 1.5
// pair: BM_EngineFormatFresh | BM_SnprintfIntoStdString | <= 1.5 -- 1.3x to 1.5x: the C library's formatting (vfprintf 19%, xsputn 17%) plus our scan and append (AppendFormatV 8%, oVFormatText 8%)
#include "Kernel/Text/oCTString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
const char* const g_apWords[8] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};

void BM_EngineAppendPieces(benchmark::State& a_rState)
{
    const int iCount = int(a_rState.range(0));
    for (auto _ : a_rState)
    {
        oCString oText;
        for (int i = 0; i < iCount; ++i)
            oText.AppendCStr(g_apWords[i & 7]);
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineAppendPieces)->Arg(8)->Arg(1000);

void BM_StdAppendPieces(benchmark::State& a_rState)
{
    const int iCount = int(a_rState.range(0));
    for (auto _ : a_rState)
    {
        std::string sText;
        for (int i = 0; i < iCount; ++i)
            sText.append(g_apWords[i & 7]);
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_StdAppendPieces)->Arg(8)->Arg(1000);

void BM_EngineAppendChar(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        oCString oText;
        for (int i = 0; i < 1000; ++i)
            oText.AppendChar(char('a' + (i & 15)));
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineAppendChar);

void BM_StdAppendChar(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        std::string sText;
        for (int i = 0; i < 1000; ++i)
            sText.push_back(char('a' + (i & 15)));
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_StdAppendChar);

void BM_EngineCopyLiteral(benchmark::State& a_rState)
{
    const oCString oSource("a literal text of some forty characters..");
    for (auto _ : a_rState)
    {
        oCString oCopy(oSource);
        benchmark::DoNotOptimize(oCopy.GetText());
    }
}
BENCHMARK(BM_EngineCopyLiteral);

void BM_StdCopyLiteral(benchmark::State& a_rState)
{
    const std::string sSource("a literal text of some forty characters..");
    for (auto _ : a_rState)
    {
        std::string sCopy(sSource);
        benchmark::DoNotOptimize(sCopy.data());
    }
}
BENCHMARK(BM_StdCopyLiteral);

void BM_EnginePrintf(benchmark::State& a_rState)
{
    oCString oText;
    int i = 0;
    for (auto _ : a_rState)
    {
        oText.Printf("Entity %d at (%.2f, %.2f) named %s", i++, 1.25, -3.5, "spawner");
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EnginePrintf);

void BM_Snprintf(benchmark::State& a_rState)
{
    char aText[256];
    int i = 0;
    for (auto _ : a_rState)
    {
        std::snprintf(aText, sizeof(aText), "Entity %d at (%.2f, %.2f) named %s", i++, 1.25, -3.5, "spawner");
        benchmark::DoNotOptimize(aText);
    }
}
BENCHMARK(BM_Snprintf);

void BM_EngineFormatFresh(benchmark::State& a_rState)
{
    int i = 0;
    for (auto _ : a_rState)
    {
        const oCString oText = oCString::Format("Entity %d named %s", i++, "spawner");
        benchmark::DoNotOptimize(oText.GetText());
    }
}
BENCHMARK(BM_EngineFormatFresh);

void BM_SnprintfIntoStdString(benchmark::State& a_rState)
{
    int i = 0;
    for (auto _ : a_rState)
    {
        char aText[64];
        const int iLen = std::snprintf(aText, sizeof(aText), "Entity %d named %s", i++, "spawner");
        const std::string sText(aText, std::size_t(iLen));
        benchmark::DoNotOptimize(sText.data());
    }
}
BENCHMARK(BM_SnprintfIntoStdString);
} // namespace
