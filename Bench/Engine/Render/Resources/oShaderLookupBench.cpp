// Parameter lookups of a set (FindParam on 8 to 128 parameters) against
// std::unordered_map, and variant lookups of a shader's cache (GetVariant on
// 256 cached keys, reader lock included) against std::map.
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include "Common/Kernel/Threads/oThread.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
std::vector<oCHashId> ShaderBenchKeys(int a_iCount)
{
    std::vector<oCHashId> vKeys;
    for (int i = 0; i < a_iCount; ++i)
        vKeys.emplace_back(oSStringRef(("u_Param" + std::to_string(i)).c_str()));
    return vKeys;
}

void BM_FindParam(benchmark::State& a_rState)
{
    const std::vector<oCHashId> vKeys = ShaderBenchKeys(static_cast<int>(a_rState.range(0)));
    oCShaderParamSet oSet;
    for (const oCHashId& rKey : vKeys)
        oSet.AddFloatParam(rKey);
    oSet.RebuildIndex();
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(oSet.FindParam(vKeys[i]));
        i = i + 1 == vKeys.size() ? 0 : i + 1;
    }
}

void BM_FindParamUnorderedMap(benchmark::State& a_rState)
{
    const std::vector<oCHashId> vKeys = ShaderBenchKeys(static_cast<int>(a_rState.range(0)));
    oCShaderParamSet oSet;
    std::unordered_map<std::uint32_t, oIShaderParam*> oMap;
    for (const oCHashId& rKey : vKeys)
        oMap.emplace(rKey.GetHash(), oSet.AddFloatParam(rKey));
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        const auto oFound = oMap.find(vKeys[i].GetHash());
        benchmark::DoNotOptimize(oFound == oMap.end() ? nullptr : oFound->second);
        i = i + 1 == vKeys.size() ? 0 : i + 1;
    }
}

// Compiles nothing: every variant is valid and empty.
class oCBenchRenderModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Bench render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<std::uint8_t>&) override {}
    oCTVector<std::uint8_t>& ReadBackBuffer(oCTVector<std::uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
};

constexpr int kShaderBenchVariants = 256;

std::vector<std::uint64_t> ShaderBenchVariantKeys()
{
    std::vector<std::uint64_t> vKeys;
    std::uint64_t uState = 88172645463325252ull;
    for (int i = 0; i < kShaderBenchVariants; ++i)
    {
        uState ^= uState << 13;
        uState ^= uState >> 7;
        uState ^= uState << 17;
        vKeys.push_back(uState & ((1ull << 45) - 1));
    }
    return vKeys;
}

void BM_GetVariant(benchmark::State& a_rState)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oCBenchRenderModule oModule;
    const std::vector<std::uint64_t> vKeys = ShaderBenchVariantKeys();
    {
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCShader* pShader = static_cast<oCShader*>(pHolder.Get());
        for (std::uint64_t uKey : vKeys)
            pShader->GetVariant(oSShaderVariantKey(uKey));
        std::size_t i = 0;
        for (auto _ : a_rState)
        {
            benchmark::DoNotOptimize(pShader->GetVariant(oSShaderVariantKey(vKeys[i])));
            i = i + 1 == vKeys.size() ? 0 : i + 1;
        }
    }
    oCShader::GetLibrary().ReleaseAll();
    oCShaderVariant::GetLibrary().ReleaseAll();
}

void BM_GetVariantStdMap(benchmark::State& a_rState)
{
    const std::vector<std::uint64_t> vKeys = ShaderBenchVariantKeys();
    std::map<std::uint64_t, void*> oMap;
    for (std::uint64_t uKey : vKeys)
        oMap.emplace(uKey, &oMap);
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        const auto oFound = oMap.find(vKeys[i]);
        benchmark::DoNotOptimize(oFound == oMap.end() ? nullptr : oFound->second);
        i = i + 1 == vKeys.size() ? 0 : i + 1;
    }
}
} // namespace

BENCHMARK(BM_FindParam)->RangeMultiplier(2)->Range(8, 128);
BENCHMARK(BM_FindParamUnorderedMap)->RangeMultiplier(2)->Range(8, 128);
BENCHMARK(BM_GetVariant);
BENCHMARK(BM_GetVariantStdMap);
