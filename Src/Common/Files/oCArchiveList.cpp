/*
 * Keeps archives by value inside pooled list nodes while callers hold plain archive pointers.
 * Remove and GetNext get from such a pointer back to its node through NodeOf, so they accept only
 * archives that Append returned and that are still listed.
 */
#include "Common/Files/oCArchiveList.h"

oCArchive* oCArchiveList::Append()
{
    oSNode* pNode = m_oNodes.NewNode();
    oPushListNodeFront(m_oNodes.m_oList, pNode);
    return &pNode->m_oArchive;
}

void oCArchiveList::Remove(oCArchive* a_pArchive)
{
    if (!a_pArchive)
        return;
    oSNode* pNode = NodeOf(a_pArchive);
    oUnlinkListNode(m_oNodes.m_oList, pNode);
    m_oNodes.DeleteNode(pNode);
}

void oCArchiveList::Clear()
{
    while (m_oNodes.m_oList.GetCount() != 0)
        m_oNodes.DeleteNode(oPopListNodeFront(m_oNodes.m_oList));
}

oCArchive* oCArchiveList::GetFirst() const
{
    return GetCount() != 0 ? &m_oNodes.m_oList.GetFirst()->m_oArchive : nullptr;
}

oCArchive* oCArchiveList::GetNext(const oCArchive* a_pArchive) const
{
    oSNode* pNext = NodeOf(a_pArchive)->GetNext();
    // The end of the list may show as null or as the end mark, so both are tested before the node
    // is used.
    return pNext && pNext != oListEnd<oSNode>() ? &pNext->m_oArchive : nullptr;
}

oCArchiveList::oSNode* oCArchiveList::NodeOf(const oCArchive* a_pArchive)
{
    // The node is not standard-layout (the archive has virtual functions);
    // the compiler places its members at fixed offsets all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t uDistance = offsetof(oSNode, m_oArchive);
#pragma GCC diagnostic pop
    // Steps back from the member to the start of its node; an archive outside a node, such as the
    // default one, would give a meaningless address.
    return reinterpret_cast<oSNode*>(reinterpret_cast<std::uintptr_t>(a_pArchive) - uDistance);
}
