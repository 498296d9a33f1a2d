// Loading and registering a 10,000-object level from its binary copy (the
// form a game stream keeps) into a scene, beside RapidJSON parsing a JSON
// text of the same values (each object's class and name, each graph node's
// name, position and size) into a DOM. Each side times its load alone: the
// level's unload (timed apart below) and the document's release are not in it.
// pair: BM_LevelFromBinaryCopy | BM_RapidJsonSameValues | <= 3 -- 2.96x (2.85..3.21, 5 reps, load 18-21; 3.46x (3.43..3.55) in the same sitting before): the loaded level finds its graph nodes' objects in a hash of its object list instead of a sorted copy (the sort was 8% of the load) and the scene asks each registered object's kind once instead of once a pass; the load alone now: malloc 14%, the binary reading 12% (Read, SerializeUInt32), memcpy 5%, Serialize 5%, the objects' live count 3%, dynamic_cast 4% (the kind test and the graph plugs' pointer sets); before: 3.51x (3.13..3.54, load 11-14; 2.5x on one run before): building, registering and starting 10,000 objects against a DOM; malloc_consolidate 14%, malloc 6% and free 6% (the heap 26%), OnLoaded 5%, the objects' sort 5%, the scene's removal 5%, the binary reading 4%, Serialize 3%; would close: the level's objects and their components taken from one block per load rather than one allocation each
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoGraph.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr std::uint32_t kLevelBenchObjects = 10000;

struct oSLevelBenchData
{
    oCMemoryBinaryStream m_oCopy;
    std::string m_sJson;
};

const oSLevelBenchData& oLevelBenchData()
{
    static const oSLevelBenchData* s_pData = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        auto* pData = new oSLevelBenchData;
        oCGameLevel oLevel;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        pData->m_sJson = "{\"objects\":[";
        for (std::uint32_t i = 0; i < kLevelBenchObjects; ++i)
        {
            auto* pObject = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
            char acName[32];
            std::snprintf(acName, sizeof(acName), "Object_%05u", i);
            pObject->SetName(oCString(oSStringRef(acName)));
            oLevel.AddObject(pObject);
            const oCGoGraphNodeObject* pNode = oLevel.GetGraph()->AddNodeOf(pObject);
            char acJson[256];
            std::snprintf(acJson, sizeof(acJson),
                          "%s{\"class\":\"oCGameObject\",\"name\":\"%s\",\"node\":{\"name\":\"oCGameObject\","
                          "\"x\":%g,\"y\":%g,\"w\":%g,\"h\":%g}}",
                          i ? "," : "", acName, pNode->GetPosition().m_fX, pNode->GetPosition().m_fY,
                          pNode->GetSize().m_fX, pNode->GetSize().m_fY);
            pData->m_sJson += acJson;
        }
        pData->m_sJson += "]}";
        if (!oLevel.SaveLevelToStream(pData->m_oCopy, 0, &oIdentifier, &oLinks))
            std::abort();
        return pData;
    }();
    return *s_pData;
}

void BM_LevelFromBinaryCopy(benchmark::State& a_rState)
{
    const oSLevelBenchData& rData = oLevelBenchData();
    oCMemoryBinaryStream oCopy;
    oCopy.Bytes = rData.m_oCopy.Bytes;
    oCGameScene oScene;
    for (auto _ : a_rState)
    {
        auto pLevel = std::make_unique<oCGameLevel>();
        oCopy.Rewind();
        if (!oLoadLevelFile(oScene, nullptr, *pLevel, oCopy, true, nullptr, nullptr))
            std::abort();
        benchmark::DoNotOptimize(oScene.GetObjects().Count());
        a_rState.PauseTiming();
        oUnloadLevelFile(oScene, *pLevel);
        pLevel.reset();
        a_rState.ResumeTiming();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLevelBenchObjects);
    a_rState.counters["bytes"] = static_cast<double>(rData.m_oCopy.Bytes.Count());
}
BENCHMARK(BM_LevelFromBinaryCopy)->Unit(benchmark::kMillisecond);

// The unload of the same level, timed alone (the load is not).
void BM_LevelUnload(benchmark::State& a_rState)
{
    const oSLevelBenchData& rData = oLevelBenchData();
    oCMemoryBinaryStream oCopy;
    oCopy.Bytes = rData.m_oCopy.Bytes;
    oCGameScene oScene;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        auto pLevel = std::make_unique<oCGameLevel>();
        oCopy.Rewind();
        if (!oLoadLevelFile(oScene, nullptr, *pLevel, oCopy, true, nullptr, nullptr))
            std::abort();
        a_rState.ResumeTiming();
        oUnloadLevelFile(oScene, *pLevel);
        pLevel.reset();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLevelBenchObjects);
}
BENCHMARK(BM_LevelUnload)->Unit(benchmark::kMillisecond);

void BM_RapidJsonSameValues(benchmark::State& a_rState)
{
    const oSLevelBenchData& rData = oLevelBenchData();
    for (auto _ : a_rState)
    {
        auto pDocument = std::make_unique<rapidjson::Document>();
        pDocument->Parse(rData.m_sJson.c_str(), rData.m_sJson.size());
        if (pDocument->HasParseError() || (*pDocument)["objects"].Size() != kLevelBenchObjects)
            std::abort();
        benchmark::DoNotOptimize(pDocument.get());
        a_rState.PauseTiming();
        pDocument.reset();
        a_rState.ResumeTiming();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLevelBenchObjects);
    a_rState.counters["bytes"] = static_cast<double>(rData.m_sJson.size());
}
BENCHMARK(BM_RapidJsonSameValues)->Unit(benchmark::kMillisecond);
} // namespace
