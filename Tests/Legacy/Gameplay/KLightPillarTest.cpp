/*
 * Runs two light pillars that share one pair of beams, and checks how they hand the beams over,
 * answer messages and come back from saved data. The fixture puts both pillars in the group's hook
 * list and the beams, speeds and full height in the group, so lighting one pillar can affect the
 * other. Step updates pillar 0 before pillar 1, and that order decides in which frame the beams
 * change hands.
 */
#include "KMoverTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/CKHkLightPillar.h"

namespace
{
// Two pillars on branch nodes in the mechanism group's hook list, the
// group's two beam nodes and its tuning: growing 2 and fading 4 units a
// second to a full height of 3.
struct KPillarScene
{
    CKHkLightPillar m_aoPillars[2];
    CSGBranch m_aoNodes[2];
    CSGLeaf m_aoBeams[2];
};

class KLightPillarTest : public KMoverTest
{
protected:
    void SetUp() override
    {
        KMoverTest::SetUp();
        m_pPillars = std::make_unique<KPillarScene>();
        for (int i = 0; i < 2; ++i)
        {
            Pillar(i).m_pNode = &m_pPillars->m_aoNodes[i];
            Group().AddHook(&Pillar(i));
            Group().m_apSpinNode[i] = &m_pPillars->m_aoBeams[i];
            Pillar(i).OnStart();
        }
        Group().m_afAux[0] = 2.0f;
        Group().m_afAux[1] = 4.0f;
        Group().m_afAux[2] = 3.0f;
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // After a test the beams can still hang under a pillar's node, so they are detached first.
        // The hooks and beam slots then leave the group before the scene they point into is freed.
        for (CSGBranch& r : m_pPillars->m_aoNodes)
            r.DetachAllChildren();
        for (int i = 0; i < 2; ++i)
        {
            Group().RemoveHook(&Pillar(i));
            Group().m_apSpinNode[i] = nullptr;
        }
        m_pPillars.reset();
        KMoverTest::TearDown();
    }
    CKHkLightPillar& Pillar(int i) { return m_pPillars->m_aoPillars[i]; }
    CSGBranch* BeamParent(int i) { return m_pPillars->m_aoBeams[i].m_pParent; }
    void Step(float a_fDt = 0.1f)
    {
        m_oTime.Step(a_fDt);
        for (int i = 0; i < 2; ++i)
            Pillar(i).Update(&m_oTime);
    }
    int StepUntil(int a_iPillar, int a_iState, int a_iFrames = 100)
    {
        int i = 0;
        for (; i < a_iFrames && Pillar(a_iPillar).GetState() != a_iState; ++i)
            Step();
        return i;
    }

    std::unique_ptr<KPillarScene> m_pPillars;
};
} // namespace

TEST_F(KLightPillarTest, ALitPillarFadesWhileTheNextWaitsForTheBeamsThenTakesThemAndGrows)
{
    EXPECT_EQ(0, Pillar(0).OnMessage(0x0900, nullptr));
    EXPECT_EQ(CKHkLightPillar::StateLighting, Pillar(0).GetState());
    Step();
    // The first update takes the beams at height 0 with the group's sound 2.
    EXPECT_EQ(&m_pPillars->m_aoNodes[0], BeamParent(0));
    EXPECT_EQ(&m_pPillars->m_aoNodes[0], BeamParent(1));
    EXPECT_EQ(0.0f, Pillar(0).GetHeight());
    EXPECT_EQ(KStrings{Sound(2)}, TakeEventsAndSounds());
    Step();
    EXPECT_FLOAT_EQ(0.2f, Pillar(0).GetHeight());
    // Growing 2 a second over 0.1 s gives 0.2 a frame, so the full height takes 3 / 0.2 = 15
    // frames. One is done and 14 remain, give or take one for rounding.
    EXPECT_NEAR(14, StepUntil(0, CKHkLightPillar::StateLit), 1);
    EXPECT_EQ(3.0f, Pillar(0).GetHeight());

    // Lighting the second fades the first (sound 2 at the first).
    EXPECT_EQ(0, Pillar(1).OnMessage(0x0900, nullptr));
    EXPECT_EQ(CKHkLightPillar::StateLighting, Pillar(1).GetState());
    EXPECT_EQ(CKHkLightPillar::StateFading, Pillar(0).GetState());
    EXPECT_EQ(KStrings{Sound(2)}, TakeEventsAndSounds());
    // 3 at 0.4 a frame: the beams stay under the first for 7 frames, the
    // second waiting at height 0.
    for (int i = 0; i < 7; ++i)
    {
        Step();
        EXPECT_EQ(&m_pPillars->m_aoNodes[0], BeamParent(0)) << i;
        EXPECT_EQ(0.0f, Pillar(1).GetHeight()) << i;
    }
    // After seven fading frames 3 - 7 * 0.4 = 0.2 is left. The eighth would take it to -0.2, so
    // the height stops at 0 and the pillar turns dark.
    EXPECT_NEAR(0.2f, Pillar(0).GetHeight(), 1e-5f);
    EXPECT_TRUE(TakeEventsAndSounds().empty());
    // The eighth lets them go (the first is dark); the second takes them in
    // the same frame, as it updates after.
    Step();
    EXPECT_EQ(CKHkLightPillar::StateDark, Pillar(0).GetState());
    EXPECT_EQ(0.0f, Pillar(0).GetHeight());
    EXPECT_EQ(&m_pPillars->m_aoNodes[1], BeamParent(0));
    EXPECT_EQ(&m_pPillars->m_aoNodes[1], BeamParent(1));
    EXPECT_EQ(nullptr, m_pPillars->m_aoNodes[0].m_pFirstChild);
    EXPECT_EQ(KStrings{Sound(2)}, TakeEventsAndSounds());
    // All 15 frames of growth are still ahead, because the frame that took the beams left the
    // height at 0.
    EXPECT_NEAR(15, StepUntil(1, CKHkLightPillar::StateLit), 1);
    EXPECT_EQ(3.0f, Pillar(1).GetHeight());
}

TEST_F(KLightPillarTest, LightingALitOrLightingPillarChangesNothingAndPuttingOutFadesOnlyThoseLit)
{
    struct SCase
    {
        int m_iMessage, m_iState, m_iOtherState;
        int m_iAfter, m_iOtherAfter;
        bool m_bSound;
    };
    constexpr int Dark = CKHkLightPillar::StateDark, Lit = CKHkLightPillar::StateLit;
    constexpr int Fading = CKHkLightPillar::StateFading, Lighting = CKHkLightPillar::StateLighting;
    // 0x0900 lights a pillar and 0x0901 puts it out. Lighting acts on a dark or fading pillar and
    // turns a lit or lighting neighbour to fading; a pillar already lit or lighting leaves even a
    // lit neighbour alone. Putting out acts on a lit or lighting pillar and does not touch the
    // other. The sound comes when one of them starts to fade, so lighting beside a dark or fading
    // neighbour is silent.
    const SCase aCases[] = {
        {0x0900, Lit, Dark, Lit, Dark, false},         {0x0900, Lighting, Lit, Lighting, Lit, false},
        {0x0900, Dark, Lit, Lighting, Fading, true},   {0x0900, Fading, Lighting, Lighting, Fading, true},
        {0x0900, Dark, Fading, Lighting, Fading, false}, {0x0900, Dark, Dark, Lighting, Dark, false},
        {0x0901, Lit, Lit, Fading, Lit, true},         {0x0901, Lighting, Dark, Fading, Dark, true},
        {0x0901, Dark, Lit, Dark, Lit, false},         {0x0901, Fading, Lit, Fading, Lit, false},
    };
    for (const SCase& r : aCases)
    {
        // The state sits in the low bits of the flags, so a plain assignment puts a pillar in any
        // state without running frames.
        Pillar(0).m_u32Flags = std::uint32_t(r.m_iState);
        Pillar(1).m_u32Flags = std::uint32_t(r.m_iOtherState);
        EXPECT_EQ(0, Pillar(0).OnMessage(r.m_iMessage, nullptr));
        EXPECT_EQ(r.m_iAfter, Pillar(0).GetState()) << std::hex << r.m_iMessage << " " << r.m_iState << r.m_iOtherState;
        EXPECT_EQ(r.m_iOtherAfter, Pillar(1).GetState()) << std::hex << r.m_iMessage << " " << r.m_iState << r.m_iOtherState;
        EXPECT_EQ(r.m_bSound, !TakeEventsAndSounds().empty()) << std::hex << r.m_iMessage << " " << r.m_iState << r.m_iOtherState;
    }
    // Messages other than the two above are answered with 1 instead of 0.
    for (int iMessage : {0x0902, 0x090A, 0x090D, 0x0300})
        EXPECT_EQ(1, Pillar(0).OnMessage(iMessage, nullptr)) << std::hex << iMessage;
}

TEST_F(KLightPillarTest, TheSavedStateComesBackLightingOrDarkAndTheLevelBitStartsItLighting)
{
    struct SCase
    {
        std::uint8_t m_uSaved;
        int m_iBefore, m_iLoaded;
    };
    // 0 and 2 load as dark, 1 and 3 as lighting, so a load does not set the lit state directly.
    // The value 7 leaves the state as it was, which is why that case expects fading before and
    // after.
    const SCase aCases[] = {{0, CKHkLightPillar::StateLit, CKHkLightPillar::StateDark},
                            {1, CKHkLightPillar::StateDark, CKHkLightPillar::StateLighting},
                            {2, CKHkLightPillar::StateLit, CKHkLightPillar::StateDark},
                            {3, CKHkLightPillar::StateDark, CKHkLightPillar::StateLighting},
                            {7, CKHkLightPillar::StateFading, CKHkLightPillar::StateFading}};
    for (const SCase& r : aCases)
    {
        // 0x100 lies outside the state mask and must survive the load.
        Pillar(0).m_u32Flags = 0x100u | r.m_uSaved;
        KMemBytes oOut({});
        ASSERT_EQ(1, Pillar(0).Save(&oOut.m_oFile, KSaveCheckpoint));
        // The checkpoint is one byte with the low two bits alone, so 7 is saved as 3.
        EXPECT_EQ(std::vector<std::uint8_t>{std::uint8_t(r.m_uSaved & 3)}, oOut.Used());
        Pillar(0).m_u32Flags = 0x100u | std::uint32_t(r.m_iBefore);
        // Loads the table's raw value and not the byte just saved, so that 7 reaches Load too.
        KMemBytes oIn({r.m_uSaved});
        ASSERT_EQ(1, Pillar(0).Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(r.m_iLoaded, Pillar(0).GetState()) << int(r.m_uSaved);
        EXPECT_EQ(0x100u, Pillar(0).m_u32Flags & ~CKHkLightPillar::StateMask);
    }
    // A saved lit pillar grows again after the load.
    KMemBytes oLit({1});
    Pillar(0).Load(&oLit.m_oFile, KSaveCheckpoint);
    Pillar(0).OnStart();
    StepUntil(0, CKHkLightPillar::StateLit);
    EXPECT_EQ(3.0f, Pillar(0).GetHeight());
    // The level record: the hook's; bit 2 starts it lighting.
    for (std::uint32_t uFlags : {0x4u, 0x1u, 0x7u})
    {
        KMemBytes oLevel(oLegacyHookData({oLegacyNoRef, uFlags, oLegacyNoRef, oLegacyNoRef}));
        CKHkLightPillar oPillar;
        ASSERT_EQ(1, oPillar.Load(&oLevel.m_oFile, KSaveLevel));
        // Bit 2 alone decides: 0x4 and 0x7 start lighting, while 0x1 stays dark, although a
        // checkpoint byte of 1 would load as lighting.
        EXPECT_EQ((uFlags & 4) ? CKHkLightPillar::StateLighting : CKHkLightPillar::StateDark, oPillar.GetState())
            << uFlags;
        KMemBytes oSaved({});
        EXPECT_EQ(1, oPillar.Save(&oSaved.m_oFile, KSaveLevel));
        // A level save succeeds without writing a byte, unlike the checkpoint save above.
        EXPECT_TRUE(oSaved.Used().empty());
    }
}
