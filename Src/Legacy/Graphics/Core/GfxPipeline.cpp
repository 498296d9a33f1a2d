/*
 * Builds, edits and compiles graphs of processing nodes, and manages the data clusters that
 * packets carry between them. A pipeline is edited while locked: nodes are appended, linked by
 * output index, replaced or removed in one shared block. Unlocking sorts the nodes, works out
 * which clusters each one holds, gives those clusters packet slots, builds the compiled tables and
 * runs the init and configure callbacks; locking again tears that down. Packet functions then
 * reach cluster data through the compiled slot maps, with storage from a small tracked heap.
 * Pools, heap and defaults exist between module open and close, so the module must be open before
 * pipelines are created.
 */
#include "Legacy/Graphics/Core/GfxPipeline.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxIm3D.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

// Clusters are told apart by the address of their definition, not by name, so code that means the
// same cluster must use the same entry of this table.
GfxClusterDefinition g_aGfxClusterDefinitions[GfxClusterDefinitionCount] = {
    {"GfxObjSpace3DVertices.csl"}, {"GfxCamSpace3DVertices.csl"}, {"GfxScrSpace2DVertices.csl"},
    {"GfxInterpolants.csl"},       {"GfxUVs.csl"},                {"GfxTriPlanes.csl"},
    {"GfxVSteps.csl"},             {"GfxScatter.csl"},            {"RGBAs.csl"},
    {"Indices.csl"},               {"MeshState.csl"},             {"RenderState.csl"},
    {"CamNorms.csl"}};

namespace
{
constexpr std::uint32_t GfxPipelineHint = 0x30409;
constexpr std::uint32_t GfxPipelineBlockHint = 0x1030409;
constexpr std::uint32_t GfxPipelineListHint = 0x40409;
// Bytes one node takes in the shared block: the node itself, its full output array whatever its
// real output count, and three ordering integers, of which GfxPipelineOrder uses the first.
constexpr std::int32_t GfxPipelineNodeBytes =
    std::int32_t(sizeof(GfxPipelineNode) + GfxNodeMaxOutputs * sizeof(std::int32_t) + 3 * sizeof(std::int32_t));

// Place of the module data inside the engine. It has meaning only while the open count is above
// zero, which GfxPipelineModuleGet checks first.
std::int32_t s_iGfxPipelineOffset = -1;
std::int32_t s_iGfxPipelineOpenCount = 0;
// Sizes for the pipeline pool. They are read when the module opens, so a later change does not
// touch a pool that already exists.
std::uint32_t s_uGfxPipelinesPerBlock = 64;
std::uint32_t s_uGfxPipelinePrealloc = 0;

// The heap: every block it hands out, in one list.
struct SGfxHeapRecord
{
    // Must stay the first member: the list code casts a link pointer straight to its record.
    GfxLink m_oLink;
    void* m_pBlock;
};
GfxFreeList* s_pGfxHeapRecords = nullptr;
// List head that points at itself when empty, so linking and unlinking need no null checks.
GfxLink s_oGfxHeapBlocks{&s_oGfxHeapBlocks, &s_oGfxHeapBlocks};

// Number of nodes a pipeline may have. Without an open module it falls back to 64, the same value
// the module starts with.
std::int32_t GfxPipelineNodeLimit()
{
    GfxPipelineModule* pModule = GfxPipelineModuleGet();
    return pModule ? pModule->m_iNodeLimit : 64;
}

// Walks the list from the newest block, so the cost grows with the number of live blocks. Null
// means the heap did not hand out this pointer, which resize and free use as their ownership test.
SGfxHeapRecord* GfxHeapFind(void* a_pBlock)
{
    for (GfxLink* p = s_oGfxHeapBlocks.m_pNext; p != &s_oGfxHeapBlocks; p = p->m_pNext)
        if (reinterpret_cast<SGfxHeapRecord*>(p)->m_pBlock == a_pBlock)
            return reinterpret_cast<SGfxHeapRecord*>(p);
    return nullptr;
}

// --- Node blocks ------------------------------------------------------------------

// Points each node at its output array and ordering record inside the block.
void GfxPipelineLayOut(ZoVararaze* a_pPipeline, std::int32_t a_iLimit)
{
    // The block holds three arrays in a row: all nodes, then all output arrays, then all ordering
    // records. With a limit of 64, node 2 has its outputs at integer 2 * GfxNodeMaxOutputs of the
    // second array and its ordering at integer 6 of the third.
    auto* pBase = static_cast<unsigned char*>(a_pPipeline->m_pNodeBlock);
    a_pPipeline->m_pNodes = reinterpret_cast<GfxPipelineNode*>(pBase);
    auto* piOutputs = reinterpret_cast<std::int32_t*>(pBase + sizeof(GfxPipelineNode) * std::size_t(a_iLimit));
    std::int32_t* piOrdering = piOutputs + std::size_t(a_iLimit) * GfxNodeMaxOutputs;
    for (std::int32_t i = 0; i < a_iLimit; ++i)
    {
        a_pPipeline->m_pNodes[i].m_piOutputs = piOutputs + std::size_t(i) * GfxNodeMaxOutputs;
        a_pPipeline->m_pNodes[i].m_piOrdering = piOrdering + std::size_t(i) * 3;
    }
}

// Makes room for the current node limit, allocating on first use and growing when the limit was
// raised. Growth can move the block, so node and output pointers taken earlier go stale; callers
// that append keep indices instead.
bool GfxPipelineEnsureBlock(ZoVararaze* a_pPipeline)
{
    const std::int32_t iLimit = GfxPipelineNodeLimit();
    const std::uint32_t uNeed = std::uint32_t(iLimit) * std::uint32_t(GfxPipelineNodeBytes);
    // A block that is already large enough keeps its layout, even if the limit has since been
    // lowered.
    if (a_pPipeline->m_pNodeBlock && a_pPipeline->m_uNodeBlockSize >= uNeed)
        return true;
    // Nodes keep their place; output arrays move with the block.
    std::vector<std::int32_t> vOutputs;
    // The outputs are saved aside because a higher limit makes the node array longer, and it then
    // covers the place where the old output arrays began. Ordering records are not saved, as
    // GfxPipelineOrder fills them afresh.
    const std::int32_t iCount = a_pPipeline->m_iNodeCount;
    for (std::int32_t i = 0; i < iCount; ++i)
        vOutputs.insert(vOutputs.end(), a_pPipeline->m_pNodes[i].m_piOutputs,
                        a_pPipeline->m_pNodes[i].m_piOutputs + GfxNodeMaxOutputs);
    void* pBlock = a_pPipeline->m_pNodeBlock ? GfxRealloc(a_pPipeline->m_pNodeBlock, uNeed, 0x1040409)
                                             : GfxMalloc(uNeed, GfxPipelineBlockHint);
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return false;
    }
    // Clears just the bytes added behind the old size; for a first block that is the whole of it.
    std::memset(static_cast<unsigned char*>(pBlock) + a_pPipeline->m_uNodeBlockSize, 0,
                uNeed - (a_pPipeline->m_pNodeBlock ? a_pPipeline->m_uNodeBlockSize : 0));
    a_pPipeline->m_pNodeBlock = pBlock;
    a_pPipeline->m_uNodeBlockSize = uNeed;
    // Nodes must get their new array pointers before the saved outputs are copied back through
    // them.
    GfxPipelineLayOut(a_pPipeline, iLimit);
    for (std::int32_t i = 0; i < iCount; ++i)
        std::memcpy(a_pPipeline->m_pNodes[i].m_piOutputs, vOutputs.data() + std::size_t(i) * GfxNodeMaxOutputs,
                    sizeof(std::int32_t) * GfxNodeMaxOutputs);
    return true;
}

// Drops the compiled tables. Slot maps, output attributes and the input list all point into the
// one compiled block, so they are cleared along with it. Private node data is forgotten too, which
// is why node terms have to run before this call.
void GfxPipelineFreeCompiled(ZoVararaze* a_pPipeline)
{
    GfxFree(a_pPipeline->m_pCompiled);
    a_pPipeline->m_pCompiled = nullptr;
    a_pPipeline->m_pInputs = nullptr;
    a_pPipeline->m_iInputCount = 0;
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
    {
        GfxPipelineNode& rNode = a_pPipeline->m_pNodes[i];
        rNode.m_piSlotMap = nullptr;
        rNode.m_puOutputAttributes = nullptr;
        rNode.m_pPrivate = nullptr;
    }
}

// --- Definitions ----------------------------------------------------------------

std::size_t GfxAlignUp(std::size_t a_uValue)
{
    // Rounds up to a multiple of 8: 13 becomes 20 and is masked to 16, while 16 becomes 23 and is
    // masked back to 16.
    return (a_uValue + 7) & ~std::size_t(7);
}

// An edited copy of the definition in one block: the cluster a_pAdd appended
// (requirement 2), or a_pNew in the place of a_pOld.
GfxNodeDefinition* GfxDefinitionCopy(const GfxNodeDefinition* a_pSource, GfxClusterDefinition* a_pAdd,
                                     GfxClusterDefinition* a_pOld, GfxClusterDefinition* a_pNew)
{
    const std::int32_t iClusters = a_pSource->m_iClusterCount + (a_pAdd ? 1 : 0);
    const std::int32_t iOutputs = a_pSource->m_iOutputCount;
    // First pass: work out the offset of each part. Tables are aligned to 8 bytes; the output
    // names come last and are packed, since characters need no alignment.
    std::size_t uSize = GfxAlignUp(sizeof(GfxNodeDefinition));
    const std::size_t uName = uSize;
    uSize = GfxAlignUp(uSize + (a_pSource->m_pName ? std::strlen(a_pSource->m_pName) + 1 : 1));
    const std::size_t uClusters = uSize;
    uSize = GfxAlignUp(uSize + sizeof(GfxClusterRef) * std::size_t(iClusters));
    const std::size_t uRequirements = uSize;
    uSize = GfxAlignUp(uSize + sizeof(std::uint32_t) * std::size_t(iClusters));
    const std::size_t uOutputs = uSize;
    uSize = GfxAlignUp(uSize + sizeof(GfxNodeOutput) * std::size_t(iOutputs));
    const std::size_t uFlags = uSize;
    // One flag for each pair of output and cluster, stored output by output. With 3 clusters, the
    // flags of output 2 start at entry 6.
    uSize = GfxAlignUp(uSize + sizeof(std::uint32_t) * std::size_t(iClusters) * std::size_t(iOutputs));
    std::vector<std::size_t> vNames;
    for (std::int32_t o = 0; o < iOutputs; ++o)
    {
        vNames.push_back(uSize);
        const char* pName = a_pSource->m_pOutputs[o].m_pName;
        uSize += pName ? std::strlen(pName) + 1 : 1;
    }
    auto* pBase = static_cast<unsigned char*>(GfxMalloc(uSize, GfxPipelineHint));
    if (!pBase)
        return nullptr;
    std::memset(pBase, 0, uSize);
    // The assignment also copies the source's table pointers; they are replaced one by one below
    // so that the copy does not lean on the source's memory.
    auto* pCopy = reinterpret_cast<GfxNodeDefinition*>(pBase);
    *pCopy = *a_pSource;
    auto* pName = reinterpret_cast<char*>(pBase + uName);
    std::strcpy(pName, a_pSource->m_pName ? a_pSource->m_pName : "");
    pCopy->m_pName = pName;
    pCopy->m_iClusterCount = iClusters;
    pCopy->m_pClusters = reinterpret_cast<GfxClusterRef*>(pBase + uClusters);
    pCopy->m_puInputRequirements = reinterpret_cast<std::uint32_t*>(pBase + uRequirements);
    pCopy->m_pOutputs = reinterpret_cast<GfxNodeOutput*>(pBase + uOutputs);
    auto* puFlags = reinterpret_cast<std::uint32_t*>(pBase + uFlags);
    for (std::int32_t c = 0; c < a_pSource->m_iClusterCount; ++c)
    {
        pCopy->m_pClusters[c] = a_pSource->m_pClusters[c];
        // Only the cluster pointer changes. Attributes, requirement and output flags of the old
        // cluster now apply to the new one.
        if (a_pOld && pCopy->m_pClusters[c].m_pCluster == a_pOld)
            pCopy->m_pClusters[c].m_pCluster = a_pNew;
        pCopy->m_puInputRequirements[c] = a_pSource->m_puInputRequirements ? a_pSource->m_puInputRequirements[c] : 0;
    }
    if (a_pAdd)
    {
        // The added cluster is optional, so a pipeline in which no node delivers it still
        // compiles.
        pCopy->m_pClusters[iClusters - 1] = GfxClusterRef{a_pAdd, 0, 0};
        pCopy->m_puInputRequirements[iClusters - 1] = GfxClusterOptional;
    }
    for (std::int32_t o = 0; o < iOutputs; ++o)
    {
        const GfxNodeOutput& rSource = a_pSource->m_pOutputs[o];
        GfxNodeOutput& rOut = pCopy->m_pOutputs[o];
        rOut.m_uAllOther = rSource.m_uAllOther;
        rOut.m_puFlags = puFlags + std::size_t(o) * std::size_t(iClusters);
        // A source without a flag table gets one here, filled with its value for all other
        // clusters, so the copy gives the same answers in GfxOutputFlag.
        for (std::int32_t c = 0; c < a_pSource->m_iClusterCount; ++c)
            rOut.m_puFlags[c] = rSource.m_puFlags ? rSource.m_puFlags[c] : rSource.m_uAllOther;
        // The added cluster was one of the "other" clusters before, so it keeps the treatment the
        // output gave those.
        if (a_pAdd)
            rOut.m_puFlags[iClusters - 1] = rSource.m_uAllOther;
        auto* pOutName = reinterpret_cast<char*>(pBase + vNames[std::size_t(o)]);
        std::strcpy(pOutName, rSource.m_pName ? rSource.m_pName : "");
        rOut.m_pName = pOutName;
    }
    // Marks the copy as owned by pipeline nodes, which lets the release code free it. The use
    // count starts at zero whatever the source had, because no compiled node uses the copy yet.
    pCopy->m_iEditable = 1;
    pCopy->m_iUseCount = 0;
    return pCopy;
}

// Tells whether a node other than a_iSkip names the definition. Pass -1 to skip none.
bool GfxDefinitionInUse(const ZoVararaze* a_pPipeline, const GfxNodeDefinition* a_pDefinition, std::int32_t a_iSkip)
{
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
        if (i != a_iSkip && a_pPipeline->m_pNodes[i].m_pDefinition == a_pDefinition)
            return true;
    return false;
}

// Drops node a_iNode's hold on an edited definition, freeing it when no other
// node names it.
void GfxDefinitionRelease(ZoVararaze* a_pPipeline, std::int32_t a_iNode)
{
    // Definitions that are not editable belong to the caller and are left alone. A use count above
    // zero means compiled nodes still depend on the definition.
    GfxNodeDefinition* pDefinition = a_pPipeline->m_pNodes[a_iNode].m_pDefinition;
    if (pDefinition && pDefinition->m_iEditable && pDefinition->m_iUseCount == 0
        && !GfxDefinitionInUse(a_pPipeline, pDefinition, a_iNode))
        GfxFree(pDefinition);
}

// Node term and the definition's use count, for one compiled node.
void GfxNodeTeardown(GfxPipelineNode* a_pNode)
{
    GfxNodeDefinition* pDefinition = a_pNode->m_pDefinition;
    if (!pDefinition)
        return;
    // The node's term runs before the count drops, so the definition is still initialised while
    // the node shuts down.
    if (pDefinition->m_pfnNodeTerm)
        pDefinition->m_pfnNodeTerm(a_pNode);
    // The definition's term runs when its last compiled node goes. A count that is already zero is
    // not lowered, which keeps it from going negative.
    if (pDefinition->m_iUseCount > 0 && --pDefinition->m_iUseCount == 0 && pDefinition->m_pfnDefinitionTerm)
        pDefinition->m_pfnDefinitionTerm(pDefinition);
}

// Gate for the editing functions: false for a null or unlocked pipeline, with the matching error
// code set.
bool GfxPipelineNeedsLock(const ZoVararaze* a_pPipeline)
{
    if (!a_pPipeline)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return false;
    }
    if (!a_pPipeline->m_iLocked)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineNotLocked);
        return false;
    }
    return true;
}

// Turns a node pointer into its index by checking it against the live part of the node array.
// Null, another pipeline's node or a slot past the count gives -1.
std::int32_t GfxNodeIndex(const ZoVararaze* a_pPipeline, const GfxPipelineNode* a_pNode)
{
    if (!a_pNode || a_pNode < a_pPipeline->m_pNodes || a_pNode >= a_pPipeline->m_pNodes + a_pPipeline->m_iNodeCount)
        return -1;
    return std::int32_t(a_pNode - a_pPipeline->m_pNodes);
}

// Appends one node of the definition, its outputs unconnected; its index or -1.
std::int32_t GfxPipelineAppendNode(ZoVararaze* a_pPipeline, GfxNodeDefinition* a_pDefinition)
{
    const std::int32_t iLimit = GfxPipelineNodeLimit();
    // The output count is tested against the node limit as well as against GfxNodeMaxOutputs
    // further down.
    if (a_pPipeline->m_iNodeCount >= iLimit || a_pDefinition->m_iOutputCount >= iLimit)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineTooManyNodes);
        return -1;
    }
    if (a_pDefinition->m_iClusterCount > GfxNodeMaxClusters)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineTooManyClusters);
        return -1;
    }
    if (a_pDefinition->m_iOutputCount > GfxNodeMaxOutputs)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineTooManyOutputs);
        return -1;
    }
    // May move the node block, so references into it are taken after this call and not before.
    if (!GfxPipelineEnsureBlock(a_pPipeline))
        return -1;
    const std::int32_t iIndex = a_pPipeline->m_iNodeCount++;
    GfxPipelineNode& rNode = a_pPipeline->m_pNodes[iIndex];
    // The two array pointers belong to the slot in the block, not to the node stored there. They
    // are put aside because the reset would wipe them.
    std::int32_t* piOutputs = rNode.m_piOutputs;
    std::int32_t* piOrdering = rNode.m_piOrdering;
    rNode = GfxPipelineNode{};
    rNode.m_piOutputs = piOutputs;
    rNode.m_piOrdering = piOrdering;
    rNode.m_pDefinition = a_pDefinition;
    rNode.m_iOutputCount = a_pDefinition->m_iOutputCount;
    // The whole array is set to -1, not just the outputs in use, because sorting and removal walk
    // the full GfxNodeMaxOutputs entries and would take a zero for a link to node 0.
    for (std::int32_t o = 0; o < GfxNodeMaxOutputs; ++o)
        piOutputs[o] = -1;
    return iIndex;
}

// --- Compiling -------------------------------------------------------------------

struct SGfxHeld
{
    GfxClusterDefinition* m_pCluster;
    std::int32_t m_iGroup;
};

// Position of the cluster in the definition's list, or -1. Output flags, requirements and slot
// maps share this index.
std::int32_t GfxOwnClusterIndex(const GfxNodeDefinition* a_pDefinition, const GfxClusterDefinition* a_pCluster)
{
    for (std::int32_t c = 0; c < a_pDefinition->m_iClusterCount; ++c)
        if (a_pDefinition->m_pClusters[c].m_pCluster == a_pCluster)
            return c;
    return -1;
}

// What an output does with a cluster. One that the definition does not list, or a definition
// without a flag table, gets the output's value for all other clusters.
std::uint32_t GfxOutputFlag(const GfxNodeDefinition* a_pDefinition, std::int32_t a_iOutput, const GfxClusterDefinition* a_pCluster)
{
    const GfxNodeOutput& rOutput = a_pDefinition->m_pOutputs[a_iOutput];
    const std::int32_t c = GfxOwnClusterIndex(a_pDefinition, a_pCluster);
    return c >= 0 && rOutput.m_puFlags ? rOutput.m_puFlags[c] : rOutput.m_uAllOther;
}

// An unlisted cluster, or a definition without a requirement table, counts as ignored.
std::uint32_t GfxRequirement(const GfxNodeDefinition* a_pDefinition, const GfxClusterDefinition* a_pCluster)
{
    const std::int32_t c = GfxOwnClusterIndex(a_pDefinition, a_pCluster);
    return c >= 0 && a_pDefinition->m_puInputRequirements ? a_pDefinition->m_puInputRequirements[c] : GfxClusterIgnored;
}

bool GfxHolds(const std::vector<SGfxHeld>& a_rHeld, const GfxClusterDefinition* a_pCluster)
{
    return std::any_of(a_rHeld.begin(), a_rHeld.end(), [&](const SGfxHeld& r) { return r.m_pCluster == a_pCluster; });
}

// Finds the root of a group and shortens the path on the way. With parents 0, 0, 1, 2, looking up
// 3 links it to 1, steps to 1, then to root 0, leaving 0, 0, 1, 1.
std::int32_t GfxFindGroup(std::vector<std::int32_t>& a_rParents, std::int32_t a_i)
{
    while (a_rParents[std::size_t(a_i)] != a_i)
    {
        a_rParents[std::size_t(a_i)] = a_rParents[std::size_t(a_rParents[std::size_t(a_i)])];
        a_i = a_rParents[std::size_t(a_i)];
    }
    return a_i;
}

// Orders the nodes from the entry node: a node is placed once every node
// feeding it is. Renumbers nodes and outputs; 0 or an error code.
std::uint32_t GfxPipelineOrder(ZoVararaze* a_pPipeline)
{
    const std::int32_t n = a_pPipeline->m_iNodeCount;
    GfxPipelineNode* pNodes = a_pPipeline->m_pNodes;
    // The first ordering integer counts the links into a node that are still open. Two outputs
    // leading to the same node count twice and are also taken off twice.
    for (std::int32_t i = 0; i < n; ++i)
        pNodes[i].m_piOrdering[0] = 0;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t o = 0; o < pNodes[i].m_iOutputCount; ++o)
        {
            const std::int32_t t = pNodes[i].m_piOutputs[o];
            if (t >= 0 && t < n)
                ++pNodes[t].m_piOrdering[0];
        }
    // A node that nothing leads to could not receive a packet, so only the entry may have no
    // input.
    for (std::int32_t i = 0; i < n; ++i)
        if (i != a_pPipeline->m_iEntryNode && pNodes[i].m_piOrdering[0] == 0)
            return GfxErrPipelineNoInput;
    // Every node is reached from the entry, so an output leading back to it closes a cycle.
    if (pNodes[a_pPipeline->m_iEntryNode].m_piOrdering[0] != 0)
        return GfxErrPipelineGraph;
    std::vector<std::int32_t> vOrder;
    vOrder.push_back(a_pPipeline->m_iEntryNode);
    std::vector<char> vPlaced(static_cast<std::size_t>(n), 0);
    vPlaced[std::size_t(a_pPipeline->m_iEntryNode)] = 1;
    // vOrder is both the result and the work queue. With links 0 to 1, 0 to 2 and 1 to 2 the
    // counts are 0, 1, 2: placing 0 lowers them to 0 and 1, then placing 1 brings node 2 to zero,
    // for the order 0, 1, 2.
    for (std::size_t k = 0; k < vOrder.size(); ++k)
    {
        const GfxPipelineNode& rNode = pNodes[vOrder[k]];
        for (std::int32_t o = 0; o < rNode.m_iOutputCount; ++o)
        {
            const std::int32_t t = rNode.m_piOutputs[o];
            if (t < 0 || t >= n || vPlaced[std::size_t(t)])
                continue;
            if (--pNodes[t].m_piOrdering[0] == 0)
            {
                vPlaced[std::size_t(t)] = 1;
                vOrder.push_back(t);
            }
        }
    }
    // Nodes on a cycle do not reach zero. With links 0 to 1, 1 to 2 and 2 to 1, node 1 starts at
    // two and stops at one, so just one of the three nodes is placed.
    if (std::int32_t(vOrder.size()) != n)
        return GfxErrPipelineGraph;
    // Renumber: new index of old node vOrder[k] is k.
    std::vector<std::int32_t> vNewIndex(static_cast<std::size_t>(n));
    // Inverts the order so links can be translated: an order of 2, 0, 1 maps old node 2 to 0, old
    // 0 to 1 and old 1 to 2.
    for (std::int32_t k = 0; k < n; ++k)
        vNewIndex[std::size_t(vOrder[std::size_t(k)])] = k;
    // Nodes and outputs are copied first, because the loop below writes over slots whose old
    // contents it has yet to move.
    std::vector<GfxPipelineNode> vNodes(pNodes, pNodes + n);
    std::vector<std::int32_t> vOutputs;
    for (std::int32_t i = 0; i < n; ++i)
        vOutputs.insert(vOutputs.end(), pNodes[i].m_piOutputs, pNodes[i].m_piOutputs + GfxNodeMaxOutputs);
    for (std::int32_t k = 0; k < n; ++k)
    {
        const std::int32_t iOld = vOrder[std::size_t(k)];
        std::int32_t* piOutputs = pNodes[k].m_piOutputs;
        std::int32_t* piOrdering = pNodes[k].m_piOrdering;
        // Moves the node but leaves the slot's own array pointers in place; the link values are
        // then written into those arrays with their new numbers.
        pNodes[k] = vNodes[std::size_t(iOld)];
        pNodes[k].m_piOutputs = piOutputs;
        pNodes[k].m_piOrdering = piOrdering;
        for (std::int32_t o = 0; o < GfxNodeMaxOutputs; ++o)
        {
            const std::int32_t t = vOutputs[std::size_t(iOld) * GfxNodeMaxOutputs + std::size_t(o)];
            piOutputs[o] = t >= 0 && t < n ? vNewIndex[std::size_t(t)] : -1;
        }
    }
    a_pPipeline->m_iEntryNode = 0;
    return 0;
}

// Cluster lists, groups and packet slots; builds the compiled tables.
std::uint32_t GfxPipelineAssign(ZoVararaze* a_pPipeline)
{
    const std::int32_t n = a_pPipeline->m_iNodeCount;
    GfxPipelineNode* pNodes = a_pPipeline->m_pNodes;
    std::vector<std::vector<SGfxHeld>> vHeld(static_cast<std::size_t>(n));
    // From the last node to the first.
    for (std::int32_t i = n - 1; i >= 0; --i)
    {
        const GfxNodeDefinition* pDefinition = pNodes[i].m_pDefinition;
        for (std::int32_t c = 0; c < pDefinition->m_iClusterCount; ++c)
        {
            GfxClusterDefinition* pCluster = pDefinition->m_pClusters[c].m_pCluster;
            // Clusters are looked up by address, and the first match wins, so an empty or repeated
            // entry would make the later tables ambiguous. Both are refused.
            if (!pCluster)
                return GfxErrPipelineClusterNull;
            for (std::int32_t d = 0; d < c; ++d)
                if (pDefinition->m_pClusters[d].m_pCluster == pCluster)
                    return GfxErrPipelineClusterTwice;
        }
        std::vector<SGfxHeld>& rHeld = vHeld[std::size_t(i)];
        // Starts with the clusters the node itself asks for. A definition without a requirement
        // table asks for none.
        for (std::int32_t c = 0; c < pDefinition->m_iClusterCount; ++c)
            if (pDefinition->m_puInputRequirements && pDefinition->m_puInputRequirements[c] != GfxClusterIgnored)
                rHeld.push_back({pDefinition->m_pClusters[c].m_pCluster, -1});
        for (std::int32_t o = 0; o < pNodes[i].m_iOutputCount; ++o)
        {
            const std::int32_t s = pNodes[i].m_piOutputs[o];
            if (s < 0)
                continue;
            // Links lead to higher indices, so the list of the node being fed is already complete
            // at this point.
            for (const SGfxHeld& rTheirs : vHeld[std::size_t(s)])
            {
                const std::uint32_t uFlag = GfxOutputFlag(pDefinition, o, rTheirs.m_pCluster);
                const std::uint32_t uNeed = GfxRequirement(pNodes[s].m_pDefinition, rTheirs.m_pCluster);
                if (uFlag == GfxOutputPass)
                {
                    // A passed cluster joins this node's list too, so the nodes before it see the
                    // need in turn. The check keeps a cluster wanted over several outputs from
                    // being listed twice.
                    if (!GfxHolds(rHeld, rTheirs.m_pCluster))
                        rHeld.push_back({rTheirs.m_pCluster, -1});
                }
                else if (uNeed == GfxClusterRequired && uFlag != GfxOutputDeliver)
                    return GfxErrPipelineClusterMissing;
            }
        }
    }
    // An output carries a cluster when it delivers it or passes on one its node holds.
    const auto Carries = [&](std::int32_t i, std::int32_t o, const GfxClusterDefinition* pCluster) {
        // Reads the held lists as they stand at the call, so a cluster dropped from a node also
        // stops counting as passed on by that node.
        const std::uint32_t uFlag = GfxOutputFlag(pNodes[i].m_pDefinition, o, pCluster);
        return uFlag == GfxOutputDeliver || (uFlag == GfxOutputPass && GfxHolds(vHeld[std::size_t(i)], pCluster));
    };
    // A cluster no input brings leaves its node (and, in turn, the nodes it fed).
    for (std::int32_t s = 1; s < n; ++s)
    {
        // Node 0 is skipped because its clusters come in from outside the pipeline. Going forward
        // means the lists of all feeding nodes are final before this one is judged.
        std::vector<SGfxHeld>& rHeld = vHeld[std::size_t(s)];
        // Runs backwards so that erasing an entry does not shift those still to be tested.
        for (std::size_t h = rHeld.size(); h-- > 0;)
        {
            bool bBrought = false;
            // One carrying link is enough to keep the cluster, even when other links into the node
            // do not bring it. Feeding nodes have lower indices, so the search stops at s.
            for (std::int32_t p = 0; p < s && !bBrought; ++p)
                for (std::int32_t o = 0; o < pNodes[p].m_iOutputCount && !bBrought; ++o)
                    bBrought = pNodes[p].m_piOutputs[o] == s && Carries(p, o, rHeld[h].m_pCluster);
            if (!bBrought)
                rHeld.erase(rHeld.begin() + std::ptrdiff_t(h));
        }
    }
    // Groups: a cluster that crosses an output is one piece of data on both sides.
    std::vector<std::int32_t> vFirst(static_cast<std::size_t>(n) + 1, 0);
    // Gives each pair of node and held cluster one running number. Nodes holding 2, 3 and 1
    // clusters start at 0, 2 and 5, so the second cluster of node 1 is pair 3.
    for (std::int32_t i = 0; i < n; ++i)
        vFirst[std::size_t(i) + 1] = vFirst[std::size_t(i)] + std::int32_t(vHeld[std::size_t(i)].size());
    const std::int32_t iPairs = vFirst[std::size_t(n)];
    std::vector<std::int32_t> vParents(static_cast<std::size_t>(iPairs));
    // At first each pair is a group of its own.
    for (std::int32_t k = 0; k < iPairs; ++k)
        vParents[std::size_t(k)] = k;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t o = 0; o < pNodes[i].m_iOutputCount; ++o)
        {
            const std::int32_t s = pNodes[i].m_piOutputs[o];
            if (s < 0)
                continue;
            for (std::size_t h = 0; h < vHeld[std::size_t(i)].size(); ++h)
                for (std::size_t g = 0; g < vHeld[std::size_t(s)].size(); ++g)
                    if (vHeld[std::size_t(i)][h].m_pCluster == vHeld[std::size_t(s)][g].m_pCluster
                        && Carries(i, o, vHeld[std::size_t(i)][h].m_pCluster))
                    {
                        const std::int32_t a = GfxFindGroup(vParents, vFirst[std::size_t(i)] + std::int32_t(h));
                        const std::int32_t b = GfxFindGroup(vParents, vFirst[std::size_t(s)] + std::int32_t(g));
                        // The lower root wins, so a group is named by its smallest pair number.
                        vParents[std::size_t(std::max(a, b))] = std::min(a, b);
                    }
        }
    // Slots: per group, the lowest slot free at every node of the group.
    std::vector<std::uint64_t> vUsed(static_cast<std::size_t>(n), 0);
    std::vector<std::int32_t> vSlotOfGroup(static_cast<std::size_t>(iPairs), -1);
    std::int32_t iHighest = -1;
    for (std::int32_t k = 0; k < iPairs; ++k)
    {
        // Groups are met in pair order, node 0 first, so the clusters held by the entry node take
        // slots 0, 1, 2 and so on in their held order.
        const std::int32_t iGroup = GfxFindGroup(vParents, k);
        if (vSlotOfGroup[std::size_t(iGroup)] >= 0)
            continue;
        // Gathers the slots already taken at each node this group touches. Groups that meet at no
        // node may share a slot, which keeps packets small.
        std::uint64_t uBusy = 0;
        std::vector<std::int32_t> vMembers;
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t h = vFirst[std::size_t(i)]; h < vFirst[std::size_t(i) + 1]; ++h)
                if (GfxFindGroup(vParents, h) == iGroup)
                {
                    uBusy |= vUsed[std::size_t(i)];
                    vMembers.push_back(i);
                }
        std::int32_t iSlot = 0;
        // With slots 0, 1 and 3 busy the mask is binary 1011 and the search stops at slot 2.
        while (iSlot < 64 && (uBusy >> iSlot & 1u))
            ++iSlot;
        // A node's slots are tracked in a 64-bit mask, so a group that finds no free bit cannot be
        // placed.
        if (iSlot >= 64)
            return GfxErrPipelineScratch;
        for (std::int32_t i : vMembers)
            vUsed[std::size_t(i)] |= std::uint64_t(1) << iSlot;
        vSlotOfGroup[std::size_t(iGroup)] = iSlot;
        iHighest = std::max(iHighest, iSlot);
    }
    // Every packet of this pipeline needs this many cluster entries, even where a node uses fewer.
    const std::int32_t iSlots = iHighest + 1;
    // The compiled tables: per node its slot map and per-output attributes,
    // then the input clusters.
    std::size_t uSize = 0;
    // For example, two nodes with 3 and 2 clusters, 1 and 0 outputs and 4 slots take 12 + 16 and 8
    // + 0 bytes, 36 in all, rounded up to 40. The input list follows, with room for the largest
    // cluster count.
    for (std::int32_t i = 0; i < n; ++i)
        uSize += sizeof(std::int32_t) * std::size_t(pNodes[i].m_pDefinition->m_iClusterCount)
                 + sizeof(std::uint32_t) * std::size_t(pNodes[i].m_iOutputCount) * std::size_t(iSlots);
    uSize = GfxAlignUp(uSize) + sizeof(GfxPipelineInput) * GfxNodeMaxClusters;
    auto* pBlock = static_cast<unsigned char*>(GfxMalloc(uSize, GfxPipelineHint));
    if (!pBlock)
        return GfxErrPipelineScratch;
    // Attached before it is filled, so that GfxPipelineFreeCompiled can release it if a later init
    // fails.
    a_pPipeline->m_pCompiled = pBlock;
    unsigned char* pAt = pBlock;
    for (std::int32_t i = 0; i < n; ++i)
    {
        GfxPipelineNode& rNode = pNodes[i];
        const GfxNodeDefinition* pDefinition = rNode.m_pDefinition;
        rNode.m_piSlotMap = reinterpret_cast<std::int32_t*>(pAt);
        pAt += sizeof(std::int32_t) * std::size_t(pDefinition->m_iClusterCount);
        for (std::int32_t c = 0; c < pDefinition->m_iClusterCount; ++c)
        {
            // Stays -1 for a cluster the node does not hold, which GfxPacketGetCluster turns into
            // a null result.
            rNode.m_piSlotMap[c] = -1;
            for (std::size_t h = 0; h < vHeld[std::size_t(i)].size(); ++h)
                if (vHeld[std::size_t(i)][h].m_pCluster == pDefinition->m_pClusters[c].m_pCluster)
                    rNode.m_piSlotMap[c] =
                        vSlotOfGroup[std::size_t(GfxFindGroup(vParents, vFirst[std::size_t(i)] + std::int32_t(h)))];
        }
        rNode.m_puOutputAttributes = reinterpret_cast<std::uint32_t*>(pAt);
        pAt += sizeof(std::uint32_t) * std::size_t(rNode.m_iOutputCount) * std::size_t(iSlots);
        for (std::int32_t o = 0; o < rNode.m_iOutputCount; ++o)
        {
            std::uint32_t* puRow = rNode.m_puOutputAttributes + std::size_t(o) * std::size_t(iSlots);
            // All bits set marks a slot this output does not carry.
            for (std::int32_t k = 0; k < iSlots; ++k)
                puRow[k] = ~0u;
            const std::int32_t s = rNode.m_piOutputs[o];
            if (s < 0)
                continue;
            for (std::size_t g = 0; g < vHeld[std::size_t(s)].size(); ++g)
            {
                GfxClusterDefinition* pCluster = vHeld[std::size_t(s)][g].m_pCluster;
                if (!Carries(i, o, pCluster))
                    continue;
                // The slot is looked up on the receiving side, because a node may deliver a
                // cluster that it does not hold itself.
                const std::int32_t iSlot =
                    vSlotOfGroup[std::size_t(GfxFindGroup(vParents, vFirst[std::size_t(s)] + std::int32_t(g)))];
                const std::int32_t c = GfxOwnClusterIndex(pDefinition, pCluster);
                // The attributes come from the sending node's definition, or are zero when that
                // definition does not list the cluster.
                puRow[iSlot] = c >= 0 ? pDefinition->m_pClusters[c].m_uAttributes : 0;
            }
        }
    }
    // Moves past the 32-bit tables to an 8-byte boundary, since the input entries hold pointers.
    auto* pInputs = reinterpret_cast<GfxPipelineInput*>(pBlock + GfxAlignUp(std::size_t(pAt - pBlock)));
    std::int32_t iInputs = 0;
    const GfxNodeDefinition* pEntry = pNodes[0].m_pDefinition;
    // Lists the clusters the caller has to supply: those the entry node declares and really holds.
    for (std::int32_t c = 0; c < pEntry->m_iClusterCount; ++c)
        if (pNodes[0].m_piSlotMap[c] >= 0)
            pInputs[iInputs++] = {pEntry->m_pClusters[c].m_pCluster, GfxRequirement(pEntry, pEntry->m_pClusters[c].m_pCluster),
                                  pNodes[0].m_piSlotMap[c]};
    // By cluster address (at most 32 entries).
    for (std::int32_t k = 1; k < iInputs; ++k)
        for (std::int32_t j = k; j > 0 && pInputs[j - 1].m_pCluster > pInputs[j].m_pCluster; --j)
            std::swap(pInputs[j - 1], pInputs[j]);
    a_pPipeline->m_pInputs = pInputs;
    a_pPipeline->m_iInputCount = iInputs;
    a_pPipeline->m_iPacketClusterCount = iSlots;
    return 0;
}

// Runs the inits from the last node to the first, then the configures; a
// failure undoes what ran.
bool GfxPipelineInitNodes(ZoVararaze* a_pPipeline)
{
    const std::int32_t n = a_pPipeline->m_iNodeCount;
    GfxPipelineNode* pNodes = a_pPipeline->m_pNodes;
    std::int32_t i = n - 1;
    // Tears down nodes from a_iFrom to the end. As inits run backwards, those are the nodes that
    // have completed theirs.
    const auto Undo = [&](std::int32_t a_iFrom) {
        for (std::int32_t k = a_iFrom; k < n; ++k)
            GfxNodeTeardown(&pNodes[k]);
        return false;
    };
    for (; i >= 0; --i)
    {
        GfxNodeDefinition* pDefinition = pNodes[i].m_pDefinition;
        // A definition may be shared by several nodes and pipelines. The count makes its init run
        // for the first user only, and is taken back if that init fails.
        if (pDefinition->m_iUseCount++ == 0 && pDefinition->m_pfnDefinitionInit && !pDefinition->m_pfnDefinitionInit(pDefinition))
        {
            --pDefinition->m_iUseCount;
            return Undo(i + 1);
        }
        if (pDefinition->m_pfnNodeInit && !pDefinition->m_pfnNodeInit(&pNodes[i]))
        {
            // The node's own init failed, so its term must not run. Only its hold on the
            // definition is given up here, and the nodes after it are undone: a failure at node 1
            // of 4 tears down 2 and 3.
            if (--pDefinition->m_iUseCount == 0 && pDefinition->m_pfnDefinitionTerm)
                pDefinition->m_pfnDefinitionTerm(pDefinition);
            return Undo(i + 1);
        }
    }
    // Configures wait until all inits are done, so they can rely on the other nodes being
    // initialised. A failure here undoes every node.
    for (std::int32_t k = 0; k < n; ++k)
        if (pNodes[k].m_pDefinition->m_pfnNodeConfigure && !pNodes[k].m_pDefinition->m_pfnNodeConfigure(&pNodes[k], a_pPipeline))
            return Undo(0);
    return true;
}
} // namespace

// Exact, case-sensitive match. Null for a null or unknown name.
GfxClusterDefinition* GfxClusterDefinitionFind(const char* a_pName)
{
    for (GfxClusterDefinition& rCluster : g_aGfxClusterDefinitions)
        if (a_pName && std::strcmp(rCluster.m_pName, a_pName) == 0)
            return &rCluster;
    return nullptr;
}

// Null while the module is closed. The other functions use this to tell whether the pipeline pool
// exists.
GfxPipelineModule* GfxPipelineModuleGet()
{
    return s_iGfxPipelineOpenCount > 0 ? GfxEngineSlot<GfxPipelineModule>(s_iGfxPipelineOffset) : nullptr;
}

// Takes the storage from the module's pool and sets every field to its default, since the pool
// hands out raw memory. Null with an error code when the module is closed or memory runs out.
ZoVararaze* GfxPipelineCreate()
{
    GfxPipelineModule* pModule = GfxPipelineModuleGet();
    if (!pModule)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pPipeline = static_cast<ZoVararaze*>(GfxFreeListAlloc(pModule->m_pPipelines, GfxPipelineHint));
    if (!pPipeline)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    *pPipeline = ZoVararaze{};
    return pPipeline;
}

// Accepts locked and unlocked pipelines, and also the half-built ones GfxPipelineClone gives up
// on. Definitions that are not editable stay with their owner.
void GfxPipelineDestroy(ZoVararaze* a_pPipeline)
{
    if (!a_pPipeline)
        return;
    // A locked pipeline has had its nodes torn down by GfxPipelineLock, so running the terms again
    // would end them twice.
    if (!a_pPipeline->m_iLocked)
        for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
            GfxNodeTeardown(&a_pPipeline->m_pNodes[i]);
    GfxPipelineFreeCompiled(a_pPipeline);
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
    {
        GfxFree(a_pPipeline->m_pNodes[i].m_pInitData);
        a_pPipeline->m_pNodes[i].m_pInitData = nullptr;
    }
    // Edited definitions go with their last node.
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
    {
        GfxNodeDefinition* pDefinition = a_pPipeline->m_pNodes[i].m_pDefinition;
        if (!pDefinition || !pDefinition->m_iEditable)
            continue;
        // Other nodes naming the same edited definition are cleared first. Otherwise a later round
        // would read and free memory that is already gone.
        for (std::int32_t k = i + 1; k < a_pPipeline->m_iNodeCount; ++k)
            if (a_pPipeline->m_pNodes[k].m_pDefinition == pDefinition)
                a_pPipeline->m_pNodes[k].m_pDefinition = nullptr;
        if (pDefinition->m_iUseCount == 0)
            GfxFree(pDefinition);
    }
    GfxFree(a_pPipeline->m_pNodeBlock);
    GfxPipelineModule* pModule = GfxPipelineModuleGet();
    // The pool goes away with the module, so there is nothing to return the pipeline to once it is
    // closed.
    if (pModule)
        GfxFreeListFree(pModule->m_pPipelines, a_pPipeline);
}

// Opens the pipeline for editing and ends its compiled state. Locking a locked pipeline changes
// nothing and returns it, so calls do not nest: one unlock ends them all.
ZoVararaze* GfxPipelineLock(ZoVararaze* a_pPipeline)
{
    if (!a_pPipeline)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    if (a_pPipeline->m_iLocked)
        return a_pPipeline;
    if (!GfxPipelineEnsureBlock(a_pPipeline))
        return nullptr;
    // Node terms come before the compiled tables are dropped, because that step clears the private
    // data and slot maps a term may need.
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
        GfxNodeTeardown(&a_pPipeline->m_pNodes[i]);
    GfxPipelineFreeCompiled(a_pPipeline);
    a_pPipeline->m_iLocked = 1;
    return a_pPipeline;
}

// Compiles the pipeline. Success renumbers the nodes, so pointers and indices taken while editing
// may now name other nodes and should be looked up again. On failure null is returned and the
// pipeline stays locked with its former numbering, ready for more editing.
ZoVararaze* GfxPipelineUnlock(ZoVararaze* a_pPipeline)
{
    if (!GfxPipelineNeedsLock(a_pPipeline))
        return nullptr;
    // An empty pipeline has nothing to sort or initialise and becomes unlocked at once.
    if (a_pPipeline->m_iNodeCount == 0)
    {
        a_pPipeline->m_iPacketClusterCount = 0;
        a_pPipeline->m_iLocked = 0;
        return a_pPipeline;
    }
    if (a_pPipeline->m_iEntryNode < 0 || a_pPipeline->m_iEntryNode >= a_pPipeline->m_iNodeCount)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineBadEntry);
        return nullptr;
    }
    // A failure leaves the nodes as they were: work on a copy of the layout.
    const std::int32_t n = a_pPipeline->m_iNodeCount;
    std::vector<GfxPipelineNode> vNodes(a_pPipeline->m_pNodes, a_pPipeline->m_pNodes + n);
    std::vector<std::int32_t> vOutputs;
    for (std::int32_t i = 0; i < n; ++i)
        vOutputs.insert(vOutputs.end(), a_pPipeline->m_pNodes[i].m_piOutputs,
                        a_pPipeline->m_pNodes[i].m_piOutputs + GfxNodeMaxOutputs);
    const std::int32_t iEntry = a_pPipeline->m_iEntryNode;
    const auto Restore = [&](std::uint32_t a_uCode) -> ZoVararaze* {
        // Drops tables left by a partly finished compile. It runs before the saved nodes are
        // written back, because it clears fields of the nodes now in the block.
        GfxPipelineFreeCompiled(a_pPipeline);
        for (std::int32_t i = 0; i < n; ++i)
        {
            // The saved nodes carry array pointers from before the sort, so the slot's own
            // pointers are kept and just the contents are restored.
            std::int32_t* piOutputs = a_pPipeline->m_pNodes[i].m_piOutputs;
            std::int32_t* piOrdering = a_pPipeline->m_pNodes[i].m_piOrdering;
            a_pPipeline->m_pNodes[i] = vNodes[std::size_t(i)];
            a_pPipeline->m_pNodes[i].m_piOutputs = piOutputs;
            a_pPipeline->m_pNodes[i].m_piOrdering = piOrdering;
            std::memcpy(piOutputs, vOutputs.data() + std::size_t(i) * GfxNodeMaxOutputs, sizeof(std::int32_t) * GfxNodeMaxOutputs);
        }
        a_pPipeline->m_iEntryNode = iEntry;
        // Failed init or configure callbacks pass 0 here, so no error code is set for them at this
        // point.
        if (a_uCode)
            GfxErrorSetCoreLocal(a_uCode);
        return nullptr;
    };
    std::uint32_t uCode = GfxPipelineOrder(a_pPipeline);
    if (!uCode)
        uCode = GfxPipelineAssign(a_pPipeline);
    if (uCode)
        return Restore(uCode);
    if (!GfxPipelineInitNodes(a_pPipeline))
        return Restore(0);
    a_pPipeline->m_iLocked = 0;
    return a_pPipeline;
}

// Copies an unlocked pipeline by building and compiling a new one, so inits and configures run
// again for the clone. A locked source gives null without an error code. Private node data is not
// copied.
ZoVararaze* GfxPipelineClone(const ZoVararaze* a_pPipeline)
{
    if (!a_pPipeline)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    if (a_pPipeline->m_iLocked)
        return nullptr;
    ZoVararaze* pClone = GfxPipelineCreate();
    if (!pClone)
        return nullptr;
    pClone->m_uPluginId = a_pPipeline->m_uPluginId;
    pClone->m_uPluginData = a_pPipeline->m_uPluginData;
    if (a_pPipeline->m_iNodeCount == 0)
        return pClone;
    if (!GfxPipelineLock(pClone))
    {
        GfxPipelineDestroy(pClone);
        return nullptr;
    }
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
    {
        const GfxPipelineNode& rSource = a_pPipeline->m_pNodes[i];
        GfxNodeDefinition* pDefinition = rSource.m_pDefinition;
        // An edited definition is freed with the pipeline that owns it, so the clone needs its
        // own. Other definitions are shared by both pipelines.
        if (pDefinition->m_iEditable)
            pDefinition = GfxDefinitionCopy(pDefinition, nullptr, nullptr, nullptr);
        const std::int32_t k = pDefinition ? GfxPipelineAppendNode(pClone, pDefinition) : -1;
        if (k < 0)
        {
            // A copy that was not appended belongs to no node, and GfxPipelineDestroy would not
            // find it. A shared definition must not be freed here.
            if (pDefinition && pDefinition != rSource.m_pDefinition)
                GfxFree(pDefinition);
            GfxPipelineDestroy(pClone);
            return nullptr;
        }
        // Link values can be copied as they are, because nodes are appended to an empty pipeline
        // in the same order and so keep their indices.
        std::memcpy(pClone->m_pNodes[k].m_piOutputs, rSource.m_piOutputs, sizeof(std::int32_t) * GfxNodeMaxOutputs);
        if (rSource.m_pInitData && rSource.m_iInitDataSize > 0)
        {
            void* pData = GfxPipelineNodeSetInitData(&pClone->m_pNodes[k], rSource.m_iInitDataSize);
            if (!pData)
            {
                GfxPipelineDestroy(pClone);
                return nullptr;
            }
            std::memcpy(pData, rSource.m_pInitData, std::size_t(rSource.m_iInitDataSize));
        }
    }
    pClone->m_iEntryNode = a_pPipeline->m_iEntryNode;
    if (!GfxPipelineUnlock(pClone))
    {
        GfxPipelineDestroy(pClone);
        return nullptr;
    }
    return pClone;
}

// Appends a chain of nodes, each linked from output 0 of the one before. The argument list must
// end with a null pointer. On two existing nodes, three definitions become nodes 2, 3 and 4, with
// links 2 to 3 and 3 to 4, and a_piFirst receives 2.
ZoVararaze* GfxPipelineAddNodes(ZoVararaze* a_pPipeline, std::int32_t* a_piFirst, GfxNodeDefinition* a_pDefinition, ...)
{
    if (!GfxPipelineNeedsLock(a_pPipeline))
        return nullptr;
    va_list Args;
    va_start(Args, a_pDefinition);
    std::int32_t iPrevious = -1;
    bool bFirst = true;
    for (GfxNodeDefinition* pDefinition = a_pDefinition; pDefinition; pDefinition = va_arg(Args, GfxNodeDefinition*))
    {
        const std::int32_t k = GfxPipelineAppendNode(a_pPipeline, pDefinition);
        if (k < 0)
        {
            // Nodes appended before the failure stay in the pipeline, and the caller gets null.
            va_end(Args);
            return nullptr;
        }
        if (bFirst && a_piFirst)
            *a_piFirst = k;
        bFirst = false;
        // A node without outputs cannot lead on, so the next one is left unlinked.
        if (iPrevious >= 0 && a_pPipeline->m_pNodes[iPrevious].m_iOutputCount > 0)
            a_pPipeline->m_pNodes[iPrevious].m_piOutputs[0] = k;
        iPrevious = k;
    }
    va_end(Args);
    return a_pPipeline;
}

// Puts a node between two neighbours, either of which may be null: without a_pBefore it can become
// the new entry, without a_pAfter it hangs on a free output. A private copy of the definition is
// used, as its cluster list has to grow.
ZoVararaze* GfxPipelineInsertDebugNode(GfxPipelineNode* a_pBefore, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pAfter,
                                       GfxNodeDefinition* a_pDefinition)
{
    if (!GfxPipelineNeedsLock(a_pPipeline) || !a_pDefinition)
        return nullptr;
    // Appending may move the node block, so the neighbours are remembered by index. Their pointers
    // are used only up to the append.
    const std::int32_t iBefore = GfxNodeIndex(a_pPipeline, a_pBefore);
    const std::int32_t iAfter = GfxNodeIndex(a_pPipeline, a_pAfter);
    if ((a_pBefore && iBefore < 0) || (a_pAfter && iAfter < 0))
        return nullptr;
    // The debug node takes every cluster its neighbours use.
    GfxNodeDefinition* pDefinition = GfxDefinitionCopy(a_pDefinition, nullptr, nullptr, nullptr);
    if (!pDefinition)
        return nullptr;
    for (GfxPipelineNode* pNeighbour : {a_pBefore, a_pAfter})
    {
        if (!pNeighbour)
            continue;
        for (std::int32_t c = 0; c < pNeighbour->m_pDefinition->m_iClusterCount; ++c)
        {
            GfxClusterDefinition* pCluster = pNeighbour->m_pDefinition->m_pClusters[c].m_pCluster;
            // Clusters already listed are skipped, as compiling refuses duplicates. Once the list
            // is full the remaining clusters are left out and do not cause an error.
            if (GfxOwnClusterIndex(pDefinition, pCluster) >= 0 || pDefinition->m_iClusterCount >= GfxNodeMaxClusters)
                continue;
            // Growing adds one cluster at a time by copying again, and the previous copy is freed
            // in each round because no node names it yet.
            GfxNodeDefinition* pGrown = GfxDefinitionCopy(pDefinition, pCluster, nullptr, nullptr);
            GfxFree(pDefinition);
            if (!pGrown)
                return nullptr;
            pDefinition = pGrown;
        }
    }
    const std::int32_t k = GfxPipelineAppendNode(a_pPipeline, pDefinition);
    if (k < 0)
    {
        GfxFree(pDefinition);
        return nullptr;
    }
    if (iBefore >= 0)
    {
        GfxPipelineNode& rBefore = a_pPipeline->m_pNodes[iBefore];
        bool bLinked = false;
        // With a node after it, every output that led there is turned to the new node. With none,
        // the first unconnected output is taken and the search ends.
        for (std::int32_t o = 0; o < rBefore.m_iOutputCount; ++o)
            if (rBefore.m_piOutputs[o] == iAfter || (iAfter < 0 && rBefore.m_piOutputs[o] < 0 && !bLinked))
            {
                rBefore.m_piOutputs[o] = k;
                bLinked = true;
                if (iAfter < 0)
                    break;
            }
    }
    else if (iAfter == a_pPipeline->m_iEntryNode)
        a_pPipeline->m_iEntryNode = k;
    // The new node leads on through its first output; its other outputs stay unconnected.
    if (iAfter >= 0 && a_pPipeline->m_pNodes[k].m_iOutputCount > 0)
        a_pPipeline->m_pNodes[k].m_piOutputs[0] = iAfter;
    return a_pPipeline;
}

// Removes a node by moving the later ones down a place. Pointers to later nodes then name their
// successors, and links into the removed node become unconnected.
ZoVararaze* GfxPipelineRemoveNode(GfxPipelineNode* a_pNode, ZoVararaze* a_pPipeline)
{
    if (!GfxPipelineNeedsLock(a_pPipeline))
        return nullptr;
    const std::int32_t iNode = GfxNodeIndex(a_pPipeline, a_pNode);
    if (iNode < 0)
        return nullptr;
    // Must come before the shift, while the index still names the node being removed.
    GfxDefinitionRelease(a_pPipeline, iNode);
    GfxFree(a_pNode->m_pInitData);
    const std::int32_t n = a_pPipeline->m_iNodeCount;
    for (std::int32_t i = iNode; i + 1 < n; ++i)
    {
        GfxPipelineNode& rTo = a_pPipeline->m_pNodes[i];
        const GfxPipelineNode& rFrom = a_pPipeline->m_pNodes[i + 1];
        std::int32_t* piOutputs = rTo.m_piOutputs;
        std::int32_t* piOrdering = rTo.m_piOrdering;
        // Contents move between arrays while each slot keeps its own array pointers; copying the
        // pointers would make two nodes share one array.
        std::memcpy(piOutputs, rFrom.m_piOutputs, sizeof(std::int32_t) * GfxNodeMaxOutputs);
        std::memcpy(piOrdering, rFrom.m_piOrdering, sizeof(std::int32_t) * 3);
        rTo = rFrom;
        rTo.m_piOutputs = piOutputs;
        rTo.m_piOrdering = piOrdering;
    }
    a_pPipeline->m_iNodeCount = n - 1;
    GfxPipelineNode& rLast = a_pPipeline->m_pNodes[n - 1];
    std::int32_t* piOutputs = rLast.m_piOutputs;
    std::int32_t* piOrdering = rLast.m_piOrdering;
    rLast = GfxPipelineNode{};
    rLast.m_piOutputs = piOutputs;
    rLast.m_piOrdering = piOrdering;
    for (std::int32_t i = 0; i < n - 1; ++i)
        for (std::int32_t o = 0; o < GfxNodeMaxOutputs; ++o)
        {
            std::int32_t& rOut = a_pPipeline->m_pNodes[i].m_piOutputs[o];
            // Renumbers the links. After removing node 1, a link to 1 becomes -1, a link to 3
            // becomes 2 and a link to 0 stays.
            if (rOut == iNode)
                rOut = -1;
            else if (rOut > iNode)
                --rOut;
        }
    // An entry behind the removed node moves down with it. An entry equal to the removed index
    // keeps its number, and GfxPipelineUnlock checks that it is still in range.
    if (a_pPipeline->m_iEntryNode > iNode)
        --a_pPipeline->m_iEntryNode;
    return a_pPipeline;
}

// Appends a node with the new definition, moves all links over to it and removes the old one.
// Replacing node 1 of 3 creates node 3, turns links to 1 into links to 3, and the removal then
// renumbers that to 2. The old node's init data is freed, not carried over.
ZoVararaze* GfxPipelineReplaceNodeDefinition(GfxPipelineNode* a_pNode, ZoVararaze* a_pPipeline,
                                             GfxNodeDefinition* a_pDefinition)
{
    if (!GfxPipelineNeedsLock(a_pPipeline) || !a_pDefinition)
        return nullptr;
    const std::int32_t iOld = GfxNodeIndex(a_pPipeline, a_pNode);
    if (iOld < 0)
        return nullptr;
    const std::int32_t k = GfxPipelineAppendNode(a_pPipeline, a_pDefinition);
    if (k < 0)
        return nullptr;
    // References are taken after the append, which may have moved the block.
    GfxPipelineNode& rOld = a_pPipeline->m_pNodes[iOld];
    GfxPipelineNode& rNew = a_pPipeline->m_pNodes[k];
    // Links are taken over by position, up to the smaller of the two output counts. Further
    // outputs of the new node stay unconnected.
    for (std::int32_t o = 0; o < rNew.m_iOutputCount && o < rOld.m_iOutputCount; ++o)
        rNew.m_piOutputs[o] = rOld.m_piOutputs[o];
    for (std::int32_t i = 0; i < a_pPipeline->m_iNodeCount; ++i)
        for (std::int32_t o = 0; o < a_pPipeline->m_pNodes[i].m_iOutputCount; ++o)
            if (a_pPipeline->m_pNodes[i].m_piOutputs[o] == iOld)
                a_pPipeline->m_pNodes[i].m_piOutputs[o] = k;
    if (a_pPipeline->m_iEntryNode == iOld)
        a_pPipeline->m_iEntryNode = k;
    return GfxPipelineRemoveNode(&rOld, a_pPipeline);
}

// Starts behind a_pStart, so passing the last result finds the next node of the same name. A null
// start searches from the beginning.
GfxPipelineNode* GfxPipelineFindNodeByName(ZoVararaze* a_pPipeline, const char* a_pName, GfxPipelineNode* a_pStart,
                                           std::int32_t* a_piIndex)
{
    if (!a_pPipeline || !a_pName)
        return nullptr;
    const std::int32_t iStart = a_pStart ? GfxNodeIndex(a_pPipeline, a_pStart) + 1 : 0;
    // A start node from elsewhere has index -1, which makes iStart 0, and the search is refused.
    if (a_pStart && iStart <= 0)
        return nullptr;
    for (std::int32_t i = iStart; i < a_pPipeline->m_iNodeCount; ++i)
    {
        const char* pName = a_pPipeline->m_pNodes[i].m_pDefinition ? a_pPipeline->m_pNodes[i].m_pDefinition->m_pName : nullptr;
        if (pName && g_pGfxEngine->m_oStrings.m_pfnStrcmp(pName, a_pName) == 0)
        {
            if (a_piIndex)
                *a_piIndex = i;
            return &a_pPipeline->m_pNodes[i];
        }
    }
    return nullptr;
}

// Null for an index out of range, including the -1 of an unconnected output.
GfxPipelineNode* GfxPipelineGetNode(ZoVararaze* a_pPipeline, std::int32_t a_iIndex)
{
    if (!a_pPipeline || a_iIndex < 0 || a_iIndex >= a_pPipeline->m_iNodeCount)
        return nullptr;
    return &a_pPipeline->m_pNodes[a_iIndex];
}

GfxPipelineNode* GfxPipelineGetEntryNode(ZoVararaze* a_pPipeline)
{
    if (!GfxPipelineNeedsLock(a_pPipeline))
        return nullptr;
    return GfxPipelineGetNode(a_pPipeline, a_pPipeline->m_iEntryNode);
}

ZoVararaze* GfxPipelineSetEntryNode(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode)
{
    if (!GfxPipelineNeedsLock(a_pPipeline))
        return nullptr;
    const std::int32_t i = GfxNodeIndex(a_pPipeline, a_pNode);
    if (i < 0)
        return nullptr;
    a_pPipeline->m_iEntryNode = i;
    return a_pPipeline;
}

ZoVararaze* GfxPipelineIsLocked(ZoVararaze* a_pPipeline)
{
    return a_pPipeline && a_pPipeline->m_iLocked ? a_pPipeline : nullptr;
}

// Gives the address of a link value for use with GfxPipelineNodeConnect and
// GfxPipelineNodeDisconnect. It points into the node block, so it is good only until the block
// grows or the nodes are renumbered.
std::int32_t* GfxPipelineNodeGetOutput(GfxPipelineNode* a_pNode, std::int32_t a_iIndex)
{
    if (!a_pNode || a_iIndex < 0 || a_iIndex >= a_pNode->m_iOutputCount)
        return nullptr;
    return &a_pNode->m_piOutputs[a_iIndex];
}

std::int32_t* GfxPipelineNodeFindOutputByName(GfxPipelineNode* a_pNode, const char* a_pName)
{
    if (!a_pNode || !a_pName)
        return nullptr;
    for (std::int32_t o = 0; o < a_pNode->m_iOutputCount; ++o)
    {
        const char* pName = a_pNode->m_pDefinition->m_pOutputs[o].m_pName;
        if (pName && g_pGfxEngine->m_oStrings.m_pfnStrcmp(pName, a_pName) == 0)
            return &a_pNode->m_piOutputs[o];
    }
    return nullptr;
}

// Links an output to a node of this pipeline. An output that is already connected is refused, so
// it has to be disconnected first. Cycles are not looked for here; they show up when the pipeline
// is unlocked.
ZoVararaze* GfxPipelineNodeConnect(std::int32_t* a_piOutput, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode)
{
    if (!GfxPipelineNeedsLock(a_pPipeline) || !a_piOutput)
        return nullptr;
    const std::int32_t i = GfxNodeIndex(a_pPipeline, a_pNode);
    if (i < 0 || *a_piOutput != -1)
        return nullptr;
    *a_piOutput = i;
    return a_pPipeline;
}

// The caller names the node it expects at the other end, and the link is cut only if it really
// leads there.
ZoVararaze* GfxPipelineNodeDisconnect(std::int32_t* a_piOutput, ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode)
{
    if (!GfxPipelineNeedsLock(a_pPipeline) || !a_piOutput)
        return nullptr;
    const std::int32_t i = GfxNodeIndex(a_pPipeline, a_pNode);
    if (i < 0 || *a_piOutput != i)
        return nullptr;
    *a_piOutput = -1;
    return a_pPipeline;
}

// Calls back for each connected output, so a node reached by two outputs is reported twice. A null
// result from the callback ends the walk early; the pipeline is returned either way.
ZoVararaze* GfxPipelineNodeForAllConnected(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode,
                                           GfxPipelineNode* (*a_pfnCallback)(GfxPipelineNode*, GfxPipelineNode*, void*),
                                           void* a_pData)
{
    if (!a_pPipeline || !a_pNode || !a_pfnCallback)
        return nullptr;
    for (std::int32_t o = 0; o < a_pNode->m_iOutputCount; ++o)
    {
        GfxPipelineNode* pSuccessor = GfxPipelineGetNode(a_pPipeline, a_pNode->m_piOutputs[o]);
        if (pSuccessor && !a_pfnCallback(a_pNode, pSuccessor, a_pData))
            break;
    }
    return a_pPipeline;
}

// Gives the node an editable copy of its definition, with a_pCluster added when it is not null.
// Asking for a cluster the definition already lists returns null and changes nothing.
GfxNodeDefinition* GfxPipelineNodeCloneDefinition(GfxPipelineNode* a_pNode, GfxClusterDefinition* a_pCluster)
{
    if (!a_pNode || !a_pNode->m_pDefinition)
        return nullptr;
    GfxNodeDefinition* pOld = a_pNode->m_pDefinition;
    if (a_pCluster && GfxOwnClusterIndex(pOld, a_pCluster) >= 0)
        return nullptr;
    if (a_pCluster && pOld->m_iClusterCount >= GfxNodeMaxClusters)
    {
        GfxErrorSetCoreLocal(GfxErrPipelineTooManyClusters);
        return nullptr;
    }
    GfxNodeDefinition* pCopy = GfxDefinitionCopy(pOld, a_pCluster, nullptr, nullptr);
    if (!pCopy)
        return nullptr;
    a_pNode->m_pDefinition = pCopy;
    // The node no longer names the old copy; one no compiled node uses goes.
    if (pOld->m_iEditable && pOld->m_iUseCount == 0)
        GfxFree(pOld);
    return pCopy;
}

GfxPipelineNode* GfxPipelineNodeRequestCluster(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode,
                                               GfxClusterDefinition* a_pCluster)
{
    if (!a_pPipeline || !a_pNode || !a_pCluster)
        return nullptr;
    return GfxPipelineNodeCloneDefinition(a_pNode, a_pCluster) ? a_pNode : nullptr;
}

// The new cluster takes over the position, requirement and flags of the old one. If the definition
// already lists the new cluster, the clash is reported as a duplicate when the pipeline is
// unlocked.
ZoVararaze* GfxPipelineNodeReplaceCluster(ZoVararaze* a_pPipeline, GfxPipelineNode* a_pNode, GfxClusterDefinition* a_pOld,
                                          GfxClusterDefinition* a_pNew)
{
    if (!GfxPipelineNeedsLock(a_pPipeline) || !a_pNode || !a_pNode->m_pDefinition)
        return nullptr;
    GfxNodeDefinition* pOld = a_pNode->m_pDefinition;
    if (GfxOwnClusterIndex(pOld, a_pOld) < 0)
        return nullptr;
    GfxNodeDefinition* pCopy = GfxDefinitionCopy(pOld, nullptr, a_pOld, a_pNew);
    if (!pCopy)
        return nullptr;
    a_pNode->m_pDefinition = pCopy;
    // The node has already been switched to the copy, so a search over all nodes finds only other
    // users of the old definition.
    if (pOld->m_iEditable && pOld->m_iUseCount == 0 && !GfxDefinitionInUse(a_pPipeline, pOld, -1))
        GfxFree(pOld);
    return a_pPipeline;
}

// Returns the buffer for the caller to fill. It is owned by the node and freed when the node or
// its pipeline goes.
void* GfxPipelineNodeSetInitData(GfxPipelineNode* a_pNode, std::int32_t a_iSize)
{
    if (!a_pNode || a_iSize <= 0)
        return nullptr;
    // The new buffer is obtained first, so a failure leaves the old data in place.
    void* pData = GfxMalloc(std::size_t(a_iSize), GfxPipelineHint);
    if (!pData)
        return nullptr;
    GfxFree(a_pNode->m_pInitData);
    a_pNode->m_pInitData = pData;
    a_pNode->m_iInitDataSize = a_iSize;
    return pData;
}

// Returns -1 without a node, 0 when the definition takes no messages, and otherwise the handler's
// own result.
std::int32_t GfxPipelineNodeSendMessage(GfxPipelineNode* a_pNode, std::uint32_t a_uMessage, std::uint32_t a_uInteger,
                                        void* a_pPointer)
{
    if (!a_pNode)
        return -1;
    if (!a_pNode->m_pDefinition || !a_pNode->m_pDefinition->m_pfnConfigMessage)
        return 0;
    return a_pNode->m_pDefinition->m_pfnConfigMessage(a_pNode, a_uMessage, a_uInteger, a_pPointer);
}

// --- Clusters and packets --------------------------------------------------------

GfxPacketCluster* GfxClusterInitialize(GfxPacketCluster* a_pCluster, std::uint32_t a_uCount, std::uint16_t a_uStride)
{
    if (!a_pCluster)
        return nullptr;
    void* pData = GfxPipelineHeapAlloc(std::size_t(a_uCount) * a_uStride);
    // A zero count or stride asks for no memory, and the cluster becomes valid with a null data
    // pointer.
    if (!pData && a_uCount && a_uStride)
        return nullptr;
    a_pCluster->m_uFlags = GfxClusterValid;
    a_pCluster->m_uStride = a_uStride;
    a_pCluster->m_pData = pData;
    a_pCluster->m_pCurrent = pData;
    a_pCluster->m_uAllocated = a_uCount;
    a_pCluster->m_uUsed = 0;
    return a_pCluster;
}

// Changes the number of elements and moves the current pointer back to the start. External data is
// refused, because the heap does not own it. A size of zero fails and leaves the cluster as it
// was.
GfxPacketCluster* GfxClusterResize(GfxPacketCluster* a_pCluster, std::uint32_t a_uCount)
{
    if (!a_pCluster || (a_pCluster->m_uFlags & GfxClusterExternal))
        return nullptr;
    void* pData = a_pCluster->m_pData ? GfxPipelineHeapResize(a_pCluster->m_pData, std::size_t(a_uCount) * a_pCluster->m_uStride)
                                      : GfxPipelineHeapAlloc(std::size_t(a_uCount) * a_pCluster->m_uStride);
    if (!pData)
        return nullptr;
    a_pCluster->m_pData = pData;
    a_pCluster->m_pCurrent = pData;
    a_pCluster->m_uAllocated = a_uCount;
    // Shrinking cuts the used count: 100 used elements resized to 60 leave 60, while growing to
    // 200 leaves 100.
    a_pCluster->m_uUsed = std::min(a_pCluster->m_uUsed, a_uCount);
    return a_pCluster;
}

// Attaches a filled buffer, so all elements count as used. Unless the cluster is marked external,
// destroying it hands the pointer to the pipeline heap.
GfxPacketCluster* GfxClusterSetData(GfxPacketCluster* a_pCluster, void* a_pData, std::uint16_t a_uStride,
                                    std::uint32_t a_uCount)
{
    if (!a_pCluster)
        return nullptr;
    a_pCluster->m_uFlags = std::uint16_t(a_pCluster->m_uFlags | GfxClusterValid);
    a_pCluster->m_uStride = a_uStride;
    a_pCluster->m_pData = a_pData;
    a_pCluster->m_pCurrent = a_pData;
    a_pCluster->m_uAllocated = a_uCount;
    a_pCluster->m_uUsed = a_uCount;
    return a_pCluster;
}

// The external mark means the buffer belongs to someone else: it is not resized or freed here, and
// GfxClusterLockWrite copies it before writing.
GfxPacketCluster* GfxClusterSetExternalData(GfxPacketCluster* a_pCluster, void* a_pData, std::uint16_t a_uStride,
                                            std::uint32_t a_uCount)
{
    if (!GfxClusterSetData(a_pCluster, a_pData, a_uStride, a_uCount))
        return nullptr;
    a_pCluster->m_uFlags = std::uint16_t(a_pCluster->m_uFlags | GfxClusterExternal);
    return a_pCluster;
}

// Changes how the data is read; the bytes themselves are not rearranged.
GfxPacketCluster* GfxClusterSetStride(GfxPacketCluster* a_pCluster, std::uint16_t a_uStride)
{
    if (!a_pCluster)
        return nullptr;
    a_pCluster->m_uStride = a_uStride;
    return a_pCluster;
}

// Empties a cluster but keeps its definition and attributes, so the slot can be filled again for
// the same use.
GfxPacketCluster* GfxClusterDestroyData(GfxPacketCluster* a_pCluster)
{
    if (!a_pCluster)
        return nullptr;
    if ((a_pCluster->m_uFlags & GfxClusterValid) && !(a_pCluster->m_uFlags & GfxClusterExternal))
        GfxPipelineHeapFree(a_pCluster->m_pData);
    GfxClusterDefinition* pCluster = a_pCluster->m_pCluster;
    const std::uint32_t uAttributes = a_pCluster->m_uAttributes;
    *a_pCluster = GfxPacketCluster{};
    a_pCluster->m_pCluster = pCluster;
    a_pCluster->m_uAttributes = uAttributes;
    return a_pCluster;
}

// Prepares a packet's cluster for writing. Foreign data is first replaced by a private copy, so
// the owner's buffer does not change.
GfxPacketCluster* GfxClusterLockWrite(GfxPacket* a_pPacket, std::int32_t a_iSlot)
{
    if (!a_pPacket || a_iSlot < 0 || a_iSlot >= a_pPacket->m_iClusterCount)
        return nullptr;
    GfxPacketCluster& rCluster = a_pPacket->m_pClusters[a_iSlot];
    if (rCluster.m_uFlags & GfxClusterExternal)
    {
        // Copies the allocated size, not just the used elements, as a writer may go on to fill the
        // rest.
        const std::size_t uBytes = std::size_t(rCluster.m_uAllocated) * rCluster.m_uStride;
        void* pCopy = GfxPipelineHeapAlloc(uBytes);
        if (!pCopy && uBytes)
            return nullptr;
        if (uBytes)
            std::memcpy(pCopy, rCluster.m_pData, uBytes);
        rCluster.m_pData = pCopy;
        rCluster.m_pCurrent = pCopy;
        // The copy comes from the pipeline heap, so the mark has to go or nobody would free it.
        rCluster.m_uFlags = std::uint16_t(rCluster.m_uFlags & ~GfxClusterExternal);
    }
    rCluster.m_uFlags = std::uint16_t(rCluster.m_uFlags | GfxClusterLocked);
    return &rCluster;
}

GfxPacketCluster* GfxClusterSetAttributes(GfxPacketCluster* a_pCluster, std::uint32_t a_uAttributes)
{
    if (!a_pCluster)
        return nullptr;
    a_pCluster->m_uAttributes = a_uAttributes;
    return a_pCluster;
}

// Null gives all bits set, the same value the compiled tables use for a slot that is not carried.
std::uint32_t GfxClusterGetAttributes(const GfxPacketCluster* a_pCluster)
{
    return a_pCluster ? a_pCluster->m_uAttributes : ~0u;
}

// Clears every slot completely, definition and attributes included, unlike GfxClusterDestroyData.
GfxPacket* GfxPacketDestroyClusters(GfxPacket* a_pPacket)
{
    if (!a_pPacket)
        return nullptr;
    for (std::int32_t i = 0; i < a_pPacket->m_iClusterCount; ++i)
    {
        GfxPacketCluster& rCluster = a_pPacket->m_pClusters[i];
        if ((rCluster.m_uFlags & GfxClusterValid) && !(rCluster.m_uFlags & GfxClusterExternal))
            GfxPipelineHeapFree(rCluster.m_pData);
        rCluster = GfxPacketCluster{};
    }
    return a_pPacket;
}

// Translates a position in the node's definition into the packet's cluster. With a slot map of 2,
// -1, 0, index 0 gives slot 2 and index 1 gives null. The map has one entry for each cluster of
// the definition, so the index must stay below that count.
GfxPacketCluster* GfxPacketGetCluster(const std::int32_t* a_piSlotMap, GfxPacket* a_pPacket, std::int32_t a_iClusterIndex)
{
    if (!a_piSlotMap || !a_pPacket || a_iClusterIndex < 0 || a_iClusterIndex >= GfxNodeMaxClusters)
        return nullptr;
    const std::int32_t iSlot = a_piSlotMap[a_iClusterIndex];
    if (iSlot < 0 || iSlot >= a_pPacket->m_iClusterCount)
        return nullptr;
    return &a_pPacket->m_pClusters[iSlot];
}

// Hands a packet to the next node by destroying the data in slots that do not appear in that
// node's slot map. Nothing is moved.
GfxPacket* GfxPacketPassOn(GfxPacket* a_pPacket, const GfxPipelineNode* a_pFrom, const GfxPipelineNode* a_pTo)
{
    if (!a_pPacket || !a_pFrom || !a_pTo || !a_pTo->m_piSlotMap)
        return nullptr;
    (void)a_pFrom; // a cluster keeps its slot across an output (one group)
    std::uint64_t uHeld = 0;
    // Builds a mask of the slots in the map: slots 0 and 3 give binary 1001, so valid data in
    // slots 1 and 2 is destroyed.
    for (std::int32_t c = 0; c < a_pTo->m_pDefinition->m_iClusterCount; ++c)
        if (a_pTo->m_piSlotMap[c] >= 0)
            uHeld |= std::uint64_t(1) << a_pTo->m_piSlotMap[c];
    for (std::int32_t k = 0; k < a_pPacket->m_iClusterCount && k < 64; ++k)
        if (!(uHeld >> k & 1u) && (a_pPacket->m_pClusters[k].m_uFlags & GfxClusterValid))
            GfxClusterDestroyData(&a_pPacket->m_pClusters[k]);
    return a_pPacket;
}

// --- Heap -------------------------------------------------------------------------

void* GfxPipelineHeapAlloc(std::size_t a_uSize)
{
    if (!s_pGfxHeapRecords || a_uSize == 0)
        return nullptr;
    auto* pRecord = static_cast<SGfxHeapRecord*>(GfxFreeListAlloc(s_pGfxHeapRecords, GfxPipelineHint));
    if (!pRecord)
        return nullptr;
    pRecord->m_pBlock = GfxMalloc(a_uSize, GfxPipelineBlockHint);
    if (!pRecord->m_pBlock)
    {
        // Gives the record back, so that no entry in the list stands for a missing block.
        GfxFreeListFree(s_pGfxHeapRecords, pRecord);
        return nullptr;
    }
    // New records go in at the front, so a recently made block is found quickly.
    pRecord->m_oLink.m_pNext = s_oGfxHeapBlocks.m_pNext;
    pRecord->m_oLink.m_pPrev = &s_oGfxHeapBlocks;
    s_oGfxHeapBlocks.m_pNext->m_pPrev = &pRecord->m_oLink;
    s_oGfxHeapBlocks.m_pNext = &pRecord->m_oLink;
    return pRecord->m_pBlock;
}

// Resizes a block this heap handed out and refuses any other pointer. The record stays in the list
// and just learns the new address; on failure it still names the old block.
void* GfxPipelineHeapResize(void* a_pBlock, std::size_t a_uSize)
{
    SGfxHeapRecord* pRecord = GfxHeapFind(a_pBlock);
    if (!pRecord || a_uSize == 0)
        return nullptr;
    void* pBlock = GfxRealloc(a_pBlock, a_uSize, GfxPipelineBlockHint);
    if (!pBlock)
        return nullptr;
    pRecord->m_pBlock = pBlock;
    return pBlock;
}

// Pointers the heap does not know, null among them, are ignored.
void GfxPipelineHeapFree(void* a_pBlock)
{
    SGfxHeapRecord* pRecord = a_pBlock ? GfxHeapFind(a_pBlock) : nullptr;
    if (!pRecord)
        return;
    pRecord->m_oLink.m_pPrev->m_pNext = pRecord->m_oLink.m_pNext;
    pRecord->m_oLink.m_pNext->m_pPrev = pRecord->m_oLink.m_pPrev;
    GfxFree(pRecord->m_pBlock);
    GfxFreeListFree(s_pGfxHeapRecords, pRecord);
}

// --- Module -----------------------------------------------------------------------

void GfxPipelineModuleSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_uGfxPipelinesPerBlock = a_uEntriesPerBlock;
    s_uGfxPipelinePrealloc = a_uPrealloc;
}

// Sets up the heap records, the pipeline pool and the defaults. The module can be open once at a
// time, as its state is shared; a second open gives null. On failure nothing stays allocated.
void* GfxPipelineModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    if (s_iGfxPipelineOpenCount > 0)
        return nullptr;
    s_pGfxHeapRecords = GfxFreeListCreate(sizeof(SGfxHeapRecord), 100, 8, 0, nullptr, GfxPipelineHint);
    if (!s_pGfxHeapRecords)
        return nullptr;
    s_oGfxHeapBlocks = GfxLink{&s_oGfxHeapBlocks, &s_oGfxHeapBlocks};
    auto* pModule = GfxEngineSlot<GfxPipelineModule>(a_iOffset);
    *pModule = GfxPipelineModule{};
    pModule->m_pPipelines =
        GfxFreeListCreate(sizeof(ZoVararaze), s_uGfxPipelinesPerBlock, 8, s_uGfxPipelinePrealloc, nullptr, GfxPipelineListHint);
    if (!pModule->m_pPipelines)
    {
        GfxFreeListDestroy(s_pGfxHeapRecords);
        s_pGfxHeapRecords = nullptr;
        return nullptr;
    }
    pModule->m_iNodeLimit = 64;
    // Offset and count are set once both pools exist, because from then on GfxPipelineModuleGet
    // hands the module out.
    s_iGfxPipelineOffset = a_iOffset;
    ++s_iGfxPipelineOpenCount;
    GfxRenderStateFillDefault(pModule->m_auDefaultRenderState);
    return a_pInstance;
}

// Pipelines must be destroyed before this, since their storage goes with the pool.
void* GfxPipelineModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxPipelineModule>(a_iOffset);
    GfxFreeListDestroy(pModule->m_pPipelines);
    pModule->m_pPipelines = nullptr;
    // Each call unlinks the first block, so the loop ends with an empty list. It has to run before
    // the record pool is destroyed, because the list lives in that pool.
    while (s_oGfxHeapBlocks.m_pNext != &s_oGfxHeapBlocks)
        GfxPipelineHeapFree(reinterpret_cast<SGfxHeapRecord*>(s_oGfxHeapBlocks.m_pNext)->m_pBlock);
    GfxFreeListDestroy(s_pGfxHeapRecords);
    s_pGfxHeapRecords = nullptr;
    --s_iGfxPipelineOpenCount;
    return a_pInstance;
}
