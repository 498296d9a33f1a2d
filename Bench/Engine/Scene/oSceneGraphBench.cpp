// pair: BM_SceneGraphStep10000Nodes100DirtyBranches | BM_GlmNodeProducts10000Nodes | <= 1.3
// pair: BM_CameraViewProjection | BM_GlmPerspectiveTimesLookAt | <= 1.5
// The scene graph's frame step over 10,000 nodes of which 100 branches are
// dirty (every node of the tree), beside composing and multiplying the same
// node transforms with glm; and the camera's view-projection beside
// glm::perspective times glm::lookAt, both reading every input (lens,
// viewport, eye, target, up) each time.
#include "Engine/Camera/oCCamera.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace
{
// 100 branches: a top-level node, 9 children under it, 10 leaves under
// each child.
constexpr int kSgBenchBranches = 100;
constexpr int kSgBenchMids = 9;
constexpr int kSgBenchLeaves = 10;

oCQuaternion oSgBenchRotation(int a_i)
{
    const float fAngle = 0.01f * float(a_i % 97);
    return oCQuaternion(0.0f, std::sin(fAngle * 0.5f), 0.0f, std::cos(fAngle * 0.5f));
}

void BM_SceneGraphStep10000Nodes100DirtyBranches(benchmark::State& a_rState)
{
    oCSceneGraph oGraph;
    std::vector<oCBasic3dGraphNode*> vpTops;
    int i = 0;
    for (int b = 0; b < kSgBenchBranches; ++b)
    {
        auto* pTop = new oCBasic3dGraphNode();
        if (!oGraph.AddNode(pTop))
        {
            a_rState.SkipWithError("a scene graph edit said the graph went");
            return;
        }
        vpTops.push_back(pTop);
        for (int m = 0; m < kSgBenchMids; ++m)
        {
            auto* pMid = new oCBasic3dGraphNode();
            if (!pTop->AddChild(pMid))
            {
                a_rState.SkipWithError("a scene graph edit said the graph went");
                return;
            }
            pMid->SetRotation(oSgBenchRotation(++i));
            pMid->SetTranslation(oCVec3(1.0f, 0.0f, float(m)));
            for (int l = 0; l < kSgBenchLeaves; ++l)
            {
                auto* pLeaf = new oCBasic3dGraphNode();
                if (!pMid->AddChild(pLeaf))
                {
                    a_rState.SkipWithError("a scene graph edit said the graph went");
                    return;
                }
                pLeaf->SetRotation(oSgBenchRotation(++i));
                pLeaf->SetTranslation(oCVec3(0.0f, float(l), 1.0f));
            }
        }
    }
    oGraph.Run(oSTime());
    float fX = 0.0f;
    for (auto _ : a_rState)
    {
        fX += 1.0f;
        for (oCBasic3dGraphNode* pTop : vpTops)
            pTop->SetTranslation(oCVec3(fX, 0.0f, 0.0f));
        oGraph.Run(oSTime());
        benchmark::DoNotOptimize(vpTops.back()->GetWorldTransform().m_afValues[12]);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kSgBenchBranches * (1 + kSgBenchMids * (1 + kSgBenchLeaves)));
}
BENCHMARK(BM_SceneGraphStep10000Nodes100DirtyBranches);

// The same nodes as flat arrays: local = translation x rotation x scale,
// world = parent's world x local, parents before children.
void BM_GlmNodeProducts10000Nodes(benchmark::State& a_rState)
{
    struct oSGlmNode
    {
        glm::quat m_qRotation;
        glm::vec3 m_v3Translation;
        glm::vec3 m_v3Scale;
        int m_iParent;
    };
    std::vector<oSGlmNode> vNodes;
    int i = 0;
    for (int b = 0; b < kSgBenchBranches; ++b)
    {
        const int iTop = int(vNodes.size());
        vNodes.push_back({glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(1.0f), -1});
        for (int m = 0; m < kSgBenchMids; ++m)
        {
            const oCQuaternion q = oSgBenchRotation(++i);
            const int iMid = int(vNodes.size());
            vNodes.push_back({glm::quat(q.m_fW, q.m_fX, q.m_fY, q.m_fZ), glm::vec3(1.0f, 0.0f, float(m)),
                              glm::vec3(1.0f), iTop});
            for (int l = 0; l < kSgBenchLeaves; ++l)
            {
                const oCQuaternion ql = oSgBenchRotation(++i);
                vNodes.push_back({glm::quat(ql.m_fW, ql.m_fX, ql.m_fY, ql.m_fZ), glm::vec3(0.0f, float(l), 1.0f),
                                  glm::vec3(1.0f), iMid});
            }
        }
    }
    std::vector<glm::mat4> vWorld(vNodes.size());
    float fX = 0.0f;
    for (auto _ : a_rState)
    {
        fX += 1.0f;
        for (size_t n = 0; n < vNodes.size(); ++n)
        {
            oSGlmNode& rNode = vNodes[n];
            if (rNode.m_iParent < 0)
                rNode.m_v3Translation.x = fX;
            glm::mat4 m4Local = glm::mat4_cast(rNode.m_qRotation);
            m4Local[0] *= rNode.m_v3Scale.x;
            m4Local[1] *= rNode.m_v3Scale.y;
            m4Local[2] *= rNode.m_v3Scale.z;
            m4Local[3] = glm::vec4(rNode.m_v3Translation, 1.0f);
            vWorld[n] = rNode.m_iParent < 0 ? m4Local : vWorld[size_t(rNode.m_iParent)] * m4Local;
        }
        benchmark::DoNotOptimize(vWorld.back()[3][0]);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * int64_t(vNodes.size()));
}
BENCHMARK(BM_GlmNodeProducts10000Nodes);

void BM_CameraViewProjection(benchmark::State& a_rState)
{
    oCCamera oCamera;
    oCamera.SetPosition(oCVec3(3.0f, 4.0f, 5.0f));
    oCamera.SetTarget(oCVec3(-1.0f, 0.0f, 2.0f));
    const oCUInt2 oViewport(1280, 720);
    oCMatrix4 m4;
    float fX = 0.0f;
    for (auto _ : a_rState)
    {
        fX += 0.001f;
        oCamera.m_v3Position.m_fX = fX;
        oCamera.GetViewProjection(oViewport, m4);
        benchmark::DoNotOptimize(m4.m_afValues[0]);
    }
}
BENCHMARK(BM_CameraViewProjection);

void BM_GlmPerspectiveTimesLookAt(benchmark::State& a_rState)
{
    // The inputs live in memory, as the camera's lens, target and up and the
    // viewport do, and are read there each time: none is folded into the
    // product at compile time or hoisted out of the loop.
    struct
    {
        glm::vec3 m_v3Eye{3.0f, 4.0f, 5.0f};
        glm::vec3 m_v3Target{-1.0f, 0.0f, 2.0f};
        glm::vec3 m_v3Up{0.0f, 1.0f, 0.0f};
        float m_fFov = 70.0f;
        float m_fWidth = 1280.0f;
        float m_fHeight = 720.0f;
        float m_fNear = 0.1f;
        float m_fFar = 5000.0f;
    } oInputs;
    benchmark::DoNotOptimize(&oInputs);
    float fX = 0.0f;
    for (auto _ : a_rState)
    {
        fX += 0.001f;
        oInputs.m_v3Eye.x = fX;
        benchmark::ClobberMemory();
        const glm::mat4 m4 =
            glm::perspective(glm::radians(oInputs.m_fFov), oInputs.m_fWidth / oInputs.m_fHeight, oInputs.m_fNear,
                             oInputs.m_fFar) *
            glm::lookAt(oInputs.m_v3Eye, oInputs.m_v3Target, oInputs.m_v3Up);
        // The whole product is kept, as the camera writes all of it (one
        // element alone lets the compiler drop the other fifteen).
        benchmark::DoNotOptimize(m4);
    }
}
BENCHMARK(BM_GlmPerspectiveTimesLookAt);
} // namespace
