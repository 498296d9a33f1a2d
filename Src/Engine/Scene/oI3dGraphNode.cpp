#include "Engine/Scene/oI3dGraphNode.h"

bool oI3dGraphObject::IsInScene() const
{
    return m_pNode && m_pNode->IsInScene();
}

oI3dGraphNode::~oI3dGraphNode()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    for (oI3dGraphNode* pChild : m_vpChildren)
        pChild->m_pParent = nullptr;
    for (oI3dGraphObject* pObject : m_vpObjects)
        pObject->m_pNode = nullptr;
}

void oI3dGraphNode::AddChild(oI3dGraphNode* a_pChild)
{
    if (!a_pChild || a_pChild == this)
        return;
    OnTreeEdit();
    if (a_pChild->m_pParent)
        a_pChild->m_pParent->RemoveChild(a_pChild);
    a_pChild->m_pParent = this;
    m_vpChildren.Add(a_pChild);
    if (IsInScene() && a_pChild->IsEnabled())
        a_pChild->AttachSubtreeToScene();
    OnTreeEdit();
}

void oI3dGraphNode::RemoveChild(oI3dGraphNode* a_pChild)
{
    if (!a_pChild || a_pChild->m_pParent != this)
        return;
    OnTreeEdit();
    a_pChild->DetachSubtreeFromScene();
    m_vpChildren.Remove(a_pChild);
    a_pChild->m_pParent = nullptr;
    OnTreeEdit();
}

void oI3dGraphNode::SetEnabled(bool a_bEnabled)
{
    if (a_bEnabled == IsEnabled())
        return;
    if (a_bEnabled)
    {
        m_uFlags |= FlagEnabled;
        if (m_pParent && m_pParent->IsInScene())
            AttachSubtreeToScene();
    }
    else
    {
        m_uFlags &= ~uint32_t(FlagEnabled);
        if (IsInScene())
            DetachSubtreeFromScene();
    }
}

void oI3dGraphNode::AttachObject(oI3dGraphObject* a_pObject)
{
    if (!a_pObject || a_pObject->m_pNode == this)
        return;
    if (a_pObject->m_pNode)
        a_pObject->m_pNode->DetachObject(a_pObject);
    a_pObject->m_pNode = this;
    m_vpObjects.Add(a_pObject);
}

void oI3dGraphNode::DetachObject(oI3dGraphObject* a_pObject)
{
    if (!a_pObject || a_pObject->m_pNode != this)
        return;
    m_vpObjects.Remove(a_pObject);
    a_pObject->m_pNode = nullptr;
}

void oI3dGraphNode::DetachSubtreeFromScene()
{
    // The tree is data any caller builds: walk it without recursion.
    oCTVector<oI3dGraphNode*> vpPending;
    vpPending.Add(this);
    while (!vpPending.IsEmpty())
    {
        oI3dGraphNode* pNode = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        pNode->m_uFlags &= ~uint32_t(FlagInScene);
        for (oI3dGraphNode* pChild : pNode->m_vpChildren)
            vpPending.Add(pChild);
    }
}

void oI3dGraphNode::SetAsSceneRoot()
{
    if (IsEnabled())
        AttachSubtreeToScene();
}

void oI3dGraphNode::AttachSubtreeToScene()
{
    oCTVector<oI3dGraphNode*> vpPending;
    vpPending.Add(this);
    while (!vpPending.IsEmpty())
    {
        oI3dGraphNode* pNode = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        pNode->m_uFlags |= FlagInScene;
        for (oI3dGraphNode* pChild : pNode->m_vpChildren)
            if (pChild->IsEnabled())
                vpPending.Add(pChild);
    }
}
