#pragma once

#include "Kernel/Threads/oCCriticalSection.h"

#include <cstdint>

// Fixed-size node pools. Every container whose nodes have one size (the
// nodes of maps and of other pooled node lists) draws them from one pool of a
// process-wide table of 32; a pool carves chunks of about one kilobyte from
// the aligned heap and keeps the freed nodes on a free list (last freed,
// first reused). Chunks are given back only when the pools' stop hook has run
// and every node of the pool has come back.
//
// Every pool operation runs under the process-wide oGetNodePoolLock when the
// pool is shared, which every pool is; the containers themselves are not
// locked (one container belongs to one thread at a time).
//
// Batches: a chain given back whole (oNodePoolReleaseChain) goes on top of
// the free list like single nodes do, so the order stays last freed, first
// reused; the pool also marks where it starts, in its first node's second to
// fourth words {older mark; last node; count}, which a free node does not
// otherwise use. While nothing lies above a mark (the free head is its first
// node), a chain of that count is taken back without walking the list. A
// single take of the mark's first node, or a walk through it, drops the
// mark. Nodes too small for a mark are given back unmarked.
struct oSNodePool
{
    static constexpr uint32_t ChunkHeaderBytes = 2 * sizeof(void*); // {next chunk; first node}
    static constexpr uint32_t NodeAlignment = 32;                   // of a chunk's first node
    static constexpr uint32_t BatchMarkBytes = 4 * sizeof(void*);   // {link; older mark; last; count}

    void* m_pChunks = nullptr;   // newest chunk; chunks chain through their first word
    void* m_pFreeHead = nullptr; // free nodes chain through their first word
    void* m_pBatchMark = nullptr; // first node of the newest marked batch, at or below the free head
    uint32_t m_uFreeCount = 0;
    uint32_t m_uTotal = 0;       // nodes ever carved from the chunks
    uint32_t m_uChunkCount = 0;
    uint32_t m_uNodeSize = 0;    // 0 while the table entry is unused
    bool m_bShared = true;
    bool m_bReleasePending = false; // stopped while nodes were out: free when the last comes back

    bool IsRegistered() const { return m_uNodeSize != 0; }
    // 1024 / node size, at least 16 and at most 256.
    static uint32_t NodesPerChunk(uint32_t a_uNodeSize);
    uint32_t GetNodesPerChunk() const { return NodesPerChunk(m_uNodeSize); }
    // Node size x nodes per chunk + room for the header and the alignment.
    uint32_t GetChunkBytes() const;
    // Address of node a_uIndex of a chunk.
    void* GetChunkNode(void* a_pChunk, uint32_t a_uIndex) const;
};

// A container's way to its pool: {pool; node size}. The pool is found on the
// first take.
struct oSNodeAllocator
{
    oSNodePool* m_pPool = nullptr;
    uint32_t m_uNodeSize = 0;
};

constexpr uint32_t oNodePoolTableSize = 32;
constexpr uint32_t oNodePoolHookPriority = 10000;

// The 32 pools (valid before dynamic initialisation and never destroyed).
oSNodePool* oGetNodePoolTable();
// The process-wide lock of every pool operation (never destroyed, so static
// containers may release nodes during static destruction).
oCCriticalSection& oGetNodePoolLock();

// Finds the pool of a node size or claims the first unused entry for it.
// A 33rd distinct size cannot be served: the process stops with a message.
oSNodePool* oMapNodePoolGet(uint32_t a_uNodeSize);
// Carves a new chunk into free nodes (the caller holds the lock of a shared
// pool); returns the chunk.
void* oMapNodePoolRefill(oSNodePool* a_pPool);
// Takes one node (stale contents: the caller constructs it).
void* oNodeAllocatorTake(oSNodeAllocator& a_rAllocator);
// Gives a node back to its pool.
void oNodePoolRelease(oSNodePool* a_pPool, void* a_pNode);
// Batches for a container that keeps spare nodes of its own: a_uCount nodes
// taken under one lock, chained through their first word (the last links to
// null; its address goes to *a_ppLast when that is given), at once when a
// marked batch of that count lies on top, else by walking the free list;
// and a chain of a_uCount nodes, first to last through their first word,
// given back under one lock and marked as a batch.
void* oNodeAllocatorTakeChain(oSNodeAllocator& a_rAllocator, uint32_t a_uCount, void** a_ppLast = nullptr);
void oNodePoolReleaseChain(oSNodePool* a_pPool, void* a_pFirst, void* a_pLast, uint32_t a_uCount);

// The pools' start/stop hook (priority 10000). Start: every pool shared, the
// shared mode on. Stop: every pool whose nodes are all back frees its chunks
// and becomes unused; a pool with nodes still out does so when its last node
// comes back. The shared mode is cleared.
void oSetNodePoolsShared(bool a_bStart);
bool oAreNodePoolsShared();
