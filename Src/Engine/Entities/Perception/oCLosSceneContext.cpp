/*
 * Keeps one scene's tree of occluder segments and has the scene's main scheduler rebalance it
 * while the context is attached. The constructor binds the step once, OnAttach files it and
 * OnDetach takes it out, with m_pScheduler non-null just while the step is filed. DebugDraw copies
 * the segments out of the tree before it hands anything to the drawer.
 */
#include "Engine/Entities/Perception/oCLosSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCLosSceneContext, oCLosSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)

oCLosSceneContext::oCLosSceneContext()
{
    m_oTree.SetRootBounds(m_oBounds);
    m_oStep.m_iPriority = RebalancePriority;
    m_oStep.Bind<&oCLosSceneContext::Rebalance>(this);
}

oCLosSceneContext::~oCLosSceneContext()
{
    // The scheduler holds the address of a member of this object, so a context destroyed while
    // attached has to take its step back first.
    if (m_pScheduler)
        m_pScheduler->RemoveStep(&m_oStep);
}

void oCLosSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(DebugDrawFlagId, "Line Of Sight", "Editor\\Icon\\16-eye-opened.png");
    m_pScheduler = &a_pScene->GetMainScheduler();
    m_pScheduler->AddStep(&m_oStep);
}

void oCLosSceneContext::OnDetach(oIGameScene* a_pScene)
{
    // Clearing the pointer keeps a second detach, or the destructor, from removing the step again.
    if (m_pScheduler)
    {
        m_pScheduler->RemoveStep(&m_oStep);
        m_pScheduler = nullptr;
    }
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCLosSceneContext::SetBounds(const oSQuadBox2& a_rBounds)
{
    m_oBounds = a_rBounds;
    m_oTree.SetRootBounds(a_rBounds);
}

void oCLosSceneContext::Rebalance(const oSTime&)
{
    m_oTree.Rebalance();
}

void oCLosSceneContext::DebugDraw(void* a_pDrawer, std::uint32_t)
{
    if (a_pDrawer == nullptr || !oCDebugDrawFlagsMgr::IsFlagEnabled(DebugDrawFlagId))
        return;
    std::vector<oCVec3> vEnds;
    oVisitQuadTreeCells(
        m_oTree, [](const oSBasicQuadTree2Cell&) {},
        [&](const oSBasicQuadTree2Item& a_rItem) {
            const auto& rEdge = static_cast<const oSLosOccluderEdge&>(a_rItem);
            vEnds.push_back(oCVec3(rEdge.m_fStartX, 0.0f, rEdge.m_fStartZ));
            // An edge stores its start and a vector, not its end: start (2, 3) with vector (4, 0)
            // ends at (6, 3).
            vEnds.push_back(oCVec3(rEdge.m_fStartX + rEdge.m_fVectorX, 0.0f, rEdge.m_fStartZ + rEdge.m_fVectorZ));
        });
    // From here on nothing of the context is read.
    oIDebugDrawer& rDrawer = *static_cast<oIDebugDrawer*>(a_pDrawer);
    const oCColor cOrange(1.0f, 0.5f, 0.0f, 1.0f);
    for (std::size_t u = 0; u + 1 < vEnds.size(); u += 2)
        rDrawer.DrawLine(vEnds[u], vEnds[u + 1], cOrange, 1.0f);
}
