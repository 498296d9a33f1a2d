/*
 * Loads small levels built in memory and checks how the clone manager ties the members of a clone
 * set to scene nodes, and how animation dictionaries turn stored indices into animations. The
 * fixture starts the module, takes the clone manager from its renderer and sets the global frame
 * counter, which decides whether a member counts as visible. The tests then load records, sound or
 * damaged, and read the result off the nodes, the members and the managers. Levels are released
 * between rounds, because the managers outlive them and have to be empty before the next load.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Accumulators/CAccumulator.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Clones/CCloneManager.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Legacy/Scene/KSceneModule.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxCloneRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A clone set of members over a one-element dictionary: animated members
// carry the sample skeleton, the others a model of one bare frame; every
// member is stored active.
std::vector<std::uint8_t> CloneTestChunks(const std::vector<bool>& a_vAnimated, std::uint32_t a_uMemberCount = ~0u)
{
    // The order of a_vAnimated is the member order: {true, false} makes member 0 animated and
    // member 1 static.
    return oLegacyTwoQuadCloneChunks(a_vAnimated, a_uMemberCount);
}

// One node with two equal keys, no turn and no offset, at time 0 and at a_fDuration. The animation
// moves nothing; the tests need it to exist and to be countable.
std::vector<std::uint8_t> CloneTestAnimation(float a_fDuration)
{
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {{{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}}};
    return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
}

// The graphics module started with its renderer (and so its clone and
// animation managers), known to the registry, and levels read by a loading
// manager of the test's own.
class CCloneManagerTest : public ::testing::Test, protected KSceneModule, protected KSceneLevelFile
{
protected:
    // The game layer is reset before the module starts. The assertion around StartModule matters:
    // a fatal failure inside a called function returns from that function alone, and SetUp would
    // go on to use m_pModule.
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        ASSERT_NO_FATAL_FAILURE(StartModule());
        m_pManager = m_pModule->GetRenderer()->GetCloneManager();
        ASSERT_NE(nullptr, m_pManager);
        // Any value but 0 would do here, since 0 is the stamp the tests expect on inactive
        // members.
        KSceneFrameCounter() = 3;
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
    // The loader goes first, while the module and the managers its level was bound to are still
    // up. Recording is switched off before the last take, so no calls are left over for the next
    // test.
    void TearDown() override
    {
        m_pLoader.reset();
        KSetCallRecording(false);
        KTakeRecordedCalls();
        StopModule();
        KGetSceneGameLayer() = KSceneGameLayer{};
    }
    // A level of a clone, an animated clone and the manager's record.
    int LoadClones(const oSLegacyCloneManagerRecord& a_rManager)
    {
        oSLegacyNodePart oNode;
        oNode.m_sNodeName = "Clone";
        // Each entry opens with category, class id and object count; category and class id find
        // the object again, as in Object<CClone>(11, 12). A result of 1 means the level loaded.
        return LoadLevel({{11, 12, 1, 2, 0, {oLegacyCloneData(oNode, 0, {"Barrel"})}},
                          {11, 22, 1, 2, 0, {oLegacyAnimatedCloneData(oNode, oLegacyNoRef, 0, {"Soldier"}, {})}},
                          {13, 3, 1, 0, 0, {oLegacyCloneManagerData(a_rManager)}}});
    }
    // A sound record: clone i of the list takes member i and sphere i. The animated clone is named
    // first because member 0 is the animated one. It is returned by value, so a test can damage
    // its own copy.
    static oSLegacyCloneManagerRecord TwoClones()
    {
        oSLegacyCloneManagerRecord o;
        o.m_auKept[0] = 0xAB;
        o.m_vClones = {oLegacyRef(11, 22), oLegacyRef(11, 12)};
        o.m_vChunks = CloneTestChunks({true, false});
        // Centre, then radius. The radii differ, 2 and 3, so spheres given to the wrong members
        // would show.
        o.m_vSpheres = {{{0.0f, 1.0f, 0.0f, 2.0f}}, {{0.5f, 0.0f, 0.0f, 3.0f}}};
        return o;
    }

    CCloneManager* m_pManager = nullptr;
};
} // namespace

// Follows two members through load, a frame in which one of them is visible, the next frame and
// the release.
TEST_F(CCloneManagerTest, MembersAreBoundToTheirNodes)
{
    for (int iRound = 0; iRound < 2; ++iRound) // released, the manager loads again
    {
        ASSERT_EQ(1, LoadClones(TwoClones())) << iRound;
        auto* pAnimated = Object<CAnimatedClone>(11, 22);
        auto* pClone = Object<CClone>(11, 12);
        ASSERT_NE(nullptr, pAnimated);
        ASSERT_NE(nullptr, pClone);
        GfxCloneSet* pSet = m_pManager->GetInstanceSet();
        ASSERT_NE(nullptr, pSet);
        ASSERT_EQ(2u, m_pManager->GetCloneCount());
        ASSERT_EQ(2u, m_pManager->GetClones().size());
        EXPECT_EQ(0xAB, m_pManager->GetKeptBlock()[0]);
        EXPECT_EQ(0, m_pManager->GetFirstWord());
        EXPECT_EQ(5, m_pManager->GetSecondWord());
        GfxCloneMember* pMember0 = GfxCloneSetGetMember(pSet, 0);
        GfxCloneMember* pMember1 = GfxCloneSetGetMember(pSet, 1);
        // Stored active, made inactive with a stamp of 0; spheres read.
        EXPECT_FALSE(GfxCloneMemberIsActive(pMember0));
        EXPECT_EQ(0u, pMember0->m_uSceneWord);
        EXPECT_FLOAT_EQ(2.0f, pMember0->m_oSphere.m_fRadius);
        EXPECT_FLOAT_EQ(3.0f, pClone->GetRadius());
        // The animated clone plays the member's skeleton; the frame above it
        // hangs under the node.
        EXPECT_EQ(GfxFrameGetHierarchy(pMember0->m_pFrame), pAnimated->GetHierarchy());
        EXPECT_EQ(pMember0, pAnimated->m_oModel.m_pInstance);
        EXPECT_EQ(&pAnimated->GetFrame()->m_oObject, pMember0->m_pFrame->m_oObject.m_pParent);
        // The static member's frame has a frame of its own between it and
        // the node.
        ASSERT_NE(nullptr, pMember1->m_pFrame);
        // Parent links point at the m_oObject header of a frame, so the cast back relies on that
        // header lying at the start of GfxFrame.
        auto* pOwn = reinterpret_cast<GfxFrame*>(pMember1->m_pFrame->m_oObject.m_pParent);
        ASSERT_NE(nullptr, pOwn);
        EXPECT_EQ(&pClone->GetFrame()->m_oObject, pOwn->m_oObject.m_pParent);
        EXPECT_EQ(pMember1, pClone->m_oModel.m_pInstance);

        // Visible this frame: active and drawn; the others inactive.
        pClone->Traverse(nullptr, nullptr);
        // Activity is settled against the frame counter. The static clone was traversed at 3, so
        // its member goes active; the animated clone was not, so member 0 stays inactive.
        m_pManager->SyncInstances();
        EXPECT_FALSE(GfxCloneMemberIsActive(pMember0));
        EXPECT_TRUE(GfxCloneMemberIsActive(pMember1));
        // The clone accumulator's flush settles them.
        CRenderer* pRenderer = m_pModule->GetRenderer();
        ASSERT_NE(nullptr, pRenderer->GetAccumulator(5));
        EXPECT_EQ(0u, pRenderer->GetAccumulator(1)->GetFlags());
        EXPECT_EQ(1u, pRenderer->GetAccumulator(10)->GetFlags());
        EXPECT_EQ(1u, pRenderer->GetAccumulator(11)->GetFlags());
        pRenderer->GetAccumulator(5)->Flush();
        EXPECT_EQ(0, pMember0->m_iVisibility);
        EXPECT_EQ(1, pMember1->m_iVisibility);
        EXPECT_TRUE(pMember1->m_uFlags & CCloneManager::MemberDrawn);
        // The clipped flag is set by hand to show that preparing the instances reads it: the
        // visibility of the same active member goes from 1 to 3.
        pMember1->m_uFlags |= GfxCloneMemberClipped;
        m_pManager->PrepareInstancesForDrawing();
        EXPECT_EQ(3, pMember1->m_iVisibility);
        // The counter moves on without another traversal, so the visit made at 3 no longer counts
        // and the sync takes the member out again.
        KSceneFrameCounter() = 4;
        m_pManager->SyncInstances();
        EXPECT_FALSE(GfxCloneMemberIsActive(pMember1));
        EXPECT_EQ(0u, pMember1->m_uSceneWord);
        // Back to the value SetUp chose, so the second round starts from the same state as the
        // first.
        KSceneFrameCounter() = 3;
        // The release empties the manager as well; the member pointers taken from the set are not
        // used after this.
        m_pLoader->ReleaseLevelData();
        EXPECT_EQ(nullptr, m_pManager->GetInstanceSet());
        EXPECT_TRUE(m_pManager->GetClones().empty());
    }
}

// Clone nodes placed by their records and in no branch: once bound, their
// world matrices and their members' follow the placement before anything
// moves them.
TEST_F(CCloneManagerTest, BoundNodesAndTheirMembersReadTheNodesPlacement)
{
    // The two placements differ, so a member bound to the wrong node would read the other node's
    // position.
    oSLegacyNodePart oBarrel, oSoldier;
    oBarrel.m_sNodeName = "Barrel";
    oBarrel.m_oLeaf.m_oMatrix.m_afPosition[0] = 3.0f;
    oSoldier.m_sNodeName = "Soldier";
    oSoldier.m_oLeaf.m_oMatrix.m_afPosition[0] = 5.0f;
    oSoldier.m_oLeaf.m_oMatrix.m_afPosition[2] = -2.0f;
    ASSERT_EQ(1, LoadLevel({{11, 12, 1, 2, 0, {oLegacyCloneData(oBarrel, 0, {"Barrel"})}},
                            {11, 22, 1, 2, 0, {oLegacyAnimatedCloneData(oSoldier, oLegacyNoRef, 0, {"Soldier"}, {})}},
                            {13, 3, 1, 0, 0, {oLegacyCloneManagerData(TwoClones())}}}));
    auto* pAnimated = Object<CAnimatedClone>(11, 22);
    auto* pClone = Object<CClone>(11, 12);
    ASSERT_TRUE(pAnimated && pClone);
    GfxCloneSet* pSet = m_pManager->GetInstanceSet();
    ASSERT_NE(nullptr, pSet);
    struct SCase
    {
        CNode* m_pNode;
        GfxFrame* m_pMember;
        float m_fX, m_fZ;
    };
    // Member 0 belongs to the animated clone because TwoClones names it first, hence 5 and -2 for
    // that pair.
    const SCase aCases[] = {{pAnimated, GfxCloneSetGetMember(pSet, 0)->m_pFrame, 5.0f, -2.0f},
                            {pClone, GfxCloneSetGetMember(pSet, 1)->m_pFrame, 3.0f, 0.0f}};
    for (const SCase& c : aCases)
    {
        ASSERT_NE(nullptr, c.m_pMember) << c.m_pNode->GetName();
        // Both frames must give the same position, so the frames between node and member may add
        // no offset of their own. No traversal or sync has run by now.
        for (GfxFrame* pFrame : {c.m_pNode->GetFrame(), c.m_pMember})
        {
            const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
            EXPECT_FLOAT_EQ(c.m_fX, pWorld->m_vPos.x) << c.m_pNode->GetName();
            EXPECT_FLOAT_EQ(c.m_fZ, pWorld->m_vPos.z) << c.m_pNode->GetName();
        }
    }
}

// Apart from the count 0 case, each case starts from the sound record and changes what its name
// says. A mismatch has to fail the whole load and leave the manager without a set.
TEST_F(CCloneManagerTest, RecordsThatDoNotFitTheirNodesFailTheLoad)
{
    struct SCase
    {
        const char* m_pWhat;
        oSLegacyCloneManagerRecord m_oRecord;
        int m_iExpected;
        // Kept apart from the load result because a load can succeed and still make no set, as
        // with count 0 or no chunks.
        bool m_bSet;
    };
    std::vector<SCase> vCases;
    vCases.push_back({"sound", TwoClones(), 1, true});
    vCases.push_back({"count 0 reads nothing", {}, 1, false});
    vCases.back().m_oRecord.m_iCount = 0;
    vCases.push_back({"more members than clones", TwoClones(), 0, false});
    // Three members against two clones and two spheres.
    vCases.back().m_oRecord.m_vChunks = CloneTestChunks({true, false, false});
    vCases.push_back({"animated member on a clone", TwoClones(), 0, false});
    // The references are swapped, so animated member 0 now meets the plain clone.
    vCases.back().m_oRecord.m_vClones = {oLegacyRef(11, 12), oLegacyRef(11, 22)};
    vCases.push_back({"static member on an animated clone", TwoClones(), 0, false});
    vCases.back().m_oRecord.m_vChunks = CloneTestChunks({false, false});
    vCases.back().m_oRecord.m_vClones = {oLegacyRef(11, 22), oLegacyRef(11, 12)};
    vCases.push_back({"a reference naming nothing", TwoClones(), 0, false});
    // The first reference is still good; one bad entry is enough to fail the load.
    vCases.back().m_oRecord.m_vClones[1] = oLegacyNoRef;
    vCases.push_back({"spheres cut short", TwoClones(), 0, false});
    vCases.back().m_oRecord.m_vSpheres.pop_back();
    vCases.push_back({"a count past the record", TwoClones(), 0, false});
    // References are four bytes each, and 0x40000000 times 4 is 0 in 32 bits, so a size worked out
    // that way would seem to fit the record.
    vCases.back().m_oRecord.m_iCount = 0x40000000;
    vCases.push_back({"no library chunks: no set", TwoClones(), 1, false});
    vCases.back().m_oRecord.m_vChunks.clear();
    vCases.back().m_oRecord.m_vSpheres.clear();
    for (const SCase& rCase : vCases)
    {
        EXPECT_EQ(rCase.m_iExpected == 1, LoadClones(rCase.m_oRecord) == 1) << rCase.m_pWhat;
        EXPECT_EQ(rCase.m_bSet, m_pManager->GetInstanceSet() != nullptr) << rCase.m_pWhat;
        // Without a set there is no sphere to point at, so a clone that loaded must hold null.
        if (rCase.m_iExpected == 1 && !rCase.m_bSet)
            if (auto* pClone = Object<CClone>(11, 12))
                EXPECT_EQ(nullptr, pClone->m_oModel.m_pSphere) << rCase.m_pWhat;
        // A failed case may leave no loaded level, hence the test before the release. Releasing a
        // loaded one empties the manager for the next case.
        if (m_pLoader && m_pLoader->IsLevelLoaded())
            m_pLoader->ReleaseLevelData();
    }
}

// The 23 node records are identical; the object index, third argument of oLegacyRef, tells the
// clones apart, and each sphere's centre has that index as its x.
TEST_F(CCloneManagerTest, TwentyThreeClones)
{
    oSLegacyNodePart oNode;
    std::vector<std::vector<std::uint8_t>> vClones(23, oLegacyCloneData(oNode, 0, {"C"}));
    oSLegacyCloneManagerRecord oManager;
    for (std::uint32_t i = 0; i < 23; ++i)
    {
        oManager.m_vClones.push_back(oLegacyRef(11, 12, i));
        oManager.m_vSpheres.push_back({{float(i), 0.0f, 0.0f, 1.0f}});
    }
    oManager.m_vChunks = CloneTestChunks(std::vector<bool>(23, false));
    ASSERT_EQ(1, LoadLevel({{11, 12, 23, 2, 0, vClones}, {13, 3, 1, 0, 0, {oLegacyCloneManagerData(oManager)}}}));
    ASSERT_EQ(23u, m_pManager->GetClones().size());
    // The list is sized once from the count: a vector growing by doubling would end with room for
    // 32.
    EXPECT_EQ(23u, m_pManager->GetClones().capacity());
    EXPECT_EQ(Object<CClone>(11, 12, 22), m_pManager->GetClones()[22]);
    EXPECT_FLOAT_EQ(22.0f, Object<CClone>(11, 12, 22)->m_oModel.m_pSphere->m_vCentre.x);
}

// Dictionary pairs are stored as indices into the animation manager's list and read back as
// pointers. An index outside the list gives null and does not fail the load.
TEST_F(CCloneManagerTest, DictionariesResolveTheirPairsThroughTheAnimationManager)
{
    CAnimationManager* pAnimations = m_pModule->GetAnimationManager();
    ASSERT_NE(nullptr, pAnimations);
    EXPECT_EQ(pAnimations, KGetAnimationManager());
    // 7 lies past the end in both rounds, and -5 shows that negative values other than -1 also
    // mean none.
    const std::vector<std::pair<std::int32_t, std::int32_t>> vPairs = {{2, -1}, {0, 1}, {7, -5}};
    for (int iCount : {3, 2})
    {
        std::vector<std::vector<std::uint8_t>> vChunks;
        for (int i = 0; i < iCount; ++i)
            vChunks.push_back(CloneTestAnimation(float(i + 1)));
        // The dictionaries stand before the animation manager in the level, so their indices
        // cannot be resolved while they are being read; that has to wait for Prepare.
        ASSERT_EQ(1, LoadLevel({{9, 1, 2, 1, 0, {oLegacyAnimationDictionaryData(vPairs), oLegacyAnimationDictionaryData({})}},
                                {13, 8, 1, 0, 0, {oLegacyAnimationManagerData(vChunks)}}}))
            << iCount;
        ASSERT_EQ(iCount, pAnimations->GetCount());
        auto* pDictionary = Object<CAnimationDictionary>(9, 1);
        ASSERT_NE(nullptr, pDictionary);
        EXPECT_EQ(3, pDictionary->GetCount());
        // {2, -1}: the third animation and none; with two animations, none.
        EXPECT_EQ(iCount == 3 ? pAnimations->GetAnimation(2) : nullptr, pDictionary->GetPair(0).m_pFirst);
        EXPECT_EQ(nullptr, pDictionary->GetPair(0).m_pAlternative);
        EXPECT_EQ(pAnimations->GetAnimation(1), pDictionary->GetPair(1).m_pAlternative);
        // Needed beside the comparison above, which two nulls would pass as well.
        EXPECT_NE(nullptr, pDictionary->GetPair(1).m_pAlternative);
        EXPECT_EQ(nullptr, pDictionary->GetPair(2).m_pFirst);
        EXPECT_EQ(nullptr, pDictionary->GetPair(3).m_pFirst); // past the count
        auto* pEmpty = Object<CAnimationDictionary>(9, 1, 1);
        ASSERT_NE(nullptr, pEmpty);
        EXPECT_EQ(0, pEmpty->GetCount());
        m_pLoader->ReleaseLevelData();
        // The manager starts the next round from zero, so the second round counts 2 and not 5.
        EXPECT_EQ(0, pAnimations->GetCount());
    }
    for (std::int32_t i : {-1, 0, 5})
        EXPECT_EQ(nullptr, pAnimations->GetAnimation(i));

    // Another phase leaves the indices; a count the record cannot hold, or
    // animations it does not have, fail.
    CAnimationDictionary oDictionary;
    KMemBytes oFile(oLegacyAnimationDictionaryData(vPairs));
    ASSERT_EQ(1, oDictionary.Load(&oFile.m_oFile, 0));
    EXPECT_EQ(1, oDictionary.Prepare(1));
    EXPECT_EQ(nullptr, oDictionary.GetPair(1).m_pFirst);
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>{7, -5}), oDictionary.GetPairIndices(2));
    // A pair takes eight bytes, and 0x20000000 times 8 is 0 in 32 bits, so the count has to be
    // checked without that wrap.
    KMemBytes oLying(oLegacyAnimationDictionaryData(vPairs, 0x20000000));
    EXPECT_EQ(0, oDictionary.Load(&oLying.m_oFile, 0));
    // Two animations announced, one present. The one that could be read is not kept: the count is
    // 0 after the failure.
    KMemBytes oShort(oLegacyAnimationManagerData({CloneTestAnimation(1.0f)}, 2));
    EXPECT_EQ(0, pAnimations->Load(&oShort.m_oFile, 0));
    EXPECT_EQ(0, pAnimations->GetCount());
    // A sound record, but loaded with 1 as the second argument: the call reports success and adds
    // no animation.
    KMemBytes oOther(oLegacyAnimationManagerData({CloneTestAnimation(1.0f)}));
    EXPECT_EQ(1, pAnimations->Load(&oOther.m_oFile, 1));
    EXPECT_EQ(0, pAnimations->GetCount());
}
