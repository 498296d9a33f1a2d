// Once a legacy frame the graphics module traverses the scene and tests every
// node's geometry against the view planes. A scene of 10,000 nodes (100
// under the root, 99 under each of those), each holding one geometry with
// the sample atomic, spread over a 200 x 200 square in front of a camera
// whose six frustum planes keep about half of them, traversed from the
// root (with the graphics module's flush of the dirty-frame list after it,
// as in a frame where nothing moved, so each node tests the copy of its
// sphere it keeps while the library's bounds epoch stands); beside it, the
// same world spheres in a flat array tested by oSPlaneSet::IsSphereOutside.
// Both sides test 10,000 spheres and count the same 5,150 visible; the
// traversal also walks the tree and stamps the visible nodes.
// pair: BM_SceneTraversal | BM_SceneFlatSpheres | <= 2 -- 2.0x on one run: both sides test the 10,000 spheres (IsSphereOutside 63%); the traversal adds the tree walk and the visible nodes' stamps (Traverse 16%, UpdateGeometryVisibility 17%)
#include "Kernel/Math/oSPlaneSet.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int SceneBenchBranches = 100;
constexpr int SceneBenchPerBranch = 99;
constexpr int SceneBenchNodes = SceneBenchBranches * (1 + SceneBenchPerBranch);

struct SSceneBenchWorld
{
    SSceneBenchWorld()
    {
        oRestoreLegacyCore();
        static int s_iWindow = 0;
        m_bStarted = GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
        oSLegacyClassRecords oGeometries{10, 2, SceneBenchNodes, 2, 0, {}};
        oSLegacyClassRecords oNodes{11, 3, SceneBenchNodes, 2, 0, {}};
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_vAtomics = {oGfxSampleAtomic()};
        const std::vector<std::uint8_t> vGeometry = oLegacyGeometryData(oGeometry);
        // Node b * 100 is branch b; nodes b * 100 + 1..99 its children, in a
        // 100 x 100 grid of 2-unit cells around (0, 0, 100).
        for (int i = 0; i < SceneBenchNodes; ++i)
        {
            const int iBranch = i / (1 + SceneBenchPerBranch), iChild = i % (1 + SceneBenchPerBranch);
            oSLegacyLeafRecord oLeaf;
            oLeaf.m_oMatrix.m_uFlags = 3;
            const float fX = float(iBranch) * 2.0f - 100.0f, fZ = float(iChild) * 2.0f;
            oLeaf.m_oMatrix.m_afPosition[0] = iChild == 0 ? fX : 0.0f;
            oLeaf.m_oMatrix.m_afPosition[2] = iChild == 0 ? 0.0f : fZ;
            std::uint32_t uFirstChild = oLegacyNoRef;
            if (iChild == 0)
            {
                oLeaf.m_uParent = oLegacyRef(11, 1);
                oLeaf.m_uNext = iBranch + 1 < SceneBenchBranches ? oLegacyRef(11, 3, std::uint32_t(i + 1 + SceneBenchPerBranch))
                                                                  : oLegacyNoRef;
                uFirstChild = oLegacyRef(11, 3, std::uint32_t(i + 1));
            }
            else
            {
                oLeaf.m_uParent = oLegacyRef(11, 3, std::uint32_t(iBranch * (1 + SceneBenchPerBranch)));
                oLeaf.m_uNext = iChild < SceneBenchPerBranch ? oLegacyRef(11, 3, std::uint32_t(i + 1)) : oLegacyNoRef;
            }
            oNodes.m_vObjects.push_back(oLegacyNodeData(oLeaf, uFirstChild, oLegacyRef(10, 2, std::uint32_t(i)), "N"));
            oGeometries.m_vObjects.push_back(vGeometry);
        }
        oSLegacyLeafRecord oRoot;
        oRoot.m_oMatrix.m_afPosition[2] = 100.0f - 99.0f;
        oRoot.m_oMatrix.m_uFlags = 3;
        m_vFile = oBuildLegacyLevelFile(
            1, 0, {oGeometries, {11, 1, 1, 1, 0, {oLegacyBranchData(oRoot, oLegacyRef(11, 3, 0))}}, oNodes});
        m_oRecord.Init(int(m_vFile.size()), 0);
        std::memcpy(m_oRecord.m_pData, m_vFile.data(), m_vFile.size());
        m_oRecord.m_iUsed = int(m_vFile.size());
        m_oFile.Open(&m_oRecord, 0, 0);
        m_bStarted = m_bStarted && m_oLoader.ImportLevelFile(&m_oFile, 1) == 1;
        m_pRoot = dynamic_cast<CSGRootNode*>(m_oLoader.ResolveObjectRef(oLegacyRef(11, 1)));
        // A 90-degree view from the origin along z, near 1, far 150.
        m_oPlanes.FromCamera(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f), oCVec3(1.0f, 0.0f, 0.0f),
                             oCVec3(0.0f, 1.0f, 0.0f), 1.0f, 150.0f, 1.0f, 1.0f);
        KGetSceneGameLayer().m_oViewPlanes = m_oPlanes;
        if (m_pRoot)
        {
            // A frame where nothing moved: the first brings every bound up to
            // date, the flush ends it as the graphics module does.
            m_pRoot->Traverse(nullptr, nullptr);
            KSceneFlushDirtyFrames();
            for (int i = 0; i < SceneBenchNodes; ++i)
                if (auto* pGeometry = dynamic_cast<CGeometry*>(m_oLoader.ResolveObjectRef(oLegacyRef(10, 2, std::uint32_t(i)))))
                {
                    const GfxSphere& r = pGeometry->GetWorldBoundingSphere();
                    m_vSpheres.push_back({oCVec3(r.m_vCentre.x, r.m_vCentre.y, r.m_vCentre.z), r.m_fRadius});
                }
        }
    }

    struct SSphere
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
    };
    bool m_bStarted = false;
    std::vector<std::uint8_t> m_vFile;
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
    CKLoadingManager m_oLoader;
    CSGRootNode* m_pRoot = nullptr;
    oSPlaneSet m_oPlanes;
    std::vector<SSphere> m_vSpheres;
};

SSceneBenchWorld& SceneBenchWorld()
{
    static SSceneBenchWorld* s_pWorld = new SSceneBenchWorld();
    return *s_pWorld;
}

void BM_SceneTraversal(benchmark::State& a_rState)
{
    SSceneBenchWorld& rWorld = SceneBenchWorld();
    if (!rWorld.m_bStarted || !rWorld.m_pRoot)
    {
        a_rState.SkipWithError("scene not loaded");
        return;
    }
    std::uint16_t uFrame = 1;
    int iVisible = 0;
    for (auto _ : a_rState)
    {
        uFrame = uFrame >= 65534 ? 1 : std::uint16_t(uFrame + 1);
        KSceneFrameCounter() = uFrame;
        rWorld.m_pRoot->Traverse(nullptr, nullptr);
        KSceneFlushDirtyFrames();
        benchmark::ClobberMemory();
    }
    for (int i = 0; i < SceneBenchNodes; ++i)
        if (auto* pNode = dynamic_cast<CNode*>(rWorld.m_oLoader.ResolveObjectRef(oLegacyRef(11, 3, std::uint32_t(i)))))
            iVisible += pNode->m_uStamp == uFrame ? 1 : 0;
    a_rState.counters["visible"] = iVisible;
    a_rState.SetItemsProcessed(a_rState.iterations() * SceneBenchNodes);
}
BENCHMARK(BM_SceneTraversal);

void BM_SceneFlatSpheres(benchmark::State& a_rState)
{
    SSceneBenchWorld& rWorld = SceneBenchWorld();
    int iVisible = 0;
    for (auto _ : a_rState)
    {
        iVisible = 0;
        for (const SSceneBenchWorld::SSphere& r : rWorld.m_vSpheres)
            iVisible += rWorld.m_oPlanes.IsSphereOutside(r.m_v3Centre, r.m_fRadius) ? 0 : 1;
        benchmark::DoNotOptimize(iVisible);
    }
    a_rState.counters["visible"] = iVisible;
    a_rState.SetItemsProcessed(a_rState.iterations() * std::int64_t(rWorld.m_vSpheres.size()));
}
BENCHMARK(BM_SceneFlatSpheres);
} // namespace
