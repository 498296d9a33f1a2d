/*
 * Drives the shared pad set with virtual pads and checks which slots they get, which keys they
 * press and what listeners are told. A test plugs pads in, raises the wanted count, which looks
 * for devices at once, and calls Frame to poll, scan, trim and update the keys. oSInputPadSet::Get
 * gives the tests the same object, so SetUp and TearDown empty its slots and reset the keys. The
 * static callbacks record slots and counts in the fixture for comparison.
 */
#include "Engine/Input/oSInputPadSet.h"

#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"
#include "Kernel/oListenerActsTestKit.h"
#include "oVirtualPad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Virtual pads plugged in for one test (declared before the fixture's
// members go, they are unplugged after the pad set is released).
class oInputPadSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oInputResetKeys();
        ASSERT_TRUE(oPlatformPadsStart());
        oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
        // Called once by hand, since devices may have come or gone before the hook was set.
        oCWindowsPadDriver::OnDeviceChange();
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
    }
    // The listeners hold this fixture's address while the pad set lives on. They go first, so that
    // releasing the pads cannot call into a test that is ending.
    void TearDown() override
    {
        m_rPads.RemoveConnectionListener({this, &OnConnection});
        m_rPads.RemoveCountListener({this, &OnCount});
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        oCWindowsPadDriver::ReleaseCandidates();
        oPlatformSetPadDeviceChange(nullptr);
        oInputResetKeys();
    }
    // Returns void, as ASSERT_TRUE requires. A failure ends Plug but not the test that called it.
    static void Plug(oSVirtualPad& a_rPad) { ASSERT_TRUE(a_rPad.Plug()); }
    // The keys come last, so they are made from the states just polled and the slots left after
    // Trim. The total is advanced first, so it already includes the step passed with it.
    void Frame()
    {
        m_rPads.PollAll(true);
        m_rPads.Scan(false);
        m_rPads.Trim();
        m_fTotal += 0.1f;
        m_rPads.UpdatePadKeys(0.1f, m_fTotal);
    }
    // Called for a pad that arrives and for one that leaves; the slot alone is recorded.
    static void OnConnection(void* a_pTest, const oSInputPadSet::oSConnectionEvent& a_rEvent)
    {
        static_cast<oInputPadSetTest*>(a_pTest)->m_vSlots.push_back(a_rEvent.m_iSlot);
    }
    static void OnCount(void* a_pTest, uint32_t a_uPrevious, uint32_t a_uNew)
    {
        static_cast<oInputPadSetTest*>(a_pTest)->m_vCounts.push_back({a_uPrevious, a_uNew});
    }

    oSInputPadSet& m_rPads = oSInputPadSet::Get();
    std::vector<int32_t> m_vSlots;
    std::vector<std::pair<uint32_t, uint32_t>> m_vCounts;
    float m_fTotal = 0.0f;
};
} // namespace

// With two pads the first pad is slot 0 and the tool pad slot 1. With one left, that pad serves as
// both.
TEST_F(oInputPadSetTest, TwoPadsGiveFirstToolUnionAndIndexedKeys)
{
    oSVirtualPad oOne, oTwo;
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
    // Indexed keys take 24 places per slot: button 1 of slot 1 is 24 + 1. The place 48 + 1 belongs
    // to slot 2, which has no pad.
    EXPECT_TRUE(oGetInputKeyState(oInputIndexedPadBlock + 24 + 1).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oInputIndexedPadBlock + 48 + 1).IsHeld());
    EXPECT_TRUE(oHasCurrentInputDevice());
    EXPECT_STREQ(oGetCurrentInputDeviceModel(), "XONE controller");

    // The first pad leaves: the other becomes first and tool pad.
    oOne.Unplug();
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    EXPECT_EQ(m_rPads.GetFirstPadSlot(), 1);
    EXPECT_EQ(m_rPads.GetToolPadSlot(), 1);
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 1).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 0).IsJustReleased());
}

TEST_F(oInputPadSetTest, ExtraCountOneToZeroDetachesWithANeutralPoll)
{
    oSVirtualPad oPad;
    Plug(oPad);
    m_rPads.AddCountListener({this, &OnCount});
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    oSInputPadSet::oSRecord* pRecord = m_rPads.GetRecordBySlot(0);
    ASSERT_NE(pRecord, nullptr);
    pRecord->m_oState.SetMotor(1, 0.8f);
    pRecord->m_oState.SetMotor(0, 0.25f);
    Frame();
    // The indices cross over: SetMotor(1) arrives in m_auMotors[0] and SetMotor(0) in
    // m_auMotors[1]. The cast cuts the fraction: 0.25 * 65535 = 16383.75 becomes 16383.
    EXPECT_EQ(oPad.m_auMotors[0], uint16_t(0.8f * 65535.0f)) << "the heavy motor is the low frequency";
    EXPECT_EQ(oPad.m_auMotors[1], uint16_t(0.25f * 65535.0f));
    m_rPads.SetVibrationScale(0.5f);
    Frame();
    EXPECT_EQ(oPad.m_auMotors[0], uint16_t(0.4f * 65535.0f));
    m_rPads.SetVibrationScale(1.0f);
    m_rPads.SetExtraPadCount(0);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    // No Frame runs after the count drops to 0, so detaching has to send the zeros itself; the
    // motors would otherwise keep their last value.
    EXPECT_EQ(oPad.m_auMotors[0], 0u);
    EXPECT_EQ(oPad.m_auMotors[1], 0u);
    const std::vector<std::pair<uint32_t, uint32_t>> vExpected = {{0u, 1u}, {1u, 0u}};
    EXPECT_EQ(m_vCounts, vExpected);
    EXPECT_FALSE(oHasCurrentInputDevice());
}

TEST_F(oInputPadSetTest, NewPadsAreLookedForEverySixtiethStep)
{
    m_rPads.SetExtraPadCount(1);
    oSVirtualPad oPad;
    Plug(oPad);
    uint32_t uSteps = 0;
    // The bound of 200 ends the loop if no scan finds the pad. The step counter may start anywhere
    // in its period, hence at most ScanPeriod steps and not exactly that many.
    while (m_rPads.GetConnectedCount() == 0 && uSteps < 200)
    {
        m_rPads.Scan(false);
        ++uSteps;
    }
    EXPECT_LE(uSteps, oSInputPadSet::ScanPeriod);
    oSVirtualPad oSecond;
    Plug(oSecond);
    m_rPads.SetExtraPadCount(2);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 2u);
    for (uint32_t i = 1; i < oSInputPadSet::ScanPeriod; ++i)
        m_rPads.Scan(false);
    // The device search is the forced scan.
    oSVirtualPad oThird;
    Plug(oThird);
    // Both settings add up: 2 + 1 = 3 pads are wanted for a moment, then 2 again.
    m_rPads.SetRequestedPadCount(1);
    m_rPads.SetRequestedPadCount(0);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 2u);
}

TEST_F(oInputPadSetTest, AReconnectedPadTakesTheLowestFreeSlot)
{
    oSVirtualPad oA, oB, oC;
    Plug(oA);
    Plug(oB);
    m_rPads.AddConnectionListener({this, &OnConnection});
    m_rPads.SetExtraPadCount(3);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 2u);
    oA.Unplug();
    Frame(); // slot 0 freed
    EXPECT_EQ(m_rPads.GetRecordBySlot(0), nullptr);
    Plug(oC);
    Plug(oA);
    m_rPads.SetRequestedPadCount(1); // 4 wanted: both free devices attach
    EXPECT_EQ(m_rPads.GetConnectedCount(), 3u);
    EXPECT_NE(m_rPads.GetRecordBySlot(0), nullptr);
    EXPECT_NE(m_rPads.GetRecordBySlot(2), nullptr);
    // 0 and 1 for the first two pads, 0 for the one that left, then 0 and 2 for the newcomers, as
    // slot 1 is still taken.
    const std::vector<int32_t> vExpected = {0, 1, 0, 0, 2};
    EXPECT_EQ(m_vSlots, vExpected);
}

TEST_F(oInputPadSetTest, IgnoredPadsAreDetachedAndNeverLookedFor)
{
    oSVirtualPad oPad;
    Plug(oPad);
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    m_rPads.SetPadsIgnored(true);
    EXPECT_EQ(m_rPads.GetMaxPadCount(), 0u);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    m_rPads.Scan(true);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    // Addresses are compared: without a first pad the set hands out its neutral state object
    // itself.
    EXPECT_EQ(&m_rPads.GetFirstPadState(), &m_rPads.GetNeutralState());
}

// Count listeners that change the listeners while told: a removed one is not
// told, one added (also one removed and added again) waits for the next
// change.
TEST_F(oInputPadSetTest, CountListenersChangingTheListenersWhileTold)
{
    // Adding and removing both build the listener here, so they name the same pair of cell and
    // callback.
    auto fnListener = [](oSListenerActs::oSCell* a_pCell) {
        return oSInputPadSet::oSCountListener{a_pCell, [](void* a_p, uint32_t, uint32_t) { oSListenerActs::Heard(a_p); }};
    };
    for (const oSListenerActs::oSCase& r : oSListenerActs::Cases)
    {
        SCOPED_TRACE(int(r.m_eAct));
        oSListenerActs o(
            r.m_eAct, [&](oSListenerActs::oSCell* a_p) { m_rPads.AddCountListener(fnListener(a_p)); },
            [&](oSListenerActs::oSCell* a_p) { m_rPads.RemoveCountListener(fnListener(a_p)); });
        // No pad is plugged in: what the listeners hear is the change of the wanted count.
        m_rPads.SetExtraPadCount(1);
        EXPECT_EQ(o.m_oHeard, r.m_pFirst);
        o.m_oHeard.clear();
        m_rPads.SetExtraPadCount(2);
        EXPECT_EQ(o.m_oHeard, r.m_pSecond);
        // Back to 0, so that the next case again starts with a change from 0 to 1.
        m_rPads.SetExtraPadCount(0);
        o.RemoveAll();
    }
}
