#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKStreamAloneCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <utility>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The timeline position the game layer reports per slot.
float s_afStreamPositions[3] = {};
std::vector<std::string>* s_pStreamStarts = nullptr;

std::uint32_t LengthWord(float a_fSeconds)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_fSeconds, 4);
    return u;
}

// A sound manager whose stream player lists two streams of 10 and 6
// seconds; a scene with a stream group (volume factor 0.5, stop fade 3 s)
// holding stream blocs A (stream 0, cross-fade 2 s, follow-up B) and B
// (stream 1, no follow-up).
class KStreamBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_oSound.m_pStreamPlayer = &m_oPlayer;
        oGetLegacyYellowPages()->SetSoundModule(&m_oSound);
        s_pStreamStarts = &m_vStarts;
        std::fill(std::begin(s_afStreamPositions), std::end(s_afStreamPositions), 0.0f);
        KLegacyGameLayer& r = KGetLegacyGameLayer();
        r.m_pfnStreamPosition = [](int a_iSlot) { return s_afStreamPositions[a_iSlot]; };
        r.m_pfnStartStream = [](int a_iSlot, const char* a_pName) { s_pStreamStarts->push_back(std::to_string(a_iSlot) + a_pName); };
        oCLegacyRecordBuilder oNames;
        oNames.U32(2);
        for (const auto& [pName, fLength] : {std::pair<const char*, float>{"theme", 10.0f}, {"coda", 6.0f}})
            oNames.U16(std::uint16_t(std::strlen(pName))).Bytes(pName, std::strlen(pName)).U32(LengthWord(fLength));
        oNames.U32(0).F32(0.3f).F32(1.5f);
        KMemBytes oIn(oNames.Take());
        ASSERT_EQ(1, m_oPlayer.LoadNames(&oIn.m_oFile));
        for (IKCinematicElement* p : std::initializer_list<IKCinematicElement*>{&m_oA, &m_oB, &m_oGroup})
        {
            m_oScene.m_vLinks.push_back(p);
            p->m_pScene = &m_oScene;
            p->m_u32Flags = IKCinematicElement::FlagUpdates;
        }
        m_oGroup.m_fVolumeFactor = 0.5f;
        m_oGroup.m_fStopFadeTime = 3.0f;
        m_oGroup.m_vMembers = {&m_oA, &m_oB};
        for (CKStreamCinematicBloc* p : {&m_oA, &m_oB})
        {
            p->m_pSecondObject = &m_oGroup;
            p->m_fVolume = 0.8f;
            p->m_fFadeInTime = 1.0f;
            p->m_fCrossFadeTime = 2.0f;
        }
        m_oA.m_vFollowUps = {&m_oB};
        m_oB.m_u32Stream = 1;
        // A stream bloc never fires links, even with the bit set.
        m_oA.m_u16FirstOutput = 2;
        m_oA.m_u16LinkCount = 1;
        m_oA.m_u32Flags |= IKCinematicElement::FlagTriggersLinks;
    }
    void TearDown() override
    {
        m_oScene.UnlinkRunning();
        m_oPlayer.Destroy();
        KLegacyGameLayer& r = KGetLegacyGameLayer();
        r.m_pfnStreamPosition = nullptr;
        r.m_pfnStartStream = nullptr;
        s_pStreamStarts = nullptr;
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        m_oSound.m_pStreamPlayer = nullptr;
    }
    bool Runs(const IKCinematicElement& a_rElement) const { return m_oScene.IsInRunningList(&a_rElement); }
    const CSStreamSlot& Slot(std::uint8_t a_uChannel) const { return m_oPlayer.GetSlot(a_uChannel); }

    CKSoundManager m_oSound;
    CSStreamPlayer m_oPlayer;
    std::vector<std::string> m_vStarts;
    CKCinematicScene m_oScene;
    CKStreamCinematicBloc m_oA, m_oB;
    CKStreamGroupBlocCinematicBloc m_oGroup;
};
} // namespace

TEST_F(KStreamBlocTest, AChainEndsACrossFadeEarlyAndItsFollowUpFadesInAsItFadesOut)
{
    m_oA.Preload();
    ASSERT_EQ(0, m_oA.m_u8Channel);
    m_oA.Start();
    EXPECT_TRUE(Runs(m_oA));
    EXPECT_FALSE(m_oA.HasFlag(IKCinematicElement::FlagTriggersLinks));
    // Faded in to its volume times the group's factor; the follow-up's
    // channel is open and waits.
    EXPECT_FLOAT_EQ(0.4f, Slot(0).m_fLimit);
    EXPECT_NE(0u, Slot(0).m_uFlags & CSStreamSlot::FlagFadingIn);
    EXPECT_EQ(0, m_oA.m_u8FollowUp);
    EXPECT_EQ(1, m_oB.m_u8Channel);
    m_oPlayer.Advance(0, 0.1f);
    EXPECT_EQ((std::vector<std::string>{"0LVL000\\WINQZ\\WINQZ0.ksb"}), m_vStarts);
    m_oPlayer.Advance(0, 1.0f);
    EXPECT_FLOAT_EQ(0.4f, Slot(0).m_fCurrent);
    // 10 s long, 2 s cross-fade: it runs at 7.9 and ends at 8.
    s_afStreamPositions[0] = 7.9f;
    m_oA.Update(nullptr);
    EXPECT_TRUE(Runs(m_oA));
    s_afStreamPositions[0] = 8.0f;
    m_oA.Update(nullptr);
    EXPECT_FALSE(Runs(m_oA));
    EXPECT_TRUE(Runs(m_oB));
    EXPECT_EQ(nullptr, m_oB.m_pPrevious); // used by its start, then forgotten
    EXPECT_FALSE(Runs(m_oGroup)); // no links fired
    // A fades out to its end volume (0, whatever the file said) over the
    // cross-fade time while B fades in.
    EXPECT_NE(0u, Slot(0).m_uFlags & CSStreamSlot::FlagFadingOut);
    EXPECT_FLOAT_EQ(0.2f, Slot(0).m_fSpeed);
    EXPECT_NE(0u, Slot(1).m_uFlags & CSStreamSlot::FlagFadingIn);
    for (int i = 0; i < 40; ++i)
        m_oPlayer.Advance(0, 0.1f);
    EXPECT_EQ(0u, Slot(0).m_uFlags); // faded out and freed
    EXPECT_FLOAT_EQ(std::numeric_limits<float>::max(), m_oPlayer.Position(0));
    // B has no follow-up: a stopped sound reports the largest position and
    // it ends at its next update, starting nothing.
    s_afStreamPositions[1] = std::numeric_limits<float>::max();
    m_oB.Update(nullptr);
    EXPECT_FALSE(Runs(m_oB));
    EXPECT_EQ(CKStreamCinematicBloc::NoFollowUp, m_oB.m_u8FollowUp);
}

TEST_F(KStreamBlocTest, FollowUpsAreDrawnByTheirShareOfTheRandomRange)
{
    struct SCase
    {
        std::size_t m_uCount;
        std::uint32_t m_uRandom;
        std::uint8_t m_uPick;
    };
    const SCase aCases[] = {{0, 100, 255},   {1, 0, 0},      {1, 32767, 0},  {4, 0, 0},     {4, 8191, 0},
                            {4, 8192, 1},    {4, 24575, 2},  {4, 24576, 3},  {4, 32767, 3}, {3, 16384, 1}};
    for (const SCase& r : aCases)
    {
        m_oB.m_vFollowUps.assign(r.m_uCount, &m_oA);
        EXPECT_EQ(r.m_uPick, m_oB.PickFollowUp(r.m_uRandom)) << r.m_uCount << " " << r.m_uRandom;
    }
}

TEST_F(KStreamBlocTest, WithoutAChannelOrAStreamNothingPlays)
{
    struct SCase
    {
        const char* m_pName;
        std::uint32_t m_uStream;
        bool m_bChannelsTaken;
        bool m_bEndsAtFirstUpdate;
    };
    const SCase aCases[] = {
        // Position 0 against a length of 10: it waits until stopped.
        {"every channel open", 0, true, false},
        // Length 0: the end is reached at once.
        {"a stream past the table", 7, false, true},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oPlayer.StopAll();
        m_vStarts.clear();
        if (r.m_bChannelsTaken)
            for (int i = 0; i < 3; ++i)
            {
                m_oPlayer.AllocateSlot(1, 0);
                m_oPlayer.GetSlot(i).m_uFlags |= CSStreamSlot::FlagKeepOpen;
            }
        m_oB.m_u32Stream = r.m_uStream;
        m_oB.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oB.Preload();
        EXPECT_EQ(CKStreamCinematicBloc::NoChannel, m_oB.m_u8Channel);
        m_oB.Start();
        m_oPlayer.Advance(0, 0.1f);
        EXPECT_TRUE(m_vStarts.empty());
        m_oB.Update(nullptr);
        EXPECT_EQ(!r.m_bEndsAtFirstUpdate, Runs(m_oB));
        m_oB.Stop();
        EXPECT_FALSE(Runs(m_oB));
    }
}

TEST_F(KStreamBlocTest, StoppingFadesOutOverTheGroupsTimeAndStopsThePickedFollowUp)
{
    m_oA.Preload();
    m_oA.Start();
    m_oPlayer.Advance(0, 1.5f); // started
    m_oPlayer.Advance(0, 1.5f); // faded in
    m_oB.m_u32Flags |= IKCinematicElement::FlagRunning;
    m_oA.Stop();
    EXPECT_FALSE(Runs(m_oA));
    EXPECT_TRUE(m_oA.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(Runs(m_oGroup)); // its links never run
    EXPECT_FLOAT_EQ(0.4f / 3.0f, Slot(0).m_fSpeed);
    EXPECT_TRUE(m_oB.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(CKStreamCinematicBloc::NoFollowUp, m_oA.m_u8FollowUp);
    // Without a group: the cross-fade time, at the bloc's own volume.
    m_oPlayer.StopAll();
    m_oA.m_pSecondObject = nullptr;
    m_oA.m_u32Flags = IKCinematicElement::FlagUpdates;
    m_oA.Preload();
    m_oA.Start();
    EXPECT_FLOAT_EQ(0.8f, Slot(0).m_fLimit);
    m_oPlayer.Advance(0, 1.5f);
    m_oPlayer.Advance(0, 1.5f);
    m_oA.Stop();
    EXPECT_FLOAT_EQ(0.4f, Slot(0).m_fSpeed);
}

TEST_F(KStreamBlocTest, PlayedOnceChainsThatLoopStopPassingPreloadsAndStopsOn)
{
    // A and B each other's follow-up, both played once and done: a preload
    // passes on along the loop once.
    m_oB.m_vFollowUps = {&m_oA};
    for (CKStreamCinematicBloc* p : {&m_oA, &m_oB})
        p->m_u32Flags |= IKCinematicElement::FlagPlaysOnce | IKCinematicElement::FlagDone;
    m_oA.Preload();
    EXPECT_EQ(CKStreamCinematicBloc::NoChannel, m_oA.m_u8Channel);
    // Each picked the other: a stop passes on along the loop once.
    m_oA.m_u8FollowUp = 0;
    m_oB.m_u8FollowUp = 0;
    m_oA.Stop();
    EXPECT_TRUE(m_oA.HasFlag(IKCinematicElement::FlagDone) && m_oB.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(CKStreamCinematicBloc::NoFollowUp, m_oB.m_u8FollowUp);
}

TEST_F(KStreamBlocTest, AStreamAloneRunsUntilStoppedThenFadesOut)
{
    CKStreamAloneCinematicBloc oAlone;
    oAlone.m_pScene = &m_oScene;
    oAlone.m_u32Flags = IKCinematicElement::FlagUpdates;
    oAlone.m_fVolume = 0.6f;
    oAlone.m_fFadeInTime = 0.0f;
    oAlone.m_fFadeOutTime = 2.0f;
    oAlone.m_u32Stream = 1;
    oAlone.Preload();
    ASSERT_EQ(0, oAlone.m_u8Channel);
    EXPECT_EQ(1u, Slot(0).m_uMode);
    oAlone.Start();
    m_oPlayer.Advance(0, 0.1f);
    m_oPlayer.Advance(0, 0.1f);
    EXPECT_FLOAT_EQ(0.6f, Slot(0).m_fCurrent);
    s_afStreamPositions[0] = std::numeric_limits<float>::max();
    oAlone.Update(nullptr);
    EXPECT_TRUE(m_oScene.IsInRunningList(&oAlone));
    oAlone.Stop();
    EXPECT_FALSE(m_oScene.IsInRunningList(&oAlone));
    EXPECT_FLOAT_EQ(0.3f, Slot(0).m_fSpeed);
    for (int i = 0; i < 25; ++i)
        m_oPlayer.Advance(0, 0.1f);
    EXPECT_EQ(0u, Slot(0).m_uFlags);
}

TEST_F(KStreamBlocTest, StreamRecordsLoadAndSaveAndTheirEndVolumeIsDropped)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates;
    oRecord.m_vOwn = oLegacyStreamBlocFields(1.0f, 0.8f, 2.0f, 0.0f, 3, {oLegacyNoRef, oLegacyNoRef});
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    oRecord.m_vOwn = oLegacyStreamBlocFields(1.0f, 0.8f, 2.0f, 0.7f, 3, {oLegacyNoRef, oLegacyNoRef});
    const std::vector<std::uint8_t> vLoud = oLegacyBlocData(oRecord);
    CKStreamCinematicBloc oBloc;
    {
        KMemBytes oIn(vLoud);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vLoud.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_FLOAT_EQ(0.0f, oBloc.m_fEndVolume);
        EXPECT_EQ(2u, oBloc.m_vFollowUps.size());
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBytes, oOut.Used());
    }
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
    std::vector<std::uint8_t> vHuge = vBytes;
    vHuge[IKCinematicBloc::BaseRecordSize + 3] = 0x7F;
    KMemBytes oHuge(vHuge);
    oHuge.m_oFile.SetRecordEnd(std::int64_t(vHuge.size()));
    EXPECT_EQ(0, oBloc.Load(&oHuge.m_oFile, KSaveLevel));
    oRecord.m_vOwn = oLegacyStreamAloneBlocFields(0.5f, 0.9f, 2, 1.5f);
    const std::vector<std::uint8_t> vAlone = oLegacyBlocData(oRecord);
    CKStreamAloneCinematicBloc oAlone;
    KMemBytes oIn(vAlone);
    oIn.m_oFile.SetRecordEnd(std::int64_t(vAlone.size()));
    ASSERT_EQ(1, oAlone.Load(&oIn.m_oFile, KSaveLevel));
    EXPECT_FLOAT_EQ(1.5f, oAlone.m_fFadeOutTime);
    KMemBytes oOut({});
    oAlone.Save(&oOut.m_oFile, KSaveLevel);
    EXPECT_EQ(vAlone, oOut.Used());
}

TEST_F(KStreamBlocTest, AFollowUpStartedAgainDoesNotReachABlocReleasedSinceItsHandOver)
{
    // A bloc of its own hands over to B, then goes; B is stopped and started
    // again (its scene replayed) and must not fade the released bloc's
    // channel out (a use after free before).
    auto pHandOver = std::make_unique<CKStreamCinematicBloc>();
    pHandOver->m_pScene = &m_oScene;
    pHandOver->m_vFollowUps = {&m_oB};
    pHandOver->m_u8FollowUp = 0;
    pHandOver->End();
    EXPECT_TRUE(Runs(m_oB));
    pHandOver.reset();
    m_oB.Stop();
    m_oB.Start();
    EXPECT_TRUE(Runs(m_oB));
    m_oB.Stop();
}

namespace
{
// A stream bloc whose preload, start or stop then acts (once).
class KActingStream : public CKStreamCinematicBloc
{
public:
    void Preload() override
    {
        CKStreamCinematicBloc::Preload();
        Act(m_fnOnPreload);
    }
    void Start() override
    {
        CKStreamCinematicBloc::Start();
        Act(m_fnOnStart);
    }
    void Stop() override
    {
        CKStreamCinematicBloc::Stop();
        Act(m_fnOnStop);
    }
    static void Act(std::function<void()>& a_rfnAct)
    {
        // The act may destroy this bloc: nothing is touched after.
        if (const std::function<void()> fnAct = std::exchange(a_rfnAct, nullptr))
            fnAct();
    }
    int m_iPreloads = 0;
    std::function<void()> m_fnOnPreload;
    std::function<void()> m_fnOnStart;
    std::function<void()> m_fnOnStop;
};
} // namespace

// A ends (its follow-up B starts), is stopped (B stops), or is preloaded
// while done and played once (B, then C, preload); B's call destroys A,
// builds another bloc in A's storage, or destroys C. The call on A ends and
// touches nothing of A: the end faded the freed bloc's channel, the stop
// finished it (and the bloc built in its place was marked done), the
// preload walked its freed follow-ups; a follow-up destroyed is passed over.
TEST_F(KStreamBlocTest, AFollowUpThatDestroysOrRebuildsItsBlocOrAnotherFollowUpIsNotReachedAfter)
{
    enum ECall
    {
        Ends,
        Stopped,
        Preloaded
    };
    enum EAct
    {
        Nothing,
        DestroysA,
        RebuildsA,
        DestroysC
    };
    const struct
    {
        const char* m_pName;
        ECall m_eCall;
        EAct m_eAct;
        bool m_bCPreloads;
    } aCases[] = {
        {"ends: nothing", Ends, Nothing, false},
        {"ends: B's start destroys A", Ends, DestroysA, false},
        {"ends: B's start rebuilds A", Ends, RebuildsA, false},
        {"stopped: nothing", Stopped, Nothing, false},
        {"stopped: B's stop destroys A", Stopped, DestroysA, false},
        {"stopped: B's stop rebuilds A", Stopped, RebuildsA, false},
        {"preloaded: nothing", Preloaded, Nothing, true},
        {"preloaded: B's preload destroys A", Preloaded, DestroysA, false},
        {"preloaded: B's preload rebuilds A", Preloaded, RebuildsA, false},
        {"preloaded: B's preload destroys C", Preloaded, DestroysC, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_oPlayer.StopAll();
        auto pA = std::make_unique<CKStreamCinematicBloc>();
        auto pB = std::make_unique<KActingStream>();
        auto pC = std::make_unique<KActingStream>();
        int iCPreloads = 0;
        pC->m_fnOnPreload = [&iCPreloads] { ++iCPreloads; };
        for (CKStreamCinematicBloc* p : {pA.get(), static_cast<CKStreamCinematicBloc*>(pB.get()),
                                         static_cast<CKStreamCinematicBloc*>(pC.get())})
        {
            p->m_pScene = &m_oScene;
            p->m_u32Flags = IKCinematicElement::FlagUpdates;
            p->m_fCrossFadeTime = 2.0f;
        }
        pA->m_vFollowUps = {pB.get()};
        pB->m_u32Stream = 1;
        if (c.m_eCall == Preloaded)
        {
            pA->m_vFollowUps = {pB.get(), pC.get()};
            pA->m_u32Flags |= IKCinematicElement::FlagPlaysOnce | IKCinematicElement::FlagDone;
        }
        else
        {
            pA->Preload();
            pA->Start();
            ASSERT_EQ(0, pA->m_u8FollowUp);
        }
        CKStreamCinematicBloc* pRebuilt = nullptr;
        std::function<void()> fnAct;
        switch (c.m_eAct)
        {
        case DestroysA:
            fnAct = [&]
            {
                pA->Clear();
                pA.reset();
            };
            break;
        case RebuildsA:
            fnAct = [&]
            {
                pA->Clear();
                CKStreamCinematicBloc* p = pA.release();
                p->~CKStreamCinematicBloc();
                pRebuilt = new (p) CKStreamCinematicBloc();
                pRebuilt->m_pScene = &m_oScene;
                pA.reset(pRebuilt);
            };
            break;
        case DestroysC:
            fnAct = [&] { pC.reset(); };
            break;
        case Nothing:
            break;
        }
        (c.m_eCall == Ends      ? pB->m_fnOnStart
         : c.m_eCall == Stopped ? pB->m_fnOnStop
                                : pB->m_fnOnPreload) = fnAct;
        switch (c.m_eCall)
        {
        case Ends:
            pA->End();
            break;
        case Stopped:
            pA->Stop();
            break;
        case Preloaded:
            pA->Preload();
            break;
        }
        EXPECT_EQ(c.m_bCPreloads ? 1 : 0, iCPreloads);
        if (c.m_eCall == Ends)
            EXPECT_TRUE(Runs(*pB));
        if (pRebuilt)
        {
            // The new bloc is as it was built: not finished, no channel.
            EXPECT_EQ(pRebuilt, pA.get());
            EXPECT_FALSE(pRebuilt->HasFlag(IKCinematicElement::FlagDone));
            EXPECT_EQ(CKStreamCinematicBloc::NoChannel, pRebuilt->m_u8Channel);
        }
        else if (c.m_eAct == DestroysA)
            EXPECT_EQ(nullptr, pA);
        else if (pA && c.m_eCall != Preloaded)
            EXPECT_TRUE(pA->HasFlag(IKCinematicElement::FlagDone));
        m_oScene.UnlinkRunning();
        for (CKStreamCinematicBloc* p : {pA.get(), static_cast<CKStreamCinematicBloc*>(pB.get()),
                                         static_cast<CKStreamCinematicBloc*>(pC.get())})
            if (p)
                p->m_pPrevious = nullptr;
    }
}
