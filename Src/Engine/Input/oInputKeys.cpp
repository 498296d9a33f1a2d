/*
 * Keeps one state per key code in a table that keyboard, mouse and pads share, and answers
 * questions about it by code, range or device. The feeding side calls oInputSetKeyDown for a key
 * once per frame, which ages the state and then marks a press or release; the queries read those
 * marks until the next call. Mouse position, typed text, double clicks and modifiers sit beside
 * the table in file-level state. The current time must be set before the mouse is updated, and
 * suppression before the keys are. Name and virtual-key lookups depend on the same code order.
 */
#include "Engine/Input/oInputKeys.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace
{
oSInputKeyState s_aInputKeys[oInputKeyCount];
// Scratch state handed out for codes outside the table, so callers get a usable reference in every
// case.
oSInputKeyState s_oInputNoKey;
oSInputMouse s_oInputMouse;
oSInputMouseHooks s_oInputMouseHooks;
oCString s_sInputTypedText;
oCTVector<uint32_t> s_vInputTypedCodes;
bool s_abInputDoubleClicks[2] = {};
uint8_t s_uInputModifiers = 0;
// Read by Refresh but not cleared there: it marks each refreshed key until it is switched off or
// the keys are reset.
bool s_bInputSuppressNextFrame = false;
int32_t s_iInputWheelStep = 0;
float s_fInputCurrentTime = 0.0f;
} // namespace

oSInputKeyState& oGetInputKeyState(uint32_t a_uCode)
{
    if (a_uCode < oInputKeyCount)
        return s_aInputKeys[a_uCode];
    // Wiped on every request, so what one caller wrote through a bad code does not reach the next.
    // A reference kept from an earlier bad code sees the wipe too.
    s_oInputNoKey = oSInputKeyState();
    return s_oInputNoKey;
}

// Works from the address, not the contents: the sixth element of the table answers 5, while a copy
// of it, or the scratch state, answers oInputKeyCount.
uint32_t oGetInputKeyCode(const oSInputKeyState& a_rState)
{
    if (&a_rState >= s_aInputKeys && &a_rState < s_aInputKeys + oInputKeyCount)
        return static_cast<uint32_t>(&a_rState - s_aInputKeys);
    return oInputKeyCount;
}

// Begins a new frame for the key. The press and release marks live for one frame, so they go
// first; suppression goes too, unless the frame-wide switch puts it back. A key pressed on one
// frame has held time 0, and after two more frames of 0.02 it has 0.04.
void oSInputKeyState::Refresh(float a_fFrameTime)
{
    m_uFlags &= static_cast<uint8_t>(~(JustStroke | JustReleased | Suppressed));
    if (s_bInputSuppressNextFrame)
        m_uFlags |= Suppressed;
    if (IsHeld())
        m_fHeldTime += a_fFrameTime;
}

// Leaves both times alone, so the length of the hold can still be read on the release frame.
// JustStroke also stays: a press and a forced release with no Refresh between them show both
// marks.
void oSInputKeyState::ForceRelease()
{
    m_uFlags &= static_cast<uint8_t>(~Held);
    m_uFlags |= JustReleased;
}

void oSInputKeyState::ForcePress(float a_fTime)
{
    m_uFlags |= Held | JustStroke;
    m_fHeldTime = 0.0f;
    m_fPressTime = a_fTime;
}

// Mirrors another key's activity but keeps this key's own Exists bit, since whether a code exists
// depends on the code and not on what is pressed.
void oSInputKeyState::CopyFrom(const oSInputKeyState& a_rOther)
{
    constexpr uint8_t uCopied = Suppressed | Held | JustStroke | JustReleased;
    m_uFlags = static_cast<uint8_t>((m_uFlags & ~uCopied) | (a_rOther.m_uFlags & uCopied));
    m_fHeldTime = a_rOther.m_fHeldTime;
    m_fPressTime = a_rOther.m_fPressTime;
}

void oSInputKeyState::Reset()
{
    // -1 tells a key without a recorded press from one pressed at time 0.
    m_fHeldTime = -1.0f;
    m_fPressTime = -1.0f;
    m_uFlags = Exists;
}

// Call it once per frame for each key, even when nothing changed, because Refresh is what ends the
// marks. Down, down, up over three frames gives JustStroke, then only Held, then JustReleased. A
// second call in the same frame would erase the mark and count the frame time twice.
void oInputSetKeyDown(uint32_t a_uCode, bool a_bDown, float a_fFrameTime, float a_fTotalTime)
{
    if (!oIsInputKeyCode(a_uCode))
        return;
    oSInputKeyState& rKey = s_aInputKeys[a_uCode];
    // Has to come before the change below: run afterwards, it would clear the mark just set.
    rKey.Refresh(a_fFrameTime);
    if (a_bDown == rKey.IsHeld())
        return;
    if (a_bDown)
        rKey.ForcePress(a_fTotalTime);
    else
        rKey.ForceRelease();
}

// Hides the key's press and release events until its next Refresh, so it must be called after the
// key's update for the frame; called earlier, the update wipes it. The held state is not hidden.
void oInputSuppressKey(uint32_t a_uCode)
{
    if (oIsInputKeyCode(a_uCode))
        s_aInputKeys[a_uCode].m_uFlags |= oSInputKeyState::Suppressed;
}

void oInputResetKeys()
{
    for (oSInputKeyState& rKey : s_aInputKeys)
        rKey = oSInputKeyState();
    // Has to follow the loop, which overwrote the flags: existence is worked out afresh from the
    // codes. The installed mouse hooks are not touched by this reset.
    oInputComputeExists();
    s_oInputMouse = oSInputMouse();
    s_uInputModifiers = 0;
    s_bInputSuppressNextFrame = false;
    s_iInputWheelStep = 0;
    s_fInputCurrentTime = 0.0f;
    oInputClearTyped();
    oInputTakeDoubleClicks();
}

const char* oGetInputKeyEventLabel(uint32_t a_uKind)
{
    static const char* const s_apLabels[3] = {"Just stroke", "Just released", "Pressed"};
    return a_uKind < 3 ? s_apLabels[a_uKind] : "";
}

bool oIsInputKeyEvent(uint32_t a_uCode, uint32_t a_uKind)
{
    if (!oIsInputKeyCode(a_uCode))
        return false;
    const oSInputKeyState& rKey = s_aInputKeys[a_uCode];
    switch (a_uKind)
    {
    case oSInputKeyEventKind::Pressed:
        // Suppression is not looked at here: a suppressed key still counts as pressed, and only
        // the two one-frame events below are hidden.
        return rKey.IsHeld();
    case oSInputKeyEventKind::JustStroke:
        return rKey.IsJustStroke() && !rKey.IsSuppressed();
    case oSInputKeyEventKind::JustReleased:
        return rKey.IsJustReleased() && !rKey.IsSuppressed();
    default:
        return false;
    }
}

namespace
{
// Scans upwards, so the lowest matching code wins. Raising the start to 1 keeps code 0 out of the
// results, which leaves 0 free to mean that nothing matched. Keys not marked as existing are
// skipped, whatever their state, and a range whose end lies below its start finds nothing.
template <class TTest> uint32_t InputKeysFindInRange(uint32_t a_uFirst, uint32_t a_uLast, TTest a_Test)
{
    if (a_uFirst < 1)
        a_uFirst = 1;
    if (a_uLast > oInputPhoneBackKey)
        a_uLast = oInputPhoneBackKey;
    for (uint32_t uCode = a_uFirst; uCode <= a_uLast; ++uCode)
    {
        const oSInputKeyState& rKey = s_aInputKeys[uCode];
        if (rKey.IsExisting() && a_Test(rKey))
            return uCode;
    }
    return 0;
}

bool InputKeysIsReleasedEvent(const oSInputKeyState& a_rKey)
{
    return a_rKey.IsJustReleased() && !a_rKey.IsSuppressed();
}

bool InputKeysIsStrokeEvent(const oSInputKeyState& a_rKey)
{
    return a_rKey.IsJustStroke() && !a_rKey.IsSuppressed();
}

bool InputKeysIsHeld(const oSInputKeyState& a_rKey)
{
    return a_rKey.IsHeld();
}

void InputKeysDeviceRange(oEInputDevice a_eDevice, uint32_t& a_ruFirst, uint32_t& a_ruLast)
{
    switch (a_eDevice)
    {
    case oEInputDevice::Keyboard:
        a_ruFirst = 1, a_ruLast = oInputLastKeyboardKey;
        break;
    case oEInputDevice::Mouse:
        a_ruFirst = oInputFirstMouseKey, a_ruLast = oInputLastMouseKey;
        break;
    case oEInputDevice::UnionPad:
        a_ruFirst = oInputUnionPadBlock, a_ruLast = oInputUnionPadBlock + 23;
        break;
    case oEInputDevice::UnionPadButtons:
        // The first ten of a pad block's 24 codes: the four quad buttons, shoulders, triggers,
        // Back and Start. Stick clicks, directions and stick movements lie above them and are left
        // out.
        a_ruFirst = oInputUnionPadBlock, a_ruLast = oInputUnionPadBlock + 9;
        break;
    case oEInputDevice::FirstPad:
        a_ruFirst = oInputFirstPadBlock, a_ruLast = oInputFirstPadBlock + 23;
        break;
    case oEInputDevice::FirstPadButtons:
        a_ruFirst = oInputFirstPadBlock, a_ruLast = oInputFirstPadBlock + 9;
        break;
    }
}

template <class TTest> uint32_t InputKeysFindOnDevice(oEInputDevice a_eDevice, TTest a_Test)
{
    // A device value without a case keeps 0 to 0; the search raises the start to 1, the loop does
    // not run, and the answer is 0.
    uint32_t uFirst = 0, uLast = 0;
    InputKeysDeviceRange(a_eDevice, uFirst, uLast);
    return InputKeysFindInRange(uFirst, uLast, a_Test);
}

// Asks keyboard, mouse and pad in that order and stops at the first hit, so a key hides a pad
// button active in the same frame. The out pointer may be null; otherwise it is written on failure
// too, with 0.
template <class TTest> bool InputKeysFindAny(uint32_t* a_puCode, TTest a_Test, oEInputDevice a_ePad)
{
    uint32_t uCode = InputKeysFindOnDevice(oEInputDevice::Keyboard, a_Test);
    if (uCode == 0)
        uCode = InputKeysFindOnDevice(oEInputDevice::Mouse, a_Test);
    if (uCode == 0)
        uCode = InputKeysFindOnDevice(a_ePad, a_Test);
    if (a_puCode)
        *a_puCode = uCode;
    return uCode != 0;
}
} // namespace

uint32_t oFindInputKeyJustReleased(uint32_t a_uFirst, uint32_t a_uLast)
{
    return InputKeysFindInRange(a_uFirst, a_uLast, &InputKeysIsReleasedEvent);
}

uint32_t oFindInputKeyJustStroke(uint32_t a_uFirst, uint32_t a_uLast)
{
    return InputKeysFindInRange(a_uFirst, a_uLast, &InputKeysIsStrokeEvent);
}

uint32_t oFindInputKeyHeld(uint32_t a_uFirst, uint32_t a_uLast)
{
    return InputKeysFindInRange(a_uFirst, a_uLast, &InputKeysIsHeld);
}

uint32_t oFindInputKeyJustStroke(oEInputDevice a_eDevice)
{
    return InputKeysFindOnDevice(a_eDevice, &InputKeysIsStrokeEvent);
}

uint32_t oFindInputKeyJustReleased(oEInputDevice a_eDevice)
{
    return InputKeysFindOnDevice(a_eDevice, &InputKeysIsReleasedEvent);
}

uint32_t oFindInputKeyHeld(oEInputDevice a_eDevice)
{
    return InputKeysFindOnDevice(a_eDevice, &InputKeysIsHeld);
}

bool oAnyInputKeyJustStroke(uint32_t* a_puCode)
{
    return InputKeysFindAny(a_puCode, &InputKeysIsStrokeEvent, oEInputDevice::UnionPad);
}

bool oAnyInputKeyJustReleased(uint32_t* a_puCode)
{
    return InputKeysFindAny(a_puCode, &InputKeysIsReleasedEvent, oEInputDevice::UnionPad);
}

bool oAnyInputKeyHeld(uint32_t* a_puCode)
{
    // Uses the button range where the two functions above use the full pad, so a stick kept off
    // centre does not count as a held key.
    return InputKeysFindAny(a_puCode, &InputKeysIsHeld, oEInputDevice::UnionPadButtons);
}

// A code exists when it has a virtual key, is a wheel step or lies in the pad range. The
// double-click codes 87 and 88 meet none of these, so the range searches pass over them; double
// clicks are reported through their own queue.
void oInputComputeExists()
{
    for (uint32_t uCode = 0; uCode < oInputKeyCount; ++uCode)
    {
        const bool bExists = oInputVirtualKey(uCode) != 0 || uCode == oEInputKey_MouseWheelUp ||
                             uCode == oEInputKey_MouseWheelDown ||
                             (uCode >= oInputFirstPadKey && uCode <= oInputLastPadKey);
        uint8_t& ruFlags = s_aInputKeys[uCode].m_uFlags;
        // Only the Exists bit changes, so this can run while keys are held without losing their
        // state.
        ruFlags = static_cast<uint8_t>(bExists ? (ruFlags | oSInputKeyState::Exists)
                                               : (ruFlags & ~oSInputKeyState::Exists));
    }
}

uint8_t oGetInputModifiers()
{
    return s_uInputModifiers;
}

void oInputSetModifiers(uint8_t a_uBits)
{
    // Keeps the low three bits: 0x0F is stored as 0x07.
    s_uInputModifiers = static_cast<uint8_t>(a_uBits & 7u);
}

void oInputClearModifiers()
{
    s_uInputModifiers = 0;
}

void oInputSetSuppressNextFrame(bool a_bOn)
{
    s_bInputSuppressNextFrame = a_bOn;
}

bool oIsInputSuppressNextFrame()
{
    return s_bInputSuppressNextFrame;
}

void oInputSetWheelStep(int32_t a_iStep)
{
    s_iInputWheelStep = a_iStep;
}

int32_t oGetInputWheelStep()
{
    return s_iInputWheelStep;
}

void oInputSetCurrentTime(float a_fTime)
{
    s_fInputCurrentTime = a_fTime;
}

float oGetInputCurrentTime()
{
    return s_fInputCurrentTime;
}

const oSInputMouse& oGetInputMouse()
{
    return s_oInputMouse;
}

oSInputMouse& oGetInputMouseForUpdate()
{
    return s_oInputMouse;
}

void oInputSetMouseHooks(const oSInputMouseHooks* a_pHooks)
{
    // The hooks are copied, so the caller's structure need not outlive the call; null puts the
    // defaults back.
    s_oInputMouseHooks = a_pHooks ? *a_pHooks : oSInputMouseHooks();
}

// Takes the pointer position inside the window and derives movement, normalized values and the
// time of the last move. With the mouse locked, movement is measured from the anchor instead of
// from the previous frame, and the cursor is sent back to the anchor at the end.
void oInputUpdateMouse(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    oSInputMouse& rMouse = s_oInputMouse;
    const oSInputMouseHooks& rHooks = s_oInputMouseHooks;
    bool bWarp = false;
    // A missing gate counts as open, but both cursor hooks are needed: without the getter the
    // offset is unknown, and without the setter the cursor could not be returned.
    if (rMouse.m_bLocked && (!rHooks.m_pfnGate || rHooks.m_pfnGate()) && rHooks.m_pfnGetCursor &&
        rHooks.m_pfnSetCursor)
    {
        float afCursor[2] = {};
        if (rHooks.m_pfnGetCursor(&afCursor[0], &afCursor[1]))
        {
            // Cursor minus window position is the window's origin in cursor coordinates, so this
            // is the anchor seen from the window. With anchor 500, cursor 510 and window position
            // 110, the origin is 400 and the old position becomes 100; the delta below is then 110
            // - 100 = 10, the cursor's distance from the anchor.
            rMouse.m_afPosition[0] = rMouse.m_afAnchor[0] - (afCursor[0] - a_fX);
            rMouse.m_afPosition[1] = rMouse.m_afAnchor[1] - (afCursor[1] - a_fY);
            bWarp = true;
        }
    }
    rMouse.m_afWindowSize[0] = a_fWidth;
    rMouse.m_afWindowSize[1] = a_fHeight;
    const float afNew[2] = {a_fX, a_fY};
    // Compared after the lock has rewritten the old position, so for a locked mouse this asks
    // whether the cursor left the anchor.
    const bool bMoved = afNew[0] != rMouse.m_afPosition[0] || afNew[1] != rMouse.m_afPosition[1];
    for (uint32_t i = 0; i < 2; ++i)
    {
        rMouse.m_afDelta[i] = bMoved ? afNew[i] - rMouse.m_afPosition[i] : 0.0f;
        if (bMoved)
            rMouse.m_afPosition[i] = afNew[i];
        const float fSize = rMouse.m_afWindowSize[i];
        // Position 320 in a window 1280 wide gives 0.25. A zero size gives 0 instead of a division
        // by zero.
        rMouse.m_afNormPosition[i] = fSize != 0.0f ? rMouse.m_afPosition[i] / fSize : 0.0f;
        rMouse.m_afNormDelta[i] = fSize != 0.0f ? rMouse.m_afDelta[i] / fSize : 0.0f;
    }
    if (bMoved)
    {
        // The time comes from the last oInputSetCurrentTime call, so that call has to be made
        // earlier in the frame.
        rMouse.m_fLastMoveTime = s_fInputCurrentTime;
        rMouse.m_fIdleTime = 0.0f;
    }
    // Done last, and even without movement, so the next locked update starts measuring from the
    // anchor again.
    if (bWarp)
        rHooks.m_pfnSetCursor(rMouse.m_afAnchor[0], rMouse.m_afAnchor[1]);
}

void oInputAddTypedChar(uint32_t a_uCode)
{
    // The text takes only the low byte, while the list keeps the whole code: 0x20AC adds the byte
    // 0xAC to the text and 0x20AC to the list.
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

// Text and codes are emptied together, since they describe the same typing.
void oInputClearTyped()
{
    s_sInputTypedText.Reset();
    s_vInputTypedCodes.Clear();
}

// A flag per kind, not a counter: two double clicks of one kind queued before they are taken count
// as one. Kinds above 1 are ignored.
void oInputQueueDoubleClick(uint32_t a_uKind)
{
    if (a_uKind < 2)
        s_abInputDoubleClicks[a_uKind] = true;
}

bool oInputHasDoubleClick(uint32_t a_uKind)
{
    return a_uKind < 2 && s_abInputDoubleClicks[a_uKind];
}

// Clears both kinds and returns nothing, so oInputHasDoubleClick has to be asked first.
void oInputTakeDoubleClicks()
{
    s_abInputDoubleClicks[0] = s_abInputDoubleClicks[1] = false;
}

namespace
{
// The three name tables (display, identifier, short), 264 entries each (263
// is the no-key marker), built once.
struct oSInputKeyNames
{
    std::string m_asNames[oInputKeyCount + 1];
    std::string m_asIdNames[oInputKeyCount + 1];
    std::string m_asShortNames[oInputKeyCount + 1];

    oSInputKeyNames()
    {
        uint32_t uCode = 0;
        // Each call fills the next code, so the order of the calls is the numbering of the keys,
        // and an entry inserted midway shifts all later ones. The index is not checked; the calls
        // must add up to the table size: 1 + 26 + 10 + 10 + 12 + 35 + 7 * 24 + 1 + 1 = 264.
        const auto Add = [&](std::string a_sName, std::string a_sId, std::string a_sShort)
        {
            m_asNames[uCode] = std::move(a_sName);
            m_asIdNames[uCode] = std::move(a_sId);
            m_asShortNames[uCode] = std::move(a_sShort);
            ++uCode;
        };
        Add("None", "KEY_None", "");
        for (char c = 'A'; c <= 'Z'; ++c)
            Add(std::string(1, c), std::string("KEY_") + c, std::string(1, c));
        // The identifier has an extra N and the short name has none: digit 5, code 32, is "KEY_N5"
        // and "5", whereas numpad 5 is "KEY_Numpad5" and "N5".
        for (char c = '0'; c <= '9'; ++c)
            Add(std::string(1, c), std::string("KEY_N") + c, std::string(1, c));
        for (int i = 0; i <= 9; ++i)
            Add(std::string("Numpad ").append(std::to_string(i)), std::string("KEY_Numpad").append(std::to_string(i)),
                std::string("N").append(std::to_string(i)));
        for (int i = 1; i <= 12; ++i)
            Add(std::string("F").append(std::to_string(i)), std::string("KEY_F").append(std::to_string(i)),
                std::string("F").append(std::to_string(i)));
        struct oSNamed
        {
            const char* m_pName;
            const char* m_pId;
            const char* m_pShort;
        };
        // Codes 59 to 93, in an order that the virtual-key table in oInputVirtualKey repeats up to
        // code 91; a change of order here needs the same change there.
        static const oSNamed s_aNamed[] = {
            {"Up", "Up", "Up"},
            {"Down", "Down", "Do"},
            {"Left", "Left", "Le"},
            {"Right", "Right", "Ri"},
            {"+", "+", "+"},
            {"-", "-", "-"},
            {"*", "*", "*"},
            {"/", "/", "/"},
            {"Insert", "Insert", "Ins"},
            {"Delete", "Delete", "Del"},
            {"Page up", "PageUp", "PUp"},
            {"Page down", "PageDown", "PDo"},
            {"Begin", "Begin", "Beg"},
            {"End", "End", "End"},
            {"Escape", "Esc", "Esc"},
            {"Return", "Return", "Ret"},
            {"Shift", "Shift", "Sht"},
            {"Ctrl", "Ctrl", "Ctr"},
            {"Alt", "Alt", "Alt"},
            {"Space", "Space", "Spc"},
            {"Tab", "Tab", "Tab"},
            {"Caps lock", "CapsLock", "Caps"},
            {"Backspace", "Backspace", "Bac"},
            {"PrintScreen", "PrintScreen", "PrtSc"},
            {"Pause", "Pause", "Pause"},
            {"\xC2\xB2", "QuoteDbl", "DbQu"},
            {"Mouse left button", "MouseButtonLeft", "MsLt"},
            {"Mouse right button", "MouseButtonRight", "MsRt"},
            {"Mouse left button double", "MouseButtonDoubleLeft", "MsDbLt"},
            {"Mouse right button double", "MouseButtonDoubleRight", "MsDbRt"},
            {"Mouse middle button", "MouseButtonMiddle", "MsMd"},
            {"Mouse back button", "MouseButtonBack", "MsBk"},
            {"Mouse forward button", "MouseButtonForward", "MsFd"},
            {"Mouse wheel up", "MouseWheelUp", "MsWhUp"},
            {"Mouse wheel down", "MouseWheelDown", "MsWhDn"},
        };
        for (const oSNamed& rNamed : s_aNamed)
            Add(rNamed.m_pName, std::string("KEY_") + rNamed.m_pId, rNamed.m_pShort);
        static const char* const s_apButtons[16] = {"QuadDown", "QuadRight", "QuadLeft", "QuadUp",
                                                    "ShoulderLeft", "ShoulderRight", "TriggerLeft", "TriggerRight",
                                                    "Back", "Start", "LeftStickThumb", "RightStickThumb",
                                                    "DirUp", "DirDown", "DirLeft", "DirRight"};
        static const char* const s_apSticks[8] = {"left stick up",     "left stick down",  "left stick left",
                                                  "left stick right",  "right stick up",   "right stick down",
                                                  "right stick left",  "right stick right"};
        static const char* const s_apShortSticks[8] = {"LtStUp", "LtStDn", "LtStLt", "LtStRt",
                                                       "RtStUp", "RtStDn", "RtStLt", "RtStRt"};
        struct oSPadBlock
        {
            const char* m_pName;
            const char* m_pId;
            const char* m_pShort;
        };
        static const oSPadBlock s_aBlocks[7] = {
            {"First pad", "FirstPad", "Fp"},         {"Tool Pad", "ToolPad", "Tp"},
            {"Union Pad", "UnionPad", "Up"},         {"Indexed pad 0", "IndexedPad0", "Ip0"},
            {"Indexed pad 1", "IndexedPad1", "Ip1"}, {"Indexed pad 2", "IndexedPad2", "Ip2"},
            {"Indexed pad 3", "IndexedPad3", "Ip3"},
        };
        for (const oSPadBlock& rBlock : s_aBlocks)
        {
            // Entry i of block b gets code 94 + 24 * b + i, so Union Pad (block 2) button 3 is 94
            // + 48 + 3 = 145. Entries 16 to 23 are stick movements: their identifiers go on
            // counting as buttons, while the display and short names use the stick tables.
            for (int i = 0; i < 24; ++i)
            {
                const std::string sId = std::string("KEY_") + rBlock.m_pId + "Button" + std::to_string(i);
                if (i < 16)
                    Add(std::string(rBlock.m_pName) + " button " + std::to_string(i) + " " + s_apButtons[i], sId,
                        std::string(rBlock.m_pShort) + "Bt" + std::to_string(i));
                else
                    Add(std::string(rBlock.m_pName) + " " + s_apSticks[i - 16], sId,
                        std::string(rBlock.m_pShort) + s_apShortSticks[i - 16]);
            }
        }
        Add("Phone button back", "KEY_PhoneBack", "Back");
        // Lands on index oInputKeyCount, the entry that codes outside the table are sent to.
        Add("---", "---", "---");
    }
};

const oSInputKeyNames& InputKeyNames()
{
    // Built on the first name request and not changed afterwards, so the text pointers given out
    // below stay valid until the program's static objects are destroyed.
    static const oSInputKeyNames s_oNames;
    return s_oNames;
}

uint32_t InputKeyTableIndex(uint32_t a_uCode)
{
    return a_uCode < oInputKeyCount ? a_uCode : oInputKeyCount;
}
} // namespace

const char* oGetInputKeyName(uint32_t a_uCode)
{
    return InputKeyNames().m_asNames[InputKeyTableIndex(a_uCode)].c_str();
}

const char* oGetInputKeyIdName(uint32_t a_uCode)
{
    return InputKeyNames().m_asIdNames[InputKeyTableIndex(a_uCode)].c_str();
}

const char* oGetInputKeyShortName(uint32_t a_uCode)
{
    return InputKeyNames().m_asShortNames[InputKeyTableIndex(a_uCode)].c_str();
}

// Matches display names only, not identifiers or short names, and ignores the case of A to Z. The
// text needs no terminator, as the length is given. Unknown text and "None" both answer 0, and so
// does "---", because the loop ends before the marker entry.
uint32_t oInputKeyByName(const char* a_pText, uint32_t a_uLength)
{
    if (a_pText == nullptr)
        return 0;
    const oSInputKeyNames& rNames = InputKeyNames();
    for (uint32_t uCode = 0; uCode < oInputKeyCount; ++uCode)
    {
        const std::string& rsName = rNames.m_asNames[uCode];
        // Equal lengths are also what keeps the character loop inside both texts.
        if (rsName.size() != a_uLength)
            continue;
        bool bSame = true;
        for (uint32_t i = 0; i < a_uLength && bSame; ++i)
        {
            char cA = rsName[i], cB = a_pText[i];
            if (cA >= 'A' && cA <= 'Z')
                cA = static_cast<char>(cA - 'A' + 'a');
            if (cB >= 'A' && cB <= 'Z')
                cB = static_cast<char>(cB - 'A' + 'a');
            bSame = cA == cB;
        }
        if (bSame)
            return uCode;
    }
    return 0;
}

uint32_t oInputKeyByName(const char* a_pText)
{
    return a_pText ? oInputKeyByName(a_pText, static_cast<uint32_t>(std::strlen(a_pText))) : 0;
}

// Turns a key code into a Windows virtual key, with 0 for none. The runs are shifted by a
// constant: code 1 (A) gives 65, code 27 (digit 0) gives 48, code 37 (numpad 0) gives 96 and code
// 47 (F1) gives 112. Wheel and pad codes fall through to 0.
uint32_t oInputVirtualKey(uint32_t a_uCode)
{
    if (a_uCode >= 1 && a_uCode <= 26)
        return a_uCode + 64;
    if (a_uCode >= 27 && a_uCode <= 36)
        return a_uCode + 21;
    if (a_uCode >= 37 && a_uCode <= 46)
        return a_uCode + 59;
    if (a_uCode >= 47 && a_uCode <= 58)
        return a_uCode + 65;
    // Codes 59 (Up) to 91 (mouse forward); the double clicks (87, 88) have none.
    static const uint8_t s_auRest[] = {0x26, 0x28, 0x25, 0x27, 0x6B, 0x6D, 0x6A, 0x6F, 0x2D, 0x2E, 0x21,
                                       0x22, 0x24, 0x23, 0x1B, 0x0D, 0x10, 0x11, 0x12, 0x20, 0x09, 0x14,
                                       0x08, 0x2C, 0x13, 0xDE, 0x01, 0x02, 0x00, 0x00, 0x04, 0x05, 0x06};
    static_assert(sizeof(s_auRest) == 91 - 59 + 1, "one virtual key per code from Up to mouse forward");
    if (a_uCode >= 59 && a_uCode <= 91)
        return s_auRest[a_uCode - 59];
    return 0;
}

namespace
{
// Adds a shortcut's text behind whatever the string already holds, in the fixed order Ctrl, Alt,
// Shift, key. Codes 76, 0, 75 and 3 give "Ctrl+Shift+C".
template <class TString>
void InputKeysAppendText(TString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey)
{
    const uint32_t auParts[4] = {a_uCtrl, a_uAlt, a_uShift, a_uKey};
    bool bFirst = true;
    for (uint32_t i = 0; i < 4; ++i)
    {
        const uint32_t uCode = auParts[i];
        bool bShown = uCode != oEInputKey_None && uCode != oInputKeyCount;
        // A code already given in an earlier slot is dropped, so Ctrl as both modifier and key
        // (76, 0, 0, 76) reads "Ctrl" and not "Ctrl+Ctrl".
        for (uint32_t j = 0; j < i && bShown; ++j)
            bShown = auParts[j] != uCode;
        if (!bShown)
            continue;
        if (!bFirst)
            a_rsOut.AppendChar('+');
        // Decided at compile time, so each string type gets only its own branch; the wide one goes
        // through a temporary narrow string.
        if constexpr (std::is_same_v<TString, oCString>)
            a_rsOut.AppendCStr(oGetInputKeyName(uCode));
        else
            a_rsOut.AppendWidened(oCString(oGetInputKeyName(uCode)));
        // Set only after a part was written, so skipped slots leave no stray plus sign.
        bFirst = false;
    }
}
} // namespace

void oAppendInputKeyText(oCString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey)
{
    InputKeysAppendText(a_rsOut, a_uCtrl, a_uAlt, a_uShift, a_uKey);
}

void oAppendInputKeyText(oCWString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey)
{
    InputKeysAppendText(a_rsOut, a_uCtrl, a_uAlt, a_uShift, a_uKey);
}
