#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKDovizivoCinematicBloc.h"
#include "Legacy/Cinematics/CKEndDoor.h"
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKLogicalAnd.h"
#include "Legacy/Cinematics/CKLogicalOr.h"
#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"
#include "Legacy/Cinematics/CKPlaySoundCinematicBloc.h"
#include "Legacy/Cinematics/CKRandLogicalDoor.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Cinematics/CKStartDoor.h"
#include "Legacy/Cinematics/CKStartEventCinematicBloc.h"
#include "Legacy/Cinematics/CKTeleportCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A legacy time of fixed 0.02 s steps.
struct KCineClock
{
    KCineClock()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    ~KCineClock() { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
    CKTime m_oTime;
};

// A scene over a list of elements: each joins the link table and names the
// scene.
void Wire(CKCinematicScene& a_rScene, std::initializer_list<IKCinematicElement*> a_lElements)
{
    for (IKCinematicElement* p : a_lElements)
    {
        a_rScene.m_vLinks.push_back(p);
        p->m_pScene = &a_rScene;
    }
}

void Links(IKCinematicElement& a_rElement, std::uint16_t a_uOutput, std::uint16_t a_uStop, std::uint16_t a_uCount,
           std::uint32_t a_uFlags)
{
    a_rElement.m_u16FirstOutput = a_uOutput;
    a_rElement.m_u16FirstStop = a_uStop;
    a_rElement.m_u16LinkCount = a_uCount;
    a_rElement.m_u32Flags = a_uFlags;
}

constexpr std::uint32_t Updates = IKCinematicElement::FlagUpdates;
constexpr std::uint32_t Triggers = IKCinematicElement::FlagTriggersLinks;
constexpr std::uint16_t None = IKCinematicElement::NoLink;

std::vector<std::string> Raised()
{
    std::vector<std::string> v;
    for (const std::string& s : KTakeRecordedCalls())
        if (s.rfind("Service5.Raise", 0) == 0)
            v.push_back(s);
    return v;
}

class KCinematicSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pEvents = std::make_unique<CKSrvEvent>();
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        KSetCallRecording(false);
        m_pEvents.reset();
    }
    std::unique_ptr<CKSrvEvent> m_pEvents;
    KCineClock m_oClock;
};
} // namespace

TEST_F(KCinematicSceneTest, RunsSplitTheLinkCountBetweenOutputsAndStops)
{
    const struct
    {
        std::uint16_t m_uOutput, m_uStop, m_uCount;
        std::uint32_t m_uOutFirst, m_uOutCount, m_uStopFirst, m_uStopCount;
    } aCases[] = {
        {3, 5, 4, 3, 2, 5, 2}, {3, None, 4, 3, 4, None, 0}, {None, 5, 4, None, 0, 5, 4},
        {None, None, 4, None, 0, None, 0}, {5, 3, 4, 5, 0, 3, 4}, // a stop run before the outputs
    };
    for (const auto& c : aCases)
    {
        CKPauseCinematicBloc oBloc;
        Links(oBloc, c.m_uOutput, c.m_uStop, c.m_uCount, 0);
        std::uint32_t uFirst = 0, uCount = 0;
        oBloc.GetOutputRun(uFirst, uCount);
        EXPECT_EQ(c.m_uOutCount, uCount) << c.m_uOutput << " " << c.m_uStop;
        if (uCount)
            EXPECT_EQ(c.m_uOutFirst, uFirst);
        oBloc.GetStopRun(uFirst, uCount);
        EXPECT_EQ(c.m_uStopCount, uCount) << c.m_uOutput << " " << c.m_uStop;
        if (uCount)
            EXPECT_EQ(c.m_uStopFirst, uFirst);
    }
}

TEST_F(KCinematicSceneTest, ASceneRunsFromItsStartDoorThroughAPauseAndAnEventToItsEnd)
{
    CKCinematicScene oScene;
    CKStartDoor oStart;
    CKPauseCinematicBloc oPause;
    CKStartEventCinematicBloc oEvent;
    Wire(oScene, {&oPause, &oEvent});
    oStart.m_pScene = &oScene;
    oScene.m_pStartDoor = &oStart;
    Links(oStart, 0, None, 1, 0);
    Links(oPause, 1, None, 1, Updates | Triggers);
    Links(oEvent, None, None, 0, Updates);
    oPause.m_fDuration = 0.03f;
    oEvent.m_u16Event = 0x42;
    oScene.m_u16EndEvent = 0x51;
    oScene.Play();
    ASSERT_TRUE(oScene.IsRunning());
    EXPECT_EQ(&oPause, oScene.GetRunningHead());
    // 0.03 s: tested then decreased, so the pause ends at its third update.
    for (int i = 0; i < 2; ++i)
        oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oPause.HasFlag(IKCinematicElement::FlagRunning));
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oPause.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(&oEvent, oScene.GetRunningHead());
    EXPECT_TRUE(Raised().empty());
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(66)"}, Raised());
    // The list is empty: the next update stops the scene once, with its event.
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_FALSE(oScene.IsRunning());
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(81)"}, Raised());
    EXPECT_FALSE(oPause.HasFlag(IKCinematicElement::FlagDone)); // done bits cleared at the end
    EXPECT_TRUE(oScene.m_u16Flags & CKCinematicScene::FlagPlayed);
    // A plays-once scene that played is refused (its elapsed word reset).
    oScene.m_u16Flags |= CKCinematicScene::FlagPlaysOnce;
    oScene.m_u32Elapsed = 9;
    oScene.Play();
    EXPECT_FALSE(oScene.IsRunning());
    EXPECT_EQ(0u, oScene.m_u32Elapsed);
}

TEST_F(KCinematicSceneTest, DoorsFireByTheirRulesAtTheUpdateAfterTheArrival)
{
    CKCinematicScene oScene;
    CKLogicalAnd oAnd;
    CKLogicalOr oOr;
    CKRandLogicalDoor oRand;
    CKPauseCinematicBloc oTarget;
    Wire(oScene, {&oAnd, &oOr, &oRand, &oTarget});
    oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
    for (IKLogicalDoor* p : {static_cast<IKLogicalDoor*>(&oAnd), static_cast<IKLogicalDoor*>(&oOr),
                             static_cast<IKLogicalDoor*>(&oRand)})
        Links(*p, 3, None, 1, Updates | Triggers);
    oTarget.m_u32Flags = 0; // not updated: it stays running once started
    oTarget.m_fDuration = 1.0f;

    // AND 3: three arrivals, fires at the next update, its output once.
    oAnd.m_u32Required = 3;
    for (int i = 0; i < 3; ++i)
        oAnd.Start();
    EXPECT_EQ(3u, oAnd.m_u32Arrivals);
    EXPECT_FALSE(oTarget.HasFlag(IKCinematicElement::FlagRunning));
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oTarget.HasFlag(IKCinematicElement::FlagRunning));
    EXPECT_TRUE(oAnd.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(0u, oAnd.m_u32Arrivals);
    EXPECT_EQ(1u, oScene.CountRunning());
    // AND 0 never fires.
    oAnd.m_u32Required = 0;
    oAnd.Start();
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oAnd.HasFlag(IKCinematicElement::FlagRunning));
    oAnd.Rewind();

    // OR with two arrivals before its update waits.
    oOr.Start();
    oOr.Start();
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oOr.HasFlag(IKCinematicElement::FlagRunning));

    // The random door ends on arrival, starting nothing, its trigger gone.
    oScene.RemoveCinematicBloc(&oTarget);
    oTarget.m_u32Flags = 0;
    oRand.Start();
    EXPECT_TRUE(oRand.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(oRand.HasFlag(IKCinematicElement::FlagTriggersLinks));
    EXPECT_FALSE(oScene.IsInRunningList(&oRand));
    EXPECT_FALSE(oTarget.HasFlag(IKCinematicElement::FlagRunning));
}

TEST_F(KCinematicSceneTest, AnEndDoorWithBit3StopsItsSceneAndTheWalkStopsThere)
{
    CKCinematicScene oScene;
    CKEndDoor oEnd;
    CKPauseCinematicBloc oLater;
    Wire(oScene, {&oEnd, &oLater});
    Links(oEnd, None, None, 0, Updates | IKCinematicElement::FlagEndsScene);
    Links(oLater, None, None, 0, Updates);
    oLater.m_fDuration = 0.0f;
    oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
    oLater.Start(); // second in the list after the door arrives
    oEnd.Start();
    oScene.Update(&m_oClock.m_oTime);
    EXPECT_FALSE(oScene.IsRunning());
    // The pause after the door was rewound, not updated (it would have ended).
    EXPECT_FALSE(oLater.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(nullptr, oScene.GetRunningHead());
}

TEST_F(KCinematicSceneTest, ALoopOfElementsThatEndAtOnceStopsAtTheElementStillFinishing)
{
    CKCinematicScene oScene;
    CKTeleportCinematicBloc oA, oB; // no marker: each ends as it starts
    Wire(oScene, {&oA, &oB});
    Links(oA, 1, None, 1, Triggers);
    Links(oB, 0, None, 1, Triggers);
    oA.Start();
    EXPECT_TRUE(oA.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_TRUE(oB.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(nullptr, oScene.GetRunningHead());
    // Starting a running element again does not close the list on itself.
    CKPauseCinematicBloc oPause;
    Wire(oScene, {&oPause});
    oPause.Start();
    oPause.Start();
    EXPECT_EQ(1u, oScene.CountRunning());
}

namespace
{
// A pause bloc that counts the calls its links and the scene make.
class KCountedPause : public CKPauseCinematicBloc
{
public:
    void Stop() override
    {
        ++m_uStops;
        CKPauseCinematicBloc::Stop();
    }
    void End() override
    {
        ++m_uEnds;
        CKPauseCinematicBloc::End();
    }
    std::uint32_t m_uStops = 0;
    std::uint32_t m_uEnds = 0;
};

// Blocs 0..n-1 at link-table indices 0..n-1, bloc i starting i+1 and
// stopping i+2 and i+3 (as far as the table reaches): overlapping stop runs.
void WireOverlappingStops(CKCinematicScene& a_rScene, std::vector<std::unique_ptr<KCountedPause>>& a_rvBlocs,
                          std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        a_rvBlocs.push_back(std::make_unique<KCountedPause>());
        Wire(a_rScene, {a_rvBlocs.back().get()});
    }
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const std::uint32_t uLinks = i + 3 < a_uCount ? 3u : a_uCount - 1 - i;
        const std::uint16_t uOutput = uLinks ? std::uint16_t(i + 1) : None;
        const std::uint16_t uStop = uLinks > 1 ? std::uint16_t(i + 2) : None;
        Links(*a_rvBlocs[i], uOutput, uStop, std::uint16_t(uLinks), Updates | Triggers);
        a_rvBlocs[i]->m_fDuration = 0.0f;
    }
}
} // namespace

// Stopping one bloc of such a chain once reached every bloc below it an
// exponential number of times (5,025 stops at 30 blocs, 23 million at 60):
// each element now fires its links at most once per outside call.
TEST_F(KCinematicSceneTest, OverlappingStopRunsCostLinearWorkPerOutsideCall)
{
    for (std::uint32_t uCount : {30u, 60u, 1000u})
    {
        SCOPED_TRACE(uCount);
        for (int iEntry = 0; iEntry < 3; ++iEntry)
        {
            SCOPED_TRACE(iEntry == 0 ? "stop" : iEntry == 1 ? "stop message" : "update");
            CKCinematicScene oScene;
            oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
            std::vector<std::unique_ptr<KCountedPause>> vBlocs;
            WireOverlappingStops(oScene, vBlocs, uCount);
            if (iEntry == 0)
                vBlocs[0]->Stop();
            else if (iEntry == 1)
                vBlocs[0]->OnMessage(IKCinematicElement::MessageStop, nullptr);
            else
            {
                vBlocs[0]->Start();
                oScene.Update(&m_oClock.m_oTime);
            }
            std::uint64_t uStops = 0;
            for (const auto& pBloc : vBlocs)
            {
                EXPECT_LE(pBloc->m_uEnds, 3u);
                uStops += pBloc->m_uStops;
            }
            // Each bloc's two stop links fire once: at most 2n stops, plus
            // the one from outside.
            EXPECT_LE(uStops, 2u * uCount + 1u);
            // A chain within the depth bound still reaches the end of the
            // table (a longer one stops at the bound, as before).
            if (uCount <= 60)
                EXPECT_TRUE(vBlocs.back()->HasFlag(IKCinematicElement::FlagDone));
            oScene.UnlinkRunning();
            oScene.m_u16Flags = 0;
        }
    }
}

// The depth bound is the scene's: a chain that ends as it starts (played-once
// blocs already done) stops at the bound in one scene without holding a
// second scene's chain back.
TEST_F(KCinematicSceneTest, TheLinkDepthBelongsToTheSceneAndEndsWithEachCall)
{
    CKCinematicScene oFirst, oSecond;
    std::vector<std::unique_ptr<KCountedPause>> vFirst, vSecond;
    WireOverlappingStops(oFirst, vFirst, 8);
    WireOverlappingStops(oSecond, vSecond, 8);
    // A bloc of the first scene whose end also ends the second's chain.
    vFirst[0]->Stop();
    EXPECT_EQ(0, oFirst.GetLinkDepth());
    const std::uint32_t uPass = oFirst.GetLinkPass();
    vSecond[0]->Stop();
    EXPECT_EQ(0, oSecond.GetLinkDepth());
    EXPECT_EQ(uPass, oFirst.GetLinkPass());
    EXPECT_TRUE(vSecond.back()->HasFlag(IKCinematicElement::FlagDone));
    // A second outside call is a new pass: the chain fires again.
    const std::uint32_t uBefore = vFirst[7]->m_uEnds;
    vFirst[0]->Stop();
    EXPECT_GT(vFirst[7]->m_uEnds, uBefore);
    EXPECT_NE(uPass, oFirst.GetLinkPass());
    oFirst.UnlinkRunning();
    oSecond.UnlinkRunning();
}

TEST_F(KCinematicSceneTest, PrepareRefusesRunsPastTheTableAndElementsOfAnotherScene)
{
    CKCinematicScene oScene, oOther;
    CKPauseCinematicBloc oPause;
    Wire(oScene, {&oPause});
    Links(oPause, 0, None, 1, 0);
    EXPECT_EQ(1, oScene.Prepare(KSaveLevel));
    Links(oPause, 0, None, 2, 0);
    EXPECT_EQ(0, oScene.Prepare(KSaveLevel));
    Links(oPause, 0, None, 1, 0);
    oPause.m_pScene = &oOther;
    EXPECT_EQ(0, oScene.Prepare(KSaveLevel));
}

TEST_F(KCinematicSceneTest, ZeroOrNegativeTransitionTimesEndTheirPhaseAtTheNextUpdate)
{
    for (float fTime : {0.0f, -1.0f})
    {
        CKCinematicScene oScene;
        oScene.m_u8Transition = CKCinematicScene::TransitionUsed | (1 << 1) | (1 << 3); // fade in, fade out
        oScene.m_fOpeningFadeTime = oScene.m_fClosingFadeTime = fTime;
        oScene.m_u16EndEvent = 7;
        oScene.Play();
        EXPECT_TRUE(oScene.m_u8Transition & CKCinematicScene::TransitionOpening);
        oScene.Update(&m_oClock.m_oTime); // the empty list stops it: closing
        EXPECT_FALSE(oScene.m_u8Transition & CKCinematicScene::TransitionOpening) << fTime;
        EXPECT_TRUE(oScene.IsRunning());
        oScene.Update(&m_oClock.m_oTime);
        EXPECT_FALSE(oScene.IsRunning()) << fTime;
        EXPECT_EQ(std::vector<std::string>{"Service5.Raise(7)"}, Raised());
    }
}

TEST_F(KCinematicSceneTest, ASkippedSceneEndsThroughItsEndFadeAndAZeroFadeEndsAtOnce)
{
    CKCinematicScene oScene;
    CKPauseCinematicBloc oPause;
    Wire(oScene, {&oPause});
    Links(oPause, None, None, 0, Updates);
    oPause.m_fDuration = 10.0f;
    oScene.m_u16EndEvent = 3;
    oScene.m_fEndFadeTime = 0.0f;
    oScene.Play();
    oPause.Start();
    oScene.Skip();
    EXPECT_FALSE(oScene.IsRunning());
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(3)"}, Raised());
    // A fade of 0.2 s: 510 / 0.2 x 0.02 = 51 a step, full after 5 updates.
    oScene.m_fEndFadeTime = 0.2f;
    oScene.m_u16Flags &= std::uint16_t(~CKCinematicScene::FlagPlayed);
    oScene.Play();
    oScene.Skip();
    ASSERT_TRUE(oScene.m_u8Transition & CKCinematicScene::TransitionEndFade);
    for (int i = 0; i < 5; ++i)
        oScene.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(oScene.m_u16Flags & CKCinematicScene::FlagFadingBack);
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(3)"}, Raised());
    for (int i = 0; i < 5 && oScene.IsRunning(); ++i)
        oScene.Update(&m_oClock.m_oTime);
    EXPECT_FALSE(oScene.IsRunning());
    EXPECT_EQ(0, oScene.m_u8FadeLevel);
}

TEST_F(KCinematicSceneTest, TheServicePlaysAndStopsByMessageAndByTheLevelTable)
{
    CKSrvCinematic oService;
    CKCinematicScene aScenes[2];
    CKPauseCinematicBloc oPause;
    Wire(aScenes[1], {&oPause});
    oService.SetScenes({&aScenes[0], &aScenes[1]});
    EXPECT_EQ(1, oService.OnMessage(0x501, nullptr));
    EXPECT_TRUE(aScenes[1].IsRunning());
    EXPECT_EQ(1, oService.OnMessage(0x503, nullptr)); // 3 - 2: stops scene 1
    EXPECT_FALSE(aScenes[1].IsRunning());
    EXPECT_EQ(1, oService.OnMessage(0x509, nullptr)); // past the table: ignored
    // The level table: only a number 0-19 starts anything.
    static int s_iLevel = 0;
    KGetLegacyGameLayer().m_pfnCurrentLevelNumber = [] { return s_iLevel; };
    aScenes[0].m_au8Levels[4] = 1;
    for (int iLevel : {-1, 20, 3})
    {
        s_iLevel = iLevel;
        oService.Start();
        EXPECT_FALSE(aScenes[0].IsRunning()) << iLevel;
    }
    s_iLevel = 4;
    oService.Start();
    EXPECT_TRUE(aScenes[0].IsRunning());
    // The game's questions.
    aScenes[0].m_u16Flags |= CKCinematicScene::KindLevel | CKCinematicScene::KindIntro;
    EXPECT_TRUE(oService.IsScenePlaying());
    EXPECT_TRUE(oService.HasIntroScene());
    oService.ResetScenes(0);
    EXPECT_FALSE(aScenes[0].IsRunning());
    EXPECT_FALSE(oService.IsScenePlaying());
    // The skip control: a skippable scene skips, a light one is updated.
    std::uint8_t uPressed = 0x80;
    oService.SetSkipControl(&uPressed);
    aScenes[0].m_u16Flags = CKCinematicScene::FlagSkippable;
    aScenes[0].m_fEndFadeTime = 1.0f;
    aScenes[0].Play();
    oService.Update(&m_oClock.m_oTime);
    EXPECT_TRUE(aScenes[0].m_u8Transition & CKCinematicScene::TransitionEndFade);
    const std::uint8_t uLevel = aScenes[0].m_u8FadeLevel;
    oService.Update(&m_oClock.m_oTime); // held: the fade does not advance
    EXPECT_EQ(uLevel, aScenes[0].m_u8FadeLevel);
    KGetLegacyGameLayer().m_pfnCurrentLevelNumber = nullptr;
}

namespace
{
std::vector<std::uint8_t> SequenceRecord(std::int16_t a_iNameLength)
{
    oCLegacyRecordBuilder o;
    o.U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U32(1); // interface, voice source, 1 line
    o.I32(5).F32(1.0f).F32(0.0f);
    o.U32(0xFFFFFFFFu); // voice list
    o.U16(std::uint16_t(a_iNameLength));
    o.Bytes(std::vector<std::uint8_t>(std::size_t(a_iNameLength > 0 ? a_iNameLength : 0), 'a'));
    o.I32(0).U8(1);
    return o.Take();
}

int LoadRecord(IKSerializable& a_rObject, const std::vector<std::uint8_t>& a_vBytes, int a_iKind = KSaveLevel)
{
    KMemBytes oBytes(a_vBytes);
    oBytes.m_oFile.SetRecordEnd(std::int64_t(a_vBytes.size()));
    return a_rObject.Load(&oBytes.m_oFile, a_iKind);
}
} // namespace

TEST_F(KCinematicSceneTest, SequenceRecordsRefuseLongNamesAndShortRecords)
{
    CKZadude oSequence;
    EXPECT_EQ(1, LoadRecord(oSequence, SequenceRecord(9998)));
    EXPECT_EQ(9998u, oSequence.m_vClipNames[0].size());
    EXPECT_EQ(1, LoadRecord(oSequence, SequenceRecord(3)));
    EXPECT_EQ(0, LoadRecord(oSequence, SequenceRecord(9999)));
    std::vector<std::uint8_t> vShort = SequenceRecord(3);
    vShort.pop_back();
    EXPECT_EQ(0, LoadRecord(oSequence, vShort));
    // Every cut of a scene and a bloc record fails.
    CKCinematicScene oScene;
    oCLegacyRecordBuilder oSceneRecord;
    oSceneRecord.U16(0).U32(0).U32(0).U32(0xFFFFFFFFu).U8(0).U32(0);
    for (int i = 0; i < 6; ++i)
        oSceneRecord.F32(0.0f);
    oSceneRecord.U32(0).U16(0xFFFF).U32(0).U32(0xFFFFFFFFu).Bytes(std::vector<std::uint8_t>(20, 0));
    const std::vector<std::uint8_t> vScene = oSceneRecord.Take();
    EXPECT_EQ(1, LoadRecord(oScene, vScene));
    for (std::size_t n = 0; n < vScene.size(); ++n)
        EXPECT_EQ(0, LoadRecord(oScene, std::vector<std::uint8_t>(vScene.begin(), vScene.begin() + long(n)))) << n;
}

TEST_F(KCinematicSceneTest, SequencesWaitForTheSkipFromTheThirdUpdateAndShiftTheirTexts)
{
    CScene2d oList;
    CText2d oBox;
    ASSERT_GE(oList.AppendNode2d(&oBox), 0);
    CKZadude oSequence;
    oSequence.m_pInterface = &oList;
    oSequence.m_vTexts = {3, -1, 7};
    oSequence.m_vDurations = {-1.0f, 0.0f, 0.0f};
    oSequence.m_vRemaining = {0.0f, 0.0f, 0.0f};
    oSequence.m_vClipNames.resize(3);
    EXPECT_FALSE(oSequence.Start()); // box -1
    EXPECT_EQ(1, oSequence.Update(&m_oClock.m_oTime, nullptr));
    oSequence.m_i32BoxIndex = 0;
    ASSERT_TRUE(oSequence.Start());
    EXPECT_TRUE(oBox.IsVisible());
    std::uint8_t uPressed = 1;
    // Pressed from the start: ignored on the first two updates.
    EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, &uPressed));
    EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, &uPressed));
    EXPECT_EQ(0, oSequence.m_i32CurrentLine);
    EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, &uPressed));
    EXPECT_EQ(1, oSequence.m_i32CurrentLine);
    // Lines of 0 s end at their first update; the last reports the end.
    EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, nullptr));
    EXPECT_EQ(2, oSequence.m_i32CurrentLine);
    EXPECT_EQ(1, oSequence.Update(&m_oClock.m_oTime, nullptr));
    // The service stops a finished sequence.
    CKSrvDovizivo oService;
    oService.SetSequences({nullptr, &oSequence});
    EXPECT_FALSE(oService.Play(0));
    EXPECT_FALSE(oService.PlayPrevious());
    std::int32_t iNumber = 1;
    EXPECT_EQ(0, oService.OnMessage(CKSrvDovizivo::MessagePlay, &iNumber));
    EXPECT_EQ(1, oService.GetCurrentSequence());
    EXPECT_FALSE(oService.PlayNext());
    oService.Play(1);
    oSequence.GotoLine(2);
    oService.Update(&m_oClock.m_oTime);
    EXPECT_EQ(-1, oService.GetCurrentSequence());
    EXPECT_EQ(-1, oSequence.m_i32CurrentLine);
    EXPECT_FALSE(oBox.IsVisible());
    oSequence.ShiftTexts(1, 5);
    EXPECT_EQ((std::vector<std::int32_t>{8, -1, 12}), oSequence.m_vTexts);
    oList.RemoveNode2d(&oBox);
}

TEST_F(KCinematicSceneTest, ABusyMusicSlotHoldsTheSkipAndAVoiceGroupKeepsItsStream)
{
    CScene2d oList;
    CText2d oBox;
    ASSERT_GE(oList.AppendNode2d(&oBox), 0);
    CSStreamPlayer oPlayer;
    CKSpeechManager oSpeech;
    oSpeech.m_pStreamPlayer = &oPlayer;
    CKZadude oSequence;
    oSequence.m_pInterface = &oList;
    oSequence.m_i32BoxIndex = 0;
    oSequence.m_pSpeechManager = &oSpeech;
    oSequence.m_vTexts = {1, 2};
    oSequence.m_vDurations = {5.0f, 5.0f};
    oSequence.m_vRemaining = {0.0f, 0.0f};
    oSequence.m_vClipNames.resize(2);
    oSequence.m_u8Skippable = 1;
    ASSERT_TRUE(oSequence.Start());
    // A slot in use and kept open makes the music busy: the skip waits.
    CSStreamSlot& rSlot = oPlayer.GetSlot(2);
    rSlot.m_uFlags = CSStreamSlot::FlagInUse | CSStreamSlot::FlagKeepOpen;
    std::uint8_t uPressed = 1;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, &uPressed));
    EXPECT_EQ(0, oSequence.m_i32CurrentLine);
    rSlot.m_uFlags = CSStreamSlot::FlagKeepOpen; // kept open but no longer in use
    EXPECT_EQ(0, oSequence.Update(&m_oClock.m_oTime, &uPressed));
    EXPECT_EQ(1, oSequence.m_i32CurrentLine);

    // KeepStream clears the end mark of the speech's slot only when it is in use.
    struct SCase
    {
        std::uint32_t m_uSlot, m_uFlags;
        bool m_bCleared;
    };
    const SCase aCases[] = {
        {2, CSStreamSlot::FlagInUse | CSStreamSlot::FlagMarkerB, true},
        {2, CSStreamSlot::FlagMarkerB, false},
        {CKSpeechManager::NoId, CSStreamSlot::FlagInUse | CSStreamSlot::FlagMarkerB, false},
        {3, CSStreamSlot::FlagInUse | CSStreamSlot::FlagMarkerB, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_uSlot);
        rSlot.m_uFlags = r.m_uFlags;
        oSpeech.m_uStreamSlot = r.m_uSlot;
        oSpeech.KeepStream();
        EXPECT_EQ(r.m_bCleared, (rSlot.m_uFlags & CSStreamSlot::FlagMarkerB) == 0);
    }

    // Restarting the voice paused pauses the music stream the speech
    // manager holds, through the sound manager and the game layer.
    static std::vector<int>* s_pPaused = nullptr;
    std::vector<int> vPaused;
    s_pPaused = &vPaused;
    KGetLegacyGameLayer().m_pfnPauseStream = [](int a_iSlot) { s_pPaused->push_back(a_iSlot); };
    CKSoundManager oSound;
    oSound.m_pStreamPlayer = &oPlayer;
    oGetLegacyYellowPages()->SetSoundModule(&oSound);
    CKSrvDovizivo oSequences;
    oSequences.SetSequences({&oSequence});
    ASSERT_TRUE(oSequences.Play(0));
    for (std::uint32_t uSlot : {CKSpeechManager::NoId, std::uint32_t(3), std::uint32_t(2)})
    {
        oSpeech.m_uStreamSlot = uSlot;
        oSequences.RestartVoicePaused();
    }
    EXPECT_EQ(std::vector<int>{2}, vPaused);
    EXPECT_TRUE(oPlayer.GetSlot(2).m_bPaused);
    EXPECT_FALSE(oPlayer.GetSlot(1).m_bPaused);
    EXPECT_NE(0, oSpeech.m_uFlags & CKSpeechManager::FlagPaused);
    oSequences.StopCurrent();
    oSequences.SetSequences({});
    oGetLegacyYellowPages()->SetSoundModule(nullptr);
    oSound.m_pStreamPlayer = nullptr;
    KGetLegacyGameLayer().m_pfnPauseStream = nullptr;
    oSequence.Stop();
    oList.RemoveNode2d(&oBox);
}

namespace
{
// References by table index; writes the same words back.
class KCineRefs : public IKLoadingInterfaces, public IKSavingInterfaces
{
public:
    std::vector<IKBaseClass*> m_vpObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t u = 0;
        if (a_pFile->Read(&u, 4) != 4)
            return 0;
        *a_ppObject = u < m_vpObjects.size() ? m_vpObjects[u] : nullptr;
        return 4;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int i = 0;
        while (i < a_iCount && ReadObjectRef(a_pFile, a_ppObjects + i) == 4)
            ++i;
        return i * 4;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
    void RegisterObject(IKBaseClass*, IKBaseClass*) override {}
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        std::uint32_t u = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < m_vpObjects.size(); ++i)
            if (a_pObject && m_vpObjects[i] == a_pObject)
                u = std::uint32_t(i);
        return a_pFile->Write(&u, 4);
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
};

// Loads the record through the references, saves it again: the bytes saved.
std::vector<std::uint8_t> RoundTrip(IKSerializable& a_rObject, const std::vector<std::uint8_t>& a_vBytes,
                                    KCineRefs& a_rRefs, int& a_riLoaded)
{
    KMemBytes oIn(a_vBytes);
    oIn.m_oFile.SetReader(&a_rRefs);
    oIn.m_oFile.SetRecordEnd(std::int64_t(a_vBytes.size()));
    a_riLoaded = a_rObject.Load(&oIn.m_oFile, KSaveLevel);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&a_rRefs);
    a_rObject.Save(&oOut.m_oFile, KSaveLevel);
    return oOut.Used();
}
} // namespace

TEST_F(KCinematicSceneTest, WrittenRecordsLoadAndSaveTheSameBytes)
{
    CKCinematicScene oScene;
    CKCinematicSceneData oActor;
    CKPauseCinematicBloc oPause;
    CKStartDoor oStart;
    CKTeleportCinematicBloc oTeleport;
    CKSrvCinematic oService;
    KCineRefs oRefs;
    oRefs.m_vpObjects = {&oScene, &oActor, &oPause, &oStart, &oTeleport};

    oSLegacySceneRecord oSceneRecord;
    oSceneRecord.m_uFlags = 0x1002;
    oSceneRecord.m_vActors = {1};
    oSceneRecord.m_vLinks = {2, 4};
    oSceneRecord.m_uStartDoor = 3;
    oSceneRecord.m_uTransition = 0x3;
    oSceneRecord.m_fEndFadeTime = 0.5f;
    oSceneRecord.m_uEndEvent = 12;
    oSceneRecord.m_auLevels[1] = 1;
    int iLoaded = 0;
    const std::vector<std::uint8_t> vScene = oLegacySceneData(oSceneRecord);
    EXPECT_EQ(vScene, RoundTrip(oScene, vScene, oRefs, iLoaded));
    EXPECT_EQ(1, iLoaded);
    EXPECT_EQ(&oStart, oScene.m_pStartDoor);
    ASSERT_EQ(2u, oScene.GetLinkCount());
    EXPECT_EQ(&oTeleport, oScene.GetLink(1));

    oSLegacyBlocRecord oBloc;
    oBloc.m_oLinks = {1, oLegacyNoLink, 1, 0x42, oLegacyNoRef, 0};
    oBloc.m_uActor = 1;
    oBloc.m_iZadudeIndex = 2;
    oBloc.m_iZadudeLine = 1;
    oBloc.m_vOwn = oLegacyPauseBlocFields(1.0f);
    const std::vector<std::uint8_t> vPause = oLegacyBlocData(oBloc);
    EXPECT_EQ(vPause, RoundTrip(oPause, vPause, oRefs, iLoaded));
    EXPECT_EQ(1, iLoaded);
    EXPECT_EQ(&oScene, oPause.m_pScene);
    EXPECT_EQ(&oActor, oPause.m_pActor);
    EXPECT_EQ(1.0f, oPause.m_fDuration);
    // Saved while it runs, and when done, it writes the record it read.
    oPause.Start();
    for (int i = 0; i < 2; ++i)
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oRefs);
        oPause.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vPause, oOut.Used()) << i;
        oPause.Stop();
    }
    // Cut anywhere, the bloc's record fails; a scene reference naming a
    // bloc fails too.
    for (std::size_t n = 0; n < vPause.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vPause.begin(), vPause.begin() + long(n)));
        oCut.m_oFile.SetReader(&oRefs);
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oPause.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
    oBloc.m_oLinks.m_uScene = 2;
    RoundTrip(oPause, oLegacyBlocData(oBloc), oRefs, iLoaded);
    EXPECT_EQ(0, iLoaded);

    // Markers past the table (there is no marker service) name none.
    oSLegacySceneActorRecord oActorRecord{4, oLegacyNoRef, 1, 7};
    std::vector<std::uint8_t> vActor = oLegacySceneActorData(oActorRecord);
    RoundTrip(oActor, vActor, oRefs, iLoaded);
    EXPECT_EQ(0, iLoaded); // the hook reference names a bloc
    oActorRecord.m_uHook = oLegacyNoRef;
    vActor = oLegacySceneActorData(oActorRecord);
    const std::vector<std::uint8_t> vActorSaved = RoundTrip(oActor, vActor, oRefs, iLoaded);
    EXPECT_EQ(1, iLoaded);
    EXPECT_EQ(nullptr, oActor.m_pMarker);
    oActorRecord.m_iMarker = -1;
    EXPECT_EQ(oLegacySceneActorData(oActorRecord), vActorSaved);

    oSLegacyCinematicServiceRecord oServiceRecord;
    oServiceRecord.m_vScenes = {0, oLegacyNoRef};
    const std::vector<std::uint8_t> vService = oLegacyCinematicServiceData(oServiceRecord);
    EXPECT_EQ(vService, RoundTrip(oService, vService, oRefs, iLoaded));
    EXPECT_EQ(1, iLoaded);
    ASSERT_EQ(2u, oService.GetScenes().size());
    EXPECT_EQ(&oScene, oService.GetScenes()[0]);
    // A scene count the record cannot hold fails before anything is claimed.
    std::vector<std::uint8_t> vHuge = vService;
    vHuge[3] = 0x7F;
    RoundTrip(oService, vHuge, oRefs, iLoaded);
    EXPECT_EQ(0, iLoaded);
    oScene.Clear();
}

TEST_F(KCinematicSceneTest, APlayAnimationRecordLoadsSavesTheSameBytesAndKeepsDoneThroughOtherKinds)
{
    CKCinematicScene oScene;
    CKCinematicSceneData oActor;
    CKPlayAnimCinematicBloc oBloc;
    KCineRefs oRefs;
    oRefs.m_vpObjects = {&oScene, &oActor};
    oSLegacyPlayAnimFields oFields;
    oFields.m_fDuration = 1.5f;
    oFields.m_uAnimation = 1;
    oFields.m_fStartTime = 7.0f;
    oFields.m_uPlayMode = CKPlayAnimCinematicBloc::PlayBetweenMarks | CKPlayAnimCinematicBloc::PlayOnGround;
    oFields.m_fStartMark = 0.25f;
    oFields.m_fEndMark = 0.75f;
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, Updates | IKCinematicElement::FlagPlaysOnce, oLegacyNoRef, 0};
    oRecord.m_uActor = 1;
    oRecord.m_vOwn = oLegacyPlayAnimBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    int iLoaded = 0;
    EXPECT_EQ(vBytes, RoundTrip(oBloc, vBytes, oRefs, iLoaded));
    EXPECT_EQ(1, iLoaded);
    EXPECT_EQ(&oActor, oBloc.m_pActor);
    EXPECT_FLOAT_EQ(1.5f, oBloc.m_fDuration);
    EXPECT_EQ(1u, oBloc.m_u32AnimationIndex);
    EXPECT_EQ(oFields.m_uPlayMode, oBloc.m_u8PlayMode);
    EXPECT_FLOAT_EQ(0.25f, oBloc.m_fStartMark);
    EXPECT_FLOAT_EQ(0.75f, oBloc.m_fEndMark);
    EXPECT_FLOAT_EQ(CKPlayAnimCinematicBloc::GroundProbeDistance, oBloc.m_oGroundThresholds.m_fTolerance1);
    EXPECT_FLOAT_EQ(CKPlayAnimCinematicBloc::GroundDropDistance, oBloc.m_oGroundThresholds.m_fTolerance2);
    // The stored start time is replaced at the start: it does not shorten
    // a timed play.
    oBloc.m_pActor = nullptr;
    oBloc.Start();
    EXPECT_FLOAT_EQ(-1.0f, oBloc.m_fStartTime);
    // Done and played once: a checkpoint load keeps it done, a level load
    // clears it.
    ASSERT_TRUE(oBloc.HasFlag(IKCinematicElement::FlagDone));
    {
        KMemBytes oIn(vBytes);
        EXPECT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveCheckpoint));
    }
    EXPECT_TRUE(oBloc.HasFlag(IKCinematicElement::FlagDone));
    RoundTrip(oBloc, vBytes, oRefs, iLoaded);
    EXPECT_FALSE(oBloc.HasFlag(IKCinematicElement::FlagDone));
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetReader(&oRefs);
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}

namespace
{
// A bloc that writes its name at each update and, at its first update, does
// what its case asks (once, so that a walk meeting it twice shows).
class KActingBloc : public CKPauseCinematicBloc
{
public:
    KActingBloc(char a_cName, std::string& a_rLog) : m_cName(a_cName), m_rLog(a_rLog)
    {
        m_u32Flags = Updates;
        m_fDuration = 100.0f;
    }
    void Update(IKTime*) override
    {
        m_rLog += m_cName;
        if (!m_fnAct)
            return;
        // The act may destroy this bloc: nothing of it is touched after.
        const std::function<void()> fnAct = std::move(m_fnAct);
        m_fnAct = nullptr;
        fnAct();
    }
    const char m_cName;
    std::string& m_rLog;
    std::function<void()> m_fnAct;
};

// A running scene whose list is A, B, C (C started first), each bloc on the
// heap so that a case may destroy it or the scene.
struct KActingRig
{
    explicit KActingRig(std::string& a_rLog) : m_pScene(std::make_unique<CKCinematicScene>())
    {
        m_pScene->m_u16Flags |= CKCinematicScene::FlagRunning;
        for (char c : {'A', 'B', 'C'})
        {
            m_vpBlocs.push_back(std::make_unique<KActingBloc>(c, a_rLog));
            Wire(*m_pScene, {m_vpBlocs.back().get()});
        }
        for (int i = 2; i >= 0; --i)
            m_vpBlocs[std::size_t(i)]->Start();
    }
    KActingBloc& Bloc(int a_i) { return *m_vpBlocs[std::size_t(a_i)]; }
    // Leaves the running list first, as the level's release does.
    void Destroy(int a_i)
    {
        m_vpBlocs[std::size_t(a_i)]->Clear();
        m_vpBlocs[std::size_t(a_i)].reset();
    }
    std::unique_ptr<CKCinematicScene> m_pScene;
    std::vector<std::unique_ptr<KActingBloc>> m_vpBlocs;
};
} // namespace

// The running list's walk takes the elements running at its start and
// visits those still running at their turn. An element stopped meanwhile is
// passed over, also when it was started again (or another built in its
// storage): it joins at the head and waits for the next frame, as a new one
// does. The walk used to end where the successor was stopped, to follow the
// head of a list the successor rejoined (updating its elements twice), and
// to touch a scene an element destroyed.
TEST_F(KCinematicSceneTest, ElementUpdatesThatStopStartDestroyOrRebuildElementsOrEndTheScene)
{
    const struct
    {
        const char* m_pName;
        int m_iActor;
        std::function<void(KActingRig&)> m_fnAct;
        const char* m_pExpected; // two frames, '|' between; "!" the scene went
    } aCases[] = {
        {"nothing", 0, [](KActingRig&) {}, "ABC|ABC"},
        {"A stops the next", 0, [](KActingRig& r) { r.Bloc(1).Stop(); }, "AC|AC"},
        {"A stops the last", 0, [](KActingRig& r) { r.Bloc(2).Stop(); }, "AB|AB"},
        {"A stops itself", 0, [](KActingRig& r) { r.Bloc(0).Stop(); }, "ABC|BC"},
        {"A stops the next and starts it again", 0,
         [](KActingRig& r)
         {
             r.Bloc(1).Stop();
             r.Bloc(1).Start();
         },
         "AC|BAC"},
        {"B stops the last and starts it again", 1,
         [](KActingRig& r)
         {
             r.Bloc(2).Stop();
             r.Bloc(2).Start();
         },
         "AB|CAB"},
        {"A starts a new bloc", 0,
         [](KActingRig& r)
         {
             r.m_vpBlocs.push_back(std::make_unique<KActingBloc>('D', r.Bloc(0).m_rLog));
             Wire(*r.m_pScene, {r.m_vpBlocs.back().get()});
             r.m_vpBlocs.back()->Start();
         },
         "ABC|DABC"},
        {"A destroys the next", 0, [](KActingRig& r) { r.Destroy(1); }, "AC|AC"},
        {"A destroys itself", 0, [](KActingRig& r) { r.Destroy(0); }, "ABC|BC"},
        {"A builds a new bloc in the next one's storage and starts it", 0,
         [](KActingRig& r)
         {
             KActingBloc* p = r.m_vpBlocs[1].release();
             std::string& rLog = p->m_rLog;
             p->Clear();
             p->~KActingBloc();
             p = new (p) KActingBloc('b', rLog);
             r.m_vpBlocs[1].reset(p);
             p->m_pScene = r.m_pScene.get();
             p->Start();
         },
         "AC|bAC"},
        {"A stops the scene", 0, [](KActingRig& r) { r.m_pScene->Stop(); }, "A|"},
        {"B destroys the scene", 1, [](KActingRig& r) { r.m_pScene.reset(); }, "AB!"},
        {"A updates the scene again", 0, [this](KActingRig& r) { r.m_pScene->Update(&m_oClock.m_oTime); },
         "AABCBC|ABC"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        KActingRig oRig(sLog);
        oRig.Bloc(c.m_iActor).m_fnAct = [&oRig, &c] { c.m_fnAct(oRig); };
        for (int iFrame = 0; iFrame < 2 && oRig.m_pScene; ++iFrame)
        {
            if (iFrame)
                sLog += '|';
            oRig.m_pScene->Update(&m_oClock.m_oTime);
        }
        if (!oRig.m_pScene)
            sLog += '!';
        EXPECT_EQ(c.m_pExpected, sLog);
        if (oRig.m_pScene)
            oRig.m_pScene->UnlinkRunning();
    }
}

namespace
{
// A bloc that writes "+name" when it starts and its name when it is stopped,
// and at its first start or stop does what its case asks. Unless it is told
// to stay, a stop leaves the running list before the act.
class KStopActingBloc : public CKPauseCinematicBloc
{
public:
    KStopActingBloc(char a_cName, std::string& a_rLog) : m_cName(a_cName), m_rLog(a_rLog)
    {
        m_fDuration = 100.0f;
    }
    void Start() override
    {
        m_rLog += '+';
        m_rLog += m_cName;
        CKPauseCinematicBloc::Start();
        // The act may destroy this bloc or the scene: nothing is touched after.
        if (const std::function<void()> fnAct = std::exchange(m_fnOnStart, nullptr))
            fnAct();
    }
    void Rewind() override
    {
        m_rLog += '~';
        m_rLog += m_cName;
        CKPauseCinematicBloc::Rewind();
        if (const std::function<void()> fnAct = std::exchange(m_fnOnRewind, nullptr))
            fnAct();
    }
    void Preload() override
    {
        CKPauseCinematicBloc::Preload();
        if (const std::function<void()> fnAct = std::exchange(m_fnOnPreload, nullptr))
            fnAct();
    }
    void Stop() override
    {
        m_rLog += m_cName;
        if (!m_bStays)
            CKPauseCinematicBloc::Stop();
        if (const std::function<void()> fnAct = std::exchange(m_fnOnStop, nullptr))
            fnAct();
    }
    const char m_cName;
    std::string& m_rLog;
    bool m_bStays = false;
    std::function<void()> m_fnOnStart;
    std::function<void()> m_fnOnStop;
    std::function<void()> m_fnOnPreload;
    std::function<void()> m_fnOnRewind;
};

// A scene whose running list is A, B, C (C started first), blocs and scene
// on the heap so that a case may destroy them.
struct KStoppingRig
{
    explicit KStoppingRig(std::string& a_rLog)
        : m_pScene(std::make_unique<CKCinematicScene>()), m_rLog(a_rLog)
    {
        m_pScene->m_u16Flags |= CKCinematicScene::FlagRunning;
        for (char c : {'A', 'B', 'C'})
            Add(c);
        for (int i = 2; i >= 0; --i)
            m_vpBlocs[std::size_t(i)]->Start();
        m_rLog.clear();
    }
    KStopActingBloc& Add(char a_cName)
    {
        m_vpBlocs.push_back(std::make_unique<KStopActingBloc>(a_cName, m_rLog));
        Wire(*m_pScene, {m_vpBlocs.back().get()});
        return *m_vpBlocs.back();
    }
    KStopActingBloc& Bloc(int a_i) { return *m_vpBlocs[std::size_t(a_i)]; }
    // Leaves the running list first, as the level's release does.
    void Destroy(int a_i)
    {
        m_vpBlocs[std::size_t(a_i)]->Clear();
        m_vpBlocs[std::size_t(a_i)].reset();
    }
    std::unique_ptr<CKCinematicScene> m_pScene;
    std::vector<std::unique_ptr<KStopActingBloc>> m_vpBlocs;
    std::string& m_rLog;
};
} // namespace

// Stopping everything stops the head of the running list until the list is
// empty, each element once: one whose stop leaves it running is then only
// unlinked, one a stop starts (also one built in a destroyed element's
// storage) is stopped in its turn. The elements stopped were told apart by
// their addresses, so a bloc built where a stopped one lay was unlinked
// without its stop; a stop that destroyed the scene was followed by a read
// of its list.
TEST_F(KCinematicSceneTest, StopsThatLeaveStartStopRebuildOrDestroyWhileEverythingStops)
{
    const struct
    {
        const char* m_pName;
        int m_iActor;
        std::function<void(KStoppingRig&)> m_fnAct; // at the actor's stop (no actor: before the call)
        const char* m_pExpected;                    // "!" the scene went
        bool m_bAllStopped;                         // else A is only unlinked (still marked running)
    } aCases[] = {
        {"nothing", 0, [](KStoppingRig&) {}, "ABC", true},
        {"A's stop leaves it running", -1, [](KStoppingRig& r) { r.Bloc(0).m_bStays = true; }, "ABC", false},
        {"A stops the next", 0, [](KStoppingRig& r) { r.Bloc(1).Stop(); }, "ABC", true},
        {"A starts itself again", 0, [](KStoppingRig& r) { r.Bloc(0).Start(); }, "A+ABC", false},
        {"A starts a new bloc", 0, [](KStoppingRig& r) { r.Add('D').Start(); }, "A+DDBC", true},
        {"A destroys the next", 0, [](KStoppingRig& r) { r.Destroy(1); }, "AC", true},
        {"B builds a new bloc in A's storage and starts it", 1,
         [](KStoppingRig& r)
         {
             KStopActingBloc* p = r.m_vpBlocs[0].release();
             p->Clear();
             p->~KStopActingBloc();
             p = new (p) KStopActingBloc('a', r.m_rLog);
             r.m_vpBlocs[0].reset(p);
             p->m_pScene = r.m_pScene.get();
             p->Start();
         },
         "AB+aaC", true},
        {"A destroys the scene", 0, [](KStoppingRig& r) { r.m_pScene.reset(); }, "A!", true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        KStoppingRig oRig(sLog);
        if (c.m_iActor < 0)
            c.m_fnAct(oRig);
        else
            oRig.Bloc(c.m_iActor).m_fnOnStop = [&oRig, &c] { c.m_fnAct(oRig); };
        oRig.m_pScene->StopRunning(false);
        if (!oRig.m_pScene)
            sLog += '!';
        EXPECT_EQ(c.m_pExpected, sLog);
        if (oRig.m_pScene)
            EXPECT_EQ(nullptr, oRig.m_pScene->GetRunningHead());
        for (const auto& p : oRig.m_vpBlocs)
            if (p && oRig.m_pScene && (c.m_bAllStopped || p.get() != &oRig.Bloc(0)))
                EXPECT_FALSE(p->HasFlag(IKCinematicElement::FlagRunning)) << p->m_cName;
    }
}

// An ending element starts its output run, then stops its stop run; a start
// that destroys the scene ends that (the stop run is not reached, the
// element is done). The firing went on over the freed scene's link table.
TEST_F(KCinematicSceneTest, ALinkWhoseStartDestroysTheSceneEndsTheFiring)
{
    for (const bool bDestroys : {false, true})
    {
        SCOPED_TRACE(bDestroys ? "the start destroys the scene" : "nothing");
        std::string sLog;
        auto pScene = std::make_unique<CKCinematicScene>();
        pScene->m_u16Flags |= CKCinematicScene::FlagRunning;
        KStopActingBloc oEnding('E', sLog), oStarted('X', sLog), oStopped('Y', sLog);
        Wire(*pScene, {&oEnding, &oStarted, &oStopped});
        Links(oEnding, 1, 2, 2, Triggers);
        oEnding.Start();
        oStopped.Start();
        sLog.clear();
        if (bDestroys)
            oStarted.m_fnOnStart = [&pScene] { pScene.reset(); };
        oEnding.Stop();
        EXPECT_EQ(bDestroys ? "E+X" : "E+XY", sLog);
        EXPECT_TRUE(oEnding.HasFlag(IKCinematicElement::FlagDone));
        EXPECT_FALSE(oEnding.HasFlag(IKCinematicElement::FlagRunning));
        if (pScene)
            pScene->UnlinkRunning();
        else
            EXPECT_EQ(nullptr, oEnding.m_pScene);
    }
}

// A bloc that ends (stopped, or started again when it is done and plays
// once) starts its output run X and stops its stop run Y; X's start
// destroys the ending bloc, or builds another of its kind in its storage.
// The end stops there and touches nothing of that storage: the firing went
// on reading the freed bloc's runs, its end wrote its fields, a group's pass
// cleared its flag, and a bloc built in its place was unlinked and marked
// done.
TEST_F(KCinematicSceneTest, ALinkThatDestroysOrRebuildsTheEndingBlocEndsItsEnd)
{
    enum EAct
    {
        Nothing,
        Destroys,
        Rebuilds,
        RebuildsAndStarts
    };
    const struct
    {
        const char* m_pName;
        bool m_bGroup;    // else a pause bloc
        bool m_bRestarts; // done and plays once, started again; else stopped
        EAct m_eAct;
        const char* m_pExpected;
    } aCases[] = {
        {"a stopped pause: nothing", false, false, Nothing, "+XY"},
        {"a stopped pause: X destroys it", false, false, Destroys, "+X"},
        {"a stopped pause: X rebuilds it", false, false, Rebuilds, "+X"},
        {"a stopped pause: X rebuilds and starts it", false, false, RebuildsAndStarts, "+X"},
        {"a restarted pause: nothing", false, true, Nothing, "+XY"},
        {"a restarted pause: X destroys it", false, true, Destroys, "+X"},
        {"a restarted pause: X rebuilds and starts it", false, true, RebuildsAndStarts, "+X"},
        {"a stopped group: X destroys it", true, false, Destroys, "+X"},
        {"a restarted group: nothing", true, true, Nothing, "+XY"},
        {"a restarted group: X destroys it", true, true, Destroys, "+X"},
        {"a restarted group: X rebuilds and starts it", true, true, RebuildsAndStarts, "+X"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        CKCinematicScene oScene;
        oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
        const auto Make = [&c](void* a_pStorage) -> IKCinematicBloc*
        {
            if (c.m_bGroup)
                return a_pStorage ? new (a_pStorage) CKGroupBlocCinematicBloc()
                                  : new CKGroupBlocCinematicBloc();
            return a_pStorage ? new (a_pStorage) CKPauseCinematicBloc() : new CKPauseCinematicBloc();
        };
        std::unique_ptr<IKCinematicBloc> pEnding(Make(nullptr));
        KStopActingBloc oStarted('X', sLog), oStopped('Y', sLog);
        Wire(oScene, {pEnding.get(), &oStarted, &oStopped});
        oStopped.Start();
        if (c.m_bRestarts)
            Links(*pEnding, 1, 2, 2,
                  Triggers | IKCinematicElement::FlagPlaysOnce | IKCinematicElement::FlagDone);
        else
        {
            Links(*pEnding, 1, 2, 2, Triggers);
            pEnding->Start();
        }
        sLog.clear();
        IKCinematicBloc* pRebuilt = nullptr;
        if (c.m_eAct != Nothing)
            oStarted.m_fnOnStart = [&]
            {
                pEnding->Clear();
                if (c.m_eAct == Destroys)
                {
                    pEnding.reset();
                    return;
                }
                IKCinematicBloc* p = pEnding.release();
                p->~IKCinematicBloc();
                pRebuilt = Make(p);
                pEnding.reset(pRebuilt);
                pRebuilt->m_pScene = &oScene;
                if (c.m_eAct == RebuildsAndStarts)
                    pRebuilt->Start();
            };
        IKCinematicBloc* const pEndingBefore = pEnding.get();
        if (c.m_bRestarts)
            pEndingBefore->Start();
        else
            pEndingBefore->Stop();
        EXPECT_EQ(c.m_pExpected, sLog);
        EXPECT_TRUE(oStopped.HasFlag(IKCinematicElement::FlagRunning) == (c.m_eAct != Nothing));
        if (pRebuilt)
        {
            // The new bloc is as it was built (and started), not ended.
            const bool bStarted = c.m_eAct == RebuildsAndStarts;
            EXPECT_EQ(bStarted, pRebuilt->HasFlag(IKCinematicElement::FlagRunning));
            EXPECT_FALSE(pRebuilt->HasFlag(IKCinematicElement::FlagDone));
            EXPECT_EQ(bStarted ? pRebuilt : static_cast<IKCinematicElement*>(&oStarted),
                      oScene.GetRunningHead());
        }
        else if (pEnding)
        {
            EXPECT_TRUE(pEnding->HasFlag(IKCinematicElement::FlagDone));
            EXPECT_FALSE(pEnding->HasFlag(IKCinematicElement::FlagRunning));
        }
        oScene.UnlinkRunning();
        if (pEnding)
            pEnding->Clear();
    }
}

// A scene's play has its start door start its output run, X then Y; X's
// start destroys the door, builds another door in its storage, or destroys
// the scene. The walk ends there: it read the freed door's scene and the
// freed scene's links, went on with the run for a door built in its place,
// and the play wrote to the freed scene.
TEST_F(KCinematicSceneTest, AStartThatDestroysTheStartDoorOrTheSceneEndsThePlay)
{
    enum EAct
    {
        Nothing,
        DestroysTheDoor,
        RebuildsTheDoor,
        DestroysTheScene
    };
    const struct
    {
        const char* m_pName;
        EAct m_eAct;
        const char* m_pExpected;
    } aCases[] = {
        {"nothing", Nothing, "+X+Y"},
        {"X destroys the door", DestroysTheDoor, "+X"},
        {"X builds a new door in the door's storage", RebuildsTheDoor, "+X"},
        {"X destroys the scene", DestroysTheScene, "+X"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        auto pScene = std::make_unique<CKCinematicScene>();
        auto pDoor = std::make_unique<CKStartDoor>();
        KStopActingBloc oX('X', sLog), oY('Y', sLog);
        Wire(*pScene, {&oX, &oY});
        pDoor->m_pScene = pScene.get();
        pScene->m_pStartDoor = pDoor.get();
        Links(*pDoor, 0, None, 2, 0);
        switch (c.m_eAct)
        {
        case DestroysTheDoor:
            oX.m_fnOnStart = [&]
            {
                pScene->m_pStartDoor = nullptr;
                pDoor.reset();
            };
            break;
        case RebuildsTheDoor:
            oX.m_fnOnStart = [&]
            {
                CKStartDoor* p = pDoor.release();
                p->~CKStartDoor();
                pDoor.reset(new (p) CKStartDoor());
                pDoor->m_pScene = pScene.get();
                Links(*pDoor, 0, None, 2, 0);
            };
            break;
        case DestroysTheScene:
            oX.m_fnOnStart = [&] { pScene.reset(); };
            break;
        default:
            break;
        }
        CKCinematicScene* const pPlayed = pScene.get();
        pPlayed->Play();
        EXPECT_EQ(c.m_pExpected, sLog);
        if (pScene)
        {
            EXPECT_TRUE(pScene->IsRunning());
            pScene->UnlinkRunning();
        }
    }
}

namespace
{
// The cinematic service (on the heap, a case may destroy it) over three
// running scenes A, B, C, each running one acting bloc of its name.
struct KActingScenes
{
    explicit KActingScenes(std::string& a_rLog) : m_pService(std::make_unique<CKSrvCinematic>())
    {
        std::vector<CKCinematicScene*> vScenes;
        for (char c : {'A', 'B', 'C'})
        {
            m_vpScenes.push_back(std::make_unique<CKCinematicScene>());
            m_vpBlocs.push_back(std::make_unique<KActingBloc>(c, a_rLog));
            m_vpScenes.back()->m_u16Flags |= CKCinematicScene::FlagRunning;
            Wire(*m_vpScenes.back(), {m_vpBlocs.back().get()});
            m_vpBlocs.back()->Start();
            vScenes.push_back(m_vpScenes.back().get());
        }
        m_pService->SetScenes(std::move(vScenes));
    }
    ~KActingScenes()
    {
        // The scenes go first, as the level's objects do.
        for (auto& p : m_vpScenes)
            if (p)
                p->UnlinkRunning();
        m_vpScenes.clear();
    }
    std::unique_ptr<CKSrvCinematic> m_pService;
    std::vector<std::unique_ptr<CKCinematicScene>> m_vpScenes;
    std::vector<std::unique_ptr<KActingBloc>> m_vpBlocs;
};
} // namespace

// The service's walk of its scenes (the update, the start, the stops): a
// scene destroyed by another's elements, or by its own, is passed over; a
// table dropped (the level's release) ends the walk, as the service's
// destruction does. The walk used to go on over the storage of a table a
// destroyed scene had replaced, read a scene that destroyed itself, and go
// on over a destroyed service.
TEST_F(KCinematicSceneTest, SceneUpdatesThatDestroyScenesReleaseTheLevelOrDestroyTheService)
{
    const struct
    {
        const char* m_pName;
        int m_iActor;
        std::function<void(KActingScenes&)> m_fnAct;
        const char* m_pExpected; // two updates, '|' between; "!" the service went
        std::size_t m_uScenesLeft;
    } aCases[] = {
        {"nothing", 0, [](KActingScenes&) {}, "ABC|ABC", 3},
        {"A destroys B's scene", 0, [](KActingScenes& r) { r.m_vpScenes[1].reset(); }, "AC|AC", 2},
        {"B destroys A's scene", 1, [](KActingScenes& r) { r.m_vpScenes[0].reset(); }, "ABC|BC", 2},
        {"A destroys its own scene", 0, [](KActingScenes& r) { r.m_vpScenes[0].reset(); }, "ABC|BC", 2},
        {"A releases the level", 0, [](KActingScenes& r) { r.m_pService->ReleaseLevel(); }, "A|", 0},
        {"B destroys the service", 1, [](KActingScenes& r) { r.m_pService.reset(); }, "AB!", 0},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        KActingScenes oRig(sLog);
        oRig.m_vpBlocs[std::size_t(c.m_iActor)]->m_fnAct = [&oRig, &c] { c.m_fnAct(oRig); };
        for (int iFrame = 0; iFrame < 2 && oRig.m_pService; ++iFrame)
        {
            if (iFrame)
                sLog += '|';
            oRig.m_pService->Update(&m_oClock.m_oTime);
        }
        if (!oRig.m_pService)
            sLog += '!';
        EXPECT_EQ(c.m_pExpected, sLog);
        if (oRig.m_pService)
            EXPECT_EQ(c.m_uScenesLeft, oRig.m_pService->GetScenes().size());
    }
}

// A group stops (or rewinds) its running members A, B, C; A's stop (or
// rewind) takes itself out of the group and is destroyed, takes B out and
// destroys it, adds a running D, builds E in B's storage and starts it, or
// destroys the group. A member destroyed (or built anew) is passed over,
// one added waits, and the group gone ends the call: the walk skipped B
// when A left the array, read the freed array when D was added or the group
// went, stopped E, ended the freed group, and gave a freed member its links
// back.
TEST_F(KCinematicSceneTest, AGroupsStopPassesOverMembersItsMembersRemoveOrRebuildAndEndsWhenTheGroupGoes)
{
    enum EAct
    {
        Nothing,
        RemovesItself,
        RemovesTheNext,
        AddsOne,
        RebuildsTheNext,
        DestroysTheGroup
    };
    const struct
    {
        const char* m_pName;
        bool m_bRewinds; // else the group is stopped
        EAct m_eAct;
        const char* m_pExpected;
    } aCases[] = {
        {"stop: nothing", false, Nothing, "ABC"},
        {"stop: A takes itself out and is destroyed", false, RemovesItself, "ABC"},
        {"stop: A takes B out and destroys it", false, RemovesTheNext, "AC"},
        {"stop: A adds a running D", false, AddsOne, "A+DBC"},
        {"stop: A builds E in B's storage and starts it", false, RebuildsTheNext, "A+EC"},
        {"stop: A destroys the group", false, DestroysTheGroup, "A"},
        {"rewind: nothing", true, Nothing, "~A~B~C"},
        {"rewind: A takes itself out and is destroyed", true, RemovesItself, "~A~B~C"},
        {"rewind: A takes B out and destroys it", true, RemovesTheNext, "~A~C"},
        {"rewind: A adds a running D", true, AddsOne, "~A+D~B~C"},
        {"rewind: A builds E in B's storage and starts it", true, RebuildsTheNext, "~A+E~C"},
        {"rewind: A destroys the group", true, DestroysTheGroup, "~A"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        CKCinematicScene oScene;
        oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
        auto pGroup = std::make_unique<CKGroupBlocCinematicBloc>();
        std::unique_ptr<KStopActingBloc> apBlocs[4];
        for (int i = 0; i < 4; ++i)
            apBlocs[i] = std::make_unique<KStopActingBloc>(char('A' + i), sLog);
        Wire(oScene, {pGroup.get(), apBlocs[0].get(), apBlocs[1].get(), apBlocs[2].get(), apBlocs[3].get()});
        pGroup->m_vMembers = {apBlocs[0].get(), apBlocs[1].get(), apBlocs[2].get()};
        pGroup->m_vMembers.shrink_to_fit(); // an added member moves the array
        pGroup->Start();
        for (int i = 0; i < 3; ++i)
            apBlocs[i]->Start();
        sLog.clear();
        const auto TakeOut = [&](int a_iBloc)
        {
            std::vector<IKCinematicElement*>& v = pGroup->m_vMembers;
            v.erase(std::find(v.begin(), v.end(), apBlocs[a_iBloc].get()));
            apBlocs[a_iBloc]->Clear();
            apBlocs[a_iBloc].reset();
        };
        std::function<void()>& fnOnA = c.m_bRewinds ? apBlocs[0]->m_fnOnRewind : apBlocs[0]->m_fnOnStop;
        switch (c.m_eAct)
        {
        case Nothing:
            break;
        case RemovesItself:
            fnOnA = [&] { TakeOut(0); };
            break;
        case RemovesTheNext:
            fnOnA = [&] { TakeOut(1); };
            break;
        case AddsOne:
            fnOnA = [&]
            {
                apBlocs[3]->Start();
                pGroup->m_vMembers.push_back(apBlocs[3].get());
            };
            break;
        case RebuildsTheNext:
            fnOnA = [&]
            {
                apBlocs[1]->Clear();
                KStopActingBloc* p = apBlocs[1].release();
                p->~KStopActingBloc();
                apBlocs[1].reset(new (p) KStopActingBloc('E', sLog));
                apBlocs[1]->m_pScene = &oScene;
                apBlocs[1]->Start();
            };
            break;
        case DestroysTheGroup:
            fnOnA = [&]
            {
                pGroup->Clear();
                pGroup.reset();
            };
            break;
        }
        if (c.m_bRewinds)
            pGroup->Rewind();
        else
            pGroup->Stop();
        EXPECT_EQ(c.m_pExpected, sLog);
        if (pGroup && c.m_bRewinds)
        {
            // Every member the walk reached has its links back; one added or
            // built anew meanwhile waits (its start took them).
            for (IKCinematicElement* p : pGroup->m_vMembers)
            {
                const bool bWaits = (c.m_eAct == AddsOne && p == apBlocs[3].get()) ||
                                    (c.m_eAct == RebuildsTheNext && p == apBlocs[1].get());
                EXPECT_EQ(!bWaits, p->HasFlag(Triggers));
            }
        }
        else if (pGroup)
        {
            EXPECT_TRUE(pGroup->HasFlag(IKCinematicElement::FlagDone));
            EXPECT_FALSE(oScene.IsInRunningList(pGroup.get()));
        }
        // What the walk must not have reached still runs.
        if (c.m_eAct == AddsOne)
            EXPECT_TRUE(oScene.IsInRunningList(apBlocs[3].get()));
        if (c.m_eAct == RebuildsTheNext)
            EXPECT_TRUE(oScene.IsInRunningList(apBlocs[1].get()));
        if (c.m_eAct == DestroysTheGroup)
            EXPECT_TRUE(oScene.IsInRunningList(apBlocs[1].get()) && oScene.IsInRunningList(apBlocs[2].get()));
        oScene.UnlinkRunning();
    }
}

// A group starts its entry X, then lets its members (X, M) signal; X's
// start destroys the group, builds another group (holding M) in its
// storage, or stops the group. The start ends when the group went: it read
// the freed group's members, and gave the members of the group built in
// its place their signals.
TEST_F(KCinematicSceneTest, AGroupsEntryThatDestroysOrRebuildsTheGroupEndsItsStart)
{
    enum EAct
    {
        Nothing,
        DestroysTheGroup,
        RebuildsTheGroup,
        StopsTheGroup
    };
    const struct
    {
        const char* m_pName;
        EAct m_eAct;
        bool m_bMemberSignals;
    } aCases[] = {
        {"nothing", Nothing, true},
        {"X destroys the group", DestroysTheGroup, false},
        {"X builds a group in its storage", RebuildsTheGroup, false},
        {"X stops the group", StopsTheGroup, true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        CKCinematicScene oScene;
        oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
        auto pGroup = std::make_unique<CKGroupBlocCinematicBloc>();
        KStopActingBloc oX('X', sLog), oM('M', sLog);
        Wire(oScene, {pGroup.get(), &oX, &oM});
        pGroup->m_vMembers = {&oX, &oM};
        pGroup->m_pEntry = &oX;
        oM.m_u32Flags &= ~Triggers;
        switch (c.m_eAct)
        {
        case Nothing:
            break;
        case DestroysTheGroup:
            oX.m_fnOnStart = [&]
            {
                pGroup->Clear();
                pGroup.reset();
            };
            break;
        case RebuildsTheGroup:
            oX.m_fnOnStart = [&]
            {
                pGroup->Clear();
                CKGroupBlocCinematicBloc* p = pGroup.release();
                p->~CKGroupBlocCinematicBloc();
                pGroup.reset(new (p) CKGroupBlocCinematicBloc());
                pGroup->m_pScene = &oScene;
                pGroup->m_vMembers = {&oM};
            };
            break;
        case StopsTheGroup:
            oX.m_fnOnStart = [&] { pGroup->Stop(); };
            break;
        }
        pGroup->Start();
        EXPECT_EQ("+X", sLog);
        EXPECT_EQ(c.m_bMemberSignals, oM.HasFlag(Triggers));
        if (c.m_eAct == StopsTheGroup)
            EXPECT_FALSE(oScene.IsInRunningList(pGroup.get()));
        if (c.m_eAct == RebuildsTheGroup)
            EXPECT_FALSE(pGroup->HasFlag(IKCinematicElement::FlagDone) ||
                         oScene.IsInRunningList(pGroup.get()));
        oScene.UnlinkRunning();
    }
}

// An event bloc E (once) triggered starts its target T after a preload;
// T's preload or start destroys E, T's start destroys the scene (an
// interrupt marks the scene after it), or T's start stops T and triggers E
// again, which would trigger for ever. Nothing of E or the scene is touched
// once gone, and the trigger that leads back to E is refused with one
// error line.
TEST_F(KCinematicSceneTest, AnEventBlocsTargetThatDestroysTheBlocOrTheSceneOrTriggersItAgainEndsTheTrigger)
{
    enum EAct
    {
        Nothing,
        PreloadDestroysE,
        StartDestroysE,
        StartDestroysTheScene,
        StartTriggersEAgain
    };
    const struct
    {
        const char* m_pName;
        int m_iMode;
        EAct m_eAct;
        const char* m_pExpected;
    } aCases[] = {
        {"replace: nothing", CKManageEventCinematicBloc::ModeReplace, Nothing, "+T"},
        {"replace: T's preload destroys E", CKManageEventCinematicBloc::ModeReplace, PreloadDestroysE, "+T"},
        {"replace: T's start destroys E", CKManageEventCinematicBloc::ModeReplace, StartDestroysE, "+T"},
        {"interrupt: T's start destroys E", CKManageEventCinematicBloc::ModeInterrupt, StartDestroysE, "+T"},
        {"interrupt: T's start destroys the scene", CKManageEventCinematicBloc::ModeInterrupt,
         StartDestroysTheScene, "+T"},
        {"replace: T's start stops T and triggers E again", CKManageEventCinematicBloc::ModeReplace,
         StartTriggersEAgain, "+TT"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string sLog;
        auto pScene = std::make_unique<CKCinematicScene>();
        pScene->m_u16Flags |= CKCinematicScene::FlagRunning;
        auto pEvent = std::make_unique<CKManageEventCinematicBloc>();
        KStopActingBloc oT('T', sLog);
        Wire(*pScene, {pEvent.get(), &oT});
        pEvent->m_pTarget = &oT;
        pEvent->m_u8Once = 1;
        pEvent->m_u32Flags = std::uint32_t(c.m_iMode) << CKManageEventCinematicBloc::EventModeShift;
        const auto DestroyE = [&]
        {
            pEvent->Clear();
            pEvent.reset();
        };
        std::function<void()> fnTriggerAgain;
        switch (c.m_eAct)
        {
        case Nothing:
            break;
        case PreloadDestroysE:
            oT.m_fnOnPreload = DestroyE;
            break;
        case StartDestroysE:
            oT.m_fnOnStart = DestroyE;
            break;
        case StartDestroysTheScene:
            oT.m_fnOnStart = [&]
            {
                pScene->Clear();
                pScene.reset();
                pEvent->m_pScene = nullptr;
                oT.m_pScene = nullptr;
            };
            break;
        case StartTriggersEAgain:
            // Each start of T does it again: only the refusal ends it.
            fnTriggerAgain = [&]
            {
                oT.m_fnOnStart = fnTriggerAgain;
                oT.Stop();
                pEvent->Start();
            };
            oT.m_fnOnStart = fnTriggerAgain;
            break;
        }
        testing::internal::CaptureStderr();
        pEvent->Start();
        const std::string sErrors = testing::internal::GetCapturedStderr();
        oT.m_fnOnStart = nullptr;
        EXPECT_EQ(c.m_pExpected, sLog);
        if (c.m_eAct == PreloadDestroysE || c.m_eAct == StartDestroysE)
            EXPECT_EQ(nullptr, pEvent);
        if (pEvent)
            EXPECT_EQ(1, pEvent->m_u8Triggered);
        std::size_t uLines = 0;
        for (std::size_t u = sErrors.find("refused"); u != std::string::npos;
             u = sErrors.find("refused", u + 1))
            ++uLines;
        EXPECT_EQ(c.m_eAct == StartTriggersEAgain ? 1u : 0u, uLines) << sErrors;
        if (c.m_eAct == StartTriggersEAgain)
        {
            // Once reported, a bloc's refusals are quiet.
            pEvent->m_u8Triggered = 0;
            oT.m_fnOnStart = fnTriggerAgain;
            testing::internal::CaptureStderr();
            pEvent->Start();
            EXPECT_EQ("", testing::internal::GetCapturedStderr());
            oT.m_fnOnStart = nullptr;
        }
        if (pScene)
            pScene->UnlinkRunning();
    }
}
