#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"

#include <cstdint>

// Pipelines: how the objects of one kind would be processed for drawing, as a
// directed graph of nodes. Each node is an instance of a node definition that
// names the data clusters it reads and writes and the outputs it sends
// packets on. A pipeline is edited while locked and compiled by unlocking it:
// compiling orders the nodes from the entry node, gives every cluster a node
// holds a slot of the packet (one slot for a cluster that passes unchanged
// from node to node) and lets each definition set up its per-node state.
//
// The library registers no node definition and runs no packet: every
// pipeline of this program is empty, and its plugin id and data tell
// pipelines apart. Records come from the pipeline module (0x409), so
// pipelines exist only while the engine is started.

struct ZoVararaze;
struct GfxPipelineNode;
struct GfxNodeDefinition;
struct GfxPacket;

// A named kind of packet data.
struct GfxClusterDefinition
{
    const char* m_pName;
};
// The library's clusters: "GfxObjSpace3DVertices.csl" and the rest.
inline constexpr std::int32_t GfxClusterDefinitionCount = 13;
extern GfxClusterDefinition g_aGfxClusterDefinitions[GfxClusterDefinitionCount];
// The cluster of that name, or null.
GfxClusterDefinition* GfxClusterDefinitionFind(const char* a_pName);

struct GfxClusterRef
{
    GfxClusterDefinition* m_pCluster;
    std::uint32_t m_uAttributes;
    std::uint32_t m_uReserved;
};

// Output flags per cluster: 0 passes the cluster through, 1 delivers it, 2
// drops it.
inline constexpr std::uint32_t GfxOutputPass = 0;
inline constexpr std::uint32_t GfxOutputDeliver = 1;
inline constexpr std::uint32_t GfxOutputDrop = 2;
struct GfxNodeOutput
{
    const char* m_pName;
    std::uint32_t* m_puFlags;  // one per cluster of interest
    std::uint32_t m_uAllOther; // every other cluster
};

// Input requirements per cluster of interest.
inline constexpr std::uint32_t GfxClusterIgnored = 0;
inline constexpr std::uint32_t GfxClusterRequired = 1;
inline constexpr std::uint32_t GfxClusterOptional = 2;

inline constexpr std::int32_t GfxNodeMaxClusters = 32;
inline constexpr std::int32_t GfxNodeMaxOutputs = 32;

struct GfxNodeDefinition
{
    const char* m_pName;
    int (*m_pfnBody)(GfxPipelineNode* a_pNode, GfxPacket* a_pPacket);
    int (*m_pfnDefinitionInit)(GfxNodeDefinition* a_pDefinition);
    int (*m_pfnDefinitionTerm)(GfxNodeDefinition* a_pDefinition);
    int (*m_pfnNodeInit)(GfxPipelineNode* a_pNode);
    int (*m_pfnNodeTerm)(GfxPipelineNode* a_pNode);
    int (*m_pfnNodeConfigure)(GfxPipelineNode* a_pNode, ZoVararaze* a_pPipeline);
    int (*m_pfnConfigMessage)(GfxPipelineNode* a_pNode, std::uint32_t a_uMessage, std::uint32_t a_uInteger, void* a_pPointer);
    std::int32_t m_iClusterCount;
    GfxClusterRef* m_pClusters;
    std::uint32_t* m_puInputRequirements;
    std::int32_t m_iOutputCount;
    GfxNodeOutput* m_pOutputs;
    std::int32_t m_iPrivateSize;
    std::int32_t m_iEditable; // an edited copy made by the library, freed with its last node
    std::int32_t m_iUseCount; // compiled nodes using it
};

struct GfxPipelineNode
{
    GfxNodeDefinition* m_pDefinition;
    std::int32_t m_iOutputCount;
    std::int32_t* m_piOutputs; // node indices, -1 unconnected
    std::int32_t* m_piSlotMap; // per cluster of interest: packet slot or -1 (compiled)
    std::uint32_t* m_puOutputAttributes; // per output and packet slot: attributes passed on, or ~0 (compiled)
    void* m_pPrivate;                    // definition's per-node data (compiled)
    std::int32_t* m_piOrdering;          // in-degree counter and scratch of the sort
    void* m_pInitData;
    std::int32_t m_iInitDataSize;
};

// An input cluster of a compiled pipeline: what its entry node takes.
struct GfxPipelineInput
{
    GfxClusterDefinition* m_pCluster;
    std::uint32_t m_uRequirement;
    std::int32_t m_iSlot;
};

struct ZoVararaze
{
    std::int32_t m_iLocked;
    std::int32_t m_iNodeCount;
    GfxPipelineNode* m_pNodes;
    std::int32_t m_iPacketClusterCount;
    GfxPipelineInput* m_pInputs; // compiled: sorted by cluster address
    std::int32_t m_iInputCount;
    void* m_pNodeBlock;
    std::uint32_t m_uNodeBlockSize;
    void* m_pCompiled; // the compiled per-node tables
    std::int32_t m_iEntryNode;
    std::uint32_t m_uPluginId;   // 1 immediate mode, 2 world defaults, 0x116 skinning...
    std::uint32_t m_uPluginData; // the plugin's own meaning
};

// Cluster flags in a packet.
inline constexpr std::uint16_t GfxClusterValid = 0x1;
inline constexpr std::uint16_t GfxClusterExternal = 0x2;
inline constexpr std::uint16_t GfxClusterLocked = 0x8;

struct GfxPacketCluster
{
    std::uint16_t m_uFlags;
    std::uint16_t m_uStride;
    void* m_pData;
    void* m_pCurrent;
    std::uint32_t m_uAllocated;
    std::uint32_t m_uUsed;
    GfxClusterDefinition* m_pCluster;
    std::uint32_t m_uAttributes;
};

struct GfxPacket
{
    std::int32_t m_iClusterCount;
    GfxPacketCluster* m_pClusters;
};

// Module-local codes of the core (plugin id GfxCorePluginId).
enum EGfxPipelineErrorCode : std::uint32_t
{
    GfxErrPipelineGraph = 28,          // a node is unreachable or the graph has a cycle
    GfxErrPipelineClusterMissing = 29, // a required cluster is not delivered by the predecessor
    GfxErrPipelineClusterTwice = 30,
    GfxErrPipelineClusterNull = 31,
    GfxErrPipelineScratch = 32,
    GfxErrPipelineNoInput = 34,
    GfxErrPipelineBadEntry = 36,
    GfxErrPipelineTooManyClusters = 40,
    GfxErrPipelineTooManyOutputs = 41,
    GfxErrPipelineTooManyNodes = 42,
    GfxErrPipelineNotLocked = 52,
};

ZoVararaze* GfxPipelineCreate();
void GfxPipelineDestroy(ZoVararaze* a_pPipeline);
ZoVararaze* GfxPipelineLock(ZoVararaze* a_pPipeline);
// Compiles; on failure the pipeline stays locked with its nodes.
ZoVararaze* GfxPipelineUnlock(ZoVararaze* a_pPipeline);
ZoVararaze* GfxPipelineClone(const ZoVararaze* a_pPipeline);
// Appends the definitions (a null-terminated list) as nodes chained output 0
// to the next.
ZoVararaze* GfxPipelineAddNodes(ZoVararaze* a_pPipeline, std::int32_t* a_piFirst, GfxNodeDefinition* a_pDefinition, ...);
ZoVararaze* GfxPipelineInsertDebugNode(GfxPipelineNode* a_pBefore, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pAfter,
                                       GfxNodeDefinition* a_pDefinition);
ZoVararaze* GfxPipelineRemoveNode(GfxPipelineNode* a_pNode, ZoVararaze* a_pPipeline);
ZoVararaze* GfxPipelineReplaceNodeDefinition(GfxPipelineNode* a_pNode, ZoVararaze* a_pPipeline,
                                             GfxNodeDefinition* a_pDefinition);
GfxPipelineNode* GfxPipelineFindNodeByName(ZoVararaze* a_pPipeline, const char* a_pName, GfxPipelineNode* a_pStart,
                                           std::int32_t* a_piIndex);
GfxPipelineNode* GfxPipelineGetNode(ZoVararaze* a_pPipeline, std::int32_t a_iIndex);
GfxPipelineNode* GfxPipelineGetEntryNode(ZoVararaze* a_pPipeline);
ZoVararaze* GfxPipelineSetEntryNode(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode);
ZoVararaze* GfxPipelineIsLocked(ZoVararaze* a_pPipeline);

std::int32_t* GfxPipelineNodeGetOutput(GfxPipelineNode* a_pNode, std::int32_t a_iIndex);
std::int32_t* GfxPipelineNodeFindOutputByName(GfxPipelineNode* a_pNode, const char* a_pName);
ZoVararaze* GfxPipelineNodeConnect(std::int32_t* a_piOutput, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode);
ZoVararaze* GfxPipelineNodeDisconnect(std::int32_t* a_piOutput, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode);
ZoVararaze* GfxPipelineNodeForAllConnected(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode,
                                           GfxPipelineNode* (*a_pfnCallback)(GfxPipelineNode* a_pNode,
                                                                             GfxPipelineNode* a_pSuccessor, void* a_pData),
                                           void* a_pData);
GfxNodeDefinition* GfxPipelineNodeCloneDefinition(GfxPipelineNode* a_pNode, GfxClusterDefinition* a_pCluster);
GfxPipelineNode* GfxPipelineNodeRequestCluster(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode,
                                               GfxClusterDefinition* a_pCluster);
ZoVararaze* GfxPipelineNodeReplaceCluster(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode, GfxClusterDefinition* a_pOld,
                                          GfxClusterDefinition* a_pNew);
void* GfxPipelineNodeSetInitData(GfxPipelineNode* a_pNode, std::int32_t a_iSize);
std::int32_t GfxPipelineNodeSendMessage(GfxPipelineNode* a_pNode, std::uint32_t a_uMessage, std::uint32_t a_uInteger,
                                        void* a_pPointer);

GfxPacketCluster* GfxClusterInitialize(GfxPacketCluster* a_pCluster, std::uint32_t a_uCount, std::uint16_t a_uStride);
GfxPacketCluster* GfxClusterResize(GfxPacketCluster* a_pCluster, std::uint32_t a_uCount);
GfxPacketCluster* GfxClusterSetData(GfxPacketCluster* a_pCluster, void* a_pData, std::uint16_t a_uStride,
                                    std::uint32_t a_uCount);
GfxPacketCluster* GfxClusterSetExternalData(GfxPacketCluster* a_pCluster, void* a_pData, std::uint16_t a_uStride,
                                            std::uint32_t a_uCount);
GfxPacketCluster* GfxClusterSetStride(GfxPacketCluster* a_pCluster, std::uint16_t a_uStride);
GfxPacketCluster* GfxClusterDestroyData(GfxPacketCluster* a_pCluster);
GfxPacketCluster* GfxClusterLockWrite(GfxPacket* a_pPacket, std::int32_t a_iSlot);
GfxPacketCluster* GfxClusterSetAttributes(GfxPacketCluster* a_pCluster, std::uint32_t a_uAttributes);
std::uint32_t GfxClusterGetAttributes(const GfxPacketCluster* a_pCluster);
GfxPacket* GfxPacketDestroyClusters(GfxPacket* a_pPacket);
GfxPacketCluster* GfxPacketGetCluster(const std::int32_t* a_piSlotMap, GfxPacket* a_pPacket, std::int32_t a_iClusterIndex);
// Hands a packet from one compiled node to the next: slots the next node does
// not hold are freed.
GfxPacket* GfxPacketPassOn(GfxPacket* a_pPacket, const GfxPipelineNode* a_pFrom, const GfxPipelineNode* a_pTo);

// The pipeline heap (cluster data): blocks listed by the module.
void* GfxPipelineHeapAlloc(std::size_t a_uSize);
void* GfxPipelineHeapResize(void* a_pBlock, std::size_t a_uSize);
void GfxPipelineHeapFree(void* a_pBlock);

struct GfxRenderState;
// The slot of module 0x409.
struct GfxPipelineModule
{
    GfxFreeList* m_pPipelines;
    std::uint32_t m_auDefaultRenderState[11];
    std::uint32_t m_auCleared[2];
    std::int32_t m_iNodeLimit;
    // pipelines stored by the world library (current 0-2, further words 3-5,
    // defaults 6-8) and its extensions (9 on)
    ZoVararaze* m_apStored[12];
};
GfxPipelineModule* GfxPipelineModuleGet();
void GfxPipelineModuleSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
void* GfxPipelineModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxPipelineModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
