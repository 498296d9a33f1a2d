#include "KCrateTestHelpers.h"

#include <cmath>
#include <functional>
#include <new>
#include <string>

namespace
{
const std::vector<oSLegacyBeacon> s_vThreeBeacons = {
    {{{100, 0, 0}}, KCrateTemplate(3, 2)}, // 3 crates, 2 bonuses
    {{{200, 0, 50}}, KCrateTemplate(1, 0)},
    {{{300, 10, 0}}, KCrateTemplate(0, 2)}, // no crate, whatever the bonuses
};
} // namespace

TEST_F(KCrateTest, ThePassPlacesFreeStacksOnBeaconsWithCratesAndTheyGrowToTheCount)
{
    Build(s_vThreeBeacons, 3, 6);
    Refill();
    EXPECT_EQ(3u, Crates(0));
    EXPECT_EQ(2u, Bonuses(0));
    Cpnt().RequestPlacement(KCrateScene::CrateKind);
    EXPECT_TRUE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    Frame();
    EXPECT_FALSE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    // The group lists its hooks last added first: stack 0 takes the first beacon.
    EXPECT_EQ(Beacon(0), Stack(0).m_u32BeaconId);
    EXPECT_EQ(Beacon(1), Stack(1).m_u32BeaconId);
    EXPECT_FALSE(Stack(2).IsPlaced());
    EXPECT_TRUE(KCrateBeaconOccupied(Beacon(0)));
    EXPECT_FALSE(KCrateBeaconOccupied(Beacon(2)));
    EXPECT_EQ(3, Stack(0).GetCount());
    EXPECT_EQ(1, Stack(1).GetCount());
    EXPECT_EQ(2, FreeCount());
    // The node stands half a crate above the beacon (tenths of a unit).
    const GfxMatrix& rNode = Stack(1).m_pNode->GetFrame()->m_oModel;
    EXPECT_FLOAT_EQ(20.0f, rNode.m_vPos.x);
    EXPECT_FLOAT_EQ(0.5f, rNode.m_vPos.y);
    EXPECT_FLOAT_EQ(5.0f, rNode.m_vPos.z);
    EXPECT_FALSE(Stack(1).m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    // Piece i of layout 0 at (0.1 i, i, 0), turned by 0.25 i, owned by the stack and switched on.
    for (int i = 0; i < 3; ++i)
    {
        CSGLeaf* pPiece = Stack(0).m_apPiece[i];
        ASSERT_NE(nullptr, pPiece);
        EXPECT_EQ(Stack(0).m_pNode, pPiece->m_pParent);
        const GfxMatrix& rPiece = pPiece->GetFrame()->m_oModel;
        EXPECT_FLOAT_EQ(0.1f * float(i), rPiece.m_vPos.x);
        EXPECT_FLOAT_EQ(float(i), rPiece.m_vPos.y);
        EXPECT_NEAR(std::cos(0.25f * float(i)), rPiece.m_vRight.x, 1e-6f);
        auto* pVolume = dynamic_cast<IKBoundingVolume*>(pPiece);
        EXPECT_EQ(&Stack(0), pVolume->m_pOwner);
        EXPECT_TRUE(pVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    }
    // The ground stands on the top piece and is switched on.
    EXPECT_TRUE(Stack(0).m_pGround->IsActive());
    EXPECT_EQ(Stack(0).m_apPiece[2], Stack(0).m_pGround->m_pNode);
    EXPECT_EQ(-3.0f, Stack(0).m_pGround->m_oLocalBox.m_vMin.y);
}

TEST_F(KCrateTest, SurplusBeaconsWaitForAStackFreedByTheLastBreak)
{
    const std::vector<oSLegacyBeacon> vBeacons = {{{{0, 0, 0}}, KCrateTemplate(1, 0)},
                                                  {{{50, 0, 0}}, KCrateTemplate(2, 0)},
                                                  {{{90, 0, 0}}, KCrateTemplate(1, 0)}};
    Build(vBeacons, 2, 6);
    Refill();
    Frame();
    EXPECT_EQ(Beacon(0), Stack(0).m_u32BeaconId);
    EXPECT_EQ(Beacon(1), Stack(1).m_u32BeaconId);
    EXPECT_FALSE(KCrateBeaconOccupied(Beacon(2)));
    // The last crate of beacon 0 breaks: the stack leaves it, asks for a pass
    // and is free for beacon 2 on the next frame.
    EXPECT_TRUE(Stack(0).BreakPiece(0, nullptr));
    EXPECT_FALSE(Stack(0).IsPlaced());
    EXPECT_FALSE(KCrateBeaconOccupied(Beacon(0)));
    EXPECT_EQ(0u, Crates(0));
    EXPECT_TRUE(Stack(0).m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    Frame();
    EXPECT_EQ(Beacon(2), Stack(0).m_u32BeaconId);
    EXPECT_EQ(1, Stack(0).GetCount());
    // What was broken stays broken: beacon 0 keeps no crate after a refill-free pass.
    EXPECT_EQ(0u, Crates(0));
}

TEST_F(KCrateTest, BreakingTheMiddleTopOrLastPieceLeavesTheRightPiecesThatFallAndLand)
{
    struct SCase
    {
        int m_iBreak;
        std::vector<int> m_vLeft; // indices of the original pieces left, bottom first
        bool m_bFalls;
    };
    const SCase aCases[] = {{1, {0, 2}, true}, {2, {0, 1}, false}, {0, {1, 2}, true}};
    for (const SCase& c : aCases)
    {
        Build(s_vThreeBeacons, 1, 4);
        Refill();
        Frame();
        ASSERT_EQ(3, Stack(0).GetCount());
        CSGLeaf* apOriginal[3] = {Stack(0).m_apPiece[0], Stack(0).m_apPiece[1], Stack(0).m_apPiece[2]};
        KTakeRecordedCalls();
        EXPECT_TRUE(Stack(0).BreakPiece(c.m_iBreak, nullptr));
        ASSERT_EQ(2, Stack(0).GetCount()) << c.m_iBreak;
        EXPECT_EQ(2u, Crates(0));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(apOriginal[c.m_vLeft[std::size_t(i)]], Stack(0).m_apPiece[i]) << c.m_iBreak;
        EXPECT_EQ(nullptr, apOriginal[c.m_iBreak]->m_pParent);
        EXPECT_TRUE(apOriginal[c.m_iBreak]->m_uFlags & CSGLeaf::FlagHidden);
        EXPECT_EQ(apOriginal[c.m_iBreak], Cpnt().m_pFreePieces);
        const KStrings vBreak = Calls("Sound(");
        ASSERT_EQ(1u, vBreak.size());
        EXPECT_LE(vBreak[0], "Sound(3)");
        // The pieces above the gap fall (g = 10) until they rest on the one below.
        int iLandings = 0;
        for (int iFrame = 0; iFrame < 100; ++iFrame)
        {
            Frame();
            for (const std::string& r : Calls("Sound("))
                iLandings += r == "Sound(4)" ? 1 : 0;
        }
        // A piece resting on one that still falls lands on it again each frame.
        if (c.m_bFalls)
            EXPECT_GE(iLandings, 1) << c.m_iBreak;
        else
            EXPECT_EQ(0, iLandings) << c.m_iBreak;
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(float(i), Height(Stack(0).m_apPiece[i])) << c.m_iBreak << " " << i;
        // A piece that landed keeps the landing speed while it rests.
        EXPECT_EQ(c.m_iBreak == 0 ? -0.5f : 0.0f, Stack(0).m_afFallSpeed[0]) << c.m_iBreak;
        EXPECT_EQ(c.m_bFalls ? -0.5f : 0.0f, Stack(0).m_afFallSpeed[1]) << c.m_iBreak;
        // The ground's lowest value keeps the lesser of the old and the new top.
        EXPECT_EQ(-3.0f, Stack(0).m_pGround->m_oLocalBox.m_vMin.y);
        TearDown();
        KMecaTest::SetUp();
    }
}

TEST_F(KCrateTest, AFallingPieceTakesTheLandingSpeedWhenItLands)
{
    Build(s_vThreeBeacons, 1, 4);
    Refill();
    Frame();
    EXPECT_TRUE(Stack(0).BreakPiece(0, nullptr));
    // Frame by frame: speed v - g dt, height y + v dt, until it reaches the support.
    float fSpeed = 0.0f, fY1 = 1.0f;
    for (int iFrame = 0; iFrame < 50; ++iFrame)
    {
        Frame(0.05f);
        const float v = fSpeed - 10.0f * 0.05f;
        const float fNew = fY1 + v * 0.05f;
        if (fY1 <= 0.0f)
            break;
        if (fNew > 0.0f)
        {
            fSpeed = v;
            fY1 = fNew;
            ASSERT_NEAR(fY1, Height(Stack(0).m_apPiece[0]), 1e-5f) << iFrame;
            ASSERT_NEAR(fSpeed, Stack(0).m_afFallSpeed[0], 1e-5f) << iFrame;
        }
        else
        {
            fY1 = 0.0f;
            EXPECT_EQ(0.0f, Height(Stack(0).m_apPiece[0]));
            EXPECT_EQ(-0.5f, Stack(0).m_afFallSpeed[0]);
            break;
        }
    }
    EXPECT_EQ(0.0f, fY1);
}

TEST_F(KCrateTest, ABeaconWithNoCrateIsNeverGrownAndItsGroundStaysOff)
{
    Build({{{{0, 0, 0}}, KCrateTemplate(2, 1)}}, 1, 4);
    Refill();
    Frame();
    ASSERT_TRUE(Stack(0).IsPlaced());
    KCrateSetBeaconState(Beacon(0), CKCrateCpnt::StateCrates, 0);
    EXPECT_TRUE(Stack(0).ClearStack());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(0, Stack(0).GetCount());
    EXPECT_FALSE(Stack(0).m_pGround->IsActive());
    EXPECT_EQ(4, FreeCount());
}

TEST_F(KCrateTest, HitsBreakOnlyTheirOwnPiecesThroughTheFilter)
{
    Build(s_vThreeBeacons, 2, 6);
    Refill();
    Frame();
    KCrateScene& r = *m_pCrates;
    auto* pPiece = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[2]);
    // A pair in which neither side is a crate: 3 at once, later pairs not looked at.
    CSCollisionPair oNone, oHit;
    oNone.m_pFirst = &r.m_oHitter;
    oNone.m_pSecond = &r.m_oHitter;
    oHit.m_pFirst = &r.m_oHitter;
    oHit.m_pSecond = pPiece;
    CSPairContactLink oSecond{nullptr, &oHit};
    CSPairContactLink oFirst{&oSecond, &oNone};
    EXPECT_EQ(3, Cpnt().OnMessage(0x0300, &oFirst));
    EXPECT_EQ(3, Stack(0).GetCount());
    // The filter refuses: nothing breaks.
    static int s_iAsked = 0;
    Cpnt().m_pfnHitFilter = [](IKBoundingVolume*, IKBoundingVolume*, CKCrateCpnt*) { return ++s_iAsked, false; };
    EXPECT_EQ(0, Cpnt().OnMessage(0x0300, &oSecond));
    EXPECT_EQ(1, s_iAsked);
    EXPECT_EQ(3, Stack(0).GetCount());
    // Without a filter every hit counts; the crate is the second side here.
    Cpnt().m_pfnHitFilter = nullptr;
    EXPECT_EQ(0, Cpnt().OnMessage(0x0300, &oSecond));
    EXPECT_EQ(2, Stack(0).GetCount());
    EXPECT_EQ(2u, Crates(0));
    // A wall that is not one of the stack's pieces breaks nothing.
    EXPECT_TRUE(Stack(0).OnHit(&r.m_oHitter,
                               Stack(1).m_apPiece[0] ? dynamic_cast<IKBoundingVolume*>(Stack(1).m_apPiece[0]) : nullptr));
    EXPECT_EQ(2, Stack(0).GetCount());
    EXPECT_EQ(1, Stack(1).GetCount());
    // A stack on no beacon answers 1 to every message; 0x0906 answers the node.
    float afOut[4] = {1, 1, 1, 1};
    Stack(0).m_pNode->UpdateWorldMatrix();
    EXPECT_EQ(1, Stack(2).OnMessage(0x0906, afOut));
    EXPECT_EQ(0, Stack(0).OnMessage(0x0906, afOut));
    EXPECT_FLOAT_EQ(10.0f, afOut[0]);
    EXPECT_EQ(0.0f, afOut[3]);
    EXPECT_EQ(1, Stack(0).OnMessage(0x090D, nullptr));
}

TEST_F(KCrateTest, TheLeaderInActionIsToldOfTheCrateItHit)
{
    Build(s_vThreeBeacons, 1, 4);
    Refill();
    Frame();
    CKGrpTrio oTrio;
    KTrioTestHero oLeader;
    oTrio.m_apHero[0] = &oLeader;
    m_pScene->m_oManager.SetLevelObject(1, &oTrio);
    m_pCrates->m_oHitter.m_pOwner = &oLeader;
    auto* pPiece = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[0]);
    for (bool bInAction : {false, true})
    {
        // In action: the prop shown in the first punch.
        oLeader.m_bPropAShown = bInAction;
        oLeader.SetFightPhase(bInAction ? 1 : 0);
        KTakeRecordedCalls();
        EXPECT_TRUE(Stack(0).OnHit(&m_pCrates->m_oHitter, pPiece = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[0])));
        EXPECT_EQ(bInAction ? KStrings({"Trio.OnMessage(0x0907)"}) : KStrings(), Calls("Trio"));
    }
    m_pScene->m_oManager.SetLevelObject(1, nullptr);
}

TEST_F(KCrateTest, ChainsReachEveryPlacedStackWithinTheRadiusInclusive)
{
    const std::vector<oSLegacyBeacon> vBeacons = {{{{0, 0, 0}}, KCrateTemplate(1, 0)},
                                                  {{{20, 0, 0}}, KCrateTemplate(1, 0)},
                                                  {{{21, 0, 0}}, KCrateTemplate(1, 0)}};
    Build(vBeacons, 3, 6);
    Refill();
    Frame();
    // Node world positions: x 0, 2 and 2.1 (y 0.5).
    for (int i = 0; i < 3; ++i)
        Stack(i).m_pNode->UpdateWorldMatrix();
    oSRand(7);
    EXPECT_TRUE(Cpnt().TriggerChain({0.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(Stack(0).IsCollapsing());
    EXPECT_TRUE(Stack(1).IsCollapsing());
    EXPECT_FALSE(Stack(2).IsCollapsing());
    EXPECT_GE(Stack(1).m_fCollapseTimer, 0.0f);
    EXPECT_LE(Stack(1).m_fCollapseTimer, 0.5f);
    // A collapsing stack breaks its pieces one by one as its timer runs out.
    for (int i = 0; i < 60 && Stack(1).IsPlaced(); ++i)
        Frame();
    EXPECT_FALSE(Stack(1).IsPlaced());
    EXPECT_EQ(0u, Crates(1));
}

TEST_F(KCrateTest, TheBreakEffectThrowsScrapsUpwardsAndPlaysOneOfFourSounds)
{
    Build(s_vThreeBeacons, 1, 4);
    oSRand(11);
    KTakeRecordedCalls();
    const KV3d vDirection{3.0f, 0.0f, 4.0f};
    Cpnt().PlayBreak({1.0f, 2.0f, 3.0f}, &vDirection);
    EXPECT_EQ(2u, m_pCrates->m_oScrap.m_uLaunches);
    const KV3d& v = m_pCrates->m_oScrap.m_vLastDirection;
    EXPECT_EQ(1.0f, v.y);
    EXPECT_GE(v.x, 0.6f - 1e-3f);
    EXPECT_LE(v.x, 2.6f + 1e-3f);
    EXPECT_GE(v.z, 0.8f - 1e-3f);
    EXPECT_LE(v.z, 2.8f + 1e-3f);
    EXPECT_EQ(3.0f, m_pCrates->m_oScrap.m_fLastSpeed);
    EXPECT_EQ(1u, Cpnt().m_u8BreakCount);
    Cpnt().PlayBreak({0.0f, 0.0f, 0.0f}, nullptr);
    const KV3d& w = m_pCrates->m_oScrap.m_vLastDirection;
    EXPECT_GE(w.x, -2.0f);
    EXPECT_LE(w.x, 2.0f);
    EXPECT_EQ(1.0f, w.y);
    const KStrings vSounds = Calls("Sound(");
    ASSERT_EQ(2u, vSounds.size());
    for (const std::string& r : vSounds)
        EXPECT_TRUE(r == "Sound(0)" || r == "Sound(1)" || r == "Sound(2)" || r == "Sound(3)") << r;
    Cpnt().PlayBlast({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(KStrings({"Sound(5)"}), Calls("Sound("));
}

TEST_F(KCrateTest, SectorMessagesReleaseAndRefillOnlyUnderTheirRules)
{
    Build(s_vThreeBeacons, 2, 6);
    Refill();
    Frame();
    ASSERT_TRUE(Stack(0).IsPlaced());
    // Without the refill flag 0x1003 only asks for a pass.
    EXPECT_TRUE(Stack(0).BreakPiece(2, nullptr));
    EXPECT_EQ(2u, Crates(0));
    EXPECT_EQ(0, Cpnt().OnMessage(0x1003, reinterpret_cast<void*>(std::uintptr_t(KCrateScene::CrateKind << 8))));
    EXPECT_EQ(2u, Crates(0));
    EXPECT_TRUE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    EXPECT_TRUE(Stack(0).IsPlaced());
    // 0x1004 releases the sector's stacks: emptied, beacons free, nodes hidden.
    EXPECT_EQ(0, Cpnt().OnMessage(0x1004, nullptr));
    EXPECT_FALSE(Stack(0).IsPlaced());
    EXPECT_FALSE(Stack(1).IsPlaced());
    EXPECT_FALSE(KCrateBeaconOccupied(Beacon(0)));
    EXPECT_EQ(6, FreeCount());
    // The beacons keep their counts: the next pass grows what is left.
    Frame();
    EXPECT_EQ(2, Stack(0).GetCount());
    // Crates off: the pass only releases.
    Cpnt().m_u16Flags |= CKCrateCpnt::FlagCratesOff;
    Frame();
    EXPECT_FALSE(Stack(0).IsPlaced());
    EXPECT_EQ(1, Cpnt().OnMessage(0x0904, nullptr));
}

TEST_F(KCrateTest, TheComponentRecordReadsAndWritesBackAndACutRecordFails)
{
    Build(s_vThreeBeacons, 1, 1);
    Cpnt().m_aiBonusKind[2] = 7;
    Cpnt().m_u16Flags = 0x15;
    Cpnt().m_afLayoutXZ[55][1] = -3.5f;
    Cpnt().m_afLayoutYaw[55] = 1.25f;
    // Without a reader or writer the references are none.
    Cpnt().m_pCrateGroup = nullptr;
    Cpnt().m_pSounds = nullptr;
    Cpnt().m_pScrap = nullptr;
    Cpnt().m_pFreePieces = nullptr;
    KMemBytes oOut({});
    ASSERT_EQ(1, Cpnt().Save(&oOut.m_oFile, KSaveLevel));
    const std::vector<std::uint8_t> vRecord = oOut.Used();
    EXPECT_EQ(20u + 24 + 1 + 448 + 224 + 16 + 2 + 1, vRecord.size());
    CKCrateCpnt oBack;
    oBack.m_pfnHitFilter = [](IKBoundingVolume*, IKBoundingVolume*, CKCrateCpnt*) { return true; };
    KMemBytes oIn(vRecord);
    ASSERT_EQ(1, oBack.Load(&oIn.m_oFile, KSaveLevel));
    EXPECT_EQ(nullptr, oBack.m_pfnHitFilter);
    EXPECT_EQ(1.0f, oBack.m_fCrateHeight);
    EXPECT_EQ(-0.5f, oBack.m_fLandSpeed);
    EXPECT_EQ(2, oBack.m_u8ScrapCount);
    EXPECT_EQ(7, oBack.m_aiBonusKind[2]);
    EXPECT_EQ(0x15, oBack.m_u16Flags);
    EXPECT_EQ(-3.5f, oBack.m_afLayoutXZ[55][1]);
    EXPECT_EQ(1.25f, oBack.m_afLayoutYaw[55]);
    KMemBytes oAgain({});
    oBack.Save(&oAgain.m_oFile, KSaveLevel);
    EXPECT_EQ(vRecord, oAgain.Used());
    EXPECT_EQ(1, oBack.Load(&oIn.m_oFile, KSaveCheckpoint));
    // The record builder writes the same layout.
    oSLegacyCrateCpntRecord oBuilt;
    oBuilt.m_aiBonusKind[3] = 2;
    oBuilt.m_uFlags = 0x21;
    KMemBytes oFromBuilder(oLegacyCrateCpntData(oBuilt));
    CKCrateCpnt oBuiltCpnt;
    ASSERT_EQ(1, oBuiltCpnt.Load(&oFromBuilder.m_oFile, KSaveLevel));
    EXPECT_EQ(2, oBuiltCpnt.m_aiBonusKind[3]);
    EXPECT_EQ(0x21, oBuiltCpnt.m_u16Flags);
    KMemBytes oBuiltBack({});
    oBuiltCpnt.Save(&oBuiltBack.m_oFile, KSaveLevel);
    EXPECT_EQ(oLegacyCrateCpntData(oBuilt), oBuiltBack.Used());
    for (std::size_t uCut : {std::size_t(0), std::size_t(19), vRecord.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        CKCrateCpnt oCutBack;
        EXPECT_EQ(0, oCutBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
}

TEST(KCrateRing, OffsetsAdvanceOneStepPerBonusFromTheStartAngle)
{
    struct SCase
    {
        float m_fStart;
        int m_iCount, m_iThrown;
        float m_fRadius;
        float m_fAngle;
    };
    const float fTurn = 6.2831855f;
    const SCase aCases[] = {
        {0.0f, 1, 0, 2.0f, fTurn},          {0.0f, 4, 0, 2.0f, fTurn / 4.0f},
        {0.5f, 4, 1, 2.0f, 0.5f + fTurn / 2.0f}, {1.0f, 3, 2, 1.5f, 1.0f + fTurn},
        {6.0f, 2, 0, 3.0f, 6.0f + fTurn / 2.0f},
    };
    for (const SCase& c : aCases)
    {
        const KV3d v = KCrateRingOffset(c.m_fStart, c.m_iCount, c.m_iThrown, c.m_fRadius);
        EXPECT_NEAR(std::cos(c.m_fAngle) * c.m_fRadius, v.x, 1e-4f) << c.m_iCount << " " << c.m_iThrown;
        EXPECT_EQ(0.0f, v.y);
        EXPECT_NEAR(std::sin(c.m_fAngle) * c.m_fRadius, v.z, 1e-4f) << c.m_iCount << " " << c.m_iThrown;
    }
}

// A hit breaks the top crate of a stack of two; the ground then follows the
// crate below, and the level's notice of it changes the stack or the
// component: one built anew in the stack's storage, or in the component's,
// is not the one being broken (false: the break and the hit stop there,
// the new one keeps nothing of the old), and another stack or nothing
// changed lets the break finish (the piece goes back to the component).
TEST_F(KCrateTest, ABreakStopsOnceTheGroundsNoticeRebuiltTheStackOrItsComponent)
{
    enum class EDoes
    {
        Nothing,
        RebuildsAnother,
        RebuildsTheStack,
        RebuildsTheComponent,
    };
    struct SCase
    {
        EDoes m_eDoes;
        bool m_bStays;
        int m_iFree; // the component's free pieces after
    };
    const SCase aCases[] = {
        {EDoes::Nothing, true, 1},
        {EDoes::RebuildsAnother, true, 1},
        {EDoes::RebuildsTheStack, false, 0},
        {EDoes::RebuildsTheComponent, false, 0},
    };
    for (const bool bHit : {false, true})
        for (const SCase& rCase : aCases)
        {
            Build({{{{0, 0, 0}}, KCrateTemplate(2, 0)}, {{{100, 0, 0}}, KCrateTemplate(1, 0)}}, 2, 3);
            Refill();
            Frame();
            ASSERT_EQ(2, Stack(0).GetCount());
            ASSERT_EQ(nullptr, Cpnt().m_pFreePieces);
            const std::string sCase = std::to_string(int(rCase.m_eDoes)) + (bHit ? " hit" : " break");
            m_pCrates->m_oLevel.m_fnOnChange = [&] {
                switch (rCase.m_eDoes)
                {
                case EDoes::Nothing:
                    break;
                case EDoes::RebuildsAnother:
                case EDoes::RebuildsTheStack:
                {
                    CKHkCrate& rStack = Stack(rCase.m_eDoes == EDoes::RebuildsTheStack ? 0 : 1);
                    m_pCrates->m_oGroup.RemoveHook(&rStack);
                    rStack.~CKHkCrate();
                    new (&rStack) CKHkCrate();
                    break;
                }
                case EDoes::RebuildsTheComponent:
                    for (int i = 0; i < 2; ++i)
                        Stack(i).m_pCpnt = nullptr;
                    Cpnt().~CKCrateCpnt();
                    new (&Cpnt()) CKCrateCpnt();
                    break;
                }
            };
            auto* pTop = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[1]);
            const bool bStays = bHit ? Stack(0).OnHit(&m_pCrates->m_oHitter, pTop) : Stack(0).BreakPiece(1, nullptr);
            EXPECT_EQ(rCase.m_bStays, bStays) << sCase;
            int iFree = 0;
            for (auto* p = Cpnt().m_pFreePieces; p; p = p->m_pNext)
                ++iFree;
            EXPECT_EQ(rCase.m_iFree, iFree) << sCase;
            if (rCase.m_eDoes == EDoes::RebuildsTheStack)
                EXPECT_EQ(0, Stack(0).GetCount()) << sCase;
            else if (rCase.m_eDoes != EDoes::RebuildsTheComponent)
                EXPECT_EQ(1, Stack(0).GetCount()) << sCase;
            Cpnt().m_pFreePieces = nullptr;
            TearDown();
            KMecaTest::SetUp();
        }
}

TEST_F(KCrateTest, BreaksSpillARandomShareOfTheBonusesAndTheLastCrateAllThatAreLeft)
{
    // 3 crates, 5 bonuses of code 1 (kind 5).
    Build({{{{0, 0, 0}}, KCrateTemplate(3, 5, 0, 1)}}, 1, 4);
    AddBonuses(5, {100.0f, 0.0f, 100.0f});
    Cpnt().m_aiBonusKind[1] = 5;
    Refill();
    Frame();
    ASSERT_EQ(3, Stack(0).GetCount());
    oSRand(3);
    // Earlier breaks hand out (b rand) >> 15, from 0 to b - 1, and the
    // beacon keeps the rest; the last break all that are left (the pool of
    // four has no fifth).
    int iSpawned = 0;
    for (int iBreak = 0; iBreak < 2; ++iBreak)
    {
        const std::uint32_t b = Bonuses(0);
        EXPECT_TRUE(Stack(0).BreakPiece(0, nullptr));
        const int k = MovingBonuses() - iSpawned;
        iSpawned += k;
        EXPECT_LT(std::uint32_t(k), b) << iBreak;
        EXPECT_EQ(b - std::uint32_t(k), Bonuses(0)) << iBreak;
    }
    const std::uint32_t uLeft = Bonuses(0);
    EXPECT_TRUE(Stack(0).BreakPiece(0, nullptr));
    EXPECT_EQ(0u, Bonuses(0));
    EXPECT_EQ(0u, Crates(0));
    EXPECT_EQ(std::min(4, iSpawned + int(uLeft)), MovingBonuses());
}

TEST_F(KCrateTest, NoBonusIsSpilledWithoutTheGroupOrForANegativeKindAndTheBeaconKeepsItsCount)
{
    struct SCase
    {
        bool m_bGroup;
        int m_iKind;
        std::uint32_t m_uBonusesAfter;
        int m_iSpawned;
    };
    // A kind with no pool consumes the count without spawning.
    const SCase aCases[] = {{false, 5, 2, 0}, {true, -1, 2, 0}, {true, 9, 0, 0}, {true, 5, 0, 2}};
    for (const SCase& c : aCases)
    {
        Build({{{{0, 0, 0}}, KCrateTemplate(1, 2)}}, 1, 2);
        if (c.m_bGroup)
            AddBonuses(5, {100.0f, 0.0f, 100.0f});
        Cpnt().m_aiBonusKind[0] = c.m_iKind;
        Refill();
        Frame();
        ASSERT_EQ(1, Stack(0).GetCount());
        EXPECT_TRUE(Stack(0).BreakPiece(0, nullptr));
        EXPECT_EQ(c.m_uBonusesAfter, Bonuses(0)) << c.m_bGroup << " " << c.m_iKind;
        EXPECT_EQ(c.m_iSpawned, c.m_bGroup ? MovingBonuses() : 0) << c.m_iKind;
        TearDown();
        KMecaTest::SetUp();
    }
}

TEST_F(KCrateTest, AContactBreaksACrateAndItsBonusFliesToTheLeaderAndIsCollectedOnce)
{
    Build({{{{0, 0, 0}}, KCrateTemplate(1, 1, 0, 2)}}, 1, 2);
    AddBonuses(8, {0.5f, 0.5f, 0.5f});
    Cpnt().m_aiBonusKind[2] = 8;
    Refill();
    Frame();
    ASSERT_EQ(1, Stack(0).GetCount());
    auto* pPiece = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[0]);
    CSCollisionPair oPair;
    oPair.m_pFirst = pPiece;
    oPair.m_pSecond = &m_pCrates->m_oHitter;
    CSPairContactLink oLink{nullptr, &oPair};
    EXPECT_EQ(0, Cpnt().OnMessage(0x0300, &oLink));
    EXPECT_EQ(0u, Crates(0));
    EXPECT_EQ(0u, Bonuses(0));
    EXPECT_FALSE(Stack(0).IsPlaced());
    ASSERT_EQ(1, MovingBonuses());
    for (int i = 0; i < 300 && m_pCrates->m_oPool.m_iCollected == 0; ++i)
        m_pCrates->m_oPool.Update(&m_oTime.Step(0.02f));
    for (int i = 0; i < 50; ++i)
        m_pCrates->m_oPool.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(1, m_pCrates->m_oPool.m_iCollected);
    EXPECT_EQ(&m_pCrates->m_oLeader, m_pCrates->m_oPool.m_pCollector);
}

TEST_F(KCrateTest, TheMechanismComponentDrivesItsCrateComponentsAndPassesSectorMessages)
{
    Build(s_vThreeBeacons, 2, 6);
    Refill();
    CKGrpMecaCpntTorvik oCpnt;
    // Kind 3 in the first slot; the others missing are skipped.
    oCpnt.m_apCrateCpnts[0] = &Cpnt();
    Group().m_apCpnt[1] = &oCpnt;
    CKGrpMecaLife oLife;
    oLife.m_pGroup = &Group();
    Cpnt().m_u16Flags = 0;
    oLife.Start();
    EXPECT_TRUE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    m_oTime.Step(0.02f);
    oLife.Update(&m_oTime);
    EXPECT_EQ(Beacon(0), Stack(0).m_u32BeaconId);
    EXPECT_FALSE(Cpnt().m_u16Flags & CKCrateCpnt::FlagPlacement);
    // Family 0x12 reaches the crate group (the stacks' lives in sector 254),
    // through the mechanism group too; every message answers 1.
    m_pCrates->m_aoLives[1].m_u32Flags = 7u << 2;
    EXPECT_EQ(1, oCpnt.OnMessage(0x1202, reinterpret_cast<void*>(std::uintptr_t(7))));
    EXPECT_TRUE(m_pCrates->m_aoLives[1].IsRunning());
    EXPECT_FALSE(m_pCrates->m_aoLives[0].IsRunning());
    EXPECT_EQ(0, Group().OnMessage(0x1203, reinterpret_cast<void*>(std::uintptr_t(7))));
    EXPECT_FALSE(m_pCrates->m_aoLives[1].IsRunning());
    EXPECT_EQ(1, oCpnt.OnMessage(0x0904, nullptr));
    // Stop hides the node and switches its collision object off.
    CSGLeaf oNode;
    CKBoundingSphere oVolume;
    oVolume.m_uVolumeFlags = IKBoundingVolume::FlagPairs;
    oCpnt.m_pNode = &oNode;
    oCpnt.m_pNodeCollision = &oVolume;
    oLife.Stop();
    EXPECT_TRUE(oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(oVolume.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    for (std::uint32_t uWord : {134u, 70u, 6u, 12u})
        EXPECT_TRUE(oCpnt.IsKindOf(uWord)) << uWord;
    Group().m_apCpnt[1] = nullptr;
}

TEST(KMecaCpntTorvik, TheRecordReadsAndWritesBackAndOtherKindsMoveNothing)
{
    std::vector<std::uint8_t> vRecord(CKGrpMecaCpntTorvik::RecordSize, 0xFF);
    const auto Put = [&](std::size_t a_uAt, std::uint32_t a_u) { std::memcpy(&vRecord[a_uAt], &a_u, 4); };
    Put(22 * 4, 0x12345678u);
    const float fWait = 2.5f;
    std::memcpy(&vRecord[22 * 4 + 4 + 3 * 4], &fWait, 4);
    Put(22 * 4 + 4 + 5 * 4, 77u);
    CKGrpMecaCpntTorvik oCpnt;
    KMemBytes oIn(vRecord);
    ASSERT_EQ(1, oCpnt.Load(&oIn.m_oFile, KSaveLevel));
    EXPECT_EQ(0x12345678u, oCpnt.m_uWord);
    EXPECT_EQ(2.5f, oCpnt.m_fWaitTimeA);
    EXPECT_EQ(77u, oCpnt.m_auKegBlast[0]);
    KMemBytes oOut({});
    ASSERT_EQ(1, oCpnt.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vRecord, oOut.Used());
    KMemBytes oNone({});
    EXPECT_EQ(1, oCpnt.Save(&oNone.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oNone.Used().empty());
    EXPECT_EQ(std::size_t(CKGrpMecaCpntTorvik::RecordSize), oLegacyMecaCpntTorvikData({}).size());
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
    CKGrpMecaCpntTorvik oCutCpnt;
    EXPECT_EQ(0, oCutCpnt.Load(&oCut.m_oFile, KSaveLevel));
}

namespace
{
// What a handler does at the first grounds notice of a pass (the first
// stack walked, A, is placed or released then).
enum class ECrateHandlerDoes
{
    Nothing,
    LeavesItself,
    DestroysItself,
    TakesOutTheNext,
    DestroysTheNext,
    RebuildsTheNext,
    AddsOne,
    ReleasesTheGroup,
    DestroysTheGroup,
    DestroysTheComponent,
};

// A crate component, its group of stacks A B C (list order) and a spare D,
// each of its own allocation so that a handler may destroy it; they stand on
// the scene's beacons.
struct SCrateWalkRig
{
    SCrateWalkRig()
    {
        m_pCpnt->m_pCrateGroup = m_pGroup.get();
        m_pCpnt->m_fCrateHeight = 1.0f;
        for (int i = 0; i < 4; ++i)
        {
            m_apStacks[i] = std::make_unique<CKHkCrate>();
            Setup(i);
        }
        for (int i = 3; i-- > 0;)
            m_pGroup->AddHook(m_apStacks[i].get());
    }
    ~SCrateWalkRig()
    {
        if (m_pGroup)
            m_pGroup->Clear();
    }
    void Setup(int i)
    {
        m_apStacks[i]->m_pNode = &m_aoNodes[i];
        m_apStacks[i]->m_pCpnt = m_pCpnt.get();
    }
    void Act(ECrateHandlerDoes a_eDoes, bool a_bPlaceTheRebuilt)
    {
        CKHkCrate* pNext = m_apStacks[1].get();
        switch (a_eDoes)
        {
        case ECrateHandlerDoes::Nothing:
            break;
        case ECrateHandlerDoes::LeavesItself:
            m_pGroup->RemoveHook(m_apStacks[0].get());
            break;
        case ECrateHandlerDoes::DestroysItself:
            m_pGroup->RemoveHook(m_apStacks[0].get());
            m_apStacks[0].reset();
            break;
        case ECrateHandlerDoes::TakesOutTheNext:
            m_pGroup->RemoveHook(pNext);
            break;
        case ECrateHandlerDoes::DestroysTheNext:
            m_pGroup->RemoveHook(pNext);
            m_apStacks[1].reset();
            break;
        case ECrateHandlerDoes::RebuildsTheNext:
        {
            const std::uint32_t uBeacon = pNext->m_u32BeaconId;
            m_pGroup->RemoveHook(pNext);
            pNext->~CKHkCrate();
            new (pNext) CKHkCrate();
            Setup(1);
            if (a_bPlaceTheRebuilt && uBeacon != CKHkCrate::NoBeacon)
                pNext->m_u32BeaconId = uBeacon;
            m_pGroup->AddHook(pNext);
            break;
        }
        case ECrateHandlerDoes::AddsOne:
            m_pGroup->AddHook(m_apStacks[3].get());
            break;
        case ECrateHandlerDoes::ReleasesTheGroup:
            m_pGroup->Clear();
            break;
        case ECrateHandlerDoes::DestroysTheGroup:
            m_pGroup.reset();
            m_pCpnt->m_pCrateGroup = nullptr;
            break;
        case ECrateHandlerDoes::DestroysTheComponent:
            m_pCpnt.reset();
            break;
        }
    }
    // Per stack A B C D: the index of its beacon, '-' on none, 'x' when it
    // was destroyed.
    std::string Placed() const
    {
        std::string s;
        for (const auto& p : m_apStacks)
            s += !p ? 'x' : p->IsPlaced() ? char('0' + (p->m_u32BeaconId >> 24)) : '-';
        return s;
    }

    CSGBranch m_aoNodes[4];
    std::unique_ptr<CKCrateCpnt> m_pCpnt = std::make_unique<CKCrateCpnt>();
    std::unique_ptr<CKGrpCrate> m_pGroup = std::make_unique<CKGrpCrate>();
    std::unique_ptr<CKHkCrate> m_apStacks[4];
};

const std::vector<oSLegacyBeacon> s_vFourBeacons = {{{{0, 0, 0}}, KCrateTemplate(1, 0)},
                                                    {{{100, 0, 0}}, KCrateTemplate(1, 0)},
                                                    {{{200, 0, 0}}, KCrateTemplate(1, 0)},
                                                    {{{300, 0, 0}}, KCrateTemplate(1, 0)}};

struct SCrateWalkCase
{
    ECrateHandlerDoes m_eDoes;
    const char* m_pPlaced; // A B C D after the pass
    bool m_bStays;         // the pass's answer
};
} // namespace

// The placement pass gives the free stacks the beacons in list order while
// placing a stack tells the level and the handler there changes the group:
// a stack that left it (or one built in a destroyed one's storage) gets no
// beacon, one added waits for the next pass, and a group or component that
// went ends the pass at once (false; nothing of them is touched after).
TEST_F(KCrateTest, ThePlacementPassMeetsAPlacingThatChangesTheStacksTheGroupOrTheComponent)
{
    const SCrateWalkCase aCases[] = {
        {ECrateHandlerDoes::Nothing, "012-", true},
        {ECrateHandlerDoes::LeavesItself, "012-", true},
        {ECrateHandlerDoes::DestroysItself, "x12-", true}, // its beacon stays taken
        {ECrateHandlerDoes::TakesOutTheNext, "0-1-", true},
        {ECrateHandlerDoes::DestroysTheNext, "0x1-", true},
        {ECrateHandlerDoes::RebuildsTheNext, "0-1-", true},
        {ECrateHandlerDoes::AddsOne, "012-", true},
        {ECrateHandlerDoes::ReleasesTheGroup, "0---", false},
        {ECrateHandlerDoes::DestroysTheGroup, "0---", false},
        {ECrateHandlerDoes::DestroysTheComponent, "0---", false},
    };
    for (const SCrateWalkCase& rCase : aCases)
    {
        Build(s_vFourBeacons, 0, 0);
        Refill();
        SCrateWalkRig oRig;
        oRig.m_pCpnt->RequestPlacement(KCrateScene::CrateKind);
        m_pCrates->m_oLevel.m_fnOnChange = [&] { oRig.Act(rCase.m_eDoes, false); };
        CKCrateCpnt* pCpnt = oRig.m_pCpnt.get();
        const bool bStays = pCpnt->UpdatePlacement(KCrateScene::CrateKind, &m_oTime);
        EXPECT_EQ(rCase.m_bStays, bStays) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_pPlaced, oRig.Placed()) << int(rCase.m_eDoes);
        if (oRig.m_pCpnt)
            EXPECT_EQ(!bStays, (oRig.m_pCpnt->m_u16Flags & CKCrateCpnt::FlagPlacement) != 0) << int(rCase.m_eDoes);
    }
}

// Releasing the stacks (all, or a sector's) walks the group in list order
// while each release's notice changes it: a stack that left is not released
// (nor one built in its storage), one added waits, and a group or component
// that went ends the walk at once (false).
TEST_F(KCrateTest, ReleasingTheStacksMeetsAReleaseThatChangesTheStacksTheGroupOrTheComponent)
{
    const SCrateWalkCase aCases[] = {
        {ECrateHandlerDoes::Nothing, "---3", true},
        {ECrateHandlerDoes::LeavesItself, "---3", true},
        {ECrateHandlerDoes::DestroysItself, "x--3", true},
        {ECrateHandlerDoes::TakesOutTheNext, "-1-3", true},
        {ECrateHandlerDoes::DestroysTheNext, "-x-3", true},
        {ECrateHandlerDoes::RebuildsTheNext, "-1-3", true},
        {ECrateHandlerDoes::AddsOne, "---3", true},
        {ECrateHandlerDoes::ReleasesTheGroup, "-123", false},
        {ECrateHandlerDoes::DestroysTheGroup, "-123", false},
        {ECrateHandlerDoes::DestroysTheComponent, "-123", false},
    };
    // Collapsing stacks are broken (BreakAll) rather than emptied.
    for (const bool bCollapsing : {false, true})
        for (const bool bSector : {false, true})
            for (const SCrateWalkCase& rCase : aCases)
            {
                Build(s_vFourBeacons, 0, 0);
                Refill();
                SCrateWalkRig oRig;
                ASSERT_TRUE(oRig.m_pCpnt->UpdatePlacement(KCrateScene::CrateKind, &m_oTime));
                ASSERT_TRUE(oRig.m_apStacks[3]->PlaceOnBeacon(Beacon(3)));
                ASSERT_EQ("0123", oRig.Placed());
                if (bCollapsing)
                    for (const auto& p : oRig.m_apStacks)
                        p->m_u32Flags |= CKHkCrate::FlagCollapsing;
                m_pCrates->m_oLevel.m_fnOnChange = [&] { oRig.Act(rCase.m_eDoes, true); };
                CKCrateCpnt* pCpnt = oRig.m_pCpnt.get();
                const bool bStays =
                    bSector ? pCpnt->ReleaseSector(CSBeaconHandle::SectorOf(Beacon(0))) : pCpnt->ReleaseAll();
                const std::string sCase = std::to_string(int(rCase.m_eDoes)) + (bSector ? " sector" : " all") +
                                          (bCollapsing ? " collapsing" : "");
                EXPECT_EQ(rCase.m_bStays, bStays) << sCase;
                EXPECT_EQ(rCase.m_pPlaced, oRig.Placed()) << sCase;
            }
}

namespace
{
// A crate component whose pass counts itself and runs a one-shot handler.
class KCountedCrateCpnt : public CKCrateCpnt
{
public:
    bool UpdatePlacement(int a_iBeaconKind, IKTime* a_pTime) override
    {
        (void)a_iBeaconKind;
        (void)a_pTime;
        ++m_iPasses;
        if (m_fnOnPass)
            std::exchange(m_fnOnPass, nullptr)();
        return true;
    }
    std::function<void()> m_fnOnPass;
    int m_iPasses = 0;
};

enum class ETorvikHandlerDoes
{
    Nothing,
    TakesOutTheSecond,
    PutsAnotherSecond,
    DestroysTheComponent,
    RebuildsTheComponent,
};
} // namespace

// The mechanism component updates its crate components in slot order while
// the first one's pass changes it: a crate component taken out of a slot
// is not updated, one put in a slot later on is, and a mechanism component
// destroyed (also one built anew in its storage) ends the update at once.
TEST(KMecaCpntTorvik, TheUpdateMeetsACratePassThatChangesTheSlotsOrDestroysTheComponent)
{
    struct SCase
    {
        ETorvikHandlerDoes m_eDoes;
        int m_iSecond, m_iOther; // the passes of the second and of another
    };
    const SCase aCases[] = {
        {ETorvikHandlerDoes::Nothing, 1, 0},
        {ETorvikHandlerDoes::TakesOutTheSecond, 0, 0},
        {ETorvikHandlerDoes::PutsAnotherSecond, 0, 1},
        {ETorvikHandlerDoes::DestroysTheComponent, 0, 0},
        {ETorvikHandlerDoes::RebuildsTheComponent, 0, 0},
    };
    for (const SCase& rCase : aCases)
    {
        KCountedCrateCpnt oFirst, oSecond, oOther;
        auto pCpnt = std::make_unique<CKGrpMecaCpntTorvik>();
        pCpnt->m_apCrateCpnts[0] = &oFirst;
        pCpnt->m_apCrateCpnts[1] = &oSecond;
        CKGrpMecaCpntTorvik* p = pCpnt.get();
        oFirst.m_fnOnPass = [&] {
            switch (rCase.m_eDoes)
            {
            case ETorvikHandlerDoes::Nothing:
                break;
            case ETorvikHandlerDoes::TakesOutTheSecond:
                p->m_apCrateCpnts[1] = nullptr;
                break;
            case ETorvikHandlerDoes::PutsAnotherSecond:
                p->m_apCrateCpnts[1] = &oOther;
                break;
            case ETorvikHandlerDoes::DestroysTheComponent:
                pCpnt.reset();
                break;
            case ETorvikHandlerDoes::RebuildsTheComponent:
                p->~CKGrpMecaCpntTorvik();
                new (p) CKGrpMecaCpntTorvik();
                p->m_apCrateCpnts[1] = &oSecond;
                break;
            }
        };
        KMecaTestTime oTime;
        p->Update(&oTime.Step(0.02f));
        EXPECT_EQ(1, oFirst.m_iPasses) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_iSecond, oSecond.m_iPasses) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_iOther, oOther.m_iPasses) << int(rCase.m_eDoes);
    }
}

namespace
{
// A scrap kind whose launch runs the test's call once.
class KCallingScrapKind : public KTestProjectileKind
{
public:
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override
    {
        KTestProjectileKind::Launch(a_rStart, a_rDirection, a_fSpeed, a_pOwner);
        if (m_fnCall)
            std::exchange(m_fnCall, nullptr)();
    }
    std::function<void()> m_fnCall;
};
} // namespace

// A hit's break throws scraps through their kind's code, which may destroy
// the stack hit (or a new one may be built in its storage): the hit then
// answers that the stack went, and nothing of it (its component, its chain)
// is touched after the break.
TEST_F(KCrateTest, AScrapLaunchThatDestroysTheStackEndsTheHit)
{
    enum class EDo
    {
        Nothing,
        DestroysTheStack,
        RebuildsTheStackInPlace,
    };
    for (const EDo eDo : {EDo::Nothing, EDo::DestroysTheStack, EDo::RebuildsTheStackInPlace})
    {
        SCOPED_TRACE(int(eDo));
        Build(s_vThreeBeacons, 1, 4);
        Refill();
        Frame();
        ASSERT_EQ(3, Stack(0).GetCount());
        KCallingScrapKind oScrap;
        Cpnt().m_pScrap = &oScrap;
        Cpnt().m_u16Flags |= CKCrateCpnt::FlagChain;
        bool bDestroyed = false;
        oScrap.m_fnCall = [&]
        {
            if (eDo == EDo::Nothing)
                return;
            Stack(0).~CKHkCrate();
            bDestroyed = true;
            if (eDo == EDo::RebuildsTheStackInPlace)
                new (&Stack(0)) CKHkCrate();
        };
        auto* pPiece = dynamic_cast<IKBoundingVolume*>(Stack(0).m_apPiece[2]);
        const bool bKept = Stack(0).OnHit(&m_pCrates->m_oHitter, pPiece);
        EXPECT_EQ(eDo == EDo::Nothing, bKept);
        EXPECT_EQ(2u, oScrap.m_uLaunches); // the component throws its scraps whatever the stack does
        if (bDestroyed && eDo == EDo::DestroysTheStack)
            new (&Stack(0)) CKHkCrate();
        if (eDo == EDo::Nothing)
            EXPECT_EQ(2, Stack(0).GetCount());
        Cpnt().m_pScrap = &m_pCrates->m_oScrap;
    }
}
