/*
 * Checks oCQ1LegacyInputBridge, which turns the legacy game's group and index pairs into engine
 * input actions and gives their values, times and vibrations back through IKInputBridge. The
 * bridge asks for outside state through the oSQueries callbacks, and these read the one
 * s_oBridgeWorld, so a test changes the time, pad or mapping there and then calls the bridge.
 * UpdateVibrations turns the queued requests into motor speeds at the current scene time. The key
 * binding table is a singleton outside the fixture, so the tests that fill it also empty it.
 */
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"

#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Input/oSInputPadState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct oSBridgeWorld
{
    float m_fTime = 0.0f;
    float m_fStrength = 0.4f;
    bool m_bPad = true;
    // Added to the index the bridge asks for, so the key that comes out tells which index was
    // used: with 200, key 202 means index 2.
    std::uint32_t m_uMapping = 0;
    std::vector<std::pair<std::uint32_t, float>> m_vMotors;
};
oSBridgeWorld s_oBridgeWorld;

// The callbacks read s_oBridgeWorld when called, not when built, so a test can change the time or
// the pad after SetUp without setting the queries again. The dictionary and pad model callbacks
// are not filled in; tests that need them add them to their own copy.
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
        // gtest makes a new fixture, and so a new bridge, for each test, but the world is static
        // and would carry the last test's values over.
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
    // The flat index is the size of the earlier groups plus the index. Group 1 starts at 16, so
    // its index 4 is 20; group 10 starts at 73, so its index 9 is 82. Index 10 of group 10 and
    // index 0 of group 11 are both past the end: they give 83, and a name built from the two
    // numbers. Group 7 has such a built name too, though its action has its own place, 58.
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
    // Not the flat index, 46, but the player's punch at 5, so one mapping serves both. A group
    // that shares nothing keeps its flat index, as group 5 does below with 52.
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
    // The callback would give 264 here and 282 for index 82. The bridge brings both down to 263,
    // so there is one value for no key.
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(64), 263u);
    EXPECT_EQ(m_oBridge.ReadLegacyMapping(82), 263u);
    oSInputAction* pUp = m_oBridge.GetAction(0, 0);
    ASSERT_NE(pUp, nullptr);
    EXPECT_STREQ(pUp->m_sName.GetText(), "Q1Game::Player Up");
    EXPECT_STREQ(pUp->m_sGroup.GetText(), "Game play");
    EXPECT_EQ(pUp->GetKeyCode(1), 200u);
    EXPECT_EQ(m_oBridge.GetAction(4, 2)->GetKeyCode(1), 202u) << "boat Left binds player Left's key";
    // Action 5 of group 9 has flat index 65, so its mapping reads 263. The action itself holds 0
    // for no key; the two markers must not be mixed up.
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
    // Each list holds the interface indices that a mode lets through. The interface and the look
    // switch are decided apart from each other: credits frees all 20 interface actions yet holds
    // back the switch, while with no menu the switch works and the interface is closed.
    const oSCase aCases[] = {
        // No menu hands them over: the engine's menus take the keys.
        {"none", {}, true},
        {"shop", {0, 1, 4, 5, 16, 17}, true},
        {"level selector", {2, 3, 4, 8, 10, 18, 19}, false},
        {"collection", {0, 1, 2, 3, 4, 5, 16, 17, 18, 19}, true},
        {"credits", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sMode = rCase.m_pMode;
        // All four flags are written in each pass because the cases share one bridge, and a flag
        // left on would mix two modes.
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
    // Pausing silences the motors at once, with no UpdateVibrations in between. The requests are
    // kept so that the update after LeavePause can bring the speeds back.
    m_oBridge.EnterPause();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.0f);
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.0f);
    EXPECT_EQ(m_oBridge.GetVibrations().size(), 2u) << "the requests stay through the pause";
    m_oBridge.LeavePause();
    s_oBridgeWorld.m_fTime = 10.5f;
    m_oBridge.UpdateVibrations();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(0), 0.2f) << "resumed";
    // The request began at 10 and lasts 1, so at exactly 11 it is already over and is removed.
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

namespace
{
// The legacy input's dictionaries in an order of their own, some missing,
// one the bridge does not know.
int FindTestDictionary(const char* a_pName)
{
    // The position in this list is the index the legacy input hands out. It differs from the
    // bridge's own numbers, so matching by position would fail: Camera is 0 here but context 1.
    // The hex escape ends before the m, which is no hex digit, so the accented letter is the
    // single byte E9.
    const char* const apDictionaries[] = {"Camera", "Unknown Service", "Torvik Bateau", "Torvik Trio",
                                          "MessageBox", "Service Cin\xE9matique"};
    for (int i = 0; i < int(std::size(apDictionaries)); ++i)
        if (std::string(apDictionaries[i]) == a_pName)
            return i;
    return -1;
}
// Static, so the pointer that the pad model callback returns stays valid after the call. SetUp
// does not reset it.
std::string s_sTestPadModel;
} // namespace

TEST_F(oCQ1LegacyInputBridgeTest, LegacyDictionariesGetTheContextOfTheirServiceByName)
{
    oCQ1LegacyInputBridge::oSQueries oQueries = BridgeQueries();
    oQueries.m_pfnFindDictionary = &FindTestDictionary;
    m_oBridge.SetQueries(oQueries);
    // Dictionary index -> context; names the legacy input lacks (-1) never
    // match, not even the index -1.
    const std::pair<int, int> aCases[] = {{0, 1}, {1, -1}, {2, 4}, {3, 0}, {4, 5}, {5, 7}, {6, -1}, {-1, -1}};
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(m_oBridge.GetServiceId(rCase.first), rCase.second) << rCase.first;
        EXPECT_EQ(static_cast<IKInputBridge&>(m_oBridge).GetContext(rCase.first), rCase.second) << rCase.first;
    }
    EXPECT_STREQ(oCQ1LegacyInputBridge::GetServiceName(3), "Torvik Baliste");
    EXPECT_STREQ(oCQ1LegacyInputBridge::GetServiceName(6), "Dovizivo");
    EXPECT_EQ(oCQ1LegacyInputBridge::GetServiceName(8), nullptr);
    // Without a legacy input no dictionary has a context.
    m_oBridge.SetQueries(BridgeQueries());
    // Index 0 was context 1 above, so this also shows that nothing found through the earlier
    // queries is kept.
    EXPECT_EQ(m_oBridge.GetServiceId(0), -1);
}

TEST_F(oCQ1LegacyInputBridgeTest, EachActionBindsItsPadButtonsAroundTheKeyboardMapping)
{
    s_oBridgeWorld.m_uMapping = 1; // key = flat index + 1
    m_oBridge.RebuildActions();
    struct oSCase
    {
        std::uint32_t m_uGroup;
        std::uint32_t m_uIndex;
        std::uint16_t m_auKeys[3];
    };
    // The slots are pad, keyboard and alternative, and 0 means none. The keyboard key is the
    // mapping index plus 1: camera right is 16 + 3 = 19, hence 20. Boat left goes through the
    // player's index 2 and gives 3; machine-gun shoot goes through 5 and gives 6.
    const oSCase aCases[] = {
        {0, 0, {110, 1, 0}},     // player up: left stick up, its key, no alternative
        {0, 4, {94, 5, 0}},      // jump: the first button
        {1, 3, {117, 20, 0}},    // camera right: right stick right
        {4, 2, {112, 3, 0}},     // boat left: player left's pad button and key
        {3, 2, {96, 6, 0}},      // machine-gun shoot: player punch's
        {6, 0, {94, 58, 74}},    // cinematic skip: Return as its alternative
        {8, 0, {101, 60, 0}},    // the look switch: the right trigger
        {10, 0, {110, 74, 106}}, // navigate up: the directional pad's up as its alternative
        {10, 4, {99, 78, 101}},  // navigate categ right: right shoulder, then right trigger
        {10, 6, {94, 80, 0}},    // navigate validate
    };
    for (const oSCase& rCase : aCases)
        for (std::uint32_t s = 0; s < 3; ++s)
            EXPECT_EQ(m_oBridge.GetAction(rCase.m_uGroup, rCase.m_uIndex)->GetKeyCode(s), rCase.m_auKeys[s])
                << rCase.m_uGroup << "/" << rCase.m_uIndex << " slot " << s;
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(m_oBridge.GetDeadZone(oCQ1LegacyInputBridge::Navigation, i), i < 6 ? 0.2f : 0.0f) << i;
    EXPECT_FLOAT_EQ(m_oBridge.GetDeadZone(oCQ1LegacyInputBridge::Player, 0), 0.0f);
    EXPECT_EQ(m_oBridge.GetAction(10, 4)->m_uPriority, 1000u);
    EXPECT_EQ(m_oBridge.GetAction(10, 5)->m_uPriority, 1000u);
    EXPECT_EQ(m_oBridge.GetAction(2, 0)->m_uModeMask, 16u);
    EXPECT_EQ(m_oBridge.GetAction(10, 0)->m_uModeMask, 2u);
    EXPECT_EQ(m_oBridge.GetAction(9, 0)->m_uModeMask, 8u);
    EXPECT_EQ(m_oBridge.GetAction(0, 0)->m_uModeMask, 4u);
    // The virtual sticks take the player's and the camera's direction keys.
    EXPECT_EQ(m_oBridge.GetStick(0).m_auKeys[0], 1u);
    // Entry 0 of a stick is its up key and entry 6 its right key. The player's right is flat index
    // 3, so key 4; the camera's group starts at 16, so its up is 17 and its right 20.
    EXPECT_EQ(m_oBridge.GetStick(0).m_auKeys[6], 4u);
    EXPECT_EQ(m_oBridge.GetStick(1).m_auKeys[0], 17u);
    EXPECT_EQ(m_oBridge.GetStick(1).m_auKeys[6], 20u);
}

TEST_F(oCQ1LegacyInputBridgeTest, StickDirectionsReadTheVirtualSticksUntilTheBindingTableIsReady)
{
    oCInputKeyBindingTable::Get().Clear();
    m_oBridge.RebuildActions();
    oSVirtualStickKeys& rFirst = m_oBridge.GetStick(0);
    // The override stands in for the stick's keys, with x in entry 0 and y in entry 1. Negative x
    // is left and negative y is up.
    rFirst.m_bOverride = true;
    rFirst.m_afOverride[0] = 0.5f;  // right
    rFirst.m_afOverride[1] = -1.5f; // up, past the unit
    oSVirtualStickKeys& rSecond = m_oBridge.GetStick(1);
    rSecond.m_bOverride = true;
    rSecond.m_afOverride[0] = -0.25f; // left
    rSecond.m_afOverride[1] = 0.0f;
    struct oSCase
    {
        int m_iGroup;
        int m_iIndex;
        int m_iValue;
    };
    // The value is the clamped axis times 255 with the fraction cut: 0.5 gives 127 from 127.5,
    // 0.25 gives 63 from 63.75, and -1.5 is held to -1 first and gives 255. The opposite direction
    // of the same axis reads 0.
    const oSCase aCases[] = {
        {0, 0, 255}, {0, 1, 0}, {0, 2, 0}, {0, 3, 127}, // player: up clamped to 1, right 0.5
        {4, 3, 127},                                     // boat right reads the player's stick
        {1, 2, 63},  {1, 3, 0}, {1, 0, 0},               // camera: the second stick's left
        {10, 0, 0},                                      // navigation reads its action only
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(m_oBridge.GetValue(rCase.m_iGroup, rCase.m_iIndex), rCase.m_iValue)
            << rCase.m_iGroup << "/" << rCase.m_iIndex;
    m_oBridge.m_bShopMode = true;
    EXPECT_EQ(m_oBridge.GetValue(0, 0), 255) << "shop mode holds back interface actions only";
    m_oBridge.m_bShopMode = false;
    // Once the table is ready the actions answer from their keys (none held).
    m_oBridge.RefreshDevices();
    // The overrides are still set, so 0 here means that they are no longer read, not that the
    // stick is at rest.
    EXPECT_EQ(m_oBridge.GetValue(0, 0), 0);
    EXPECT_EQ(m_oBridge.GetValue(0, 3), 0);
    oCInputKeyBindingTable::Get().Clear();
}

TEST_F(oCQ1LegacyInputBridgeTest, RefreshingDevicesRegistersThePadModelsAndSyncsOneEntryPerBoundAction)
{
    oCInputKeyBindingTable& rTable = oCInputKeyBindingTable::Get();
    rTable.Clear();
    oCQ1LegacyInputBridge::oSQueries oQueries = BridgeQueries();
    // The keyboard keys of the bridge's own key table (the defaults).
    oQueries.m_pfnLegacyMapping = nullptr;
    oQueries.m_pfnPadModel = [] { return s_sTestPadModel.c_str(); };
    m_oBridge.SetQueries(oQueries);
    // A player entry the options screens left with other keys is replaced.
    oCInputKeyBindingTable::oSEntry oStale;
    oStale.m_sName = "Player Jump";
    // Entry 2 is one that jump does not use. The comparison below expects 263 there, so the sync
    // has to replace the whole entry; writing only the first key would leave this 5 behind.
    oStale.m_auKeyboardKeys[2] = 5;
    rTable.Set(oStale);
    s_sTestPadModel = "PAD_X360";
    m_oBridge.RefreshDevices();
    EXPECT_TRUE(rTable.IsReady());
    EXPECT_TRUE(m_oBridge.HasPad());
    for (const char* pModel : {"PAD_X360", "PAD_DS4", "PAD_NSNP", ""})
        EXPECT_TRUE(rTable.HasPadModel(pModel)) << pModel;
    EXPECT_FALSE(rTable.HasPadModel("PAD_XONE"));
    // Compared again after the second sync, so the test does not depend on how many actions have a
    // key or a button.
    const std::uint32_t uEntries = rTable.GetEntryCount();
    m_oBridge.RefreshDevices();
    EXPECT_EQ(rTable.GetEntryCount(), uEntries) << "a second sync replaces, never appends";
    EXPECT_EQ(rTable.GetPadModelCount(), 4u);
    const oCInputKeyBindingTable::oSEntry* pJump = rTable.Find("Player Jump");
    ASSERT_NE(pJump, nullptr);
    const std::uint16_t auJumpPad[4] = {94, 263, 263, 263}, auJumpKeys[4] = {oQ1KeyBindings::KeySpace, 263, 263, 263};
    EXPECT_TRUE(std::equal(pJump->m_auPadKeys, pJump->m_auPadKeys + 4, auJumpPad));
    EXPECT_TRUE(std::equal(pJump->m_auKeyboardKeys, pJump->m_auKeyboardKeys + 4, auJumpKeys));
    const oCInputKeyBindingTable::oSEntry* pSwitch = rTable.Find("O Render Switch");
    ASSERT_NE(pSwitch, nullptr);
    EXPECT_EQ(pSwitch->m_auKeyboardKeys[0], oQ1KeyBindings::KeyTab);
    EXPECT_EQ(pSwitch->m_auPadKeys[0], oQ1KeyBindings::PadTriggerRight);
    // The key table's 0 is no key: an action without a key or a pad button
    // gets no entry, one with a pad button only gets 263 for its key.
    EXPECT_EQ(rTable.Find("O Cheat 0"), nullptr) << "no key and no pad button: no entry";
    const oCInputKeyBindingTable::oSEntry* pRespawn = rTable.Find("Player Respawn");
    ASSERT_NE(pRespawn, nullptr);
    EXPECT_EQ(pRespawn->m_auKeyboardKeys[0], 263u);
    EXPECT_EQ(pRespawn->m_auPadKeys[0], oQ1KeyBindings::PadBack);
    EXPECT_EQ(rTable.Find("Player Jum"), nullptr) << "names compare whole";
    // Detach empties the shared table and takes back its ready state, so no Clear is needed at the
    // end of this test.
    m_oBridge.Detach();
    EXPECT_EQ(rTable.GetEntryCount(), 0u);
    EXPECT_FALSE(rTable.IsReady());
}

TEST_F(oCQ1LegacyInputBridgeTest, TheLegacyInputQueuesAndDropsItsVibrationsThroughTheBridge)
{
    IKInputBridge& rLegacy = m_oBridge;
    s_oBridgeWorld.m_fTime = 2.0f;
    rLegacy.QueueVibration(0, 0.1f, 1.0f);  // a boat crash
    rLegacy.QueueVibration(1, -1.0f, 0.5f); // the legacy input's endless rumble
    // The motors are 0 and 1. This request is refused when queued, which is why the list holds two
    // and not three.
    rLegacy.QueueVibration(2, 1.0f, 1.0f);  // no such motor
    ASSERT_EQ(m_oBridge.GetVibrations().size(), 2u);
    EXPECT_FLOAT_EQ(m_oBridge.GetVibrations()[0].m_fStart, 2.0f);
    m_oBridge.UpdateVibrations();
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.2f);
    // Takes out the endless request on motor 1 and leaves the timed one on motor 0. Motor 1 has to
    // stop with it, as its speed is read without a further update.
    rLegacy.DropVibration();
    ASSERT_EQ(m_oBridge.GetVibrations().size(), 1u) << "only the legacy input's own requests go";
    EXPECT_EQ(m_oBridge.GetVibrations()[0].m_uMotor, 0u);
    EXPECT_FLOAT_EQ(m_oBridge.GetMotorSpeed(1), 0.0f);
    // Without a pad the bridge supplies no stick.
    s_oBridgeWorld.m_bPad = false;
    KPadStick oStick;
    oStick.m_fX = 0.75f;
    EXPECT_FALSE(rLegacy.GetPadStick(oStick));
    EXPECT_FLOAT_EQ(oStick.m_fX, 0.75f);
    // Groups below 0 or past 10 have no action and read as not pressed, with a time of 0.
    EXPECT_EQ(rLegacy.IsPressed(-1, 0), 0);
    EXPECT_FLOAT_EQ(rLegacy.GetTimeSincePress(11, 0), 0.0f);
}

TEST_F(oCQ1LegacyInputBridgeTest, TheLegacyInputReadsNoTimeSincePressForAReleasedAction)
{
    // The legacy combos take 0 for "not pressed": an action never pressed,
    // or released after a long hold, reads 0; a held one its time.
    m_oBridge.RebuildActions();
    IKInputBridge& rLegacy = m_oBridge;
    oSInputAction* pJump = m_oBridge.GetAction(oCQ1LegacyInputBridge::Player, 4);
    EXPECT_FLOAT_EQ(rLegacy.GetTimeSincePress(0, 4), 0.0f) << "never pressed";
    pJump->m_bHeld = true;
    pJump->m_fTimeSincePress = 0.75f;
    EXPECT_FLOAT_EQ(rLegacy.GetTimeSincePress(0, 4), 0.75f);
    // The stored time stays at 0.75. Handing it on would make a released jump look pressed to a
    // combo, so the bridge has to look at m_bHeld as well.
    pJump->m_bHeld = false;
    EXPECT_FLOAT_EQ(rLegacy.GetTimeSincePress(0, 4), 0.0f) << "released: the engine's time is stale";
}

TEST(oCQ1LegacyInputBridgeHook, TheStartHooksBridgeIsTheLegacyInputsAndDrivesThePadMotors)
{
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    ASSERT_NE(pBridge, nullptr);
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    EXPECT_EQ(rLayer.m_pInputBridge, static_cast<IKInputBridge*>(pBridge));
    ASSERT_NE(rLayer.m_pfnSetPadMotor, nullptr);
    // No pad in the test: the shared neutral state takes the motors.
    rLayer.m_pfnSetPadMotor(1, 0.5f);
    // There is no motor 2; after this call motor 1 must still be at 0.5.
    rLayer.m_pfnSetPadMotor(2, 1.0f);
    EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(1), 0.5f);
    // The neutral state is shared and outlives the test, so the motor is set back to 0.
    rLayer.m_pfnSetPadMotor(1, 0.0f);
}
