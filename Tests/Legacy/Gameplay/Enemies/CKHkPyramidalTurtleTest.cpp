/*
 * Checks the nine-soldier turtle formation: its hit boxes and poses, how contacts become strikes
 * and lost hit points, how its records load, and what its break-up does to a squad. The fixture
 * wires stack-owned boxes, component and fists into one turtle, so tests drive it directly through
 * messages and steps. Strikes come back through a counting hook that owns the fists, and the
 * defeat comes back through the shared enemy game layer. The record tests size the bytes of the
 * legacy writers and load some of them into live objects. The last test stands alone, because its
 * turtle may be destroyed in the middle of a call.
 */
#include "../KFrameworkTestHelpers.h"
#include "../KMecaTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// A hero hook that counts the turtles it struck.
class KTurtleStriker : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 253; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void*) override
    {
        // The comparison adds 0 or 1, so other messages leave the count alone.
        m_iStruck += a_iMessage == CKHkPyramidalTurtle::MessageStruckTurtle;
        return 0;
    }
    int m_iStruck = 0;
};

class KPyramidalTurtleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Init and Restart, after which the turtle's own hit points are expected to be
        // 4.
        m_oCpnt.m_u8MaxHitPoints = 4;
        m_oTurtle.m_pCpnt = &m_oCpnt;
        for (int i = 0; i < 3; ++i)
            m_oTurtle.m_apLayerHitBoxes[i] = &m_aoLayers[i];
        for (int i = 0; i < CKHkPyramidalTurtle::SoldierCount; ++i)
            m_oTurtle.m_apSoldierBoxes[i] = &m_aoSoldiers[i];
        // The box pointers must be filled in before this call, which gives the boxes their sizes,
        // kinds and owner. The outer sphere pointer stays null throughout.
        m_oTurtle.SetupVolumes();
        m_oTurtle.Init(0);
        m_oTurtle.Restart();
        // All three fists share one owner, so the strike count is a total over the fists, while
        // the turtle has to tell attackers apart by volume.
        m_oFist.m_pOwner = &m_oStriker;
        m_oOtherFist.m_pOwner = &m_oStriker;
        m_oThirdFist.m_pOwner = &m_oStriker;
    }
    // Delivers a contact list of one pair, the fist first and the layer box second. Pair and link
    // live on the stack, so they are valid only during the call.
    void Contact(CKBoundingSphere& a_rFist, int a_iLayer = 1)
    {
        CSCollisionPair oPair;
        oPair.m_pFirst = &a_rFist;
        oPair.m_pSecond = &m_aoLayers[a_iLayer];
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        m_oTurtle.OnMessage(0x0300, &oLink);
    }
    void Step(float a_fDt)
    {
        // The time has to be in place before the update that uses it.
        m_oTurtle.m_pTime = &m_oTime.Step(a_fDt);
        m_oTurtle.UpdateStep();
    }

    CKPyramidalTurtleCpnt m_oCpnt;
    CKHkPyramidalTurtle m_oTurtle;
    CKAABB m_aoLayers[3];
    CKAABB m_aoSoldiers[CKHkPyramidalTurtle::SoldierCount];
    KTurtleStriker m_oStriker;
    CKBoundingSphere m_oFist, m_oOtherFist, m_oThirdFist;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KPyramidalTurtleTest, TheLayerBoxesTakeTheirPlacesAndKindsAndAMissingSphereIsSkipped)
{
    EXPECT_EQ(3, m_aoLayers[0].m_uKindCode);
    EXPECT_EQ(1.8f, m_aoLayers[1].m_vHalfExtents.x);
    EXPECT_EQ(2, m_aoSoldiers[4].m_uKindCode);
    EXPECT_EQ(&m_oTurtle, m_aoSoldiers[4].m_pOwner);
    EXPECT_EQ(nullptr, m_oTurtle.m_pOuterSphere);
    for (std::uint32_t uWord : {8002u, 5698u, 5634u, 5122u, 2u, 12u})
        EXPECT_TRUE(m_oTurtle.IsKindOf(uWord)) << uWord;
    // The rocket Roman answers to 5378 and refuses 5634; the turtle must do the opposite.
    EXPECT_FALSE(m_oTurtle.IsKindOf(5378u));
}

TEST_F(KPyramidalTurtleTest, LoweredSoldiersShowPoseTwoEvenWhenRaised)
{
    // Bits are soldier indices: 0x003 raises soldiers 0 and 1, 0x006 lowers 1 and 2. Soldier 1 is
    // in both masks and takes pose 2, which leaves soldier 0 as the only one whose box still takes
    // part in pairs.
    m_oTurtle.m_u16RaisedMask = 0x003;
    m_oTurtle.m_u16LoweredMask = 0x006;
    m_oTurtle.UpdateSoldierPoses();
    const std::uint8_t au8Poses[] = {1, 2, 2, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < CKHkPyramidalTurtle::SoldierCount; ++i)
    {
        EXPECT_EQ(au8Poses[i], m_oTurtle.m_au8SoldierPose[i]) << i;
        EXPECT_EQ(i == 0, (m_aoSoldiers[i].m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0) << i;
    }
}

TEST_F(KPyramidalTurtleTest, TwoAttackersAreRememberedForFiftyMillisecondsAndAThirdReplacesTheOlder)
{
    // Steps of 0.03 s: a second contact of the same fist within 0.05 s is
    // the same hit; after more than 0.05 s it is a new one.
    const struct
    {
        CKBoundingSphere* m_pFist;
        float m_fStep;
        int m_iStruck;
    } aCases[] = {{&m_oFist, 0.0f, 1},  {&m_oFist, 0.03f, 1},     {&m_oOtherFist, 0.0f, 2},
                  {&m_oFist, 0.03f, 2}, {&m_oThirdFist, 0.0f, 3}, {&m_oOtherFist, 0.0f, 4},
                  {&m_oFist, 0.03f, 4}, {&m_oFist, 0.06f, 5}};
    // Row 3 (from 0) still counts 2 although 0.06 s have passed since the first contact, so a
    // repeated contact must restart the timer. The third fist then replaces the other fist, whose
    // timer is at 0.03 against 0. That makes the other fist new again in row 5, and row 6 shows
    // that the first fist was kept.
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        // No update runs here, so the timers are advanced by hand, before the contact they apply
        // to.
        for (float& f : m_oTurtle.m_afAttackerTimers)
            f += aCases[i].m_fStep;
        Contact(*aCases[i].m_pFist);
        EXPECT_EQ(aCases[i].m_iStruck, m_oStriker.m_iStruck) << i;
    }
    // Only the layer hit boxes count.
    m_oTurtle.m_afAttackerTimers[0] = m_oTurtle.m_afAttackerTimers[1] = 1.0f;
    // Both timers are now far past 0.05 s, so this fist would count as new. The total stays at 5
    // because the second volume is a soldier's box.
    CSCollisionPair oPair;
    oPair.m_pFirst = &m_oFist;
    oPair.m_pSecond = &m_aoSoldiers[0];
    CSPairContactLink oLink;
    oLink.m_pPair = &oPair;
    m_oTurtle.OnMessage(0x0300, &oLink);
    EXPECT_EQ(5, m_oStriker.m_iStruck);
}

TEST_F(KPyramidalTurtleTest, HitsTakeHitPointsUntilTheFormationIsBeaten)
{
    std::vector<std::int32_t> vBeaten;
    // The callback is a plain function pointer, so its lambda cannot capture; it reaches the local
    // vector through this static pointer. The layer is reset at the end because the vector dies
    // with the test.
    static std::vector<std::int32_t>* s_pBeaten = nullptr;
    s_pBeaten = &vBeaten;
    KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_pBeaten->push_back(a_i); };
    ASSERT_EQ(4, m_oTurtle.m_u8HitPoints);
    for (int i = 0; i < 4; ++i)
    {
        // Ages both remembered attackers by a second, so the same fist lands a new hit each round
        // and the hit points go 3, 2, 1, 0.
        for (float& f : m_oTurtle.m_afAttackerTimers)
            f += 1.0f;
        Contact(m_oFist);
        Step(0.02f);
        EXPECT_EQ(3 - i, m_oTurtle.m_u8HitPoints) << i;
        Step(0.02f);
    }
    EXPECT_EQ(1, m_oTurtle.GetState());
    // One report only, although another step runs after the last hit point is gone.
    EXPECT_EQ(1u, vBeaten.size());
    KGetEnemyGameLayer() = KEnemyGameLayer{};
}

TEST_F(KPyramidalTurtleTest, ALoadOfAnotherKindReadsOnlyTheBase)
{
    // There are no bytes to read, so success with kind 4 shows that nothing was taken from the
    // file.
    KMemBytes oEmpty({});
    EXPECT_EQ(1, m_oTurtle.Load(&oEmpty.m_oFile, 4));
    IKBaseClass* pLife = oGetLegacyFactory()->Create(3, 105);
    ASSERT_NE(nullptr, pLife);
    for (std::uint32_t uWord : {6723u, 6019u, 5955u, 3u, 766u, 1022u, 12u})
        EXPECT_TRUE(pLife->IsKindOf(uWord)) << uWord;
    oGetLegacyFactory()->Destroy(pLife);
}

TEST(KEnemyRecordsTest, TheWritersRecordsHaveThePartsSizesAndReadBack)
{
    oSLegacyBasicEnemyRecord oBasic;
    oBasic.m_oEnemy.m_uHitPoints = 6;
    oBasic.m_oEnemy.m_afPosition = {1.0f, 2.0f, 3.0f};
    oBasic.m_oEnemy.m_uSquadWord = 5;
    oBasic.m_oSeizable.m_auAnims = {7, 8, 9};
    oBasic.m_oSeizable.m_uSlot = 0x12345678;
    oBasic.m_oBodyAttach.m_uBone = 4;
    oBasic.m_fBodyScale = 1.5f;
    // The hook's 16 bytes, the enemy's 58, the seizable 80, the squad 40,
    // the basic enemy's 118 and the leader's 8.
    EXPECT_EQ(16u + 58u + 80u + 40u + 118u, oLegacyBasicEnemyData(oBasic).size());
    EXPECT_EQ(16u + 58u + 80u + 40u + 118u + 8u, oLegacyBasicEnemyData(oBasic, true).size());
    for (bool bLeader : {false, true})
    {
        std::unique_ptr<CKHkBasicEnemy> pEnemy(bLeader ? new CKHkBasicEnemyLeader : new CKHkBasicEnemy);
        const std::vector<std::uint8_t> vBytes = oLegacyBasicEnemyData(oBasic, bLeader);
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, pEnemy->Load(&oBytes.m_oFile, 0)) << bLeader;
        EXPECT_EQ(6, pEnemy->m_u8HitPoints);
        EXPECT_EQ(3.0f, pEnemy->m_v3Position.z);
        EXPECT_EQ(5u, pEnemy->m_uSquadWord);
        EXPECT_EQ(9, pEnemy->m_u8AnimNext);
        // The record holds a non-zero slot word, yet the pointer is expected to be null after the
        // load.
        EXPECT_EQ(nullptr, pEnemy->m_pSlot);
        EXPECT_EQ(nullptr, pEnemy->m_pCpnt);
        EXPECT_EQ(4, pEnemy->m_oBodyAttach.m_u8Bone);
        EXPECT_EQ(1.5f, pEnemy->m_fBodyScale);
        // One missing byte at the end must fail the whole load.
        KMemBytes oShort(std::vector<std::uint8_t>(vBytes.begin(), vBytes.end() - 1));
        EXPECT_EQ(0, pEnemy->Load(&oShort.m_oFile, 0)) << bLeader;
    }
    oSLegacyPyramidalTurtleRecord oTurtle;
    // Entry 26 comes back below as the Z half of soldier 8, the last of the nine.
    oTurtle.m_afSoldierHalves[26] = 0.75f;
    const std::vector<std::uint8_t> vTurtle = oLegacyPyramidalTurtleData(oTurtle);
    EXPECT_EQ(16u + 58u + 40u + 164u + 320u, vTurtle.size());
    CKHkPyramidalTurtle oLoaded;
    KMemBytes oTurtleBytes(vTurtle);
    ASSERT_EQ(1, oLoaded.Load(&oTurtleBytes.m_oFile, 0));
    // Nine set bits: with the record's defaults every soldier starts raised.
    EXPECT_EQ(0x1FF, oLoaded.m_u16RaisedMask);
    EXPECT_EQ(0.75f, oLoaded.m_afSoldierHalfZ[8]);
    oSLegacyEnemyCpntRecord oCpnt;
    oCpnt.m_vPatterns = {{1, 2}, {3, 4}};
    EXPECT_EQ(109u, oLegacyEnemyCpntData(oCpnt).size());
    EXPECT_EQ(109u + 138u + 4u + 65u, oLegacyBasicEnemyCpntData(oCpnt).size());
    EXPECT_EQ(109u + 22u + 12u + 11u, oLegacyTurtleCpntData(oCpnt).size());
}

namespace
{
// A squad whose answer to the broken turtle runs what the case gives.
class KTurtleAnsweringSquad : public KFwHookGroup
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        // Recorded before the answer runs, so the message is kept whatever the answer does to the
        // sender.
        m_vMessages.push_back(a_iMessage);
        if (m_fnAnswer)
            m_fnAnswer();
        return 0;
    }
    std::function<void()> m_fnAnswer;
    std::vector<int> m_vMessages;
};
} // namespace

// Breaking apart tells the squad; when its answer destroyed the turtle (or
// built another in its storage) the state's entry touches nothing of it
// after the answer (no debris is launched from it).
TEST(KRomanTurtleSquadTest, BreakingApartTouchesNothingOfTheTurtleOnceItsSquadsAnswerDestroyedIt)
{
    enum class EDoes
    {
        Nothing,
        DestroysTheTurtle,
        RebuildsTheTurtle,
    };
    for (EDoes eDoes : {EDoes::Nothing, EDoes::DestroysTheTurtle, EDoes::RebuildsTheTurtle})
    {
        // Component and squad are declared before the holder, so they outlive the turtle that
        // points to them.
        CKEnemyCpnt oCpnt;
        KTurtleAnsweringSquad oSquad;
        // Resetting the pointer frees the turtle's storage, while resetting only the optional lets
        // a new turtle be built at the same address.
        auto pHolder = std::make_unique<std::optional<CKHkPyramidalTurtle>>();
        pHolder->emplace();
        CKHkPyramidalTurtle& rTurtle = **pHolder;
        rTurtle.m_pCpnt = &oCpnt;
        rTurtle.Init(0);
        rTurtle.Restart();
        rTurtle.m_pGroup = &oSquad;
        oSquad.m_fnAnswer = [&] {
            if (eDoes == EDoes::DestroysTheTurtle)
                pHolder.reset();
            else if (eDoes == EDoes::RebuildsTheTurtle)
            {
                // The new turtle sits where the old one was, so a late write through the old
                // object would land in it.
                pHolder->reset();
                pHolder->emplace();
            }
        };
        // The answer runs inside this call. In two of the cases the turtle it was made on is gone
        // when it returns, so rTurtle is not used afterwards.
        EXPECT_EQ(1, rTurtle.OnState1(CKStateTable::PhaseEnter, 0)) << int(eDoes);
        EXPECT_EQ((std::vector<int>{IKHkRomanTurtle::MessageMemberBeaten}), oSquad.m_vMessages) << int(eDoes);
        EXPECT_EQ(eDoes == EDoes::DestroysTheTurtle, pHolder == nullptr) << int(eDoes);
        // The holder is null in the destroyed case, so it is tested before the optional inside it.
        if (pHolder && pHolder->has_value())
            (*pHolder)->m_pGroup = nullptr;
    }
}
