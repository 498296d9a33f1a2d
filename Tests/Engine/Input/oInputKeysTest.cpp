#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

namespace
{

TEST(oInputKeys, PressHoldReleaseAcrossFrames)
{
    oInputResetKeys();
    struct oSStep
    {
        bool m_bDown;
        bool m_bHeld, m_bStroke, m_bReleased;
        float m_fHeldTime;
    };
    const oSStep aSteps[] = {
        {true, true, true, false, 0.0f},   // went down
        {true, true, false, false, 0.1f},  // held
        {false, false, false, true, 0.2f}, // came up
        {false, false, false, false, 0.2f},
    };
    float fTotal = 0.0f;
    for (const oSStep& rStep : aSteps)
    {
        fTotal += 0.1f;
        oInputSetKeyDown(78, rStep.m_bDown, 0.1f, fTotal);
        const oSInputKeyState& rKey = oGetInputKeyState(78);
        EXPECT_EQ(rKey.IsHeld(), rStep.m_bHeld);
        EXPECT_EQ(rKey.IsJustStroke(), rStep.m_bStroke);
        EXPECT_EQ(rKey.IsJustReleased(), rStep.m_bReleased);
        EXPECT_EQ(rKey.HasChanged(), rStep.m_bStroke || rStep.m_bReleased);
        EXPECT_NEAR(rKey.m_fHeldTime, rStep.m_fHeldTime, 1e-6f);
    }
    EXPECT_NEAR(oGetInputKeyState(78).m_fPressTime, 0.1f, 1e-6f);
    // A suppressed event is cleared by the next update.
    oInputSetKeyDown(78, true, 0.1f, 1.0f);
    oInputSuppressKey(78);
    EXPECT_TRUE(oGetInputKeyState(78).IsSuppressed());
    oInputSetKeyDown(78, true, 0.1f, 1.1f);
    EXPECT_FALSE(oGetInputKeyState(78).IsSuppressed());
    // Codes outside the table are never held.
    oInputSetKeyDown(263, true, 0.1f, 1.0f);
    oInputSetKeyDown(0, true, 0.1f, 1.0f);
    EXPECT_FALSE(oGetInputKeyState(263).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(0).IsHeld());
    oInputResetKeys();
}

TEST(oInputKeys, TypedCharactersMouseAndDoubleClicks)
{
    oInputResetKeys();
    oInputAddTypedChar('h');
    oInputAddTypedChar(0x20AC); // low byte 0xAC in the text, the full code in the list
    oInputAddTypedChar(0x100);  // a zero low byte is kept out of the text
    EXPECT_EQ(oGetInputTypedText().Length(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(oGetInputTypedText().GetText()[1]), 0xACu);
    ASSERT_EQ(oGetInputTypedCodes().Count(), 3u);
    EXPECT_EQ(oGetInputTypedCodes()[1], 0x20ACu);
    oInputClearTyped();
    EXPECT_EQ(oGetInputTypedCodes().Count(), 0u);

    oInputUpdateMouse(100.0f, 50.0f, 200.0f, 100.0f);
    oInputUpdateMouse(100.0f, 50.0f, 200.0f, 100.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[0], 0.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afNormPosition[0], 0.5f);
    oInputUpdateMouse(120.0f, 40.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[0], 20.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afNormPosition[1], 0.0f);

    oInputQueueDoubleClick(1);
    oInputQueueDoubleClick(5);
    EXPECT_FALSE(oInputHasDoubleClick(0));
    EXPECT_TRUE(oInputHasDoubleClick(1));
    oInputTakeDoubleClicks();
    EXPECT_FALSE(oInputHasDoubleClick(1));
    oInputResetKeys();
}

TEST(oInputKeys, NamesOfEveryKindOfKeyAndTheirJoinedText)
{
    struct oSName
    {
        uint32_t m_uCode;
        const char* m_pName;
    };
    const oSName aNames[] = {
        {0, "None"}, {1, "A"}, {26, "Z"}, {27, "0"}, {36, "9"}, {37, "Numpad 0"}, {46, "Numpad 9"}, {47, "F1"},
        {58, "F12"}, {59, "Up"}, {63, "+"}, {66, "/"}, {69, "Page up"}, {72, "End"}, {73, "Escape"}, {83, "Pause"},
        {84, "\xC2\xB2"}, {85, "Mouse left button"}, {93, "Mouse wheel down"}, {94, "First pad button 0 QuadDown"},
        {110, "First pad left stick up"}, {127, "Tool Pad button 9 Start"}, {164, "Union Pad right stick left"},
        {229, "Indexed pad 2 button 15 DirRight"}, {261, "Indexed pad 3 right stick right"},
        {262, "Phone button back"}, {263, "---"}, {70000, "---"},
    };
    for (const oSName& rName : aNames)
        EXPECT_STREQ(oGetInputKeyName(rName.m_uCode), rName.m_pName) << rName.m_uCode;

    struct oSText
    {
        uint32_t m_auParts[4]; // Ctrl, Alt, Shift, key
        const char* m_pText;
    };
    const oSText aTexts[] = {
        {{oEInputKey_Ctrl, 0, 0, 19}, "Ctrl+S"},
        {{oEInputKey_Ctrl, oEInputKey_Alt, oEInputKey_Shift, 1}, "Ctrl+Alt+Shift+A"},
        {{0, 0, oEInputKey_Shift, oEInputKey_Shift}, "Shift"}, // a repeated part is shown once
        {{0, oEInputKey_Alt, 0, 263}, "Alt"},                   // no key
        {{0, 0, 0, 0}, ""},
    };
    for (const oSText& rText : aTexts)
    {
        oCString sText("[");
        oAppendInputKeyText(sText, rText.m_auParts[0], rText.m_auParts[1], rText.m_auParts[2], rText.m_auParts[3]);
        EXPECT_EQ(std::string(sText.GetText()), std::string("[") + rText.m_pText);
    }
}

} // namespace
