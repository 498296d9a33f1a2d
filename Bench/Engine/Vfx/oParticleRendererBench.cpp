// The billboard renderer's scene batches: 2,000 effects of 40 particles each
// appended to a scene's batches for one view (emptied first), copied into
// world space by their node's matrix, against the same copies written with
// glm (point and axis products, size scaled by the Y row's length) into the
// same records. The mesh renderer's instanced draw of 10,000 particles
// (every particle's frame, node product and row scales into the matrix
// array), against the same frames and products written with glm.
// pair: BM_BillboardBatches2000Effects | BM_GlmBatchCopies2000Effects | <= 1.2
// pair: BM_MeshParticleMatrices10000 | BM_GlmMeshParticleMatrices10000 | <= 1.2
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSInitHook.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Two pairs of benchmarks share the same generated input. FillTank and NodeMatrix derive particles
// and node matrices from indices alone, so the engine code and its glm counterpart work on equal
// data in every run. The batch pair reads 2,000 small tanks and writes world-space copies; the
// mesh pair reads one large tank and computes a matrix per particle. Tanks, matrices and scene
// objects are built before the timed loops, and the engine must be started before any of them.
constexpr uint32_t s_uEffects = 2000;
constexpr uint32_t s_uPerEffect = 40;
constexpr uint32_t s_uMeshParticles = 10000;

void StartEngine()
{
    // The flag keeps repeated calls from running the hooks again, since each benchmark calls this
    // and may itself be run several times. The resource manager starts after the hooks and before
    // materials, geometry or meshes are requested.
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        s_bStarted = true;
        oSortInitHooks();
        oRunInitHooks(true);
        oSResourceManager::Get().Start();
    }
}

void FillTank(oCParticleTank& a_rTank, uint32_t a_uCount, uint32_t a_uSeed)
{
    for (uint32_t u = 0; u < a_uCount; ++u)
    {
        // The seed only moves the row in Y, wrapping at 97, while X follows the particle index and
        // Z cycles through 0 to 3 in steps of 0.5. AddParticleAt returns the index through which
        // the rest of the record is filled.
        const uint32_t i = a_rTank.AddParticleAt(oCVec3(float(u), float(a_uSeed % 97), 0.5f * float(u % 7)), 0.25f);
        oSParticle& p = a_rTank.GetParticle(i);
        // The axes are mostly neither unit length nor at right angles, so building a frame from
        // them takes real work. Particle 4 gets Y (0, 1, 0.1) and Z (0, -0.4, 1), whose dot
        // product is -0.3.
        p.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.1f * float(u % 3));
        p.m_v3AxisZ = oCVec3(0.0f, -0.1f * float(u % 5), 1.0f);
    }
}

oCMatrix4 NodeMatrix(uint32_t a_uSeed)
{
    oCMatrix4 m4;
    const float fAngle = 0.001f * float(a_uSeed);
    // Rows 0 to 2 are a turn about Y scaled evenly by 1.5, and row 3 is the translation. Seed 1000
    // turns by 1 radian and moves to (1000, 2, -3).
    m4.SetRow(0, oCVec3(std::cos(fAngle), 0.0f, -std::sin(fAngle)) * 1.5f);
    m4.SetRow(1, oCVec3(0.0f, 1.5f, 0.0f));
    m4.SetRow(2, oCVec3(std::sin(fAngle), 0.0f, std::cos(fAngle)) * 1.5f);
    m4.SetRow(3, oCVec3(float(a_uSeed), 2.0f, -3.0f));
    return m4;
}

glm::mat4 Glm(const oCMatrix4& a_m4)
{
    // Column-major: each column of glm is a row of the engine's matrix.
    glm::mat4 m(1.0f);
    for (int r = 0; r < 4; ++r)
    {
        // GetRow yields three components, so the fourth is supplied here: 1 for the translation
        // row, 0 for the axes. Without that 1, points multiplied by the result would lose their w.
        const oCVec3 v = a_m4.GetRow(r);
        m[r] = glm::vec4(v.m_fX, v.m_fY, v.m_fZ, r == 3 ? 1.0f : 0.0f);
    }
    return m;
}

struct oSSources
{
    std::vector<oCParticleTank> m_vTanks;
    std::vector<oCMatrix4> m_vWorlds;
    // The tanks are created at full count and filled in place; entry u of both vectors describes
    // the same effect.
    oSSources() : m_vTanks(s_uEffects)
    {
        for (uint32_t u = 0; u < s_uEffects; ++u)
        {
            FillTank(m_vTanks[u], s_uPerEffect, u);
            m_vWorlds.push_back(NodeMatrix(u));
        }
    }
};

void BM_BillboardBatches2000Effects(benchmark::State& a_rState)
{
    StartEngine();
    oSSources oSources;
    oCSceneGraph oGraph;
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    oSParticleBatchKey oKey;
    // The key carries a raw pointer, so pMaterial has to stay alive as long as the batches use it.
    oKey.m_pMaterial = pMaterial.Get();
    for (auto _ : a_rState)
    {
        // Without this reset every iteration would add another 80,000 particles to those of the
        // one before.
        oGraph.ResetPrimitiveBatches();
        for (uint32_t u = 0; u < s_uEffects; ++u)
            oAppendToParticleBatch(oGraph, oKey, oSources.m_vTanks[u], oSources.m_vWorlds[u]);
        benchmark::ClobberMemory();
    }
    // The cast comes first so that the product is 64-bit: at 80,000 items an iteration, 32 bits
    // would overflow after about 53,000 iterations.
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uEffects * s_uPerEffect);
    // Locals die in reverse order, the material pointer before the graph, so the batches are
    // cleared while the material is still held.
    oGraph.ClearPrimitiveBatches();
}
BENCHMARK(BM_BillboardBatches2000Effects);

void BM_GlmBatchCopies2000Effects(benchmark::State& a_rState)
{
    StartEngine();
    oSSources oSources;
    std::vector<glm::mat4> vWorlds;
    for (const oCMatrix4& m4 : oSources.m_vWorlds)
        vWorlds.push_back(Glm(m4));
    std::vector<oSParticle> vBatch;
    for (auto _ : a_rState)
    {
        // Emptied with its storage kept, as the batches' tanks are each view.
        vBatch.clear();
        for (uint32_t u = 0; u < s_uEffects; ++u)
        {
            const glm::mat4& m = vWorlds[u];
            // The 3x3 part leaves out the translation: axes are turned and scaled but not moved,
            // while positions go through the full matrix with w = 1.
            const glm::mat3 m3(m);
            // Column 1 is the engine's Y row, of length 1.5 here, so a size of 0.25 becomes 0.375.
            const float fScale = glm::length(glm::vec3(m[1]));
            const oCParticleTank& rTank = oSources.m_vTanks[u];
            for (uint32_t i = 0; i < rTank.GetLiveCount(); ++i)
            {
                const oSParticle& rIn = rTank.GetParticles()[i];
                // The whole record is copied first, so fields the transform does not touch reach
                // the batch too.
                oSParticle oOut = rIn;
                const glm::vec4 p = m * glm::vec4(rIn.m_v3Position.m_fX, rIn.m_v3Position.m_fY, rIn.m_v3Position.m_fZ, 1.0f);
                const glm::vec3 y = m3 * glm::vec3(rIn.m_v3AxisY.m_fX, rIn.m_v3AxisY.m_fY, rIn.m_v3AxisY.m_fZ);
                const glm::vec3 z = m3 * glm::vec3(rIn.m_v3AxisZ.m_fX, rIn.m_v3AxisZ.m_fY, rIn.m_v3AxisZ.m_fZ);
                oOut.m_v3Position = oCVec3(p.x, p.y, p.z);
                oOut.m_v3AxisY = oCVec3(y.x, y.y, y.z);
                oOut.m_v3AxisZ = oCVec3(z.x, z.y, z.z);
                oOut.m_v2Size = rIn.m_v2Size * fScale;
                vBatch.push_back(oOut);
            }
        }
        benchmark::DoNotOptimize(vBatch.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uEffects * s_uPerEffect);
}
BENCHMARK(BM_GlmBatchCopies2000Effects);

// Takes every primitive and drops it.
struct oSNullHandler : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    // The renderer gets no lights, default material, camera or culler from this handler.
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};

void BM_MeshParticleMatrices10000(benchmark::State& a_rState)
{
    StartEngine();
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
    {
        a_rState.SkipWithError("a scene graph edit said the graph went");
        return;
    }
    pNode->SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    // The translation is brought into the node's world matrix now, before the holder is attached
    // and its world bounds are computed.
    pNode->RecomputeNow(true);
    auto* pHolder = new oCPartHolder3dObject();
    // Attaching can destroy the holder, so the guard is taken beforehand; afterwards it tells
    // whether the pointer may still be read.
    const oCLifeGuard oHolder(pHolder->GetLifeAnchor());
    if (!pNode->AttachObject(pHolder))
    {
        // A refused holder is still ours; one that went with its node is not.
        if (oHolder.IsAlive() && pHolder->GetNode() == nullptr)
            delete pHolder;
        a_rState.SkipWithError("a scene graph edit said the graph went");
        return;
    }
    FillTank(pHolder->GetTank(), s_uMeshParticles, 1);
    // Bounds depend on the particles, so they are refreshed after the tank is filled, local ones
    // before world ones.
    pHolder->RefreshBounds();
    pHolder->ComputeWorldBounds();
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    pGeometry->AddMesh(pMesh.Get());
    auto* pSetting = static_cast<oI3dMeshParticleRendererSettings*>(
        oCreateSerializable(oI3dMeshParticleRendererSettings::GetStaticMetaClass()));
    auto* pRenderer = static_cast<oI3dMeshParticleRenderer*>(pSetting->CreateRuntime());
    pRenderer->SetGeometry(pGeometry.Get());
    oSNullHandler oHandler;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(pRenderer->Render(oHandler, *pHolder));
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uMeshParticles);
    // The runtime renderer came from the setting, so it goes first.
    oDestroyRsRuntime(pRenderer);
    oDestroySerializable(pSetting);
}
BENCHMARK(BM_MeshParticleMatrices10000);

glm::vec3 UnitOr(const glm::vec3& a_v, const glm::vec3& a_vFallback)
{
    // The test is on the squared length, so vectors shorter than about 0.0017 take the fallback
    // and a zero vector never causes a division by zero. (0, -0.4, 1) has square 1.16 and becomes
    // about (0, -0.371, 0.928).
    const float fSq = glm::dot(a_v, a_v);
    return fSq > 0.000003f ? a_v * (1.0f / std::sqrt(fSq)) : a_vFallback;
}

void BM_GlmMeshParticleMatrices10000(benchmark::State& a_rState)
{
    StartEngine();
    oCParticleTank oTank;
    FillTank(oTank, s_uMeshParticles, 1);
    glm::mat4 mWorld(1.0f);
    // The same translation as the node in the engine's benchmark; change both together.
    mWorld[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    std::vector<glm::mat4> vMatrices(s_uMeshParticles);
    std::vector<glm::vec4> vColors(s_uMeshParticles), vUvs(s_uMeshParticles);
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < s_uMeshParticles; ++i)
        {
            const oSParticle& p = oTank.GetParticles()[i];
            vColors[i] = glm::vec4(p.m_oColor.m_fR, p.m_oColor.m_fG, p.m_oColor.m_fB, p.m_oColor.m_fA);
            vUvs[i] = glm::vec4(p.m_v2UvOffset.m_fX, p.m_v2UvOffset.m_fY, 0.0f, 0.0f);
            const glm::vec3 z = UnitOr(glm::vec3(p.m_v3AxisZ.m_fX, p.m_v3AxisZ.m_fY, p.m_v3AxisZ.m_fZ), glm::vec3(0, 0, 1));
            const glm::vec3 y0 = UnitOr(glm::vec3(p.m_v3AxisY.m_fX, p.m_v3AxisY.m_fY, p.m_v3AxisY.m_fZ), glm::vec3(0, 1, 0));
            // Z is kept as given and Y is rebuilt at right angles to it. For Y (0, 1, 0) and Z (0,
            // 0, 1) this gives X (1, 0, 0) and the same Y back.
            const glm::vec3 x = glm::cross(y0, z);
            const glm::vec3 y = glm::cross(z, x);
            glm::mat4 mLocal(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(z, 0.0f),
                             glm::vec4(p.m_v3Position.m_fX, p.m_v3Position.m_fY, p.m_v3Position.m_fZ, 1.0f));
            glm::mat4 m = mWorld * mLocal;
            // The stored size is doubled to a full extent: 0.25 with a factor of 1 gives a width
            // of 0.5.
            const float fWidth = 2.0f * p.m_v2Size.m_fX * p.m_v2SizeFactor.m_fX;
            const float fHeight = 2.0f * p.m_v2Size.m_fY * p.m_v2SizeFactor.m_fY;
            // Scaling the columns after the product stretches the mesh along the particle's own
            // axes and leaves the translation in column 3 alone. Depth has no size of its own and
            // takes the width.
            m[0] *= fWidth;
            m[1] *= fHeight;
            m[2] *= fWidth;
            vMatrices[i] = m;
        }
        benchmark::DoNotOptimize(vMatrices.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uMeshParticles);
}
BENCHMARK(BM_GlmMeshParticleMatrices10000);
} // namespace
