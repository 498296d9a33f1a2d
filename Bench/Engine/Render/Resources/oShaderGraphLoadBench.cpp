// Loading a 200-node pixel-shader graph from its text object file (nodes,
// their plugs, the connectors chaining them, the post-load passes that check
// the connectors and match file nodes with their files) beside
// RapidJSON parsing a JSON text of the same values (each node's class, name,
// position and size, each plug's class, name, comment and default, each
// connector's two plug indices) into a DOM. Each side times its load alone:
// the graph's destruction and the document's release are not in it.
// pair: BM_PixelGraphFromText | BM_RapidJsonSameGraphValues | <= 2 -- 2.49-2.50x (2.43..2.53, 3 reps twice, load 14; 2.64-2.71 in the same sitting before): a reference a Serialize body gives back no longer frees the hand-out list's block when the list empties (every plug gives back its owner reference, and the plugs come first in the table, so each one freed the block the load had reserved and the next one allocated it again: about 600 of the 3,400 allocations a load); the profile now: NextContentLine 19% (11,058 lines of one value each), malloc and free 25% with the destruction (the 802 objects, about 1,600 texts assigned, 400 plug vectors), from_chars and SerializeFloat 9%, the dynamic casts of the object-pointer elements 5% (with their type-name compares); tried: the plug's checked name moved into it instead of copied (600 allocations less), no effect measured; before that: the graph's ownership checks after the load look plugs and nodes up in a hash of their addresses instead of sorting them (HasConsistentOwnership and the post-load link check were 13% with the plugs' sort); the rest as below; before: 2.81x (2.54..2.84, load 11-14; 2.46 at load 25 before): NextContentLine 16%, malloc and free 17%, HasConsistentOwnership 6%, OnPostLoad 5%, from_chars 4%, SerializeFloat 4%, the plugs' sort 3%; the text is 133 kB beside 86 kB of JSON; would close: fewer allocations per node and plug while loading, a denser text
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oIFile2dGraphNode.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
constexpr std::uint32_t kShaderGraphBenchNodes = 200;

struct oSShaderGraphBenchData
{
    oCString m_sText;
    std::string m_sJson;
};

void oShaderGraphBenchJsonPlug(std::string& a_rsJson, const oI2dGraphPlug* a_pPlug, bool a_bFirst)
{
    char acJson[256];
    std::snprintf(acJson, sizeof(acJson), "%s{\"class\":\"%s\",\"name\":\"%s\",\"comment\":\"%s\",\"default\":\"%s\"}",
                  a_bFirst ? "" : ",", a_pPlug->GetMetaClass()->GetNameText(), a_pPlug->m_sName.GetText(),
                  a_pPlug->m_sComment.GetText(), a_pPlug->GetValueText().GetText());
    a_rsJson += acJson;
}

const oSShaderGraphBenchData& oShaderGraphBenchData()
{
    static const oSShaderGraphBenchData* s_pData = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        auto* pData = new oSShaderGraphBenchData;
        oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
        oI2dGraphPlug* pPrevious = pGraph->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
        pGraph->AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
        pData->m_sJson = "{\"nodes\":[";
        std::string sConnectors;
        for (std::uint32_t i = 0; i < kShaderGraphBenchNodes; ++i)
        {
            oCFile2dGraphNode* pNode = oTCreateSerializable<oCFile2dGraphNode>();
            char acName[32];
            std::snprintf(acName, sizeof(acName), "Node_%03u", i);
            pNode->m_sName = oCString(oSStringRef(acName));
            pNode->SetPosition(oCVec2(float(i % 20) * 180.0f, float(i / 20) * 120.0f));
            oI2dGraphPlug* pIn = pNode->AddInputPlug<oC2dGraphPlugColor>("inColor");
            pNode->AddInputPlug<oC2dGraphPlugFloat>("inAmount")->m_tDefaultValue = 0.5f;
            oI2dGraphPlug* pOut = pNode->AddOutputPlug<oC2dGraphPlugColor>("outColor");
            pOut->m_sComment = oCString("result");
            pGraph->AddNode(pNode);
            pGraph->AddConnector(pPrevious, pIn);
            pPrevious = pOut;
            char acJson[256];
            std::snprintf(acJson, sizeof(acJson),
                          "%s{\"class\":\"oCFile2dGraphNode\",\"name\":\"%s\",\"x\":%g,\"y\":%g,\"w\":%g,\"h\":%g,"
                          "\"plugs\":[",
                          i ? "," : "", acName, pNode->GetPosition().m_fX, pNode->GetPosition().m_fY,
                          pNode->GetSize().m_fX, pNode->GetSize().m_fY);
            pData->m_sJson += acJson;
            oShaderGraphBenchJsonPlug(pData->m_sJson, pNode->GetInputPlugs()[0], true);
            oShaderGraphBenchJsonPlug(pData->m_sJson, pNode->GetInputPlugs()[1], false);
            oShaderGraphBenchJsonPlug(pData->m_sJson, pOut, false);
            pData->m_sJson += "]}";
            std::snprintf(acJson, sizeof(acJson), "%s[%u,%u]", i ? "," : "", i * 3 + 2, i * 3 + 3);
            sConnectors += acJson;
        }
        pData->m_sJson += "],\"connectors\":[" + sConnectors + "]}";
        if (!SaveToText(pGraph, pData->m_sText))
            std::abort();
        oDestroySerializable(pGraph);
        return pData;
    }();
    return *s_pData;
}

void BM_PixelGraphFromText(benchmark::State& a_rState)
{
    const oSShaderGraphBenchData& rData = oShaderGraphBenchData();
    for (auto _ : a_rState)
    {
        oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
        if (!LoadFromText(rData.m_sText, pGraph) || pGraph->GetNodes().Count() != kShaderGraphBenchNodes)
            std::abort();
        benchmark::DoNotOptimize(pGraph);
        a_rState.PauseTiming();
        if (!pGraph->HasConsistentOwnership() || pGraph->GetConnectors().Count() != kShaderGraphBenchNodes)
            std::abort();
        oDestroySerializable(pGraph);
        a_rState.ResumeTiming();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kShaderGraphBenchNodes);
    a_rState.counters["bytes"] = static_cast<double>(rData.m_sText.Length());
}
BENCHMARK(BM_PixelGraphFromText)->Unit(benchmark::kMicrosecond);

void BM_RapidJsonSameGraphValues(benchmark::State& a_rState)
{
    const oSShaderGraphBenchData& rData = oShaderGraphBenchData();
    for (auto _ : a_rState)
    {
        auto pDocument = std::make_unique<rapidjson::Document>();
        pDocument->Parse(rData.m_sJson.c_str(), rData.m_sJson.size());
        if (pDocument->HasParseError() || (*pDocument)["nodes"].Size() != kShaderGraphBenchNodes)
            std::abort();
        benchmark::DoNotOptimize(pDocument.get());
        a_rState.PauseTiming();
        pDocument.reset();
        a_rState.ResumeTiming();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kShaderGraphBenchNodes);
    a_rState.counters["bytes"] = static_cast<double>(rData.m_sJson.size());
}
BENCHMARK(BM_RapidJsonSameGraphValues)->Unit(benchmark::kMicrosecond);
} // namespace
