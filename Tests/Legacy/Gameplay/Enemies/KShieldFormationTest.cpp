/*
 * Tests three shield formations, a square, a donut and a wedge, from loading their records to
 * breaking apart. The fixture builds one of each around its own nodes, clones and volumes, and
 * puts the heroes, a squad and an event service where the formations look for them. A test sets
 * the squad's order or sends a contact, advances the clock and then reads masks, soldier states,
 * volumes and recorded calls. Recorded calls pile up until they are taken, so tests empty the
 * record before the action they want to watch.
 */
#include "../KMecaTestHelpers.h"
#include "../KTestProjectileKind.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkDonutTurtle.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkSquareTurtle.h"
#include "Legacy/Gameplay/Enemies/CKHkTriangularTurtle.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
// The heroes' group of the tests: a leader standing where it is put.
class KTurtleHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 49; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    bool AcceptsHook(IKHook*) override { return true; }
    const KV3d& GetLeaderPosition() override { return m_vLeader; }
    // Starts at a distance of 100, well outside the approach range of 5 used here, until a test
    // moves it.
    KV3d m_vLeader{100.0f, 0.0f, 0.0f};
};

// A squad group that counts the members reported beaten.
class KTurtleSquad : public KFwGroup
{
public:
    // Compares the low 16 bits of the message alone, so the upper bits may carry something else.
    // The message then goes on to the base class, which keeps the group's normal behaviour.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_iBeaten += (a_iMessage & 0xFFFF) == IKHkEnemy::MessageMemberBeaten;
        return KFwGroup::OnMessage(a_iMessage, a_pParameter);
    }
    int m_iBeaten = 0;
};

// A hero hook that counts the turtles it struck.
class KShieldStriker : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 253; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    // Counts how often a formation told this hook that it was struck; a hit that isn't accepted
    // leaves the number unchanged.
    int OnMessage(int a_iMessage, void*) override
    {
        m_iStruck += a_iMessage == IKHkRomanTurtle::MessageStruckTurtle;
        return 0;
    }
    int m_iStruck = 0;
};

// The event service comes from the factory, so it has to go back through the factory's Destroy and
// not through delete.
struct KEventsDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// Holds a formation together with everything its pointers lead to. Those pointers refer to members
// of the same object, so it must not be copied or moved once it is built; the fixture keeps it on
// the heap.
template <class TTurtle, class TCpnt> struct KFormation
{
    TTurtle m_oTurtle;
    TCpnt m_oCpnt;
    CSGBranch m_oNode;
    CSGLeaf m_oIntact;
    CSGLeaf m_oBroken;
    CAnimatedNode m_aoClones[TTurtle::SoldierCount];
    CKBoundingSphere m_oSphere;
    // One box fewer than there are volumes, as volume 0 is the sphere.
    CKAABB m_aoBoxes[TTurtle::VolumeCount - 1];
    CKSoundDictionaryID m_oSounds;
};

// Formations of each kind on nodes of their own, the heroes' leader, a squad
// and the registry's event service; recording the sound calls and raises.
class KShieldFormationTest : public KMecaTest
{
protected:
    // The order counts: the base class provides the scene, the event service is loaded and
    // registered next, and the formations are built after that. Recording starts last and its list
    // is emptied at once, so that a test doesn't see the calls made while building.
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pScene->m_oManager.SetLevelObject(1, &m_oHeroes);
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        m_pSquare = std::make_unique<KFormation<CKHkSquareTurtle, CKSquareTurtleCpnt>>();
        m_pDonut = std::make_unique<KFormation<CKHkDonutTurtle, CKDonutTurtleCpnt>>();
        m_pWedge = std::make_unique<KFormation<CKHkTriangularTurtle, CKTriangularTurtleCpnt>>();
        Build(*m_pSquare);
        Build(*m_pDonut);
        Build(*m_pWedge);
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
    // Takes things down in the reverse direction: the formations go while the event service is
    // still registered, then the registry lets go of the service before it is destroyed, and the
    // base class comes last.
    void TearDown() override
    {
        KSetCallRecording(false);
        // Removes the callback and the scores that a test may have left in the global layer.
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pSquare.reset();
        m_pDonut.reset();
        m_pWedge.reset();
        oGetLegacyYellowPages()->SetEventService(nullptr);
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    // Connects a formation to its parts and brings it to its starting state. The pointers are set
    // first because Prepare fails without the formation's nodes.
    template <class T> void Build(T& r)
    {
        auto& t = r.m_oTurtle;
        using TTurtle = std::remove_reference_t<decltype(t)>;
        t.m_pNode = &r.m_oNode;
        t.m_pIntactNode = &r.m_oIntact;
        t.m_pBrokenNode = &r.m_oBroken;
        t.m_pCpnt = &r.m_oCpnt;
        t.m_pGroup = &m_oSquad;
        // Eleven sounds, numbered 0 to 10; the highest one the tests listen for is 10.
        r.m_oSounds.Resize(11);
        t.m_pSounds = &r.m_oSounds;
        t.m_apVolumes[0] = &r.m_oSphere;
        // Volume i is box i - 1, because the sphere takes place 0. The same shift appears where a
        // test expects box 30 at place 31.
        for (int i = 1; i < TTurtle::VolumeCount; ++i)
            t.m_apVolumes[i] = &r.m_aoBoxes[i - 1];
        for (int i = 0; i < t.SoldierCount; ++i)
            t.m_apSoldierClones[i] = &r.m_aoClones[i];
        r.m_oCpnt.m_u8MaxHitPoints = 4;
        r.m_oCpnt.m_u16TurtleF = std::uint16_t(t.SoldierCount);
        // The component keeps this float as its bit pattern in an integer field; writing 5
        // directly would give a tiny number instead of the range 5.0.
        r.m_oCpnt.m_uTurtleH = std::bit_cast<std::uint32_t>(5.0f);
        ASSERT_EQ(1, t.Prepare(0));
        t.Restart();
        t.ReadBackNode();
    }
    // Gives the component a new pattern table and switches the formation to the order that plays
    // it. Each step is a pair of its duration in seconds and a mask with one bit per soldier to
    // open; a_fWarning is the time for which soldiers are warned beforehand.
    template <class T> static void Patterns(T& r, std::vector<std::pair<float, std::uint16_t>> a_vSteps, float a_fWarning)
    {
        // Allocates at least one entry, so the table pointer is never null, even for an empty
        // list; the count below stays 0 in that case.
        r.m_oCpnt.m_pPatterns = std::make_unique<CSTurtlePattern[]>(std::max<std::size_t>(1, a_vSteps.size()));
        for (std::size_t i = 0; i < a_vSteps.size(); ++i)
            r.m_oCpnt.m_pPatterns[i] = {std::bit_cast<std::uint32_t>(a_vSteps[i].first), a_vSteps[i].second};
        r.m_oCpnt.m_u32PatternCount = std::uint32_t(a_vSteps.size());
        r.m_oCpnt.m_uTurtleK = std::bit_cast<std::uint32_t>(a_fWarning);
        // 5 is the order under which the patterns run; the other orders are tried one by one in a
        // test of their own.
        r.m_oTurtle.m_uSquadWord = 5;
    }
    // Calls the hook directly, without a life object, so the clock that the life would pass on has
    // to be stored by hand first.
    void Step(IKHkRomanTurtle& a_rTurtle, float a_fDt)
    {
        a_rTurtle.m_pTime = &m_oTime.Step(a_fDt);
        a_rTurtle.UpdateStep();
    }
    // Contact of a fist with a volume of the formation.
    static void Strike(IKHkRomanTurtle& a_rTurtle, IKBoundingVolume& a_rFist, IKBoundingVolume& a_rOurs)
    {
        // Pair and link live on the stack, so the handler can use them during the call but must
        // not keep them.
        CSCollisionPair oPair;
        oPair.m_pFirst = &a_rFist;
        oPair.m_pSecond = &a_rOurs;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        a_rTurtle.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    }
    // A missing volume counts as switched off.
    static bool On(const IKBoundingVolume* a_pVolume)
    {
        return a_pVolume && (a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0;
    }
    // Compares whole texts, so "Sound(1)" doesn't count "Sound(10)" or "StopSound(1)".
    static int Count(const KStrings& a_rCalls, const std::string& a_rCall)
    {
        return int(std::count(a_rCalls.begin(), a_rCalls.end(), a_rCall));
    }

    KTurtleHeroes m_oHeroes;
    KTurtleSquad m_oSquad;
    KMecaTestTime m_oTime;
    std::unique_ptr<CKSrvEvent, KEventsDeleter> m_pEvents;
    std::unique_ptr<KFormation<CKHkSquareTurtle, CKSquareTurtleCpnt>> m_pSquare;
    std::unique_ptr<KFormation<CKHkDonutTurtle, CKDonutTurtleCpnt>> m_pDonut;
    std::unique_ptr<KFormation<CKHkTriangularTurtle, CKTriangularTurtleCpnt>> m_pWedge;
};
} // namespace

// Loads a record whose fields differ from each other and then reads them through the component's
// accessors, which turn the stored bit patterns back into floats.
TEST(KShieldFormationCpntTest, TheTurtleRecordReadsFieldByFieldAndRefusesMoreThanSixteenSoldiers)
{
    oSLegacyEnemyCpntRecord oRecord;
    // Two bits are set, 0x10 and 0x08, and both flag queries below must answer true.
    oRecord.m_uTurtleFlags = 0x18;
    oRecord.m_uProjectileDamage = 3;
    oRecord.m_fApproachRange = 7.5f;
    oRecord.m_uPowerUpBonuses = 4;
    oRecord.m_uBonuses = 2;
    oRecord.m_fBonusSpread = 1.25f;
    oRecord.m_fBonusLift = 6.0f;
    oRecord.m_vPatterns = {{std::bit_cast<std::uint32_t>(2.0f), 0x6}, {std::bit_cast<std::uint32_t>(0.5f), 0x1}};
    oRecord.m_uTurtleSoldiers = 5;
    oRecord.m_fWarningTime = 1.0f;
    oRecord.m_fMorphTime = 0.2f;
    oRecord.m_uPowerUpDamage = 9;
    CKSquareTurtleCpnt oCpnt;
    KMemBytes oBytes(oLegacyTurtleCpntData(oRecord));
    ASSERT_EQ(1, oCpnt.Load(&oBytes.m_oFile, 0));
    EXPECT_TRUE(oCpnt.MovesWhileHit());
    EXPECT_TRUE(oCpnt.HasImmediatePatterns());
    EXPECT_EQ(3, oCpnt.m_u8TurtleB);
    EXPECT_EQ(7.5f, oCpnt.GetApproachRange());
    EXPECT_EQ(4, oCpnt.m_u8TurtleE);
    EXPECT_EQ(2, oCpnt.m_u8TurtleD);
    EXPECT_EQ(1.25f, oCpnt.GetBonusSpread());
    EXPECT_EQ(6.0f, oCpnt.GetBonusLift());
    EXPECT_EQ(2u, oCpnt.m_u32PatternCount);
    EXPECT_EQ(0.5f, oCpnt.GetPattern(1).GetDuration());
    EXPECT_EQ(0x1, oCpnt.GetPattern(1).m_u16Mask);
    // The table has two steps, so index 2 lies just past its end; it answers a step of length zero
    // instead of reading beyond the table.
    EXPECT_EQ(0.0f, oCpnt.GetPattern(2).GetDuration());
    EXPECT_EQ(5, oCpnt.m_u16TurtleF);
    EXPECT_EQ(1.0f, oCpnt.GetWarningTime());
    EXPECT_EQ(0.2f, oCpnt.GetMorphTime());
    EXPECT_EQ(9, oCpnt.m_u8TurtleC);
    // 16 is the largest number of soldiers that loads. 17 is the first one refused, and 0xFFFF the
    // largest the field can hold.
    for (const auto& r : {std::pair<std::uint16_t, int>{16, 1}, {17, 0}, {0xFFFF, 0}})
    {
        oRecord.m_uTurtleSoldiers = r.first;
        KMemBytes oCount(oLegacyTurtleCpntData(oRecord));
        CKDonutTurtleCpnt oOther;
        EXPECT_EQ(r.second, oOther.Load(&oCount.m_oFile, 0)) << r.first;
    }
    // A fresh component's empty table answers one zero step.
    EXPECT_EQ(0, CKTriangularTurtleCpnt{}.GetPattern(0).m_u16Mask);
}

// Makes each component class through the factory by number and checks how many soldiers it has
// room for, then asks for arrays of several classes in a normal and in an impossible size.
TEST(KShieldFormationCpntTest, EachKindAnswersItsSlotsAndTheFactoryMakesAndRefusesArrays)
{
    const struct
    {
        std::uint32_t m_uClassId;
        int m_iSlots;
    } aCases[] = {{28, 4}, {29, 5}, {30, 12}, {31, 9}};
    for (const auto& r : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(6, r.m_uClassId);
        auto* pCpnt = dynamic_cast<CKRomanTurtleCpnt*>(p);
        ASSERT_NE(nullptr, pCpnt) << r.m_uClassId;
        EXPECT_EQ(r.m_iSlots, pCpnt->GetSoldierSlots());
        // The words follow 64 * class + 6 with 6 as the first factory number: 1734 is 27 * 64 + 6,
        // 454 is 7 * 64 + 6 and 390 is 6 * 64 + 6. The four classes share these three.
        EXPECT_TRUE(pCpnt->IsKindOf(1734u) && pCpnt->IsKindOf(454u) && pCpnt->IsKindOf(390u));
        oGetLegacyFactory()->Destroy(p);
    }
    const std::pair<std::uint32_t, std::uint32_t> aClasses[] = {{2, 90}, {2, 110}, {2, 124}, {3, 95},
                                                                {3, 102}, {3, 104}, {6, 29}};
    for (const auto& r : aClasses)
    {
        std::uint32_t uSize = 0;
        IKBaseClass* pArray = oGetLegacyFactory()->CreateArray(r.first, r.second, 3, &uSize);
        ASSERT_NE(nullptr, pArray) << r.second;
        EXPECT_EQ(r.second, std::uint32_t(pArray->GetClassId()));
        oGetLegacyFactory()->DestroyArray(pArray);
        // 0xFFFFFFFF objects need more bytes than the 32-bit size can express. The factory has to
        // answer null, since a size that wrapped round would give a block far too small.
        EXPECT_EQ(nullptr, oGetLegacyFactory()->CreateArray(r.first, r.second, 0xFFFFFFFFu, &uSize)) << r.second;
    }
}

TEST(KShieldFormationRecordsTest, TheFormationRecordsReadFieldByFieldAndAShortOneFails)
{
    oSLegacyShieldFormationRecord oRecord;
    oRecord.m_uRaisedMask = 0x3;
    oRecord.m_uLeaveEvent = 12;
    oRecord.m_vSoldierVolumePositions = {{1.0f, 2.0f, 3.0f}};
    // The y value is the index itself, so reading entry 14 must give 14.0; an error in the stride
    // would show there.
    for (int i = 0; i < 15; ++i)
        oRecord.m_vSoldierVolumeExtents.push_back({0.5f, float(i), 0.25f});
    // The last number is the size of what each kind adds to the common 278 bytes, which makes 818
    // for the donut, 526 for the wedge and 450 for the square.
    const struct
    {
        std::vector<std::uint8_t> m_vBytes;
        std::size_t m_uKindBytes;
        std::unique_ptr<IKHkRomanTurtle> m_pTurtle;
    } aCases[] = {{oLegacyDonutTurtleData(oRecord), 540, std::make_unique<CKHkDonutTurtle>()},
                  {oLegacyTriangularTurtleData(oRecord), 248, std::make_unique<CKHkTriangularTurtle>()},
                  {oLegacySquareTurtleData(oRecord), 172, std::make_unique<CKHkSquareTurtle>()}};
    for (const auto& r : aCases)
    {
        // The hook's 16 bytes, the enemy's 58, the squad's 40, the turtle's
        // 164, the kind's own.
        EXPECT_EQ(16u + 58u + 40u + 164u + r.m_uKindBytes, r.m_vBytes.size());
        KMemBytes oBytes(r.m_vBytes);
        ASSERT_EQ(1, r.m_pTurtle->Load(&oBytes.m_oFile, 0)) << r.m_uKindBytes;
        EXPECT_EQ(0x3, r.m_pTurtle->m_u16RaisedMask);
        EXPECT_EQ(12, r.m_pTurtle->m_u16LeaveEvent);
        // Drops the final byte, so the load gets through nearly the whole record before it fails.
        KMemBytes oShort(std::vector<std::uint8_t>(r.m_vBytes.begin(), r.m_vBytes.end() - 1));
        EXPECT_EQ(0, r.m_pTurtle->Load(&oShort.m_oFile, 0)) << r.m_uKindBytes;
        KMemBytes oOtherKind({});
        // For kind 4 an empty buffer is enough, as nothing is read from it.
        EXPECT_EQ(1, r.m_pTurtle->Load(&oOtherKind.m_oFile, 4));
    }
    CKHkDonutTurtle oDonut;
    KMemBytes oBytes(oLegacyDonutTurtleData(oRecord));
    ASSERT_EQ(1, oDonut.Load(&oBytes.m_oFile, 0));
    EXPECT_EQ(3.0f, oDonut.m_av3SoldierVolumePositions[0].z);
    EXPECT_EQ(14.0f, oDonut.m_av3SoldierVolumeExtents[14].y);
    // Without its formation nodes the formation fails its preparation.
    EXPECT_EQ(0, oDonut.Prepare(0));
}

// Checks where Prepare has put the volumes and what size and kind code it gave them. Shields have
// code 3, walls 1 and the sphere 5.
TEST_F(KShieldFormationTest, TheVolumeLayoutsAreTheKindsTables)
{
    // The positions are fixed numbers and not points on a circle: the donut's straight sides lie
    // at 2.65, its diagonal ones at 1.85 on both axes, where a circle would give 2.65 * 0.7071 =
    // 1.87.
    const struct
    {
        const IKBoundingVolume* m_pVolume;
        std::uint8_t m_uKind;
        KV3d m_vPosition;
        KV3d m_vExtents;
    } aCases[] = {
        {m_pDonut->m_oTurtle.GetShield(0), 3, {0.0f, 0.6f, 2.65f}, {1.6f, 1.0f, 1.125f}},
        {m_pDonut->m_oTurtle.GetShield(3), 3, {-1.85f, 0.6f, -1.85f}, {1.6f, 1.0f, 1.125f}},
        {m_pDonut->m_oTurtle.GetWall(6), 1, {2.65f, 0.6f, 0.0f}, {1.6f, 1.0f, 1.125f}},
        {m_pDonut->m_oTurtle.GetWall(7), 1, {1.85f, 0.6f, 1.85f}, {1.6f, 1.0f, 1.125f}},
        {m_pWedge->m_oTurtle.GetShield(0), 3, {0.0f, 0.8f, -1.35f}, {2.55f, 0.75f, 0.4f}},
        {m_pWedge->m_oTurtle.GetShield(2), 3, {-1.3f, 0.8f, 0.57f}, {2.55f, 0.75f, 0.4f}},
        {m_pWedge->m_oTurtle.GetShield(4), 3, {0.0f, 0.8f, 1.25f}, {0.9f, 0.75f, 0.75f}},
        {m_pWedge->m_oTurtle.GetWall(0), 1, {0.0f, 0.6f, -1.2f}, {2.6f, 1.15f, 0.5f}},
        {m_pWedge->m_oTurtle.GetWall(1), 1, {1.25f, 0.6f, 0.65f}, {2.5f, 1.15f, 0.3f}},
        {m_pSquare->m_oTurtle.GetShield(0), 3, {0.0f, 0.6f, 0.0f}, {2.8f, 0.9f, 2.8f}},
        {m_pSquare->m_oTurtle.GetWall(0), 1, {0.0f, 0.6f, 0.0f}, {2.8f, 0.9f, 2.8f}},
    };
    for (const auto& r : aCases)
    {
        const auto* pBox = static_cast<const CKAABB*>(r.m_pVolume);
        // Works out the row number from the address of the element, which is possible because the
        // loop takes the rows by reference.
        const std::size_t i = std::size_t(&r - aCases);
        EXPECT_EQ(r.m_uKind, pBox->m_uKindCode) << i;
        EXPECT_FLOAT_EQ(r.m_vExtents.x, pBox->m_vHalfExtents.x) << i;
        EXPECT_FLOAT_EQ(r.m_vExtents.z, pBox->m_vHalfExtents.z) << i;
        // The radius is the length of the half extents and so reaches the corners: for the
        // square's 2.8, 0.9, 2.8 it is the root of 16.49, about 4.06. It is also what covers the y
        // extent, which isn't compared by itself.
        EXPECT_FLOAT_EQ(V3dLength(r.m_vExtents), pBox->m_fRadius) << i;
        const GfxMatrix* pMatrix = KMecaNodeMatrix(const_cast<CKAABB*>(pBox));
        ASSERT_NE(nullptr, pMatrix) << i;
        EXPECT_FLOAT_EQ(r.m_vPosition.x, pMatrix->m_vPos.x) << i;
        EXPECT_FLOAT_EQ(r.m_vPosition.y, pMatrix->m_vPos.y) << i;
        EXPECT_FLOAT_EQ(r.m_vPosition.z, pMatrix->m_vPos.z) << i;
    }
    const std::pair<const IKBoundingVolume*, float> aSpheres[] = {{m_pDonut->m_oTurtle.GetSphere(), 6.0f},
                                                                  {m_pWedge->m_oTurtle.GetSphere(), 4.5f},
                                                                  {m_pSquare->m_oTurtle.GetSphere(), 5.5f}};
    // The volumes hang under the formation's node, so they travel with it.
    for (IKBoundingVolume* p : m_pSquare->m_oTurtle.m_apVolumes)
        EXPECT_EQ(&m_pSquare->m_oNode, p->m_pParent);
    for (const auto& r : aSpheres)
    {
        EXPECT_EQ(5, r.first->m_uKindCode);
        EXPECT_EQ(r.second, r.first->m_fRadius);
    }
    // 0x0302 hands out the kind's array, the sphere first, missing volumes
    // in their places.
    m_pDonut->m_oTurtle.m_apVolumes[5] = nullptr;
    // The handler writes the address of the formation's own array into this pointer. No copy is
    // made, so changes to the array show through it.
    IKBoundingVolume** ppVolumes = nullptr;
    m_pDonut->m_oTurtle.OnMessage(IKHkRomanTurtle::MessageVolumes, &ppVolumes);
    ASSERT_EQ(m_pDonut->m_oTurtle.m_apVolumes, ppVolumes);
    EXPECT_EQ(&m_pDonut->m_oSphere, ppVolumes[0]);
    EXPECT_EQ(nullptr, ppVolumes[5]);
    EXPECT_EQ(&m_pDonut->m_aoBoxes[30], ppVolumes[31]);
}

// Compares directions and not angles, so -360 and 0 degrees are the same result and small rounding
// is allowed for.
TEST_F(KShieldFormationTest, SoldiersAreTurnedToTheirSides)
{
    // The at-vector of a clone's frame after it was hung under the node.
    const auto At = [](CAnimatedNode& a_rClone) { return KMecaNodeMatrix(&a_rClone)->m_vAt; };
    // The four donut rows fit -360 + 36 * (n - 1) for soldier n: soldier 3 gets -288, soldier 6
    // gets -180 and soldier 11 gets 0. The square turns its four sides by quarters and the wedge
    // by thirds of a circle.
    const struct
    {
        CAnimatedNode* m_pClone;
        float m_fDegrees;
    } aCases[] = {{&m_pDonut->m_aoClones[1], -360.0f}, {&m_pDonut->m_aoClones[6], -180.0f},
                  {&m_pDonut->m_aoClones[3], -288.0f}, {&m_pDonut->m_aoClones[11], 0.0f},
                  {&m_pSquare->m_aoClones[1], 0.0f},   {&m_pSquare->m_aoClones[2], 180.0f},
                  {&m_pSquare->m_aoClones[3], -90.0f}, {&m_pSquare->m_aoClones[4], 90.0f},
                  {&m_pWedge->m_aoClones[2], -120.0f}, {&m_pWedge->m_aoClones[3], 120.0f}};
    for (const auto& r : aCases)
    {
        const std::size_t i = std::size_t(&r - aCases);
        const GfxVector3 v = At(*r.m_pClone);
        const float fRadians = r.m_fDegrees * 3.14159265f / 180.0f;
        // A turn about +y takes the at-vector (0, 0, 1) to (sin, 0, cos).
        EXPECT_NEAR(std::sin(fRadians), v.x, 1e-4f) << i;
        EXPECT_NEAR(std::cos(fRadians), v.z, 1e-4f) << i;
    }
    EXPECT_EQ(&m_pSquare->m_oNode, m_pSquare->m_aoClones[2].m_pParent);
    // Soldier 0 of the square isn't hung under the node, unlike the four at its sides.
    EXPECT_EQ(nullptr, m_pSquare->m_aoClones[0].m_pParent);
}

TEST_F(KShieldFormationTest, ATimedPatternWarnsItsSoldiersForTheWarningTimeThenOpensThem)
{
    // One step of 0.5 s opening soldiers 1 and 2, a warning of 0.25 s;
    // frames of 1/16 s.
    auto& r = *m_pSquare;
    auto& t = r.m_oTurtle;
    Patterns(r, {{0.5f, 0x6}}, 0.25f);
    // Five frames warn and four are open. The warning starts in frame 0, its loop is marked as
    // playing from frame 1 on, and after four more frames of 1/16 s, which make 0.25 s, the
    // soldiers open in frame 5. Opening clears the warned mask in the same frame.
    const struct
    {
        std::uint16_t m_uOpen;
        std::uint16_t m_uWarned;
        bool m_bWarningLoop;
    } aFrames[] = {
        {0x0, 0x6, false}, {0x0, 0x6, true},  {0x0, 0x6, true},  {0x0, 0x6, true}, {0x0, 0x6, true},
        {0x6, 0x0, false}, {0x6, 0x0, false}, {0x6, 0x0, false}, {0x6, 0x0, false},
    };
    KStrings vCalls;
    for (const auto& f : aFrames)
    {
        const std::size_t i = std::size_t(&f - aFrames);
        Step(t, 0.0625f);
        EXPECT_EQ(f.m_uOpen, t.m_u16RaisedMask) << i;
        EXPECT_EQ(f.m_uWarned, t.m_u16LoweredMask) << i;
        EXPECT_EQ(f.m_bWarningLoop, (t.m_u8FormationFlags & IKHkRomanTurtle::RequestWarningPlaying) != 0) << i;
        const KStrings v = KTakeSoundCalls();
        // Taking the calls empties the record, so they are gathered over the frames and counted
        // once the whole step has been played.
        vCalls.insert(vCalls.end(), v.begin(), v.end());
    }
    // One start and one stop of the warning loop, and a single opening sound although two soldiers
    // open.
    EXPECT_EQ(1, Count(vCalls, "Loop(4)"));
    EXPECT_EQ(1, Count(vCalls, "StopSound(4)"));
    EXPECT_EQ(1, Count(vCalls, "Sound(1)"));
    // Warned and closed soldiers show states 2 and 0; the open ones 1 with
    // their volume on.
    EXPECT_EQ(1, t.m_au8SoldierStates[1]);
    // The volume of an open soldier takes part in collisions and that of a closed one doesn't, so
    // the opened places are the ones that can be touched.
    EXPECT_TRUE(On(t.GetSoldierVolume(2)));
    EXPECT_FALSE(On(t.GetSoldierVolume(0)));
    // The next step opens them again: no warning, one open sound more.
    for (int i = 0; i < 9; ++i)
        Step(t, 0.0625f);
    const KStrings v = KTakeSoundCalls();
    EXPECT_EQ(0, Count(v, "Loop(4)"));
    EXPECT_EQ(1, Count(v, "Sound(1)"));
    EXPECT_EQ(0x6, t.m_u16RaisedMask);
}

TEST_F(KShieldFormationTest, ImmediatePatternsPlayNoWarningAndTheRingTakesTheStepAtOnce)
{
    // Soldiers 0, 3 and 11 in the step; immediate patterns.
    auto& r = *m_pDonut;
    auto& t = r.m_oTurtle;
    // 0x809 is 2048 + 8 + 1, the bits 11, 3 and 0. Bit 3 belongs to the ring, which takes the step
    // without waiting; the other two go through a warning first.
    Patterns(r, {{0.5f, 0x809}}, 0.25f);
    r.m_oCpnt.m_u8TurtleA = CKRomanTurtleCpnt::FlagImmediate;
    Step(t, 0.0625f);
    // The ring soldier opened at once; soldiers 0 and 11 are warned by the
    // pattern controller.
    EXPECT_EQ(1, t.m_au8SoldierStates[3]);
    EXPECT_EQ(2, t.m_au8SoldierStates[0]);
    EXPECT_EQ(2, t.m_au8SoldierStates[11]);
    // Soldier 3 is the only one open in this frame, yet the volume switched on is number 6: a
    // soldier's number is not the number of its volume.
    EXPECT_TRUE(On(t.GetSoldierVolume(6)));
    // Six further frames bring the time to 7/16 s. That is past the warning of 0.25 s and still
    // within the step of 0.5 s, so the soldiers are found open.
    for (int i = 0; i < 6; ++i)
        Step(t, 0.0625f);
    EXPECT_EQ(1, t.m_au8SoldierStates[0]);
    EXPECT_EQ(1, t.m_au8SoldierStates[11]);
    EXPECT_TRUE(On(t.GetSoldierVolume(0)) && On(t.GetSoldierVolume(3)) && On(t.GetSoldierVolume(14)));
    const KStrings v = KTakeSoundCalls();
    // Neither the warning loop nor the opening sound is heard with immediate patterns, though
    // soldiers 0 and 11 did go through the warned state.
    EXPECT_EQ(0, Count(v, "Loop(4)"));
    EXPECT_EQ(0, Count(v, "Sound(1)"));
    // A wedge with immediate patterns still warns through the controller.
    auto& w = *m_pWedge;
    Patterns(w, {{0.5f, 0x4}}, 0.25f);
    w.m_oCpnt.m_u8TurtleA = CKRomanTurtleCpnt::FlagImmediate;
    Step(w.m_oTurtle, 0.0625f);
    EXPECT_EQ(2, w.m_oTurtle.m_au8SoldierStates[2]);
}

TEST_F(KShieldFormationTest, ShieldOrdersCloseOpenOrKeepTheSoldiers)
{
    auto& t = m_pWedge->m_oTurtle;
    // Order 0 and order 1 close everybody, and 1 also sets a flag. Order 3 opens the wedge's four
    // soldiers, 0xF. Orders 2, 4 and 6 leave both masks as they are. The row for order 2 follows
    // the one for 1 and expects the flag to be gone again, so it isn't kept from one call to the
    // next.
    const struct
    {
        std::uint32_t m_uOrder;
        std::uint16_t m_uOpenBefore;
        std::uint16_t m_uOpenAfter;
        std::uint16_t m_uWarnedAfter;
        bool m_bClosedOrderBit;
    } aCases[] = {{0, 0xF, 0x0, 0x0, false}, {1, 0xF, 0x0, 0x0, true}, {2, 0x5, 0x5, 0x2, false},
                  {3, 0x1, 0xF, 0x0, false}, {4, 0x3, 0x3, 0x2, false}, {6, 0x3, 0x3, 0x2, false}};
    for (const auto& r : aCases)
    {
        t.m_uSquadWord = r.m_uOrder;
        t.m_u16RaisedMask = r.m_uOpenBefore;
        // Set again for each row, since orders 0, 1 and 3 clear the warned mask.
        t.m_u16LoweredMask = 0x2;
        t.RunShieldPattern();
        EXPECT_EQ(r.m_uOpenAfter, t.m_u16RaisedMask) << r.m_uOrder;
        EXPECT_EQ(r.m_uWarnedAfter, t.m_u16LoweredMask) << r.m_uOrder;
        EXPECT_EQ(r.m_bClosedOrderBit, (t.m_u8FormationFlags & IKHkRomanTurtle::RequestClosedOrder) != 0)
            << r.m_uOrder;
    }
    // Opening soldier 2 of the wedge turns on its seventh soldier volume,
    // soldier 3 the sixth; a soldier warned after being open loses its
    // volume at once.
    t.m_u16RaisedMask = 0x4;
    t.m_u16LoweredMask = 0;
    // Takes the two masks over into soldier states and volumes; setting a mask alone switches
    // nothing.
    t.UpdateSoldierPoses();
    EXPECT_TRUE(On(t.GetSoldierVolume(6)));
    EXPECT_FALSE(On(t.GetSoldierVolume(5)));
    t.m_u16RaisedMask = 0x8;
    t.UpdateSoldierPoses();
    EXPECT_TRUE(On(t.GetSoldierVolume(5)));
    EXPECT_FALSE(On(t.GetSoldierVolume(6)));
    // Soldier 3 is still marked as open at this point, so both masks name it and the warning wins.
    t.m_u16LoweredMask = 0x8;
    t.UpdateSoldierPoses();
    EXPECT_FALSE(On(t.GetSoldierVolume(5)));
    // A closed square keeps only its sphere, shield and wall on.
    auto& s = m_pSquare->m_oTurtle;
    s.m_uSquadWord = 0;
    Step(s, 0.1f);
    // The first three places are the sphere, the shield and the wall; from FirstSoldierVolume on
    // everything must be off.
    for (int i = 0; i < CKHkSquareTurtle::VolumeCount; ++i)
        EXPECT_EQ(i < CKHkSquareTurtle::FirstSoldierVolume, On(s.m_apVolumes[i])) << i;
}

// Follows one formation from 4 hit points to its end. It checks which contacts count as hits, what
// changes at half strength, and that the defeat is reported a single time.
TEST_F(KShieldFormationTest, HitsTakeHitPointsShowTheDamagedLookAndBreakTheFormation)
{
    std::vector<std::int32_t> vBeaten;
    // A lambda has to be without captures to serve as a plain function pointer, so it reaches the
    // local list through a static pointer, set anew at each run.
    static std::vector<std::int32_t>* s_pBeaten = nullptr;
    s_pBeaten = &vBeaten;
    KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_pBeaten->push_back(a_i); };
    KGetEnemyGameLayer().m_u8ScoreActive = 1;
    auto& r = *m_pSquare;
    auto& t = r.m_oTurtle;
    t.m_iEnemyIndex = 7;
    r.m_oCpnt.m_u8Reward = 5;
    KShieldStriker oStriker;
    CKBoundingSphere oFist, oOtherFist;
    // Both fists have the same owner. A hit from the second one is still accepted while the first
    // one is held back, so attackers are told apart by their volume and not by their owner.
    oFist.m_pOwner = oOtherFist.m_pOwner = &oStriker;
    IKBoundingVolume& rShield = *t.GetShield(0);
    // The first hit: 4 -> 3, the hit sound, state 2.
    Strike(t, oFist, rShield);
    EXPECT_EQ(1, oStriker.m_iStruck);
    Step(t, 0.02f);
    EXPECT_EQ(2, t.GetState());
    EXPECT_EQ(3, t.m_u8HitPoints);
    EXPECT_EQ(1, Count(KTakeSoundCalls(), "Sound(2)"));
    // At 3 of 4 points the intact look stays; it changes at 2, which is half.
    EXPECT_FALSE(r.m_oIntact.m_uFlags & CSGLeaf::FlagHidden);
    // The same fist within 0.05 s is the same hit; another one while hit
    // hits again: 3 -> 2, exactly half the initial points, the damaged look.
    Strike(t, oFist, rShield);
    Step(t, 0.02f);
    EXPECT_EQ(3, t.m_u8HitPoints);
    Strike(t, oOtherFist, rShield);
    Step(t, 0.02f);
    EXPECT_EQ(2, t.m_u8HitPoints);
    EXPECT_EQ(1, Count(KTakeSoundCalls(), "Sound(2)"));
    EXPECT_TRUE(r.m_oIntact.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(r.m_oBroken.m_uFlags & CSGLeaf::FlagHidden);
    // A hit on a wall does nothing.
    t.m_afAttackerTimers[0] = t.m_afAttackerTimers[1] = 1.0f;
    Strike(t, oFist, *t.GetWall(0));
    // The striker was told of two hits. The repeated contact of the first fist and the one on the
    // wall sent it nothing.
    EXPECT_EQ(2, oStriker.m_iStruck);
    // Two more hits break it: the defeat told once, the score, the squad.
    for (CKBoundingSphere* p : {&oFist, &oOtherFist})
    {
        // Puts both attackers' timers past the 0.05 s within which a contact counts as the same
        // hit, so that the next strike is accepted.
        t.m_afAttackerTimers[0] = t.m_afAttackerTimers[1] = 1.0f;
        Strike(t, *p, rShield);
        Step(t, 0.02f);
    }
    EXPECT_EQ(0, t.m_u8HitPoints);
    // The last hit has brought the points to 0; the formation is found in state 1 after this
    // further update.
    Step(t, 0.02f);
    EXPECT_EQ(1, t.GetState());
    EXPECT_EQ(std::vector<std::int32_t>{7}, vBeaten);
    // The component's reward of 5 goes to both totals, each in full.
    EXPECT_EQ(5, KGetEnemyGameLayer().m_ai32ScoreTotal[0]);
    EXPECT_EQ(5, KGetEnemyGameLayer().m_ai32ScoreTotal[1]);
    EXPECT_EQ(1, m_oSquad.m_iBeaten);
    EXPECT_TRUE(r.m_oBroken.m_uFlags & CSGLeaf::FlagHidden);
    // The shield's volume is off after the defeat, so it can't be struck again.
    EXPECT_FALSE(On(t.GetShield(0)));
    Step(t, 0.02f);
    EXPECT_EQ(1u, t.m_u32Flags & 1u);
    // With initial hit points 1 the first hit breaks the formation.
    auto& w = m_pWedge->m_oTurtle;
    m_pWedge->m_oCpnt.m_u8MaxHitPoints = 1;
    // Restart reads the maximum from the component, so the change to 1 has to come before it.
    w.Restart();
    Strike(w, oFist, *w.GetShield(1));
    Step(w, 0.02f);
    Step(w, 0.02f);
    EXPECT_EQ(1, w.GetState());
    EXPECT_EQ(2u, vBeaten.size());
}

// Breaks the square with each combination of two debris objects and counts what is launched: 3
// from the first, 6 from the second, 9 with both, and none when both are missing.
TEST_F(KShieldFormationTest, BreakingLaunchesDebrisAndHidesOnlyTheKindsSoldiers)
{
    const struct
    {
        bool m_bA;
        bool m_bB;
        std::uint32_t m_uLaunches;
    } aCases[] = {{true, false, 3}, {false, true, 6}, {true, true, 9}, {false, false, 0}};
    for (const auto& c : aCases)
    {
        auto& r = *m_pSquare;
        auto& t = r.m_oTurtle;
        KTestProjectileKind oA, oB;
        t.m_apDebris[0] = c.m_bA ? &oA : nullptr;
        t.m_apDebris[1] = c.m_bB ? &oB : nullptr;
        // A component naming more soldiers than the kind has: the kind's
        // five are hidden, nothing past them is touched.
        r.m_oCpnt.m_u16TurtleF = 16;
        // Brings the formation back after the break of the round before, with the larger soldier
        // number in force.
        t.Restart();
        // Throws away earlier sound calls, so that the counts below belong to the break.
        KTakeSoundCalls();
        t.OnMessage(IKHkRomanTurtle::MessageBreak, nullptr);
        Step(t, 0.02f);
        EXPECT_EQ(1, t.GetState());
        EXPECT_EQ(c.m_uLaunches, oA.m_uLaunches + oB.m_uLaunches);
        if (c.m_bA)
        {
            EXPECT_EQ(15.0f, oA.m_fLastSpeed);
            // The direction handed to the debris has length 1, so the speed of 15 is the real
            // launch speed.
            EXPECT_NEAR(1.0f, V3dLength(oA.m_vLastDirection), 1e-5f);
        }
        for (const CAnimatedNode& rClone : r.m_aoClones)
            EXPECT_TRUE(rClone.m_uFlags & CSGLeaf::FlagHidden);
        const KStrings v = KTakeSoundCalls();
        for (const char* p : {"Sound(3)", "Sound(8)", "Sound(9)", "Sound(10)"})
            EXPECT_EQ(1, Count(v, p)) << p;
        // The debris objects end with this round of the loop while the formation lives on, so its
        // pointers to them are cleared.
        t.m_apDebris[0] = t.m_apDebris[1] = nullptr;
    }
    // A sound list of four entries plays only the break sound it has.
    auto& w = *m_pWedge;
    w.m_oSounds.Resize(4);
    w.m_oTurtle.OnMessage(IKHkRomanTurtle::MessageBreak, nullptr);
    Step(w.m_oTurtle, 0.02f);
    // Four entries are the numbers 0 to 3. Sound 3 is the last of them, and 8, 9 and 10 lie past
    // the end and are skipped.
    EXPECT_EQ(KStrings{"Sound(3)"}, KTakeSoundCalls());
}

TEST_F(KShieldFormationTest, TheApproachAndLeaveEventsAreRaisedAtTheRange)
{
    auto& t = m_pSquare->m_oTurtle;
    // Two different numbers, so that the recorded call tells which of the events was raised.
    t.m_u16ApproachEvent = 40;
    t.m_u16LeaveEvent = 41;
    // The range is 5: exactly at it counts as inside.
    const struct
    {
        float m_fX;
        const char* m_pRaised;
    } aCases[] = {{5.0f, "Service5.Raise(40)"}, {4.0f, nullptr}, {5.01f, "Service5.Raise(41)"}, {9.0f, nullptr},
                  {0.0f, "Service5.Raise(40)"}};
    // An event is raised when the leader crosses the range and not while it stays on one side: 5.0
    // enters and raises 40, 4.0 is still inside, 5.01 leaves and raises 41, 9.0 is still outside,
    // and 0.0 enters again.
    for (const auto& r : aCases)
    {
        m_oHeroes.m_vLeader = {r.m_fX, 0.0f, 0.0f};
        KTakeRecordedCalls();
        t.CheckApproach();
        const KStrings v = KTakeRecordedCalls();
        EXPECT_EQ(r.m_pRaised ? KStrings{r.m_pRaised} : KStrings{}, v) << r.m_fX;
    }
}

TEST_F(KShieldFormationTest, TheMarchAnimationFollowsTheLocomotionMode)
{
    auto& r = *m_pSquare;
    auto& t = r.m_oTurtle;
    // In mode 1 the speed decides: at 0.5 there is no march, at 1.0 there is. Modes 2 and 5 run
    // backwards, with the same animation numbers, 2 and 3, as the forward modes 1 and 6. Mode 9
    // stays without a march at either speed.
    const struct
    {
        std::uint32_t m_uMode;
        float m_fSpeed;
        std::uint8_t m_uAnimation;
        bool m_bMarch;
        bool m_bBackwards;
    } aCases[] = {{0, 3.0f, 0, false, false}, {1, 0.5f, 1, false, false}, {1, 1.0f, 2, true, false},
                  {2, 2.0f, 2, true, true},   {3, 2.0f, 4, true, false},  {4, 2.0f, 1, true, false},
                  {5, 2.0f, 3, true, true},   {6, 2.0f, 3, true, false},  {9, 0.2f, 1, false, false},
                  {9, 2.0f, 1, false, false}};
    for (const auto& c : aCases)
    {
        const std::size_t i = std::size_t(&c - aCases);
        r.m_oCpnt.m_oMove.m_u32Mode = c.m_uMode;
        t.SetVelocity({c.m_fSpeed, 0.0f, 0.0f});
        // Flags are cleared for each row, or a march or reverse flag from the row before could
        // pass for a result of this one.
        t.m_u8FormationFlags = 0;
        t.m_uEnemyFlags = 0;
        // Calls the state's handler directly, so no switch of state and no other part of the
        // update gets in the way.
        t.OnState0(CKStateTable::PhaseUpdate, 0);
        EXPECT_EQ(c.m_uAnimation, t.m_u8WantedAnim) << i;
        EXPECT_EQ(c.m_bMarch, (t.m_u8FormationFlags & IKHkRomanTurtle::RequestMarchStep) != 0) << i;
        EXPECT_EQ(c.m_bBackwards, (t.m_uEnemyFlags & IKHkRomanTurtle::FlagReverse) != 0) << i;
    }
}

// Checks that the life object adds no behaviour of its own to stop, freeze and update, but passes
// them on to the hook it points to.
TEST_F(KShieldFormationTest, TheTurtleLivesHandTheirWorkToTheHook)
{
    auto& t = m_pSquare->m_oTurtle;
    CKHkSquareTurtleLife oLife;
    oLife.m_pHook = &t;
    t.m_i8PathSlot = 3;
    oLife.Stop();
    // Stopping gives the path slot up: the 3 set above becomes -1.
    EXPECT_EQ(-1, t.m_i8PathSlot);
    KTakeSoundCalls();
    oLife.OnFreeze();
    const KStrings v = KTakeSoundCalls();
    // Freezing stops each of the 11 sounds of the list, whether or not it was playing.
    EXPECT_EQ(11u, v.size());
    EXPECT_EQ(1, Count(v, "StopSound(10)"));
    // The update runs the step only once the hook has its component.
    t.m_pCpnt = nullptr;
    // A zero as a marker: the update without a component must leave it, and the one with a
    // component must replace it by the step's 0.1 s.
    t.m_fFrameTime = 0.0f;
    oLife.Update(&m_oTime.Step(0.1f));
    EXPECT_EQ(0.0f, t.m_fFrameTime);
    t.m_pCpnt = &m_pSquare->m_oCpnt;
    oLife.Update(&m_oTime.Step(0.1f));
    EXPECT_FLOAT_EQ(0.1f, t.m_fFrameTime);
    // The same scheme with 3 as the first factory number: 6531 is 102 * 64 + 3, and class 102 is
    // among those made as arrays above.
    for (std::uint32_t uWord : {6531u, 6019u, 5955u, 3u})
        EXPECT_TRUE(oLife.IsKindOf(uWord)) << uWord;
}
