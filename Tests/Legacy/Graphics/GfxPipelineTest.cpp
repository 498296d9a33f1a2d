/*
 * Tests the pipeline compiler, packet clusters, immediate 3D batches and render state records.
 * Pipeline tests lock a pipeline, add nodes built from SPipeTestDefinition, wire their outputs by
 * node index and unlock, which compiles the graph into ordered nodes and cluster slots. Locking
 * again undoes the compile so that the graph can be edited. The fixture starts an engine for its
 * tests, while the last test runs without one. Errors are read with GfxTakeError, which also
 * clears them, so tests often call it beforehand to drop leftovers.
 */
#include "GfxTestEngine.h"

#include "Legacy/Graphics/Core/GfxIm3D.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A synthetic node definition: clusters of interest with their requirements
// and one flag row per output.
struct SPipeTestDefinition
{
    // The definition below points into these vectors, so they must stay alive and unchanged in
    // size while a pipeline uses it. A copy of the struct would still point into the vectors of
    // its source.
    std::vector<GfxClusterRef> m_vClusters;
    std::vector<std::uint32_t> m_vRequirements;
    std::vector<std::vector<std::uint32_t>> m_vFlags;
    std::vector<GfxNodeOutput> m_vOutputs;
    GfxNodeDefinition m_oDefinition{};

    SPipeTestDefinition(const char* a_pName, std::vector<std::pair<GfxClusterDefinition*, std::uint32_t>> a_vClusters,
                        std::vector<std::vector<std::uint32_t>> a_vFlags, std::uint32_t a_uAllOther = GfxOutputPass)
        : m_vFlags(std::move(a_vFlags))
    {
        // Both vectors are filled completely before their data pointers are taken further down,
        // since a later push_back could move the storage.
        for (auto& [pCluster, uRequirement] : a_vClusters)
        {
            m_vClusters.push_back({pCluster, 0x10u + std::uint32_t(m_vClusters.size()), 0});
            m_vRequirements.push_back(uRequirement);
        }
        // An output row has one flag per listed cluster, in the same order. An empty row still
        // makes an output, so {{}} means one output and {} means none. a_uAllOther applies to
        // clusters that the node does not list.
        for (auto& vRow : m_vFlags)
            m_vOutputs.push_back({"out", vRow.data(), a_uAllOther});
        m_oDefinition.m_pName = a_pName;
        m_oDefinition.m_iClusterCount = std::int32_t(m_vClusters.size());
        m_oDefinition.m_pClusters = m_vClusters.data();
        m_oDefinition.m_puInputRequirements = m_vRequirements.data();
        m_oDefinition.m_iOutputCount = std::int32_t(m_vOutputs.size());
        m_oDefinition.m_pOutputs = m_vOutputs.data();
    }
    GfxNodeDefinition* Get() { return &m_oDefinition; }
};

// The clusters come from one array, so a higher index also means a higher address. The check on
// sorted pipeline inputs relies on that.
GfxClusterDefinition* PipeTestCluster(int a_i)
{
    return &g_aGfxClusterDefinitions[a_i];
}

struct GfxPipelineTest : ::testing::Test
{
    GfxStartedEngine m_oEngine;
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can take
    // a started engine for granted.
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};
} // namespace

TEST_F(GfxPipelineTest, EmptyPipelinesCompileCloneAndRefuseMisuse)
{
    ZoVararaze* pPipeline = GfxPipelineCreate();
    ASSERT_NE(pPipeline, nullptr);
    EXPECT_EQ(pPipeline->m_iLocked, 0);
    EXPECT_EQ(GfxPipelineUnlock(pPipeline), nullptr); // not locked
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrPipelineNotLocked);
    ASSERT_EQ(GfxPipelineLock(pPipeline), pPipeline);
    // The query answers with the pipeline itself and not with a flag.
    EXPECT_EQ(GfxPipelineIsLocked(pPipeline), pPipeline);
    pPipeline->m_uPluginId = 0x116;
    pPipeline->m_uPluginData = 7;
    EXPECT_EQ(GfxPipelineClone(pPipeline), nullptr); // a locked source
    // Unlocking compiles even an empty pipeline: no nodes and no slots is a valid result.
    ASSERT_EQ(GfxPipelineUnlock(pPipeline), pPipeline);
    EXPECT_EQ(pPipeline->m_iLocked, 0);
    EXPECT_EQ(pPipeline->m_iNodeCount, 0);
    EXPECT_EQ(pPipeline->m_iPacketClusterCount, 0);
    // Once unlocked, the same source can be cloned, and the plugin id and data set under the lock
    // come along.
    ZoVararaze* pClone = GfxPipelineClone(pPipeline);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->m_uPluginId, 0x116u);
    EXPECT_EQ(pClone->m_uPluginData, 7u);
    EXPECT_EQ(pClone->m_iNodeCount, 0);
    EXPECT_EQ(GfxPipelineUnlock(nullptr), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_NULLP);
    GfxPipelineDestroy(pClone);
    GfxPipelineDestroy(pPipeline);
    GfxPipelineDestroy(nullptr);
}

TEST_F(GfxPipelineTest, NodeLimitAndRemovalRenumbering)
{
    SPipeTestDefinition oPlain("plain", {}, {{}, {}});
    ZoVararaze* pPipeline = GfxPipelineCreate();
    ASSERT_TRUE(GfxPipelineLock(pPipeline));
    // The node limit is 64, so these adds succeed and the one after the loop is refused.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oPlain.Get(), nullptr)) << i;
    // Any older error is dropped here, so the code checked below comes from the refused add.
    GfxTakeError();
    EXPECT_EQ(GfxPipelineAddNodes(pPipeline, nullptr, oPlain.Get(), nullptr), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrPipelineTooManyNodes);
    GfxPipelineDestroy(pPipeline);

    // Node 0 feeds 1 and 2, node 1 feeds 2; removing node 0 renumbers them 0 and 1.
    pPipeline = GfxPipelineCreate();
    ASSERT_TRUE(GfxPipelineLock(pPipeline));
    std::int32_t iFirst = -1;
    // The null pointer ends the argument list. Definitions passed in one call are chained through
    // output 0, giving 0 -> 1 -> 2, and iFirst receives the index of the first new node.
    ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, &iFirst, oPlain.Get(), oPlain.Get(), oPlain.Get(), nullptr));
    EXPECT_EQ(iFirst, 0);
    GfxPipelineNode* pNode0 = GfxPipelineGetNode(pPipeline, 0);
    // Output 0 of node 0 already leads to node 1, so the extra link to node 2 uses output 1.
    ASSERT_TRUE(GfxPipelineNodeConnect(GfxPipelineNodeGetOutput(pNode0, 1), pPipeline, GfxPipelineGetNode(pPipeline, 2)));
    EXPECT_EQ(pNode0->m_piOutputs[0], 1);
    EXPECT_EQ(GfxPipelineGetNode(pPipeline, 1)->m_piOutputs[0], 2);
    ASSERT_TRUE(GfxPipelineRemoveNode(pNode0, pPipeline));
    ASSERT_EQ(pPipeline->m_iNodeCount, 2);
    // The old node 1 is now node 0, and its link to old node 2 has become 1. Nodes are fetched
    // again by index because the removal shifts them, so pNode0 must not be used any more.
    EXPECT_EQ(GfxPipelineGetNode(pPipeline, 0)->m_piOutputs[0], 1);
    EXPECT_EQ(GfxPipelineGetNode(pPipeline, 0)->m_piOutputs[1], -1);
    EXPECT_EQ(GfxPipelineGetNode(pPipeline, 1)->m_piOutputs[0], -1);
    GfxPipelineDestroy(pPipeline);
}

TEST_F(GfxPipelineTest, CompileOrdersNodesAndGroupsClustersIntoSlots)
{
    GfxClusterDefinition* pX = PipeTestCluster(0);
    GfxClusterDefinition* pY = PipeTestCluster(4);
    GfxClusterDefinition* pZ = PipeTestCluster(8);
    // Entry takes X (required) and Z (optional) and passes both on; it delivers Y.
    SPipeTestDefinition oEntry("entry", {{pX, GfxClusterRequired}, {pZ, GfxClusterOptional}, {pY, GfxClusterIgnored}},
                               {{GfxOutputPass, GfxOutputPass, GfxOutputDeliver}});
    // Middle needs X and Y; drops X on its way out.
    SPipeTestDefinition oMiddle("middle", {{pX, GfxClusterRequired}, {pY, GfxClusterRequired}},
                                {{GfxOutputDrop, GfxOutputPass}});
    // Last needs Y.
    SPipeTestDefinition oLast("last", {{pY, GfxClusterRequired}}, {});
    ZoVararaze* pPipeline = GfxPipelineCreate();
    ASSERT_TRUE(GfxPipelineLock(pPipeline));
    // Added in the order last, middle, entry, and wired entry -> middle -> last.
    ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oLast.Get(), nullptr));
    ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oMiddle.Get(), nullptr));
    ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oEntry.Get(), nullptr));
    GfxPipelineNode* pLast = GfxPipelineGetNode(pPipeline, 0);
    GfxPipelineNode* pMiddle = GfxPipelineGetNode(pPipeline, 1);
    GfxPipelineNode* pEntry = GfxPipelineGetNode(pPipeline, 2);
    ASSERT_TRUE(GfxPipelineNodeConnect(GfxPipelineNodeGetOutput(pEntry, 0), pPipeline, pMiddle));
    ASSERT_TRUE(GfxPipelineNodeConnect(GfxPipelineNodeGetOutput(pMiddle, 0), pPipeline, pLast));
    // The entry was added last and has index 2, so it must be named explicitly before the compile.
    ASSERT_TRUE(GfxPipelineSetEntryNode(pPipeline, pEntry));
    ASSERT_EQ(GfxPipelineUnlock(pPipeline), pPipeline) << GfxTakeError().m_uCode;
    // Renumbered in order: entry, middle, last.
    std::int32_t iIndex = -1;
    // Unlocking reorders the node array, so pointers taken before it no longer stand for the same
    // nodes. From here on nodes are looked up by name or by their new index.
    EXPECT_TRUE(GfxPipelineFindNodeByName(pPipeline, "entry", nullptr, &iIndex));
    EXPECT_EQ(iIndex, 0);
    EXPECT_TRUE(GfxPipelineFindNodeByName(pPipeline, "last", nullptr, &iIndex));
    EXPECT_EQ(iIndex, 2);
    const GfxPipelineNode& rEntry = pPipeline->m_pNodes[0];
    const GfxPipelineNode& rMiddle = pPipeline->m_pNodes[1];
    const GfxPipelineNode& rLast = pPipeline->m_pNodes[2];
    // X crosses entry -> middle (one slot), Y crosses middle -> last; Z is
    // held by the entry only; Y is delivered by the entry, not held there.
    const std::int32_t iX = rEntry.m_piSlotMap[0];
    EXPECT_GE(iX, 0);
    EXPECT_EQ(rMiddle.m_piSlotMap[0], iX);
    EXPECT_EQ(rEntry.m_piSlotMap[2], -1);
    EXPECT_EQ(rMiddle.m_piSlotMap[1], rLast.m_piSlotMap[0]);
    EXPECT_NE(rMiddle.m_piSlotMap[1], iX);
    EXPECT_GE(rEntry.m_piSlotMap[1], 0);
    EXPECT_NE(rEntry.m_piSlotMap[1], iX);
    // Three clusters fit in two slots. Z is needed only in the entry and Y only after it, so the
    // two can share the slot that X does not use.
    EXPECT_EQ(pPipeline->m_iPacketClusterCount, 2);
    // The inputs: X and Z, sorted by address.
    ASSERT_EQ(pPipeline->m_iInputCount, 2);
    EXPECT_EQ(pPipeline->m_pInputs[0].m_pCluster, pX);
    EXPECT_EQ(pPipeline->m_pInputs[0].m_uRequirement, GfxClusterRequired);
    EXPECT_EQ(pPipeline->m_pInputs[1].m_pCluster, pZ);
    EXPECT_EQ(pPipeline->m_pInputs[1].m_uRequirement, GfxClusterOptional);
    // A clone compiles to the same slots.
    ZoVararaze* pClone = GfxPipelineClone(pPipeline);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->m_iPacketClusterCount, 2);
    EXPECT_EQ(pClone->m_pNodes[1].m_piSlotMap[0], iX);
    GfxPipelineDestroy(pClone);
    GfxPipelineDestroy(pPipeline);
}

TEST_F(GfxPipelineTest, CompileFailuresRecordTheirCodesAndKeepThePipelineLocked)
{
    GfxClusterDefinition* pX = PipeTestCluster(1);
    SPipeTestDefinition oPlain("plain", {}, {{}});
    // The dropper lists no clusters, but its setting for all others is drop, so X cannot reach the
    // node behind it. With pass, X would simply become an input of the pipeline.
    SPipeTestDefinition oDropper("dropper", {}, {{}}, GfxOutputDrop);
    SPipeTestDefinition oNeedsX("needs", {{pX, GfxClusterRequired}}, {});
    SPipeTestDefinition oTwice("twice", {{pX, GfxClusterRequired}, {pX, GfxClusterOptional}}, {});
    SPipeTestDefinition oNull("null", {{nullptr, GfxClusterRequired}}, {});
    struct SCase
    {
        const char* m_pName;
        std::vector<GfxNodeDefinition*> m_vChain;
        std::int32_t m_iBackFrom; // the last node's output 0 leads back here (-1: none)
        bool m_bLoose; // a node without an input
        std::int32_t m_iEntry;
        std::uint32_t m_uCode;
    };
    // A back link of 1 in a chain of three gives 0 -> 1 -> 2 -> 1, a loop that leaves the entry
    // out. In a chain of two, a back link of 0 gives 0 -> 1 -> 0.
    const SCase aCases[] = {
        {"dropped required cluster", {oDropper.Get(), oNeedsX.Get()}, -1, false, 0, GfxErrPipelineClusterMissing},
        {"cycle behind the entry", {oPlain.Get(), oPlain.Get(), oPlain.Get()}, 1, false, 0, GfxErrPipelineGraph},
        {"cycle through the entry", {oPlain.Get(), oPlain.Get()}, 0, false, 0, GfxErrPipelineGraph},
        {"node without input", {oPlain.Get()}, -1, true, 0, GfxErrPipelineNoInput},
        {"entry out of range", {oPlain.Get()}, -1, false, 5, GfxErrPipelineBadEntry},
        {"cluster twice", {oTwice.Get()}, -1, false, 0, GfxErrPipelineClusterTwice},
        {"null cluster", {oNull.Get()}, -1, false, 0, GfxErrPipelineClusterNull},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ZoVararaze* pPipeline = GfxPipelineCreate();
        ASSERT_TRUE(GfxPipelineLock(pPipeline));
        for (GfxNodeDefinition* pDefinition : rCase.m_vChain)
            ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, pDefinition, nullptr));
        // Links are written as raw indices, so graphs can be wired without going through
        // GfxPipelineNodeConnect. The last node is left out, which matters for definitions without
        // an output.
        for (std::int32_t i = 0; i + 1 < pPipeline->m_iNodeCount; ++i)
            pPipeline->m_pNodes[i].m_piOutputs[0] = i + 1;
        if (rCase.m_iBackFrom >= 0)
            pPipeline->m_pNodes[pPipeline->m_iNodeCount - 1].m_piOutputs[0] = rCase.m_iBackFrom;
        // The loose node is added after the wiring loop; before it, the loop would have linked the
        // node to the chain.
        if (rCase.m_bLoose)
        {
            ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oPlain.Get(), nullptr));
        }
        // The entry is stored directly because the out-of-range case uses index 5, for which there
        // is no node to pass to GfxPipelineSetEntryNode.
        pPipeline->m_iEntryNode = rCase.m_iEntry;
        GfxTakeError();
        EXPECT_EQ(GfxPipelineUnlock(pPipeline), nullptr);
        const GfxError oError = GfxTakeError();
        EXPECT_EQ(oError.m_uPluginId, GfxCorePluginId);
        EXPECT_EQ(oError.m_uCode, rCase.m_uCode);
        // A failed compile leaves the pipeline locked, so it can still be edited or, as here,
        // destroyed.
        EXPECT_EQ(pPipeline->m_iLocked, 1);
        GfxPipelineDestroy(pPipeline);
    }
}

namespace
{
// Init callbacks count up and term callbacks count down, so the values are the number of nodes and
// definitions set up at the moment. Zero after a teardown means that the calls were balanced.
int s_iPipeTestInits = 0;
int s_iPipeTestDefinitionInits = 0;
int PipeTestNodeInit(GfxPipelineNode*)
{
    ++s_iPipeTestInits;
    return 1;
}
int PipeTestNodeTerm(GfxPipelineNode*)
{
    --s_iPipeTestInits;
    return 1;
}
int PipeTestDefinitionInit(GfxNodeDefinition*)
{
    ++s_iPipeTestDefinitionInits;
    return 1;
}
int PipeTestDefinitionTerm(GfxNodeDefinition*)
{
    --s_iPipeTestDefinitionInits;
    return 1;
}
// Returning 0 reports failure, which makes the compile give up after the nodes have been
// initialised.
int PipeTestRefuseConfigure(GfxPipelineNode*, ZoVararaze*)
{
    return 0;
}
} // namespace

TEST_F(GfxPipelineTest, CompilingInitialisesNodesAndLockingTearsThemDown)
{
    SPipeTestDefinition oCounted("counted", {}, {{}});
    oCounted.m_oDefinition.m_pfnNodeInit = &PipeTestNodeInit;
    oCounted.m_oDefinition.m_pfnNodeTerm = &PipeTestNodeTerm;
    oCounted.m_oDefinition.m_pfnDefinitionInit = &PipeTestDefinitionInit;
    oCounted.m_oDefinition.m_pfnDefinitionTerm = &PipeTestDefinitionTerm;
    ZoVararaze* pPipeline = GfxPipelineCreate();
    ASSERT_TRUE(GfxPipelineLock(pPipeline));
    ASSERT_TRUE(GfxPipelineAddNodes(pPipeline, nullptr, oCounted.Get(), oCounted.Get(), nullptr));
    ASSERT_TRUE(GfxPipelineUnlock(pPipeline));
    // Two nodes share one definition: node init runs for both, definition init runs once, and the
    // use count records both users.
    EXPECT_EQ(s_iPipeTestInits, 2);
    EXPECT_EQ(s_iPipeTestDefinitionInits, 1);
    EXPECT_EQ(oCounted.m_oDefinition.m_iUseCount, 2);
    ASSERT_TRUE(GfxPipelineLock(pPipeline));
    EXPECT_EQ(s_iPipeTestInits, 0);
    EXPECT_EQ(s_iPipeTestDefinitionInits, 0);
    EXPECT_EQ(oCounted.m_oDefinition.m_iUseCount, 0);
    // A refusing configure undoes every init.
    oCounted.m_oDefinition.m_pfnNodeConfigure = &PipeTestRefuseConfigure;
    EXPECT_EQ(GfxPipelineUnlock(pPipeline), nullptr);
    EXPECT_EQ(s_iPipeTestInits, 0);
    EXPECT_EQ(oCounted.m_oDefinition.m_iUseCount, 0);
    // Requesting a cluster makes an edited copy that lists it once.
    GfxPipelineNode* pNode = GfxPipelineGetNode(pPipeline, 0);
    // The failed unlock left the pipeline locked, so its nodes can still be edited. Both nodes use
    // the same definition, and changing it in place would alter the other node too.
    ASSERT_EQ(GfxPipelineNodeRequestCluster(pPipeline, pNode, PipeTestCluster(2)), pNode);
    EXPECT_NE(pNode->m_pDefinition, oCounted.Get());
    EXPECT_EQ(pNode->m_pDefinition->m_iEditable, 1);
    EXPECT_EQ(pNode->m_pDefinition->m_iClusterCount, 1);
    // A cluster added by request is optional, so a compile does not fail just because nothing
    // supplies it.
    EXPECT_EQ(pNode->m_pDefinition->m_puInputRequirements[0], GfxClusterOptional);
    // A second request for the same cluster answers null and not the node, as there is nothing to
    // add.
    EXPECT_EQ(GfxPipelineNodeRequestCluster(pPipeline, pNode, PipeTestCluster(2)), nullptr);
    // A null node gives -1, which keeps it apart from the 0 that this node answers.
    EXPECT_EQ(GfxPipelineNodeSendMessage(nullptr, 1, 2, nullptr), -1);
    EXPECT_EQ(GfxPipelineNodeSendMessage(pNode, 1, 2, nullptr), 0);
    GfxPipelineDestroy(pPipeline);
}

TEST_F(GfxPipelineTest, PacketClustersAndTheHeap)
{
    GfxPacketCluster aClusters[2]{};
    GfxPacket oPacket{2, aClusters};
    ASSERT_TRUE(GfxClusterInitialize(&aClusters[0], 4, 12));
    EXPECT_EQ(aClusters[0].m_uFlags, GfxClusterValid);
    ASSERT_TRUE(GfxClusterResize(&aClusters[0], 8));
    EXPECT_EQ(aClusters[0].m_uAllocated, 8u);
    std::uint32_t auExternal[3] = {1, 2, 3};
    // The cluster points at the caller's array of three four-byte values and is marked external,
    // without taking the array over.
    ASSERT_TRUE(GfxClusterSetExternalData(&aClusters[1], auExternal, 4, 3));
    GfxPacketCluster* pWritable = GfxClusterLockWrite(&oPacket, 1);
    ASSERT_NE(pWritable, nullptr);
    EXPECT_NE(pWritable->m_pData, static_cast<void*>(auExternal)); // copied before writing
    EXPECT_EQ(static_cast<std::uint32_t*>(pWritable->m_pData)[2], 3u);
    // After the copy the data is no longer the caller's, so the external mark has to go.
    EXPECT_FALSE(pWritable->m_uFlags & GfxClusterExternal);
    EXPECT_EQ(GfxClusterGetAttributes(nullptr), ~0u);
    EXPECT_EQ(GfxClusterGetAttributes(GfxClusterSetAttributes(&aClusters[0], 9)), 9u);
    // A slot map turns a node's cluster index into a packet index: entry 0 leads to cluster 1, and
    // -1 means that the node does not hold that cluster.
    const std::int32_t aiSlotMap[2] = {1, -1};
    EXPECT_EQ(GfxPacketGetCluster(aiSlotMap, &oPacket, 0), &aClusters[1]);
    EXPECT_EQ(GfxPacketGetCluster(aiSlotMap, &oPacket, 1), nullptr);
    GfxPacketDestroyClusters(&oPacket);
    EXPECT_EQ(aClusters[0].m_uFlags, 0);
    EXPECT_EQ(aClusters[1].m_pData, nullptr);
}

TEST_F(GfxPipelineTest, ImmediateBatchesKeepTheirStateAndAnswerZero)
{
    // One vertex more than the limit, because the last part of this test passes 65537.
    std::vector<GfxIm3DVertex> vVertices(65537);
    GfxTakeError();
    // The transform answers null even when it keeps the batch, so the error code and the stored
    // state are what show success.
    EXPECT_EQ(GfxIm3DTransform(vVertices.data(), 65536, nullptr, 1), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_NOERROR);
    GfxIm3DBatch* pBatch = GfxIm3DGetState();
    ASSERT_NE(pBatch, nullptr);
    EXPECT_EQ(pBatch->m_pVertices, vVertices.data());
    EXPECT_EQ(pBatch->m_uStride, 36u);
    // The caller passed flag 1; the stored flags still contain it, along with further bits.
    EXPECT_EQ(pBatch->m_uFlags, 0x19u);
    // Render calls answer 0 here on success as well, so the checks read the recorded last request.
    // A draw without indices asks for as many as the batch has vertices.
    EXPECT_EQ(GfxIm3DRenderPrimitive(GfxPrimitiveTriList), 0);
    EXPECT_EQ(GfxIm3DGetLastRequest()->m_uIndexCount, 65536u);
    EXPECT_EQ(GfxIm3DGetLastRequest()->m_pPipeline, GfxIm3DGetPipeline(GfxPrimitiveTriList));
    // Indexed requests trim their count to whole primitives.
    const std::uint16_t auIndices[8] = {};
    struct SCase
    {
        std::int32_t m_iKind;
        std::int32_t m_iCount;
        std::uint32_t m_uRequested;
    };
    // Kind 1 keeps whole pairs, so 7 becomes 6, and kind 3 keeps whole threes, so 8 becomes 6.
    // Kinds 4 and 2 keep the count they are given.
    for (const SCase& rCase : {SCase{1, 7, 6}, SCase{3, 8, 6}, SCase{4, 7, 7}, SCase{2, 5, 5}})
    {
        EXPECT_EQ(GfxIm3DRenderIndexedPrimitive(rCase.m_iKind, auIndices, rCase.m_iCount), 0);
        EXPECT_EQ(GfxIm3DGetLastRequest()->m_uIndexCount, rCase.m_uRequested) << rCase.m_iKind;
        EXPECT_EQ(GfxIm3DGetLastRequest()->m_iPrimitive, rCase.m_iKind);
    }
    EXPECT_EQ(GfxIm3DRenderIndexedPrimitive(6, auIndices, 3), 0);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrIm3DBadPrimitive);
    // The refused kind above did not end the batch, so further draws still work.
    EXPECT_EQ(GfxIm3DRenderTriangle(0, 1, 2), 0);
    EXPECT_EQ(GfxIm3DGetLastRequest()->m_iPrimitive, GfxPrimitiveTriList);
    EXPECT_EQ(GfxIm3DRenderLine(0, 1), 0);
    EXPECT_EQ(GfxIm3DGetLastRequest()->m_uIndexCount, 2u);
    // The first call closes the batch and answers 1; the second finds nothing open and answers 0.
    EXPECT_EQ(GfxIm3DEnd(), 1);
    EXPECT_EQ(GfxIm3DEnd(), 0);
    // Too large a batch is not kept: the render call after it has none.
    GfxTakeError();
    EXPECT_EQ(GfxIm3DTransform(vVertices.data(), 65537, nullptr, 0), nullptr);
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(oError.m_uPluginId, GfxCorePluginId);
    EXPECT_EQ(oError.m_uCode, GfxErrIm3DTooManyVertices);
    // The result is 0 as for a successful draw, so only the error code shows that there was no
    // batch.
    EXPECT_EQ(GfxIm3DRenderPrimitive(GfxPrimitiveTriList), 0);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrIm3DNoBatch);
}

TEST_F(GfxPipelineTest, ImmediatePipelinesPerKindAndTheirDefaults)
{
    ZoVararaze* pShared = GfxIm3DGetPipeline(GfxPrimitivePolyLine);
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(pShared->m_uPluginId, 1u);
    // Kinds 1 to 5 share one default pipeline, while the point list has none.
    for (std::int32_t iKind : {1, 3, 4, 5})
        EXPECT_EQ(GfxIm3DGetPipeline(iKind), pShared);
    EXPECT_EQ(GfxIm3DGetPipeline(GfxPrimitivePointList), nullptr);
    ZoVararaze* pRender = GfxIm3DGetRenderPipeline();
    ASSERT_NE(pRender, nullptr);
    EXPECT_NE(pRender, pShared);
    ZoVararaze* pCustom = GfxPipelineCreate();
    // Setting a pipeline returns the one now in effect. Null brings back the default, so the call
    // below yields pShared and also detaches pCustom before it is destroyed.
    EXPECT_EQ(GfxIm3DSetPipeline(pCustom, GfxPrimitivePolyLine), pCustom);
    EXPECT_EQ(GfxIm3DGetPipeline(GfxPrimitivePolyLine), pCustom);
    EXPECT_EQ(GfxIm3DSetPipeline(nullptr, GfxPrimitivePolyLine), pShared);
    // Clears whatever the calls above may have left, so the next code belongs to kind 7. Kind 0 is
    // refused with the same code.
    GfxTakeError();
    EXPECT_EQ(GfxIm3DSetPipeline(pCustom, 7), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrIm3DBadPrimitive);
    EXPECT_EQ(GfxIm3DGetPipeline(0), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrIm3DBadPrimitive);
    EXPECT_EQ(GfxIm3DResetRenderPipeline(), pRender);
    GfxPipelineDestroy(pCustom);
}

TEST_F(GfxPipelineTest, RenderStateRecordsHoldTheTableDefaults)
{
    const std::vector<std::uint32_t> vDefaults = {7, 2, 5, 6, 0, 1, 1, 2, 0xFFFFFFFFu, 0, 0xFFFFFFFFu};
    GfxRenderState* pDefault = GfxRenderStateGetDefault();
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(std::vector<std::uint32_t>(pDefault->m_auWords, pDefault->m_auWords + 11), vDefaults);
    // The built-in device leaves each state as it is, so a capture keeps the defaults.
    GfxRenderState* pCaptured = GfxRenderStateCreate(1);
    ASSERT_NE(pCaptured, nullptr);
    EXPECT_EQ(std::vector<std::uint32_t>(pCaptured->m_auWords, pCaptured->m_auWords + 11), vDefaults);
    // Word 3 has the default 6; writing 99 shows that copying the defaults overwrites the record.
    pCaptured->m_auWords[3] = 99;
    EXPECT_EQ(GfxRenderStateGetDefaultCopy(pCaptured), pCaptured);
    EXPECT_EQ(pCaptured->m_auWords[3], 6u);
    GfxFree(pCaptured);
    // Here the default record is itself the target. Copying it onto itself would leave 40, so the
    // value 2 shows that the words come from the table.
    pDefault->m_auWords[1] = 40;
    EXPECT_EQ(GfxRenderStateGetDefaultCopy(pDefault), pDefault);
    EXPECT_EQ(pDefault->m_auWords[1], 2u);
    EXPECT_EQ(GfxRenderStateCapture(nullptr), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_NULLP);
}

// A plain TEST and not TEST_F, since the fixture would start the engine. Creating a record and
// asking for the default both answer null and record the same error.
TEST(GfxRenderStateBeforeStart, RecordsNeedAStartedEngine)
{
    GfxTakeError();
    EXPECT_EQ(GfxRenderStateCreate(0), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_PLUGINNOTINIT);
    EXPECT_EQ(GfxRenderStateGetDefault(), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_PLUGINNOTINIT);
}
