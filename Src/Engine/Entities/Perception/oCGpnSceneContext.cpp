/*
 * Owns the quad trees of a scene's GPN worlds and keeps them balanced. Worlds come into being
 * through AddWorld, which also declares them in the table, or silently when AddNode meets a new
 * Id; both end in FindOrMakeWorld. OnAttach publishes the context in the scene and puts the
 * rebalance step on its main scheduler, and OnDetach or the destructor takes the step off again.
 * DebugDraw copies what it needs out of the trees before it calls the drawer.
 */
#include "Engine/Entities/Perception/oCGpnSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <vector>


oMETA_CLASS_DEFINE_CONCRETE(oCGpnSceneContext, oCGpnSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)

void oRegisterGpnDebugDrawFlag(std::uint32_t a_uId, const oSStringRef& a_sLabel)
{
    // Without a manager the switch is simply not registered. The string is a temporary, so its
    // pointer is good only for the duration of this call.
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(a_uId, oCString(a_sLabel).c_str(), "Editor\\Icon\\gpn.png");
}

oCGpnSceneContext::oCGpnSceneContext()
{
    m_oRebalanceStep.m_iPriority = RebalancePriority;
    // The step is bound to this object's address, so the context must stay where it is while the
    // step is scheduled.
    m_oRebalanceStep.Bind<&oCGpnSceneContext::Rebalance>(this);
    oRegisterGpnDebugDrawFlag(QuadTreeDebugFlagId, oSStringRef("GPN Quad-tree"));
    AddWorld(0, oSStringRef("Default"), 0);
}

oCGpnSceneContext::~oCGpnSceneContext()
{
    // The scheduler was given the address of a member, so the step has to leave it before that
    // member is destroyed.
    if (m_pScheduler)
        m_pScheduler->RemoveStep(&m_oRebalanceStep);
    // The map holds bare pointers owned by the context; clearing it alone would leak the trees.
    for (auto* pEntry : m_mWorlds.GetList())
        delete pEntry->m_Value;
    m_mWorlds.Clear();
}

void oCGpnSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    a_pScene->m_pGpnContext = this;
    m_pScheduler = &a_pScene->GetMainScheduler();
    m_pScheduler->AddStep(&m_oRebalanceStep);
}

void oCGpnSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (m_pScheduler)
    {
        m_pScheduler->RemoveStep(&m_oRebalanceStep);
        // The null pointer records that the step is gone, so the destructor does not remove it a
        // second time.
        m_pScheduler = nullptr;
    }
    // The scene's pointer is cleared only if it still names this context, so one that took its
    // place stays published.
    if (a_pScene && a_pScene->m_pGpnContext == this)
        a_pScene->m_pGpnContext = nullptr;
    oIGameSceneContext::OnDetach(a_pScene);
}

oCGlobalPositioningNodeRoot* oCGpnSceneContext::FindOrMakeWorld(std::int32_t a_iGpnId)
{
    if (oCGlobalPositioningNodeRoot* const* ppWorld = m_mWorlds.Find(a_iGpnId))
        return *ppWorld;
    oCGlobalPositioningNodeRoot* pWorld = new oCGlobalPositioningNodeRoot();
    // The bounds are set before the world is handed out, so that its first node already descends
    // by the right centre lines.
    pWorld->SetRootBounds(m_oDefaultBounds);
    m_mWorlds.Add(a_iGpnId, pWorld);
    return pWorld;
}

oCGlobalPositioningNodeRoot* oCGpnSceneContext::AddWorld(std::int32_t a_iGpnId, const oSStringRef& a_sName,
                                                         std::uint32_t a_uCustomFlagBitCount)
{
    oSGpnWorldEntry oEntry;
    oEntry.m_iGpnId = a_iGpnId;
    oEntry.m_sName.Assign(a_sName);
    oEntry.m_uCustomFlagBitCount = a_uCustomFlagBitCount;
    m_vWorldTable.Add(oEntry);
    oCString sLabel(oSStringRef("GPN - "));
    sLabel.Append(a_sName);
    // DebugDraw applies the same cast when it asks for the switch, so a negative Id still matches:
    // -1 becomes 0xFFFFFFFF in both places.
    oRegisterGpnDebugDrawFlag(std::uint32_t(a_iGpnId), oSStringRef(sLabel));
    return FindOrMakeWorld(a_iGpnId);
}

oCGlobalPositioningNodeRoot* oCGpnSceneContext::GetWorld(std::int32_t a_iGpnId) const
{
    oCGlobalPositioningNodeRoot* const* ppWorld = m_mWorlds.Find(a_iGpnId);
    return ppWorld ? *ppWorld : nullptr;
}

void oCGpnSceneContext::AddNode(std::int32_t a_iGpnId, oSGpnNode* a_pNode)
{
    FindOrMakeWorld(a_iGpnId)->AddNode(a_pNode);
}

void oCGpnSceneContext::SetWorldBounds(float a_fMinX, float a_fMinZ, float a_fMaxX, float a_fMaxZ)
{
    m_oDefaultBounds = oSQuadBox2{a_fMinX, a_fMinZ, a_fMaxX, a_fMaxZ};
    for (auto* pEntry : m_mWorlds.GetList())
        pEntry->m_Value->SetRootBounds(m_oDefaultBounds);
}

const oSGpnWorldEntry* oCGpnSceneContext::FindWorldEntry(std::int32_t a_iGpnId) const
{
    // The first match wins, so if an Id was declared twice, the earlier name and bit count are the
    // ones returned.
    for (std::uint32_t i = 0; i < m_vWorldTable.Count(); ++i)
        if (m_vWorldTable[i].m_iGpnId == a_iGpnId)
            return &m_vWorldTable[i];
    return nullptr;
}

void oCGpnSceneContext::Rebalance(const oSTime&)
{
    for (auto* pEntry : m_mWorlds.GetList())
    {
        oCGlobalPositioningNodeRoot* pWorld = pEntry->m_Value;
        const oSQuadBox2& rBounds = pWorld->m_oRoot.m_oBounds;
        // Bounds need extent on both axes, where the box's Y is world Z. A box from 5 to 5 on X is
        // skipped.
        if (rBounds.m_fMaxX > rBounds.m_fMinX && rBounds.m_fMaxY > rBounds.m_fMinY)
            pWorld->Rebalance();
    }
}

void oDrawQuadOutlines(oIDebugDrawer& a_rDrawer, const std::vector<oSQuadBox2>& a_rvBoxes, const oCColor& a_cColor)
{
    for (const oSQuadBox2& r : a_rvBoxes)
    {
        // The first corner is repeated as the fifth point, because a line strip does not close
        // itself.
        const oCVec3 av3Corners[] = {oCVec3(r.m_fMinX, 0.0f, r.m_fMinY), oCVec3(r.m_fMaxX, 0.0f, r.m_fMinY),
                                     oCVec3(r.m_fMaxX, 0.0f, r.m_fMaxY), oCVec3(r.m_fMinX, 0.0f, r.m_fMaxY),
                                     oCVec3(r.m_fMinX, 0.0f, r.m_fMinY)};
        a_rDrawer.DrawLineStrip(av3Corners, 5, a_cColor, 1.0f);
    }
}

void oCGpnSceneContext::DebugDraw(void* a_pDrawer, std::uint32_t)
{
    if (a_pDrawer == nullptr)
        return;
    // Circles hold copies, not node pointers, so they stay valid if a drawer call removes nodes.
    struct oSCircle
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
    };
    const bool bCells = oCDebugDrawFlagsMgr::IsFlagEnabled(QuadTreeDebugFlagId);
    std::vector<oSQuadBox2> vCells;
    std::vector<oSCircle> vNodes;
    for (auto* pEntry : m_mWorlds.GetList())
    {
        // Nodes are shown only for declared worlds; one made on demand still shows its cells,
        // since those hang on the quad tree switch alone.
        const bool bNodes = FindWorldEntry(pEntry->m_Key) != nullptr &&
                            oCDebugDrawFlagsMgr::IsFlagEnabled(std::uint32_t(pEntry->m_Key));
        if (!bCells && !bNodes)
            continue;
        oVisitQuadTreeCells(
            *pEntry->m_Value,
            [&](const oSBasicQuadTree2Cell& a_rCell) {
                if (bCells)
                    vCells.push_back(a_rCell.m_oBounds);
            },
            [&](const oSBasicQuadTree2Item& a_rItem) {
                const auto& rNode = static_cast<const oSGpnNode&>(a_rItem);
                // A node without a position has no centre to draw.
                if (bNodes && rNode.m_bHasPosition)
                    vNodes.push_back({rNode.m_v3Position, rNode.m_fRadius});
            });
    }
    // From here on nothing of the context is read.
    oIDebugDrawer& rDrawer = *static_cast<oIDebugDrawer*>(a_pDrawer);
    oDrawQuadOutlines(rDrawer, vCells, oCColor(1.0f, 1.0f, 0.0f, 1.0f));
    for (const oSCircle& r : vNodes)
        rDrawer.DrawCircleAbout(r.m_v3Centre, r.m_fRadius, oCVec3(0.0f, 1.0f, 0.0f), oCColor(0.0f, 1.0f, 0.0f, 1.0f));
}
