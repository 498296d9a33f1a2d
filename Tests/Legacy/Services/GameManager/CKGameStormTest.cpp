/*
 * Runs a storm frame by frame against effects that only count their starts and stops, and checks
 * which ones it takes, starts and drops. The fixture builds a level file in memory, so the effect
 * service gets real pools filled with these test effects, which the tests then reach by index. A
 * hero group and a sound hook log what the storm tells them, in order. Pools have to be loaded
 * before the storm takes a step, and the clock has to be updated before each step. Frames last a
 * fixed 0.1 s and the random seed is fixed, so times can be worked out by hand.
 */
#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/GameManager/CKGameStorm.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An effect that records its starts and stops and finishes when told.
class KStormTestFx : public IKNodeFx
{
public:
    // Shared by the registration, the instance references and the class records of the level file;
    // the effects are found only while these agree.
    static constexpr int TestClassId = 211;
    int GetClassId() const override { return TestClassId; }
    void Start() override
    {
        IKNodeFx::Start();
        // Kept as it stood at this start, so a test can tell which owner block the storm passed
        // in.
        m_pStartParams = m_pParams;
        ++m_iStarts;
    }
    void Update(IKTime*) override {}
    void Stop() override
    {
        IKNodeFx::Stop();
        ++m_iStops;
    }
    // Ends the effect as if it had run out by itself: it goes idle without passing through Stop,
    // so m_iStops counts only the stops the storm asked for.
    void Finish()
    {
        SetPlaying(false);
        SetIdle(true);
    }
    int m_iStarts = 0, m_iStops = 0;
    void* m_pStartParams = nullptr;
};
// Runs during static initialisation, so the class is known before a test loads a level file that
// names it.
const CKTClassRegistration<KStormTestFx> s_oStormFxRegistration(12, KStormTestFx::TestClassId);

// A hero group that says what it was asked.
class KStormTestGroup : public IKStormHeroGroup
{
public:
    // Questions are not logged, so the expected call lists hold only what the storm told the
    // group.
    bool Consents() override { return m_bConsents; }
    GfxVector3 GetPosition() override { return m_vPosition; }
    void ForgetHandedOut() override { m_vCalls.push_back("Forget"); }
    void TakeBackHandedOut() override { m_vCalls.push_back("TakeBack"); }
    void Notify(int a_iCode, int a_iParameter) override
    {
        m_vCalls.push_back("Notify " + std::to_string(a_iCode) + " " + std::to_string(a_iParameter));
    }
    void SwitchLives(int a_iMode) override { m_vCalls.push_back("Lives " + std::to_string(a_iMode)); }
    bool m_bConsents = false;
    // Strike rays start here, which is why the expected x values are measured from 1.
    GfxVector3 m_vPosition{1.0f, 0.0f, 2.0f};
    std::vector<std::string> m_vCalls;
};

class KStormSoundHook : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void*) override
    {
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    std::vector<int> m_vMessages;
};

// The effect service with one pool per storm class (lightning, flash, quad,
// filter; two effects each unless a pool is left empty) and a camera service
// whose view looks down +z with y up and whose top plane is y = 10.
class CKGameStormTest : public ::testing::Test
{
protected:
    // A static rather than a member, because the lookup lambda in SetUp captures nothing and has
    // no fixture to read from.
    static CKSrvFx*& Service()
    {
        static CKSrvFx* s_p = nullptr;
        return s_p;
    }
    void SetUp() override
    {
        oRestoreLegacyCore();
        // This layer is global, so it is put back to its default state lest one test's settings
        // reach the next.
        KGetFxGameLayer() = KFxGameLayer{};
        Service() = dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId));
        ASSERT_NE(nullptr, Service());
        oGetLegacyYellowPages()->SetServiceManager(Service());
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvFx::ClassId ? Service() : nullptr;
        });
        m_pCamera = dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, 3));
        ASSERT_NE(nullptr, m_pCamera);
        ASSERT_EQ(1, m_pCamera->Init());
        m_pCamera->m_vViewUp = {0.0f, 1.0f, 0.0f};
        m_pCamera->m_vViewRight = {1.0f, 0.0f, 0.0f};
        // A point p lies on the plane when normal * p + d = 0, here y - 10 = 0.
        m_pCamera->m_aoFrustum[4] = KCameraPlane{{0.0f, 1.0f, 0.0f}, -10.0f};
        m_oStorm.m_oLinks.m_pHeroGroup = &m_oGroup;
        m_oStorm.m_oLinks.m_pSoundHook = &m_oSound;
        // Strike times are drawn between half the period and the whole of it, so between 1 and 2.
        m_oStorm.m_fStrikePeriod = 2.0f;
        // Far beyond what the tests run, so a storm ends only where a test lowers this.
        m_oStorm.m_fEndTime = 100.0f;
        m_oTime.Init(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.1f; };
        oSRand(7);
    }
    // Both lookups are emptied before the service they lead to is destroyed, so nothing can fetch
    // a dead service through the yellow pages. The static pointer is reset too, as it outlives the
    // fixture.
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        m_pLoader.reset();
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        Service()->Clear();
        oGetLegacyFactory()->Destroy(Service());
        Service() = nullptr;
        m_pCamera->Shutdown();
        oGetLegacyFactory()->Destroy(m_pCamera);
    }
    // Pools of a_uLightnings lightnings and two of each other class.
    void LoadPools(std::uint8_t a_uLightnings = 2)
    {
        oSLegacyFxServiceRecord oService;
        // Each pool gives its class word, its size and the index of its first instance. Effects
        // 0-1 are lightnings, 2-3 flashes, 4-5 quads and 6-7 filters. With no lightnings the other
        // pools keep their places, and effects 0 and 1 are loaded but belong to no pool.
        oService.m_vPools = {{CKGameStorm::LightningClassWord, a_uLightnings, 0},
                             {CKGameStorm::FlashClassWord, 2, 2},
                             {CKGameStorm::QuadClassWord, 2, 4},
                             {CKGameStorm::FilterClassWord, 2, 6}};
        std::vector<std::vector<std::uint8_t>> vRecords;
        // References and records are added in step, so reference i names record i; eight is four
        // pools of two.
        for (std::uint32_t i = 0; i < 8; ++i)
        {
            oService.m_vInstances.push_back(oLegacyRef(12, KStormTestFx::TestClassId, i));
            vRecords.push_back(oLegacyNodeFxData(oLegacyNoRef));
        }
        const std::vector<oSLegacyClassRecords> vClasses{{1, 14, 0, 0, 0, {oLegacyFxServiceData(oService)}},
                                                         {12, KStormTestFx::TestClassId, 8, 1, 0, vRecords}};
        // A second call replaces the loader, and Fx then finds newly loaded effects with their
        // counters at zero. The loop over the group's consent depends on this when it expects
        // exactly one start in each round.
        m_pLoader = std::make_unique<CKLoadingManager>();
        m_vFile = oBuildLegacyLevelFile(1, 0, vClasses);
        KMemBytes oBytes(m_vFile);
        ASSERT_EQ(1, m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1));
    }
    // The index runs over all eight effects, not within one pool.
    KStormTestFx* Fx(std::uint32_t i) const
    {
        return dynamic_cast<KStormTestFx*>(m_pLoader->ResolveObjectRef(oLegacyRef(12, KStormTestFx::TestClassId, i)));
    }
    void Frame()
    {
        m_oTime.Update();
        m_oStorm.StormEntry(&m_oTime);
    }

    CKSrvCamera* m_pCamera = nullptr;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    std::vector<std::uint8_t> m_vFile;
    CKGameStorm m_oStorm;
    KStormTestGroup m_oGroup;
    KStormSoundHook m_oSound;
    CKTime m_oTime;
};
} // namespace

TEST_F(CKGameStormTest, StrikesMeetTheTopPlaneAndParallelDirectionsAreDrawnAgain)
{
    struct SCase
    {
        GfxVector3 m_vDirection;
        GfxVector3 m_vNormal;
        float m_fD;
        bool m_bHit;
        GfxVector3 m_vPoint;
    };
    // The ray starts at (1, 0, 2) and meets the plane at t = -(normal * start + d) / (normal *
    // direction). First case: t = 10 / 2 = 5, so y = 5 * 2 = 10. Second: t = 10, so x = 1 + 10 =
    // 11. Third: the divisor is 0. Fourth: t would be 3e38 / 1e-10 = 3e48, beyond the range of a
    // float, and counts as a miss as well.
    const SCase aCases[] = {
        {{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -10.0f, true, {1.0f, 10.0f, 2.0f}},
        {{1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -10.0f, true, {11.0f, 10.0f, 2.0f}},
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -10.0f, false, {}},
        {{1.0f, 1.0e-10f, 0.0f}, {0.0f, 1.0f, 0.0f}, -3.0e38f, false, {}},
    };
    for (const SCase& c : aCases)
    {
        // Preset to a value no case yields, so a miss can be seen to leave the output alone.
        GfxVector3 vPoint{-5.0f, -5.0f, -5.0f};
        EXPECT_EQ(c.m_bHit, CKGameStorm::StrikePoint({1.0f, 0.0f, 2.0f}, c.m_vDirection, c.m_vNormal, c.m_fD, vPoint));
        if (c.m_bHit)
        {
            EXPECT_FLOAT_EQ(c.m_vPoint.x, vPoint.x);
            EXPECT_FLOAT_EQ(c.m_vPoint.y, vPoint.y);
            EXPECT_FLOAT_EQ(c.m_vPoint.z, vPoint.z);
        }
        else
            EXPECT_EQ(-5.0f, vPoint.x);
    }

    // Drawn strikes lie on the plane, between the up axis and 45 degrees to
    // either side.
    LoadPools();
    for (int i = 0; i < 20; ++i)
    {
        m_oStorm.PrepareStrike();
        EXPECT_FLOAT_EQ(10.0f, m_oStorm.m_vPoint.y);
        // At 45 degrees the ray moves sideways as far as it climbs, and it climbs 10, so x stays
        // within 10 of the group's 1; the small extra allows for rounding.
        EXPECT_LE(std::fabs(m_oStorm.m_vPoint.x - 1.0f), 10.0f + 1e-4f);
        EXPECT_GE(m_oStorm.m_fNextStrike, 1.0f);
        EXPECT_LE(m_oStorm.m_fNextStrike, 2.0f);
    }
    // A top plane that holds both view axes: every draw is parallel; the
    // strike falls on the heroes instead of dividing by zero.
    m_pCamera->m_aoFrustum[4] = KCameraPlane{{0.0f, 0.0f, 1.0f}, -3.0f};
    m_oStorm.PrepareStrike();
    EXPECT_EQ(1.0f, m_oStorm.m_vPoint.x);
    EXPECT_EQ(0.0f, m_oStorm.m_vPoint.y);
    EXPECT_EQ(2.0f, m_oStorm.m_vPoint.z);
}

// A start takes lightning, quad and filter with or without consent; the flash and the sound
// message depend on it.
TEST_F(CKGameStormTest, AStartTakesItsEffectsAndTheGroupsConsentAddsTheSoundAndTheFlash)
{
    for (bool bConsents : {false, true})
    {
        SCOPED_TRACE(bConsents);
        LoadPools();
        // A new storm for each round, since one that has started would not start again. Only the
        // links are copied over.
        CKGameStorm oStorm;
        oStorm.m_oLinks = m_oStorm.m_oLinks;
        // Set beforehand so the round without consent can show that the start clears it to 0; with
        // consent it reads 1 afterwards.
        oStorm.m_uEnding = 1;
        m_oGroup.m_bConsents = bConsents;
        m_oGroup.m_vCalls.clear();
        m_oSound.m_vMessages.clear();
        m_oTime.Update();
        oStorm.StormEntry(&m_oTime);
        EXPECT_EQ(1, oStorm.m_uStarted);
        EXPECT_EQ(Fx(0), oStorm.m_pLightning);
        // The parameter points into the storm itself, so it is valid only as long as that storm
        // stays alive at the same address.
        EXPECT_EQ(&oStorm.m_oLightningOwner, Fx(0)->m_pStartParams);
        EXPECT_EQ(Fx(4), oStorm.m_pQuad);
        EXPECT_EQ(Fx(6), oStorm.m_pFilter);
        EXPECT_EQ(bConsents ? Fx(2) : nullptr, oStorm.m_pFlash);
        EXPECT_EQ(1, Fx(4)->m_iStarts);
        EXPECT_EQ(&oStorm.m_oQuadOwner, Fx(4)->m_pStartParams);
        // The quad's owner refers to the strike point instead of holding a copy, so a later strike
        // moves what it points at.
        EXPECT_EQ(&oStorm.m_vPoint.x, oStorm.m_oQuadOwner.m_pPosition);
        EXPECT_EQ(&oStorm.m_oFilterOwner, Fx(6)->m_pStartParams);
        EXPECT_EQ(bConsents ? std::vector<int>{0x4911} : std::vector<int>{}, m_oSound.m_vMessages);
        EXPECT_EQ(bConsents ? 1 : 0, oStorm.m_uEnding);
        EXPECT_EQ((std::vector<std::string>{"Notify 3 0", "Forget"}), m_oGroup.m_vCalls);
        // The starting frame adds nothing to the storm's time, although the clock has already
        // moved on by 0.1 s.
        EXPECT_EQ(0.0f, oStorm.m_fTime);
    }
}

TEST_F(CKGameStormTest, WithAnEmptyLightningPoolEveryStepPreparesANewStrike)
{
    LoadPools(0);
    Frame();
    EXPECT_EQ(nullptr, m_oStorm.m_pLightning);
    // Drops the "Notify 3 0" and "Forget" of the start, leaving only the calls of the steps that
    // follow.
    m_oGroup.m_vCalls.clear();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(nullptr, m_oStorm.m_pLightning);
    // With no lightning to wait for, each step prepares a strike and notifies the group, but
    // "Forget" belongs to the start and does not come again.
    EXPECT_EQ((std::vector<std::string>{"Notify 3 0", "Notify 3 0", "Notify 3 0"}), m_oGroup.m_vCalls);
    // Three steps of 0.1 s; the starting frame before them added none.
    EXPECT_NEAR(0.3f, m_oStorm.m_fTime, 1e-5f);
}

TEST_F(CKGameStormTest, StrikesFollowFinishedLightningsAndTheEndGoesBlack)
{
    LoadPools();
    KStormScreenEffect oScreen;
    m_oStorm.m_oLinks.m_pScreenEffect = &oScreen;
    // The first 30 frames after the start bring 3 s, past any drawn strike time (2 at most) but
    // short of 5, so the first finished lightning leads to a new strike. The next 30 bring about 6
    // s, so the second one ends the storm.
    m_oStorm.m_fEndTime = 5.0f;
    Frame();
    IKFx* pFirstQuad = m_oStorm.m_pQuad;
    ASSERT_EQ(Fx(0), m_oStorm.m_pLightning);
    // While the lightning plays nothing new strikes, whatever the time.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(Fx(0), m_oStorm.m_pLightning);
    EXPECT_EQ(1, Fx(0)->m_iStarts);
    // Finished after the next strike time: a new strike, the old quad and
    // filter stopped, new ones started; the next strike time is drawn anew.
    Fx(0)->Finish();
    Frame();
    EXPECT_EQ(Fx(0), m_oStorm.m_pLightning);
    EXPECT_EQ(2, Fx(0)->m_iStarts);
    // One stop and two starts on the same quad show the order: the old quad is stopped before a
    // new one is asked for, so the pool can hand out the same effect again.
    EXPECT_EQ(1, static_cast<KStormTestFx*>(pFirstQuad)->m_iStops);
    EXPECT_EQ(Fx(4), m_oStorm.m_pQuad);
    EXPECT_EQ(2, Fx(4)->m_iStarts);
    EXPECT_GE(m_oStorm.m_fNextStrike, 1.0f);
    // Past the end time a finished lightning ends the storm: the flash to
    // black without the group's consent, quad and filter stopped and dropped,
    // the time not advanced.
    for (int i = 0; i < 30; ++i)
        Frame();
    Fx(0)->Finish();
    m_oGroup.m_vCalls.clear();
    // The quad has been stopped before, so the ending is measured as one stop more than this.
    const int iQuadStops = Fx(4)->m_iStops;
    Frame();
    EXPECT_EQ(nullptr, m_oStorm.m_pLightning);
    EXPECT_EQ(nullptr, m_oStorm.m_pQuad);
    EXPECT_EQ(nullptr, m_oStorm.m_pFilter);
    EXPECT_EQ(iQuadStops + 1, Fx(4)->m_iStops);
    // The group's consent is still false here, so this flash comes from the ending and not from a
    // strike.
    EXPECT_EQ(Fx(2), m_oStorm.m_pFlash);
    EXPECT_EQ(0xFF000000u, oScreen.m_auColours[0]);
    EXPECT_EQ(0xFF000000u, oScreen.m_auColours[1]);
    EXPECT_EQ(1, m_oStorm.m_uEnding);
    EXPECT_EQ(0.0f, m_oStorm.m_fTime);
    // The order counts: the group takes back what it handed out before it is notified of the end
    // and its lives are switched.
    EXPECT_EQ((std::vector<std::string>{"TakeBack", "Notify 5 0", "Lives 1"}), m_oGroup.m_vCalls);
}
