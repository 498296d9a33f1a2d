/*
 * Links and unlinks entries the class does not own, keeping each entry's owner in step with its
 * list.
 */
#include "Engine/World/GameObjects/oCSerialClass.h"

oCSerialClass::~oCSerialClass()
{
    // Each removal unlinks the head, so GetFirst yields the next entry.
    while (!m_lNodes.IsEmpty())
        RemoveSerialNode(m_lNodes.GetFirst());
}

bool oCSerialClass::AddSerialNode(oSSerialNode* a_pNode)
{
    if (!a_pNode || a_pNode->IsLinked())
        return false;
    oPushListNodeFront(m_lNodes, a_pNode);
    a_pNode->m_pOwner = this;
    return true;
}

void oCSerialClass::RemoveSerialNode(oSSerialNode* a_pNode)
{
    if (!a_pNode || a_pNode->GetList() != &m_lNodes)
        return;
    oUnlinkListNode(m_lNodes, a_pNode);
    a_pNode->m_pOwner = nullptr;
}
