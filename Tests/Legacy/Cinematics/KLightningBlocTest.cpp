#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKLightningCinematicBloc.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace
{
// A lightning effect that plays until told to finish, counting its
// launches and kills.
class KTestStrike : public IKFx
{
public:
    void Clear() override {}
    int GetClassId() const override { return 101; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Show() override {}
    void Hide() override {}
    void Start() override
    {
        ++m_iLaunches;
        m_uFlagsAtLaunch = static_cast<CKLightningRecord*>(GetParams())->m_uFlags;
        SetIdle(false);
        SetPlaying(true);
        // The act may destroy the bloc that launched it.
        if (const std::function<void()> fnAct = std::exchange(m_fnOnStart, nullptr))
            fnAct();
    }
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    void Stop() override
    {
        ++m_iKills;
        Finish();
        if (const std::function<void()> fnAct = std::exchange(m_fnOnStop, nullptr))
            fnAct();
    }
    // Free again, without reaching a description whose bloc may be gone.
    void Release()
    {
        SetPlaying(false);
        SetIdle(true);
    }
    // As the effect does when its strike time is over.
    void Finish()
    {
        SetPlaying(false);
        SetIdle(true);
        static_cast<CKLightningRecord*>(GetParams())->m_uFlags &= 0x1;
    }

    int m_iLaunches = 0;
    int m_iKills = 0;
    std::function<void()> m_fnOnStart;
    std::function<void()> m_fnOnStop;
    std::uint8_t m_uFlagsAtLaunch = 0;
};

// An effect service with a pool of two lightning effects; 0.02 s frames.
class KLightningBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        oSLegacyFxServiceRecord oService;
        oService.m_vPools = {{CKLightningObjectNodeFx::ClassWord, 2, 0}};
        oService.m_vInstances = {0x100, 0x101};
        KTestReader oReader;
        oReader.m_vObjects = {&m_aoStrikes[0], &m_aoStrikes[1]};
        KMemBytes oBytes(oLegacyFxServiceData(oService));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, m_oService.Load(&oBytes.m_oFile, KSaveLevel));
        s_pService = &m_oService;
        oGetLegacyYellowPages()->SetServiceManager(&m_oService);
        oGetLegacyYellowPages()->SetFindService(
            [](IKBaseClass*, int a_iClassId) -> IKBaseClass*
            { return a_iClassId == CKSrvFx::ClassId ? s_pService : nullptr; });
        m_pBloc = std::make_unique<CKLightningCinematicBloc>();
        m_pBloc->m_pScene = &m_oScene;
        m_pBloc->m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        m_oScene.UnlinkRunning();
        m_pBloc.reset();
        oGetLegacyYellowPages()->SetFindService(nullptr);
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        m_oService.Clear();
        s_pService = nullptr;
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
    // Frames until the bloc ended (a_iMost + 1 when it did not).
    int RunFrames(int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            m_pBloc->Update(&m_oTime);
            if (!m_pBloc->HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }
    int Launches() const { return m_aoStrikes[0].m_iLaunches + m_aoStrikes[1].m_iLaunches; }
    int Kills() const { return m_aoStrikes[0].m_iKills + m_aoStrikes[1].m_iKills; }

    static inline CKSrvFx* s_pService = nullptr;
    KTestStrike m_aoStrikes[2];
    CKSrvFx m_oService;
    CKCinematicScene m_oScene;
    std::unique_ptr<CKLightningCinematicBloc> m_pBloc;
    CKTime m_oTime;
};
} // namespace

TEST_F(KLightningBlocTest, ASingleStrikeEndsWhenItFinishesAndAStopKillsIt)
{
    m_pBloc->Start();
    EXPECT_TRUE(m_oScene.IsInRunningList(m_pBloc.get()));
    ASSERT_EQ(1, m_aoStrikes[0].m_iLaunches);
    EXPECT_EQ(&m_pBloc->m_oRecord, m_aoStrikes[0].GetParams());
    // Random start and the two points, whatever the record's switch.
    EXPECT_EQ(CKLightningRecord::FlagRandomStart | CKLightningRecord::FlagGivenPoints,
              m_aoStrikes[0].m_uFlagsAtLaunch);
    EXPECT_EQ(4, RunFrames(3)); // waits while it plays
    m_aoStrikes[0].Finish();
    EXPECT_EQ(1, RunFrames(3));
    EXPECT_TRUE(m_pBloc->HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(0, Kills());
    // Stopped while striking: the strike is killed.
    m_pBloc->Start();
    m_pBloc->Stop();
    EXPECT_EQ(1, Kills());
    EXPECT_EQ(nullptr, m_pBloc->m_pStrike);
    EXPECT_FALSE(m_oScene.IsInRunningList(m_pBloc.get()));
}

TEST_F(KLightningBlocTest, RepeatedStrikesFollowEachOtherUntilTheDurationRunsOut)
{
    struct SCase
    {
        float m_fDuration;
        int m_iFinishEvery; // frames between finished strikes (0: none)
        int m_iFrames;      // the update that ends the bloc
        int m_iLaunches, m_iKills;
    };
    const SCase aCases[] = {
        {0.0f, 0, 1, 1, 1}, // one strike, killed at the next update
        {0.1f, 0, 6, 1, 1}, // one long strike through the duration
        {0.1f, 2, 6, 3, 0}, // finished before updates 2, 4, 6: two more, none killed
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fDuration);
        for (KTestStrike& o : m_aoStrikes)
            o.m_iLaunches = o.m_iKills = 0;
        m_pBloc->m_u32Flags |= CKLightningCinematicBloc::FlagRepeat;
        m_pBloc->m_fDuration = r.m_fDuration;
        m_pBloc->Start();
        int iEnded = 0;
        for (int i = 1; i <= 20 && !iEnded; ++i)
        {
            if (r.m_iFinishEvery && i % r.m_iFinishEvery == 0 && m_pBloc->IsStriking())
                static_cast<KTestStrike*>(m_pBloc->m_pStrike)->Finish();
            if (RunFrames(1) == 1)
                iEnded = i;
        }
        EXPECT_EQ(r.m_iFrames, iEnded);
        EXPECT_EQ(r.m_iLaunches, Launches());
        EXPECT_EQ(r.m_iKills, Kills());
        EXPECT_EQ(nullptr, m_pBloc->m_pStrike);
    }
}

TEST_F(KLightningBlocTest, WithoutAFreeEffectTheBlocEndsAndAnEffectTakenByAnotherOwnerIsLeftAlone)
{
    // Both effects busy elsewhere: the start ends the bloc.
    CKLightningRecord oOther;
    m_oService.AcquireFx(CKLightningObjectNodeFx::ClassWord, &oOther)->Start();
    m_oService.AcquireFx(CKLightningObjectNodeFx::ClassWord, &oOther)->Start();
    m_pBloc->Start();
    EXPECT_TRUE(m_pBloc->HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(m_oScene.IsInRunningList(m_pBloc.get()));
    // A repeat that finds none free ends the bloc at that update.
    m_aoStrikes[1].Finish();
    m_pBloc->m_u32Flags |= CKLightningCinematicBloc::FlagRepeat;
    m_pBloc->m_fDuration = 1.0f;
    m_pBloc->Start();
    ASSERT_EQ(&m_aoStrikes[1], m_pBloc->m_pStrike);
    m_aoStrikes[1].Finish();
    m_oService.AcquireFx(CKLightningObjectNodeFx::ClassWord, &oOther)->Start();
    EXPECT_EQ(1, RunFrames(3));
    // The strike finished and went to another owner: stopping the bloc
    // (or destroying it) does not kill the other owner's bolt.
    m_aoStrikes[1].m_iKills = 0;
    EXPECT_TRUE(m_aoStrikes[1].IsPlaying());
    m_pBloc->Stop();
    m_pBloc.reset();
    EXPECT_EQ(0, m_aoStrikes[1].m_iKills);
}

TEST_F(KLightningBlocTest, RecordsFillTheDescriptionAndSaveTheBaseRecordOnly)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates | CKLightningCinematicBloc::FlagRepeat;
    oSLegacyLightningFields oFields;
    oFields.m_afStart[1] = 9.0f;
    oFields.m_afEnd[2] = -3.0f;
    oFields.m_fStrikeTime = 0.25f;
    oFields.m_fWidth = 2.0f;
    oFields.m_fLengthScale = 3.0f;
    oFields.m_uRandomStart = 3;
    oFields.m_fAnimationSpeed = 1.5f;
    oFields.m_uColour = 0x44332211u;
    oFields.m_fDuration = 4.0f;
    oRecord.m_vOwn = oLegacyLightningBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    oRecord.m_vOwn.clear();
    const std::vector<std::uint8_t> vBase = oLegacyBlocData(oRecord);
    CKLightningCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBase, oOut.Used());
    }
    const CKLightningRecord& r = oBloc.m_oRecord;
    EXPECT_FLOAT_EQ(9.0f, r.m_afPointA[1]);
    EXPECT_FLOAT_EQ(-3.0f, r.m_afPointB[2]);
    EXPECT_FLOAT_EQ(0.25f, r.m_fDuration);
    EXPECT_FLOAT_EQ(2.0f, r.m_fWidthScale);
    EXPECT_FLOAT_EQ(3.0f, r.m_fLength);
    EXPECT_FLOAT_EQ(1.5f, r.m_fAnimationSpeed);
    EXPECT_EQ(0x11, r.m_oColour.m_uRed);
    EXPECT_EQ(0x44, r.m_oColour.m_uAlpha);
    EXPECT_EQ(CKLightningRecord::FlagRandomStart, r.m_uFlags); // the switch's bit 0 only
    EXPECT_FLOAT_EQ(0.0f, r.m_fRandomRange);
    EXPECT_FLOAT_EQ(4.0f, oBloc.m_fDuration);
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}

// The strike's start or stop (a kill when the bloc starts again, stops, or
// its repeat time runs out) destroys the bloc, or builds another bloc in
// its storage. Nothing of the bloc is touched after: the kill wrote the
// freed bloc's strike, and the stop or the end that follows it stopped the
// bloc built in its place.
TEST_F(KLightningBlocTest, AStrikeThatDestroysOrRebuildsItsBlocEndsTheBlocsCall)
{
    enum EWhen
    {
        TheStrikesStart,
        AKillByAStart,
        AKillByAStop,
        AKillAtTheEndOfTheRepeats
    };
    const struct
    {
        const char* m_pName;
        EWhen m_eWhen;
        bool m_bRebuilds;
    } aCases[] = {
        {"the strike's start destroys it", TheStrikesStart, false},
        {"a start kills the strike, which destroys it", AKillByAStart, false},
        {"a start kills the strike, which rebuilds it", AKillByAStart, true},
        {"a stop kills the strike, which destroys it", AKillByAStop, false},
        {"a stop kills the strike, which rebuilds it", AKillByAStop, true},
        {"the repeats' end kills the strike, which destroys it", AKillAtTheEndOfTheRepeats, false},
        {"the repeats' end kills the strike, which rebuilds it", AKillAtTheEndOfTheRepeats, true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_pBloc = std::make_unique<CKLightningCinematicBloc>();
        m_pBloc->m_pScene = &m_oScene;
        m_pBloc->m_u32Flags = IKCinematicElement::FlagUpdates;
        CKLightningCinematicBloc* pRebuilt = nullptr;
        const std::function<void()> fnAct = [&]
        {
            m_pBloc->Clear();
            if (!c.m_bRebuilds)
            {
                m_pBloc.reset();
                return;
            }
            CKLightningCinematicBloc* p = m_pBloc.release();
            p->~CKLightningCinematicBloc();
            pRebuilt = new (p) CKLightningCinematicBloc();
            pRebuilt->m_pScene = &m_oScene;
            pRebuilt->m_u32Flags = IKCinematicElement::FlagUpdates;
            m_pBloc.reset(pRebuilt);
        };
        if (c.m_eWhen == TheStrikesStart)
        {
            m_aoStrikes[0].m_fnOnStart = fnAct;
            m_pBloc->Start();
        }
        else
        {
            if (c.m_eWhen == AKillAtTheEndOfTheRepeats)
                m_pBloc->m_u32Flags |= CKLightningCinematicBloc::FlagRepeat;
            m_pBloc->Start();
            ASSERT_TRUE(m_pBloc->IsStriking());
            IKFx* pStrike = m_pBloc->m_pStrike;
            static_cast<KTestStrike*>(pStrike)->m_fnOnStop = fnAct;
            switch (c.m_eWhen)
            {
            case AKillByAStart:
                m_pBloc->Start();
                break;
            case AKillByAStop:
                m_pBloc->Stop();
                break;
            default: // no duration: the repeats end at the first update
                m_oTime.Update();
                m_pBloc->Update(&m_oTime);
                break;
            }
        }
        EXPECT_EQ(pRebuilt, m_pBloc.get());
        if (pRebuilt)
        {
            // The new bloc is as it was built: not ended, not stopped.
            EXPECT_FALSE(pRebuilt->HasFlag(IKCinematicElement::FlagDone));
            EXPECT_FALSE(m_oScene.IsInRunningList(pRebuilt));
            EXPECT_EQ(nullptr, pRebuilt->m_pStrike);
        }
        m_oScene.UnlinkRunning();
        for (KTestStrike& r : m_aoStrikes)
        {
            r.m_fnOnStart = nullptr;
            r.m_fnOnStop = nullptr;
            r.Release();
        }
    }
}
