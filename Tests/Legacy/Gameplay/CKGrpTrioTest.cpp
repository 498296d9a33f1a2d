/*
 * Loads a small level with three heroes and their group, then checks the group's records, queries,
 * messages, fight detection and shared effects. The fixtures build on each other: the level
 * fixture registers the marker and camera services, the fight fixture adds a tree of enemies, and
 * the effects fixture adds a game manager and effect nodes. Most tests load the group, put the
 * heroes into a known state, send a message or step a frame, and then read the fields. Services
 * and nodes are linked by plain pointers, so what a test hooks in it must unhook before the object
 * goes. Message answers follow one pattern here: 0 for done, 1 for left to others and 2 for
 * refused.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Kernel/Math/oRandom.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The class pairs in these references must match the class records in Level(), or the references
// will not resolve to the loaded objects.
constexpr std::uint32_t TrioRef = oLegacyRef(4, 12);
constexpr std::uint32_t TorvikRef = oLegacyRef(2, 28);
constexpr std::uint32_t GrumboRef = oLegacyRef(2, 29);
constexpr std::uint32_t WuffelRef = oLegacyRef(2, 30);
constexpr std::uint32_t LeafRef(int a_i) { return oLegacyRef(11, 8, std::uint32_t(a_i)); }

struct KServiceDeleter
{
    // The factory made these objects, so they go back through its Destroy instead of a plain
    // delete.
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// A level of the three heroes (each on a leaf of its own, x = 0, 1, 2) and
// their group, a marker table of four markers and the camera service.
class CKGrpTrioLevelTest : public KCharacterTest
{
protected:
    void SetUp() override
    {
        KCharacterTest::SetUp();
        m_pMarkers = std::make_unique<CKSrvMarker>();
        // Four markers make 0 to 3 the valid indices and 4 the first one outside the table.
        KMemBytes oMarkers(oLegacyMarkerServiceData({std::vector<oSLegacyMarkerRecord>(4)}));
        ASSERT_EQ(1, m_pMarkers->Load(&oMarkers.m_oFile, KSaveLevel));
        oGetLegacyYellowPages()->SetMarkerService(m_pMarkers.get());
        m_pCamera.reset(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
        ASSERT_NE(nullptr, dynamic_cast<CKSrvCamera*>(m_pCamera.get()));
        oGetLegacyYellowPages()->SetCameraService(m_pCamera.get());
    }
    void TearDown() override
    {
        // The services leave the yellow pages before they are destroyed, so that no lookup can
        // reach a dead one. The base fixture is torn down last.
        oGetLegacyYellowPages()->SetCameraService(nullptr);
        oGetLegacyYellowPages()->SetMarkerService(nullptr);
        m_pCamera.reset();
        m_pMarkers.reset();
        KCharacterTest::TearDown();
    }
    static oSLegacyTrioRecord Record()
    {
        oSLegacyTrioRecord o;
        o.m_auHeroes = {TorvikRef, GrumboRef, WuffelRef};
        o.m_fSwitchBlendDistance = 4.0f;
        // The go list and the teleport list hold the same markers in opposite order, so a mix-up
        // of the two lists shows.
        o.m_avMarkers[0] = {0, 1, 2};
        o.m_avMarkers[1] = {3};
        o.m_avMarkers[2] = {2, 1, 0};
        return o;
    }
    static oSLegacyHeroRecord Hero(int a_iHero)
    {
        oSLegacyHeroRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, LeafRef(a_iHero)};
        o.m_uGroup = TrioRef;
        return o;
    }
    std::vector<oSLegacyClassRecords> Level(const std::vector<std::uint8_t>& a_rTrio) const
    {
        // The heroes come before the group and the leaves that they name, so loading has to
        // resolve references to objects further down the list.
        return {
            {2, 28, 1, 1, 0, {oLegacyTorvikData(Hero(0), oSLegacyTorvikTail())}},
            {2, 29, 1, 1, 0, {oLegacyGrumboData(Hero(1), oSLegacyGrumboTail())}},
            {2, 30, 1, 1, 0, {oLegacyWuffelData(Hero(2), oSLegacyWuffelTail())}},
            {4, 12, 1, 1, 0, {a_rTrio}},
            {11, 8, 3, 2, 0, {Leaf(0.0f), Leaf(1.0f), Leaf(2.0f)}},
        };
    }
    CKGrpTrio* LoadTrio(const oSLegacyTrioRecord& a_rRecord = Record())
    {
        // A failed load gives null, which each caller asserts on before it uses the group.
        if (Load(Level(oLegacyTrioData(a_rRecord))) != 1)
            return nullptr;
        return At<CKGrpTrio>(TrioRef);
    }
    CKSrvCamera& Camera() const { return *dynamic_cast<CKSrvCamera*>(m_pCamera.get()); }
    // The bytes of a save of one kind through the loader's references.
    std::vector<std::uint8_t> SavedAs(CKGrpTrio* a_pTrio, int a_iKind)
    {
        // The writer works from the loader that read the level, so the saved references are the
        // words a later LoadAs can resolve.
        KFwRefWriter oWriter(m_pLoader.get());
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, a_pTrio->Save(&oOut.m_oFile, a_iKind));
        return oOut.Used();
    }
    int LoadAs(CKGrpTrio* a_pTrio, const std::vector<std::uint8_t>& a_rBytes, int a_iKind)
    {
        KMemBytes oIn(a_rBytes);
        oIn.m_oFile.SetReader(m_pLoader.get());
        return a_pTrio->Load(&oIn.m_oFile, a_iKind);
    }
    static void Place(IKHkTrio* a_pHero, const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(a_pHero->m_pNode, {a_rAt.x, a_rAt.y, a_rAt.z});
        // The returned matrix is not used: the call is made for its effect on the frame after the
        // move.
        GfxFrameGetWorldMatrix(a_pHero->m_pNode->GetFrame());
    }

    std::unique_ptr<CKSrvMarker> m_pMarkers;
    std::unique_ptr<IKBaseClass, KServiceDeleter> m_pCamera;
};
} // namespace

TEST_F(CKGrpTrioLevelTest, TheLevelRecordNamesTheHeroesAndItsMarkersAndSavesBackByteForByte)
{
    const std::vector<std::uint8_t> vRecord = oLegacyTrioData(Record());
    // The group part (28), rows 1-24 (206), the kind-0 sub-records (21, 21,
    // 20 and a texture name of 2), rows 28-33 (32), the event words (38),
    // the marker lists (1 + 12, 1 + 4, 1 + 12), rows 41-64 (206 and two
    // texture names of 2) and rows 65-68 (20).
    EXPECT_EQ(28u + 206u + 64u + 32u + 38u + 31u + 210u + 20u, vRecord.size());
    // A kind-1 record leaves out the group part, the sub-records, the event words and rows 41-64.
    // That is 28 + 64 + 38 + 210 = 340 bytes fewer, so 289 remain of 629.
    EXPECT_EQ(206u + 32u + 31u + 20u, oLegacyTrioData(Record(), 1).size());
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    EXPECT_EQ(At<CKHkTorvik>(TorvikRef), pTrio->m_apHero[0]);
    EXPECT_EQ(At<CKHkGrumbo>(GrumboRef), pTrio->m_apHero[1]);
    EXPECT_EQ(At<CKHkWuffel>(WuffelRef), pTrio->m_apHero[2]);
    EXPECT_EQ(4.0f, pTrio->m_fSwitchBlendDistance);
    // The turn rate is kept in radians: 180 degrees become about 3.1416.
    EXPECT_NEAR(180.0f * 0.01745329f, pTrio->m_fControlTurnRate, 1e-6f);
    // -1000 is the end time of a group that has not been in a fight; message 0x2000 sets the same
    // value.
    EXPECT_EQ(-1000.0f, pTrio->m_fFightEndTime);
    ASSERT_EQ(3, pTrio->m_vpGoMarkers.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_pMarkers->GetMarker(i), pTrio->m_vpGoMarkers.At(i)) << i;
        EXPECT_EQ(m_pMarkers->GetMarker(2 - i), pTrio->m_vpTeleportMarkers.At(i)) << i;
    }
    EXPECT_EQ(m_pMarkers->GetMarker(3), pTrio->m_vpJumpMarkers.At(0));
    // Kind 0 is saved with its group part, so that it loads again.
    const std::vector<std::uint8_t> vSaved = Saved(pTrio);
    ASSERT_EQ(vRecord.size(), vSaved.size());
    for (std::size_t i = 0; i < vRecord.size(); ++i)
        ASSERT_EQ(vRecord[i], vSaved[i]) << i;
    // Loading over a filled group must replace the marker lists instead of adding to them, or the
    // next save would be longer than the record.
    EXPECT_EQ(1, LoadAs(pTrio, vRecord, KSaveLevel));
    EXPECT_EQ(vRecord, Saved(pTrio));
}

TEST_F(CKGrpTrioLevelTest, KindOneRecordsRoundTripWithTheirMarkersAndLeaveTheLevelRows)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    // The changed values are spread over the rows of the record, so that a row read at the wrong
    // place shows up in the copy.
    pTrio->m_fBeamReach = 2.5f;
    pTrio->m_afFollowTuning[10] = 7.0f;
    pTrio->m_aoRingParams[1].m_fEndMargin = 0.25f;
    pTrio->m_fFightEndDelay = 3.5f;
    pTrio->m_fSpare5 = 9.0f;
    pTrio->m_u16FightEndEvent = 77;
    pTrio->m_vpJumpMarkers.m_vSlots = {nullptr, m_pMarkers->GetMarker(1)};
    const std::vector<std::uint8_t> vKind1 = SavedAs(pTrio, 1);
    // A marker list is a count byte and four bytes for each slot. The jump list now has two slots
    // and takes 1 + 2 * 4 = 9 bytes.
    EXPECT_EQ(206u + 32u + 13u + 9u + 13u + 20u, vKind1.size());
    CKGrpTrio oCopy;
    ASSERT_EQ(1, LoadAs(&oCopy, vKind1, 1));
    EXPECT_EQ(2.5f, oCopy.m_fBeamReach);
    EXPECT_EQ(7.0f, oCopy.m_afFollowTuning[10]);
    EXPECT_EQ(0.25f, oCopy.m_aoRingParams[1].m_fEndMargin);
    EXPECT_EQ(3.5f, oCopy.m_fFightEndDelay);
    EXPECT_EQ(9.0f, oCopy.m_fSpare5);
    // The event number was set to 77 in the source but is not part of kind 1, so the copy still
    // has the value it was constructed with.
    EXPECT_EQ(0xFFFF, oCopy.m_u16FightEndEvent) << "a kind-0 row";
    ASSERT_EQ(2, oCopy.m_vpJumpMarkers.GetCount());
    // An empty slot keeps its place in the list, so marker 1 stays in slot 1.
    EXPECT_EQ(nullptr, oCopy.m_vpJumpMarkers.At(0));
    EXPECT_EQ(m_pMarkers->GetMarker(1), oCopy.m_vpJumpMarkers.At(1));
    EXPECT_EQ(pTrio->m_apHero[1], oCopy.m_apHero[1]);
    EXPECT_EQ(vKind1, SavedAs(&oCopy, 1));
    // The game saves carry nothing.
    for (int iKind : {KSaveCheckpoint, KSaveProgress, KSaveOptions})
    {
        EXPECT_TRUE(SavedAs(pTrio, iKind).empty()) << iKind;
        // These kinds write no bytes, and loading them from an empty file must still succeed.
        EXPECT_EQ(1, LoadAs(pTrio, {}, iKind)) << iKind;
    }
    // The heroes belong to the level and not to this local copy, so the copy is emptied before its
    // destructor runs.
    for (IKHook*& p : oCopy.m_apHero)
        p = nullptr;
}

TEST_F(CKGrpTrioLevelTest, MarkerIndicesOutsideTheTableAreEmptySlotsAndACountOfZeroAnEmptyList)
{
    oSLegacyTrioRecord oRecord = Record();
    // With four markers in the table, -1, 4, 64 and the two integer limits are all outside it.
    // Each must give an empty slot and not be dropped, because orders address markers by slot
    // number.
    oRecord.m_avMarkers[0] = {-1, 4, 64, INT_MAX, INT_MIN, 3};
    oRecord.m_avMarkers[1] = {};
    CKGrpTrio* pTrio = LoadTrio(oRecord);
    ASSERT_NE(nullptr, pTrio);
    ASSERT_EQ(6, pTrio->m_vpGoMarkers.GetCount());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nullptr, pTrio->m_vpGoMarkers.At(i)) << i;
    EXPECT_EQ(m_pMarkers->GetMarker(3), pTrio->m_vpGoMarkers.At(5));
    EXPECT_EQ(0, pTrio->m_vpJumpMarkers.GetCount());
    // Even an empty list reserves room for one slot.
    EXPECT_EQ(1u, pTrio->m_vpJumpMarkers.m_vSlots.capacity());
    // Empty slots save as -1.
    oRecord.m_avMarkers[0] = {-1, -1, -1, -1, -1, 3};
    // The original bad indices are not remembered: 64 goes in and -1 comes out.
    EXPECT_EQ(oLegacyTrioData(oRecord), Saved(pTrio));
}

TEST_F(CKGrpTrioLevelTest, RecordsWithoutTwoHumanHeroesOrWithoutTheirHeroesFailTheLoad)
{
    struct SCase
    {
        const char* m_pWhat;
        std::uint8_t m_uLeader, m_uTracker;
        std::uint32_t m_uDog;
        bool m_bLoads;
    };
    // Leader and tracker must be heroes 0 and 1, in either order, and the third hero must resolve
    // to a real Wuffel. The index 200 checks that the role is range-checked before it is used on
    // the three heroes.
    const SCase aCases[] = {
        {"Torvik leads", 0, 1, WuffelRef, true},
        {"Grumbo leads", 1, 0, WuffelRef, true},
        {"the dog leads", 2, 1, WuffelRef, false},
        {"one hero in both roles", 0, 0, WuffelRef, false},
        {"a leader past the heroes", 200, 1, WuffelRef, false},
        {"no dog", 0, 1, oLegacyNoRef, false},
        {"a leaf for a dog", 0, 1, LeafRef(0), false},
    };
    for (const SCase& c : aCases)
    {
        oSLegacyTrioRecord oRecord = Record();
        oRecord.m_uLeader = c.m_uLeader;
        oRecord.m_uTracker = c.m_uTracker;
        oRecord.m_auHeroes[2] = c.m_uDog;
        EXPECT_EQ(c.m_bLoads, Load(Level(oLegacyTrioData(oRecord))) == 1) << c.m_pWhat;
    }
}

TEST_F(CKGrpTrioLevelTest, TheQueriesAnswerFromTheLeaderAndTheTracker)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    auto* pTorvik = At<CKHkTorvik>(TorvikRef);
    auto* pGrumbo = At<CKHkGrumbo>(GrumboRef);
    // Six different coordinates, so that a swapped hero or axis cannot pass by chance.
    Place(pTorvik, {1.0f, 2.0f, 3.0f});
    Place(pGrumbo, {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(pTorvik, pTrio->GetLeader());
    EXPECT_EQ(pGrumbo, pTrio->GetTracker());
    EXPECT_EQ(3.0f, pTrio->GetLeaderPosition().z);
    EXPECT_EQ(6.0f, pTrio->GetTrackerPosition().z);
    EXPECT_EQ(pTorvik->m_pNode, pTrio->GetLeaderNode());
    // The ground: none in the air, except for the "Any" question.
    CDynamicGround oGround;
    pTorvik->m_oGround.m_pMesh = &oGround;
    // The ground query is set up with both a mesh and the surface state. The mesh is a local
    // object, so its pointer is taken back below.
    pTorvik->m_oGround.m_iState = CSGroundContact::OnSurface;
    EXPECT_EQ(&oGround, pTrio->GetLeaderGround());
    // A nonzero m_u32Air counts as being in the air. That hides the ground from the ordinary query
    // although the contact itself is still there.
    pTorvik->m_u32Air = 1;
    EXPECT_EQ(nullptr, pTrio->GetLeaderGround());
    EXPECT_EQ(&oGround, pTrio->GetLeaderGroundAny());
    pTorvik->m_u32Air = 0;
    pTorvik->m_oGround.m_pMesh = nullptr;
    // In action: its prop shown in fight phases 1 to 3.
    pTorvik->m_bPropAShown = 1;
    // 0 and 4 lie just outside the phases that count, 1 and 3 are the ends of the range.
    for (int iPhase : {0, 1, 3, 4})
    {
        pTorvik->SetFightPhase(iPhase);
        EXPECT_EQ(iPhase >= 1 && iPhase <= 3, pTrio->IsLeaderInAction()) << iPhase;
    }
    pTorvik->SetFightPhase(0);
    // Bit 0 of the control byte is the follower flag and the mode sits above it: 1 | (3 << 1) = 7
    // reads as mode 3 and follower.
    pGrumbo->m_u8Control = 1 | (3 << 1);
    EXPECT_EQ(3, pTrio->GetHeroMode(1));
    EXPECT_TRUE(pTrio->IsHeroFollower(1));
    KFwHook oOther;
    // A hook that is none of the three heroes gets 3, one past the last index.
    EXPECT_EQ(3, pTrio->GetHeroIndex(&oOther));
    EXPECT_EQ(2, pTrio->GetHeroIndex(At<CKHkWuffel>(WuffelRef)));
}

TEST_F(CKGrpTrioLevelTest, SwitchingTheLeadKeepsTheModeBasesAndBlendsOnlyBelowTheDistance)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    auto* pTorvik = At<CKHkTorvik>(TorvikRef);
    auto* pGrumbo = At<CKHkGrumbo>(GrumboRef);
    struct SCase
    {
        const char* m_pWhat;
        int m_iMessage;
        float m_fApart;
        int m_iBase;
        bool m_bSwitched;
        float m_fBlend;
    };
    // The blend duration shows which path was taken: -1 is the preset value and means the camera
    // was not touched, 0 is a cut and 1 a blend. The limit of 4.0 is exclusive, so 3.9 blends and
    // 4.0 cuts, while 0x48B8 blends at any of the tested distances.
    const SCase aCases[] = {
        {"to the leader itself", 0x4800, 1.0f, 0, false, -1.0f},
        {"near: a blend", 0x4801, 3.9f, 0, true, 1.0f},
        {"at the distance: a cut", 0x4801, 4.0f, 0, true, 0.0f},
        {"far, always blending", 0x48B8, 40.0f, 0, true, 1.0f},
        {"on a boat", 0x4801, 1.0f, 2, true, 1.0f},
    };
    for (const SCase& c : aCases)
    {
        pTrio->m_u8Leader = 0;
        pTrio->m_u8Tracker = 1;
        // The leader has the base mode and the tracker base + 1 with the follower flag. On a boat
        // the base is 2, so the bytes are 4 and 7, and after the switch the two heroes have
        // exchanged modes within that base.
        pTorvik->m_u8Control = std::uint8_t(c.m_iBase << 1);
        pGrumbo->m_u8Control = std::uint8_t(((c.m_iBase + 1) << 1) | 1);
        // The 5 is there to be seen again: without a switch Grumbo remains the tracker and must
        // keep it. After a switch Torvik is the tracker and must have request 0.
        pGrumbo->m_u8TrackerRequest = 5;
        pTorvik->m_uTrackFlags = pGrumbo->m_uTrackFlags = 0;
        Place(pTorvik, {0.0f, 0.0f, 0.0f});
        Place(pGrumbo, {c.m_fApart, 0.0f, 0.0f});
        Camera().m_pFollowedNode = nullptr;
        Camera().m_fBlendDuration = -1.0f;
        // Set beforehand because a real switch must clear this camera flag, while a message naming
        // the present leader must leave it alone.
        Camera().m_uFlags = 1u << 1;
        EXPECT_EQ(0, pTrio->OnMessage(c.m_iMessage, nullptr)) << c.m_pWhat;
        const int iLeader = c.m_bSwitched ? 1 : 0;
        IKHkTrio* pLeader = iLeader ? static_cast<IKHkTrio*>(pGrumbo) : pTorvik;
        IKHkTrio* pTracker = iLeader ? static_cast<IKHkTrio*>(pTorvik) : pGrumbo;
        EXPECT_EQ(iLeader, pTrio->m_u8Leader) << c.m_pWhat;
        EXPECT_EQ(1 - iLeader, pTrio->m_u8Tracker) << c.m_pWhat;
        EXPECT_EQ(c.m_iBase, pLeader->GetControlMode()) << c.m_pWhat;
        EXPECT_FALSE(pLeader->IsFollower()) << c.m_pWhat;
        EXPECT_EQ(c.m_iBase + 1, pTracker->GetControlMode()) << c.m_pWhat;
        EXPECT_TRUE(pTracker->IsFollower()) << c.m_pWhat;
        EXPECT_EQ(c.m_bSwitched ? 0 : 5, pTracker->m_u8TrackerRequest) << c.m_pWhat;
        // Bit 11 of the track flags is set on the hero that has just lost the lead.
        EXPECT_EQ(c.m_bSwitched, (pTracker->m_uTrackFlags & (1u << 11)) != 0) << c.m_pWhat;
        EXPECT_EQ(c.m_bSwitched ? pGrumbo->m_pNode : nullptr, Camera().m_pFollowedNode) << c.m_pWhat;
        EXPECT_EQ(c.m_fBlend, Camera().m_fBlendDuration) << c.m_pWhat;
        EXPECT_EQ(c.m_bSwitched ? 0u : 2u, Camera().m_uFlags & (1u << 1)) << c.m_pWhat;
    }
    // Nobody takes the lead while the leader's m_u32Misc bit 2 is set.
    pTrio->m_u8Leader = 0;
    pTrio->m_u8Tracker = 1;
    pTorvik->m_u8Control = 0;
    pGrumbo->m_u8Control = 3;
    pTorvik->m_u32Misc = 1u << 2;
    EXPECT_EQ(0, pTrio->OnMessage(0x4801, nullptr));
    EXPECT_EQ(0, pTrio->m_u8Leader);
    pTorvik->m_u32Misc = 0;
}

TEST_F(CKGrpTrioLevelTest, TheControlHeadingTurnsTheShortWayAndSnapsWhileTheLeaderStands)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    auto* pTorvik = At<CKHkTorvik>(TorvikRef);
    const float fTarget = 0.1f;
    // The heading is taken in the ground plane, from x and z, so the downward part of the view
    // must not affect it.
    Camera().m_vViewDirection = {std::cos(fTarget), -0.5f, std::sin(fTarget)};
    // With a rate of 5, a frame of 0.01 turns by 0.05 and one of 0.1 by 0.5. From 6.2 the way up
    // through 2 pi to 0.1 is about 0.18, far shorter than the way down, so the heading rises to
    // 6.25. With the longer frame the step would pass the target, so it stops there.
    pTrio->m_fControlTurnRate = 5.0f;
    struct SCase
    {
        float m_fFrom, m_fDelta, m_fTo;
        bool m_bStill;
    };
    const SCase aCases[] = {
        {6.2f, 0.01f, 6.25f, false},                  // up toward 2 pi
        {6.26f, 0.01f, 6.31f - 6.2831855f, false},    // through 2 pi: wraps
        {6.2f, 0.1f, fTarget, false},                 // a step past the target lands on it
        {0.5f, 0.01f, 0.45f, false},                  // down toward the target
        {3.0f, 0.01f, fTarget, true},                 // standing: the camera's heading
    };
    for (const SCase& c : aCases)
    {
        // An empty stick is what counts as standing. The heading then jumps to the target instead
        // of turning.
        pTorvik->m_vStick = c.m_bStill ? KV3d{} : KV3d{0.0f, 0.0f, 1.0f};
        pTrio->m_fControlHeading = c.m_fFrom;
        pTrio->UpdateControlHeading(c.m_fDelta);
        EXPECT_NEAR(fTarget, pTrio->m_fControlHeadingTarget, 1e-5f);
        EXPECT_NEAR(c.m_fTo, pTrio->m_fControlHeading, 1e-5f) << c.m_fFrom;
        // The direction must follow the turned heading, not the target, so it is checked against
        // the same expected angle.
        EXPECT_NEAR(std::cos(c.m_fTo), pTrio->m_v3ControlDir.x, 1e-5f) << c.m_fFrom;
        EXPECT_NEAR(std::sin(c.m_fTo), pTrio->m_v3ControlDir.z, 1e-5f) << c.m_fFrom;
    }
    // A view straight down has no heading: 0.
    Camera().m_vViewDirection = {0.0f, -1.0f, 0.0f};
    pTrio->UpdateControlHeading(0.02f);
    EXPECT_EQ(0.0f, pTrio->m_fControlHeadingTarget);
}

TEST_F(CKGrpTrioLevelTest, TheFrameLatchesForgetAnnouncementsAFrameAfterTheyStop)
{
    CKGrpTrio oTrio;
    CKGrpTrio oVehicle;
    // Any object will do as vehicle and torch, since this test compares the pointers only.
    oTrio.m_pVehicle = oTrio.m_pTorch = &oVehicle;
    oTrio.m_uGroupFlags = CKGrpTrio::FlagVehicleAnnounced | CKGrpTrio::FlagBoat | CKGrpTrio::FlagTorch
                        | CKGrpTrio::FlagListsFresh | CKGrpTrio::FlagTransient;
    // The first latch uses up the announcements but keeps what they announced for one more frame.
    // Of the flags, only the boat flag is left.
    oTrio.LatchFlags();
    EXPECT_EQ(&oVehicle, oTrio.m_pVehicle);
    EXPECT_EQ(&oVehicle, oTrio.m_pTorch);
    EXPECT_EQ(CKGrpTrio::FlagBoat, oTrio.m_uGroupFlags);
    // No new announcement came in between, so the second latch forgets the vehicle, the torch and
    // the vehicle's kind.
    oTrio.LatchFlags();
    EXPECT_EQ(nullptr, oTrio.m_pVehicle);
    EXPECT_EQ(nullptr, oTrio.m_pTorch);
    EXPECT_EQ(0u, oTrio.m_uGroupFlags);
    // A held vehicle stays.
    oTrio.m_pVehicle = &oVehicle;
    oTrio.m_uGroupFlags = CKGrpTrio::FlagVehicleHeld | CKGrpTrio::FlagBallista;
    // The held flag takes the place of an announcement, so both the vehicle and its kind survive
    // the latch.
    oTrio.LatchFlags();
    EXPECT_EQ(&oVehicle, oTrio.m_pVehicle);
    EXPECT_EQ(CKGrpTrio::FlagVehicleHeld | CKGrpTrio::FlagBallista, oTrio.m_uGroupFlags);
}

TEST_F(CKGrpTrioLevelTest, TheLifeNeedsAHeroesGroupAndRunsItsFrame)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    // A life may name a heroes' group or nothing at all. A reference to an object of another
    // class, here a hero, must fail the load.
    for (const auto& [uGroup, iAnswer] : {std::pair{TrioRef, 1}, std::pair{TorvikRef, 0}, std::pair{oLegacyNoRef, 1}})
    {
        CKGrpTrioLife oLife;
        KMemBytes oBytes(oLegacyTrioLifeData(oLegacyNoRef, uGroup));
        oBytes.m_oFile.SetReader(m_pLoader.get());
        EXPECT_EQ(iAnswer, oLife.Load(&oBytes.m_oFile, KSaveLevel)) << uGroup;
    }
    CKGrpTrioLife oLife;
    oLife.m_pGroup = pTrio;
    EXPECT_EQ(pTrio, oLife.GetTrio());
    EXPECT_TRUE(oLife.IsKindOf(389u));
    // The group serves as its own vehicle here because any pointer that is not null shows the
    // reset.
    pTrio->m_pVehicle = pTrio;
    pTrio->m_uGroupFlags = CKGrpTrio::FlagVehicleAnnounced;
    oLife.Start();
    EXPECT_EQ(nullptr, pTrio->m_pVehicle) << "the member reset";
    // Set again after Start. If Start had left the announced flag standing, this vehicle would
    // outlive the first Update.
    pTrio->m_pVehicle = pTrio;
    oLife.Update(&m_oTime);
    EXPECT_EQ(nullptr, pTrio->m_pVehicle) << "no announcement this frame";
    oLife.Stop();
}

TEST_F(CKGrpTrioLevelTest, MarkerOrdersGoByTheirEventRangesAndEmptySlotsAnswerTwo)
{
    oSLegacyTrioRecord oRecord = Record();
    oRecord.m_avMarkers[0] = {};
    oRecord.m_avMarkers[1] = {3, -1};
    CKGrpTrio* pTrio = LoadTrio(oRecord);
    ASSERT_NE(nullptr, pTrio);
    auto* pGrumbo = At<CKHkGrumbo>(GrumboRef);
    struct SCase
    {
        int m_iMessage, m_iAnswer;
        std::uint8_t m_uRequest;
    };
    // The order number is the message minus 0x4800, so 0x4845 is 69. A missing or empty marker is
    // refused with 2 and a message outside the ranges is left to others with 1. In both cases the
    // tracker keeps the 7 it was given, while an accepted jump order sets request 2.
    const SCase aCases[] = {
        {0x4813, 2, 7}, // go-marker 0 of an empty list
        {0x4845, 0, 2}, // event 69: jump-marker 0
        {0x4846, 2, 7}, // jump-marker 1: an empty slot
        {0x4808, 1, 7}, // not an event of the group
        {0x48F3, 1, 7},
    };
    for (const SCase& c : aCases)
    {
        pGrumbo->m_u8TrackerRequest = 7;
        EXPECT_EQ(c.m_iAnswer, pTrio->OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uRequest, pGrumbo->m_u8TrackerRequest) << std::hex << c.m_iMessage;
    }
    // The order is sent again with a valid slot to see that the tracker takes over the marker's
    // position and direction as its goal.
    pGrumbo->m_u8TrackerRequest = 0;
    ASSERT_EQ(0, pTrio->OnMessage(0x4845, nullptr));
    EXPECT_EQ(m_pMarkers->GetMarker(3)->m_afPosition[0], pGrumbo->m_vTrackGoal.x);
    EXPECT_FLOAT_EQ(m_pMarkers->GetMarker(3)->GetDirection().z, pGrumbo->m_vTrackGoalDir.z);
}

TEST_F(CKGrpTrioLevelTest, WaitAndFollowOrdersAreRefusedToAJumpingFollowerWithItsOwnRequestNamed)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    auto* pGrumbo = At<CKHkGrumbo>(GrumboRef);
    auto* pDog = At<CKHkWuffel>(WuffelRef);
    // Refusals are visible only as recorded calls, so recording is on for the whole table and
    // switched off at the end.
    KSetCallRecording(true);
    struct SCase
    {
        int m_iMessage;
        IKHkTrio* m_pHero;
        std::uint8_t m_uBefore, m_uAfter;
        const char* m_pText;
    };
    // The request values are 0 for following, 3 for waiting, 2 for jumping to a position and 13
    // for the dog's errand named in its text. The refusal texts are compared whole and name the
    // state that was asked for and the one that blocks it, so they must match the code byte for
    // byte.
    const SCase aCases[] = {
        {0x4802, pGrumbo, 0, 3, nullptr},
        {0x4803, pGrumbo, 3, 0, nullptr},
        {0x4802, pGrumbo, 2, 2,
         "Trio.Text(On demande au Tracker de passer dans l'état -Attendre- alors qu'il est dans l'état -Sauter à "
         "position-. C'est interdit.)"},
        {0x4878, pDog, 13, 13,
         "Trio.Text(On demande à Wuffel de passer dans l'état -Suivre Leader- alors qu'il est dans l'état -Aller à "
         "homme indice-. C'est interdit.)"},
        {0x4877, pDog, 1, 3, nullptr},
    };
    for (const SCase& c : aCases)
    {
        // Both heroes get a neutral request first, so that nothing left by the previous case can
        // block or fake a result.
        pGrumbo->m_u8TrackerRequest = pDog->m_u8TrackerRequest = 1;
        c.m_pHero->m_u8TrackerRequest = c.m_uBefore;
        // Empties the record, so that each case sees its own calls.
        KTakeRecordedCalls();
        EXPECT_EQ(0, pTrio->OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uAfter, c.m_pHero->m_u8TrackerRequest) << std::hex << c.m_iMessage;
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        // An accepted order leaves one recorded call. A refused one leaves a second, and that must
        // be the expected text.
        const bool bText = vCalls.size() == 2 && c.m_pText && vCalls[1] == c.m_pText;
        EXPECT_TRUE(c.m_pText ? bText : vCalls.size() == 1) << std::hex << c.m_iMessage << " " << vCalls.back();
    }
    KSetCallRecording(false);
}

TEST_F(CKGrpTrioLevelTest, VehiclesAnnounceThemselvesUnlessASequenceRunsAndBoardingSetsTheModes)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    CKGrpTrio oBoat, oBallista;
    // A vehicle message without a vehicle is refused and must not change the group.
    EXPECT_EQ(2, pTrio->OnMessage(0x4901, nullptr));
    EXPECT_EQ(0, pTrio->OnMessage(0x4A01, &oBallista));
    EXPECT_EQ(&oBallista, pTrio->m_pVehicle);
    // The two kind flags exclude each other: announcing a ballista leaves the boat flag off.
    EXPECT_EQ(CKGrpTrio::FlagBallista, pTrio->m_uGroupFlags & (CKGrpTrio::FlagBoat | CKGrpTrio::FlagBallista));
    EXPECT_EQ(0, pTrio->OnMessage(0x4809, nullptr));
    EXPECT_EQ(4, pTrio->GetHeroMode(0));
    // During the ballista sequence a boat's announcement is ignored.
    EXPECT_EQ(0, pTrio->OnMessage(0x4901, &oBoat));
    EXPECT_EQ(&oBallista, pTrio->m_pVehicle);
    // Leaving the vehicle drops the held flag and brings the heroes back to mode 0, after which a
    // boat can announce itself again.
    EXPECT_EQ(0, pTrio->OnMessage(0x4806, nullptr));
    EXPECT_EQ(0u, pTrio->m_uGroupFlags & CKGrpTrio::FlagVehicleHeld);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, pTrio->GetHeroMode(i)) << i;
    // Boarding: every hero in mode 2 plus its follower flag.
    At<CKHkGrumbo>(GrumboRef)->m_u8Control = 1;
    At<CKHkWuffel>(WuffelRef)->m_u8Control = 1;
    EXPECT_EQ(0, pTrio->OnMessage(0x4901, &oBoat));
    EXPECT_EQ(0, pTrio->OnMessage(0x4807, nullptr));
    EXPECT_EQ(2, pTrio->GetHeroMode(0));
    EXPECT_EQ(3, pTrio->GetHeroMode(1));
    EXPECT_EQ(3, pTrio->GetHeroMode(2));
    // The fight reset.
    pTrio->m_uGroupFlags |= CKGrpTrio::FlagFight;
    pTrio->m_fFightEndTime = 5.0f;
    // The reset clears both the fight flag and the end time, so that no leftover time can end a
    // later fight.
    EXPECT_EQ(0, pTrio->OnMessage(0x2000, nullptr));
    EXPECT_FALSE(pTrio->IsInFight());
    EXPECT_EQ(-1000.0f, pTrio->m_fFightEndTime);
}

namespace
{
// An enemy for the group's fight detection: its status word (0x4C01) and
// fight number (0x4C1A; 15 none), on a node of its own.
class KTrioTestEnemy : public KTFwHook<232>
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // Both questions write through the parameter, so it is checked for null before use.
        if (a_iMessage == 0x4C01 && a_pParameter)
        {
            *static_cast<std::uint32_t*>(a_pParameter) = m_uStatus;
            return 0;
        }
        // With number 15 nothing is written and the asker keeps what it had in its variable. The
        // answer is 1 in either case.
        if (a_iMessage == 0x4C1A && a_pParameter && m_uFight != 15)
            *static_cast<std::uint32_t*>(a_pParameter) = m_uFight;
        return 1;
    }
    // Bit 0 puts an enemy in the seizable list; without it the enemy goes to the list of others.
    // Bits 1 and 10 keep it out of both.
    std::uint32_t m_uStatus = 1;
    std::uint32_t m_uFight = 15;
    std::unique_ptr<CSGLeaf> m_pOwnNode;
};

using KTrioTestSquadPool = KTFwGroup<IKHook, 44>;
} // namespace

class CKGrpTrioFightTest : public CKGrpTrioLevelTest
{
protected:
    void SetUp() override
    {
        CKGrpTrioLevelTest::SetUp();
        m_pTrio = LoadTrio();
        ASSERT_NE(nullptr, m_pTrio);
        m_pTrio->m_pEnemyGroupRoot = &m_oRoot;
        // The limits differ on purpose: 10 for being listed, 2 for being close and 5 for starting
        // a fight.
        m_pTrio->m_fFightRadius = 10.0f;
        m_pTrio->m_fFightInnerRadius = 2.0f;
        m_pTrio->m_fFightTriggerDistance = 5.0f;
        m_pTrio->m_fFightEndDelay = 1.0f;
        // Fight number i raises event 100 + i, so the recorded event tells which number was used.
        for (int i = 0; i < 15; ++i)
            m_pTrio->m_au16FightEvents[i] = std::uint16_t(100 + i);
        m_pTrio->m_u16FightEndEvent = 99;
        // With the leader at the origin, an enemy's x is its distance on the ground.
        Place(At<CKHkTorvik>(TorvikRef), {0.0f, 0.0f, 0.0f});
        KSetCallRecording(true);
    }
    void TearDown() override
    {
        KSetCallRecording(false);
        // The groups hold bare links to the enemies, so the links are cut before the enemies are
        // destroyed and before the level goes.
        m_oRoot.m_pFirstChild = nullptr;
        m_oRoot.m_pFirstHook = nullptr;
        m_oPool.m_pFirstHook = nullptr;
        m_vEnemies.clear();
        CKGrpTrioLevelTest::TearDown();
    }
    // Enemies at the given x (z = 0) in a group's hook list, in order.
    void Add(IKGroup<IKHook>& a_rGroup, const std::vector<float>& a_rX, std::uint32_t a_uStatus = 1)
    {
        // Points at the link to fill rather than at a hook, so an empty list and a filled one are
        // handled alike. The walk to the end keeps the order in which enemies are added.
        IKHook** ppLink = &a_rGroup.m_pFirstHook;
        while (*ppLink)
            ppLink = &(*ppLink)->m_pNextHook;
        for (float x : a_rX)
        {
            auto p = std::make_unique<KTrioTestEnemy>();
            p->m_pOwnNode = std::make_unique<CSGLeaf>();
            p->m_pNode = p->m_pOwnNode.get();
            // The height of 3 must not count: an enemy at x = 1 is later expected at distance 1.
            SetNodeMatrixPosition(p->m_pNode, {x, 3.0f, 0.0f});
            GfxFrameGetWorldMatrix(p->m_pNode->GetFrame());
            // A node stamped with the current frame counts as drawn. Tests hide an enemy by moving
            // its stamp one ahead.
            p->m_pNode->m_uStamp = KSceneFrameCounter();
            p->m_uStatus = a_uStatus;
            *ppLink = p.get();
            ppLink = &p->m_pNextHook;
            m_vEnemies.push_back(std::move(p));
        }
    }
    CKGrpTrio* m_pTrio = nullptr;
    KFwGroup m_oRoot;
    KTrioTestSquadPool m_oPool;
    // Owns the enemies in the order they were added, so a test can name them by index across
    // groups.
    std::vector<std::unique_ptr<KTrioTestEnemy>> m_vEnemies;
};

TEST_F(CKGrpTrioFightTest, TheListsKeepFortyNineEnemiesWithinTheRadiusAndNoneOfThePools)
{
    // No tree: empty lists, yet up to date.
    m_pTrio->m_pEnemyGroupRoot = nullptr;
    m_pTrio->CollectEnemiesNearby();
    EXPECT_EQ(0, m_pTrio->m_u8NearCountA + m_pTrio->m_u8NearCountB);
    // The fresh flag is set even when there is no tree, so the next question does not collect
    // again.
    EXPECT_NE(0u, m_pTrio->m_uGroupFlags & CKGrpTrio::FlagListsFresh);
    m_pTrio->m_pEnemyGroupRoot = &m_oRoot;
    // A child group first (visited before the root's own hooks): one at the
    // radius, a lost one, an excluded one, other kinds; then the pool's
    // (never listed); then the root's 60 seizable ones in range, of which
    // the full list stops the visit at 49.
    KFwGroup oChild;
    // Indices 0 to 5 go to the child group, 6 and 7 to the pool and 8 to 67 to the root. Both
    // enemies at 10.0 stand exactly on the radius, which is already outside.
    Add(oChild, {10.0f});
    Add(oChild, {1.0f}, 1u | (1u << 1));
    Add(oChild, {1.0f}, 1u | (1u << 10));
    Add(oChild, {3.0f, 10.0f}, 0u);
    Add(oChild, {1.0f}, 1u << 1);
    Add(m_oPool, {1.0f, 1.0f}, 0u);
    Add(m_oRoot, std::vector<float>(60, 1.0f));
    m_oRoot.m_pFirstChild = &oChild;
    oChild.m_pNextGroup = &m_oPool;
    oChild.m_pParent = m_oPool.m_pParent = &m_oRoot;
    // A new frame: the lists are collected again on the first question.
    m_pTrio->LatchFlags();
    EXPECT_EQ(49, m_pTrio->HasNearSeizable());
    EXPECT_EQ(m_vEnemies[8].get(), m_pTrio->GetNearSeizable()[0]);
    EXPECT_EQ(m_vEnemies[8 + 48].get(), m_pTrio->GetNearSeizable()[48]);
    // The entry after the forty-ninth is null, so the list can also be walked to its end without
    // the count.
    EXPECT_EQ(nullptr, m_pTrio->GetNearSeizable()[49]);
    EXPECT_FLOAT_EQ(1.0f, m_pTrio->GetNearSeizableDist()[0]);
    EXPECT_EQ(1, m_pTrio->HasNearOther());
    EXPECT_EQ(m_vEnemies[3].get(), m_pTrio->GetNearOther()[0]);
    EXPECT_FLOAT_EQ(3.0f, m_pTrio->GetNearOtherDist()[0]);
    EXPECT_TRUE(m_pTrio->IsEnemyClose());
    // 49 seizable enemies and 1 other.
    EXPECT_EQ(50, m_pTrio->GetNearEnemyCount());
    // The child group is local to this test, so the root must let go of it before it ends.
    oChild.m_pFirstHook = nullptr;
    m_oRoot.m_pFirstChild = nullptr;
}

// The enemy tree a level names may hold any hook: the status question the
// walk asks each hook (0x4C01) must leave every hook where it is, whatever
// its class. Each hook class the factory makes stands, fresh, between two
// enemies of the root group while the lists are collected.
TEST_F(CKGrpTrioFightTest, EveryHookClassAnswersTheStatusQuestionWithoutMovingAHook)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    const CKCoreFactory::oSTable& rHooks = pFactory->GetTable(2);
    // Counts the classes that were really tried. The check at the end keeps an empty factory table
    // from passing unnoticed.
    std::uint32_t uAsked = 0;
    for (std::uint32_t uId = 0; uId < rHooks.m_uCount; ++uId)
    {
        if (rHooks.m_pEntries[uId].m_pfnCreate == nullptr)
            continue;
        IKBaseClass* pObject = pFactory->Create(2, uId);
        IKHook* pHook = dynamic_cast<IKHook*>(pObject);
        // An entry of the table that is not a hook cannot stand in the list, so it is destroyed
        // and skipped.
        if (pHook == nullptr)
        {
            pFactory->Destroy(pObject);
            continue;
        }
        // The root is emptied before the enemies of the previous round are destroyed, so it does
        // not keep a link to a dead hook.
        m_oRoot.m_pFirstHook = nullptr;
        m_vEnemies.clear();
        Add(m_oRoot, {1.0f, 1.0f});
        IKHook* pBefore = m_vEnemies[0].get();
        IKHook* pAfter = m_vEnemies[1].get();
        // Puts the hook between the two enemies, so that a hook which moves itself or cuts the
        // list changes one of the links checked below.
        pBefore->m_pNextHook = pHook;
        pHook->m_pNextHook = pAfter;
        m_pTrio->CollectEnemiesNearby();
        EXPECT_EQ(pBefore, m_oRoot.m_pFirstHook) << "hook class " << uId;
        EXPECT_EQ(pHook, pBefore->m_pNextHook) << "hook class " << uId;
        EXPECT_EQ(pAfter, pHook->m_pNextHook) << "hook class " << uId;
        EXPECT_EQ(nullptr, pAfter->m_pNextHook) << "hook class " << uId;
        EXPECT_EQ(nullptr, m_oRoot.m_pFirstChild) << "hook class " << uId;
        // The hook is taken out and the enemies joined again before it is destroyed, so its
        // destructor finds no neighbour.
        pHook->m_pNextHook = nullptr;
        pBefore->m_pNextHook = pAfter;
        pFactory->Destroy(pObject);
        ++uAsked;
    }
    EXPECT_GT(uAsked, 0u);
}

TEST_F(CKGrpTrioFightTest, AFightStartsOnAVisibleEnemyWithANumberAndEndsOnceAfterTheDelay)
{
    // Enemy 0 stands exactly at the trigger distance of 5 and enemy 1 is close enough but not
    // drawn. Enemy 2 at 4.5 is the one that can start the fight, and its number 3 gives event 103.
    Add(m_oRoot, {5.0f, 4.0f, 4.5f});
    m_vEnemies[1]->m_pNode->m_uStamp = std::uint16_t(KSceneFrameCounter() + 1); // not drawn
    m_vEnemies[2]->m_uFight = 3;
    // At the trigger distance no fight; not drawn no fight; a fight number
    // of none no fight (a sighting all the same).
    KTakeRecordedCalls();
    // The lists are kept until they are marked stale, so each detection in this test clears the
    // flag first.
    m_pTrio->m_uGroupFlags &= ~CKGrpTrio::FlagListsFresh;
    m_pTrio->DetectFight(10.0f);
    EXPECT_TRUE(m_pTrio->IsInFight());
    // While an enemy is in sight, this field holds the time of the last sighting; the delay is
    // counted from there.
    EXPECT_EQ(10.0f, m_pTrio->m_fFightEndTime);
    EXPECT_EQ(std::vector<std::string>{"103"}, Raised());
    EXPECT_EQ(2u << 30, Camera().m_uFlags & CKSrvCamera::FlagsClient);
    EXPECT_NE(0u, At<CKHkWuffel>(WuffelRef)->m_uTrackFlags & (1u << 10));
    // The enemy goes: the fight ends once, a second later, and the current
    // camera lets go of its eye motion then.
    struct KEyeResetCamera : CKCamera
    {
        void ResetEyeMotion() override { ++m_iResets; }
        int m_iResets = 0;
    } oCamera;
    Camera().m_pActiveCamera = &oCamera;
    m_vEnemies[2]->m_pNode->m_uStamp = std::uint16_t(KSceneFrameCounter() + 1);
    // The last sighting was at 10 and the delay is 1. So 11.0 is not yet past the end, 11.01 ends
    // the fight, and 12.0 must not end it a second time.
    for (float fNow : {10.5f, 11.0f, 11.01f, 12.0f})
    {
        m_pTrio->m_uGroupFlags &= ~CKGrpTrio::FlagListsFresh;
        m_pTrio->DetectFight(fNow);
        EXPECT_EQ(fNow > 11.0f ? 1 : 0, oCamera.m_iResets) << fNow;
    }
    Camera().m_pActiveCamera = nullptr;
    EXPECT_FALSE(m_pTrio->IsInFight());
    EXPECT_EQ(std::vector<std::string>{"99"}, Raised());
    EXPECT_EQ(0u, Camera().m_uFlags & CKSrvCamera::FlagsClient);
    // A fight number past the table raises nothing; 0x2000 ends a fight
    // without the end event.
    m_vEnemies[2]->m_pNode->m_uStamp = KSceneFrameCounter();
    // The event table has 15 entries, so 40 must be caught before it is used as an index.
    m_vEnemies[2]->m_uFight = 40;
    m_pTrio->m_uGroupFlags &= ~CKGrpTrio::FlagListsFresh;
    m_pTrio->DetectFight(20.0f);
    EXPECT_FALSE(m_pTrio->IsInFight());
    m_vEnemies[2]->m_uFight = 0;
    m_pTrio->m_uGroupFlags &= ~CKGrpTrio::FlagListsFresh;
    m_pTrio->DetectFight(21.0f);
    EXPECT_TRUE(m_pTrio->IsInFight());
    EXPECT_EQ(0, m_pTrio->OnMessage(0x2000, nullptr));
    m_vEnemies[2]->m_pNode->m_uStamp = std::uint16_t(KSceneFrameCounter() + 1);
    m_pTrio->m_uGroupFlags &= ~CKGrpTrio::FlagListsFresh;
    // Time 30 is far past 21 plus the delay. Since message 0x2000 has already ended the fight,
    // event 99 must not appear, which leaves the start event 100 alone in the record.
    m_pTrio->DetectFight(30.0f);
    EXPECT_EQ(std::vector<std::string>{"100"}, Raised());
}

TEST_F(CKGrpTrioLevelTest, ABeamTakesOnlyAWaitingTrackerWithinReach)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    pTrio->m_fBeamReach = 2.0f;
    auto* pGrumbo = At<CKHkGrumbo>(GrumboRef);
    KFwHook oBeam;
    IKHkTrio::KBeamGrip oGrip;
    oGrip.m_u8Marker = 4;
    // The dog's node at the origin serves as the grip, so the tracker's x is its distance to the
    // beam.
    oGrip.m_pGrip = At<CKHkWuffel>(WuffelRef)->m_pNode;
    oGrip.m_pBeam = &oBeam;
    Place(At<CKHkWuffel>(WuffelRef), {0.0f, 0.0f, 0.0f});
    struct SCase
    {
        const char* m_pWhat;
        std::uint8_t m_uRequest;
        float m_fX;
        int m_iAnswer;
        std::uint8_t m_uAfter;
    };
    // Request 3 is waiting and 8 is hanging from the beam. A tracker that is not waiting leaves
    // the message to others. A waiting one answers 0 whether it is taken or not, and the reach of
    // 2.0 is exclusive.
    const SCase aCases[] = {
        {"not waiting", 0, 1.0f, 1, 0},
        {"waiting, at the reach", 3, 2.0f, 0, 3},
        {"waiting, within reach", 3, 1.9f, 0, 8},
    };
    KSetCallRecording(true);
    for (const SCase& c : aCases)
    {
        pGrumbo->m_u8TrackerRequest = c.m_uRequest;
        // An empty grip has marker 255 and no beam, which is what must remain when the tracker is
        // not taken.
        pGrumbo->m_oBeamGrip = {};
        Place(pGrumbo, {c.m_fX, 0.0f, 0.0f});
        KTakeRecordedCalls();
        EXPECT_EQ(c.m_iAnswer, pTrio->OnMessage(0x0C02, &oGrip)) << c.m_pWhat;
        EXPECT_EQ(c.m_uAfter, pGrumbo->m_u8TrackerRequest) << c.m_pWhat;
        const bool bTaken = c.m_uAfter == 8;
        EXPECT_EQ(bTaken ? &oBeam : nullptr, pGrumbo->m_oBeamGrip.m_pBeam) << c.m_pWhat;
        EXPECT_EQ(bTaken ? 4 : 255, pGrumbo->m_oBeamGrip.m_u8Marker) << c.m_pWhat;
    }
    // Hanging, the release puts it back to waiting; otherwise the beam is
    // told it is let go.
    EXPECT_EQ(0, pTrio->OnMessage(0x0C03, &oGrip));
    // The tracker is still hanging from the last case of the table, so the release finds request 8
    // and sets it back to 3.
    EXPECT_EQ(3, pGrumbo->m_u8TrackerRequest);
    EXPECT_EQ(2, pTrio->OnMessage(0x0C02, nullptr));
    KSetCallRecording(false);
}

TEST(CKGrpTrioBeaconTest, ABeaconDataReadTakesNoMoreThanTheSetHolds)
{
    CKGrpTrio oTrio;
    std::vector<std::uint8_t> vFile(64);
    // The file bytes count up from 1, which tells them apart from the 0xEE filling of the arena.
    for (std::size_t i = 0; i < vFile.size(); ++i)
        vFile[i] = std::uint8_t(i + 1);
    // Three records of room, the set owning the first two; the message asks
    // for five.
    std::vector<std::uint8_t> vArena(24, 0xEE);
    CSBeaconSet oSet;
    oSet.m_pData = vArena.data();
    // Two records of 8 bytes make 16. The message asks for five, or 40 bytes, which would run past
    // the set and past the arena's 24. So 1 to 16 must be copied and the last 8 bytes stay 0xEE.
    oSet.m_uCount = 2;
    oSet.m_uBytesPerBeacon = 8;
    KMemBytes oBytes(vFile);
    CSBeaconDataMessage oMessage;
    oMessage.m_pFile = &oBytes.m_oFile;
    oMessage.m_pSet = &oSet;
    oMessage.m_uCount = 5;
    oSet.BeginIteration(oMessage.m_oHandle);
    EXPECT_EQ(0, oTrio.OnMessage(0x1001, &oMessage));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i < 16 ? std::uint8_t(i + 1) : 0xEE, vArena[std::size_t(i)]) << i;
    EXPECT_EQ(0, oTrio.OnMessage(0x1000, nullptr));
}

namespace
{
// The group's shared effects with the game manager's player, a ring sphere
// and node, a screen filter and (on demand) an effect service with two
// flashes and a lightning bolt.
class CKGrpTrioEffectsTest : public CKGrpTrioLevelTest
{
protected:
    void SetUp() override
    {
        CKGrpTrioLevelTest::SetUp();
        // The manager is started and registered before the group is loaded, because the effects
        // read the current player through it.
        ASSERT_EQ(1, m_oManager.Init());
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_pTrio = LoadTrio();
        ASSERT_NE(nullptr, m_pTrio);
        ASSERT_NE(nullptr, Player());
        m_pTrio->m_pRingSphere = &m_oSphere;
        m_pTrio->m_pRingNode = &m_oRingNode;
        m_pTrio->m_pMarkerNode = &m_oMarkerNode;
        m_pTrio->m_pScreenFilter = &m_oFilter;
        // The list is static and would otherwise carry levels over from an earlier test.
        s_vLevels.clear();
        // The hook is a plain function pointer, so the lambda cannot capture this. That is why the
        // recorded levels are static.
        KGetLegacyGameLayer().m_pfnScreenLevel = [](float a_fLevel, float a_fSeconds) {
            s_vLevels.push_back({a_fLevel, a_fSeconds});
        };
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnScreenLevel = nullptr;
        if (m_pService)
        {
            // The service is taken out of both lookups and cleared while the flashes and the
            // lightning, which are members of this fixture, still exist.
            oGetLegacyYellowPages()->SetFindService(nullptr);
            oGetLegacyYellowPages()->SetServiceManager(nullptr);
            m_pService->Clear();
            s_pService = nullptr;
        }
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.Shutdown();
        CKGrpTrioLevelTest::TearDown();
    }
    CKTorvikPlayer* Player() const { return m_oManager.GetCurrentPlayer(); }
    void AddEffectService()
    {
        m_pService.reset(dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId)));
        ASSERT_NE(nullptr, m_pService);
        s_pService = m_pService.get();
        oSLegacyFxServiceRecord oService;
        // Each pool gives a class, a number of instances and the index of its first one: two
        // flashes from 0 and one lightning from 2. The words below follow KTestReader's naming,
        // 0x100 plus the index.
        oService.m_vPools = {{KMakeClassWord(12, 87), 2, 0}, {CKLightningObjectNodeFx::ClassWord, 1, 2}};
        oService.m_vInstances = {0x100, 0x101, 0x102};
        KTestReader oReader;
        oReader.m_vObjects = {&m_aoFlashes[0], &m_aoFlashes[1], &m_oLightning};
        KMemBytes oBytes(oLegacyFxServiceData(oService));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, m_pService->Load(&oBytes.m_oFile, KSaveLevel));
        oGetLegacyYellowPages()->SetServiceManager(m_pService.get());
        oGetLegacyYellowPages()->SetFindService(
            [](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == CKSrvFx::ClassId ? s_pService : nullptr; });
    }
    // The ring uses the sphere's pair flag as its switch, so this tells whether a ring is running.
    bool SphereOn() const { return (m_oSphere.m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0; }
    static bool Hidden(const CSGLeaf& a_rLeaf) { return (a_rLeaf.m_uFlags & CSGLeaf::FlagHidden) != 0; }

    static inline CKSrvFx* s_pService = nullptr;
    static inline std::vector<std::pair<float, float>> s_vLevels;
    CKTorvikGameManager m_oManager;
    CKGrpTrio* m_pTrio = nullptr;
    CKDynamicBoundingSphere m_oSphere;
    CSGLeaf m_oRingNode;
    CSGLeaf m_oMarkerNode;
    CKFilterNode2dFx m_oFilter;
    CKFlashNode2dFx m_aoFlashes[2];
    CKLightningObjectNodeFx m_oLightning;
    std::unique_ptr<CKSrvFx, KServiceDeleter> m_pService;
};
} // namespace

TEST_F(CKGrpTrioEffectsTest, TheRingGrowsToItsEndMarginAndWithoutAMarginEndsOnceSettled)
{
    struct SCase
    {
        float m_fMargin;
        float m_fEndAbove; // the ring ends with its radius past this
    };
    // With a margin of 0.5 the ring ends once it is past 4 - 0.5 = 3.5. Without a margin it ends
    // when a frame adds less than RingSettled, by which time it is past 3.9.
    for (const SCase& c : {SCase{0.5f, 3.5f}, SCase{0.0f, 3.9f}})
    {
        const CKGrpTrio::SRingParams oKind{4.0f, 5.0f, c.m_fMargin, 1.0f};
        m_pTrio->StartRing({1.0f, 0.0f, 2.0f}, oKind);
        EXPECT_TRUE(SphereOn()) << c.m_fMargin;
        EXPECT_FALSE(Hidden(m_oRingNode));
        // The first frame's growth is already in the radius after the start: 5 * 4 * 0.02 = 0.4.
        EXPECT_FLOAT_EQ(5.0f * 4.0f * 0.02f, m_oSphere.m_fRadius) << "growth rate x max radius x frame step";
        int iFrames = 0;
        float fLast = m_oSphere.m_fRadius;
        // The frame limit keeps a ring that does not end from hanging the test.
        while (SphereOn() && iFrames < 5000)
        {
            fLast = m_oSphere.m_fRadius;
            m_pTrio->StepRing(0.02f);
            ++iFrames;
            EXPECT_LE(m_oSphere.m_fRadius, 4.0f) << c.m_fMargin;
        }
        EXPECT_LT(iFrames, 200) << "the ring ends: " << c.m_fMargin;
        EXPECT_GT(m_oSphere.m_fRadius, c.m_fEndAbove) << c.m_fMargin;
        EXPECT_TRUE(Hidden(m_oRingNode)) << c.m_fMargin;
        if (c.m_fMargin == 0.0f)
        {
            // The radius before the last step is kept for this: it shows that the ring ended
            // because it had settled.
            EXPECT_LT(m_oSphere.m_fRadius - fLast, CKGrpTrio::RingSettled);
        }
    }

    // A ring started while another runs starts again with the new kind.
    m_pTrio->StartRing({0.0f, 0.0f, 0.0f}, {4.0f, 5.0f, 0.5f, 1.0f});
    for (int i = 0; i < 5; ++i)
        m_pTrio->StepRing(0.02f);
    // Must replace the position, the maximum radius and the radius of the running ring. The new
    // radius is 2 * 1 * 0.02 = 0.04.
    m_pTrio->StartRing({3.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SphereOn());
    EXPECT_FLOAT_EQ(2.0f * 1.0f * 0.02f, m_oSphere.m_fRadius);
    EXPECT_EQ(2.0f, m_pTrio->m_oRing.m_fMaxRadius);
    EXPECT_FLOAT_EQ(3.0f, m_oSphere.m_vCurrent.x);

    // A power-up push that grows holds the ring.
    m_pTrio->m_uFxFlags |= CKGrpTrio::FxPushGrowing;
    const float fHeld = m_oSphere.m_fRadius;
    // The push uses the same sphere as the ring, so the ring's step must leave the radius alone
    // while the push grows.
    m_pTrio->StepRing(0.02f);
    EXPECT_EQ(fHeld, m_oSphere.m_fRadius);
}

TEST_F(CKGrpTrioEffectsTest, TheRisingMarkerRisesHoldsThenFallsAndHides)
{
    m_pTrio->StartRisingMarker({0.0f, 1.0f, 0.0f}, 50.0f, 0.0f, 0.1f, 2.0f);
    const CKGrpTrio::SRisingMarker& r = m_pTrio->m_oMarker;
    EXPECT_EQ(1, r.m_bActive);
    // The start height 1 plus the rise of 2 gives 3.
    EXPECT_EQ(3.0f, r.m_fTargetHeight);
    EXPECT_FALSE(Hidden(m_oMarkerNode));
    float fNow = 0.0f;
    int iFrames = 0;
    float fTop = 0.0f;
    bool bHeld = false;
    while (r.m_bActive && iFrames < 1000)
    {
        fNow += 0.02f;
        m_pTrio->StepRisingMarker(0.02f, fNow);
        fTop = std::max(fTop, r.m_fHeight);
        EXPECT_LE(r.m_fSpeed, 100.0f);
        // Notes a frame in which the marker rests exactly at the top, which a marker that turned
        // round at once would not show.
        bHeld = bHeld || (r.m_fHeight == 3.0f && !r.m_bFirstHold);
        ++iFrames;
    }
    EXPECT_EQ(3.0f, fTop) << "never past the rise";
    EXPECT_TRUE(bHeld);
    // The marker starts at 1 and its fall ends at 0.
    EXPECT_EQ(0.0f, r.m_fHeight) << "the fall goes one below the start";
    EXPECT_EQ(0, r.m_bActive);
    // The direction is back to rising, ready for the next start.
    EXPECT_EQ(1, r.m_bRising);
    EXPECT_TRUE(Hidden(m_oMarkerNode));
}

TEST_F(CKGrpTrioEffectsTest, AStrikeLandsBesideTheTargetOnTheCamerasSideFromTwoDraws)
{
    Camera().m_oView.m_vEye = {0.0f, 0.0f, -10.0f};
    // The two draws are taken first and the generator is then seeded again, so that the strike
    // gets the same two numbers.
    oSRand(7);
    // The first draw runs from 0 to 2 and the second from 0 to 0.5. Less 1 and times 3, the strike
    // lands up to 3 to either side of the target and 1.5 to 3 in front of it.
    const float r1 = float(oRand()) / 32767.0f * 2.0f, r2 = float(oRand()) / 32767.0f * 0.5f;
    oSRand(7);
    m_pTrio->StrikeLightningA(0.75f, {1.0f, 2.0f, 3.0f});
    const CKLightningRecord& a = m_pTrio->m_oLightningA;
    // u = (0, 0.08, 1) normalised toward the target; v across it.
    KV3d u{1.0f, 2.0f, 13.0f};
    V3dNormalize(u);
    KV3d v{-u.z, 0.0f, u.x};
    V3dNormalize(v);
    EXPECT_NEAR(1.0f + 3.0f * v.x * (r1 - 1.0f) + 3.0f * u.x * (r2 - 1.0f), a.m_afPointB[0], 1e-3f);
    EXPECT_NEAR(2.0f + 3.0f * u.y * (r2 - 1.0f), a.m_afPointB[1], 1e-3f);
    EXPECT_NEAR(3.0f + 3.0f * v.z * (r1 - 1.0f) + 3.0f * u.z * (r2 - 1.0f), a.m_afPointB[2], 1e-3f);
    // The bolt starts 10 straight above the point where it lands.
    EXPECT_EQ(a.m_afPointB[1] + 10.0f, a.m_afPointA[1]);
    EXPECT_EQ(0x3, a.m_uFlags & 0x7);
    EXPECT_EQ(2.0f, a.m_fDuration);
    EXPECT_EQ(5.0f, a.m_fLength);
    EXPECT_EQ(0.75f, a.m_fWidthScale);
    EXPECT_EQ(nullptr, m_pTrio->m_pLightningAFx) << "no effect service: skipped";

    AddEffectService();
    m_pTrio->StartLightningAt(0.5f);
    // The third flag bit was off after the strike without a service and is on now that a lightning
    // effect is attached.
    EXPECT_EQ(0x7, a.m_uFlags & 0x7);
    EXPECT_EQ(&m_oLightning, m_pTrio->m_pLightningAFx);
    m_pTrio->StartActionFlash(0.25f);
    EXPECT_EQ(0.25f, m_pTrio->m_oFlashAction.m_fSize);
    EXPECT_EQ(0.25f, m_pTrio->m_oFlashAction.m_fStartHeight);
    EXPECT_TRUE(m_pTrio->IsWhirlFxRunning(CKGrpTrio::EWhirlFx::StartFlash));
}

TEST_F(CKGrpTrioEffectsTest, TheAuraScaleApproachesItsTargetAtItsRate)
{
    m_pTrio->m_fPowerUpAuraScale = 3.0f;
    m_pTrio->ResetAura();
    const GfxMatrix m{};
    struct SCase
    {
        bool m_bForced;
        float m_fPowerUp;
        float m_fTarget;
    };
    // The target is 2 when forced, the power-up scale of 3 during a power-up and 1 otherwise. A
    // frame of 0.1 changes the scale by 0.05, a rate of 0.5 per second. The difference is taken
    // without its sign because the last case shrinks.
    for (const SCase& c : {SCase{true, 0.0f, 2.0f}, SCase{false, 1.0f, 3.0f}, SCase{false, 0.0f, 1.0f}})
    {
        Player()->m_fPowerUpTime = c.m_fPowerUp;
        const float fBefore = m_pTrio->m_fAuraScale;
        m_pTrio->UpdateAura(m, 0, {}, c.m_bForced, 0.1f);
        EXPECT_EQ(c.m_fTarget, m_pTrio->m_fAuraTarget);
        EXPECT_NEAR(0.05f, std::fabs(m_pTrio->m_fAuraScale - fBefore), 1e-5f) << c.m_fTarget;
    }
    Player()->m_fPowerUpTime = 0.0f;
}

TEST_F(CKGrpTrioEffectsTest, APowerUpOfOneFrameStartsAndStopsOnTheNext)
{
    AddEffectService();
    // The power-up lasts exactly one frame, so starting and stopping fall on consecutive steps.
    Player()->m_fPowerUpTime = 0.02f;
    m_pTrio->StepPowerUp(0.02f, 0.02f);
    EXPECT_TRUE(m_pTrio->IsPowerUpRunning());
    EXPECT_TRUE(m_oFilter.IsPlaying()) << "the screen tint";
    EXPECT_NE(nullptr, m_pTrio->m_pFlashStartFx);
    EXPECT_EQ(&m_oLightning, m_pTrio->m_pLightningPowerFx);
    EXPECT_NE(0u, m_pTrio->m_uFxFlags & CKGrpTrio::FxPowerLightning);
    ASSERT_EQ(1u, s_vLevels.size());
    // The screen level is given as a fraction of 255: 100 / 255 is about 0.39.
    EXPECT_FLOAT_EQ(100.0f / 255.0f, s_vLevels[0].first);
    Player()->m_fPowerUpTime = 0.0f;
    m_pTrio->StepPowerUp(0.02f, 0.04f);
    EXPECT_FALSE(m_pTrio->IsPowerUpRunning());
    EXPECT_FALSE(m_oFilter.IsPlaying());
    EXPECT_EQ(nullptr, m_pTrio->m_pFlashStartFx);
    EXPECT_EQ(nullptr, m_pTrio->m_pLightningPowerFx);
    // Stopping must also hand the effects back as idle, otherwise the small pools would run out.
    EXPECT_TRUE(m_aoFlashes[0].IsIdle() && m_oLightning.IsIdle());
    EXPECT_EQ(0u, m_pTrio->m_uFxFlags & (CKGrpTrio::FxPowerLightning | CKGrpTrio::FxRelight));
}

TEST_F(CKGrpTrioEffectsTest, TheSparkleBurstsEndTheFrameAfterTheLastAndTheLightningEndShakes)
{
    AddEffectService();
    m_pTrio->m_fPowerLightningTime = 0.05f;
    // The bursts begin at index 1, so this long delay must not be waited for. If it were, the
    // count of 7 frames below would not hold.
    m_pTrio->m_afSparkleDelay[0] = 0.5f;
    m_pTrio->m_afSparkleDelay[1] = 0.09f;
    // What follows the two delays must not be taken for a third.
    m_pTrio->m_fShakeA = 1.0f;
    m_pTrio->m_iShakeCount = 0;
    Player()->m_fPowerUpTime = 10.0f;
    float fNow = 0.0f;
    // The frame time and the clock advance together by 0.02, as the delays are counted in these
    // steps.
    const auto Frame = [&] { m_pTrio->StepPowerUp(0.02f, fNow += 0.02f); };
    Frame();
    ASSERT_TRUE(m_pTrio->m_uFxFlags & CKGrpTrio::FxPowerLightning);
    int iFrames = 0;
    while ((m_pTrio->m_uFxFlags & CKGrpTrio::FxPowerLightning) && iFrames++ < 100)
        Frame();
    EXPECT_EQ(1, m_pTrio->m_iSparkleStep) << "the bursts start at the second step";
    EXPECT_FLOAT_EQ(0.09f, m_pTrio->m_fSparkleCountdown);
    EXPECT_TRUE(Camera().m_uFlags & CKSrvCamera::FlagShake);
    EXPECT_EQ(1.0f, Camera().m_oShake.m_fAmplitude);
    EXPECT_EQ(1.0f, Camera().m_oShake.m_fFrequency) << "a shake count of 0 counts 1";
    iFrames = 0;
    while (!(m_pTrio->m_uFxFlags & CKGrpTrio::FxSparklesDone) && iFrames < 200)
    {
        Frame();
        ++iFrames;
    }
    // Five frames of the second delay, the third burst, then the end.
    EXPECT_EQ(7, iFrames);
    EXPECT_EQ(3, m_pTrio->m_iSparkleStep);
    EXPECT_TRUE(m_pTrio->m_uFxFlags & CKGrpTrio::FxSparklesEnded);
    // The power-up is ended and stepped once more, so that the effects are let go before the
    // fixture is torn down.
    Player()->m_fPowerUpTime = 0.0f;
    Frame();
}

TEST_F(CKGrpTrioLevelTest, TheLeadersPointTargetAndTheFirstHerosViewFrame)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pFirst = pTrio->GetHero(0);
    IKHkTrio* pSecond = pTrio->GetHero(1);
    Place(pFirst, {1.0f, 2.0f, 3.0f});
    // Set directly on the hero and not through its node, because the reference point is this very
    // field. The checks compare addresses for that reason.
    pSecond->m_vPosition = {4.0f, 5.0f, 6.0f};
    pSecond->m_pTarget = pFirst;
    // The second hero leads while the view frame is expected at the first hero's place, which
    // shows that the frame does not follow the lead.
    pTrio->m_u8Leader = 1;
    pTrio->m_u8Tracker = 0;
    EXPECT_EQ(&pSecond->m_vPosition, &pTrio->GetLeaderReferencePoint());
    // The same through the group-with-a-leader's questions.
    IKGrpLeader& rGroup = *pTrio;
    // Goes through the base class, so it checks that its general questions reach the same answers.
    EXPECT_EQ(&pSecond->m_vPosition, &rGroup.GetLeaderVector());
    EXPECT_EQ(pTrio->GetLeaderAnimTimeLeft(), rGroup.GetLeaderScalarA());
    EXPECT_EQ(pFirst, pTrio->GetLeaderTarget());
    GfxMatrix m{};
    pTrio->FillViewFrame(m);
    EXPECT_EQ(1.0f, m.m_vPos.x);
    EXPECT_EQ(3.0f, m.m_vPos.z);
    EXPECT_EQ(-1.0f, m.m_vAt.z) << "the forward axis negated";
    EXPECT_EQ(1.0f, m.m_vUp.y);
    pSecond->m_pTarget = nullptr;
}

TEST_F(CKGrpTrioLevelTest, TheBoatAndBallistaChoicesSetTheirHerosFlagsAndRefuseLargerValues)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    auto* pTorvik = dynamic_cast<CKHkTorvik*>(pTrio->GetHero(0));
    auto* pGrumbo = dynamic_cast<CKHkGrumbo*>(pTrio->GetHero(1));
    ASSERT_TRUE(pTorvik && pGrumbo);
    struct SCase
    {
        int m_iMessage;
        std::uintptr_t m_uValue;
        int m_iAnswer;
        bool m_bGrumbo;
        std::uint32_t m_uBits; // of the flags word after the message
    };
    // 0x490B and 0x490C take values up to 3, where 3 sets neither bit. 0x490D takes values up to 2
    // and stores the value itself from bit 8 on, so 2 gives 2 << 8. A larger value is refused and
    // leaves the flags at 0.
    const SCase aCases[] = {
        {0x490B, 1, 0, false, 1u << 5}, {0x490B, 2, 0, false, 1u << 6}, {0x490B, 3, 0, false, 0},
        {0x490B, 4, 2, false, 0},       {0x490C, 1, 0, true, 1u << 1},  {0x490C, 2, 0, true, 1u << 2},
        {0x490C, 4, 2, true, 0},        {0x4A03, 1, 0, false, 1u << 0}, {0x4A03, 2, 0, false, 1u << 1},
        {0x490D, 2, 0, false, 2u << 8}, {0x490D, 3, 2, false, 0},
    };
    for (const SCase& c : aCases)
    {
        pTorvik->m_uTorvikFlags = pGrumbo->m_uGrumboFlags = 0;
        // The value travels in the pointer itself, so the pointer must not be followed.
        EXPECT_EQ(c.m_iAnswer, pTrio->OnMessage(c.m_iMessage, reinterpret_cast<void*>(c.m_uValue)))
            << std::hex << c.m_iMessage << " " << c.m_uValue;
        EXPECT_EQ(c.m_uBits, c.m_bGrumbo ? pGrumbo->m_uGrumboFlags : pTorvik->m_uTorvikFlags)
            << std::hex << c.m_iMessage << " " << c.m_uValue;
    }
    EXPECT_EQ(0, pTrio->OnMessage(0x4A02, nullptr));
    // The last case of the table was refused and left the flags at 0, so bit 2 stands alone.
    EXPECT_EQ(1u << 2, pTorvik->m_uTorvikFlags);
}

TEST_F(CKGrpTrioLevelTest, AnAreaHitTakesHeroesWhoseHeightRangeHoldsThePointStrictly)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pLeader = pTrio->GetHero(pTrio->m_u8Leader);
    // The leader covers heights from 1 to 3. Both ends are outside, so the points at 1 and 3 miss
    // and the one at 2 hits.
    pLeader->m_vPosition = {0.0f, 1.0f, 0.0f};
    pLeader->m_fCollisionHeight = 2.0f;
    // Moves the tracker far away, so that it cannot give the answer in the leader's place.
    pTrio->GetHero(pTrio->m_u8Tracker)->m_vPosition = {100.0f, 0.0f, 0.0f};
    struct SCase
    {
        KV3d m_vPoint;
        std::uint8_t m_uAnswer;
    };
    // The radius is exclusive too: (1, 0) is at distance 1 and misses, while (0.5, 0.5) is at
    // about 0.71 and hits. A miss leaves the 7 that was put there before.
    for (const SCase& c : {SCase{{0.0f, 1.0f, 0.0f}, 7}, SCase{{0.0f, 3.0f, 0.0f}, 7}, SCase{{0.0f, 2.0f, 0.0f}, 1},
                           SCase{{1.0f, 2.0f, 0.0f}, 7}, SCase{{0.5f, 2.0f, 0.5f}, 1}})
    {
        IKHkTrio::KAreaHit oArea;
        oArea.m_vPoint = c.m_vPoint;
        oArea.m_fRadius = 1.0f;
        oArea.m_u8Answer = 7;
        EXPECT_EQ(0, pTrio->OnMessage(0x4C14, &oArea));
        EXPECT_EQ(c.m_uAnswer, oArea.m_u8Answer) << c.m_vPoint.x << " " << c.m_vPoint.y;
    }
    // A hero that may not be hit answers no.
    pLeader->m_u32Move = 1u << 7;
    IKHkTrio::KAreaHit oArea;
    oArea.m_vPoint = {0.0f, 2.0f, 0.0f};
    oArea.m_fRadius = 1.0f;
    pTrio->OnMessage(0x4C14, &oArea);
    EXPECT_EQ(0, oArea.m_u8Answer);
    EXPECT_EQ(2, pTrio->OnMessage(0x4C14, nullptr));
    pLeader->m_u32Move = 0;
}

TEST_F(CKGrpTrioLevelTest, PathControlSetsTheLeadersAndTrackersPathBytes)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pLeader = pTrio->GetHero(pTrio->m_u8Leader);
    IKHkTrio* pTracker = pTrio->GetHero(pTrio->m_u8Tracker);
    struct SCase
    {
        int m_iMessage;
        int m_iAnswer;
        const IKHkTrio* m_pHero;
        std::uint8_t IKHkTrio::*m_pByte;
        std::uint8_t m_uValue;
    };
    // The cases share the heroes and nothing is reset between them, so their order matters. 0x4E0E
    // clears the jump byte that 0x4E0D has set, and 0x4E12 clears the lock that 0x4E0F has set. A
    // message listed twice changes two bytes, one checked by each row.
    const SCase aCases[] = {
        {0x4E01, 0, pLeader, &IKHkTrio::m_u8PathMode, 1},   {0x4E13, 0, pLeader, &IKHkTrio::m_u8PathMode, 2},
        {0x4E03, 0, pTracker, &IKHkTrio::m_u8PathMode, 2},  {0x4E06, 0, pTracker, &IKHkTrio::m_bPathHold, 1},
        {0x4E0B, 0, pLeader, &IKHkTrio::m_bPathSync, 1},    {0x4E0B, 0, pTracker, &IKHkTrio::m_bPathSync, 1},
        {0x4E0D, 0, pTracker, &IKHkTrio::m_bPathJump, 1},   {0x4E0E, 0, pTracker, &IKHkTrio::m_bPathJump, 0},
        {0x4E0F, 0, pLeader, &IKHkTrio::m_bPathLockA, 1},   {0x4E11, 3, pLeader, &IKHkTrio::m_bPathRun, 1},
        {0x4E11, 3, pLeader, &IKHkTrio::m_bPathLockB, 1},   {0x4E12, 3, pLeader, &IKHkTrio::m_bPathStop, 1},
        {0x4E12, 3, pLeader, &IKHkTrio::m_bPathLockA, 0},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_EQ(c.m_iAnswer, pTrio->OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uValue, c.m_pHero->*c.m_pByte) << std::hex << c.m_iMessage;
    }
    // These four are left to others.
    for (int iMessage : {0x4E08, 0x4E09, 0x4E0A, 0x4E14})
        EXPECT_EQ(1, pTrio->OnMessage(iMessage, nullptr)) << std::hex << iMessage;
}

TEST_F(CKGrpTrioLevelTest, MechanismRequestsReachTheLeader)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pLeader = pTrio->GetHero(pTrio->m_u8Leader);
    // A contact while not standing only marks the input.
    pLeader->m_oAnimStates.m_uCurrent = 2;
    EXPECT_EQ(0, pTrio->OnMessage(0x0907, pTrio));
    EXPECT_EQ(nullptr, pLeader->m_pMechanism);
    EXPECT_TRUE(pLeader->m_u32Input & (1u << 21));
    pLeader->m_oAnimStates.m_uCurrent = 1;
    EXPECT_EQ(0, pTrio->OnMessage(0x0907, pTrio));
    EXPECT_EQ(pTrio, pLeader->m_pMechanism);
    EXPECT_TRUE(pLeader->m_u32Action & (1u << 7));
    EXPECT_EQ(2, pTrio->OnMessage(0x0907, nullptr));
    EXPECT_EQ(1, pTrio->OnMessage(0x090C, pTrio)) << "told, and left to others";
    EXPECT_TRUE(pLeader->m_u32Action & (1u << 6));
    EXPECT_EQ(1, pTrio->OnMessage(0x090C, nullptr));
    // Without a mechanism, the same message takes the mark back.
    EXPECT_FALSE(pLeader->m_u32Action & (1u << 6));

    const KV3d vDir{0.0f, 0.0f, 1.0f};
    // The leader keeps the address of the direction and not a copy, so the vector must live as
    // long as the leader may read it.
    IKHkTrio::KBumperGift oGift{&vDir, 7.0f};
    // Set beforehand because the gift must clear this input bit.
    pLeader->m_u32Input = 1u << 20;
    EXPECT_EQ(0, pTrio->OnMessage(0x0C0C, &oGift));
    EXPECT_EQ(&vDir, pLeader->m_pBumperDir);
    EXPECT_EQ(7.0f, pLeader->m_fBumperGiven);
    EXPECT_FALSE(pLeader->m_u32Input & (1u << 20));
    IKHkTrio::KCableCarLink oLink{3, pLeader->m_pNode, pLeader};
    EXPECT_EQ(0, pTrio->OnMessage(0x0C0E, &oLink));
    EXPECT_EQ(3, pLeader->m_u8CableCarKind);
    EXPECT_EQ(pLeader->m_pNode, pLeader->m_pCableHandle) << "the boarding point";
    EXPECT_TRUE(pLeader->m_u32Air & (1u << 30));
    // Each of these messages needs its parameter, so null is refused before the leader is touched.
    for (int iMessage : {0x0C09, 0x0C0B, 0x0C0C, 0x0C0D, 0x0C0E, 0x0C10, 0x511E, 0x511F, 0x5120, 0x5122, 0x5136, 0x5137})
        EXPECT_EQ(2, pTrio->OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    pLeader->m_u32Air = 0;
}

TEST_F(CKGrpTrioLevelTest, ASlideEventPutsBothHumanHeroesOnTheirPathsBehindTheEventsLeader)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pTorvik = pTrio->GetHero(0);
    IKHkTrio* pGrumbo = pTrio->GetHero(1);
    CKTorvikSlideFP oPath, oOwn;
    // A value other than 0, so that the rewinding of the path shows in the first case.
    oPath.m_fLastParam = 5.0f;
    struct SCase
    {
        int m_iEvent;
        int m_iLeader;
        const CKTorvikSlideFP* m_pTorvikPath;
        const CKTorvikSlideFP* m_pGrumboPath;
        bool m_bTrackBit;
    };
    // 0x480D gives the path to Grumbo and lets him lead, and 0x480C does the same for Torvik.
    // 0x480B puts both on it with Grumbo in the lead and also sets bit 2 of Torvik's track flags.
    // A hero that is not named keeps its own path.
    for (const SCase& c : {SCase{0x480D, 1, &oOwn, &oPath, false}, SCase{0x480C, 0, &oPath, &oOwn, false},
                           SCase{0x480B, 1, &oPath, &oPath, true}})
    {
        pTorvik->m_u8Control = 0;
        pGrumbo->m_u8Control = 1 | (1 << 1);
        pTrio->m_u8Leader = 0;
        pTrio->m_u8Tracker = 1;
        pTorvik->m_pSlidePath = pGrumbo->m_pSlidePath = &oOwn;
        EXPECT_EQ(0, pTrio->OnMessage(c.m_iEvent, &oPath)) << std::hex << c.m_iEvent;
        EXPECT_EQ(c.m_iLeader, pTrio->m_u8Leader) << std::hex << c.m_iEvent;
        const IKHkTrio* pLeader = pTrio->GetHero(c.m_iLeader);
        const IKHkTrio* pOther = pTrio->GetHero(1 - c.m_iLeader);
        EXPECT_EQ(6, pLeader->GetControlMode()) << std::hex << c.m_iEvent;
        EXPECT_EQ(7, pOther->GetControlMode()) << std::hex << c.m_iEvent;
        // Setting the lowest bit lets mode 6 as well as 7 pass.
        EXPECT_EQ(7, pTrio->GetHero(2)->GetControlMode() | 1) << "the dog slides along as a follower";
        EXPECT_EQ(c.m_pTorvikPath, pTorvik->m_pSlidePath) << std::hex << c.m_iEvent;
        EXPECT_EQ(c.m_pGrumboPath, pGrumbo->m_pSlidePath) << std::hex << c.m_iEvent;
        EXPECT_EQ(c.m_bTrackBit, (pTorvik->m_uTrackFlags & (1u << 2)) != 0) << std::hex << c.m_iEvent;
        EXPECT_EQ(0.0f, oPath.m_fLastParam) << "rewound";
    }
    EXPECT_EQ(2, pTrio->OnMessage(0x480E, nullptr));
    EXPECT_EQ(2, pTrio->OnMessage(0x480E, pTrio)) << "not a slide path";
    // Both paths are local to this test, so the heroes must let go of them.
    pTorvik->m_pSlidePath = pGrumbo->m_pSlidePath = nullptr;
}

TEST_F(CKGrpTrioEffectsTest, ANewPowerLevelRelightsFadesThenPushesOnceAndSettles)
{
    AddEffectService();
    CSGLeaf oHalo;
    oHalo.m_uFlags = CSGLeaf::FlagHidden;
    m_pTrio->m_pHaloNode = &oHalo;
    m_pTrio->m_fFadeAmplitudeA = 1.0f;
    m_pTrio->m_fFadeAmplitudeB = 2.0f;
    m_pTrio->m_fPowerFadeBack = 0.3f;
    // Rate and maximum radius are chosen so that the push is over well within the frame limit.
    m_pTrio->m_fPushRate = 10.0f;
    m_pTrio->m_fPushMaxRadius = 1.0f;
    Player()->m_fPowerUpTime = 100.0f;
    float fNow = 0.0f;
    const auto Frame = [&] { m_pTrio->StepPowerUp(0.02f, fNow += 0.02f); };
    Frame();
    // The first frame has already logged the level of the power-up's start; what is counted below
    // belongs to the new power level.
    s_vLevels.clear();
    Player()->m_u8PowerLevel = 2;
    Frame();
    // The new level is noted here at once. The second note, m_uPowerSeenA, catches up by the end
    // of the push, and that is what keeps the push from running twice.
    EXPECT_EQ(2u, m_pTrio->m_uPowerSeenB);
    EXPECT_EQ(1, m_pTrio->m_bPowerFadeOut);
    EXPECT_FALSE(Hidden(oHalo)) << "the halo shows";
    EXPECT_EQ(CKGrpTrio::FxRelight | CKGrpTrio::FxFadeRestarted,
              m_pTrio->m_uFxFlags & (CKGrpTrio::FxRelight | CKGrpTrio::FxFadeRestarted));
    // The fade's first half rises to the amplitude and fades the screen in.
    int iFrames = 0;
    while (!(m_pTrio->m_uFxFlags & CKGrpTrio::FxFadeSecondHalf) && iFrames++ < 200)
        Frame();
    EXPECT_EQ(1.0f, m_pTrio->m_fFadeValueA);
    ASSERT_EQ(1u, s_vLevels.size());
    // Full level, reached over the 0.3 seconds set as m_fPowerFadeBack.
    EXPECT_EQ(std::make_pair(1.0f, 0.3f), s_vLevels[0]);
    // The second half runs back to the base, then the push starts.
    iFrames = 0;
    while (!(m_pTrio->m_uFxFlags & CKGrpTrio::FxFadeDone) && iFrames++ < 200)
        Frame();
    EXPECT_LT(iFrames, 200);
    EXPECT_TRUE(m_pTrio->m_uFxFlags & CKGrpTrio::FxPushGrowing);
    // The push borrows the ring's sphere, so its pair flag is on while the push grows.
    EXPECT_TRUE(SphereOn());
    EXPECT_EQ(0u, m_pTrio->m_uFxFlags & CKGrpTrio::FxRelight);
    ASSERT_EQ(2u, s_vLevels.size());
    // When the fade is done, the screen goes back to the level it has during a power-up.
    EXPECT_FLOAT_EQ(100.0f / 255.0f, s_vLevels[1].first);
    iFrames = 0;
    while ((m_pTrio->m_uFxFlags & CKGrpTrio::FxPushGrowing) && iFrames++ < 200)
        Frame();
    EXPECT_GE(m_oSphere.m_fRadius, 1.0f);
    EXPECT_FALSE(SphereOn());
    EXPECT_EQ(0, m_pTrio->m_bPowerFadeOut);
    EXPECT_EQ(2u, m_pTrio->m_uPowerSeenA) << "the level is seen: no second push";
    Frame();
    // One more frame at the same level must not start the push again.
    EXPECT_FALSE(SphereOn());
    Player()->m_fPowerUpTime = 0.0f;
    Frame();
    EXPECT_TRUE(Hidden(oHalo));
    // The halo is local to this test, so the group must not keep its address.
    m_pTrio->m_pHaloNode = nullptr;
}

TEST_F(CKGrpTrioLevelTest, ALevelDeclarationAlsoDeclaresTheGroupsSoundList)
{
    CKGrpTrio* pTrio = LoadTrio();
    ASSERT_NE(nullptr, pTrio);
    CKSoundDictionaryID oSounds;
    pTrio->m_pSoundList = &oSounds;
    KFwRefWriter oWriter(m_pLoader.get());
    // Declarations go to the saving manager in the yellow pages, which is a local writer here and
    // is taken out again below.
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    const std::string sSounds = "Register(" + std::to_string(CKSoundDictionaryID::ClassWord) + ")";
    for (const int iKind : {KSaveLevel, KSaveCheckpoint})
    {
        KTakeRecordedCalls();
        EXPECT_EQ(1, pTrio->DeclareSave(iKind));
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        // The sound list is declared for a level save only. A checkpoint save succeeds as well,
        // but its calls must not name the list.
        EXPECT_EQ(iKind == KSaveLevel, std::find(vCalls.begin(), vCalls.end(), sSounds) != vCalls.end()) << iKind;
    }
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    pTrio->m_pSoundList = nullptr;
}
