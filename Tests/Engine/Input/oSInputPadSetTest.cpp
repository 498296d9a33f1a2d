#include "Engine/Input/oSInputPadSet.h"

#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Scripted devices plugged in for one test; the pad set is released after.
class oInputPadSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oInputResetKeys();
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
    }
    void TearDown() override
    {
        m_rPads.RemoveConnectionListener({this, &OnConnection});
        m_rPads.RemoveCountListener({this, &OnCount});
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        for (uint32_t uId : m_vIds)
            oRemoveScriptedPadDevice(uId);
        oInputResetKeys();
    }
    uint32_t Plug(oSScriptedPadDevice& a_rDevice)
    {
        m_vIds.push_back(oAddScriptedPadDevice(&a_rDevice));
        return m_vIds.back();
    }
    void Frame()
    {
        m_rPads.PollAll(true);
        m_rPads.Scan(false);
        m_rPads.Trim();
        m_fTotal += 0.1f;
        m_rPads.UpdatePadKeys(0.1f, m_fTotal);
    }
    static void OnConnection(void* a_pTest, const oSInputPadSet::oSConnectionEvent& a_rEvent)
    {
        static_cast<oInputPadSetTest*>(a_pTest)->m_vSlots.push_back(a_rEvent.m_iSlot);
    }
    static void OnCount(void* a_pTest, uint32_t a_uPrevious, uint32_t a_uNew)
    {
        static_cast<oInputPadSetTest*>(a_pTest)->m_vCounts.push_back({a_uPrevious, a_uNew});
    }

    oSInputPadSet& m_rPads = oSInputPadSet::Get();
    std::vector<uint32_t> m_vIds;
    std::vector<int32_t> m_vSlots;
    std::vector<std::pair<uint32_t, uint32_t>> m_vCounts;
    float m_fTotal = 0.0f;
};
} // namespace

TEST_F(oInputPadSetTest, TwoPadsGiveFirstToolUnionAndIndexedKeys)
{
    oSScriptedPadDevice oOne, oTwo;
    oOne.m_uButtons = 1u << 0;
    oTwo.m_uButtons = 1u << 1;
    Plug(oOne);
    Plug(oTwo);
    m_rPads.SetExtraPadCount(2);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 2u);
    EXPECT_EQ(m_rPads.GetFirstPadSlot(), 0);
    EXPECT_EQ(m_rPads.GetToolPadSlot(), 1);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 0).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputToolPadBlock + 1).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oInputToolPadBlock + 0).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputUnionPadBlock + 0).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputUnionPadBlock + 1).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputIndexedPadBlock + 24 + 1).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oInputIndexedPadBlock + 48 + 1).IsHeld());
    EXPECT_TRUE(oHasCurrentInputDevice());
    EXPECT_STREQ(oGetCurrentInputDeviceModel(), "XONE controller");

    // The first pad leaves: the other becomes first and tool pad.
    oOne.m_bConnected = false;
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    EXPECT_EQ(m_rPads.GetFirstPadSlot(), 1);
    EXPECT_EQ(m_rPads.GetToolPadSlot(), 1);
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 1).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 0).IsJustReleased());
}

TEST_F(oInputPadSetTest, ExtraCountOneToZeroDetachesWithANeutralPoll)
{
    oSScriptedPadDevice oPad;
    Plug(oPad);
    m_rPads.AddCountListener({this, &OnCount});
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    oSInputPadSet::oSRecord* pRecord = m_rPads.GetRecordBySlot(0);
    ASSERT_NE(pRecord, nullptr);
    pRecord->m_oState.SetMotor(1, 0.8f);
    Frame();
    EXPECT_FLOAT_EQ(oPad.m_afMotors[1], 0.8f);
    m_rPads.SetExtraPadCount(0);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    EXPECT_FLOAT_EQ(oPad.m_afMotors[1], 0.0f);
    const std::vector<std::pair<uint32_t, uint32_t>> vExpected = {{0u, 1u}, {1u, 0u}};
    EXPECT_EQ(m_vCounts, vExpected);
    EXPECT_FALSE(oHasCurrentInputDevice());
}

TEST_F(oInputPadSetTest, NewPadsAreLookedForEverySixtiethStep)
{
    m_rPads.SetExtraPadCount(1);
    oSScriptedPadDevice oPad;
    Plug(oPad);
    uint32_t uSteps = 0;
    while (m_rPads.GetConnectedCount() == 0 && uSteps < 200)
    {
        m_rPads.Scan(false);
        ++uSteps;
    }
    EXPECT_LE(uSteps, oSInputPadSet::ScanPeriod);
    oSScriptedPadDevice oSecond;
    Plug(oSecond);
    m_rPads.SetExtraPadCount(2);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 2u);
    for (uint32_t i = 1; i < oSInputPadSet::ScanPeriod; ++i)
        m_rPads.Scan(false);
    // The device search is the forced scan.
    oSScriptedPadDevice oThird;
    Plug(oThird);
    m_rPads.SetRequestedPadCount(1);
    m_rPads.SetRequestedPadCount(0);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 2u);
}

TEST_F(oInputPadSetTest, AReconnectedPadTakesTheLowestFreeSlot)
{
    oSScriptedPadDevice oA, oB, oC;
    Plug(oA);
    Plug(oB);
    m_rPads.AddConnectionListener({this, &OnConnection});
    m_rPads.SetExtraPadCount(3);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 2u);
    oA.m_bConnected = false;
    Frame(); // slot 0 freed
    EXPECT_EQ(m_rPads.GetRecordBySlot(0), nullptr);
    Plug(oC);
    oA.m_bConnected = true;
    m_rPads.SetRequestedPadCount(1); // 4 wanted: both free devices attach
    EXPECT_EQ(m_rPads.GetConnectedCount(), 3u);
    EXPECT_NE(m_rPads.GetRecordBySlot(0), nullptr);
    EXPECT_NE(m_rPads.GetRecordBySlot(2), nullptr);
    const std::vector<int32_t> vExpected = {0, 1, 0, 0, 2};
    EXPECT_EQ(m_vSlots, vExpected);
}

TEST_F(oInputPadSetTest, IgnoredPadsAreDetachedAndNeverLookedFor)
{
    oSScriptedPadDevice oPad;
    Plug(oPad);
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    m_rPads.SetPadsIgnored(true);
    EXPECT_EQ(m_rPads.GetMaxPadCount(), 0u);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    m_rPads.Scan(true);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    EXPECT_EQ(&m_rPads.GetFirstPadState(), &m_rPads.GetNeutralState());
}
