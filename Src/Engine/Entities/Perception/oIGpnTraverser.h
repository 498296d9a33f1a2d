#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/Perception/oCGpnFlagTester.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Scene/oCBasicQuadTree2.h"

#include <cstdint>

class oCGlobalPositioningNodeRoot;

using oCGpnNodeArray = oCTVector<oSGpnNode*>;

// A caller's extra test of a candidate: {context, function(context, node)}.
struct oSGpnFilterDelegate
{
    void* m_pContext = nullptr;
    bool (*m_pfn)(void* a_pContext, oSGpnNode* a_pNode) = nullptr;
};

// A reusable query over one GPN world. Attached, it keeps its query box
// filed in the world's tree as an item of the traverser list (never
// visited, never counted by rebalancing), so that a traversal walks only
// the box's cell, its subtree and its ancestors. Per query: set parameters,
// UpdateBounds (the item is re-filed only when the box changed), then
// Traverse. Every candidate whose footprint overlaps the box is visited
// from the most recently filed in each cell; the prelude of a visit is the
// flag tester, then the height filter, then the class's own test, then the
// caller's filter delegate.
//
// A traverser destroyed while attached leaves its world first. A world
// destroyed first unlinks the item, and Detach then only forgets it. A
// traversal must not attach, detach or move items of its world (nor may
// the filter delegate). Copies copy the parameters, the flag tester and
// the filter delegate, and start detached. Main thread only.
class oIGpnTraverser
{
public:
    oIGpnTraverser();
    oIGpnTraverser(const oIGpnTraverser& a_rOther);
    oIGpnTraverser& operator=(const oIGpnTraverser&) = delete;
    virtual ~oIGpnTraverser();

    // Remembers the world, computes the box and files the item (world item
    // count + 1). An attached traverser first leaves its world.
    virtual void Attach(oCGlobalPositioningNodeRoot* a_pWorld);
    // Unfiles the item (item count - 1) and forgets the world.
    virtual void Detach();
    // Recomputes the query box; an attached item whose box changed is
    // re-filed. The base's box is the world's root bounds.
    virtual void UpdateBounds();
    // One query, appending to the caller's array (never cleared here).
    virtual void Traverse(oCGpnNodeArray& a_rvpResults) = 0;
    // Per-query state; nothing in the base.
    virtual void Reset() {}
    // One candidate.
    virtual void Visit(oSGpnNode& a_rNode) = 0;

    // Null once the world is gone, also when it went before Detach.
    bool IsAttached() const { return GetWorld() != nullptr; }
    oCGlobalPositioningNodeRoot* GetWorld() const { return m_oItem.m_pTree ? m_pWorld : nullptr; }
    const oSQuadBox2& GetQueryBox() const { return m_oItem.m_oBox; }
    void SetPosition(const oCVec3& a_v3Position) { m_v3Position = a_v3Position; }
    void SetFilter(void* a_pContext, bool (*a_pfn)(void*, oSGpnNode*)) { m_oFilter = {a_pContext, a_pfn}; }

    oCGpnFlagTester m_oFlagTester;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    bool m_bHeightFilter = false;
    float m_fMinHeightDelta = -1.0f;
    float m_fMaxHeightDelta = 1.0f;
    bool m_bIgnoreRadius = false;

protected:
    // Runs the tree walk from the item, each candidate to Visit.
    void Walk();
    // The height filter (when on) and the filter delegate.
    bool PassesHeight(const oSGpnNode& a_rNode) const;
    bool PassesFilter(oSGpnNode& a_rNode) const { return !m_oFilter.m_pfn || m_oFilter.m_pfn(m_oFilter.m_pContext, &a_rNode); }
    void SetQueryBox(const oSQuadBox2& a_rBox) { m_oItem.SetBox(a_rBox); }

private:
    oCGlobalPositioningNodeRoot* m_pWorld = nullptr;
    static void OnItem(void* a_pThis, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem);

    oSBasicQuadTree2Delegate m_oVisit;
    oCBasicQuadTree2Traverser m_oTreeTraverser;
    oSBasicQuadTree2Item m_oItem;
    oSGpnFilterDelegate m_oFilter;
};

// A list traverser: every accepted node is appended, in visit order. The
// base accepts every node of the world that passes the prelude.
class oCGpnTraverser : public oIGpnTraverser
{
public:
    void Traverse(oCGpnNodeArray& a_rvpResults) override;
    void Visit(oSGpnNode& a_rNode) override;

protected:
    // The class's geometric test; every node in the base.
    virtual bool Test(const oSGpnNode& /*a_rNode*/) const { return true; }

    oCGpnNodeArray* m_pvpResults = nullptr;
};

// A best-of traverser: at most one node is appended after the walk. The
// base keeps the last node that passes the height filter and the filter
// delegate (no flag tester, no geometry).
class oCBestGpnTraverser : public oIGpnTraverser
{
public:
    void Traverse(oCGpnNodeArray& a_rvpResults) override;
    void Reset() override { m_pBest = nullptr; }
    void Visit(oSGpnNode& a_rNode) override;
    oSGpnNode* GetBest() const { return m_pBest; }

protected:
    oSGpnNode* m_pBest = nullptr;
};
