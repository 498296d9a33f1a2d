/*
 * Checks the pad state without a device: dead zones, buttons derived from sticks, hats and
 * triggers, merging, motors and resets, and how drivers are named and compared. SetSticks also
 * fills the half axes such as LeftUp, while the direction buttons are set by a separate call that
 * reads what it stored. Up is negative y.
 */
#include "Engine/Input/oSInputPadState.h"

#include "Engine/Input/oCWindowsPadDriver.h"

#include <gtest/gtest.h>

namespace
{
// Poll reports success and leaves the state alone, so what the last test sees are the base class's
// own answers.
class oInputPadStateTestDriver : public oIInputPadDriver
{
public:
    explicit oInputPadStateTestDriver(uint32_t a_uTypeId) : oIInputPadDriver(a_uTypeId) {}
    bool Poll(oSInputPadState&) override { return true; }
};
} // namespace

// The dead zone is held against the vector's length, not each component: (0.2, 0.1) has length
// 0.224, under 0.24, and becomes 0, while 0.3 passes without being stretched. A length over 1 is
// brought back to 1, so (1, 1) gives 0.7071 twice.
TEST(oSInputPadState, StickDeadZoneIsRadialWithoutRescale)
{
    struct oSCase
    {
        float m_fX, m_fY;
        float m_fOutX, m_fOutY;
    };
    // NaN has to become 0 before the length is taken, or it would spoil y as well.
    const oSCase aCases[] = {
        {0.2f, 0.1f, 0.0f, 0.0f},
        {0.3f, 0.0f, 0.3f, 0.0f},
        {1.0f, 1.0f, 0.70710678f, 0.70710678f},
        {-3.0f, 0.0f, -1.0f, 0.0f}, // clamped first
        {NAN, 0.5f, 0.0f, 0.5f},
    };
    for (const oSCase& rCase : aCases)
    {
        oSInputPadState oState;
        oState.SetSticks(rCase.m_fX, rCase.m_fY, 0.0f, 0.0f);
        EXPECT_NEAR(oState.m_oLeftStick.m_fX, rCase.m_fOutX, 1e-5f) << rCase.m_fX << "," << rCase.m_fY;
        EXPECT_NEAR(oState.m_oLeftStick.m_fY, rCase.m_fOutY, 1e-5f) << rCase.m_fX << "," << rCase.m_fY;
    }
}

TEST(oSInputPadState, HalfAxesAxisDeadZoneAndDirectionButtons)
{
    oSInputPadState oState;
    // 0.5 and 0.5001 lie on both sides of the button threshold, which must be exceeded and not
    // just reached.
    oState.SetSticks(0.5f, -0.5001f, 0.0f, 0.6f);
    oState.SetStickDirectionButtons();
    EXPECT_FALSE(oState.IsButtonDown(oEInputPadButton_LeftStickRight)); // exactly 0.5
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_LeftStickUp));      // 0.5001
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_RightStickDown));
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_LeftUp].m_fValue, 0.5001f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_LeftDown].m_fValue, 0.0f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_RightDown].m_fValue, 0.6f);
    oState.SetAxis(oEInputPadAxis_DownX, 0.009f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_DownX].m_fValue, 0.0f);
    // The axis dead zone looks at the magnitude: 0.009 fell inside it, while -0.01 is kept with
    // its sign.
    oState.SetAxis(oEInputPadAxis_DownX, -0.01f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_DownX].m_fValue, -0.01f);
    oState.SetDirectionalButtonsFromLeftStick();
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_DirectionalUp));
    EXPECT_FALSE(oState.IsButtonDown(oEInputPadButton_DirectionalRight));
}

// Here 0 is centred and 1 to 8 run clockwise from up, unlike the HID direction mode, where 0 is
// up.
TEST(oSInputPadState, HatPositionsAndOutOfRangeValuesAreCentred)
{
    const uint32_t uUp = 1u << 12, uDown = 1u << 13, uLeft = 1u << 14, uRight = 1u << 15;
    const uint32_t auExpected[9] = {0, uUp, uUp | uRight, uRight, uRight | uDown, uDown, uDown | uLeft, uLeft,
                                    uUp | uLeft};
    for (uint32_t uHat = 0; uHat < 12; ++uHat)
    {
        oSInputPadState oState;
        oState.m_uButtons = uUp | uDown | 1u; // replaced, other bits kept
        oState.SetDirectionalButtonsFromHat(uHat);
        // The range check keeps the index inside the nine entries; 9 to 11 must act as centred.
        EXPECT_EQ(oState.m_uButtons, 1u | (uHat < 9 ? auExpected[uHat] : 0u)) << uHat;
    }
    oSInputPadState oState;
    oState.SetDirectionalButtonsFromHat(0xFFFFFFFFu);
    EXPECT_EQ(oState.m_uButtons, 0u);
}

TEST(oSInputPadState, TriggersMergeMotorsAndResets)
{
    oSInputPadState oState;
    // One signed value serves both triggers: negative is the left one. The trigger stick is right
    // minus left, here 0 - 0.6.
    oState.SetTriggersCombined(-0.6f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_Lt].m_fValue, 0.6f);
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_TriggerLeft));
    EXPECT_FLOAT_EQ(oState.m_oTriggerStick.m_fX, -0.6f);
    oState.SetTriggers(0.2f, 0.9f);
    EXPECT_FALSE(oState.IsButtonDown(oEInputPadButton_TriggerLeft));
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_TriggerRight));
    EXPECT_NEAR(oState.m_oTriggerStick.m_fX, 0.7f, 1e-6f);

    oSInputPadState oUnion;
    oUnion.SetSticks(0.5f, 0.0f, 0.0f, 0.0f);
    oSInputPadState oPad;
    oPad.SetSticks(-0.8f, 0.0f, 0.0f, 0.0f);
    oPad.SetButton(3, true);
    // The value of larger magnitude wins with its sign, so -0.8 replaces 0.5; pressed buttons are
    // added.
    oUnion.Merge(oPad);
    EXPECT_FLOAT_EQ(oUnion.m_oLeftStick.m_fX, -0.8f);
    EXPECT_FLOAT_EQ(oUnion.m_aAxes[oEInputPadAxis_LeftLeft].m_fValue, 0.8f);
    EXPECT_TRUE(oUnion.IsButtonDown(3));
    oSInputPadState oEqual;
    oEqual.SetSticks(0.8f, 0.0f, 0.0f, 0.0f);
    oUnion.Merge(oEqual); // equal magnitude keeps the union's value
    EXPECT_FLOAT_EQ(oUnion.m_oLeftStick.m_fX, -0.8f);

    oState.SetMotor(0, 0.3f);
    oState.SetMotor(1, 2.0f);
    // Index 2 names no motor: the write is dropped and reading it gives 0.
    oState.SetMotor(2, 1.0f);
    EXPECT_FLOAT_EQ(oState.m_fRightMotor, 0.3f);
    EXPECT_FLOAT_EQ(oState.m_fLeftMotor, 1.0f);
    EXPECT_FLOAT_EQ(oState.GetMotor(2), 0.0f);
    oState.m_oLeftStick.m_fDeadZone = 0.5f;
    oState.NeutralReset();
    // The left motor still runs at 1.0, so motors do not count against being idle.
    EXPECT_TRUE(oState.IsIdle());
    EXPECT_FLOAT_EQ(oState.m_fLeftMotor, 1.0f);
    EXPECT_FLOAT_EQ(oState.m_oLeftStick.m_fDeadZone, 0.5f);
    oState.FullReset();
    EXPECT_FLOAT_EQ(oState.m_fLeftMotor, 0.0f);
    EXPECT_FLOAT_EQ(oState.m_oLeftStick.m_fDeadZone, 0.24f);
}

TEST(oIInputPadDriver, LabelsIdentityAndSameDevice)
{
    oInputPadStateTestDriver oBase(1);
    EXPECT_STREQ(oBase.GetButtonLabel(23).GetText(), "Button 23");
    oCWindowsPadDriver oA, oB;
    // The low 16 bits are printed first: 0x02D1045E gives 045e and then 02d1.
    oA.m_uIdentity = oB.m_uIdentity = 0x02D1045Eu;
    oCString sText;
    oA.AppendIdentityText(sText);
    EXPECT_STREQ(sText.GetText(), "[045e|02d1]");
    EXPECT_TRUE(oA.IsSameDevice(oB));
    oInputPadStateTestDriver oSteam(0x084C93D4);
    oSteam.m_uIdentity = oA.m_uIdentity;
    // Equal identities are not enough; the kind of driver counts too.
    EXPECT_FALSE(oA.IsSameDevice(oSteam));
}
