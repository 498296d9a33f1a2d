#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Shadows/CKGroundContact.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A hook that only carries its node.
class KCineActorHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    CKGroundContact* GetGroundContact() override { return &m_oContact; }
    CKGroundContact m_oContact;
};

// A hook life with nothing of its own: the scene takes it over.
class KCineActorLife : public IKHookLife
{
public:
    void Clear() override {}
    int GetClassId() const override { return 251; }
    int GetGroupClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
};

std::vector<std::uint8_t> AnimationOf(float a_fDuration)
{
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
        {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}}};
    return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
}

// An actor whose hook's node is an animated node and whose animation set
// holds two pairs: a 1 s and a 2 s animation; a scene holding the bloc and
// a pause it starts when it ends (element 1).
class KPlayAnimBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        // Animations are read by the graphics library.
        int iWindow = 0;
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&iWindow) && GfxEngineStart());
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        GfxAnimRegisterScheme(GfxAnimKeyFrameScheme());
        KMemBytes oAnimations(oLegacyAnimationManagerData({AnimationOf(1.0f), AnimationOf(2.0f)}));
        ASSERT_EQ(1, m_oAnimations.Load(&oAnimations.m_oFile, KSaveLevel));
        oGetLegacyYellowPages()->SetAnimationManager(&m_oAnimations);
        KMemBytes oPairs(oLegacyAnimationDictionaryData({{0, -1}, {1, -1}}));
        ASSERT_EQ(1, m_oSet.Load(&oPairs.m_oFile, KSaveLevel));
        ASSERT_EQ(1, m_oSet.Prepare(0));
        m_oHook.m_pNode = &m_oNode;
        m_oActor.m_pHook = &m_oHook;
        m_oActor.m_pAnimationSet = &m_oSet;
        m_oBloc.m_pActor = &m_oActor;
        for (IKCinematicElement* p : {static_cast<IKCinematicElement*>(&m_oBloc), static_cast<IKCinematicElement*>(&m_oNext)})
        {
            m_oScene.m_vLinks.push_back(p);
            p->m_pScene = &m_oScene;
        }
        m_oBloc.m_u16FirstOutput = 1;
        m_oBloc.m_u16LinkCount = 1;
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates | IKCinematicElement::FlagTriggersLinks;
        m_oNext.m_fDuration = 100.0f;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        m_oNode.m_oRequested = CSAnimationPair();
        m_oNode.m_pCurrent = nullptr;
        oGetLegacyYellowPages()->SetAnimationManager(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        m_oAnimations.Clear();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    // Frames of 0.02 s: the clock moves, the bloc updates while it runs,
    // then the node's own update wraps its time. The number of frames run
    // until the bloc ended (a_iMost + 1 when it did not).
    int RunFrames(int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            m_oBloc.Update(&m_oTime);
            m_oNode.UpdateAnimation(&m_oTime);
            if (!m_oBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }
    GfxAnimation* Animation(int a_iIndex) const { return m_oAnimations.GetAnimation(a_iIndex); }

    CAnimationManager m_oAnimations;
    CAnimationDictionary m_oSet;
    CAnimatedNode m_oNode;
    KCineActorHook m_oHook;
    CKCinematicSceneData m_oActor;
    CKCinematicScene m_oScene;
    CKPlayAnimCinematicBloc m_oBloc;
    CKPauseCinematicBloc m_oNext;
    CKTime m_oTime;
};
} // namespace

TEST_F(KPlayAnimBlocTest, EachPlayModeEndsByItsOwnRule)
{
    struct SCase
    {
        const char* m_pName;
        std::uint8_t m_uMode;
        std::uint32_t m_uAnimation;
        float m_fDuration, m_fStartMark, m_fEndMark;
        int m_iFrames; // frames until the end (201: runs on)
    };
    const SCase aCases[] = {
        {"timed, duration 0", 0, 0, 0.0f, 0.0f, 0.0f, 1},
        {"timed, 0.1 s", 0, 0, 0.1f, 0.0f, 0.0f, 6},
        // 1 s at 0.02 s steps: time 0.98 + 0.02 reaches the end.
        {"one cycle of 1 s", CKPlayAnimCinematicBloc::PlayOneCycle, 0, 5.0f, 0.0f, 0.0f, 50},
        {"one cycle of 2 s", CKPlayAnimCinematicBloc::PlayOneCycle, 1, 5.0f, 0.0f, 0.0f, 100},
        // From 0.3 to past 0.5: the wrapped time passes 0.5 after 11 steps.
        {"between the marks", CKPlayAnimCinematicBloc::PlayBetweenMarks, 0, 0.0f, 0.3f, 0.5f, 12},
        {"endless", CKPlayAnimCinematicBloc::PlayEndless, 0, 0.0f, 0.0f, 0.0f, 201},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oBloc.m_u8PlayMode = r.m_uMode;
        m_oBloc.m_u32AnimationIndex = r.m_uAnimation;
        m_oBloc.m_fDuration = r.m_fDuration;
        m_oBloc.m_fStartMark = r.m_fStartMark;
        m_oBloc.m_fEndMark = r.m_fEndMark;
        m_oNext.Stop();
        // A fresh node: its own update has not wrapped a time yet.
        m_oNode.m_fWrappedTime = 0.0f;
        m_oBloc.Start();
        EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagRunning));
        EXPECT_EQ(Animation(int(r.m_uAnimation)), m_oNode.m_pCurrent);
        EXPECT_FLOAT_EQ(r.m_fStartMark, m_oNode.m_fAnimationTime);
        // Clock sums of 0.02 s steps may fall a rounding short of a bound.
        const int iFrames = RunFrames(200);
        EXPECT_NEAR(r.m_iFrames, iFrames, 1);
        // Its end fires its output: the pause runs.
        EXPECT_EQ(iFrames <= 200, m_oNext.HasFlag(IKCinematicElement::FlagRunning));
        if (iFrames <= 200)
        {
            EXPECT_FLOAT_EQ(-1.0f, m_oBloc.m_fStartTime);
        }
        m_oBloc.Stop();
    }
}

TEST_F(KPlayAnimBlocTest, TheBlocAdvancesTheAnimationClockItself)
{
    m_oBloc.m_fDuration = 1.0f;
    m_oNode.m_fAnimationTime = 0.7f;
    m_oBloc.Start();
    // Bit 2 clear: the animation starts at 0, whatever the node played.
    EXPECT_FLOAT_EQ(0.0f, m_oNode.m_fAnimationTime);
    RunFrames(10);
    EXPECT_NEAR(0.2f, m_oNode.m_fAnimationTime, 1e-5f);
    EXPECT_NEAR(m_oTime.GetTotal(), m_oBloc.m_fLastUpdateTime, 1e-6f);
}

TEST_F(KPlayAnimBlocTest, ABlocWithoutAnActorOrAHookEndsAtItsStartAndFiresItsOutputs)
{
    for (const bool bSlot : {false, true})
    {
        SCOPED_TRACE(bSlot ? "slot without a hook" : "no slot");
        m_oNext.Stop();
        m_oActor.m_pHook = nullptr;
        m_oBloc.m_pActor = bSlot ? &m_oActor : nullptr;
        m_oBloc.Start();
        EXPECT_FALSE(m_oBloc.HasFlag(IKCinematicElement::FlagRunning));
        EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagDone));
        EXPECT_TRUE(m_oNext.HasFlag(IKCinematicElement::FlagRunning));
        EXPECT_EQ(nullptr, m_oNode.m_pCurrent);
    }
}

TEST_F(KPlayAnimBlocTest, ABlendedStartPlaysTheAnimationAndAnIndexPastTheSetPlaysNothing)
{
    m_oBloc.m_fBlendTime = 0.25f;
    m_oBloc.m_u8PlayMode = CKPlayAnimCinematicBloc::PlayEndless;
    m_oNode.SetAnimation(m_oSet.GetPair(1), 0.5f);
    m_oBloc.Start();
    EXPECT_EQ(Animation(0), m_oNode.m_pCurrent);
    EXPECT_FLOAT_EQ(0.0f, m_oNode.m_fAnimationTime);
    m_oBloc.Stop();
    m_oBloc.m_fBlendTime = 0.0f;
    m_oBloc.m_u32AnimationIndex = 0xFFFFFFFFu;
    m_oBloc.Start();
    EXPECT_EQ(nullptr, m_oNode.m_pCurrent);
    EXPECT_EQ(201, RunFrames(200));
}

// Every update writes the actor's ground contact, once the slot has the
// hook's record: without a ground below (none here, on the ground or not)
// the node's position, the up vector and 0.2. A slot without one is left
// alone.
TEST_F(KPlayAnimBlocTest, EachUpdateWritesTheActorsGroundContact)
{
    for (const std::uint8_t uMode : {CKPlayAnimCinematicBloc::PlayEndless,
                                     std::uint8_t(CKPlayAnimCinematicBloc::PlayEndless | CKPlayAnimCinematicBloc::PlayOnGround)})
    {
        SCOPED_TRACE(int(uMode));
        m_oHook.m_oContact = CKGroundContact{{9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}, 9.0f};
        m_oActor.m_pGroundContact = nullptr;
        m_oBloc.m_u8PlayMode = uMode;
        m_oBloc.Start();
        RunFrames(1);
        EXPECT_FLOAT_EQ(9.0f, m_oHook.m_oContact.m_fHeight);
        m_oActor.m_pGroundContact = m_oHook.GetGroundContact();
        RunFrames(1);
        const GfxVector3 vAt = m_oNode.GetPosition();
        EXPECT_FLOAT_EQ(vAt.x, m_oHook.m_oContact.m_afGroundPoint[0]);
        EXPECT_FLOAT_EQ(vAt.y, m_oHook.m_oContact.m_afGroundPoint[1]);
        EXPECT_FLOAT_EQ(vAt.z, m_oHook.m_oContact.m_afGroundPoint[2]);
        EXPECT_FLOAT_EQ(0.0f, m_oHook.m_oContact.m_afGroundNormal[0]);
        EXPECT_FLOAT_EQ(1.0f, m_oHook.m_oContact.m_afGroundNormal[1]);
        EXPECT_FLOAT_EQ(0.0f, m_oHook.m_oContact.m_afGroundNormal[2]);
        EXPECT_FLOAT_EQ(0.2f, m_oHook.m_oContact.m_fHeight);
        m_oBloc.Stop();
    }
}

// Playing the scene takes over the lives of the actors it takes and gives
// each such slot its hook's ground contact record; a slot it does not take
// gets none.
TEST_F(KPlayAnimBlocTest, TheSceneGivesTheActorsItTakesTheirHooksGroundContactRecord)
{
    for (const bool bTaken : {true, false})
    {
        SCOPED_TRACE(bTaken ? "taken" : "not taken");
        CKCinematicScene oScene;
        KCineActorLife oLife;
        m_oHook.m_pLife = &oLife;
        m_oActor.m_pGroundContact = nullptr;
        m_oActor.m_u8ActorFlags = bTaken ? CKCinematicSceneData::ActorTaken : 0;
        oScene.m_vActors.push_back(&m_oActor);
        oScene.Play();
        EXPECT_EQ(bTaken ? &m_oHook.m_oContact : nullptr, m_oActor.m_pGroundContact);
        EXPECT_EQ(bTaken, (oLife.m_u32Flags & IKLife::FlagInCinematic) != 0);
        oScene.Stop();
        EXPECT_EQ(0u, oLife.m_u32Flags & IKLife::FlagInCinematic);
        m_oHook.m_pLife = nullptr;
    }
}
