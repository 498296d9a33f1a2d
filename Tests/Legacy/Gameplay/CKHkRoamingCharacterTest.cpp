/*
 * Checks two characters that roam on their own: CKHkAnimatedCharacter, which walks to random
 * targets in a zone, and CKHkMovableCharacter, which changes its heading at random and may stop.
 * Each is loaded from records, started by a sector message or by BeginRoaming, and advanced one
 * frame at a time through its update method. Random choices are checked through the shared
 * generator: Draws seeds it and notes the values to come, the update uses some, and DrawsTaken
 * works out how many. The seed therefore has to be set after loading and starting, right before
 * the update being measured.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Gameplay/Characters/CKHkAnimatedCharacter.h"
#include "Legacy/Gameplay/Characters/CKHkMovableCharacter.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cmath>
#include "Kernel/Math/oRandom.h"

namespace
{
constexpr std::uint32_t AnimatedRef = oLegacyRef(2, 97);
constexpr std::uint32_t MovableRef = oLegacyRef(2, 208);
constexpr std::uint32_t RoamLeafRef = oLegacyRef(11, 8);
constexpr std::uint32_t RoamVolumeRef = oLegacyRef(11, 14);

// The C generator's next draws after a seed.
std::vector<int> Draws(unsigned a_uSeed, int a_iCount)
{
    oSRand(a_uSeed);
    std::vector<int> v;
    for (int i = 0; i < a_iCount; ++i)
        v.push_back(oRand());
    // Seeding again puts the generator back at the start, so the code that runs next draws the
    // very values returned here. With a count of 0 the function just sets the seed.
    oSRand(a_uSeed);
    return v;
}

// How many draws were taken since the seed: the position of the next draw
// in the seed's sequence.
int DrawsTaken(unsigned a_uSeed)
{
    // Takes one draw itself and looks it up in the replayed sequence: after 27 draws it gets the
    // value at index 27. The first match is returned, so the value must not occur earlier in the
    // sequence. The result is -1 if it is not among the first 200, and the generator is left back
    // at the seed.
    const int iNext = oRand();
    const std::vector<int> v = Draws(a_uSeed, 200);
    for (int i = 0; i < int(v.size()); ++i)
        if (v[std::size_t(i)] == iNext)
            return i;
    return -1;
}

class CKHkRoamingCharacterTest : public KCharacterTest
{
protected:
    static oSLegacyAnimatedCharacterRecord Animated(std::uint32_t a_uFlags)
    {
        oSLegacyAnimatedCharacterRecord o;
        o.m_oHook = {oLegacyNoRef, a_uFlags, oLegacyNoRef, RoamLeafRef};
        // Three axes of three values, then the position (2, 0, 3). With these axes the character
        // starts out facing +z.
        o.m_afPlacement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2.0f, 0.0f, 3.0f};
        o.m_uCollision = RoamVolumeRef;
        // The zone runs from -4 to 4 in x and z and is flat in y.
        o.m_afZoneCentre = {0.0f, 0.0f, 0.0f};
        o.m_afZoneHalfSize = {4.0f, 0.0f, 4.0f};
        o.m_fTurnRate = 2.0f;
        o.m_fSpeed = 1.0f;
        o.m_fArriveTolerance = 0.5f;
        o.m_uSector = 2;
        return o;
    }
    // Loads the character together with the leaf and the sphere its record refers to; without them
    // the hook's node and m_pCollision would have nothing to point at. Gives null when the load
    // does not return 1.
    CKHkAnimatedCharacter* LoadAnimated(const oSLegacyAnimatedCharacterRecord& a_rRecord)
    {
        oSLegacyVolumeRecord oVolume;
        oVolume.m_fRadius = 1.0f;
        const std::vector<oSLegacyClassRecords> v = {
            {2, 97, 1, 1, 0, {oLegacyAnimatedCharacterData(a_rRecord)}},
            {11, 8, 1, 2, 0, {Leaf()}},
            {11, 14, 1, 1, 0, {oLegacySphereData(oVolume)}},
        };
        return KFrameworkTest::Load(v) == 1 ? At<CKHkAnimatedCharacter>(AnimatedRef) : nullptr;
    }
    // The leaf made with 1 stands at x = 1, which lets a test tell the node's own position from
    // the home in the record.
    CKHkMovableCharacter* LoadMovable(const oSLegacyMovableCharacterRecord& a_rRecord)
    {
        const std::vector<oSLegacyClassRecords> v = {
            {2, 208, 1, 1, 0, {oLegacyMovableCharacterData(a_rRecord)}},
            {11, 8, 1, 2, 0, {Leaf(1.0f)}},
        };
        return KFrameworkTest::Load(v) == 1 ? At<CKHkMovableCharacter>(MovableRef) : nullptr;
    }
    // Returned by reference, so a test can also move the node, as the waking test does.
    static GfxMatrix& Model(IKHook* a_pHook) { return a_pHook->m_pNode->GetFrame()->m_oModel; }
    // The messages carry the sector number in the pointer value itself.
    static void* Sector(std::uintptr_t a_u) { return reinterpret_cast<void*>(a_u); }
};
} // namespace

TEST_F(CKHkRoamingCharacterTest, AnAnimatedCharacterReadsItsRecordAndRefusesACutOne)
{
    CKHkAnimatedCharacter* pCharacter = LoadAnimated(Animated(0x6));
    ASSERT_NE(nullptr, pCharacter);
    EXPECT_EQ(At<IKBoundingVolume>(RoamVolumeRef), pCharacter->m_pCollision);
    EXPECT_EQ(2.0f, pCharacter->m_oPlacement.m_vPos.x);
    EXPECT_EQ(3.0f, pCharacter->m_oPlacement.m_vPos.z);
    EXPECT_EQ(3u, pCharacter->m_oPlacement.m_uFlags);
    EXPECT_EQ(4.0f, pCharacter->m_v3ZoneHalfSize.z);
    // This 2 is the record's turn rate; its speed is 1.
    EXPECT_EQ(2.0f, pCharacter->m_oSteering.m_fSpeed);
    EXPECT_EQ(0.5f, pCharacter->m_fArriveTolerance);
    EXPECT_EQ(2, pCharacter->m_u8Sector);
    EXPECT_EQ(0, pCharacter->m_oShadow.m_uRegistered);
    // One missing byte at the end is enough to make Load return 0.
    std::vector<std::uint8_t> vCut = oLegacyAnimatedCharacterData(Animated(0));
    vCut.pop_back();
    IKBaseClass* pFresh = oGetLegacyFactory()->Create(2, 97);
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, dynamic_cast<IKSerializable*>(pFresh)->Load(&oCut.m_oFile, KSaveLevel));
    oGetLegacyFactory()->Destroy(pFresh);
}

TEST_F(CKHkRoamingCharacterTest, AnAnimatedCharacterWakesAndSleepsWithItsOwnSectorOnly)
{
    CKHkAnimatedCharacter* pCharacter = LoadAnimated(Animated(0x4));
    ASSERT_NE(nullptr, pCharacter);
    CKHkAnimatedCharacterLife oLife;
    oLife.m_pHook = pCharacter;
    // Set by hand so that Start has an awake character to put to sleep.
    pCharacter->m_u32Flags |= CKHkAnimatedCharacter::FlagAwake;
    oLife.Start();
    EXPECT_FALSE(pCharacter->IsAwake());
    // Asleep, frames change nothing.
    Model(pCharacter).m_vPos = {7.0f, 0.0f, 7.0f};
    // The node stands at 7 and the placement at 2, so a frame that wrote the placement back would
    // show.
    oLife.Update(&m_oTime);
    EXPECT_EQ(7.0f, Model(pCharacter).m_vPos.x);
    struct SMessage
    {
        int m_iMessage;
        std::uintptr_t m_uSector;
        int m_iAnswer;
        bool m_bAwake;
    };
    // Sent in order to one character of sector 2. Message 0x1202 wakes it and 0x1203 puts it to
    // sleep, while 0x1204 is answered with 1 and leaves it asleep. Sectors 1 and 3 are ignored,
    // but 0x102 wakes it, because its low byte is 2.
    const SMessage aMessages[] = {
        {0x1202, 1, 0, false}, {0x1202, 0x102, 0, true}, {0x1203, 3, 0, true}, {0x1203, 2, 0, false}, {0x1204, 2, 1, false}};
    for (const SMessage& r : aMessages)
    {
        EXPECT_EQ(r.m_iAnswer, pCharacter->OnMessage(r.m_iMessage, Sector(r.m_uSector))) << std::hex << r.m_iMessage;
        EXPECT_EQ(r.m_bAwake, pCharacter->IsAwake()) << std::hex << r.m_iMessage << " " << r.m_uSector;
    }
    // Waking put the placement back on the node and took the steering from it.
    EXPECT_EQ(2.0f, Model(pCharacter).m_vPos.x);
    EXPECT_EQ(2.0f, pCharacter->m_v3Position.x);
    // The placement's third axis is (0, 0, 1), hence the 1.
    EXPECT_EQ(1.0f, pCharacter->m_oSteering.m_vCurrent.z);
    // A frozen life keeps the character from waking up.
    oLife.m_u32Flags = IKLife::FlagFrozen;
    pCharacter->m_pLife = &oLife;
    Model(pCharacter).m_vPos = {7.0f, 0.0f, 7.0f};
    // The same message put x back to 2 above; with the frozen life x stays at 7.
    pCharacter->OnMessage(0x1202, Sector(2));
    EXPECT_EQ(7.0f, Model(pCharacter).m_vPos.x);
    // The life is local to this test and the character outlives it, so the pointer is cleared
    // before the life goes.
    pCharacter->m_pLife = nullptr;
}

TEST_F(CKHkRoamingCharacterTest, AWandererDrawsItsTargetsZThenYThenXAndKeepsTheFirstAfterNineRefusals)
{
    // Each candidate target costs three draws, one for each axis: nine candidates take 27 draws
    // and a single one takes 3.
    struct SCase
    {
        float m_fMinTurnDot;
        int m_iDraws;
    };
    // No direction's dot product exceeds 2: nine candidates, the first kept.
    // Every one passes -2: one candidate.
    const SCase aCases[] = {{2.0f, 27}, {-2.0f, 3}};
    for (const SCase& r : aCases)
    {
        oSLegacyAnimatedCharacterRecord oRecord = Animated(0x4);
        oRecord.m_fMinTurnDot = r.m_fMinTurnDot;
        CKHkAnimatedCharacter* pCharacter = LoadAnimated(oRecord);
        ASSERT_NE(nullptr, pCharacter);
        // The character has to be awake, since an update leaves a sleeping one as it is.
        pCharacter->OnMessage(0x1202, Sector(2));
        // The target is where it stands: reached on the first frame.
        const unsigned uSeed = 77;
        // Draws also sets the seed again, so the update's first draw is vDraws[0]. Nothing that
        // draws may come between this line and the update.
        const std::vector<int> vDraws = Draws(uSeed, 3);
        pCharacter->UpdateCharacter(&m_oTime);
        EXPECT_EQ(r.m_iDraws, DrawsTaken(uSeed)) << r.m_fMinTurnDot;
        // A draw of 0 gives 4 and one of 32767 gives 4 * (1 - 2) = -4, the two edges of the zone.
        // Both cases keep their first candidate, so the first three draws decide the target either
        // way.
        EXPECT_FLOAT_EQ(4.0f * (1.0f - float(vDraws[0]) / 16383.5f), pCharacter->m_v3Target.z) << r.m_fMinTurnDot;
        // The draw for y is taken even though the half size of 0 cancels it, which is why x uses
        // index 2.
        EXPECT_FLOAT_EQ(0.0f, pCharacter->m_v3Target.y);
        EXPECT_FLOAT_EQ(4.0f * (1.0f - float(vDraws[2]) / 16383.5f), pCharacter->m_v3Target.x) << r.m_fMinTurnDot;
        // It walked one step along +z (speed 1, no pull off its target at
        // the start) and faces its current direction.
        EXPECT_NEAR(3.0f + Step, Model(pCharacter).m_vPos.z, 1e-4f);
        EXPECT_EQ(1.0f, Model(pCharacter).m_vUp.y);
    }
}

TEST_F(CKHkRoamingCharacterTest, ACharacterThatStandsSwitchesItsVolumeWithItsVisibility)
{
    CKHkAnimatedCharacter* pCharacter = LoadAnimated(Animated(0x2));
    ASSERT_NE(nullptr, pCharacter);
    IKBoundingVolume* pVolume = pCharacter->m_pCollision;
    pCharacter->OnMessage(0x1202, Sector(2));
    // The node counts as visible when its stamp equals the scene's frame counter, so one more
    // means not visible. The cast keeps the sum in 16 bits when the counter wraps.
    pCharacter->m_pNode->m_uStamp = std::uint16_t(KSceneFrameCounter() + 1);
    pCharacter->UpdateCharacter(&m_oTime);
    EXPECT_EQ(0, pVolume->m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
    // With the stamps equal, the next update has to switch both flags back on.
    pCharacter->m_pNode->m_uStamp = KSceneFrameCounter();
    pCharacter->UpdateCharacter(&m_oTime);
    EXPECT_EQ(IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive,
              pVolume->m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
    // It never moves.
    EXPECT_EQ(2.0f, Model(pCharacter).m_vPos.x);
}

TEST_F(CKHkRoamingCharacterTest, AMovableCharacterReadsItsTuningOnlyWhenTheRecordHoldsIt)
{
    // m_bTuning keeps its default here, and the record is written with its tuning.
    oSLegacyMovableCharacterRecord oRecord;
    oRecord.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, RoamLeafRef};
    oRecord.m_afHome = {5.0f, 0.0f, 6.0f};
    oRecord.m_fSpeed = 2.0f;
    CKHkMovableCharacter* pCharacter = LoadMovable(oRecord);
    ASSERT_NE(nullptr, pCharacter);
    EXPECT_TRUE(pCharacter->m_bTuned);
    EXPECT_EQ(0x3, pCharacter->m_u8Flags);
    EXPECT_EQ(5.0f, pCharacter->m_v3Home.x);
    EXPECT_EQ(2.0f, pCharacter->m_fSpeed);
    EXPECT_EQ(3.14159265f, pCharacter->m_fTurnRate);
    pCharacter->BeginRoaming();
    // BeginRoaming has moved the node from its own x of 1 to the home at 5.
    EXPECT_EQ(5.0f, Model(pCharacter).m_vPos.x);

    // Without the tuning it stays where its node stands and does not walk.
    oRecord.m_bTuning = false;
    pCharacter = LoadMovable(oRecord);
    ASSERT_NE(nullptr, pCharacter);
    EXPECT_FALSE(pCharacter->m_bTuned);
    EXPECT_EQ(0, pCharacter->m_u8Flags);
    pCharacter->BeginRoaming();
    pCharacter->UpdateRoaming(&m_oTime);
    // Still the leaf's own x: neither the home at 5 nor a step was applied.
    EXPECT_EQ(1.0f, Model(pCharacter).m_vPos.x);

    // A tuning cut short fails the record.
    oRecord.m_bTuning = true;
    std::vector<std::uint8_t> vCut = oLegacyMovableCharacterData(oRecord);
    vCut.pop_back();
    IKBaseClass* pFresh = oGetLegacyFactory()->Create(2, 208);
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, dynamic_cast<IKSerializable*>(pFresh)->Load(&oCut.m_oFile, KSaveLevel));
    oGetLegacyFactory()->Destroy(pFresh);
}

TEST_F(CKHkRoamingCharacterTest, StopDrawsAreTakenAtEveryChangeAndHonouredOnlyWhenItMayStop)
{
    // Without a stop, a change takes 3 draws: the stop draw, the walk time and the heading. A
    // chance of 1 adds the two draws of the stop, which makes 5. Flags 0x1 also take 5, so the
    // sequence of draws does not depend on whether the character may stop.
    struct SCase
    {
        std::uint8_t m_uFlags;
        float m_fChance;
        int m_iDraws;
        bool m_bStopped;
        int m_iWanted;
    };
    // A change of heading: the stop draw, a stop (two draws), the walk time
    // and the heading draw.
    const SCase aCases[] = {
        {0x3, 0.0f, 3, false, CKHkMovableCharacter::AnimWalk},
        {0x3, 1.0f, 5, true, CKHkMovableCharacter::AnimWalk},
        {0x1, 1.0f, 5, true, CKHkMovableCharacter::AnimWalk},
    };
    for (const SCase& r : aCases)
    {
        oSLegacyMovableCharacterRecord oRecord;
        oRecord.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, RoamLeafRef};
        oRecord.m_uFlags = r.m_uFlags;
        oRecord.m_fStopChance = r.m_fChance;
        CKHkMovableCharacter* pCharacter = LoadMovable(oRecord);
        ASSERT_NE(nullptr, pCharacter);
        pCharacter->BeginRoaming();
        const unsigned uSeed = 5;
        // Sets the seed and draws nothing. It comes after BeginRoaming, so whatever the start
        // draws is not counted.
        Draws(uSeed, 0);
        // The walk time is 0 after the start: this frame changes heading.
        pCharacter->UpdateRoaming(&m_oTime);
        EXPECT_EQ(r.m_iDraws, DrawsTaken(uSeed)) << int(r.m_uFlags) << " " << r.m_fChance;
        // FlagStopped is set even with flags 0x1; it is the next frame that decides whether the
        // stop is carried out.
        EXPECT_EQ(r.m_bStopped, (pCharacter->m_u8Flags & CKHkMovableCharacter::FlagStopped) != 0);
        // At least 1 s of walk time outlasts the next frame, so that frame does not change heading
        // again.
        EXPECT_GE(pCharacter->m_fWalkLeft, 1.0f);
        EXPECT_LE(pCharacter->m_fWalkLeft, 3.0f);
        // The next frame: stopped only when it may stop.
        pCharacter->UpdateRoaming(&m_oTime);
        // Bit 0x2 lets the character stop: 0x3 with a stop wants the idle animation, while 0x1
        // goes on wanting the walk.
        EXPECT_EQ(r.m_uFlags == 0x3 && r.m_bStopped ? CKHkMovableCharacter::AnimIdle : r.m_iWanted,
                  pCharacter->m_u8WantedAnim)
            << int(r.m_uFlags) << " " << r.m_fChance;
    }
}

TEST_F(CKHkRoamingCharacterTest, ABlockedStepNeverMovesTheCharacterButItStillTurns)
{
    oSLegacyMovableCharacterRecord oRecord;
    oRecord.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, RoamLeafRef};
    oRecord.m_uFlags = 0x1;
    // The home equals the node's own position, so x must read exactly 1 after all 20 frames.
    oRecord.m_afHome = {1.0f, 0.0f, 0.0f};
    oRecord.m_fHeadingSpread = 1.0f;
    CKHkMovableCharacter* pCharacter = LoadMovable(oRecord);
    ASSERT_NE(nullptr, pCharacter);
    pCharacter->BeginRoaming();
    // No ground anywhere (no collision service): every step is blocked.
    for (int i = 0; i < 20; ++i)
        pCharacter->UpdateRoaming(&m_oTime);
    EXPECT_EQ(1.0f, Model(pCharacter).m_vPos.x);
    EXPECT_EQ(0.0f, Model(pCharacter).m_vPos.z);
    // The walk time is 0 after the start, so the first frame already picks a new heading, and
    // turning needs no ground.
    EXPECT_NE(0.0f, pCharacter->m_fHeading);
    // Heading 0 looks along +z and a heading of pi/2 along -x: the direction is (-sin h, 0, cos
    // h).
    EXPECT_FLOAT_EQ(-std::sin(pCharacter->m_fHeading), Model(pCharacter).m_vAt.x);
    EXPECT_FLOAT_EQ(std::cos(pCharacter->m_fHeading), Model(pCharacter).m_vAt.z);
    // Both are cos h, as they must be for a turn about the y axis.
    EXPECT_FLOAT_EQ(Model(pCharacter).m_vAt.z, Model(pCharacter).m_vRight.x);
    // Headings of directions: acos(z), and 2 pi - acos(z) when x > 0.
    EXPECT_FLOAT_EQ(0.0f, CKHkMovableCharacter::HeadingOf({0.0f, 0.0f, 1.0f}));
    // Here z is 0 and acos(0) is pi/2.
    EXPECT_FLOAT_EQ(1.5707963f, CKHkMovableCharacter::HeadingOf({-1.0f, 0.0f, 0.0f}));
    // acos alone cannot tell +x from -x, so a positive x takes the other half of the circle:
    // 6.2832 - 1.5708 = 4.7124. Minus the sine of that is 1, which leads back to the direction (1,
    // 0, 0).
    EXPECT_FLOAT_EQ(6.2831853f - 1.5707963f, CKHkMovableCharacter::HeadingOf({1.0f, 0.0f, 0.0f}));
}
