#include "Engine/Scene/oI3dObject.h"

#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dObject, 5884, oCNullClass, oEMetaRoute::Virtual)

oI3dObject::~oI3dObject()
{
    // Deleted while attached: leave the node (and its graph) first, so that
    // no list keeps a freed object. Again while a listener ended the detach
    // early (it destroyed another graph after moving the node into this
    // one's, say) and left the object on its node. What holds the object
    // learns first that it goes, as a node's holders do.
    m_oObjectLife.Invalidate();
    m_bDeleting = true;
    while (m_pNode)
        (void)m_pNode->DetachObject(this);
    // Deleted by its node hook (or a handler of it): its leaving is under
    // way, it is off the graph and no longer names its node, but still on
    // the node's list, which keeps no freed object.
    if (oCTNodeList<oI3dObject, 0>* pList = oListNodeOf<0>(static_cast<oI3dObject*>(this)).GetList())
        oUnlinkListNode<0>(*pList, static_cast<oI3dObject*>(this));
}

bool oI3dObject::ComputeWantedVisibility() const
{
    return !m_bNoBounds && m_pGraph && m_pNode && m_pNode->IsInScene();
}

void oI3dObject::ComputeWorldBounds()
{
    if (m_bNoBounds || !m_pNode)
        m_b3WorldBounds = oCBox3::Empty();
    else
        m_b3WorldBounds.Transform(m_b3LocalBounds, m_pNode->GetWorldTransform());
}

void oI3dObject::OnAttachToNode(oI3dGraphNode* a_pNode)
{
    m_pNode = a_pNode;
    m_bBoundsDirty = true;
    m_bWantedVisible = ComputeWantedVisibility();
}

void oI3dObject::OnDetachFromNode()
{
    m_pNode = nullptr;
    m_bWantedVisible = false;
}

void oI3dObject::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    m_pGraph = a_pGraph;
    m_bWantedVisible = ComputeWantedVisibility();
    m_bBoundsDirty = false;
    ComputeWorldBounds();
}

void oI3dObject::OnDetachFromGraph()
{
    if (m_bSwitchRequested && m_pGraph)
        m_pGraph->RemoveSwitchRequest(this);
    m_b3WorldBounds = oCBox3::Empty();
    m_pGraph = nullptr;
    m_bWantedVisible = false;
}

void oI3dObject::SetLocalBounds(const oCBox3& a_b3Local)
{
    const bool bHadBounds = !m_bNoBounds;
    m_b3LocalBounds = a_b3Local;
    m_bNoBounds = a_b3Local.IsInverted();
    m_bBoundsDirty = true;
    if (bHadBounds && m_bNoBounds)
    {
        m_b3WorldBounds = oCBox3::Empty();
        m_bBoundsDirty = false;
        if (m_bWantedVisible)
        {
            m_bWantedVisible = false;
            if (m_pGraph)
                m_pGraph->HideObject(this);
        }
    }
    else if (!bHadBounds && !m_bNoBounds)
    {
        m_bWantedVisible = ComputeWantedVisibility();
        if (m_bWantedVisible)
            m_pGraph->ShowObject(this);
    }
    if (m_pNode)
        m_pNode->MarkDirtyNode();
}

void oI3dObject::ClearLocalBounds()
{
    const bool bHadBounds = !m_bNoBounds;
    m_b3LocalBounds = oCBox3::Empty();
    m_bNoBounds = true;
    if (!bHadBounds)
        return;
    m_b3WorldBounds = oCBox3::Empty();
    m_bBoundsDirty = false;
    if (m_bWantedVisible)
    {
        m_bWantedVisible = false;
        if (m_pGraph)
            m_pGraph->HideObject(this);
    }
}
