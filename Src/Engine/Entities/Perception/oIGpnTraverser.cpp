/*
 * Runs reusable node queries against a world's quad tree by filing the query's own box in that
 * tree as an inactive item. Attach files the item, UpdateBounds refreshes its box, and Walk passes
 * candidates through OnItem to the subclass's Visit. The list variant appends nodes during the
 * walk, while the best-of variant holds one node until the walk ends.
 */
#include "Engine/Entities/Perception/oIGpnTraverser.h"

#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"

oIGpnTraverser::oIGpnTraverser()
{
    m_oVisit.m_pObject = this;
    m_oVisit.m_pFunction = &oIGpnTraverser::OnItem;
}

oIGpnTraverser::oIGpnTraverser(const oIGpnTraverser& a_rOther)
    : m_oFlagTester(a_rOther.m_oFlagTester), m_v3Position(a_rOther.m_v3Position),
      m_bHeightFilter(a_rOther.m_bHeightFilter), m_fMinHeightDelta(a_rOther.m_fMinHeightDelta),
      m_fMaxHeightDelta(a_rOther.m_fMaxHeightDelta), m_bIgnoreRadius(a_rOther.m_bIgnoreRadius),
      m_oFilter(a_rOther.m_oFilter)
{
    // The delegate is set anew rather than copied, because the source's would send candidates to
    // the source object.
    m_oVisit.m_pObject = this;
    m_oVisit.m_pFunction = &oIGpnTraverser::OnItem;
}

oIGpnTraverser::~oIGpnTraverser()
{
    // The tree must not keep the item of a freed traverser.
    if (m_oItem.m_pTree)
        m_oItem.m_pTree->Remove(&m_oItem);
}

void oIGpnTraverser::Attach(oCGlobalPositioningNodeRoot* a_pWorld)
{
    Detach();
    if (!a_pWorld)
        return;
    m_pWorld = a_pWorld;
    // Filed first, so that the box computed next re-files it where it belongs.
    m_oItem.m_bActive = false;
    a_pWorld->Insert(&m_oItem);
    UpdateBounds();
}

void oIGpnTraverser::Detach()
{
    // A world destroyed before the traverser has already unlinked the item.
    if (m_oItem.m_pTree)
        m_oItem.m_pTree->Remove(&m_oItem);
    m_pWorld = nullptr;
}

void oIGpnTraverser::UpdateBounds()
{
    // GetWorld yields null once the item has left its tree, so a world that went first is not
    // dereferenced here.
    if (oCGlobalPositioningNodeRoot* pWorld = GetWorld())
        SetQueryBox(pWorld->m_oRoot.m_oBounds);
}

void oIGpnTraverser::Walk()
{
    if (m_oItem.m_pCell)
        m_oTreeTraverser.TraverseAround(m_oVisit, &m_oItem);
}

void oIGpnTraverser::OnItem(void* a_pThis, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item& a_rItem)
{
    // Only nodes are filed in a world's node lists.
    static_cast<oIGpnTraverser*>(a_pThis)->Visit(static_cast<oSGpnNode&>(a_rItem));
}

bool oIGpnTraverser::PassesHeight(const oSGpnNode& a_rNode) const
{
    return !m_bHeightFilter || a_rNode.HeightInRange(m_v3Position.m_fY, m_fMinHeightDelta, m_fMaxHeightDelta);
}

void oCGpnTraverser::Traverse(oCGpnNodeArray& a_rvpResults)
{
    m_pvpResults = &a_rvpResults;
    // Reset comes before the walk so that a subclass's per-query state starts fresh.
    Reset();
    Walk();
    m_pvpResults = nullptr;
}

void oCGpnTraverser::Visit(oSGpnNode& a_rNode)
{
    // The caller's filter runs last, so its callback sees only nodes that passed the other tests.
    if (!m_oFlagTester.Test(a_rNode) || !PassesHeight(a_rNode) || !Test(a_rNode) || !PassesFilter(a_rNode))
        return;
    if (m_pvpResults)
        m_pvpResults->Add(&a_rNode);
}

void oCBestGpnTraverser::Traverse(oCGpnNodeArray& a_rvpResults)
{
    // Without this, a walk that accepts nothing would append the previous query's node.
    Reset();
    Walk();
    if (m_pBest)
        a_rvpResults.Add(m_pBest);
}

void oCBestGpnTraverser::Visit(oSGpnNode& a_rNode)
{
    if (PassesHeight(a_rNode) && PassesFilter(a_rNode))
        m_pBest = &a_rNode;
}
