// The locator's ApplyTransform over 100,000 locators (a world decal on the
// reference node, then the local transform in the located frame) against
// glm composing the same matrices: the reference's world matrix, the decal
// added to its translation, then the local matrix applied first.
// pair: BM_Entity3dLocatorApplyTransform | BM_GlmLocatorCompose | <= 1.3 -- 1.29-1.45x at loads 10-50 (was 1.93x): with the placement held in registers and 80-byte locators, ApplyTransform (41% of the profile) is spread over the node's and its parent's dirty checks, the world matrix loads and the product, streaming 100,000 locators and outputs; would close: locators grouped by reference node, its matrix and dirty checks read once a group
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t s_uLocatorCount = 100000;
constexpr std::uint32_t s_uEntityCount = 1000;

float LocatorBenchValue(std::uint32_t a_uIndex, std::uint32_t a_uSalt)
{
    return float((a_uIndex * 2654435761u + a_uSalt * 40503u) % 1000u) * 0.001f - 0.5f;
}

// The same reference nodes and local values for both sides.
struct oSLocatorBenchScene
{
    std::vector<std::unique_ptr<oCEntity>> m_vpEntities;
    std::vector<oCEntity3dLocatorSettings> m_vSettings;
    std::vector<oCEntity3dLocator> m_vLocators;

    oSLocatorBenchScene() : m_vSettings(s_uLocatorCount), m_vLocators(s_uLocatorCount)
    {
        for (std::uint32_t i = 0; i < s_uEntityCount; ++i)
        {
            m_vpEntities.push_back(std::make_unique<oCEntity>());
            oCMatrix4 m4 = oEntityRotationFromAngles(LocatorBenchValue(i, 1), LocatorBenchValue(i, 2), 0.0f);
            m4.SetTranslationPart(oCVec3(float(i), 0.0f, -float(i)));
            m_vpEntities.back()->GetNode().SetFromMatrix(m4);
            m_vpEntities.back()->GetNode().RecomputeNow(true);
        }
        for (std::uint32_t i = 0; i < s_uLocatorCount; ++i)
        {
            oCEntity3dLocatorSettings& r = m_vSettings[i];
            r.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
            r.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, LocatorBenchValue(i, 3), 0.0f));
            r.m_oLocalTransform.AddPosition(LocatorBenchValue(i, 4), 1.0f, LocatorBenchValue(i, 5));
            r.m_oLocalTransform.m_oAngleY.m_oDefaultValue.SetFloat(LocatorBenchValue(i, 6));
            m_vLocators[i].Bind(m_vpEntities[i % s_uEntityCount].get(), &r);
        }
    }
    ~oSLocatorBenchScene()
    {
        for (oCEntity3dLocator& r : m_vLocators)
            r.Reset();
    }
};

glm::mat4 ToGlm(const oCMatrix4& a_m4)
{
    // Rows of ours (row vectors) are glm's columns (column vectors).
    glm::mat4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = a_m4.At(i, j);
    return m;
}

void BM_Entity3dLocatorApplyTransform(benchmark::State& a_rState)
{
    oSLocatorBenchScene oScene;
    std::vector<oCMatrix4> vOut(s_uLocatorCount);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uLocatorCount; ++i)
            oScene.m_vLocators[i].ApplyTransform(vOut[i], true);
        benchmark::DoNotOptimize(vOut.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uLocatorCount);
}
BENCHMARK(BM_Entity3dLocatorApplyTransform);

void BM_GlmLocatorCompose(benchmark::State& a_rState)
{
    oSLocatorBenchScene oScene;
    std::vector<glm::mat4> vWorld(s_uEntityCount);
    for (std::uint32_t i = 0; i < s_uEntityCount; ++i)
        vWorld[i] = ToGlm(oScene.m_vpEntities[i]->GetNode().GetWorldTransform());
    struct oSGlmLocator
    {
        glm::vec3 m_v3Decal;
        glm::mat4 m_m4Local;
    };
    std::vector<oSGlmLocator> vLocators(s_uLocatorCount);
    for (std::uint32_t i = 0; i < s_uLocatorCount; ++i)
    {
        const oCEntity3dLocatorSettings& r = oScene.m_vSettings[i];
        const oCVec3& v3 = r.m_oPositionValue.m_oDefaultValue.AsVec3();
        vLocators[i].m_v3Decal = glm::vec3(v3.m_fX, v3.m_fY, v3.m_fZ);
        oCEntity3dTransformListener oListener;
        oListener.Bind(nullptr, &r.m_oLocalTransform);
        vLocators[i].m_m4Local = ToGlm(oListener.GetMatrix());
        oListener.Unbind();
    }
    std::vector<glm::mat4> vOut(s_uLocatorCount);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uLocatorCount; ++i)
        {
            glm::mat4 m4 = vWorld[i % s_uEntityCount];
            m4[3] += glm::vec4(vLocators[i].m_v3Decal, 0.0f);
            vOut[i] = m4 * vLocators[i].m_m4Local;
        }
        benchmark::DoNotOptimize(vOut.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uLocatorCount);
}
BENCHMARK(BM_GlmLocatorCompose);
} // namespace
