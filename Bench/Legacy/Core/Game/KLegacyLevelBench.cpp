// A built level of 10,000 SAS objects (56 bytes each) loaded from memory by
// the loading manager, beside the same records walked with glibc's fread
// and fseek on a memory stream (what reading them costs without building any
// object); and resolving reference words against std::unordered_map.
// pair: BenchLoadLevelFromMemory | BenchReadRecordsWithStdio | <= 1.5
// pair: BenchResolveReferences | BenchResolveWithUnorderedMap | <= 0.5 -- resolving at least twice as fast as the map; 0.46-0.72 from run to run (about 1.5 ns a word against 2.5-2.8), meeting the aim in some: the loop is the inlined look-up alone, five loads, two bounds checks and the element product a word; what would close it: a 32-byte class entry (the array's first object and the pointer table in one field), indexed by a shift instead of two multiply-adds by five
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/Game/CKSas.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
constexpr std::uint16_t s_uBenchObjects = 10000;

const std::vector<std::uint8_t>& BenchLevel()
{
    static const std::vector<std::uint8_t> s_vLevel = []
    {
        oSLegacyClassRecords oSas{12, 17, s_uBenchObjects, 1, 0, {}};
        for (std::uint16_t i = 0; i < s_uBenchObjects; ++i)
            oSas.m_vObjects.push_back(oLegacySasData(i, i + 1, {{1, 1, 1}, {0, 0, 0}}, {{2, 2, 2}, {1, 1, 1}}));
        return oBuildLegacyLevelFile(1, 0, {oSas});
    }();
    return s_vLevel;
}

void BenchLoadLevelFromMemory(benchmark::State& a_rState)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t>& rLevel = BenchLevel();
    CFileInMem oRecord;
    oRecord.Init(int(rLevel.size()), 0);
    std::memcpy(oRecord.m_pData, rLevel.data(), rLevel.size());
    oRecord.m_iUsed = int(rLevel.size());
    for (auto _ : a_rState)
    {
        CKLoadingManager oLoader;
        CKFileMem oFile;
        oFile.Open(&oRecord, 0, 0);
        if (oLoader.ImportLevelFile(&oFile, 1) != 1)
            a_rState.SkipWithError("the level did not load");
        benchmark::DoNotOptimize(oLoader.FindClass(12, 17));
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * s_uBenchObjects);
}
BENCHMARK(BenchLoadLevelFromMemory)->Unit(benchmark::kMillisecond);

// The same records with fread and fseek: the class table skipped, then for
// each object its end offset and its 56 bytes into one reused record.
void BenchReadRecordsWithStdio(benchmark::State& a_rState)
{
    std::vector<std::uint8_t> vLevel = BenchLevel();
    struct SSas
    {
        std::int32_t m_iA, m_iB;
        float m_aBoxes[12];
    } oSas{};
    for (auto _ : a_rState)
    {
        std::FILE* pFile = fmemopen(vLevel.data(), vLevel.size(), "rb");
        std::uint32_t uClassCount = 0;
        std::fseek(pFile, 5, SEEK_SET);
        std::fread(&uClassCount, 4, 1, pFile);
        std::fseek(pFile, long(9 + 15 * 2 + uClassCount * 5 + 8), SEEK_SET);
        for (int iCategory = 0; iCategory < 15; ++iCategory)
        {
            std::uint16_t uBlocks = 0;
            std::uint32_t uEnd = 0;
            std::fread(&uBlocks, 2, 1, pFile);
            std::fread(&uEnd, 4, 1, pFile);
            for (std::uint16_t b = 0; b < uBlocks; ++b)
            {
                std::uint32_t uBlockEnd = 0;
                std::uint16_t uFirst = 0;
                std::fread(&uBlockEnd, 4, 1, pFile);
                std::fread(&uFirst, 2, 1, pFile);
                for (std::uint16_t i = 0; i < s_uBenchObjects; ++i)
                {
                    std::uint32_t uObjectEnd = 0;
                    std::fread(&uObjectEnd, 4, 1, pFile);
                    std::fread(&oSas, sizeof(oSas), 1, pFile);
                    std::fseek(pFile, long(uObjectEnd), SEEK_SET);
                    benchmark::DoNotOptimize(oSas);
                }
                std::fseek(pFile, long(uBlockEnd), SEEK_SET);
            }
        }
        std::fclose(pFile);
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * s_uBenchObjects);
}
BENCHMARK(BenchReadRecordsWithStdio)->Unit(benchmark::kMillisecond);

std::vector<std::uint32_t> BenchWords()
{
    std::mt19937 oRandom(7);
    std::vector<std::uint32_t> vWords(4096);
    for (std::uint32_t& rWord : vWords)
        rWord = oLegacyRef(12, 17, oRandom() % s_uBenchObjects);
    return vWords;
}

void BenchResolveReferences(benchmark::State& a_rState)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t>& rLevel = BenchLevel();
    CFileInMem oRecord;
    oRecord.Init(int(rLevel.size()), 0);
    std::memcpy(oRecord.m_pData, rLevel.data(), rLevel.size());
    oRecord.m_iUsed = int(rLevel.size());
    CKLoadingManager oLoader;
    CKFileMem oFile;
    oFile.Open(&oRecord, 0, 0);
    oLoader.ImportLevelFile(&oFile, 1);
    const std::vector<std::uint32_t> vWords = BenchWords();
    for (auto _ : a_rState)
    {
        std::uintptr_t uSum = 0;
        for (std::uint32_t uWord : vWords)
            uSum += reinterpret_cast<std::uintptr_t>(oLoader.ResolveObjectRef(uWord));
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vWords.size()));
}
BENCHMARK(BenchResolveReferences);

void BenchResolveWithUnorderedMap(benchmark::State& a_rState)
{
    std::vector<CKSas> vObjects(s_uBenchObjects);
    std::unordered_map<std::uint32_t, IKBaseClass*> oMap;
    for (std::uint32_t i = 0; i < s_uBenchObjects; ++i)
        oMap.emplace(oLegacyRef(12, 17, i), &vObjects[i]);
    const std::vector<std::uint32_t> vWords = BenchWords();
    for (auto _ : a_rState)
    {
        std::uintptr_t uSum = 0;
        for (std::uint32_t uWord : vWords)
        {
            const auto it = oMap.find(uWord);
            uSum += reinterpret_cast<std::uintptr_t>(it == oMap.end() ? nullptr : it->second);
        }
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vWords.size()));
}
BENCHMARK(BenchResolveWithUnorderedMap);
} // namespace
