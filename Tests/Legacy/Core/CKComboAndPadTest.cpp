/*
 * Runs button combos and pad motors frame by frame on a test bridge whose values, press times and
 * clock the tests set themselves. KComboBench builds a configuration with one action per bridge
 * position, loads it and enables the actions; a test then sets values, runs a frame and reads the
 * combo's result, step and deadline. The motor tests compare the strength a pad stores with what
 * reaches the engine, including timed requests across a pause. The last test compares saved combo
 * and cell bytes with the configuration data.
 */
#include "KInputTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// One action per bridge position (continuous, no filter) and the combos;
// everything enabled.
struct KComboBench : KInputFixture
{
    KComboBench(int a_iActions, std::vector<oSLegacyCombo> a_vCombos, std::uint8_t a_uManagerEnabled = 1)
    {
        oSLegacyInputConfig oConfig;
        oConfig.m_vDictionaries = {"Torvik Trio"};
        oConfig.m_uGroups = 1;
        oConfig.m_uCombosEnabled = a_uManagerEnabled;
        oConfig.m_vGroupActions.resize(1);
        oConfig.m_vGroupCombos.resize(1);
        for (int i = 0; i < a_iActions; ++i)
        {
            oSLegacyInputAction oAction;
            // Action i reads bridge position i, so the index given to ComboWhen and to Set names
            // the same input.
            oAction.m_aBindings[0] = {1, std::uint8_t(i), 0};
            oAction.m_uFilterKind = 2;
            oAction.m_vParameters = {0};
            oAction.m_uContinuous = 1;
            oConfig.m_vActions.push_back(oAction);
            oConfig.m_vGroupActions[0].push_back(std::uint8_t(i));
        }
        for (std::size_t i = 0; i < a_vCombos.size(); ++i)
            oConfig.m_vGroupCombos[0].push_back(std::uint8_t(i));
        // Both counts must be taken before the combos are moved away in the next statement, since
        // the vector's size cannot be relied on after that.
        oConfig.m_vCells = {{{std::uint8_t(a_iActions), std::uint8_t(a_vCombos.size())}}};
        oConfig.m_vCombos = std::move(a_vCombos);
        EXPECT_EQ(1, Load(oConfig));
        for (int i = 0; i < a_iActions; ++i)
            m_oInput.GetAction(i)->m_uEnabled = 1;
    }
    // The value stays until it is set again, so an action left at 255 counts as held in later
    // frames.
    void Set(int a_iAction, int a_iValue) { m_oBridge.m_oValues[{0, a_iAction}] = a_iValue; }
    // Combo results follow the action results in one list: with 3 actions, combo 0 is result 3.
    int Combo(int a_iIndex = 0) const { return m_oInput.GetResult(m_oInput.GetActionCount() + a_iIndex); }
};

oSLegacyComboCondition ComboWhen(std::uint8_t a_uAction, std::uint8_t a_uThreshold = 1, float a_fDuration = 0.0f)
{
    return {a_uAction, a_uThreshold, a_fDuration};
}
} // namespace

TEST(CKComboManager, StepsCompleteAndRestart)
{
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 2.0f;
    oCombo.m_vSteps = {{{ComboWhen(0)}, {}}, {{ComboWhen(1)}, {}}, {{ComboWhen(2)}, {}}};
    KComboBench oBench(3, {oCombo});
    // The result is the completed share of 255: one of three steps gives 85, two give 170. At most
    // one step is taken per frame, and the frame after completion starts again from 0.
    const struct
    {
        int m_iAction; // set this frame (the others 0)
        int m_iResult;
    } aFrames[] = {{0, 85}, {1, 170}, {2, 255}, {-1, 0}, {0, 85}};
    for (const auto& rFrame : aFrames)
    {
        for (int a = 0; a < 3; ++a)
            oBench.Set(a, a == rFrame.m_iAction ? 255 : 0);
        oBench.Frame();
        EXPECT_EQ(rFrame.m_iResult, oBench.Combo()) << rFrame.m_iAction;
    }
}

TEST(CKComboManager, AStepPastTheWindowTimesOut)
{
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 0.5f;
    oCombo.m_vSteps = {{{ComboWhen(0)}, {}}, {{ComboWhen(1)}, {}}};
    KComboBench oBench(2, {oCombo});
    oBench.Set(0, 255);
    oBench.Frame();
    ASSERT_EQ(127, oBench.Combo());
    const float fFirst = oBench.Now();
    EXPECT_EQ(fFirst + 0.5f, oBench.m_oInput.GetCombo(0)->m_fDeadline);
    // Released so that step 0 cannot be met again, which would hide the reset.
    oBench.Set(0, 0);
    oBench.AdvanceTo(fFirst + 0.6f);
    // Action 1 would satisfy the second step, but 0.6 s is past the 0.5 s window, so the press
    // comes too late.
    oBench.Set(1, 255);
    oBench.m_oInput.BeginFrame(&oBench.m_oLoop.m_oTime);
    // Timed out: back to step 0, the result keeps its value.
    EXPECT_EQ(0, oBench.m_oInput.GetCombo(0)->m_uStep);
    EXPECT_EQ(0.0f, oBench.m_oInput.GetCombo(0)->m_fDeadline);
    EXPECT_EQ(127, oBench.Combo());
}

TEST(CKComboManager, ConditionsRequireForbidAndHold)
{
    // R = 0: advances on the first frame examined.
    {
        oSLegacyCombo oCombo;
        oCombo.m_fWindow = 1.0f;
        oCombo.m_vSteps = {{{}, {}}, {{ComboWhen(0)}, {}}};
        KComboBench oBench(1, {oCombo});
        oBench.Frame();
        EXPECT_EQ(127, oBench.Combo());
    }
    // A forbidden condition at step 0 changes nothing; while running it
    // resets, and the step it looked at may still advance from step 0.
    {
        oSLegacyCombo oCombo;
        oCombo.m_fWindow = 1.0f;
        // With actions 0 and 1 held, frame 1 ignores the forbidden action and advances to step 1.
        // In frame 2 the same action resets the combo, but 255 also meets step 1's threshold of
        // 200, so the step counter goes from 0 back to 1 and the result is again 85.
        oCombo.m_vSteps = {{{ComboWhen(0)}, {ComboWhen(1)}}, {{ComboWhen(0, 200)}, {ComboWhen(1)}}, {{ComboWhen(2)}, {}}};
        KComboBench oBench(3, {oCombo});
        oBench.Set(0, 255);
        oBench.Set(1, 255);
        oBench.Frame();
        EXPECT_EQ(85, oBench.Combo());
        oBench.Frame();
        EXPECT_EQ(85, oBench.Combo()); // reset, then step 0 again
        EXPECT_EQ(1, oBench.m_oInput.GetCombo(0)->m_uStep);
        EXPECT_EQ(0.0f, oBench.m_oInput.GetCombo(0)->m_fDeadline);
        oBench.Frame();
        EXPECT_EQ(0, oBench.m_oInput.GetCombo(0)->m_uStep); // timed out by the deadline left at 0
    }
    // A duration: the action must be held that long since its press; not
    // pressed (0) resets a running combo.
    {
        oSLegacyCombo oCombo;
        oCombo.m_fWindow = 5.0f;
        // Threshold 0 leaves the hold time as the only demand on action 1, and the 5 s window
        // keeps the deadline out of the way.
        oCombo.m_vSteps = {{{ComboWhen(0)}, {}}, {{ComboWhen(1, 0, 0.5f)}, {}}, {{ComboWhen(0)}, {}}};
        KComboBench oBench(2, {oCombo});
        oBench.Set(0, 255);
        oBench.Frame();
        ASSERT_EQ(85, oBench.Combo());
        // Pressed but not yet for 0.5 s: the combo waits at its step and is not reset. Exactly 0.5
        // s is enough.
        oBench.m_oBridge.m_oSincePress[{0, 1}] = 0.25f;
        oBench.Frame();
        EXPECT_EQ(1, oBench.m_oInput.GetCombo(0)->m_uStep);
        oBench.m_oBridge.m_oSincePress[{0, 1}] = 0.5f;
        oBench.Frame();
        EXPECT_EQ(170, oBench.Combo());
        // Released at step 1 of a new run: reset.
        oBench.Frame();
        // Action 0 is still held, which completes the third step and, one frame later, starts a
        // new run. A held value is enough; no new press is needed.
        ASSERT_EQ(255, oBench.Combo());
        oBench.Frame();
        ASSERT_EQ(85, oBench.Combo());
        oBench.m_oBridge.m_oSincePress.clear();
        // Without this the reset combo could take step 0 again in the same frame.
        oBench.Set(0, 0);
        oBench.Frame();
        EXPECT_EQ(0, oBench.m_oInput.GetCombo(0)->m_uStep);
    }
}

TEST(CKComboManager, ADisabledManagerKeepsResultsAndStepsLessCombosStayIdle)
{
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 1.0f;
    oCombo.m_vSteps = {{{ComboWhen(0)}, {}}, {{ComboWhen(0)}, {}}};
    KComboBench oBench(1, {oCombo, oSLegacyCombo{}});
    oBench.Set(0, 255);
    oBench.Frame();
    ASSERT_EQ(127, oBench.Combo());
    oBench.m_oInput.GetComboManager()->m_uEnabled = 0;
    // Action 0 is still held, so one more examined frame would complete the two-step combo; the
    // unchanged 127 shows that nothing was examined.
    oBench.Frame();
    oBench.Frame();
    EXPECT_EQ(127, oBench.Combo());
    EXPECT_EQ(1, oBench.m_oInput.GetCombo(0)->m_uStep);

    // A combo without steps loads disabled; switched on by its group it
    // still never completes.
    oBench.m_oInput.GetComboManager()->m_uEnabled = 1;
    EXPECT_EQ(0, oBench.m_oInput.GetCombo(1)->m_uEnabled);
    // Enabling the mapping switches on the whole group, including the combo that loading had left
    // off for having no steps.
    ASSERT_EQ(1, oBench.m_oInput.SetMappingEnabled(0, 1));
    EXPECT_EQ(1, oBench.m_oInput.GetCombo(1)->m_uEnabled);
    oBench.Frame();
    EXPECT_EQ(0, oBench.Combo(1));
}

TEST(O_CKPad, MotorsDriveTheEnginePad)
{
    KInputFixture oFixture;
    O_CKPad oPad;
    oPad.Init(nullptr);
    EXPECT_EQ(-1, oPad.m_aiCodes[0]);
    // Legacy motor 0 is on/off and drives the engine's motor 1.
    oPad.SetMotor(0, 127);
    EXPECT_EQ(0, oPad.m_auStrengths[0]);
    EXPECT_FLOAT_EQ(127.0f / 256.0f, KInputFixture::s_afMotors[1]);
    oPad.SetMotor(0, 128);
    EXPECT_EQ(1, oPad.m_auStrengths[0]);
    EXPECT_FLOAT_EQ(0.5f, KInputFixture::s_afMotors[1]);
    oPad.SetMotor(1, 64);
    EXPECT_EQ(64, oPad.m_auStrengths[1]);
    EXPECT_FLOAT_EQ(0.25f, KInputFixture::s_afMotors[0]);
    // Other motors are ignored.
    KInputFixture::s_afMotors[0] = KInputFixture::s_afMotors[1] = -1.0f;
    // The -1 written before these calls is not a strength a motor call sends, so finding it
    // afterwards proves that indexes 2, -1 and 5 did not reach the engine.
    oPad.SetMotor(2, 255);
    oPad.SetMotorTimed(-1, 255, 1.0f);
    oPad.StopMotor(5);
    EXPECT_EQ(-1.0f, KInputFixture::s_afMotors[0]);
    EXPECT_EQ(-1.0f, KInputFixture::s_afMotors[1]);
    oPad.StopAllMotors();
    EXPECT_EQ(0.0f, KInputFixture::s_afMotors[0]);
    EXPECT_EQ(0.0f, KInputFixture::s_afMotors[1]);
}

TEST(O_CKPad, TimedRequestsEndAndPauseKeepsTheirRest)
{
    KInputFixture oFixture;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    // The pad owned by the loaded input manager is used, so frames, Pause and Resume act on it.
    IKPad& rPad = *oFixture.m_oInput.m_vPads[0];
    oFixture.AdvanceTo(10.0f);
    ASSERT_EQ(10.0f, oFixture.Now());
    rPad.SetMotorTimed(1, 200, 0.5f);
    EXPECT_EQ(10.5f, rPad.m_aMotors[1].m_fEndTime);
    // Stops while the next frame would reach 10.5, so each frame inside the loop still lies before
    // the end time.
    while (oFixture.Now() + KInputFixture::Step < 10.5f)
    {
        oFixture.Frame();
        EXPECT_EQ(200, rPad.m_auStrengths[1]) << oFixture.Now();
    }
    oFixture.Frame(); // 10.5: the first update at the end time
    EXPECT_EQ(0, rPad.m_auStrengths[1]);
    EXPECT_EQ(0.0f, KInputFixture::s_afMotors[0]);

    // A later untimed request is not stopped by the old end time.
    rPad.SetMotor(1, 90);
    oFixture.Frame();
    EXPECT_EQ(90, rPad.m_auStrengths[1]);

    // Paused with 0.3125 s left (the legacy time stands still while the
    // game is paused), resumed later: 0.3125 s more.
    rPad.SetMotorTimed(1, 150, 0.5f);
    // Three frames use up 0.1875 s of the 0.5 s, so a frame is 1/16 s. Such fractions are exact in
    // a float, which allows the exact comparison of end times below.
    for (int i = 0; i < 3; ++i)
        oFixture.Frame();
    oFixture.m_oInput.Pause();
    oFixture.m_oLoop.m_oTime.Pause();
    EXPECT_EQ(0, rPad.m_auStrengths[1]);
    EXPECT_EQ(0.0f, KInputFixture::s_afMotors[0]);
    for (int i = 0; i < 20; ++i)
        oFixture.Frame();
    EXPECT_EQ(0, rPad.m_auStrengths[1]);
    // The clock runs again before the input resumes, as the new end time is the current time plus
    // the saved rest.
    oFixture.m_oLoop.m_oTime.Resume();
    const float fResumed = oFixture.Now();
    oFixture.m_oInput.Resume();
    EXPECT_EQ(150, rPad.m_auStrengths[1]);
    EXPECT_EQ(fResumed + 0.3125f, rPad.m_aMotors[1].m_fEndTime);
    // Four frames make 0.25 s, still short of 0.3125 s; the fifth reaches it and stops the motor.
    for (int i = 0; i < 4; ++i)
        oFixture.Frame();
    EXPECT_EQ(150, rPad.m_auStrengths[1]);
    oFixture.Frame();
    EXPECT_EQ(0, rPad.m_auStrengths[1]);
}

TEST(CKCombo, SavesWriteTheDefinitionsTheyWereReadFrom)
{
    KInputFixture oFixture;
    const oSLegacyInputConfig oConfig = oLegacySampleInputConfig();
    ASSERT_EQ(1, oFixture.Load(oConfig));
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    CKFileMem oOut;
    ASSERT_TRUE(oOut.Open(&oRecord, 1, 0));
    ASSERT_EQ(1, oFixture.m_oInput.GetCombo(0)->Save(&oOut));
    ASSERT_EQ(1, oFixture.m_oInput.GetCell(0, 0)->Save(&oOut));
    const std::vector<std::uint8_t> vSaved(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed);
    // The same bytes stand in the configuration: the combo after its three
    // counts, the cell's two counts after the combos.
    const std::vector<std::uint8_t> vConfig = oLegacyInputConfigData(oConfig);
    // Combo and cell were saved one after the other into the same record, so the last two bytes
    // are the cell's counts and the rest is the combo.
    const std::vector<std::uint8_t> vCombo(vSaved.begin(), vSaved.end() - 2);
    const auto itCombo = std::search(vConfig.begin(), vConfig.end(), vCombo.begin(), vCombo.end());
    // The bytes after the match are read next, which needs a valid position.
    ASSERT_NE(vConfig.end(), itCombo);
    EXPECT_EQ(21, itCombo[std::ptrdiff_t(vCombo.size())]);
    EXPECT_EQ(1, itCombo[std::ptrdiff_t(vCombo.size()) + 1]);
    EXPECT_EQ((std::vector<std::uint8_t>{21, 1}), std::vector<std::uint8_t>(vSaved.end() - 2, vSaved.end()));
    // One byte and the four-byte window come first. Each step adds two counts, for required and
    // forbidden conditions, and 6 bytes per condition: action, threshold and a float. With one
    // condition and then two, that makes 27.
    EXPECT_EQ(1u + 4u + (2u + 6u) + (2u + 12u), vCombo.size());
}
