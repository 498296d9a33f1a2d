/*
 * Gives a component its own A* graph, stores and loads it, and fills it with a flat grid of linked
 * nodes. The constructor makes the graph and each way out of a read sets one again, which is why
 * the other methods use m_pGraph without a null test. Registration hands the graph to the scene's
 * A* world and unregistration takes it back, while ownership stays here. BuildGrid works in two
 * passes, nodes first and links second.
 */
#include "Engine/Navigation/Objects/oCGoCptPfAstarGraph.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptPfAstarGraph, oCGoCptPfAstarGraph::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCGoCptPfAstarGraph::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Pathfinding A* graph component"));
}

oCGoCptPfAstarGraph::oCGoCptPfAstarGraph() : m_pGraph(oTCreateSerializable<oCPathFindingAstarGraph>())
{
}

oCGoCptPfAstarGraph::~oCGoCptPfAstarGraph()
{
    oDestroySerializable(m_pGraph);
}

bool oCGoCptPfAstarGraph::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting())
    {
        // SerializeReference takes the address of a base class pointer, so a local copy stands in
        // for m_pGraph.
        oISerializable* pGraph = m_pGraph;
        return a_rSerializer.SerializeReference(&pGraph, nullptr);
    }
    // The old graph goes before the read, and the member is null meanwhile so that it never points
    // at a deleted graph.
    oDestroySerializable(m_pGraph);
    m_pGraph = nullptr;
    oISerializable* pRead = nullptr;
    const bool bRead = a_rSerializer.SerializeReference(&pRead, nullptr);
    auto* pGraph = dynamic_cast<oCPathFindingAstarGraph*>(pRead);
    // A null cast result has two meanings: nothing was stored, which is a valid read and ends with
    // a new empty graph, or an object of another class was stored, which fails.
    if (!bRead || (pRead != nullptr && pGraph == nullptr))
    {
        if (pRead != nullptr)
            a_rSerializer.ReturnReference(pRead);
        m_pGraph = oTCreateSerializable<oCPathFindingAstarGraph>();
        return false;
    }
    // The graph is kept only once the serializer has given up its ownership; otherwise the
    // component falls back to a new one.
    if (pGraph != nullptr && !a_rSerializer.TakeReference(pGraph))
    {
        m_pGraph = oTCreateSerializable<oCPathFindingAstarGraph>();
        return false;
    }
    m_pGraph = pGraph != nullptr ? pGraph : oTCreateSerializable<oCPathFindingAstarGraph>();
    return true;
}

void oCGoCptPfAstarGraph::GameRegister()
{
    oCGoComponent::GameRegister();
    // Without an owner or an A* context the graph stays outside any world, and DebugDraw then
    // draws it from here.
    if (oCGameObject* pOwner = GetOwnerObject())
        if (oCPathFindingAstarSceneContext* pContext = oFindAstarSceneContext(*pOwner))
            pContext->GetWorld().AttachGraph(m_pGraph);
}

void oCGoCptPfAstarGraph::GameUnregister()
{
    // The world is asked from the graph itself, so the detach reaches the world that holds it
    // without looking up the owner or the context again.
    if (oIPathFindingAstarWorld* pWorld = m_pGraph->GetWorld())
        pWorld->DetachGraph(m_pGraph);
    oCGoComponent::GameUnregister();
}

void oCGoCptPfAstarGraph::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&)
{
    if (m_pGraph->GetWorld() == nullptr)
        m_pGraph->DebugDraw(a_rDrawer);
}

void oCGoCptPfAstarGraph::BuildGrid(const oCGameObject* a_pObject, const oCVec3& a_v3Centre, std::uint32_t a_uSize,
                                    float a_fSpacing)
{
    // When Clear refuses, the existing graph is left as it is.
    if (!m_pGraph->Clear())
        return;
    const std::uint32_t n = a_uSize < MaxGridSize ? a_uSize : MaxGridSize;
    // Must come before n - 1 below, which would wrap for an unsigned 0. The graph is already
    // cleared here, so a size of 0 leaves it empty.
    if (n == 0)
        return;
    // The other objects' boxes, asked once.
    std::vector<oCBox3> vBoxes;
    if (a_pObject != nullptr)
        if (const oCGameLevel* pLevel = a_pObject->GetLevel())
            for (const oCGameObject* pOther : pLevel->GetObjects())
            {
                if (pOther == nullptr || pOther == a_pObject)
                    continue;
                oCBox3 oBox;
                pOther->GetBounds(oBox);
                // Boxes without volume block nothing. An empty oCPfAstarGraphGO, for example,
                // reports its position as both corners and is dropped here.
                if (oBox.m_v3Min.m_fX < oBox.m_v3Max.m_fX && oBox.m_v3Min.m_fY < oBox.m_v3Max.m_fY &&
                    oBox.m_v3Min.m_fZ < oBox.m_v3Max.m_fZ)
                    vBoxes.push_back(oBox);
            }
    // Half the grid's side: 16 nodes 2.5 apart give 1.25 * 15 = 18.75, so the nodes run from
    // -18.75 to +18.75 around the centre. With an even size the centre lies between nodes, here at
    // -1.25 and +1.25.
    const float fHalf = a_fSpacing * 0.5f * float(n - 1);
    // Cell (i, j) is at i * n + j, i along X and j along Z; null marks a blocked point for the
    // link pass.
    std::vector<oCPathFindingAstarNode*> vpGrid(std::size_t(n) * n, nullptr);
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = 0; j < n; ++j)
        {
            const oCVec3 v3(a_v3Centre.m_fX - fHalf + float(i) * a_fSpacing, a_v3Centre.m_fY,
                            a_v3Centre.m_fZ - fHalf + float(j) * a_fSpacing);
            bool bBlocked = false;
            // The faces count as inside, so a point exactly on a box is blocked.
            for (const oCBox3& r : vBoxes)
                if (v3.m_fX >= r.m_v3Min.m_fX && v3.m_fX <= r.m_v3Max.m_fX && v3.m_fY >= r.m_v3Min.m_fY &&
                    v3.m_fY <= r.m_v3Max.m_fY && v3.m_fZ >= r.m_v3Min.m_fZ && v3.m_fZ <= r.m_v3Max.m_fZ)
                {
                    bBlocked = true;
                    break;
                }
            if (!bBlocked)
                vpGrid[std::size_t(i) * n + j] = m_pGraph->CreateNode(v3);
        }
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = 0; j < n; ++j)
        {
            oCPathFindingAstarNode* p = vpGrid[std::size_t(i) * n + j];
            if (p == nullptr)
                continue;
            // Only the next cell along X and along Z is looked at, so each neighbouring pair is
            // linked by one call. A full 16 by 16 grid makes 2 * 16 * 15 = 480 links.
            if (i + 1 < n && vpGrid[std::size_t(i + 1) * n + j] != nullptr)
                m_pGraph->Link(p, vpGrid[std::size_t(i + 1) * n + j]);
            if (j + 1 < n && vpGrid[std::size_t(i) * n + j + 1] != nullptr)
                m_pGraph->Link(p, vpGrid[std::size_t(i) * n + j + 1]);
        }
}
