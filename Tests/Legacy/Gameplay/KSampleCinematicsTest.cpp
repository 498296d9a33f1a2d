#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Tools/LegacyRecords/oLegacySampleCinematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_vSubtitles;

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
    ASSERT_EQ(1u, pService->GetScenes().size());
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
