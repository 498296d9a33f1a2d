#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oSNodePool.h"

#include <new>
#include <utility>

// A node list whose nodes come from the node pools: the head {count; first;
// last} followed by the node allocator {pool; node size}. TNode derives from
// oCTNodeListNode<TNode, 0>; its size picks the pool. Used under oCTMap and
// for queued relay messages.
template <class TNode>
class oCTPooledNodeList
{
public:
    oCTPooledNodeList() { m_oAllocator.m_uNodeSize = sizeof(TNode); }
    oCTPooledNodeList(const oCTPooledNodeList&) = delete;
    oCTPooledNodeList& operator=(const oCTPooledNodeList&) = delete;

    // A node from the pool, constructed with a_Args, not yet linked.
    template <class... TArgs>
    TNode* NewNode(TArgs&&... a_Args)
    {
        void* pMemory = oNodeAllocatorTake(m_oAllocator);
        return ::new (pMemory) TNode(std::forward<TArgs>(a_Args)...);
    }

    // Destroys an unlinked node and gives it back to the pool.
    void DeleteNode(TNode* a_pNode)
    {
        a_pNode->~TNode();
        oNodePoolRelease(m_oAllocator.m_pPool, a_pNode);
    }

    // Gives an unlinked node back to the pool without destroying it.
    void ReleaseNode(TNode* a_pNode) { oNodePoolRelease(m_oAllocator.m_pPool, a_pNode); }

    oCTNodeList<TNode, 0> m_oList;
    oSNodeAllocator m_oAllocator;
};
