/*
 * Reads real pads by three routes: game controllers, joysticks matched to a winmm model, and HID
 * devices decoded by a HID model. The routes share one process-wide set of candidate lists. A
 * device change only marks the lists stale; the next FindPadDevice rescans, then binds a driver to
 * the first candidate not in use, in that order of routes, and Poll follows the bound route. Lists
 * and drivers share HID handles, so the code that closes or reopens them must know which drivers
 * are in use.
 */
#include "Engine/Input/oCWindowsPadDriver.h"

#include "Common/Files/oResourceRoot.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Input/oSInputPadModel.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Platform/Hid/oPlatformHid.h"
#include "Platform/Input/oPlatformPads.h"

#include <cstring>

namespace
{
struct oSPadControllerCandidate
{
    int32_t m_iId;
};
struct oSPadJoystickCandidate
{
    const oSInputPadWinmmModel* m_pModel;
    int32_t m_iId;
};
// The handle is open from the scan on, even before a driver takes the candidate.
struct oSPadHidCandidate
{
    void* m_pDevice = nullptr;
    const oSInputPadHidModel* m_pModel = nullptr;
    oCString m_sPath;
    oCWString m_sProduct;
};

struct oSPadDriverLists
{
    oSPadControllerCandidate m_aControllers[oCWindowsPadDriver::MaxCandidates] = {};
    uint32_t m_uControllerCount = 0;
    oSPadJoystickCandidate m_aJoysticks[oCWindowsPadDriver::MaxCandidates] = {};
    uint32_t m_uJoystickCount = 0;
    oSPadHidCandidate m_aHid[oCWindowsPadDriver::MaxCandidates];
    uint32_t m_uHidCount = 0;
    // Starting as changed makes the first search scan. HID reading is off and joystick reading on
    // until SetReadingSwitches changes them.
    bool m_bDeviceChanged = true;
    bool m_bHidReading = false;
    bool m_bWinmmReading = true;
};

oSPadDriverLists& PadDriverLists()
{
    static oSPadDriverLists s_oLists;
    return s_oLists;
}

// Indexed by pad button: 16-23 are the stick directions, which PollController derives from the
// axes.
const char* const s_apPadDriverControllerLabels[oEInputPadButton_Count] = {
    "A",           "B",           "X",          "Y",           "LB",               "RB",
    "LT",          "RT",          "Back",       "Start",       "Left stick thumb", "Right stick thumb",
    "D-pad up",    "D-pad down",  "D-pad left", "D-pad right", "Left stick up",    "Left stick down",
    "Left stick left", "Left stick right", "Right stick up", "Right stick down", "Right stick left",
    "Right stick right"};

// SDL's game-controller buttons for pad buttons 0-5 and 8-15 (6 and 7 are
// the triggers): A, B, X, Y, left and right shoulder, Back, Start, the stick
// clicks, then the directional pad up, down, left, right.
constexpr uint32_t s_auPadDriverControllerButtons[16] = {0, 1, 2, 3, 9, 10, 99, 99, 4, 6, 7, 8, 11, 12, 13, 14};
// The trigger a button counts from: 30 of XInput's 255 steps.
constexpr int32_t s_iPadDriverTriggerThreshold = 30 * 32767 / 255;

float PadDriverThumb(int16_t a_iValue)
{
    // Maps -32768 to -1 and 32767 to 1. A reading of 0 lands at about 0.000015, not exactly 0,
    // because the range has no middle step.
    const float fValue = (float(a_iValue) + 32768.0f) * 2.0f / 65535.0f - 1.0f;
    return fValue < -1.0f ? -1.0f : fValue > 1.0f ? 1.0f : fValue;
}

// A motor speed from a motor value and the scale, whatever the values hold.
uint16_t PadDriverMotorSpeed(float a_fMotor, float a_fScale)
{
    // A product of 0.5 gives 32767. The negated test sends NaN to 0, and values from 1 up are
    // caught before the cast, which is undefined for a float out of range.
    const float fValue = a_fMotor * a_fScale;
    return !(fValue > 0.0f) ? 0 : fValue >= 1.0f ? 65535 : uint16_t(fValue * 65535.0f);
}

float PadDriverTrigger(int16_t a_iValue)
{
    // Negative readings count as released, so the result stays within 0 to 1.
    return a_iValue <= 0 ? 0.0f : float(a_iValue) / 32767.0f;
}

// Asks each non-null driver whether it already has the candidate. The candidate's type is lost in
// the void pointer and cast back unchecked, so a_pfnSame must be the comparison that belongs to
// the candidate's list.
bool PadDriverInUse(const oCWindowsPadDriver* const* a_ppInUse, uint32_t a_uCount,
                    bool (*a_pfnSame)(const oCWindowsPadDriver&, const void*), const void* a_pCandidate)
{
    for (uint32_t i = 0; i < a_uCount; ++i)
        if (a_ppInUse[i] != nullptr && a_pfnSame(*a_ppInUse[i], a_pCandidate))
            return true;
    return false;
}

// "&ig_0" followed by the end or a character not above '0' (signed): the
// path of an Xbox-style pad's XInput interface.
bool PadDriverIsXInputInterfacePath(const char* a_pPath)
{
    const char* pFound = std::strstr(a_pPath, "&ig_");
    // "&ig_00" matches and "&ig_01" does not; the terminator is below '0' and so matches too.
    // Index 5 is read only once index 4 is known to be '0', so the read never passes the
    // terminator.
    return pFound != nullptr && pFound[4] == '0' && static_cast<signed char>(pFound[5]) <= '0';
}

bool PadDriverSamePath(const oCString& a_rsA, const oCString& a_rsB)
{
    // Lengths are compared first, so memcmp stays inside both texts. Paths that differ only in
    // letter case count as different.
    return a_rsA.Length() == a_rsB.Length() && std::memcmp(a_rsA.GetText(), a_rsB.GetText(), a_rsA.Length()) == 0;
}

void EnumerateControllers(oSPadDriverLists& a_rLists, const oSPlatformPadDevice* a_pDevices, uint32_t a_uCount)
{
    // Controllers beyond MaxCandidates are left out.
    for (uint32_t i = 0; i < a_uCount && a_rLists.m_uControllerCount < oCWindowsPadDriver::MaxCandidates; ++i)
        if (a_pDevices[i].m_bGameController)
            a_rLists.m_aControllers[a_rLists.m_uControllerCount++] = {a_pDevices[i].m_iId};
}

void EnumerateJoysticks(oSPadDriverLists& a_rLists, const oSPlatformPadDevice* a_pDevices, uint32_t a_uCount)
{
    for (uint32_t i = 0; i < a_uCount && a_rLists.m_uJoystickCount < oCWindowsPadDriver::MaxCandidates; ++i)
    {
        // EnumerateControllers takes these; listing them here as well would offer one pad by two
        // routes.
        if (a_pDevices[i].m_bGameController)
            continue;
        const oSInputPadWinmmModel* pModel = oFindWinmmPadModel(a_pDevices[i].m_uVendorId, a_pDevices[i].m_uProductId);
        oSPlatformJoystickState oProbe;
        // The trial read keeps out devices that are listed but cannot be read.
        if (pModel != nullptr && oPlatformReadJoystick(a_pDevices[i].m_iId, oProbe))
            a_rLists.m_aJoysticks[a_rLists.m_uJoystickCount++] = {pModel, a_pDevices[i].m_iId};
    }
}

// Asks the platform for the devices of one model after another and lists those that pass the
// filters below. The drivers in use are needed so that their open handles are reused instead of
// opened a second time.
void EnumerateHid(oSPadDriverLists& a_rLists, const oSPlatformPadDevice* a_pDevices, uint32_t a_uCount,
                  const oCWindowsPadDriver* const* a_ppInUse, uint32_t a_uInUseCount)
{
    const oCTVector<oSInputPadHidModel*>& rvpModels = oGetHidPadModels();
    for (uint32_t m = 0; m < rvpModels.Count() && a_rLists.m_uHidCount < oCWindowsPadDriver::MaxCandidates; ++m)
    {
        oCTVector<oSPlatformHidDeviceInfo> vDevices;
        oPlatformHidEnumerate(rvpModels[m]->m_uVendorId, rvpModels[m]->m_uProductId, vDevices);
        for (uint32_t d = 0; d < vDevices.Count() && a_rLists.m_uHidCount < oCWindowsPadDriver::MaxCandidates; ++d)
        {
            const oSPlatformHidDeviceInfo& rInfo = vDevices[d];
            // The device's own numbers choose its model, not the model whose enumeration turned it
            // up.
            const oSInputPadHidModel* pModel = oFindHidPadModel(rInfo.m_uVendorId, rInfo.m_uProductId);
            if (pModel == nullptr || PadDriverIsXInputInterfacePath(rInfo.m_sPath.GetText()))
                continue;
            // A game controller of the same model is read as a controller.
            bool bController = false;
            for (uint32_t c = 0; c < a_uCount && !bController; ++c)
                bController = a_pDevices[c].m_bGameController && a_pDevices[c].m_uVendorId == rInfo.m_uVendorId &&
                              a_pDevices[c].m_uProductId == rInfo.m_uProductId;
            if (bController)
                continue;
            // Two models of the list may enumerate the same device.
            bool bListed = false;
            for (uint32_t h = 0; h < a_rLists.m_uHidCount && !bListed; ++h)
                bListed = PadDriverSamePath(a_rLists.m_aHid[h].m_sPath, rInfo.m_sPath);
            if (bListed)
                continue;
            // A connected pad keeps reading through its handle.
            void* pDevice = nullptr;
            for (uint32_t i = 0; i < a_uInUseCount && pDevice == nullptr; ++i)
                if (a_ppInUse[i] != nullptr && a_ppInUse[i]->m_pHidDevice != nullptr &&
                    PadDriverSamePath(a_ppInUse[i]->m_sDevicePath, rInfo.m_sPath))
                    pDevice = a_ppInUse[i]->m_pHidDevice;
            if (pDevice == nullptr)
                pDevice = oPlatformHidOpenPath(rInfo.m_sPath.GetText());
            if (pDevice == nullptr)
                continue;
            // The count grows only here, once a handle is known, so each listed entry has a device
            // that is not null.
            oSPadHidCandidate& rCandidate = a_rLists.m_aHid[a_rLists.m_uHidCount++];
            rCandidate.m_pDevice = pDevice;
            rCandidate.m_pModel = pModel;
            rCandidate.m_sPath = rInfo.m_sPath;
            rCandidate.m_sProduct = rInfo.m_sProduct;
        }
    }
}

// Empties the HID list; handles the given drivers read stay open.
void PadDriverDropHid(oSPadDriverLists& a_rLists, const oCWindowsPadDriver* const* a_ppInUse, uint32_t a_uInUseCount)
{
    for (uint32_t h = 0; h < a_rLists.m_uHidCount; ++h)
    {
        oSPadHidCandidate& rCandidate = a_rLists.m_aHid[h];
        bool bHeld = false;
        // With no drivers given, as ReleaseCandidates calls it, each listed handle is closed.
        for (uint32_t i = 0; i < a_uInUseCount && !bHeld; ++i)
            bHeld = a_ppInUse[i] != nullptr && a_ppInUse[i]->m_pHidDevice == rCandidate.m_pDevice;
        if (!bHeld)
            oPlatformHidClose(rCandidate.m_pDevice);
        rCandidate = oSPadHidCandidate();
    }
    a_rLists.m_uHidCount = 0;
}

bool SameController(const oCWindowsPadDriver& a_rDriver, const void* a_pCandidate)
{
    return a_rDriver.m_iControllerId == static_cast<const oSPadControllerCandidate*>(a_pCandidate)->m_iId;
}

bool SameJoystick(const oCWindowsPadDriver& a_rDriver, const void* a_pCandidate)
{
    return a_rDriver.m_iJoystickId == static_cast<const oSPadJoystickCandidate*>(a_pCandidate)->m_iId;
}

bool SameHidPath(const oCWindowsPadDriver& a_rDriver, const void* a_pCandidate)
{
    // A driver without an open handle matches nothing, so a path alone does not count as use.
    return a_rDriver.m_pHidDevice != nullptr &&
           PadDriverSamePath(a_rDriver.m_sDevicePath, static_cast<const oSPadHidCandidate*>(a_pCandidate)->m_sPath);
}

// Nothing refers to this object by name; constructing it is what hands over oPadDriverHook.
const oSInitHook s_oPadDriverHook(&oPadDriverHook, 700);
} // namespace

void oCWindowsPadDriver::Update()
{
    if (m_pHidDevice == nullptr)
        return;
    // The handle leaves the list with the pad; a device still there is
    // opened again by the next search, which lists again.
    oSPadDriverLists& rLists = PadDriverLists();
    for (uint32_t h = 0; h < rLists.m_uHidCount; ++h)
        if (rLists.m_aHid[h].m_pDevice == m_pHidDevice)
        {
            // Later entries move down so that the list stays dense: with three entries and h = 0,
            // entries 1 and 2 become 0 and 1, and slot 2 is emptied.
            for (uint32_t k = h + 1; k < rLists.m_uHidCount; ++k)
                rLists.m_aHid[k - 1] = rLists.m_aHid[k];
            rLists.m_aHid[--rLists.m_uHidCount] = oSPadHidCandidate();
            rLists.m_bDeviceChanged = true;
            break;
        }
    oPlatformHidClose(m_pHidDevice);
}

oCString oCWindowsPadDriver::GetButtonLabel(uint32_t a_uButton) const
{
    if (a_uButton >= oEInputPadButton_Count)
        return oIInputPadDriver::GetButtonLabel(a_uButton);
    if (m_iControllerId >= 0)
        return oCString(s_apPadDriverControllerLabels[a_uButton]);
    if (m_pHidDevice != nullptr && m_pHidModel != nullptr)
        return m_pHidModel->m_asButtonLabels[a_uButton];
    // Drivers on the joystick route end here, since no label is taken from their model.
    return oCString("<undefined button label>");
}

bool oCWindowsPadDriver::Poll(oSInputPadState& a_rState)
{
    // Same order of routes as in GetDeviceId; a negative identifier means that the route is not
    // bound.
    if (m_iControllerId >= 0)
        return PollController(a_rState);
    if (m_iJoystickId >= 0)
        return PollJoystick(a_rState);
    if (m_pHidDevice != nullptr)
        return PollHid(a_rState);
    return false;
}

// Sends the motor levels out, then rebuilds sticks, axes and buttons from one reading. The sticks
// must be set first, because the direction axes and buttons are taken from their values after the
// dead zone.
bool oCWindowsPadDriver::PollController(oSInputPadState& a_rState)
{
    oSPlatformControllerState oRaw;
    // A failed read answers false before the motors or the state are touched.
    if (!oPlatformReadController(m_iControllerId, oRaw))
        return false;
    // Motors: the left (heavy) one drives the low frequency. A pad that
    // cannot rumble still reads.
    const float fScale = oSInputPadSet::Get().GetVibrationScale();
    const uint16_t uLow = PadDriverMotorSpeed(a_rState.GetMotor(1), fScale);
    const uint16_t uHigh = PadDriverMotorSpeed(a_rState.GetMotor(0), fScale);
    oPlatformRumbleController(m_iControllerId, uLow, uHigh);

    // SDL's sticks already grow downwards.
    oApplyInputPadDeadZone(a_rState.m_oLeftStick, PadDriverThumb(oRaw.m_aiAxes[0]), PadDriverThumb(oRaw.m_aiAxes[1]));
    oApplyInputPadDeadZone(a_rState.m_oRightStick, PadDriverThumb(oRaw.m_aiAxes[2]), PadDriverThumb(oRaw.m_aiAxes[3]));
    const float fLt = PadDriverTrigger(oRaw.m_aiAxes[4]);
    const float fRt = PadDriverTrigger(oRaw.m_aiAxes[5]);
    // Both triggers share one axis: 0.75 right and 0.25 left pass 0.5 to the dead zone, and equal
    // pulls cancel out.
    oApplyInputPadDeadZone(a_rState.m_oTriggerStick, fRt - fLt, 0.0f);
    const oSInputPadStick* apSticks[2] = {&a_rState.m_oLeftStick, &a_rState.m_oRightStick};
    uint32_t uButtons = 0;
    for (uint32_t s = 0; s < 2; ++s)
    {
        // Splits a stick into up, down, left and right amounts, none of them negative: x = -0.8
        // gives left 0.8 and right 0. Negative y is up.
        const float afHalves[4] = {apSticks[s]->m_fY < 0.0f ? -apSticks[s]->m_fY : 0.0f,
                                   apSticks[s]->m_fY > 0.0f ? apSticks[s]->m_fY : 0.0f,
                                   apSticks[s]->m_fX < 0.0f ? -apSticks[s]->m_fX : 0.0f,
                                   apSticks[s]->m_fX > 0.0f ? apSticks[s]->m_fX : 0.0f};
        for (uint32_t h = 0; h < 4; ++h)
        {
            // The right stick (s = 1) pushed left (h = 2) by 0.8 sets axis 6 to 0.8 and the bit
            // six above LeftStickUp. At exactly 0.5 only the axis is set.
            a_rState.SetAxis(4 * s + h, afHalves[h]);
            if (afHalves[h] > 0.5f)
                uButtons |= 1u << (oEInputPadButton_LeftStickUp + 4 * s + h);
        }
    }
    a_rState.SetAxis(oEInputPadAxis_Lt, fLt);
    a_rState.SetAxis(oEInputPadAxis_Rt, fRt);
    // Pad button 12 reads SDL bit 11. The two entries of 99 fail the test against 32, which also
    // keeps the shift within the width of the type; their bits come from the triggers below.
    for (uint32_t b = 0; b < 16; ++b)
        if (s_auPadDriverControllerButtons[b] < 32 && ((oRaw.m_uButtons >> s_auPadDriverControllerButtons[b]) & 1u))
            uButtons |= 1u << b;
    // The threshold works out at 3854, so 3855 is the lowest reading that presses the button. The
    // raw axis is tested, not the combined trigger stick.
    if (oRaw.m_aiAxes[4] > s_iPadDriverTriggerThreshold)
        uButtons |= 1u << oEInputPadButton_TriggerLeft;
    if (oRaw.m_aiAxes[5] > s_iPadDriverTriggerThreshold)
        uButtons |= 1u << oEInputPadButton_TriggerRight;
    // Assigned whole, so buttons released since the last poll drop out.
    a_rState.m_uButtons = uButtons;
    return true;
}

// Copies the raw reading into the form the winmm decoder takes and leaves the mapping to the bound
// model. Without a model, or when the read fails, the state is untouched.
bool oCWindowsPadDriver::PollJoystick(oSInputPadState& a_rState)
{
    if (m_pWinmmModel == nullptr)
        return false;
    oSPlatformJoystickState oRaw;
    if (!oPlatformReadJoystick(m_iJoystickId, oRaw))
        return false;
    oSInputJoystickPosition oPosition;
    for (uint32_t a = 0; a < 6; ++a)
        oPosition.m_auAxes[a] = oRaw.m_auAxes[a];
    oPosition.m_uButtons = oRaw.m_uButtons;
    oPosition.m_uPov = oRaw.m_uPov;
    oDecodeWinmmState(*m_pWinmmModel, oPosition, a_rState);
    return true;
}

bool oCWindowsPadDriver::PollHid(oSInputPadState& a_rState)
{
    if (m_pHidModel == nullptr)
        return false;
    uint8_t aReport[oSInputPadHidModel::ReportBufferSize];
    const int iRead = oPlatformHidRead(m_pHidDevice, aReport, sizeof(aReport));
    // Only a negative count means that the device is gone. A read of 0 bytes still answers true,
    // so a quiet pad stays connected with its last state.
    if (iRead < 0)
        return false;
    // Nothing new, or a report too short for the model: the state stays.
    const uint32_t uLength = uint32_t(iRead) > sizeof(aReport) ? uint32_t(sizeof(aReport)) : uint32_t(iRead);
    // With a minimum of 64, a report of 10 bytes is ignored. The separate test for zero matters
    // when a model's minimum is 0.
    if (uLength != 0 && uLength >= m_pHidModel->m_uReportLengthMin)
        oDecodeHidReport(*m_pHidModel, aReport, uLength, a_rState);
    return true;
}

// Adding 1 keeps identifier 0 apart from no device: controller 0 answers 1 and joystick 0 answers
// 2^40 + 1. A HID pad answers its handle as a number, and an unbound driver answers 0.
std::uintptr_t oCWindowsPadDriver::GetDeviceId() const
{
    if (m_iControllerId >= 0)
        return std::uintptr_t(m_iControllerId) + 1u;
    if (m_iJoystickId >= 0)
        return (std::uintptr_t(1) << 40) + std::uintptr_t(m_iJoystickId) + 1u;
    return reinterpret_cast<std::uintptr_t>(m_pHidDevice);
}

// Takes the first free candidate and writes only the fields of its route. The driver should
// therefore come in unbound: a controller identifier left in it would still win in Poll over a
// newly bound joystick or HID device. When nothing is free, the driver is unchanged.
bool oCWindowsPadDriver::FindPadDevice(oCWindowsPadDriver& a_rDriver, const oCWindowsPadDriver* const* a_ppInUse,
                                       uint32_t a_uInUseCount)
{
    oSPadDriverLists& rLists = PadDriverLists();
    if (rLists.m_bDeviceChanged)
    {
        // Cleared before the scan, so a change reported during it marks the lists stale again
        // instead of being lost.
        rLists.m_bDeviceChanged = false;
        RescanPadDevices(a_ppInUse, a_uInUseCount);
    }
    for (uint32_t i = 0; i < rLists.m_uControllerCount; ++i)
    {
        if (PadDriverInUse(a_ppInUse, a_uInUseCount, &SameController, &rLists.m_aControllers[i]))
            continue;
        a_rDriver.m_iControllerId = rLists.m_aControllers[i].m_iId;
        // Every driver on this route gets the same identity and model texts; only the controller
        // identifier tells two of them apart.
        a_rDriver.m_uIdentity = XInputIdentity;
        a_rDriver.m_sModelId.AssignCStr("PAD_XONE");
        a_rDriver.m_sModelLabel.AssignCStr("XONE controller");
        a_rDriver.m_bXInput = true;
        return true;
    }
    // Tested here as well as in the rescan, because turning a route off does not empty a list
    // filled earlier.
    if (rLists.m_bWinmmReading)
        for (uint32_t i = 0; i < rLists.m_uJoystickCount; ++i)
        {
            if (PadDriverInUse(a_ppInUse, a_uInUseCount, &SameJoystick, &rLists.m_aJoysticks[i]))
                continue;
            const oSInputPadWinmmModel& rModel = *rLists.m_aJoysticks[i].m_pModel;
            // Points at the shared model, not a copy, so the models must outlive the driver's
            // polling; oPadDriverHook frees them when it stops.
            a_rDriver.m_pWinmmModel = &rModel;
            a_rDriver.m_iJoystickId = rLists.m_aJoysticks[i].m_iId;
            a_rDriver.m_uIdentity = uint32_t(rModel.m_uManufacturerId) | (uint32_t(rModel.m_uProductId) << 16);
            a_rDriver.m_sModelId = rModel.m_sModelId;
            a_rDriver.m_sModelLabel = rModel.m_sModelLabel;
            return true;
        }
    if (rLists.m_bHidReading)
        for (uint32_t i = 0; i < rLists.m_uHidCount; ++i)
        {
            if (PadDriverInUse(a_ppInUse, a_uInUseCount, &SameHidPath, &rLists.m_aHid[i]))
                continue;
            const oSPadHidCandidate& rCandidate = rLists.m_aHid[i];
            // The candidate stays listed with the same handle, which is how Update later finds the
            // entry to remove.
            a_rDriver.m_pHidDevice = rCandidate.m_pDevice;
            a_rDriver.m_pHidModel = rCandidate.m_pModel;
            a_rDriver.m_sDevicePath = rCandidate.m_sPath;
            a_rDriver.m_sProduct = rCandidate.m_sProduct;
            a_rDriver.m_uIdentity =
                uint32_t(rCandidate.m_pModel->m_uVendorId) | (uint32_t(rCandidate.m_pModel->m_uProductId) << 16);
            a_rDriver.m_sModelId = rCandidate.m_pModel->m_sModelId;
            a_rDriver.m_sModelLabel = rCandidate.m_pModel->m_sModelLabel;
            return true;
        }
    return false;
}

void oCWindowsPadDriver::RescanPadDevices(const oCWindowsPadDriver* const* a_ppInUse, uint32_t a_uInUseCount)
{
    oSPadDriverLists& rLists = PadDriverLists();
    rLists.m_uControllerCount = 0;
    rLists.m_uJoystickCount = 0;
    // Must run before EnumerateHid refills the list, because it walks the old entries. Handles in
    // use stay open, and EnumerateHid matches them to their devices again by path.
    PadDriverDropHid(rLists, a_ppInUse, a_uInUseCount);
    oSPlatformPadDevice aDevices[16];
    const uint32_t uCount = oPlatformListPadDevices(aDevices, 16);
    EnumerateControllers(rLists, aDevices, uCount);
    if (rLists.m_bWinmmReading)
        EnumerateJoysticks(rLists, aDevices, uCount);
    if (rLists.m_bHidReading)
        EnumerateHid(rLists, aDevices, uCount, a_ppInUse, a_uInUseCount);
}

void oCWindowsPadDriver::OnDeviceChange()
{
    // Only sets the mark: a scan needs the drivers in use, which this callback does not have.
    PadDriverLists().m_bDeviceChanged = true;
}

bool oCWindowsPadDriver::HasDeviceChanged()
{
    return PadDriverLists().m_bDeviceChanged;
}

// Does not mark the lists stale. FindPadDevice skips a route turned off at once, while a route
// turned on offers new devices only after the next rescan.
void oCWindowsPadDriver::SetReadingSwitches(bool a_bHid, bool a_bWinmm)
{
    oSPadDriverLists& rLists = PadDriverLists();
    rLists.m_bHidReading = a_bHid;
    rLists.m_bWinmmReading = a_bWinmm;
}

bool oCWindowsPadDriver::IsHidReadingOn()
{
    return PadDriverLists().m_bHidReading;
}

bool oCWindowsPadDriver::IsWinmmReadingOn()
{
    return PadDriverLists().m_bWinmmReading;
}

// Closes each listed HID handle, including those that drivers still read, so such drivers must not
// be polled afterwards. The stale mark makes a later search start with a fresh scan.
void oCWindowsPadDriver::ReleaseCandidates()
{
    oSPadDriverLists& rLists = PadDriverLists();
    rLists.m_uControllerCount = 0;
    rLists.m_uJoystickCount = 0;
    PadDriverDropHid(rLists, nullptr, 0);
    rLists.m_bDeviceChanged = true;
}

uint32_t oCWindowsPadDriver::GetCandidateCount()
{
    const oSPadDriverLists& rLists = PadDriverLists();
    // Counts candidates whether or not a driver has taken them.
    return rLists.m_uControllerCount + rLists.m_uJoystickCount + rLists.m_uHidCount;
}

void oPadDriverHook(bool a_bStart)
{
    if (a_bStart)
    {
        // Adds one joystick model for each of two DualShock 4 product numbers. They are allocated
        // here and go into the shared model list.
        for (uint16_t uProduct : {uint16_t(0x05C4), uint16_t(0x09CC)})
        {
            oSInputPadWinmmModel* pModel = new oSInputPadWinmmModel;
            oMakeDualShock4WinmmModel(uProduct, *pModel);
            oGetWinmmPadModels().Add(pModel);
        }
        oPlatformPadsStart();
        oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
        // Called directly as well, so that the next search scans even if the platform reports no
        // change.
        oCWindowsPadDriver::OnDeviceChange();
        const oCString& rsRoot = oGetResourceRootPath();
        // Without a resource root no HID model files are loaded; the joystick models added above
        // remain usable.
        if (!rsRoot.IsEmpty())
        {
            oCString sFolder = rsRoot;
            sFolder.AppendCStr("Input\\");
            oLoadHidPadModels(sFolder.GetText());
        }
        return;
    }
    // The order matters: the callback goes first so that no change arrives during the shutdown,
    // and the candidates go next, because they point at the models and their handles are closed
    // through the platform layer.
    oPlatformSetPadDeviceChange(nullptr);
    oCWindowsPadDriver::ReleaseCandidates();
    oFreePadModels();
    oPlatformPadsStop();
}
