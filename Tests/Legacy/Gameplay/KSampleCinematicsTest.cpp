#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"
#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"
#include "Tools/LegacyRecords/oLegacySampleCinematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_vSubtitles;
// The timeline of each stream slot as the test's sound layer plays it.
float s_afStreamTimes[3] = {};
std::vector<std::string> s_vStreamStarts;

bool Holds(const std::vector<std::string>& a_rCalls, const std::string& a_rCall)
{
    return std::find(a_rCalls.begin(), a_rCalls.end(), a_rCall) != a_rCalls.end();
}
} // namespace

// The sample level's scene and sequence on the legacy loop, at 0.02 s a
// frame.
class KSampleCinematicsTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_vSubtitles.clear();
        KGetLegacyGameLayer().m_pfnShowSubtitle = [](int a_iText, bool a_bFirst)
        { s_vSubtitles.push_back(std::to_string(a_iText) + (a_bFirst ? " first" : "")); };
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    }
};

TEST_F(KSampleCinematicsTest, TheSampleScenePlaysItsBlocsInTurnAndEndsWithItsEvent)
{
    CKSrvCinematic* pService = KGetCinematicService();
    ASSERT_NE(nullptr, pService);
    ASSERT_EQ(2u, pService->GetScenes().size());
    CKCinematicScene* pScene = pService->GetScenes()[0];
    ASSERT_NE(nullptr, pScene);
    auto* pPlay = dynamic_cast<CKPlayAnimCinematicBloc*>(pScene->GetLink(3));
    ASSERT_NE(nullptr, pPlay);
    CAnimatedNode* pNode = pPlay->GetAnimatedNode();
    ASSERT_NE(nullptr, pNode);
    ASSERT_NE(nullptr, KGetAnimationManager());
    const GfxAnimation* pAnimation = KGetAnimationManager()->GetAnimation(0);
    ASSERT_NE(nullptr, pAnimation);

    // Nothing plays it at the level's start.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FALSE(pScene->IsRunning());
    Calls();
    pService->OnMessage(0x500, nullptr);
    ASSERT_TRUE(pScene->IsRunning());

    // The pause holds the event and the animation for its second.
    int iFrames = 0;
    const auto RunUntil = [&](auto a_fnDone, int a_iMost)
    {
        for (int i = 0; i < a_iMost && !a_fnDone(); ++i, ++iFrames)
            if (!LegacyFrameStep())
                return false;
        return a_fnDone();
    };
    const std::string sEvent = "Service5.Raise(" + std::to_string(oLegacySampleCineEvent) + ")";
    const std::string sEndEvent = "Service5.Raise(" + std::to_string(oLegacySampleCineEndEvent) + ")";
    std::vector<std::string> vCalls;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            for (std::string& s : Calls({"Service5.Raise"}))
                vCalls.push_back(std::move(s));
            return Holds(vCalls, sEvent);
        },
        200));
    EXPECT_NEAR(oLegacySampleCinePause / 0.02f, float(iFrames), 3.0f);
    EXPECT_TRUE(pPlay->HasFlag(IKCinematicElement::FlagRunning));
    EXPECT_EQ(pAnimation, pNode->m_pCurrent);
    EXPECT_FALSE(Holds(vCalls, sEndEvent));

    // The animation plays its time on its own clock, then the end door
    // stops the scene, which raises its end event.
    iFrames = 0;
    ASSERT_TRUE(RunUntil([&] { return !pScene->IsRunning(); }, 400));
    EXPECT_NEAR(oLegacySampleCineAnimationTime / 0.02f, float(iFrames), 4.0f);
    EXPECT_NEAR(oLegacySampleCineAnimationTime, pNode->m_fAnimationTime, 0.1f);
    for (std::string& s : Calls({"Service5.Raise"}))
        vCalls.push_back(std::move(s));
    EXPECT_TRUE(Holds(vCalls, sEndEvent));
    EXPECT_TRUE(pScene->m_u16Flags & CKCinematicScene::FlagPlayed);
    EXPECT_FALSE(pPlay->HasFlag(IKCinematicElement::FlagRunning));
}

TEST_F(KSampleCinematicsTest, TheSampleSequenceShowsItsVoicedLinesInItsBox)
{
    CKSrvDovizivo* pService = KGetSequenceService();
    ASSERT_NE(nullptr, pService);
    ASSERT_EQ(1, pService->GetSequenceCount());
    CKZadude* pSequence = pService->GetSequence(0);
    ASSERT_NE(nullptr, pSequence);
    ASSERT_EQ(2u, pSequence->GetLineCount());
    // The voice table came from the localisation file.
    EXPECT_TRUE(pSequence->IsVoiced(0));
    EXPECT_TRUE(pSequence->IsVoiced(1));
    IKNode2d* pBox = pSequence->GetBox();
    ASSERT_NE(nullptr, pBox);
    EXPECT_FALSE(pBox->IsVisible());

    ASSERT_TRUE(pService->StartSequence(0));
    EXPECT_TRUE(pBox->IsVisible());
    EXPECT_STREQ(oLegacySampleCineClips[0], pSequence->GetCurrentFile());
    int iFrames = 0;
    for (; iFrames < 300 && !pService->IsCurrentOver(); ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(pService->IsCurrentOver());
    // Two lines of 1 s each.
    EXPECT_NEAR(2.0f / 0.02f, float(iFrames), 4.0f);
    EXPECT_FALSE(pBox->IsVisible());
    const std::vector<std::string> vExpected = {std::to_string(oLegacySampleCineTexts[0]) + " first",
                                                std::to_string(oLegacySampleCineTexts[1])};
    EXPECT_EQ(vExpected, s_vSubtitles);
}

TEST_F(KSampleCinematicsTest, TheWalkSceneWalksCarriesPlaysItsMusicAndResumesAfterAnInterrupt)
{
    // Sector 1 comes in on the loader thread; the scene's frames are counted
    // from when it is in.
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKSrvCinematic* pService = KGetCinematicService();
    ASSERT_NE(nullptr, pService);
    ASSERT_EQ(2u, pService->GetScenes().size());
    CKCinematicScene* pScene = pService->GetScenes()[1];
    ASSERT_NE(nullptr, pScene);
    auto* pCamera = dynamic_cast<CKManageCameraCinematicBloc*>(pScene->GetLink(1));
    auto* pAttach = dynamic_cast<CKAttachObjectsCinematicBloc*>(pScene->GetLink(2));
    auto* pGroup = dynamic_cast<CKStreamGroupBlocCinematicBloc*>(pScene->GetLink(3));
    auto* pWalk = dynamic_cast<CKFlaggedPathCinematicBloc*>(pScene->GetLink(4));
    auto* pStreamA = dynamic_cast<CKStreamCinematicBloc*>(pScene->GetLink(5));
    auto* pStreamB = dynamic_cast<CKStreamCinematicBloc*>(pScene->GetLink(6));
    auto* pInterrupt = dynamic_cast<CKManageEventCinematicBloc*>(pScene->GetLink(8));
    ASSERT_TRUE(pCamera && pAttach && pGroup && pWalk && pStreamA && pStreamB && pInterrupt);
    ASSERT_NE(nullptr, pWalk->m_pPath);
    ASSERT_NE(nullptr, pAttach->m_pNode);
    CSGLeaf* pActorNode = pWalk->m_pActor && pWalk->m_pActor->m_pHook ? pWalk->m_pActor->m_pHook->m_pNode : nullptr;
    ASSERT_NE(nullptr, pActorNode);
    auto* pCameras = dynamic_cast<CKSrvCamera*>(oGetLegacyYellowPages()->GetCameraService());
    auto* pSound = dynamic_cast<CKSoundManager*>(oGetLegacyYellowPages()->GetSoundModule());
    ASSERT_TRUE(pCameras && pSound && pSound->m_pStreamPlayer);
    CSStreamPlayer& rPlayer = *pSound->m_pStreamPlayer;
    EXPECT_FLOAT_EQ(1.0f, rPlayer.StreamLength(0));

    // The sound layer: streams start at time 0 and run with the frames.
    std::fill(std::begin(s_afStreamTimes), std::end(s_afStreamTimes), 0.0f);
    s_vStreamStarts.clear();
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnStartStream = [](int a_iSlot, const char*)
    {
        s_afStreamTimes[a_iSlot] = 0.0f;
        s_vStreamStarts.push_back(std::to_string(a_iSlot));
    };
    rLayer.m_pfnStreamPosition = [](int a_iSlot) { return s_afStreamTimes[a_iSlot]; };
    const auto Frame = [&]
    {
        for (float& f : s_afStreamTimes)
            f += 0.02f;
        return LegacyFrameStep();
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame());
    EXPECT_FALSE(pScene->IsRunning());
    Calls();
    pService->OnMessage(0x501, nullptr);
    ASSERT_TRUE(pScene->IsRunning());
    // The start door started the camera, the attach, the music and the walk.
    EXPECT_TRUE(pScene->IsInRunningList(pWalk) && pScene->IsInRunningList(pGroup) && pScene->IsInRunningList(pStreamA));
    EXPECT_EQ(pActorNode, pAttach->m_pNode->m_pParent);
    std::vector<std::string> vRaised;
    const auto TakeRaises = [&]
    {
        for (std::string& s : Calls({"Service5.Raise"}))
            vRaised.push_back(std::move(s));
    };
    const auto Count = [&](std::uint16_t a_uEvent)
    { return std::count(vRaised.begin(), vRaised.end(), "Service5.Raise(" + std::to_string(a_uEvent) + ")"); };

    // 0.6 s in: the camera switched to the level's camera (and ended after
    // its 0.5 s), the first stream handed over 0.5 s before its end, and the
    // walk passed its first flag only.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(Frame());
    TakeRaises();
    EXPECT_EQ(1, pCamera->m_u8Switched);
    EXPECT_EQ(pCameras->GetLevelCamera(), pCamera->m_pCamera);
    EXPECT_FALSE(pScene->IsInRunningList(pCamera));
    EXPECT_EQ(1, Count(oLegacySampleWalkEvents[0]));
    EXPECT_EQ(0, Count(oLegacySampleWalkEvents[1]));
    EXPECT_FALSE(pScene->IsInRunningList(pStreamA));
    EXPECT_TRUE(pScene->IsInRunningList(pStreamB));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), s_vStreamStarts);
    // The second stream ends 0.5 s before its end: the group's exit is
    // done and the group ends with it.
    for (int i = 0; i < 40 && pScene->IsInRunningList(pGroup); ++i)
        ASSERT_TRUE(Frame());
    EXPECT_FALSE(pScene->IsInRunningList(pGroup));

    // An interrupt stops everything (the prop comes off) and plays the pause;
    // the resume starts the walk again from the path's start.
    TakeRaises();
    EXPECT_EQ(1, Count(oLegacySampleWalkEvents[1]));
    EXPECT_EQ(0, Count(oLegacySampleWalkEvents[2]));
    vRaised.clear();
    pInterrupt->OnMessage(CKManageEventCinematicBloc::MessageTrigger, nullptr);
    EXPECT_FALSE(pScene->IsInRunningList(pWalk));
    EXPECT_EQ(nullptr, pAttach->m_pNode->m_pParent);
    EXPECT_TRUE(pScene->m_u16Flags & CKCinematicScene::FlagEventInProgress);
    ASSERT_TRUE(pScene->IsRunning());
    int iFrames = 0;
    for (; iFrames < 30 && !pScene->IsInRunningList(pWalk); ++iFrames)
        ASSERT_TRUE(Frame());
    EXPECT_NEAR(oLegacySampleWalkPause / 0.02f, float(iFrames), 2.0f);
    EXPECT_FALSE(pScene->m_u16Flags & CKCinematicScene::FlagEventInProgress);
    // The whole walk again: 3 units at 1.5 per second, its three flags, then
    // the end door stops the scene.
    iFrames = 0;
    for (; iFrames < 300 && pScene->IsRunning(); ++iFrames)
        ASSERT_TRUE(Frame());
    EXPECT_FALSE(pScene->IsRunning());
    EXPECT_NEAR(oLegacySampleWalkLength / oLegacySampleWalkSpeed / 0.02f, float(iFrames), 3.0f);
    TakeRaises();
    for (const std::uint16_t uEvent : oLegacySampleWalkEvents)
        EXPECT_EQ(1, Count(uEvent)) << uEvent;
    EXPECT_NEAR(-2.0f + oLegacySampleWalkLength, pActorNode->GetFrame()->m_oModel.m_vPos.x, 0.05f);
    rLayer.m_pfnStartStream = nullptr;
    rLayer.m_pfnStreamPosition = nullptr;
}
