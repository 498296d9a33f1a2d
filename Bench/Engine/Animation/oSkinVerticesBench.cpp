// Processor skinning beside its peer: 10,000 vertices of four influences
// each over a 32-bone skeleton, positions and normals blended from the
// bones' skinning matrices (inverse bind, then pose). The peer forms the
// same matrices and sums the same weighted products with glm (mat4 x vec4
// for the position, mat3 x vec3 for the normal) over the same data.
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Threads/oSInitHook.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks work on one data set, which SkinBenchData builds on its first call and then
// hands out again, so building it stays outside the timed loops. The engine side passes source,
// target, pose and bone map to a single SkinVertices call per iteration. The glm side first copies
// the same vertices, influences and matrices into arrays of its own, so its loop holds only the
// matrix products and the weighted sums. Both count vertices as items, which makes the two rates
// directly comparable.
constexpr std::uint32_t s_uSkinBones = 32;
constexpr std::uint32_t s_uSkinVertices = 10000;

struct oSSkinBenchData
{
    oCSkeleton m_oSkeleton;
    oSTriangleMesh m_oSource;
    oSTriangleMesh m_oTarget;
    oSAnimModelPose m_oPose;
    oSMeshBoneMap m_oMap;

    oSSkinBenchData()
    {
        for (std::uint32_t i = 0; i < s_uSkinBones; ++i)
        {
            const oCString sName = oCString::Format("b%u", i);
            oCBone& rBone = m_oSkeleton.AddBone(sName);
            rBone.m_sSkinBindingName = sName;
            // Each bone hangs from the one before it, a single chain: bone 0 gets -1 and has no
            // parent, bone 31 gets 30. The cast comes before the subtraction so that it is done in
            // signed arithmetic.
            rBone.m_iParentIndex = int32_t(i) - 1;
            oCMatrix4 m4;
            m4.SetTranslation(oCVec3(0.1f, 0.0f, 0.0f));
            rBone.SetLocalMatrix(m4);
        }
        m_oSkeleton.Rebuild();
        m_oPose.m_vBoneMatrices.SetCapacity(s_uSkinBones);
        for (std::uint32_t i = 0; i < s_uSkinBones; ++i)
        {
            // Bones are visited from the root down, so a parent has had its turn before its child,
            // and a bone's inverse bind is taken only after its model matrix.
            m_oSkeleton.GetBone(i).ComputeModelFromLocal();
            m_oSkeleton.GetBone(i).ComputeInverseBind();
            oCQuaternion q;
            q.SetFromAngleAxis(0.05f * float(i), oCVec3(0.0f, 0.0f, 1.0f));
            oCMatrix4 m4;
            m4.SetRotationTranslation(oCVec3(0.1f * float(i), 0.01f * float(i), 0.0f), q);
            m_oPose.m_vBoneMatrices.Add(m4);
        }
        oSVertex* pVertices = m_oSource.SetNbVertices(s_uSkinVertices);
        // These names repeat the skeleton's in the same order, so index i means the same bone in
        // mesh and skeleton. The glm peer depends on that: it uses the vertices' bone indices
        // directly on the skeleton's matrices, without the map.
        for (std::uint32_t i = 0; i < s_uSkinBones; ++i)
            m_oSource.m_vsBoneNames.Add(oCString::Format("b%u", i));
        oCSkinningVertexLayer* pLayer = m_oSource.AddSkinningLayer();
        pLayer->m_vElements.Resize(s_uSkinVertices);
        for (std::uint32_t v = 0; v < s_uSkinVertices; ++v)
        {
            pVertices[v].m_v3Position = oCVec3(0.0003f * float(v), 0.1f * float(v % 7), 0.05f * float(v % 5));
            pVertices[v].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            oSSkinningWeights& rW = pLayer->m_vElements[v];
            // Steps of 7 below 32 give four different bones per vertex: vertex 0 takes 0, 7, 14
            // and 21, vertex 30 takes 30, 5, 12 and 19. The remainder also keeps the index within
            // a byte.
            for (std::uint32_t k = 0; k < 4; ++k)
                rW.m_au8Bones[k] = std::uint8_t((v + k * 7) % s_uSkinBones);
            // The weights sum to 1, so the blend needs no division afterwards.
            rW.m_afWeights[0] = 0.4f;
            rW.m_afWeights[1] = 0.3f;
            rW.m_afWeights[2] = 0.2f;
            rW.m_afWeights[3] = 0.1f;
        }
        m_oTarget.SetNbVertices(s_uSkinVertices);
        // The map is built from both the mesh and the skeleton, so it comes after the bone names
        // are added and the skeleton is rebuilt.
        m_oMap.Build(m_oSource, m_oSkeleton);
    }
};

oSSkinBenchData& SkinBenchData()
{
    // The skinning layer is made through its meta class: the start-up hooks
    // (reflection among them) run first.
    static const bool s_bSkinBenchStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bSkinBenchStarted;
    // Created after the hooks have run and never deleted, so the reference stays valid until the
    // process ends and no destructor runs at exit.
    static oSSkinBenchData* s_pData = new oSSkinBenchData();
    return *s_pData;
}

void BM_SkinVertices(benchmark::State& a_rState)
{
    oSSkinBenchData& r = SkinBenchData();
    for (auto _ : a_rState)
    {
        r.m_oSkeleton.SkinVertices(r.m_oSource, r.m_oTarget, r.m_oPose, r.m_oMap);
        benchmark::DoNotOptimize(r.m_oTarget.m_vVertices.Data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uSkinVertices);
}
BENCHMARK(BM_SkinVertices);

void BM_SkinVerticesGlm(benchmark::State& a_rState)
{
    oSSkinBenchData& r = SkinBenchData();
    struct oSGlmVertex
    {
        glm::vec3 m_v3Position, m_v3Normal;
    };
    std::vector<oSGlmVertex> vIn(s_uSkinVertices), vOut(s_uSkinVertices);
    std::vector<glm::uvec4> vBones(s_uSkinVertices);
    std::vector<glm::vec4> vWeights(s_uSkinVertices);
    const oCSkinningVertexLayer* pLayer = r.m_oSource.FindSkinningLayer();
    for (std::uint32_t v = 0; v < s_uSkinVertices; ++v)
    {
        const oSVertex& rV = r.m_oSource.m_vVertices[v];
        vIn[v].m_v3Position = glm::vec3(rV.m_v3Position.m_fX, rV.m_v3Position.m_fY, rV.m_v3Position.m_fZ);
        vIn[v].m_v3Normal = glm::vec3(rV.m_v3Normal.m_fX, rV.m_v3Normal.m_fY, rV.m_v3Normal.m_fZ);
        const oSSkinningWeights& rW = pLayer->m_vElements[v];
        vBones[v] = glm::uvec4(rW.m_au8Bones[0], rW.m_au8Bones[1], rW.m_au8Bones[2], rW.m_au8Bones[3]);
        vWeights[v] = glm::vec4(rW.m_afWeights[0], rW.m_afWeights[1], rW.m_afWeights[2], rW.m_afWeights[3]);
    }
    // Row-vector matrices read column-major are the column-vector forms.
    std::vector<glm::mat4> vInverseBind(s_uSkinBones), vPose(s_uSkinBones);
    for (std::uint32_t i = 0; i < s_uSkinBones; ++i)
    {
        vInverseBind[i] = glm::make_mat4(r.m_oSkeleton.GetBone(i).m_m4InverseBind.m_afValues);
        vPose[i] = glm::make_mat4(r.m_oPose.m_vBoneMatrices[i].m_afValues);
    }
    std::vector<glm::mat4> vSkin(s_uSkinBones);
    std::vector<glm::mat3> vSkinNormal(s_uSkinBones);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uSkinBones; ++i)
        {
            // With column vectors the right factor acts first: a vertex goes from the bind pose
            // into the bone's space, then out through the pose. This sits inside the timed loop,
            // so forming the matrices counts.
            vSkin[i] = vPose[i] * vInverseBind[i];
            // Dropping the fourth column leaves translation out of the normals. The 3x3 part can
            // serve them as it is because the bones only rotate and translate.
            vSkinNormal[i] = glm::mat3(vSkin[i]);
        }
        for (std::uint32_t v = 0; v < s_uSkinVertices; ++v)
        {
            // The w of 1 lets the matrices' translation act on the position.
            const glm::vec4 v4P(vIn[v].m_v3Position, 1.0f);
            glm::vec3 v3P(0.0f), v3N(0.0f);
            for (int k = 0; k < 4; ++k)
            {
                const std::uint32_t b = vBones[v][k];
                v3P += vWeights[v][k] * glm::vec3(vSkin[b] * v4P);
                v3N += vWeights[v][k] * (vSkinNormal[b] * vIn[v].m_v3Normal);
            }
            vOut[v].m_v3Position = v3P;
            vOut[v].m_v3Normal = v3N;
        }
        benchmark::DoNotOptimize(vOut.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uSkinVertices);
}
BENCHMARK(BM_SkinVerticesGlm);
} // namespace
