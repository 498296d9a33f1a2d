/*
 * Turns platform input into arrays of one byte per entry for pad, mouse and keyboard, and drives
 * the pad's rumble. Init resets a device and Create marks it usable. The mouse rebuilds its states
 * from queued events on each Update, while the keyboard's change through OnKeyMessage and its
 * Update clears them when input focus is away. Motor requests keep a strength and an end time per
 * motor, but all reach the platform through ApplyEffect as one magnitude for the whole pad.
 */
#include "Legacy/Core/KWin32InputDevices.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Platform/Input/oPlatformInput.h"
#include "Platform/Input/oPlatformPads.h"

#include <cstring>

namespace KWin32InputFile
{
// Without an input module the answer is no, so SetMotor then records a strength but starts no
// rumble.
bool VibrationAllowed()
{
    const CKInput* pInput = KFindInPages<const CKInput>(&CKYellowPages::GetInputModule);
    return pInput && pInput->m_uVibrationAllowed == 1;
}

bool IsMotor(int a_iMotor) { return a_iMotor == 0 || a_iMotor == 1; }

void AddCapped(std::uint8_t& a_ruState, int a_iAmount)
{
    // Summed as int, since a byte would wrap: 200 + 100 must give 255, not 44.
    const int iSum = a_ruState + a_iAmount;
    a_ruState = std::uint8_t(iSum > 255 ? 255 : iSum);
}

// Virtual key -> entry, 0 for none (entry 0 is Escape, listed apart).
struct KKeyEntry
{
    std::uint8_t m_uKey;
    std::uint8_t m_uEntry;
};
constexpr KKeyEntry s_aKeyEntries[] = {
    {8, 13},    {9, 14},    {13, 27},   {19, 118},  {20, 57},   {21, 89},   {25, 100},  {27, 0},    {32, 56},
    {33, 121},  {34, 126},  {35, 124},  {36, 119},  {37, 122},  {38, 120},  {39, 123},  {40, 125},  {45, 127},
    {46, 128},  {48, 10},   {65, 29},   {66, 47},   {67, 45},   {68, 31},   {69, 17},   {70, 32},   {71, 33},
    {72, 34},   {73, 22},   {74, 35},   {75, 36},   {76, 37},   {77, 49},   {78, 48},   {79, 23},   {80, 24},
    {81, 15},   {82, 18},   {83, 30},   {84, 19},   {85, 21},   {86, 46},   {87, 16},   {88, 44},   {89, 20},
    {90, 43},   {91, 129},  {92, 130},  {93, 131},  {96, 81},   {97, 78},   {98, 79},   {99, 80},   {100, 74},
    {101, 75},  {102, 76},  {103, 70},  {104, 71},  {105, 72},  {106, 54},  {107, 77},  {108, 52},  {109, 73},
    {110, 82},  {111, 115}, {122, 84},  {123, 85},  {124, 86},  {125, 87},  {144, 68},  {145, 69},
};
} // namespace KWin32InputFile

// Digits 1 to 9 (keys 49 to 57) and F1 to F10 (keys 112 to 121, entries 58 to 67) are computed;
// the rest, such as digit 0 and F11, come from the table. Not found is -1 because 0 is Escape's
// entry. Shift, Control and Alt (16 to 18) are not found here: OnKeyMessage handles them before it
// asks.
int WIN32_CKKeyboard::EntryOfVirtualKey(int a_iVirtualKey)
{
    if (a_iVirtualKey >= 49 && a_iVirtualKey <= 57)
        return a_iVirtualKey - 48;
    if (a_iVirtualKey >= 112 && a_iVirtualKey <= 121)
        return a_iVirtualKey - 112 + 58;
    for (const auto& rKey : KWin32InputFile::s_aKeyEntries)
        if (rKey.m_uKey == a_iVirtualKey)
            return rKey.m_uEntry;
    return -1;
}

// ---------------------------------------------------------------- pad

int WIN32_CKPad::Init(void* a_pStartParams)
{
    std::memset(m_auStates, 0, sizeof(m_auStates));
    std::memset(m_auStrengths, 0, sizeof(m_auStrengths));
    for (KMotorRecord& rMotor : m_aMotors)
        rMotor = {};
    for (KSavedMotor& rSaved : m_aSaved)
        rSaved = {};
    m_uCreated = 0;
    // Negative means no device, which the later methods test before they call the platform with
    // the id.
    m_iDevice = -1;
    m_uMagnitude = 0;
    m_iAxes = 0;
    m_pWindow = a_pStartParams;
    return 1;
}

int WIN32_CKPad::Shutdown()
{
    // The rumble is stopped before the id is dropped, because ApplyEffect sends nothing once
    // m_iDevice is negative.
    if (m_iDevice >= 0)
        ApplyEffect(0);
    m_iDevice = -1;
    m_uCreated = 0;
    return 1;
}

int WIN32_CKPad::Create(int, int, int, int, int)
{
    if (!oPlatformPadsStart())
        return 0x30006;
    oSPlatformPadDevice aDevices[8];
    const uint32_t uCount = oPlatformListPadDevices(aDevices, 8);
    // Takes the first game controller listed. A device kept from an earlier Create ends the loop
    // at once, so creating again without Shutdown stays with the same pad.
    for (uint32_t i = 0; i < uCount && m_iDevice < 0; ++i)
        if (aDevices[i].m_bGameController)
            m_iDevice = aDevices[i].m_iId;
    if (m_iDevice < 0)
        return ErrNoDevice;
    m_iAxes = 2;
    std::memset(m_auStates, 0, sizeof(m_auStates));
    m_uCreated = 1;
    return 1;
}

int WIN32_CKPad::CreateAgain(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB)
{
    return Create(a_iA, a_iPort, a_iIgnored1, a_iIgnored2, a_iOptionB);
}

int WIN32_CKPad::GetButtonCount() const
{
    if (!m_uCreated || m_iDevice < 0)
        return 0;
    const int iButtons = oPlatformPadButtonCount(m_iDevice);
    return iButtons < 0 ? 0 : iButtons;
}

std::uint32_t WIN32_CKPad::GetProductIdentifier() const
{
    if (!m_uCreated || m_iDevice < 0)
        return 0;
    oSPlatformPadDevice aDevices[8];
    const uint32_t uCount = oPlatformListPadDevices(aDevices, 8);
    // The list is read afresh, so a pad that is no longer in it gives 0. The vendor goes in the
    // low half: vendor 0x045E with product 0x1234 gives 0x1234045E, and PickForVendor masks the
    // low 16 bits back out.
    for (uint32_t i = 0; i < uCount; ++i)
        if (aDevices[i].m_iId == m_iDevice)
            return std::uint32_t(aDevices[i].m_uVendorId) | (std::uint32_t(aDevices[i].m_uProductId) << 16);
    return 0;
}

int WIN32_CKPad::PickForVendor(int a_iVendor045E, int a_iVendor054C, int a_iOther) const
{
    const std::uint32_t uVendor = GetProductIdentifier() & 0xFFFFu;
    return uVendor == 0x045E ? a_iVendor045E : uVendor == 0x054C ? a_iVendor054C : a_iOther;
}

void WIN32_CKPad::ApplyEffect(std::uint16_t a_uMagnitude)
{
    // The magnitude is remembered even when there is no device to send it to.
    m_uMagnitude = a_uMagnitude;
    if (m_iDevice >= 0)
        oPlatformRumbleController(m_iDevice, a_uMagnitude, a_uMagnitude);
}

void WIN32_CKPad::SetMotor(int a_iMotor, int a_iStrength)
{
    if (!KWin32InputFile::IsMotor(a_iMotor))
        return;
    const int iStrength = a_iStrength < 0 ? 0 : a_iStrength > 255 ? 255 : a_iStrength;
    // Scales a byte to the 16-bit range, a factor of 257: 128 becomes 32896 and 255 becomes 65535.
    if (KWin32InputFile::VibrationAllowed())
        ApplyEffect(std::uint16_t(iStrength * 65535 / 255));
    else
    {
        // Undoes the timer that SetMotorTimed has just set, so a request that was not allowed does
        // not count as a running one. The strength is still recorded below.
        m_aMotors[a_iMotor].m_uTimed = 0;
        m_aMotors[a_iMotor].m_fEndTime = -1.0f;
    }
    m_auStrengths[a_iMotor] = std::uint8_t(iStrength);
}

void WIN32_CKPad::SetMotorTimed(int a_iMotor, int a_iStrength, float a_fDuration)
{
    if (!KWin32InputFile::IsMotor(a_iMotor))
        return;
    const float fEnd = KLegacyTotalTime() + a_fDuration;
    KMotorRecord& rMotor = m_aMotors[a_iMotor];
    // A timed motor that is already running is only prolonged, and the new strength is ignored.
    // With an end at 5.0, a request at 4.0 for 0.5 changes nothing, while one for 2.0 moves the
    // end to 6.0.
    if (m_auStrengths[a_iMotor] != 0 && rMotor.m_uTimed)
    {
        if (fEnd > rMotor.m_fEndTime)
            rMotor.m_fEndTime = fEnd;
        return;
    }
    // Set before SetMotor, which clears the timer again when vibration is not allowed.
    rMotor.m_uTimed = 1;
    rMotor.m_fEndTime = fEnd;
    SetMotor(a_iMotor, a_iStrength);
}

void WIN32_CKPad::StopMotor(int a_iMotor)
{
    if (!KWin32InputFile::IsMotor(a_iMotor))
        return;
    m_auStrengths[a_iMotor] = 0;
    m_aMotors[a_iMotor].m_uTimed = 0;
    m_aMotors[a_iMotor].m_fEndTime = -1.0f;
    ApplyEffect(0);
}

void WIN32_CKPad::StopAllMotors()
{
    m_auStrengths[0] = m_auStrengths[1] = 0;
    ApplyEffect(0);
}

// Unlike StopMotor, this leaves the timer fields alone. With the strength at 0, the next
// SetMotorTimed starts a new request instead of prolonging the old one.
void WIN32_CKPad::ClearMotor(int a_iMotor)
{
    if (!KWin32InputFile::IsMotor(a_iMotor))
        return;
    m_auStrengths[a_iMotor] = 0;
    ApplyEffect(0);
}

void WIN32_CKPad::PauseVibration()
{
    // Must come before StopAllMotors, which zeroes the strengths being saved.
    for (int i = 0; i < Motors; ++i)
        m_aSaved[i] = {m_auStrengths[i], m_aMotors[i].m_uTimed, m_aMotors[i].m_fEndTime};
    StopAllMotors();
}

void WIN32_CKPad::ResumeVibration()
{
    const float fNow = KLegacyTotalTime();
    for (int i = 0; i < Motors; ++i)
    {
        const KSavedMotor& rSaved = m_aSaved[i];
        // The saved end time is absolute: an end at 12 resumed at 11 asks for 1 more, and
        // SetMotorTimed adds the current time back, so the original end stands.
        if (rSaved.m_uTimed)
        {
            m_aMotors[i].m_uTimed = 0; // restarted as a new request
            SetMotorTimed(i, rSaved.m_uStrength, rSaved.m_fEndTime - fNow);
        }
        else if (rSaved.m_uStrength != 0)
            SetMotor(i, rSaved.m_uStrength);
    }
}

// ---------------------------------------------------------------- mouse

int WIN32_CKMouse::Init(void* a_pStartParams)
{
    std::memset(m_auStates, 0, sizeof(m_auStates));
    m_uCreated = 0;
    m_pWindow = a_pStartParams;
    return 1;
}

int WIN32_CKMouse::Shutdown()
{
    m_uCreated = 0;
    return 1;
}

int WIN32_CKMouse::Create()
{
    if (!oPlatformInputStart())
        return ErrCannotCreate;
    std::memset(m_auStates, 0, sizeof(m_auStates));
    m_uCreated = 1;
    return 1;
}

int WIN32_CKMouse::Update()
{
    // States hold what arrived since the last Update. Clearing comes before the focus test so that
    // a mouse without focus reads as at rest.
    std::memset(m_auStates, 0, sizeof(m_auStates));
    if (!oPlatformHasInputFocus())
        return 1;
    oSPlatformMouseEvent aEvents[PlatformMouseBuffer];
    const uint32_t uCount = oPlatformReadMouseEvents(aEvents, PlatformMouseBuffer);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const oSPlatformMouseEvent& rEvent = aEvents[i];
        // Amounts are clamped before they are added: an event's value is
        // outside data of any size.
        auto Amount = [](std::int32_t a_i) { return a_i < 0 ? (a_i < -255 ? 255 : -a_i) : (a_i > 255 ? 255 : a_i); };
        // Each direction has its own entry, so opposite motions do not cancel: Y values of -5 and
        // 3 in one Update leave 5 in entry 0 and 3 in entry 1. Amount gives the size without its
        // sign, and -300 becomes 255.
        if (rEvent.m_iKind == oSPlatformMouseEvent::Motion)
        {
            KWin32InputFile::AddCapped(m_auStates[rEvent.m_iY < 0 ? 0 : 1], rEvent.m_iY ? Amount(rEvent.m_iY) : 0);
            KWin32InputFile::AddCapped(m_auStates[rEvent.m_iX > 0 ? 2 : 3], rEvent.m_iX ? Amount(rEvent.m_iX) : 0);
        }
        else if (rEvent.m_iKind == oSPlatformMouseEvent::Wheel)
            KWin32InputFile::AddCapped(m_auStates[rEvent.m_iY < 0 ? 4 : 5], rEvent.m_iY ? Amount(rEvent.m_iY) : 0);
        else if (rEvent.m_iKind == oSPlatformMouseEvent::Press)
        {
            // SDL: 1 left, 2 middle, 3 right, 4 and up the extra buttons.
            const int iEntry = rEvent.m_uButton == 1   ? 7
                               : rEvent.m_uButton == 2 ? 8
                               : rEvent.m_uButton == 3 ? 6
                               : rEvent.m_uButton >= 4 && rEvent.m_uButton <= 8 ? int(rEvent.m_uButton) + 5
                                                                                : -1;
            // Extra buttons 4 to 8 map to entries 9 to 13, and other numbers are ignored. A press
            // shows only until the next Update clears the states, however long the button is held.
            if (iEntry >= 0)
                m_auStates[iEntry] = 128;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- keyboard

int WIN32_CKKeyboard::Init(void* a_pStartParams)
{
    std::memset(m_auStates, 0, sizeof(m_auStates));
    m_uCreated = 0;
    m_pWindow = a_pStartParams;
    return 1;
}

int WIN32_CKKeyboard::Create()
{
    oPlatformInputStart();
    std::memset(m_auStates, 0, sizeof(m_auStates));
    m_uCreated = 1;
    return 1;
}

int WIN32_CKKeyboard::Update()
{
    // A key held when focus goes away would otherwise stay at 255 until its next message.
    if (!oPlatformHasInputFocus())
        std::memset(m_auStates, 0, sizeof(m_auStates));
    return 1;
}

// Returns the entry the message belongs to, or -1 for a key without one. The limits 8 and 145 are
// the lowest and highest keys in the table, and the entries are written here rather than in
// Update.
int WIN32_CKKeyboard::OnKeyMessage(int a_iVirtualKey, bool a_bDown)
{
    if (a_iVirtualKey < 8 || a_iVirtualKey > 145)
        return -1;
    const struct
    {
        int m_iKey, m_iLeftKey, m_iLeft, m_iRight;
    } aModifiers[] = {{16, 0xA0, 41, 53}, {17, 0xA2, 28, 106}, {18, 0xA4, 55, 117}};
    for (const auto& rModifier : aModifiers)
        if (rModifier.m_iKey == a_iVirtualKey)
        {
            // Keys 16 to 18 do not tell left from right, so the platform is asked for both sides
            // and a_bDown is not used. For Shift, 0xA0 sets entry 41 and 0xA1 sets entry 53; the
            // left entry is returned whichever side changed.
            m_auStates[rModifier.m_iLeft] = oPlatformIsVirtualKeyDown(uint32_t(rModifier.m_iLeftKey)) ? 255 : 0;
            m_auStates[rModifier.m_iRight] = oPlatformIsVirtualKeyDown(uint32_t(rModifier.m_iLeftKey + 1)) ? 255 : 0;
            return rModifier.m_iLeft;
        }
    const int iEntry = EntryOfVirtualKey(a_iVirtualKey);
    if (iEntry < 0)
        return -1;
    m_auStates[iEntry] = a_bDown ? 255 : 0;
    return iEntry;
}
