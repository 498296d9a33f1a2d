#include "Game/FrontEnd/oQ1SteleFeed.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCIntRect.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "oSampleHudLevel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct oSSteleFeedDeleter
{
    void operator()(oISerializable* a_pObject) const { oDestroySerializable(a_pObject); }
};

// The sample HUD bound, the stele calls installed, no challenge before or
// after.
class oQ1SteleFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pScreen.reset(oSampleNewHudScreen());
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
        oQ1SteleFeed::Install();
        for (oEQ1GameParameter eParameter : {oEQ1GameParameter::TimeAttackActive, oEQ1GameParameter::ParkourActive,
                                             oEQ1GameParameter::TimerParkourFreeze, oEQ1GameParameter::TimerParkour})
            oSetGameParameter(eParameter, 0.0f);
    }
    void TearDown() override
    {
        CKHkParkourSteleTorvik::ClearActiveStele(CKHkParkourSteleTorvik::GetActiveStele());
        CKHkParkourSteleTorvik::ClearNearbyStele(CKHkParkourSteleTorvik::GetNearbyStele());
        oQ1SteleFeed::Sync();
        oQ1SteleFeed::Uninstall();
        oQ1HudFeed::SetGameMode(nullptr);
        oQ1HudFeed::SetParkourStele(nullptr);
        m_oHud.Release();
    }
    // One frame of the feed: the steles published, then the panels and the
    // sound parameters while playing.
    void Frame()
    {
        oQ1SteleFeed::Sync();
        m_fTime += 0.1f;
        oQ1HudFeed::FeedGameModes(&m_oHud, m_fTime, 0.1f, true);
    }
    static float Parameter(oEQ1GameParameter a_eParameter) { return oGetGameParameter(a_eParameter); }

    std::unique_ptr<oC2dWindowDescGo, oSSteleFeedDeleter> m_pScreen;
    oCQ1BasicHud m_oHud;
    float m_fTime = 0.0f;
};
} // namespace

// A time attack from its countdown through its run: the running stele's
// values reach the feed's record, which drives "Time_Attack_Active" and
// "Timer_Parkour_Freeze"; its end through the scene call table turns both
// off and withdraws the challenge.
TEST_F(oQ1SteleFeedTest, ATimeAttackDrivesItsParametersUntilItsEnd)
{
    CKHkParkourSteleTorvik oStele;
    oStele.m_u8Mode = CKHkParkourSteleTorvik::ModeTimeAttack;
    oStele.m_u8SteleIndex = 2;
    oStele.m_fGoldTime = 30.0f;
    oStele.m_iState = CKHkParkourSteleTorvik::StateIdle;
    CKHkParkourSteleTorvik::SetActiveStele(&oStele);
    Frame();
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr) << "an idle stele runs nothing";
    oStele.m_iState = CKHkParkourSteleTorvik::StateCountdown;
    oStele.m_fCountdown = 1.0f;
    Frame();
    const oSQ1GameMode* pMode = oQ1HudFeed::GetGameMode();
    ASSERT_EQ(pMode, &oQ1SteleFeed::GetActiveRecord());
    EXPECT_TRUE(pMode->m_bTimeAttack);
    EXPECT_EQ(pMode->m_iState, oSQ1GameMode::StateCountdown);
    EXPECT_EQ(pMode->m_uSteleIndex, 2u);
    EXPECT_FLOAT_EQ(pMode->m_fGoldTime, 30.0f);
    EXPECT_FLOAT_EQ(pMode->m_fTimeLimit, CKHkParkourSteleTorvik::TimeAttackLimit);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::ParkourActive), 0.0f);

    oStele.m_iState = CKHkParkourSteleTorvik::StateRunning;
    oStele.m_fElapsed = 12.0f;
    oStele.m_fFreeze = 2.0f;
    Frame();
    EXPECT_FLOAT_EQ(pMode->m_fElapsed, 12.0f) << "read again every frame";
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 1.0f);
    oStele.m_fFreeze = 0.0f;
    Frame();
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 0.0f);
    oStele.m_fFreeze = 2.0f;
    Frame();

    KSteleEnd(true, CKHkParkourSteleTorvik::ResultSuccess);
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 0.0f);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 0.0f);
    oStele.m_iState = CKHkParkourSteleTorvik::StateIdle;
    Frame();
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 0.0f);
}

// A collect challenge: "Parkour_Active" from its countdown, "Timer_Parkour"
// the share of its time limit left while it runs, off at its end.
TEST_F(oQ1SteleFeedTest, ACollectChallengeDrivesParkourActiveAndItsTimer)
{
    CKHkParkourSteleTorvik oStele;
    oStele.m_u8Mode = CKHkParkourSteleTorvik::ModeCollect;
    oStele.m_fTimeLimit = 120.0f;
    oStele.m_iState = CKHkParkourSteleTorvik::StateCountdown;
    CKHkParkourSteleTorvik::SetActiveStele(&oStele);
    Frame();
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::ParkourActive), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 0.0f);
    oStele.m_iState = CKHkParkourSteleTorvik::StateRunning;
    oStele.m_fElapsed = 30.0f;
    oStele.m_u8BonusTotal = 5;
    oStele.m_u8BonusTaken = 2;
    Frame();
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkour), 0.75f);
    EXPECT_EQ(oQ1SteleFeed::GetActiveRecord().m_uBonusTaken, 2u);
    EXPECT_EQ(oQ1SteleFeed::GetActiveRecord().m_uBonusTotal, 5u);
    KSteleEnd(false, CKHkParkourSteleTorvik::ResultOutOfTime);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::ParkourActive), 0.0f);
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
}

// The stele results become the HUD's: success the victory, out of time the
// time's-up panel, leaving the area the out-of-zone panel; an abort and
// anything else 0.
TEST_F(oQ1SteleFeedTest, SteleResultsBecomeTheHudsResults)
{
    const std::int32_t aaCases[][2] = {{CKHkParkourSteleTorvik::ResultSuccess, 1},
                                       {CKHkParkourSteleTorvik::ResultOutOfTime, 2},
                                       {CKHkParkourSteleTorvik::ResultLeftArea, 4},
                                       {CKHkParkourSteleTorvik::ResultAborted, 0},
                                       {7, 0},
                                       {-1, 0}};
    for (const auto& rCase : aaCases)
        EXPECT_EQ(oQ1SteleFeed::HudResult(rCase[0]), rCase[1]) << rCase[0];
}

// The stele in reach is published while it is, and withdrawn after; a
// record someone else published stays.
TEST_F(oQ1SteleFeedTest, TheSteleInReachIsPublishedWhileItIs)
{
    CKHkParkourSteleTorvik oStele;
    oStele.m_u8SteleIndex = 1;
    oStele.m_fBestTime = 50.0f;
    CKHkParkourSteleTorvik::SetNearbyStele(&oStele);
    Frame();
    ASSERT_EQ(oQ1HudFeed::GetParkourStele(), &oQ1SteleFeed::GetNearbyRecord());
    EXPECT_EQ(oQ1HudFeed::GetParkourStele()->m_uSteleIndex, 1u);
    EXPECT_FLOAT_EQ(oQ1HudFeed::GetParkourStele()->m_fBestTime, 50.0f);
    CKHkParkourSteleTorvik::ClearNearbyStele(&oStele);
    Frame();
    EXPECT_EQ(oQ1HudFeed::GetParkourStele(), nullptr);
    oSQ1GameMode oOther;
    oQ1HudFeed::SetParkourStele(&oOther);
    Frame();
    EXPECT_EQ(oQ1HudFeed::GetParkourStele(), &oOther);
}
