#include "Engine/Input/oInputKeys.h"

#include <string>

namespace
{
oSInputKeyState s_aInputKeys[oInputKeyCount];
oSInputKeyState s_oInputNoKey;
oSInputMouse s_oInputMouse;
oCString s_sInputTypedText;
oCTVector<uint32_t> s_vInputTypedCodes;
bool s_abInputDoubleClicks[2] = {};
} // namespace

oSInputKeyState& oGetInputKeyState(uint32_t a_uCode)
{
    if (a_uCode < oInputKeyCount)
        return s_aInputKeys[a_uCode];
    s_oInputNoKey = oSInputKeyState();
    return s_oInputNoKey;
}

void oInputSetKeyDown(uint32_t a_uCode, bool a_bDown, float a_fFrameTime, float a_fTotalTime)
{
    if (a_uCode == oEInputKey_None || a_uCode >= oInputKeyCount)
        return;
    oSInputKeyState& rKey = s_aInputKeys[a_uCode];
    rKey.m_uFlags &= static_cast<uint8_t>(~(oSInputKeyState::JustStroke | oSInputKeyState::JustReleased |
                                            oSInputKeyState::Suppressed));
    if (rKey.IsHeld())
        rKey.m_fHeldTime += a_fFrameTime;
    if (a_bDown == rKey.IsHeld())
        return;
    if (a_bDown)
    {
        rKey.m_fHeldTime = 0.0f;
        rKey.m_fPressTime = a_fTotalTime;
        rKey.m_uFlags |= oSInputKeyState::Held | oSInputKeyState::JustStroke;
    }
    else
    {
        rKey.m_uFlags &= static_cast<uint8_t>(~oSInputKeyState::Held);
        rKey.m_uFlags |= oSInputKeyState::JustReleased;
    }
}

void oInputSuppressKey(uint32_t a_uCode)
{
    if (a_uCode < oInputKeyCount)
        s_aInputKeys[a_uCode].m_uFlags |= oSInputKeyState::Suppressed;
}

void oInputResetKeys()
{
    for (oSInputKeyState& rKey : s_aInputKeys)
        rKey = oSInputKeyState();
    s_oInputMouse = oSInputMouse();
    oInputClearTyped();
    oInputTakeDoubleClicks();
}

const oSInputMouse& oGetInputMouse()
{
    return s_oInputMouse;
}

void oInputUpdateMouse(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    oSInputMouse& rMouse = s_oInputMouse;
    rMouse.m_afWindowSize[0] = a_fWidth;
    rMouse.m_afWindowSize[1] = a_fHeight;
    const float afNew[2] = {a_fX, a_fY};
    const bool bMoved = afNew[0] != rMouse.m_afPosition[0] || afNew[1] != rMouse.m_afPosition[1];
    for (uint32_t i = 0; i < 2; ++i)
    {
        rMouse.m_afDelta[i] = bMoved ? afNew[i] - rMouse.m_afPosition[i] : 0.0f;
        if (bMoved)
            rMouse.m_afPosition[i] = afNew[i];
        const float fSize = rMouse.m_afWindowSize[i];
        rMouse.m_afNormPosition[i] = fSize != 0.0f ? rMouse.m_afPosition[i] / fSize : 0.0f;
        rMouse.m_afNormDelta[i] = fSize != 0.0f ? rMouse.m_afDelta[i] / fSize : 0.0f;
    }
}

void oInputAddTypedChar(uint32_t a_uCode)
{
    const char cByte = static_cast<char>(a_uCode & 0xFFu);
    // A zero byte cannot live in the text; its code still reaches the list.
    if (cByte != 0)
        s_sInputTypedText.AppendChar(cByte);
    s_vInputTypedCodes.Add(a_uCode);
}

const oCString& oGetInputTypedText()
{
    return s_sInputTypedText;
}

const oCTVector<uint32_t>& oGetInputTypedCodes()
{
    return s_vInputTypedCodes;
}

void oInputClearTyped()
{
    s_sInputTypedText.Reset();
    s_vInputTypedCodes.Clear();
}

void oInputQueueDoubleClick(uint32_t a_uKind)
{
    if (a_uKind < 2)
        s_abInputDoubleClicks[a_uKind] = true;
}

bool oInputHasDoubleClick(uint32_t a_uKind)
{
    return a_uKind < 2 && s_abInputDoubleClicks[a_uKind];
}

void oInputTakeDoubleClicks()
{
    s_abInputDoubleClicks[0] = s_abInputDoubleClicks[1] = false;
}

namespace
{
// The 264 display names, built once.
struct oSInputKeyNames
{
    std::string m_asNames[oInputKeyCount + 1];

    oSInputKeyNames()
    {
        uint32_t uCode = 0;
        const auto Add = [&](std::string a_sName) { m_asNames[uCode++] = std::move(a_sName); };
        Add("None");
        for (char c = 'A'; c <= 'Z'; ++c)
            Add(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c)
            Add(std::string(1, c));
        for (int i = 0; i <= 9; ++i)
            Add("Numpad " + std::to_string(i));
        for (int i = 1; i <= 12; ++i)
            Add("F" + std::to_string(i));
        for (const char* pName :
             {"Up", "Down", "Left", "Right", "+", "-", "*", "/", "Insert", "Delete", "Page up", "Page down", "Begin",
              "End", "Escape", "Return", "Shift", "Ctrl", "Alt", "Space", "Tab", "Caps lock", "Backspace",
              "PrintScreen", "Pause", "\xC2\xB2", "Mouse left button", "Mouse right button", "Mouse left button double",
              "Mouse right button double", "Mouse middle button", "Mouse back button", "Mouse forward button",
              "Mouse wheel up", "Mouse wheel down"})
            Add(pName);
        static const char* const s_apButtons[16] = {"QuadDown", "QuadRight", "QuadLeft", "QuadUp",
                                                    "ShoulderLeft", "ShoulderRight", "TriggerLeft", "TriggerRight",
                                                    "Back", "Start", "LeftStickThumb", "RightStickThumb",
                                                    "DirUp", "DirDown", "DirLeft", "DirRight"};
        static const char* const s_apSticks[8] = {"left stick up",     "left stick down",  "left stick left",
                                                  "left stick right",  "right stick up",   "right stick down",
                                                  "right stick left",  "right stick right"};
        for (const char* pPad : {"First pad", "Tool Pad", "Union Pad", "Indexed pad 0", "Indexed pad 1",
                                 "Indexed pad 2", "Indexed pad 3"})
        {
            for (int i = 0; i < 16; ++i)
                Add(std::string(pPad) + " button " + std::to_string(i) + " " + s_apButtons[i]);
            for (const char* pStick : s_apSticks)
                Add(std::string(pPad) + " " + pStick);
        }
        Add("Phone button back");
        Add("---");
    }
};
} // namespace

const char* oGetInputKeyName(uint32_t a_uCode)
{
    static const oSInputKeyNames s_oNames;
    return s_oNames.m_asNames[a_uCode < oInputKeyCount ? a_uCode : oInputKeyCount].c_str();
}

void oAppendInputKeyText(oCString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey)
{
    const uint32_t auParts[4] = {a_uCtrl, a_uAlt, a_uShift, a_uKey};
    bool bFirst = true;
    for (uint32_t i = 0; i < 4; ++i)
    {
        const uint32_t uCode = auParts[i];
        bool bShown = uCode != oEInputKey_None && uCode != oInputKeyCount;
        for (uint32_t j = 0; j < i && bShown; ++j)
            bShown = auParts[j] != uCode;
        if (!bShown)
            continue;
        if (!bFirst)
            a_rsOut.AppendChar('+');
        a_rsOut.AppendCStr(oGetInputKeyName(uCode));
        bFirst = false;
    }
}
