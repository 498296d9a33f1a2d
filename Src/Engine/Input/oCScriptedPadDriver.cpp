/*
 * Lets plain structs act as pads: devices enter a process-wide table under an identifier,
 * FindPadDevice binds a driver to a connected entry that no given driver uses, and Poll copies the
 * raw values into a pad state. The driver keeps the identifier, not the pointer, and looks it up
 * at each poll, so a removed device reads as disconnected. Motor levels travel the other way, from
 * state to device, in the same poll.
 */
#include "Engine/Input/oCScriptedPadDriver.h"

#include "Common/Kernel/Containers/oCTVector.h"

namespace
{
struct oSScriptedPadEntry
{
    uint32_t m_uId;
    oSScriptedPadDevice* m_pDevice;
};

struct oSScriptedPadTable
{
    oCTVector<oSScriptedPadEntry> m_vEntries;
    uint32_t m_uNextId = 1;
};

oSScriptedPadTable& ScriptedPadTable()
{
    static oSScriptedPadTable s_oTable;
    return s_oTable;
}
} // namespace

uint32_t oAddScriptedPadDevice(oSScriptedPadDevice* a_pDevice)
{
    oSScriptedPadTable& rTable = ScriptedPadTable();
    const uint32_t uId = rTable.m_uNextId++;
    // A driver without a device holds identifier 0, so the counter skips 0 when it wraps.
    if (rTable.m_uNextId == 0)
        rTable.m_uNextId = 1;
    rTable.m_vEntries.Add(oSScriptedPadEntry{uId, a_pDevice});
    return uId;
}

void oRemoveScriptedPadDevice(uint32_t a_uDeviceId)
{
    oCTVector<oSScriptedPadEntry>& rvEntries = ScriptedPadTable().m_vEntries;
    for (uint32_t i = 0; i < rvEntries.Count(); ++i)
        if (rvEntries[i].m_uId == a_uDeviceId)
        {
            rvEntries.RemoveAt(i);
            return;
        }
}

oSScriptedPadDevice* oFindScriptedPadDevice(uint32_t a_uDeviceId)
{
    const oCTVector<oSScriptedPadEntry>& rvEntries = ScriptedPadTable().m_vEntries;
    for (uint32_t i = 0; i < rvEntries.Count(); ++i)
        if (rvEntries[i].m_uId == a_uDeviceId)
            return rvEntries[i].m_pDevice;
    return nullptr;
}

bool oCScriptedPadDriver::Poll(oSInputPadState& a_rState)
{
    oSScriptedPadDevice* pDevice = oFindScriptedPadDevice(m_uDeviceId);
    // Failing here leaves the state untouched and the poll uncounted.
    if (pDevice == nullptr || !pDevice->m_bConnected)
        return false;
    ++pDevice->m_uPollCount;
    a_rState.SetSticks(pDevice->m_afLeftStick[0], pDevice->m_afLeftStick[1], pDevice->m_afRightStick[0],
                       pDevice->m_afRightStick[1]);
    // The assignment drops the buttons of the previous poll, so it must come before the hat call,
    // which replaces bits 12-15 of the new value.
    a_rState.m_uButtons = pDevice->m_uButtons & 0xFFFFu;
    a_rState.SetTriggers(pDevice->m_fLeftTrigger, pDevice->m_fRightTrigger);
    if (pDevice->m_uHat != oSScriptedPadDevice::NoHat)
        a_rState.SetDirectionalButtonsFromHat(pDevice->m_uHat);
    a_rState.SetStickDirectionButtons();
    // The levels go out as the state holds them; the pad set's vibration scale is not applied
    // here.
    pDevice->m_afMotors[0] = a_rState.GetMotor(0);
    pDevice->m_afMotors[1] = a_rState.GetMotor(1);
    return true;
}

bool oCScriptedPadDriver::FindPadDevice(const oCScriptedPadDriver* const* a_ppInUse, uint32_t a_uInUseCount)
{
    const oCTVector<oSScriptedPadEntry>& rvEntries = ScriptedPadTable().m_vEntries;
    for (uint32_t i = 0; i < rvEntries.Count(); ++i)
    {
        const oSScriptedPadEntry& rEntry = rvEntries[i];
        if (!rEntry.m_pDevice->m_bConnected)
            continue;
        bool bUsed = false;
        // Null drivers are skipped, so the list may have gaps.
        for (uint32_t j = 0; j < a_uInUseCount && !bUsed; ++j)
            bUsed = a_ppInUse[j] != nullptr && a_ppInUse[j]->m_uDeviceId == rEntry.m_uId;
        if (bUsed)
            continue;
        m_uDeviceId = rEntry.m_uId;
        // Vendor in the low half, product in the high half: 0x045E and 0x02D1 give 0x02D1045E.
        m_uIdentity = uint32_t(rEntry.m_pDevice->m_uVendorId) | (uint32_t(rEntry.m_pDevice->m_uProductId) << 16);
        // Null model texts become empty strings.
        m_sModelId.AssignCStr(rEntry.m_pDevice->m_pModelId ? rEntry.m_pDevice->m_pModelId : "");
        m_sModelLabel.AssignCStr(rEntry.m_pDevice->m_pModelLabel ? rEntry.m_pDevice->m_pModelLabel : "");
        return true;
    }
    return false;
}
