#include "Game/World/oCQ1LegacyInputBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct oSBridgeWorld
{
    float m_fTime = 0.0f;
    float m_fStrength = 0.4f;
    bool m_bPad = true;
    std::uint32_t m_uMapping = 0;
    std::vector<std::pair<std::uint32_t, float>> m_vMotors;
};
oSBridgeWorld s_oBridgeWorld;

oCQ1LegacyInputBridge::oSQueries BridgeQueries()
{
    oCQ1LegacyInputBridge::oSQueries oQueries;
    oQueries.m_pfnLegacyMapping = [](std::uint32_t a_uFlat) { return s_oBridgeWorld.m_uMapping + a_uFlat; };
    oQueries.m_pfnVibrationStrength = [] { return s_oBridgeWorld.m_fStrength; };
    oQueries.m_pfnSceneTime = [] { return s_oBridgeWorld.m_fTime; };
    oQueries.m_pfnHasPad = [] { return s_oBridgeWorld.m_bPad; };
    oQueries.m_pfnSetMotor = [](std::uint32_t a_uMotor, float a_fSpeed)
    { s_oBridgeWorld.m_vMotors.emplace_back(a_uMotor, a_fSpeed); };
    return oQueries;
}

class oCQ1LegacyInputBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_oBridgeWorld = oSBridgeWorld{};
        m_oBridge.SetQueries(BridgeQueries());
    }
    oCQ1LegacyInputBridge m_oBridge;
};
} // namespace

TEST(oCQ1LegacyInputBridgeTable, ActionsAreNamedAndIndexedByGroup)
{
    struct oSCase
    {
        std::uint32_t m_uGroup;
        std::uint32_t m_uIndex;
        const char* m_pName;
        std::uint32_t m_uFlat;
    };
    const oSCase aCases[] = {
        {0, 0, "Player Up", 0},           {0, 15, "Player Show/Hide HUD", 15}, {1, 4, "Camera Align", 20},
        {1, 5, "Camera Zoom In", 21},     {1, 7, "Camera Align", 23},          {2, 13, "K Interface 13", 37},
        {3, 2, "Machine Gun Shoot", 46},  {4, 4, "Boat Move Jump", 51},        {5, 4, "K MsgBox Cross Right", 56},
        {6, 0, "K Cinematic Skip", 57},   {7, 0, "KI_P7_A0", 58},              {8, 0, "O Render Switch", 59},
        {9, 12, "O Cheat 12", 72},        {10, 9, "Navigate Start", 82},       {10, 10, "KI_P10_A10", 83},
        {11, 0, "KI_P11_A0", 83},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_STREQ(oCQ1LegacyInputBridge::GetDisplayName(rCase.m_uGroup, rCase.m_uIndex).GetText(), rCase.m_pName);
        EXPECT_EQ(oCQ1LegacyInputBridge::GetFlatIndex(rCase.m_uGroup, rCase.m_uIndex), rCase.m_uFlat) << rCase.m_pName;
    }
    // Machine-gun and boat actions read the player's mappings.
    EXPECT_EQ(oCQ1LegacyInputBridge::GetMappingIndex(3, 0), 2u);
    EXPECT_EQ(oCQ1LegacyInputBridge::GetMappingIndex(3, 2), 5u);
    EXPECT_EQ(oCQ1LegacyInputBridge::GetMappingIndex(4, 2), 2u) << "boat Move Left answers as player Left";
    EXPECT_EQ(oCQ1LegacyInputBridge::GetMappingIndex(5, 0), 52u);
}

TEST_F(oCQ1LegacyInputBridgeTest, TheActionsTakeTheirNamesKeysAndModesAndAMappingPastTheTableBindsNothing)
{
    // Mapping = 200 + flat index: flat 0..62 are keys 200..262, 63 is 263
    // (no key), later ones lie past the table.
    s_oBridgeWorld.m_uMapping = 200;
    m_oBridge.RebuildActions();
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(62), 262u);
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(63), 263u);
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(64), 263u);
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(82), 263u);
    oSInputAction* pUp = m_oBridge.GetAction(0, 0);
    ASSERT_NE(pUp, nullptr);
    EXPECT_STREQ(pUp->m_sName.GetText(), "Q1Game::Player Up");
    EXPECT_STREQ(pUp->m_sGroup.GetText(), "Game play");
    EXPECT_EQ(pUp->GetKeyCode(1), 200u);
    EXPECT_EQ(m_oBridge.GetAction(4, 2)->GetKeyCode(1), 202u) << "boat Left binds player Left's key";
    EXPECT_EQ(m_oBridge.GetAction(9, 5)->GetKeyCode(1), 0u) << "a mapping past 263 binds no key";
    EXPECT_STREQ(m_oBridge.GetAction(9, 5)->m_sGroup.GetText(), "Game cheat");
    EXPECT_EQ(m_oBridge.GetAction(11, 0), nullptr);
}

TEST_F(oCQ1LegacyInputBridgeTest, MenuModesHoldBackInterfaceActionsAndTheLookSwitch)
{
    struct oSCase
    {
        const char* m_pMode;
        std::vector<std::uint32_t> m_vAvailable;
        bool m_bLookSwitch;
    };
    const oSCase aCases[] = {
        {"none", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, true},
        {"shop", {0, 1, 4, 5, 16, 17}, true},
        {"level selector", {2, 3, 4, 8, 10, 18, 19}, false},
        {"collection", {0, 1, 2, 3, 4, 5, 16, 17, 18, 19}, true},
        {"credits", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sMode = rCase.m_pMode;
        m_oBridge.m_bShopMode = sMode == "shop";
        m_oBridge.m_bLevelSelectorMode = sMode == "level selector";
        m_oBridge.m_bCollectionMode = sMode == "collection";
        m_oBridge.m_bCreditsMode = sMode == "credits";
        std::vector<std::uint32_t> vAvailable;
        for (std::uint32_t i = 0; i < 20; ++i)
            if (!m_oBridge.IsUnavailable(oCQ1LegacyInputBridge::Interface, i))
                vAvailable.push_back(i);
        EXPECT_EQ(vAvailable, rCase.m_vAvailable) << sMode;
        EXPECT_EQ(!m_oBridge.IsUnavailable(oCQ1LegacyInputBridge::LookSwitch, 0), rCase.m_bLookSwitch) << sMode;
        EXPECT_FALSE(m_oBridge.IsUnavailable(oCQ1LegacyInputBridge::Player, 5)) << sMode;
        EXPECT_EQ(m_oBridge.WasPressed(oCQ1LegacyInputBridge::Interface, 5), 0) << sMode;
    }
    EXPECT_EQ(m_oBridge.GetValue(11, 0), 0);
}

TEST_F(oCQ1LegacyInputBridgeTest, AVibrationRunsAtThePlayersStrengthUntilItsDurationAndPausesStopIt)
{
    s_oBridgeWorld.m_fTime = 10.0f;
    m_oBridge.StartVibration(0, 1.0f, 0.5f);
    m_oBridge.StartEndlessVibration(0.25f);
    m_oBridge.UpdateVibrations();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.2f) << "0.5 x 0.4";
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.1f);
    m_oBridge.EnterPause();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.0f);
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.0f);
    EXPECT_EQ(m_oBridge.GetVibrations().size(), 2u) << "the requests stay through the pause";
    m_oBridge.LeavePause();
    s_oBridgeWorld.m_fTime = 10.5f;
    m_oBridge.UpdateVibrations();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.2f) << "resumed";
    s_oBridgeWorld.m_fTime = 11.0f;
    m_oBridge.UpdateVibrations();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.0f) << "its second has passed";
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.1f) << "an endless request goes on";
    ASSERT_EQ(m_oBridge.GetVibrations().size(), 1u);
    m_oBridge.StopPadZeroHighVibrations();
    EXPECT_TRUE(m_oBridge.GetVibrations().empty());
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.0f);
    // Without a pad no request is made.
    s_oBridgeWorld.m_bPad = false;
    m_oBridge.StartVibration(0, 1.0f, 1.0f);
    EXPECT_TRUE(m_oBridge.GetVibrations().empty());
}
