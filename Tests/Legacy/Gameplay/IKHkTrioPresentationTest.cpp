/*
 * Sets raw state bits, phases and clip numbers on the three heroes, calls their update methods
 * directly and checks what comes out: pad pulses, prop placement, particle effects and sounds. The
 * fixture wires the heroes to one group, one clock, one recording pad bridge and one sound list,
 * so a result is read from the bridge, the sound recorder or the nodes after the call. Those
 * recorders are shared and keep their content between calls, which is why the tests clear them or
 * take from them between cases. Nodes, effects and lists on a test's own stack are lent to a hero
 * by pointer and have to be taken back before the test returns.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// At namespace scope, so the captureless lambda in SetUp can read it and still convert to a plain
// function pointer.
float s_fLookStep = 0.02f;
// Has to stay above the highest entry the tests expect to hear, which is 25.
constexpr int SoundCount = 40;

// The three heroes in a group, the game manager with vibration on, a
// recording pad bridge, and a sound manager whose level dictionary holds
// the entries of the heroes' sound lists (entry n plays sound n).
class IKHkTrioPresentationTest : public ::testing::Test
{
protected:
    // The core is restored first, because the layer hooks, the modules and the heroes are all set
    // up on top of it. The closing Take throws away what the setup itself recorded, so a test's
    // first look starts empty.
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        KSoundRecordingRouting::Install();
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fLookStep; };
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.m_u32GameFlags = CKTorvikGameManager::FlagVibration;
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oSound.Init(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(&m_oSound);
        m_oEntries.Resize(SoundCount);
        m_oEntries.m_uDictionary = 0;
        m_oSound.m_vDictionaries.push_back(&m_oEntries);
        m_oSounds.Resize(SoundCount);
        // Entry, list object and sound all carry the same number i. That lets a recorded sound
        // number be read back directly as an entry number.
        for (std::uint32_t i = 0; i < SoundCount; ++i)
            m_oEntries.GetEntry(i)->m_uSoundRef = m_oSounds.GetObject(i)->m_uSoundRef = i;
        const int aiHooks[3] = {CKHkTorvik::ClassId, CKHkGrumbo::ClassId, CKHkWuffel::ClassId};
        for (int i = 0; i < 3; ++i)
        {
            m_apHeroes[i] = dynamic_cast<IKHkTrio*>(oGetLegacyFactory()->Create(2, aiHooks[i]));
            ASSERT_NE(nullptr, m_apHeroes[i]);
            m_apHeroes[i]->m_pTime = &m_oTime;
            m_apHeroes[i]->m_pGroup = &m_oGroup;
            m_apHeroes[i]->m_pSoundDict = &m_oSounds;
            m_oGroup.m_apHero[i] = m_apHeroes[i];
        }
        // Torvik leads.
        m_apHeroes[1]->m_u8Control = 1 | (1 << 1);
        // The value is 3: bit 0 plus a 1 in the bits above it. The vibration test gives its
        // followers the same value.
        m_apHeroes[2]->m_u8Control = 1 | (1 << 1);
        KSoundRecordingRouting::Take();
    }
    void TearDown() override
    {
        // An ASSERT that fails in SetUp still leads here, with some slots never filled, hence the
        // null check. Group and sound list are unhooked before Clear, so the hero is cleared
        // without links to the fixture's members.
        for (IKHkTrio*& p : m_apHeroes)
            if (p)
            {
                p->m_pGroup = nullptr;
                p->m_pSoundDict = nullptr;
                p->Clear();
                oGetLegacyFactory()->Destroy(p);
            }
        // Each module is taken out of the registry before it is shut down, so the registry never
        // hands out one that is already down.
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        m_oSound.Shutdown();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.Shutdown();
        KSoundRecordingRouting::Uninstall();
    }
    // The index in these three accessors follows the order of aiHooks in SetUp; changing one
    // without the other makes the cast yield null.
    CKHkTorvik& Torvik() const { return *dynamic_cast<CKHkTorvik*>(m_apHeroes[0]); }
    CKHkGrumbo& Grumbo() const { return *dynamic_cast<CKHkGrumbo*>(m_apHeroes[1]); }
    CKHkWuffel& Wuffel() const { return *dynamic_cast<CKHkWuffel*>(m_apHeroes[2]); }
    // The phase is a six-bit field at bits 16 to 21 of the fight word. Phase 34 is stored as
    // 0x220000, and the other bits, such as bit 9 in the whirl sound test, are kept. A phase above
    // 63 would spill into bit 22.
    static void SetPhase(IKHkTrio& a_rHero, int a_iPhase)
    {
        a_rHero.m_u32Fight = (a_rHero.m_u32Fight & ~(0x3Fu << 16)) | (std::uint32_t(a_iPhase) << 16);
    }
    // The sounds started since the last look: "<entry> <loop>".
    static std::vector<std::string> Started()
    {
        std::vector<std::string> v;
        for (const std::string& r : KSoundRecordingRouting::Take("Start "))
        {
            // The number begins at index 6, right after "Start ", and is hexadecimal. A record
            // "Start 13 1" gives "19 1": 0x13 is 19, and the one character after the space is the
            // loop flag.
            const std::size_t uEnd = r.find(' ', 6);
            v.push_back(std::to_string(std::stoi(r.substr(6, uEnd - 6), nullptr, 16)) + " " + r.substr(uEnd + 1, 1));
        }
        return v;
    }

    CKTorvikGameManager m_oManager;
    CKTime m_oTime;
    KTestInputBridge m_oBridge;
    CKSoundManager m_oSound;
    CKSoundDictionary m_oEntries;
    CKSoundDictionaryID m_oSounds;
    CKGrpTrio m_oGroup;
    // Raw pointers to objects the factory created; TearDown gives them back with Destroy. They
    // start null so that a setup that stopped halfway can be told apart.
    IKHkTrio* m_apHeroes[3] = {};
};
} // namespace

TEST_F(IKHkTrioPresentationTest, AFollowerGetsOnlyTheFirstVibrationRuleAndTheDogNone)
{
    struct SCase
    {
        int m_iHero;
        bool m_bFollower;
        std::size_t m_uPulses;
    };
    for (const SCase& c : {SCase{0, false, 3}, SCase{0, true, 1}, SCase{1, false, 3}, SCase{1, true, 1},
                           SCase{2, true, 0}})
    {
        IKHkTrio& h = *m_apHeroes[c.m_iHero];
        h.m_u8Control = std::uint8_t(c.m_bFollower ? 3 : 0);
        // The triggers are set together in every case, so the number of pulses depends only on
        // which hero it is and whether it follows.
        h.m_u32Fight = 1u << 10;
        h.m_u32Action = 1u << 28;
        h.m_u32Air = 1u << 20;
        h.m_oFightStates.m_uCurrent = 8;
        // The bridge is shared by all cases; without this the pulses would add up and the counts
        // would be wrong from the second case on.
        m_oBridge.m_vQueued.clear();
        h.UpdateEffects();
        ASSERT_EQ(c.m_uPulses, m_oBridge.m_vQueued.size()) << c.m_iHero << " " << c.m_bFollower;
        if (c.m_uPulses == 0)
            continue;
        EXPECT_EQ(0, m_oBridge.m_vQueued[0].m_iMotor);
        EXPECT_EQ(1.0f, m_oBridge.m_vQueued[0].m_fStrength);
        EXPECT_FLOAT_EQ(0.1f, m_oBridge.m_vQueued[0].m_fDuration);
        if (c.m_uPulses == 3)
        {
            EXPECT_FLOAT_EQ(168.0f / 255.0f, m_oBridge.m_vQueued[1].m_fStrength);
            EXPECT_EQ(1, m_oBridge.m_vQueued[2].m_iMotor);
        }
    }

    // Without the game manager's vibration flag the pad stays still.
    m_oManager.m_u32GameFlags = 0;
    m_oBridge.m_vQueued.clear();
    // Torvik's last case in the loop left the control at 3, a follower's value.
    Torvik().m_u8Control = 0;
    Torvik().UpdateEffects();
    EXPECT_TRUE(m_oBridge.m_vQueued.empty());
}

TEST_F(IKHkTrioPresentationTest, TheWhirlHoldsTheVibrationUntilItsPhaseEnds)
{
    for (IKHkTrio* p : {m_apHeroes[0], m_apHeroes[1]})
    {
        p->m_u8Control = 0;
        SetPhase(*p, 35);
        p->UpdateEffects();
        // The queue is not cleared by this test, so for the second hero this also expects the
        // first hero's hold to be gone from it.
        ASSERT_EQ(1u, m_oBridge.m_vQueued.size());
        EXPECT_EQ(-1.0f, m_oBridge.m_vQueued[0].m_fDuration) << "a hold";
        EXPECT_FLOAT_EQ(192.0f / 255.0f, m_oBridge.m_vQueued[0].m_fStrength);
        // Drops are compared with this count and not with zero, because the bridge keeps counting
        // from one hero to the next.
        const int iDrops = m_oBridge.m_iDrops;
        p->UpdateEffects();
        EXPECT_EQ(iDrops, m_oBridge.m_iDrops) << "no change of phase";
        SetPhase(*p, 1);
        p->UpdateEffects();
        EXPECT_EQ(iDrops + 1, m_oBridge.m_iDrops) << "leaving the whirl stops the hold";
        SetPhase(*p, 2);
        p->UpdateEffects();
        EXPECT_EQ(iDrops + 1, m_oBridge.m_iDrops) << "the flag was cleared";
        p->m_u8Control = 3;
        SetPhase(*p, 0);
        p->UpdateEffects();
    }
}

TEST_F(IKHkTrioPresentationTest, PropsGoToTheAnchorsOfTheClipAndShowWhileTheClipWantsThem)
{
    CKHkTorvik& t = Torvik();
    CSGLeaf oPropA, oPropB;
    CSGBranch oAnchorA, oAnchorB, oClipAnchor;
    // Slots 0 and 1 hold the props, 2 and 3 their own anchors, and 26 the anchor that clip 53 uses
    // for prop B.
    t.m_apTorvikRefs[0] = &oPropA;
    t.m_apTorvikRefs[1] = &oPropB;
    t.m_apTorvikRefs[2] = &oAnchorA;
    t.m_apTorvikRefs[3] = &oAnchorB;
    t.m_apTorvikRefs[26] = &oClipAnchor;
    struct SCase
    {
        std::uint32_t m_uClip;
        std::uint8_t m_uShownA, m_uShownB;
        const CSGBranch* m_pParentB;
    };
    // The order matters: clip 0 comes right after clip 53, so it also checks that prop B returns
    // from the clip's anchor to its own while hidden.
    for (const SCase& c : {SCase{43, 1, 0, &oAnchorB}, SCase{42, 0, 1, &oAnchorB}, SCase{48, 1, 1, &oAnchorB},
                           SCase{53, 1, 1, &oClipAnchor}, SCase{0, 0, 0, &oAnchorB}})
    {
        t.m_u32AnimIndex = c.m_uClip;
        t.PlaceProps();
        EXPECT_EQ(c.m_uShownA, t.m_bPropAShown) << c.m_uClip;
        EXPECT_EQ(c.m_uShownB, t.m_bPropBShown) << c.m_uClip;
        EXPECT_EQ(&oAnchorA, oPropA.m_pParent) << c.m_uClip;
        EXPECT_EQ(c.m_pParentB, oPropB.m_pParent) << c.m_uClip;
    }
    // A shown change marks the prop's mode bits: 3 on its own anchors.
    t.m_u32AnimIndex = 43;
    t.PlaceProps();
    EXPECT_EQ(3, oPropA.m_uFlags & 3);
    // The clip is still 43, which showed prop A a moment ago; this input bit alone hides it.
    t.m_u32Input = 1u << 21;
    t.PlaceProps();
    EXPECT_EQ(0, oPropA.m_uFlags & 3);
    // The anchors are declared after the props and so are destroyed first. Unlinking here keeps a
    // prop from holding a dead parent.
    for (CSGLeaf* p : {&oPropA, &oPropB})
        if (p->m_pParent)
            p->m_pParent->RemoveChild(p);
    // The slots point at locals of this test, and TearDown still calls Clear on the hero
    // afterwards.
    for (int i : {0, 1, 2, 3, 26})
        t.m_apTorvikRefs[i] = nullptr;
}

TEST_F(IKHkTrioPresentationTest, TheSlideSidesRunBothWhenBothTurnBitsOrBrakingAlone)
{
    CKHkGrumbo& g = Grumbo();
    CParticlesNodeFx aoFx[3];
    for (int i = 0; i < 3; ++i)
        g.m_apGrumboRefs[4 + 6 + i] = &aoFx[i];
    // Gives 12: bit 0 is clear and the bits above it hold 6.
    g.m_u8Control = 6 << 1;
    struct SCase
    {
        std::uint32_t m_uMove;
        bool m_b7, m_b8;
    };
    // The effects are not reset between cases, so the final 0 also checks that both sides stop
    // again. 2u << 25 puts the value 2 in the bits from 25 up, which sets bit 26 and neither turn
    // bit.
    for (const SCase& c : {SCase{1u << 23, true, false}, SCase{1u << 24, false, true},
                           SCase{(1u << 23) | (1u << 24), true, true}, SCase{2u << 25, true, true},
                           SCase{0, false, false}})
    {
        g.m_u32Move = c.m_uMove;
        g.UpdateEffects();
        EXPECT_TRUE(aoFx[0].IsActive()) << "the slide's own effect shows on the ground";
        EXPECT_EQ(c.m_b7, aoFx[1].IsActive()) << c.m_uMove;
        EXPECT_EQ(c.m_b8, aoFx[2].IsActive()) << c.m_uMove;
    }
    // In the air the slide effects stop.
    g.m_u32Move = 1u << 23;
    // The turn bit stays set, so it is the air bit that silences the side effect.
    g.m_u32Air = 1;
    g.UpdateEffects();
    EXPECT_FALSE(aoFx[0].IsActive() || aoFx[1].IsActive() || aoFx[2].IsActive());
    // Runs while the slots still point at the effects; after the loop below the hero could no
    // longer reach them.
    g.StopEffects();
    for (int i = 0; i < 3; ++i)
        g.m_apGrumboRefs[4 + 6 + i] = nullptr;
}

TEST_F(IKHkTrioPresentationTest, TheWhirlSpinLoopsItsSoundAndItsEndPlaysTheLastOnce)
{
    CKHkTorvik& t = Torvik();
    m_oGroup.m_afFollowTuning[0] = 1.0f;
    t.m_fPhaseStartTime = t.Now();
    SetPhase(t, 34);
    t.UpdateSounds();
    EXPECT_EQ(std::vector<std::string>{"19 1"}, Started());
    // Bit 9 stays set while the loop runs. It lies outside the field SetPhase writes, so it
    // survives the change to phase 36 until UpdateSounds clears it.
    EXPECT_TRUE(t.m_u32Fight & (1u << 9));
    t.UpdateSounds();
    EXPECT_TRUE(Started().empty()) << "the loop goes on";
    SetPhase(t, 36);
    t.UpdateSounds();
    EXPECT_EQ(std::vector<std::string>{"18 0"}, Started());
    EXPECT_FALSE(t.m_u32Fight & (1u << 9));
    SetPhase(t, 0);
    t.UpdateSounds();
    EXPECT_TRUE(Started().empty());
}

TEST_F(IKHkTrioPresentationTest, LandingSoundsAndTheDogsOnlyWithItsJumpBit)
{
    struct SCase
    {
        int m_iHero;
        std::uint32_t m_uAirBits;
        std::vector<std::string> m_vLanding;
    };
    for (const SCase& c : {SCase{0, 0, {"25 0"}}, SCase{1, 0, {"25 0"}}, SCase{2, 0, {}},
                           SCase{2, 1u << 17, {"5 0"}}})
    {
        IKHkTrio& h = *m_apHeroes[c.m_iHero];
        // A landing takes two updates: one with air bit 0 set and the hero falling, then one with
        // that bit cleared. The Started call between them drops anything the first update played.
        h.m_u32Air = 1 | c.m_uAirBits;
        h.m_fVerticalSpeed = -1.0f;
        h.UpdateSounds();
        Started();
        h.m_u32Air = c.m_uAirBits;
        h.UpdateSounds();
        EXPECT_EQ(c.m_vLanding, Started()) << c.m_iHero << " " << c.m_uAirBits;
    }
}

TEST_F(IKHkTrioPresentationTest, EntriesPastAShortSoundListPlayNothing)
{
    CKSoundDictionaryID oShort;
    // Only the hero's list is short, with valid entries 0 to 2; the sound manager's dictionary
    // still has 40. So it is the length of the list that stops entry 23.
    oShort.Resize(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        oShort.GetObject(i)->m_uSoundRef = i;
    CKHkTorvik& t = Torvik();
    t.m_pSoundDict = &oShort;
    SetPhase(t, 2);
    t.m_u32Misc = 1u << 4;
    t.UpdateSounds();
    EXPECT_EQ(std::vector<std::string>{"1 0"}, Started()) << "entry 1 plays, entry 23 is past the list";
    t.m_pSoundDict = &m_oSounds;
}

TEST_F(IKHkTrioPresentationTest, TheStepEffectIsNeverPlacedInDeepWaterOrInTheAir)
{
    CKHkTorvik& t = Torvik();
    CParticlesNodeFx oStep;
    t.m_apTorvikRefs[24] = &oStep;
    t.m_u32AnimIndex = 2;
    struct SCase
    {
        std::uint32_t m_uFight;
        std::uint32_t m_uAir;
        bool m_bPlaced;
    };
    for (const SCase& c : {SCase{1u << 2, 0, false}, SCase{0, 1, false}, SCase{0, 0, true}})
    {
        // The active state and bit 6 of the misc word would otherwise carry over from one case to
        // the next.
        oStep.SetActive(false);
        t.m_u32Misc = 0;
        t.m_u32Fight = c.m_uFight;
        t.m_u32Air = c.m_uAir;
        t.UpdateEffects();
        // Without a clip the clip's end is reached at once.
        EXPECT_EQ(c.m_bPlaced, oStep.IsActive()) << c.m_uFight << " " << c.m_uAir;
        EXPECT_EQ(c.m_bPlaced, (t.m_u32Misc & (1u << 6)) != 0);
    }
    // A clip that does not step places nothing.
    oStep.SetActive(false);
    t.m_u32AnimIndex = 4;
    t.UpdateEffects();
    EXPECT_FALSE(oStep.IsActive());
    t.m_apTorvikRefs[24] = nullptr;
}
