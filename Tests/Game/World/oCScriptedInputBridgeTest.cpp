/*
 * Exercises an input bridge whose answers the test writes into public maps and flags beforehand.
 * Contexts are looked up by one number, values and presses by a pair. Availability and pad
 * connection overrule what is scripted.
 */
#include "Game/World/oCScriptedInputBridge.h"

#include <gtest/gtest.h>

TEST(oCScriptedInputBridge, AnswersWhatTheTestScripted)
{
    oCScriptedInputBridge oBridge;
    oBridge.m_oContexts[4] = 1;
    oBridge.m_oValues[{1, 2}] = 200;
    oBridge.m_oPressed[{1, 2}] = true;
    EXPECT_EQ(1, oBridge.GetContext(4));
    // A context without an entry answers -1, not 0.
    EXPECT_EQ(-1, oBridge.GetContext(5));
    EXPECT_EQ(200, oBridge.GetValue(1, 2));
    EXPECT_EQ(255, oBridge.IsPressed(1, 2));
    // The scripted 200 and press stay in their maps; this flag alone turns both answers to 0.
    oBridge.m_oUnavailable[{1, 2}] = true;
    EXPECT_EQ(0, oBridge.GetValue(1, 2));
    EXPECT_EQ(0, oBridge.IsPressed(1, 2));
    oBridge.QueueVibration(1, -1.0f, 0.5f);
    oBridge.m_bPadConnected = false;
    oBridge.QueueVibration(0, 1.0f, 1.0f);
    EXPECT_EQ(1u, oBridge.m_vVibrations.size());
    oBridge.DropVibration();
    EXPECT_TRUE(oBridge.m_vVibrations.empty());
}

TEST(oCScriptedInputBridge, SuppliesTheScriptedStickOnlyWhileAPadIsConnected)
{
    oCScriptedInputBridge oBridge;
    KPadStick oStick;
    // The 7 proves that a refused call leaves the caller's stick untouched.
    oStick.m_fX = 7.0f;
    EXPECT_FALSE(oBridge.GetPadStick(oStick)); // none scripted
    EXPECT_FLOAT_EQ(7.0f, oStick.m_fX);
    oBridge.m_bStickScripted = true;
    oBridge.m_oStick = {-0.5f, 1.0f, 2.0f, 0.25f};
    ASSERT_TRUE(oBridge.GetPadStick(oStick));
    EXPECT_FLOAT_EQ(-0.5f, oStick.m_fX);
    EXPECT_FLOAT_EQ(1.0f, oStick.m_fY);
    EXPECT_FLOAT_EQ(2.0f, oStick.m_fHorizontalSensitivity);
    EXPECT_FLOAT_EQ(0.25f, oStick.m_fVerticalSensitivity);
    oBridge.m_bPadConnected = false;
    oStick = {};
    EXPECT_FALSE(oBridge.GetPadStick(oStick));
    EXPECT_FLOAT_EQ(0.0f, oStick.m_fX);
}
