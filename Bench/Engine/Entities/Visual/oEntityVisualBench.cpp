// The 3D node component's transform update: 10,000 world-attached nodes,
// each on an entity that moved and turned since the last frame, under one
// scene root. Each UpdateTransform takes the locator's world matrix,
// compares it with the node's local transform, takes it apart into
// rotation, scale and translation, recomputes the node's world matrix and
// publishes position, forward and horizontal forward (no one listening).
// The peer does the same compositions per node on glm records: the matrix
// from the entity's quaternion and position, the decomposition (column
// lengths, quaternion of the normalised axes), the local matrix rebuilt
// and multiplied by the root's, then the three axes.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iNodes = 10000;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// Where entity i stands at frame f, and its yaw.
glm::vec3 PositionOf(int a_i, int a_iFrame)
{
    return glm::vec3(float(a_i % 100), float(a_iFrame % 8) * 0.25f, float(a_i / 100));
}
float YawOf(int a_i, int a_iFrame) { return float((a_i + a_iFrame) % 628) * 0.01f; }

void BM_NodeUpdateTransform(benchmark::State& a_rState)
{
    StartMetaClasses();
    oCEntitySettings oTemplate;
    auto* pSettings = static_cast<oCEntityCpnt3dNodeSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpnt3dNodeSettings::GetStaticMetaClass()));
    if (pSettings == nullptr)
        return a_rState.SkipWithError("the node was not added");
    pSettings->SetUniqueName(oCString("Node"));
    pSettings->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    oTemplate.Register();
    {
        oCSceneGraph oGraph;
        oCEntitySceneContext oContext;
        oContext.SetRootNode(&oGraph.GetRoot());
        std::vector<std::unique_ptr<oCEntity>> vpEntities;
        std::vector<oCEntityCpnt3dNode*> vpNodes;
        for (int i = 0; i < s_iNodes; ++i)
        {
            vpEntities.push_back(std::make_unique<oCEntity>(&oTemplate));
            oCEntity& rEntity = *vpEntities.back();
            rEntity.m_pSceneContext = &oContext;
            rEntity.Spawn(nullptr);
            auto* pNode = rEntity.FindCpnt<oCEntityCpnt3dNode>();
            pNode->RequestActivate();
            vpNodes.push_back(pNode);
        }
        int iFrame = 0;
        for (auto _ : a_rState)
        {
            // The entities move outside the measure (both sides).
            a_rState.PauseTiming();
            ++iFrame;
            for (int i = 0; i < s_iNodes; ++i)
            {
                const glm::vec3 v3 = PositionOf(i, iFrame);
                const float fYaw = YawOf(i, iFrame);
                vpEntities[std::size_t(i)]->m_v3Position = oCVec3(v3.x, v3.y, v3.z);
                // No listener is bound: the entity stays.
                if (!vpEntities[std::size_t(i)]->SetOrientation(
                        oCQuaternion(0.0f, std::sin(fYaw * 0.5f), 0.0f, std::cos(fYaw * 0.5f))))
                    __builtin_trap();
            }
            a_rState.ResumeTiming();
            // No receiver is bound: every node stays.
            for (oCEntityCpnt3dNode* p : vpNodes)
                if (!p->UpdateTransform())
                {
                    a_rState.SkipWithError("a node went");
                    return;
                }
            benchmark::DoNotOptimize(vpNodes.data());
        }
        for (auto& rp : vpEntities)
            rp->Despawn();
    }
    oTemplate.Unregister();
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iNodes);
}

struct oSGlmNode
{
    glm::vec3 m_v3EntityPosition{0.0f};
    glm::quat m_qEntity{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_qRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_v3Scale{1.0f};
    glm::vec3 m_v3Translation{0.0f};
    glm::mat4 m_m4World{1.0f};
    glm::vec3 m_av3Outputs[3];
};

void BM_GlmNodeUpdateTransform(benchmark::State& a_rState)
{
    std::vector<oSGlmNode> vNodes(s_iNodes);
    const glm::mat4 m4Root(1.0f);
    int iFrame = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        ++iFrame;
        for (int i = 0; i < s_iNodes; ++i)
        {
            const float fYaw = YawOf(i, iFrame);
            vNodes[std::size_t(i)].m_v3EntityPosition = PositionOf(i, iFrame);
            vNodes[std::size_t(i)].m_qEntity =
                glm::quat(std::cos(fYaw * 0.5f), 0.0f, std::sin(fYaw * 0.5f), 0.0f);
        }
        a_rState.ResumeTiming();
        for (oSGlmNode& r : vNodes)
        {
            // The located matrix, compared with the node's local one.
            const glm::mat4 m4Located = glm::translate(glm::mat4(1.0f), r.m_v3EntityPosition) * glm::mat4_cast(r.m_qEntity);
            const glm::mat4 m4Current = glm::translate(glm::mat4(1.0f), r.m_v3Translation) *
                                        glm::mat4_cast(r.m_qRotation) * glm::scale(glm::mat4(1.0f), r.m_v3Scale);
            if (std::memcmp(&m4Current, &m4Located, sizeof(glm::mat4)) != 0)
            {
                glm::mat3 m3Axes(m4Located);
                for (int c = 0; c < 3; ++c)
                {
                    r.m_v3Scale[c] = glm::length(m3Axes[c]);
                    if (r.m_v3Scale[c] > 0.0f)
                        m3Axes[c] /= r.m_v3Scale[c];
                }
                r.m_qRotation = glm::quat_cast(m3Axes);
                r.m_v3Translation = glm::vec3(m4Located[3]);
            }
            r.m_m4World = m4Root * (glm::translate(glm::mat4(1.0f), r.m_v3Translation) * glm::mat4_cast(r.m_qRotation) *
                                    glm::scale(glm::mat4(1.0f), r.m_v3Scale));
            const glm::vec3 v3Forward(r.m_m4World[2]);
            glm::vec3 v3Flat(v3Forward.x, 0.0f, v3Forward.z);
            const float fFlat = v3Flat.x * v3Flat.x + v3Flat.z * v3Flat.z;
            v3Flat = fFlat <= 3e-6f ? glm::vec3(0.0f, 0.0f, 1.0f) : v3Flat / std::sqrt(fFlat);
            r.m_av3Outputs[0] = glm::vec3(r.m_m4World[3]);
            r.m_av3Outputs[1] = v3Forward;
            r.m_av3Outputs[2] = v3Flat;
        }
        benchmark::DoNotOptimize(vNodes.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iNodes);
}
} // namespace

BENCHMARK(BM_NodeUpdateTransform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmNodeUpdateTransform)->Unit(benchmark::kMicrosecond);
