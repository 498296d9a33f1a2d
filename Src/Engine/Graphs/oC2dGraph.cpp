/*
 * Keeps a 2D graph's owned nodes and its connectors in step through copying, loading, editing and
 * destruction. Reading runs from LoadFromFile through the loader into Serialize, which rebuilds
 * both lists, and then OnPostLoad, which drops connectors to foreign plugs and raises a flag that
 * LoadFromFile turns into a failed load. Connectors only point at plugs, so they are removed
 * before the nodes that hold those plugs are destroyed. The paths being read are kept per thread,
 * shared by nested loads.
 */
#include "Engine/Graphs/oC2dGraph.h"

#include "Kernel/Containers/oCAddressSet.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Graphs/oI2dGraphPlug.h"

#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraph, oC2dGraph::ClassId, oI2dShaderGraphNode, oEMetaRoute::Virtual)

void oC2dGraph::RegisterMembers(oCMetaClass* a_pClass)
{
    // Serialize tests this minor version to tell whether a stored graph has the reserved word.
    a_pClass->SetVersion(1, 1);
}

// The base copy has already duplicated the graph's own plugs, so they can be mapped before the
// nodes are copied. Connectors come last, because they need the complete map from source plugs to
// copied ones.
oC2dGraph::oC2dGraph(const oC2dGraph& a_rSource) : oI2dShaderGraphNode(a_rSource), m_uReserved(a_rSource.m_uReserved)
{
    // Plugs of the source (its own and its nodes') to the copies' plugs at
    // the same places.
    std::unordered_map<const oI2dGraphPlug*, oI2dGraphPlug*> oPlugs;
    const auto fnMap = [&oPlugs](const oI2dGraphNode& a_rFrom, const oI2dGraphNode& a_rTo)
    {
        // Plugs are paired by index, so input 2 of the source maps to input 2 of the copy; the
        // shorter list ends the pairing.
        for (std::uint32_t i = 0; i < a_rFrom.GetInputPlugs().Count() && i < a_rTo.GetInputPlugs().Count(); ++i)
            oPlugs.emplace(a_rFrom.GetInputPlugs()[i], a_rTo.GetInputPlugs()[i]);
        for (std::uint32_t i = 0; i < a_rFrom.GetOutputPlugs().Count() && i < a_rTo.GetOutputPlugs().Count(); ++i)
            oPlugs.emplace(a_rFrom.GetOutputPlugs()[i], a_rTo.GetOutputPlugs()[i]);
    };
    fnMap(a_rSource, *this);
    for (const oI2dGraphNode* pNode : a_rSource.m_vpNodes)
    {
        oI2dGraphNode* pCopy = static_cast<oI2dGraphNode*>(CopyObject(pNode));
        if (!pCopy)
            continue;
        AddNode(pCopy);
        fnMap(*pNode, *pCopy);
    }
    for (const oC2dGraphConnector& rConnector : a_rSource.m_vConnectors)
    {
        // A null end is not in the map, so it is tested apart and copied as null instead of losing
        // the connector.
        const auto itSource = oPlugs.find(rConnector.m_pSource);
        const auto itTarget = oPlugs.find(rConnector.m_pTarget);
        // A connector to a plug outside the graph has nothing to join in the
        // copy.
        if ((rConnector.m_pSource && itSource == oPlugs.end()) || (rConnector.m_pTarget && itTarget == oPlugs.end()))
            continue;
        m_vConnectors.Add(oC2dGraphConnector(rConnector.m_pSource ? itSource->second : nullptr,
                                             rConnector.m_pTarget ? itTarget->second : nullptr));
    }
}

oC2dGraph::~oC2dGraph()
{
    Clear();
}

namespace
{
// The graph files being read on this thread, outermost first: a file that
// reaches itself again through its file nodes is refused instead of being
// read without end.
thread_local std::vector<std::string> t_vsGraphFilesBeingRead;
} // namespace

bool oC2dGraph::LoadFromFile(const oCString& a_rsPath)
{
    Clear();
    oCString sKey;
    oToSystemPath(a_rsPath, sKey);
    const std::string sPath(sKey.GetText(), sKey.Length());
    // When file A holds B and B holds A, the list is A, B as A comes up again, so that inner load
    // fails here.
    if (std::find(t_vsGraphFilesBeingRead.begin(), t_vsGraphFilesBeingRead.end(), sPath) !=
        t_vsGraphFilesBeingRead.end())
    {
        oResourceWarning("The graph file %s refers back to itself, not read again", a_rsPath.GetText());
        ClearPlugs();
        return false;
    }
    oCTextLoader oLoader;
    if (!oLoader.OpenFile(a_rsPath.GetText()))
    {
        ClearPlugs();
        return false;
    }
    // The path is listed only while Process runs: nested loads see it, and the same file can be
    // read again afterwards.
    t_vsGraphFilesBeingRead.push_back(sPath);
    // OnPostLoad sets this flag but does not reset it, so a result left by an earlier load has to
    // be cleared first.
    m_bDroppedForeignConnectors = false;
    bool bRead = oLoader.Process(this, "ShaderGraph");
    t_vsGraphFilesBeingRead.pop_back();
    oLoader.CloseFile();
    // The post-load pass dropped the connectors to plugs outside the graph
    // (a file cannot list a plug or a node twice: the loader gives each
    // stored object to one owner).
    if (bRead && m_bDroppedForeignConnectors)
    {
        oResourceWarning("The graph file %s joins plugs the graph does not hold, not read", a_rsPath.GetText());
        bRead = false;
    }
    // A failed read may leave some nodes and plugs behind; both calls are needed, as Clear does
    // not touch the graph's own plugs.
    if (!bRead)
    {
        Clear();
        ClearPlugs();
    }
    return bRead;
}

// Collects the plugs and nodes while checking each plug's owner, then tests the connectors against
// the collected plugs. Changes nothing in the graph.
bool oC2dGraph::HasConsistentOwnership() const
{
    oCAddressSet oPlugs;
    oCAddressSet oNodes;
    bool bConsistent = true;
    const auto fnCollect = [&](const oI2dGraphNode* a_pNode)
    {
        if (!a_pNode)
        {
            bConsistent = false;
            return;
        }
        oNodes.Add(a_pNode);
        for (const oCTVector<oI2dGraphPlug*>* pList : {&a_pNode->GetInputPlugs(), &a_pNode->GetOutputPlugs()})
            for (const oI2dGraphPlug* pPlug : *pList)
            {
                if (!pPlug || pPlug->m_pOwner != a_pNode)
                    bConsistent = false;
                oPlugs.Add(pPlug);
            }
    };
    fnCollect(this);
    for (const oI2dGraphNode* pNode : m_vpNodes)
        fnCollect(pNode);
    if (!bConsistent)
        return false;
    oNodes.Build();
    oPlugs.Build();
    if (oNodes.HasRepeats() || oPlugs.HasRepeats())
        return false;
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
        for (const oI2dGraphPlug* pPlug : {rConnector.m_pSource, rConnector.m_pTarget})
            if (pPlug && !oPlugs.Contains(pPlug))
                return false;
    return true;
}

void oC2dGraph::CollectDependencies(oCTVector<oCResourceRef>& a_rvDependencies)
{
    // The last thing done: nothing of the graph follows the walk.
    (void)WalkNodesGuarded([&a_rvDependencies](oI2dGraphNode* a_pNode) { a_pNode->CollectDependencies(a_rvDependencies); });
}

void oC2dGraph::Clear()
{
    // Connectors go first, so none is left pointing at a plug of a destroyed node.
    m_vConnectors.Clear();
    for (oI2dGraphNode* pNode : m_vpNodes)
        oDestroySerializable(pNode);
    m_vpNodes.Clear();
}

// Unlike Clear, this destroys nothing; the nodes' parent pointers stay as they were until the new
// owner changes them.
void oC2dGraph::ForgetNodesAndConnectors()
{
    m_vConnectors.Clear();
    m_vpNodes.Clear();
}

void oC2dGraph::AddNode(oI2dGraphNode* a_pNode, const oCString& a_rsName)
{
    // A null node is ignored. The list is not searched, so the caller must not add a node that is
    // already in it: Clear destroys every entry.
    if (!a_pNode)
        return;
    m_vpNodes.Add(a_pNode);
    a_pNode->SetParentGraph(this);
    if (!a_rsName.IsEmpty())
        a_pNode->m_sName = a_rsName;
}

bool oC2dGraph::DetachNode(oI2dGraphNode* a_pNode)
{
    std::uint32_t uIndex = 0;
    if (!a_pNode || !m_vpNodes.Find(a_pNode, &uIndex))
        return false;
    m_vpNodes.RemoveAt(uIndex);
    // If another graph has already adopted the node, its parent pointer is left alone.
    if (a_pNode->GetParentGraph() == this)
        a_pNode->SetParentGraph(nullptr);
    return true;
}

bool oC2dGraph::RemoveNode(oI2dGraphNode* a_pNode)
{
    if (!a_pNode || !m_vpNodes.Find(a_pNode))
        return false;
    // The owner is read through the plugs, so connectors are removed while the node still exists.
    // After a removal the index stays, since the next connector moves into that place.
    for (std::uint32_t i = 0; i < m_vConnectors.Count();)
    {
        const oC2dGraphConnector& rConnector = m_vConnectors[i];
        if ((rConnector.m_pSource && rConnector.m_pSource->m_pOwner == a_pNode) ||
            (rConnector.m_pTarget && rConnector.m_pTarget->m_pOwner == a_pNode))
            m_vConnectors.RemoveAt(i);
        else
            ++i;
    }
    DetachNode(a_pNode);
    oDestroySerializable(a_pNode);
    return true;
}

oC2dGraphConnector* oC2dGraph::AddConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget)
{
    m_vConnectors.Add(oC2dGraphConnector(a_pSource, a_pTarget));
    return &m_vConnectors[m_vConnectors.Count() - 1];
}

oC2dGraphConnector* oC2dGraph::FindConnector(const oI2dGraphPlug* a_pSource, const oI2dGraphPlug* a_pTarget)
{
    for (oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pSource && rConnector.m_pTarget == a_pTarget)
            return &rConnector;
    return nullptr;
}

oC2dGraphConnector* oC2dGraph::FindConnectorTo(const oI2dGraphPlug* a_pPlug)
{
    for (oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pTarget == a_pPlug)
            return &rConnector;
    return nullptr;
}

oI2dGraphPlug* oC2dGraph::FindLinkSource(const oI2dGraphPlug* a_pPlug)
{
    // A null result means either no connector or a first connector whose source is null; later
    // connectors to the plug are not consulted.
    const oC2dGraphConnector* pConnector = FindConnectorTo(a_pPlug);
    return pConnector ? pConnector->m_pSource : nullptr;
}

bool oC2dGraph::IsPlugConnected(const oI2dGraphPlug* a_pPlug) const
{
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pPlug || rConnector.m_pTarget == a_pPlug)
            return true;
    return false;
}

bool oC2dGraph::IsPlugSource(const oI2dGraphPlug* a_pPlug) const
{
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pPlug)
            return true;
    return false;
}

void oC2dGraph::RemoveConnectorAt(std::uint32_t a_uIndex)
{
    if (a_uIndex < m_vConnectors.Count())
        m_vConnectors.RemoveAt(a_uIndex);
}

bool oC2dGraph::RemoveConnector(const oC2dGraphConnector* a_pConnector)
{
    // The pointer must lie inside the list's own storage, so a copy with equal plugs is refused.
    // Its distance from the start is the index: Data() + 2 removes connector 2.
    if (m_vConnectors.IsEmpty() || a_pConnector < m_vConnectors.Data() ||
        a_pConnector >= m_vConnectors.Data() + m_vConnectors.Count())
        return false;
    m_vConnectors.RemoveAt(std::uint32_t(a_pConnector - m_vConnectors.Data()));
    return true;
}

// Nodes at (0, 0) and (200, 100), each 100 x 50, span 300 x 150, so the frame goes to (-50, -50)
// with a size of 400 x 250, unless Placed limits it.
void oC2dGraph::FitToNodes()
{
    if (m_vpNodes.IsEmpty())
    {
        m_v2Position = oCVec2(100.0f, 100.0f);
        SetSize(oCVec2(250.0f, 150.0f));
        return;
    }
    float fMinX = 3.4028235e38f, fMinY = 3.4028235e38f, fMaxX = -3.4028235e38f, fMaxY = -3.4028235e38f;
    for (const oI2dGraphNode* pNode : m_vpNodes)
    {
        const oCVec2& v2Position = pNode->GetPosition();
        const oCVec2& v2Size = pNode->GetSize();
        fMinX = std::min(fMinX, v2Position.m_fX);
        fMinY = std::min(fMinY, v2Position.m_fY);
        fMaxX = std::max(fMaxX, v2Position.m_fX + v2Size.m_fX);
        fMaxY = std::max(fMaxY, v2Position.m_fY + v2Size.m_fY);
    }
    // Held to what a file may hold: nodes near the bound would otherwise
    // give the graph a rectangle its own saved file refuses.
    m_v2Position = Placed(oCVec2(fMinX - 50.0f, fMinY - 50.0f));
    SetSize(Placed(oCVec2(fMaxX - fMinX + 100.0f, fMaxY - fMinY + 100.0f)));
}

oC2dGraph* oC2dGraph::CreateShaderFileGraph()
{
    // The pixel-shader graph lives with the render resources, above this
    // library: it is reached through the class registry.
    constexpr std::uint32_t PixelShaderGraphClassId = 5829;
    // The kind check makes the cast below valid. A class that is not registered, is not a graph or
    // cannot be created falls through to the plain graph.
    if (oIMetaClass* pClass = oFindMetaClassById(PixelShaderGraphClassId))
        if (pClass->IsKindOf(GetStaticMetaClass()))
            if (oISerializable* pObject = oCreateSerializable(pClass))
                return static_cast<oC2dGraph*>(pObject);
    return oTCreateSerializable<oC2dGraph>();
}

bool oC2dGraph::IsGraph(const oI2dGraphNode* a_pNode)
{
    return dynamic_cast<const oC2dGraph*>(a_pNode) != nullptr;
}

void oC2dGraph::OnPostLoad(oISerializerPostLoad&)
{
    // Every object of the file has been read by now, whatever its order:
    // links hold plugs they do not own, so each must be a plug of this graph
    // or of one of its nodes, which keep them alive. Plugs are compared by
    // address only: a foreign one may not outlive the load.
    oCAddressSet oOwnPlugs;
    const auto fnCollect = [&oOwnPlugs](const oI2dGraphNode* a_pNode)
    {
        for (const oI2dGraphPlug* pPlug : a_pNode->GetInputPlugs())
            oOwnPlugs.Add(pPlug);
        for (const oI2dGraphPlug* pPlug : a_pNode->GetOutputPlugs())
            oOwnPlugs.Add(pPlug);
    };
    fnCollect(this);
    for (const oI2dGraphNode* pNode : m_vpNodes)
        if (pNode)
            fnCollect(pNode);
    oOwnPlugs.Build();
    const auto fnOwn = [&oOwnPlugs](const oI2dGraphPlug* a_pPlug) { return oOwnPlugs.Contains(a_pPlug); };
    // With connectors A, B, C and a foreign B, removal brings C to index 1, where it is tested
    // next. A null end does not count as foreign.
    for (std::uint32_t i = 0; i < m_vConnectors.Count();)
    {
        const oC2dGraphConnector& rConnector = m_vConnectors[i];
        if ((rConnector.m_pSource && !fnOwn(rConnector.m_pSource)) ||
            (rConnector.m_pTarget && !fnOwn(rConnector.m_pTarget)))
        {
            m_vConnectors.RemoveAt(i);
            m_bDroppedForeignConnectors = true;
        }
        else
            ++i;
    }
}

bool oC2dGraph::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!oI2dShaderGraphNode::Serialize(a_rSerializer))
        return false;
    // Data of minor version 0 holds no reserved word, so the field is not read and keeps its
    // value; writing always includes it.
    if ((bWriting || a_rSerializer.GetClassVersion(ClassId).m_uMinor != 0)
        && !a_rSerializer.SerializeUInt32(&m_uReserved, nullptr))
        return false;
    // Nodes held before the read are destroyed here, before the list is filled again.
    if (!bWriting)
        Clear();
    // The parent is set even after a failed node read, so nodes that did arrive belong to this
    // graph; the connectors are then not read.
    const bool bNodes = oTSerializeOwnedVector(a_rSerializer, m_vpNodes, nullptr);
    for (oI2dGraphNode* pNode : m_vpNodes)
        if (pNode)
            pNode->SetParentGraph(this);
    return bNodes && oTSerializeVector(a_rSerializer, m_vConnectors, nullptr);
}
