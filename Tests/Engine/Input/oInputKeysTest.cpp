/*
 * Drives the key table, typed text and mouse state by hand and checks the answers. A test sets a
 * code down or up with a frame time and a total time, then reads flags and times from that code's
 * state or searches by device. Other tests compare the names, identifiers and virtual keys of
 * codes and look codes up by name. The state is shared by the whole program, so tests that change
 * it reset it before and after. Code 0 means no key and 263 is the first code past the table.
 */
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
    // Held time starts at 0 on the frame of the press and grows by 0.1 on each later frame, the
    // release included; after that it stays at 0.2.
    const oSStep aSteps[] = {
        {true, true, true, false, 0.0f},   // went down
        {true, true, false, false, 0.1f},  // held
        {false, false, false, true, 0.2f}, // came up
        {false, false, false, false, 0.2f},
    };
    float fTotal = 0.0f;
    for (const oSStep& rStep : aSteps)
    {
        // Advanced before the update, so the press falls at 0.1, the press time checked after the
        // loop.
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
    // Three characters came in but only two have a byte in the text, so positions in the text and
    // in the code list need not match.
    EXPECT_EQ(oGetInputTypedText().Length(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(oGetInputTypedText().GetText()[1]), 0xACu);
    ASSERT_EQ(oGetInputTypedCodes().Count(), 3u);
    EXPECT_EQ(oGetInputTypedCodes()[1], 0x20ACu);
    oInputClearTyped();
    EXPECT_EQ(oGetInputTypedCodes().Count(), 0u);

    oInputUpdateMouse(100.0f, 50.0f, 200.0f, 100.0f);
    // The same position a second time, so the movement is 0 whatever the mouse state was before
    // the test.
    oInputUpdateMouse(100.0f, 50.0f, 200.0f, 100.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[0], 0.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afNormPosition[0], 0.5f);
    // A window size of 0 must give a normalised position of 0 and not a division by zero. The
    // movement is still measured: 120 - 100 = 20.
    oInputUpdateMouse(120.0f, 40.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[0], 20.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afNormPosition[1], 0.0f);

    oInputQueueDoubleClick(1);
    oInputQueueDoubleClick(5);
    EXPECT_FALSE(oInputHasDoubleClick(0));
    EXPECT_TRUE(oInputHasDoubleClick(1));
    // A queued double click stays visible until it is taken, and then it is gone.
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
    // Pads take blocks of 24 codes, buttons first and stick directions last. The first pad starts
    // at 94, the Tool Pad at 118 and the Union Pad at 142, so 142 + 22 = 164 is its right stick
    // left. Indexed pad 2 starts at 214: 214 + 15 = 229.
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
        // The text starts non-empty to show that the function appends; with no parts at all, only
        // the bracket remains.
        oCString sText("[");
        oAppendInputKeyText(sText, rText.m_auParts[0], rText.m_auParts[1], rText.m_auParts[2], rText.m_auParts[3]);
        EXPECT_EQ(std::string(sText.GetText()), std::string("[") + rText.m_pText);
    }
}

} // namespace

namespace
{
TEST(oInputKeys, KeyByNameComparesLengthThenIgnoresCase)
{
    struct oSCase
    {
        const char* m_pText;
        uint32_t m_uCode;
    };
    // "Spac" and "Space " fail on length alone. "---", shown for codes without a name, is not a
    // key name, so it gives 0 and not 263. An unknown name gives the same 0 as "None".
    const oSCase aCases[] = {
        {"space", 78},          {"SPACE", 78},          {"Space", 78},   {"a", 1},       {"None", 0},
        {"Spac", 0},            {"Space ", 0},          {"", 0},         {"---", 0},     {"F12", 58},
        {"mouse wheel down", 93}, {"Indexed pad 3 right stick right", 261}, {"phone button back", 262},
        {"\xC2\xB2", 84},      {"\xC3\xA9", 0},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oInputKeyByName(rCase.m_pText), rCase.m_uCode) << rCase.m_pText;
    // Not NUL-terminated: only the given length counts.
    EXPECT_EQ(oInputKeyByName("Tabulation", 3), 79u);
    EXPECT_EQ(oInputKeyByName(nullptr), 0u);
}

TEST(oInputKeys, IdentifierShortNamesAndVirtualKeys)
{
    struct oSCase
    {
        uint32_t m_uCode;
        const char* m_pId;
        const char* m_pShort;
        uint32_t m_uVirtualKey;
    };
    // A virtual key of 0 means the code has none, as for the wheel, double clicks and pads. The
    // identifier has its own spelling: code 27 shows as "0" but is KEY_N0.
    const oSCase aCases[] = {
        {0, "KEY_None", "", 0},
        {1, "KEY_A", "A", 0x41},
        {27, "KEY_N0", "0", 0x30},
        {46, "KEY_Numpad9", "N9", 0x69},
        {58, "KEY_F12", "F12", 0x7B},
        {60, "KEY_Down", "Do", 0x28},
        {73, "KEY_Esc", "Esc", 0x1B},
        {78, "KEY_Space", "Spc", 0x20},
        {84, "KEY_QuoteDbl", "DbQu", 0xDE},
        {87, "KEY_MouseButtonDoubleLeft", "MsDbLt", 0},
        {91, "KEY_MouseButtonForward", "MsFd", 0x06},
        {92, "KEY_MouseWheelUp", "MsWhUp", 0},
        {94, "KEY_FirstPadButton0", "FpBt0", 0},
        {117, "KEY_FirstPadButton23", "FpRtStRt", 0},
        {142, "KEY_UnionPadButton0", "UpBt0", 0},
        {236, "KEY_IndexedPad2Button22", "Ip2RtStLt", 0},
        {262, "KEY_PhoneBack", "Back", 0},
        {263, "---", "---", 0},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_STREQ(oGetInputKeyIdName(rCase.m_uCode), rCase.m_pId) << rCase.m_uCode;
        EXPECT_STREQ(oGetInputKeyShortName(rCase.m_uCode), rCase.m_pShort) << rCase.m_uCode;
        EXPECT_EQ(oInputVirtualKey(rCase.m_uCode), rCase.m_uVirtualKey) << rCase.m_uCode;
    }
}

TEST(oInputKeys, CodesOutsideTheTableAreNeverHeldNorEvents)
{
    oInputResetKeys();
    // The largest values would reach far outside the table if a code were used as an index
    // unchecked.
    for (uint32_t uCode : {0u, 263u, 264u, 0xFFFFu, 0xFFFFFFFFu})
    {
        oInputSetKeyDown(uCode, true, 0.1f, 1.0f);
        oInputSuppressKey(uCode);
        for (uint32_t uKind = 0; uKind < 4; ++uKind)
            EXPECT_FALSE(oIsInputKeyEvent(uCode, uKind)) << uCode;
        EXPECT_FALSE(oGetInputKeyState(uCode).IsHeld());
    }
    // The mask names every device, so this also shows that no bad code landed on some other key's
    // entry.
    EXPECT_EQ(oFindInputKeyHeld(0, 0xFFFFFFFFu), 0u);
    oInputResetKeys();
}

TEST(oInputKeys, ExistsAndDeviceQueries)
{
    oInputResetKeys();
    for (uint32_t uCode : {1u, 84u, 85u, 92u, 93u, 94u, 261u})
        EXPECT_TRUE(oGetInputKeyState(uCode).IsExisting()) << uCode;
    // Having a name is not enough to exist: 87 is the left double click and 262 the phone's back
    // button, and both have names.
    for (uint32_t uCode : {0u, 87u, 88u, 262u})
        EXPECT_FALSE(oGetInputKeyState(uCode).IsExisting()) << uCode;
    // A pad button and a key stroke in one frame: the keyboard comes first.
    oInputSetKeyDown(94, true, 0.1f, 1.0f);
    // Three presses in one frame, on two pads and the keyboard; the answer must be 2, although it
    // was set last.
    oInputSetKeyDown(142, true, 0.1f, 1.0f);
    oInputSetKeyDown(2, true, 0.1f, 1.0f);
    uint32_t uCode = 0;
    EXPECT_TRUE(oAnyInputKeyJustStroke(&uCode));
    EXPECT_EQ(uCode, 2u);
    EXPECT_EQ(oFindInputKeyJustStroke(oEInputDevice::FirstPadButtons), 94u);
    // Suppressing hides the stroke but not the key itself, which is still found as held.
    oInputSuppressKey(94);
    EXPECT_EQ(oFindInputKeyJustStroke(oEInputDevice::FirstPadButtons), 0u);
    EXPECT_EQ(oFindInputKeyHeld(oEInputDevice::FirstPadButtons), 94u);
    // Union pad buttons only for the held form; a stick direction does not count.
    oInputResetKeys();
    // 142 + 12 = 154. The general held query passes over it, while the search by device finds it.
    oInputSetKeyDown(142 + 12, true, 0.1f, 1.0f);
    EXPECT_FALSE(oAnyInputKeyHeld());
    EXPECT_EQ(oFindInputKeyHeld(oEInputDevice::UnionPad), 154u);
    oInputResetKeys();
}

TEST(oInputKeys, KeyStateOperations)
{
    oSInputKeyState oKey;
    oKey.Reset();
    // A reset state keeps only the Exists flag, and a press time of -1 means not pressed yet.
    EXPECT_EQ(oKey.m_uFlags, oSInputKeyState::Exists);
    EXPECT_FLOAT_EQ(oKey.m_fPressTime, -1.0f);
    oKey.ForcePress(2.5f);
    EXPECT_TRUE(oKey.IsHeld() && oKey.IsJustStroke());
    EXPECT_FLOAT_EQ(oKey.m_fPressTime, 2.5f);
    oSInputKeyState oCopy;
    oCopy.CopyFrom(oKey);
    // The copy ends up without the Exists flag that Reset gave to oKey.
    EXPECT_EQ(oCopy.m_uFlags, oSInputKeyState::Held | oSInputKeyState::JustStroke);
    // Ends the stroke and adds the frame time, while the key stays held.
    oKey.Refresh(0.25f);
    EXPECT_FALSE(oKey.IsJustStroke());
    EXPECT_FLOAT_EQ(oKey.m_fHeldTime, 0.25f);
    oKey.ForceRelease();
    EXPECT_TRUE(oKey.IsJustReleased() && !oKey.IsHeld());
    EXPECT_EQ(oGetInputKeyCode(oGetInputKeyState(78)), 78u);
    // This state is a local and not an entry of the table, so it has no code and gets 263.
    EXPECT_EQ(oGetInputKeyCode(oKey), 263u);
}

TEST(oInputKeys, KeyTextSkipsRepeatsAndHasAWideForm)
{
    struct oSCase
    {
        uint32_t m_auParts[4];
        const char* m_pText;
    };
    const oSCase aCases[] = {
        {{76, 0, 75, 1}, "Ctrl+Shift+A"},
        {{76, 0, 0, 76}, "Ctrl"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sText;
        oAppendInputKeyText(sText, rCase.m_auParts[0], rCase.m_auParts[1], rCase.m_auParts[2], rCase.m_auParts[3]);
        EXPECT_STREQ(sText.GetText(), rCase.m_pText);
        oCWString sWide;
        oAppendInputKeyText(sWide, rCase.m_auParts[0], rCase.m_auParts[1], rCase.m_auParts[2], rCase.m_auParts[3]);
        oCString sBack;
        // The wide text is narrowed again so that both forms are compared with one expected
        // string.
        sBack.AssignNarrowed(sWide);
        EXPECT_STREQ(sBack.GetText(), rCase.m_pText);
    }
}
} // namespace

namespace
{
// Stands in for the desktop cursor. Set only records where the cursor was sent and leaves
// s_afCursor alone, so the test decides what Get reports next.
struct oSInputKeysTestCursor
{
    static inline float s_afCursor[2] = {};
    // -1 stands for no warp, as the test never warps to a negative position.
    static inline float s_afWarped[2] = {-1.0f, -1.0f};
    static inline bool s_bGate = true;
    static bool Gate() { return s_bGate; }
    static bool Get(float* a_pfX, float* a_pfY)
    {
        *a_pfX = s_afCursor[0];
        *a_pfY = s_afCursor[1];
        return true;
    }
    static void Set(float a_fX, float a_fY)
    {
        s_afWarped[0] = a_fX;
        s_afWarped[1] = a_fY;
    }
};

TEST(oInputKeys, LockedMouseMeasuresMovementFromTheAnchorAndWarpsBack)
{
    oInputResetKeys();
    const oSInputMouseHooks oHooks = {&oSInputKeysTestCursor::Gate, &oSInputKeysTestCursor::Get,
                                      &oSInputKeysTestCursor::Set};
    oInputSetMouseHooks(&oHooks);
    oInputSetCurrentTime(3.0f);
    oInputUpdateMouse(10.0f, 20.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_fLastMoveTime, 3.0f);
    oSInputMouse& rMouse = oGetInputMouseForUpdate();
    // While locked, movement is the cursor's distance from the anchor: 507 - 500 = 7 and 398 - 400
    // = -2. The position passed in stays at 10, 20, so the movement cannot come from there. The
    // cursor is then put back on the anchor, ready for the next measure.
    rMouse.m_bLocked = true;
    rMouse.m_afAnchor[0] = 500.0f;
    rMouse.m_afAnchor[1] = 400.0f;
    // The cursor moved 7 right and 2 up on the desktop since it was warped.
    oSInputKeysTestCursor::s_afCursor[0] = 507.0f;
    oSInputKeysTestCursor::s_afCursor[1] = 398.0f;
    oInputUpdateMouse(10.0f, 20.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[0], 7.0f);
    EXPECT_FLOAT_EQ(oGetInputMouse().m_afDelta[1], -2.0f);
    EXPECT_FLOAT_EQ(oSInputKeysTestCursor::s_afWarped[0], 500.0f);
    EXPECT_FLOAT_EQ(oSInputKeysTestCursor::s_afWarped[1], 400.0f);
    // Gate closed: no warp, the position is taken as given.
    oSInputKeysTestCursor::s_bGate = false;
    // Put back to the mark, since the earlier warp left 500 here and a new one could not be told
    // from it.
    oSInputKeysTestCursor::s_afWarped[0] = -1.0f;
    oInputUpdateMouse(10.0f, 20.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(oSInputKeysTestCursor::s_afWarped[0], -1.0f);
    // The gate is a static and would stay closed for whatever uses this cursor next.
    oSInputKeysTestCursor::s_bGate = true;
    // Removed so that later mouse updates no longer go through this cursor.
    oInputSetMouseHooks(nullptr);
    oInputResetKeys();
}
} // namespace
