/*
 * Serves fixed-size nodes from a process-wide table holding one pool per node size. An allocator
 * looks up its pool on first use and caches it; takes pop nodes from the pool's free list,
 * refilling it a chunk at a time, and releases push them back on top. Chains returned in one call
 * are marked, so a later request for the same count can take them without walking. One lock covers
 * the whole table, but takes and releases enter it only for pools flagged as shared. Chunks go
 * back to the aligned heap only when a whole pool is freed, after sharing stops.
 */
#include "Kernel/Memory/oSNodePool.h"

#include "Kernel/Threads/oCScopedLock.h"
#include "Kernel/Memory/oMemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so constructors of other static objects can already use the table.
constinit oSNodePool g_aNodePools[oNodePoolTableSize];
bool g_bSharedMode = false;

void*& NextOf(void* a_pBlock)
{
    return *static_cast<void**>(a_pBlock);
}

// The words of a batch mark in the batch's first node (word 0 is its link).
void*& OlderMarkOf(void* a_pFirst)
{
    // Words 1 to 3 overlay the node's payload, so they hold a mark only while the node is free.
    return static_cast<void**>(a_pFirst)[1];
}
void*& MarkedLastOf(void* a_pFirst)
{
    return static_cast<void**>(a_pFirst)[2];
}
uintptr_t& MarkedCountOf(void* a_pFirst)
{
    return reinterpret_cast<uintptr_t*>(a_pFirst)[3];
}

// The node is leaving the free list from its head (lock held): a mark it
// carries goes. Marks lie in free-list order, so only the newest can be hit.
void DropMarkOf(oSNodePool& a_rPool, void* a_pNode)
{
    // Must run before the node is handed out, because the user may then overwrite the link to the
    // older mark.
    if (a_pNode == a_rPool.m_pBatchMark)
        a_rPool.m_pBatchMark = OlderMarkOf(a_pNode);
}

// Frees every chunk and makes the entry unused (lock held).
void FreePool(oSNodePool& a_rPool)
{
    void* pChunk = a_rPool.m_pChunks;
    while (pChunk)
    {
        // Read before the free, since the link lives inside the chunk itself.
        void* pNext = NextOf(pChunk);
        oAlignedFree(pChunk);
        pChunk = pNext;
    }
    a_rPool.m_pChunks = nullptr;
    a_rPool.m_pFreeHead = nullptr;
    a_rPool.m_pBatchMark = nullptr;
    a_rPool.m_uFreeCount = 0;
    a_rPool.m_uTotal = 0;
    a_rPool.m_uChunkCount = 0;
    // Size 0 is what marks an entry as unused, so another node size may claim it from here on.
    a_rPool.m_uNodeSize = 0;
    a_rPool.m_bReleasePending = false;
}

struct oSPoolLock
{
    explicit oSPoolLock(bool a_bTake) : m_bTaken(a_bTake)
    {
        if (m_bTaken)
            oGetNodePoolLock().Enter();
    }
    ~oSPoolLock()
    {
        if (m_bTaken)
            oGetNodePoolLock().Leave();
    }
    // Remembers the choice made at construction, so Leave matches Enter even if the pool's flag
    // changes in between.
    bool m_bTaken;
};
} // namespace

uint32_t oSNodePool::NodesPerChunk(uint32_t a_uNodeSize)
{
    // Aims at about 1024 bytes of nodes, within 16 to 256 nodes: size 32 gives 32, size 100 gives
    // 10 and is raised to 16, size 2 gives 512 and is cut to 256. The size must not be 0.
    uint32_t uCount = 1024 / a_uNodeSize;
    if (uCount < 16)
        uCount = 16;
    if (uCount > 256)
        uCount = 256;
    return uCount;
}

uint32_t oSNodePool::GetChunkBytes() const
{
    // The extra NodeAlignment bytes leave room for rounding the first node's address up.
    return m_uNodeSize * GetNodesPerChunk() + ChunkHeaderBytes + NodeAlignment;
}

void* oSNodePool::GetChunkNode(void* a_pChunk, uint32_t a_uIndex) const
{
    return static_cast<char*>(static_cast<void**>(a_pChunk)[1]) + static_cast<size_t>(a_uIndex) * m_uNodeSize;
}

oSNodePool* oGetNodePoolTable()
{
    return g_aNodePools;
}

oCCriticalSection& oGetNodePoolLock()
{
    // Built in static storage and never destroyed, so the lock still works while other static
    // objects are being destroyed.
    alignas(oCCriticalSection) static unsigned char s_acStorage[sizeof(oCCriticalSection)];
    static oCCriticalSection* s_pLock = new (s_acStorage) oCCriticalSection;
    return *s_pLock;
}

oSNodePool* oMapNodePoolGet(uint32_t a_uNodeSize)
{
    oCScopedLock oLock(oGetNodePoolLock());
    // The whole table is searched for the size before a free entry is claimed: freed pools leave
    // gaps, and stopping at the first gap could give one size two pools.
    for (oSNodePool& rPool : g_aNodePools)
        if (rPool.m_uNodeSize == a_uNodeSize)
            return &rPool;
    for (oSNodePool& rPool : g_aNodePools)
    {
        if (rPool.m_uNodeSize == 0)
        {
            rPool.m_uNodeSize = a_uNodeSize;
            return &rPool;
        }
    }
    std::fprintf(stderr, "oMapNodePoolGet: all %u node pools are in use; node size %u cannot be served\n",
                 oNodePoolTableSize, a_uNodeSize);
    std::abort();
}

void* oMapNodePoolRefill(oSNodePool* a_pPool)
{
    const uint32_t uCount = a_pPool->GetNodesPerChunk();
    void* pChunk = oAlignedMalloc(a_pPool->GetChunkBytes(), alignof(void*));
    NextOf(pChunk) = a_pPool->m_pChunks;
    a_pPool->m_pChunks = pChunk;

    const uintptr_t uHeaderEnd = reinterpret_cast<uintptr_t>(pChunk) + oSNodePool::ChunkHeaderBytes;
    const uintptr_t uFirst = (uHeaderEnd + oSNodePool::NodeAlignment - 1) & ~uintptr_t(oSNodePool::NodeAlignment - 1);
    // Word 0 of a chunk links to the next chunk; word 1 keeps the aligned address that
    // GetChunkNode counts from.
    static_cast<void**>(pChunk)[1] = reinterpret_cast<void*>(uFirst);

    // In address order, each on top of the previous head: the chunk's last
    // node becomes the head and the old free list follows its first node.
    for (uint32_t u = 0; u < uCount; ++u)
    {
        void* pNode = a_pPool->GetChunkNode(pChunk, u);
        NextOf(pNode) = a_pPool->m_pFreeHead;
        a_pPool->m_pFreeHead = pNode;
    }
    a_pPool->m_uFreeCount += uCount;
    a_pPool->m_uTotal += uCount;
    a_pPool->m_uChunkCount += 1;
    return pChunk;
}

void* oNodeAllocatorTake(oSNodeAllocator& a_rAllocator)
{
    oSNodePool* pPool = a_rAllocator.m_pPool;
    if (!pPool)
        pPool = a_rAllocator.m_pPool = oMapNodePoolGet(a_rAllocator.m_uNodeSize);
    oSPoolLock oLock(pPool->m_bShared);
    // A pool given back after its stop hook may since be unused or serve
    // another size: find the pool of this size again.
    if (pPool->m_uNodeSize != a_rAllocator.m_uNodeSize)
        pPool = a_rAllocator.m_pPool = oMapNodePoolGet(a_rAllocator.m_uNodeSize);
    if (pPool->m_uFreeCount == 0)
        oMapNodePoolRefill(pPool);
    void* pNode = pPool->m_pFreeHead;
    DropMarkOf(*pPool, pNode);
    pPool->m_pFreeHead = NextOf(pNode);
    --pPool->m_uFreeCount;
    return pNode;
}

void oNodePoolRelease(oSNodePool* a_pPool, void* a_pNode)
{
    oSPoolLock oLock(a_pPool->m_bShared);
    NextOf(a_pNode) = a_pPool->m_pFreeHead;
    a_pPool->m_pFreeHead = a_pNode;
    ++a_pPool->m_uFreeCount;
    // Once sharing has stopped, the last node to come back frees the chunks, including the memory
    // of that node.
    if (a_pPool->m_bReleasePending && a_pPool->m_uFreeCount == a_pPool->m_uTotal)
        FreePool(*a_pPool);
}

void* oNodeAllocatorTakeChain(oSNodeAllocator& a_rAllocator, uint32_t a_uCount, void** a_ppLast)
{
    if (a_uCount == 0)
    {
        if (a_ppLast)
            *a_ppLast = nullptr;
        return nullptr;
    }
    oSNodePool* pPool = a_rAllocator.m_pPool;
    if (!pPool)
        pPool = a_rAllocator.m_pPool = oMapNodePoolGet(a_rAllocator.m_uNodeSize);
    oSPoolLock oLock(pPool->m_bShared);
    if (pPool->m_uNodeSize != a_rAllocator.m_uNodeSize)
        pPool = a_rAllocator.m_pPool = oMapNodePoolGet(a_rAllocator.m_uNodeSize);
    void* pFirst = pPool->m_pFreeHead;
    void* pLast = nullptr;
    // Only an exact match qualifies: after a batch of 5 is returned, a request for 5 takes it
    // whole, while a request for 3 walks and drops the mark.
    if (pFirst != nullptr && pFirst == pPool->m_pBatchMark && MarkedCountOf(pFirst) == a_uCount)
    {
        // A batch given back whole lies on top: no walk.
        pLast = MarkedLastOf(pFirst);
        pPool->m_pBatchMark = OlderMarkOf(pFirst);
    }
    else
    {
        // May refill more than once: with 10 free nodes of size 32, a request for 50 adds two
        // chunks of 32, and 24 stay free.
        while (pPool->m_uFreeCount < a_uCount)
            oMapNodePoolRefill(pPool);
        // The free list already chains them: cut it after the a_uCount-th
        // node, dropping the marks of the batches it cuts into.
        pFirst = pPool->m_pFreeHead;
        pLast = pFirst;
        DropMarkOf(*pPool, pLast);
        for (uint32_t u = 1; u < a_uCount; ++u)
        {
            pLast = NextOf(pLast);
            DropMarkOf(*pPool, pLast);
        }
    }
    // The rest of the list must be saved as the new head before the chain's end is cut with null.
    pPool->m_pFreeHead = NextOf(pLast);
    NextOf(pLast) = nullptr;
    pPool->m_uFreeCount -= a_uCount;
    if (a_ppLast)
        *a_ppLast = pLast;
    return pFirst;
}

// The caller passes nodes already linked from first to last; the count is not checked, and a wrong
// one would spoil both the free count and the mark.
void oNodePoolReleaseChain(oSNodePool* a_pPool, void* a_pFirst, void* a_pLast, uint32_t a_uCount)
{
    if (a_uCount == 0)
        return;
    oSPoolLock oLock(a_pPool->m_bShared);
    NextOf(a_pLast) = a_pPool->m_pFreeHead;
    a_pPool->m_pFreeHead = a_pFirst;
    a_pPool->m_uFreeCount += a_uCount;
    // Smaller nodes have no room for the mark's words, so their batches are simply walked when
    // taken again.
    if (a_pPool->m_uNodeSize >= oSNodePool::BatchMarkBytes)
    {
        OlderMarkOf(a_pFirst) = a_pPool->m_pBatchMark;
        MarkedLastOf(a_pFirst) = a_pLast;
        MarkedCountOf(a_pFirst) = a_uCount;
        a_pPool->m_pBatchMark = a_pFirst;
    }
    if (a_pPool->m_bReleasePending && a_pPool->m_uFreeCount == a_pPool->m_uTotal)
        FreePool(*a_pPool);
}

void oSetNodePoolsShared(bool a_bStart)
{
    oCScopedLock oLock(oGetNodePoolLock());
    if (a_bStart)
    {
        for (oSNodePool& rPool : g_aNodePools)
            rPool.m_bShared = true;
        g_bSharedMode = true;
        return;
    }
    for (oSNodePool& rPool : g_aNodePools)
    {
        if (rPool.m_uNodeSize == 0)
            continue;
        // A claimed pool without chunks passes too, as 0 equals 0. A pool with nodes still in use
        // keeps its chunks until the last one returns.
        if (rPool.m_uFreeCount == rPool.m_uTotal)
            FreePool(rPool);
        else
            rPool.m_bReleasePending = true;
    }
    g_bSharedMode = false;
}

bool oAreNodePoolsShared()
{
    return g_bSharedMode;
}
