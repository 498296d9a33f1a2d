/*
 * Runs node hierarchies on small skeletons and compares the matrices, dirty flags and stream bytes
 * that result. The fixture starts an engine, builds a four-node skeleton on request and destroys
 * what the tests hand to it. A hierarchy is a flat node list whose push and pop flags encode the
 * tree; an update takes the interpolator's poses through that list and writes matrices to an array
 * and, depending on flags, to the attached frames. Further tests feed damaged node lists and frame
 * data to the readers, and check that good data is written back byte for byte.
 */
#include "GfxAnimTestEngine.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Compares the translation alone; tests that care about rotation look at m_vRight themselves.
void GfxExpectPosition(const GfxVector3& a_rExpected, const GfxMatrix& a_rMatrix)
{
    EXPECT_NEAR(a_rExpected.x, a_rMatrix.m_vPos.x, 1e-5f);
    EXPECT_NEAR(a_rExpected.y, a_rMatrix.m_vPos.y, 1e-5f);
    EXPECT_NEAR(a_rExpected.z, a_rMatrix.m_vPos.z, 1e-5f);
}

// A key with a fixed pose. Given twice, at times 0 and 1, it holds a node still, so the expected
// positions do not depend on the time.
oSGfxNodeKey GfxStill(const GfxQuat& q, const GfxVector3& t, float a_fTime)
{
    return oSGfxNodeKey{a_fTime, {q.x, q.y, q.z, q.w}, {t.x, t.y, t.z}};
}

// The list is circular with the engine's m_oDirtyFrames as its head, so the walk ends on coming
// back to the head and an empty list ends at once. Entries are links embedded in frames, hence the
// comparison of addresses.
bool GfxOnDirtyList(const GfxFrame* a_pRoot)
{
    const GfxLink* pHead = &g_pGfxEngine->m_oDirtyFrames;
    for (const GfxLink* p = pHead->m_pNext; p != pHead; p = p->m_pNext)
        if (p == &a_pRoot->m_oDirtyLink)
            return true;
    return false;
}
} // namespace

class GfxHierarchyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    // Sub-hierarchies go first because their matrices lie in the array of the skeleton's
    // hierarchy, which goes with its frames. Animations go last, as interpolators still refer to
    // them until then. m_pParent is null in tests that never call Skeleton.
    void TearDown() override
    {
        for (GfxHierarchy* p : m_vHierarchies)
            GfxHierarchyDestroy(p);
        GfxFrameDestroyHierarchy(m_pParent);
        for (GfxAnimation* p : m_vAnimations)
            GfxAnimationDestroy(p);
    }
    // Nodes R (0), A (push), A1 (pop), B (pop): A and B are R's children, A1 is
    // A's. Frames with node ids 10 to 13 below a parent frame at z = 5.
    GfxHierarchy* Skeleton(std::uint32_t a_uFlags)
    {
        m_pParent = GfxFrameCreate();
        const GfxVector3 vUp5{0, 0, 5};
        GfxFrameTranslate(m_pParent, &vUp5);
        for (int i = 0; i < 4; ++i)
        {
            m_apFrames[i] = GfxFrameCreate();
            // The same ids go on the nodes below, which is what pairs node i with frame i; B is
            // added before A, so child order is not a guide.
            GfxFrameSetNodeId(m_apFrames[i], 10 + i);
        }
        GfxFrameAddChild(m_pParent, m_apFrames[0]);
        GfxFrameAddChild(m_apFrames[0], m_apFrames[3]);
        GfxFrameAddChild(m_apFrames[0], m_apFrames[1]);
        GfxFrameAddChild(m_apFrames[1], m_apFrames[2]);
        GfxHierarchy* pHierarchy = GfxHierarchyCreate(4, a_uFlags, sizeof(GfxAnimInterpFrame));
        // A pushes R before becoming the parent itself, and A1's pop brings R back as parent for
        // B. The pop on B, the last node, has no node after it to affect.
        const std::int32_t aiFlags[4] = {0, GfxHierarchyPush, GfxHierarchyPop, GfxHierarchyPop};
        for (int i = 0; i < 4; ++i)
        {
            pHierarchy->m_pNodes[i].m_iNodeId = 10 + i;
            pHierarchy->m_pNodes[i].m_iFlags = aiFlags[i];
        }
        GfxFrameSetHierarchy(m_apFrames[0], pHierarchy);
        GfxHierarchyAttachFrames(pHierarchy);
        // R one along x; A one up y turned 90 degrees about z; A1 one along x; B one along z.
        GfxAnimation* pAnimation = GfxReadAnimationBytes(oGfxAnimationChunk(
            oGfxAnimKeyOrder({{GfxStill(GfxTurnZ(0), {1, 0, 0}, 0), GfxStill(GfxTurnZ(0), {1, 0, 0}, 1)},
                              {GfxStill(GfxTurnZ(90), {0, 1, 0}, 0), GfxStill(GfxTurnZ(90), {0, 1, 0}, 1)},
                              {GfxStill(GfxTurnZ(0), {1, 0, 0}, 0), GfxStill(GfxTurnZ(0), {1, 0, 0}, 1)},
                              {GfxStill(GfxTurnZ(0), {0, 0, 1}, 0), GfxStill(GfxTurnZ(0), {0, 0, 1}, 1)}}),
            1.0f));
        m_vAnimations.push_back(pAnimation);
        EXPECT_EQ(1, GfxAnimInterpolatorSetCurrentAnim(pHierarchy->m_pInterpolator, pAnimation));
        // Empties the dirty list, so that a later entry on it comes from the update under test.
        GfxFrameSyncDirty();
        return pHierarchy;
    }

    GfxAnimatedEngine m_oEngine;
    GfxFrame* m_pParent = nullptr;
    GfxFrame* m_apFrames[4] = {};
    // Hierarchies that no frame owns: sub-hierarchies, copies and those made directly by a test.
    std::vector<GfxHierarchy*> m_vHierarchies;
    std::vector<GfxAnimation*> m_vAnimations;
};

TEST_F(GfxHierarchyTest, SubHierarchiesFollowTheNodeFlags)
{
    GfxHierarchy* pHierarchy = Skeleton(0);
    struct SCase
    {
        std::int32_t m_iFirst, m_iCount, m_iRootParent;
    };
    // First node, expected count and expected parent index. A at 1 takes A1 with it, giving 2
    // nodes below R; B at 3 has parent 0 and not 2, because A1's pop returned to R.
    const SCase aCases[] = {{0, 4, -1}, {1, 2, 0}, {2, 1, 1}, {3, 1, 0}};
    for (const SCase& c : aCases)
    {
        GfxHierarchy* pSub = GfxHierarchyCreateSub(pHierarchy, c.m_iFirst, 0, -1);
        ASSERT_NE(nullptr, pSub) << c.m_iFirst;
        m_vHierarchies.push_back(pSub);
        EXPECT_EQ(c.m_iCount, pSub->m_iNumNodes) << c.m_iFirst;
        EXPECT_EQ(c.m_iRootParent, pSub->m_iRootParentIndex) << c.m_iFirst;
        // A sub-hierarchy has no matrices of its own but points into the parent's array at its
        // first node.
        EXPECT_EQ(pHierarchy->m_pMatrices + c.m_iFirst, pSub->m_pMatrices);
        EXPECT_EQ(m_apFrames[c.m_iFirst], pSub->m_pRootFrame);
        EXPECT_NE(0u, pSub->m_uFlags & GfxHierarchySub);
    }
    // Index 4 is one past the last node.
    EXPECT_EQ(nullptr, GfxHierarchyCreateSub(pHierarchy, 4, 0, -1));
    // Looks up by node id, not by index: 12 is the id of node 2.
    EXPECT_EQ(2, GfxHierarchyGetNodeIndex(pHierarchy, 12));
    EXPECT_EQ(-1, GfxHierarchyGetNodeIndex(pHierarchy, 99));
}

TEST_F(GfxHierarchyTest, UpdatesWriteNodeModelAndWorldMatrices)
{
    GfxHierarchy* pHierarchy = Skeleton(GfxHierarchyUpdateModel | GfxHierarchyUpdateWorld);
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
    // World space: the parent frame's z = 5 is in every node matrix.
    const GfxVector3 avWorld[4] = {{1, 0, 5}, {1, 1, 5}, {1, 2, 5}, {1, 0, 6}};
    for (int i = 0; i < 4; ++i)
    {
        GfxExpectPosition(avWorld[i], GfxHierarchyGetMatrices(pHierarchy)[i]);
        // Read without a GfxFrameSyncDirty in between: the update itself has written the world
        // matrices.
        GfxExpectPosition(avWorld[i], m_apFrames[i]->m_oWorld);
    }
    // The model matrix is relative to R, so neither R's offset nor the parent's z = 5 is in it.
    GfxExpectPosition({0, 1, 0}, m_apFrames[1]->m_oModel);
    EXPECT_NEAR(1.0f, m_apFrames[1]->m_oModel.m_vRight.y, 1e-5f);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(GfxHierarchyGetMatrices(pHierarchy)) % 16);

    // A local-space copy leaves the parent out; a sub-hierarchy at A takes R's matrix.
    GfxHierarchy* pLocal = GfxHierarchyCreateFromHierarchy(pHierarchy);
    m_vHierarchies.push_back(pLocal);
    // The copy has its own interpolator, which needs the animation set before it can play.
    GfxAnimInterpolatorSetCurrentAnim(pLocal->m_pInterpolator, m_vAnimations[0]);
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pLocal));
    GfxExpectPosition({1, 2, 0}, GfxHierarchyGetMatrices(pLocal)[2]);
    GfxHierarchy* pSub = GfxHierarchyCreateSub(pHierarchy, 1, 0, -1);
    m_vHierarchies.push_back(pSub);
    GfxAnimInterpolatorSetCurrentAnim(pSub->m_pInterpolator, m_vAnimations[0]);
    // Changed by hand to show that the sub-hierarchy reads its parent's matrix from the shared
    // array and does not work it out again: 7 plus the 1 along x of animation node 0 gives 8.
    GfxHierarchyGetMatrices(pHierarchy)[0].m_vPos = {7, 0, 0};
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pSub));
    // The sub-hierarchy plays nodes 0 and 1 of the animation below R.
    GfxExpectPosition({8, 0, 0}, GfxHierarchyGetMatrices(pHierarchy)[1]);
}

TEST_F(GfxHierarchyTest, WorldOnlyUpdatesLeaveModelsAndPendTheRootsObjects)
{
    GfxHierarchy* pHierarchy = Skeleton(GfxHierarchyUpdateWorld);
    ASSERT_FALSE(GfxOnDirtyList(m_pParent));
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
    EXPECT_TRUE(GfxOnDirtyList(m_pParent));
    // Both flags are masked in so that the comparison also proves the matrices flag is clear: the
    // world matrices are already written, and a pass that rebuilt them from the untouched models
    // would lose them.
    EXPECT_EQ(GfxFrameRootObjects, m_pParent->m_oObject.m_uPrivateFlags & (GfxFrameRootObjects | GfxFrameRootMatrices));
    for (GfxFrame* pFrame : m_apFrames)
    {
        GfxExpectPosition({0, 0, 0}, pFrame->m_oModel);
        EXPECT_EQ(GfxFrameSubtreeObjects, pFrame->m_oObject.m_uPrivateFlags & (GfxFrameSubtreeObjects | GfxFrameSubtreeMatrices));
    }
    // Takes the root off the list again, so that the next check sees a new entry.
    GfxFrameSyncDirty();

    // With model matrices alone the world ones are out of date, so this time the frames must be
    // marked for the matrix pass.
    pHierarchy->m_uFlags = GfxHierarchyUpdateModel;
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
    EXPECT_TRUE(GfxOnDirtyList(m_pParent));
    for (GfxFrame* pFrame : m_apFrames)
        EXPECT_NE(0, pFrame->m_oObject.m_uPrivateFlags & GfxFrameSubtreeMatrices);
    // The dirty pass then gives the same world matrices.
    GfxFrameSyncDirty();
    GfxExpectPosition({1, 2, 5}, m_apFrames[2]->m_oWorld);
}

TEST_F(GfxHierarchyTest, NodeListsBeyondTheStacksAreRefused)
{
    // 33 nodes that each push: the 32nd push passes the update's 31 parents.
    GfxHierarchy* pDeep = GfxHierarchyCreate(33, 0, sizeof(GfxAnimInterpFrame));
    m_vHierarchies.push_back(pDeep);
    for (int i = 0; i < 33; ++i)
        pDeep->m_pNodes[i].m_iFlags = GfxHierarchyPush;
    EXPECT_FALSE(GfxHierarchyNodesValid(pDeep->m_pNodes, 33));
    EXPECT_EQ(0, GfxHierarchyUpdateMatrices(pDeep));
    // The last node's push has no node after it and does not count: 32 nodes make 31 pushes, which
    // is the limit, and the 33rd node makes it 32.
    EXPECT_TRUE(GfxHierarchyNodesValid(pDeep->m_pNodes, 32));
    // A sub-hierarchy after 33 pushing nodes would push a 33rd index.
    GfxHierarchy* pDeeper = GfxHierarchyCreate(34, 0, sizeof(GfxAnimInterpFrame));
    m_vHierarchies.push_back(pDeeper);
    for (int i = 0; i < 34; ++i)
        pDeeper->m_pNodes[i].m_iFlags = i < 33 ? GfxHierarchyPush : GfxHierarchyPop;
    EXPECT_EQ(nullptr, GfxHierarchyCreateSub(pDeeper, 33, 0, -1));
    // Starting one node earlier leaves 32 pushes to walk through, which still fits. The part holds
    // node 32 and its child 33, below node 31.
    GfxHierarchy* pSub = GfxHierarchyCreateSub(pDeeper, 32, 0, -1);
    ASSERT_NE(nullptr, pSub);
    m_vHierarchies.push_back(pSub);
    EXPECT_EQ(2, pSub->m_iNumNodes);
    EXPECT_EQ(31, pSub->m_iRootParentIndex);
    // Without a matrix array the same.
    pDeep->m_uFlags = GfxHierarchyNoMatrices;
    GfxMatrix* pMatrices = pDeep->m_pMatrices;
    // The node list must be refused in this mode as well, where the update has no array to write
    // to.
    pDeep->m_pMatrices = nullptr;
    EXPECT_EQ(0, GfxHierarchyUpdateMatrices(pDeep));
    // Put back before TearDown, since pMatrices is the only other pointer to the array that the
    // hierarchy has to free.
    pDeep->m_pMatrices = pMatrices;
    pDeep->m_uFlags = 0;
    // A pop with nothing pushed.
    GfxHierarchy* pPop = GfxHierarchyCreate(3, 0, sizeof(GfxAnimInterpFrame));
    m_vHierarchies.push_back(pPop);
    pPop->m_pNodes[0].m_iFlags = GfxHierarchyPop;
    pPop->m_pNodes[1].m_iFlags = GfxHierarchyPop;
    EXPECT_FALSE(GfxHierarchyNodesValid(pPop->m_pNodes, 3));
    EXPECT_EQ(0, GfxHierarchyUpdateMatrices(pPop));
    // Finding the parent of node 2 means walking over the two pops before it, so creation fails as
    // the update does.
    EXPECT_EQ(nullptr, GfxHierarchyCreateSub(pPop, 2, 0, -1));
    // Read from a frame list, both are refused.
    for (const std::vector<oSGfxHierarchyNodeRecord>& vNodes :
         {std::vector<oSGfxHierarchyNodeRecord>(33, {0, 0, GfxHierarchyPush}),
          std::vector<oSGfxHierarchyNodeRecord>{{0, 0, GfxHierarchyPop}, {1, 1, GfxHierarchyPop}, {2, 2, 0}}})
    {
        // Builds a frame list in memory whose frame carries the node list in its extension data.
        oCGfxChunkBuilder oOut;
        oOut.Begin(0x0E).Begin(1).I32(1).Raw(oGfxTwoFrameSkeleton()[0].m_afRows, 48).I32(-1).U32(3).End();
        oOut.Extension({{GfxHierarchyId, oGfxHierarchyFrameData(0, vNodes)}}).End();
        GfxReadStream oStream(oOut.Bytes());
        GfxFrameList oList{};
        ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), GfxChunkFrameList, nullptr, nullptr));
        // Drops an error left from earlier calls, so that the code checked below comes from this
        // read.
        GfxTakeError();
        EXPECT_EQ(nullptr, GfxFrameListStreamRead(oStream.Get(), &oList)) << vNodes.size();
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
    }
}

TEST_F(GfxHierarchyTest, SkeletonFramesCarryTheirHierarchyThroughFrameLists)
{
    GfxReadStream oStream(oGfxSampleSkeleton());
    GfxFrameList oList{};
    ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), GfxChunkFrameList, nullptr, nullptr));
    ASSERT_NE(nullptr, GfxFrameListStreamRead(oStream.Get(), &oList));
    ASSERT_EQ(2, oList.m_iCount);
    GfxFrame* pRoot = oList.m_ppFrames[0];
    GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(pRoot);
    ASSERT_NE(nullptr, pHierarchy);
    EXPECT_EQ(pRoot, pHierarchy->m_pRootFrame);
    EXPECT_EQ(2, pHierarchy->m_iNumNodes);
    EXPECT_EQ(0x3000u, pHierarchy->m_uFlags);
    EXPECT_EQ(48, pHierarchy->m_pInterpolator->m_iMaxFrameSize); // stored 36
    EXPECT_EQ(1, GfxFrameGetNodeId(oList.m_ppFrames[1]));
    // Reading the list fills in ids alone; nodes have no frames until GfxHierarchyAttachFrames
    // binds them.
    EXPECT_EQ(nullptr, pHierarchy->m_pNodes[1].m_pFrame);
    GfxHierarchyAttachFrames(pHierarchy);
    EXPECT_EQ(oList.m_ppFrames[1], pHierarchy->m_pNodes[1].m_pFrame);

    // Written again, the bytes are the same.
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, GfxFrameListStreamWrite(&oList, oOut.Get()));
    // Holds although the interpolator now reports 48 for a stored 36: the writer puts out the size
    // that was read.
    EXPECT_EQ(oGfxSampleSkeleton(), oOut.Take());

    // The sample animation at 0.5 s: bone 1 one unit up, turned 45 degrees.
    GfxAnimation* pAnimation = GfxReadAnimationBytes(oGfxSampleAnimation());
    m_vAnimations.push_back(pAnimation);
    ASSERT_EQ(1, GfxAnimInterpolatorSetCurrentAnim(pHierarchy->m_pInterpolator, pAnimation));
    GfxAnimInterpolatorAddTime(pHierarchy->m_pInterpolator, 0.5f);
    ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
    // A reference into the frame, valid until the frames are destroyed at the end of the test.
    const GfxMatrix& rBone = oList.m_ppFrames[1]->m_oWorld;
    GfxExpectPosition({0, 1, 0}, rBone);
    EXPECT_NEAR(0.70710678f, rBone.m_vRight.x, 1e-5f);
    EXPECT_NEAR(0.70710678f, rBone.m_vRight.y, 1e-5f);

    // A clone of the skeleton has a hierarchy of its own, bound to its frames.
    GfxFrame* pCopy = GfxFrameCloneHierarchy(pRoot);
    ASSERT_NE(nullptr, pCopy);
    GfxHierarchy* pCopied = GfxFrameGetHierarchy(pCopy);
    ASSERT_NE(nullptr, pCopied);
    EXPECT_NE(pHierarchy, pCopied);
    // The clone's nodes must be bound again; they have to point at the copied frames, not at the
    // originals.
    GfxHierarchyAttachFrames(pCopied);
    EXPECT_EQ(pCopy->m_pChild, pCopied->m_pNodes[1].m_pFrame);
    // Destroying the frames destroys their hierarchies (the leak check sees it).
    GfxFrameDestroyHierarchy(pCopy);
    GfxFrameDestroyHierarchy(pRoot);
    // Comes after the frames are destroyed, because pRoot and its children are not freed by
    // releasing the list.
    GfxFrameListDeinit(&oList);
}

TEST_F(GfxHierarchyTest, AFrameOfNoneHasNoNodeAndNoHierarchy)
{
    // An atomic read without a frame (a damaged clone dictionary) asks for
    // the node of none: nothing is read or written.
    EXPECT_EQ(-1, GfxFrameGetNodeId(nullptr));
    // Setting reports success although there is no frame to hold the id.
    EXPECT_EQ(1, GfxFrameSetNodeId(nullptr, 3));
    EXPECT_EQ(nullptr, GfxFrameGetHierarchy(nullptr));
}

TEST_F(GfxHierarchyTest, FrameDataSizesAndDamagedEntries)
{
    GfxFrame* pPlain = GfxFrameCreate();
    EXPECT_EQ(0, GfxRegistryGetChunkSize(&g_oGfxFrameRegistry, pPlain)); // id -1, no hierarchy: nothing written
    GfxFrameSetNodeId(pPlain, 4);
    // A 12-byte chunk header, then 12 bytes of data: version, node id and a node count of 0.
    EXPECT_EQ(12 + 12, GfxRegistryGetChunkSize(&g_oGfxFrameRegistry, pPlain));
    GfxFrameDestroy(pPlain);

    struct SCase
    {
        std::vector<std::uint8_t> m_vEntry;
        // Whether the frame list is expected to read; a refused entry fails the whole list.
        bool m_bReads;
    };
    std::vector<std::uint8_t> vWrongVersion = oGfxHierarchyFrameData(0, {{0, 0, 0}});
    // The lowest byte of the version, which comes first in the entry.
    vWrongVersion[0] = 0x01;
    std::vector<std::uint8_t> vMoreNodes = oGfxHierarchyFrameData(0, {{0, 0, 0}});
    vMoreNodes[8] = 2; // two nodes claimed, one stored
    // Rounding 0x7FFFFFFF up to a multiple of 8 would no longer fit a signed 32-bit size.
    std::vector<std::uint8_t> vHugeFrames = oGfxHierarchyFrameData(0, {{0, 0, 0}}, 0, 0x7FFFFFFF);
    // The first entry has an id and no nodes, so it reads without giving a hierarchy. The second
    // stores flags that must not survive reading. The last, at 6 bytes, ends inside the second of
    // its three leading words.
    const SCase aCases[] = {{oGfxHierarchyFrameData(3), true},
                            {oGfxHierarchyFrameData(0, {{0, 0, 0}}, GfxHierarchySub | GfxHierarchyNoMatrices), true},
                            {vWrongVersion, false},
                            {vMoreNodes, false},
                            {vHugeFrames, false},
                            {std::vector<std::uint8_t>(6, 0), false}};
    for (const SCase& c : aCases)
    {
        oCGfxChunkBuilder oOut;
        oOut.Begin(0x0E).Begin(1).I32(1).Raw(oGfxTwoFrameSkeleton()[0].m_afRows, 48).I32(-1).U32(3).End();
        oOut.Extension({{GfxHierarchyId, c.m_vEntry}}).End();
        GfxReadStream oStream(oOut.Bytes());
        GfxFrameList oList{};
        ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), GfxChunkFrameList, nullptr, nullptr));
        GfxFrameList* pRead = GfxFrameListStreamRead(oStream.Get(), &oList);
        EXPECT_EQ(c.m_bReads, pRead != nullptr) << c.m_vEntry.size();
        // A refused read hands over no frames, so there is nothing to destroy.
        if (!pRead)
            continue;
        GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(oList.m_ppFrames[0]);
        if (pHierarchy) // a hierarchy read owns its arrays
        {
            EXPECT_EQ(0u, pHierarchy->m_uFlags & GfxHierarchySub);
            // No animation has been set here, and the update still succeeds.
            EXPECT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
        }
        // The root is fetched from the list's array, so this has to come before the list is
        // released.
        GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
        GfxFrameListDeinit(&oList);
    }
}

TEST_F(GfxHierarchyTest, StoredMaximumFrameSizesWriteBackAsRead)
{
    // 4095 is no multiple of 8: the interpolator lays its frames out wider
    // but keeps the maximum it was given.
    for (std::int32_t iStored : {36, 60, 4095})
    {
        oCGfxChunkBuilder oIn;
        oIn.Begin(0x0E).Begin(1).I32(1).Raw(oGfxTwoFrameSkeleton()[0].m_afRows, 48).I32(-1).U32(3).End();
        oIn.Extension({{GfxHierarchyId, oGfxHierarchyFrameData(0, {{0, 0, 0}}, 0x3000, iStored)}}).End();
        GfxReadStream oStream(oIn.Bytes());
        GfxFrameList oList{};
        ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), GfxChunkFrameList, nullptr, nullptr));
        ASSERT_NE(nullptr, GfxFrameListStreamRead(oStream.Get(), &oList));
        GfxWriteStream oOut;
        ASSERT_NE(nullptr, GfxFrameListStreamWrite(&oList, oOut.Get()));
        // Compares the whole stream, so a change in any other field fails as well.
        EXPECT_EQ(oIn.Bytes(), oOut.Take()) << iStored;
        GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
        GfxFrameListDeinit(&oList);
    }
    // Made for the smaller stored frame size, so the standard type must be refused and the blend
    // callback left unset.
    GfxAnimInterpolator* pSmall = GfxAnimInterpolatorCreate(2, GfxAnimStoredFrameSize);
    EXPECT_EQ(0, GfxAnimInterpolatorSetKeyFrameCallbacks(pSmall, GfxAnimStandardType)); // 48-byte frames do not fit
    EXPECT_EQ(nullptr, pSmall->m_pfnBlend);
    GfxAnimInterpolatorDestroy(pSmall);
}
