/*
 * Routes HID start-up, shutdown and device access through two replaceable function tables, both
 * preset to hidapi. The start-up hook goes through the library table and remembers the result,
 * which later decides whether there is anything to shut down. Device calls go through the other
 * table and do not check that the library was started. Device handles are opaque pointers that
 * only the table that opened them can interpret.
 */
#include "Platform/Hid/oPlatformHid.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"

#include <hidapi.h>

namespace
{
int oHidLibraryInit()
{
    return hid_init();
}

int oHidLibraryExit()
{
    return hid_exit();
}

const oSPlatformHidBackend s_oHidLibraryBackend = {&oHidLibraryInit, &oHidLibraryExit};
// These statics have constant initialisers, so they are set before the hook object below is
// constructed.
const oSPlatformHidBackend* s_pHidBackend = &s_oHidLibraryBackend;
// 1 before any start: nothing to shut down.
int s_iHidHookResult = 1;

oSInitHook s_oHidInitHook(&oHidHook, 3000);

void HidLibraryEnumerate(uint16_t a_uVendorId, uint16_t a_uProductId, oCTVector<oSPlatformHidDeviceInfo>& a_rvOut)
{
    // The list is null when nothing is found or the enumeration fails; the loop then adds nothing,
    // so callers cannot tell the two apart.
    hid_device_info* pList = hid_enumerate(a_uVendorId, a_uProductId);
    for (const hid_device_info* pInfo = pList; pInfo != nullptr; pInfo = pInfo->next)
    {
        oSPlatformHidDeviceInfo oInfo;
        oInfo.m_sPath.AssignCStr(pInfo->path ? pInfo->path : "");
        oInfo.m_uVendorId = pInfo->vendor_id;
        oInfo.m_uProductId = pInfo->product_id;
        // wchar_t is 32-bit here: characters beyond 16 bits are dropped.
        if (pInfo->product_string != nullptr)
            for (const wchar_t* p = pInfo->product_string; *p != 0; ++p)
                if (uint32_t(*p) <= 0xFFFFu)
                    oInfo.m_sProduct.AppendChar(char16_t(*p));
        a_rvOut.Add(oInfo);
    }
    // The nodes and their strings belong to hidapi and are gone after this call.
    hid_free_enumeration(pList);
}

void* HidLibraryOpenPath(const char* a_pPath)
{
    return hid_open_path(a_pPath);
}

int HidLibraryRead(void* a_pDevice, uint8_t* a_pBuffer, size_t a_uSize)
{
    // A timeout of 0 makes the read return at once, with 0 when no report is waiting.
    return hid_read_timeout(static_cast<hid_device*>(a_pDevice), a_pBuffer, a_uSize, 0);
}

void HidLibraryClose(void* a_pDevice)
{
    hid_close(static_cast<hid_device*>(a_pDevice));
}

const oSPlatformHidDeviceBackend s_oHidLibraryDevices = {&HidLibraryEnumerate, &HidLibraryOpenPath,
                                                         &HidLibraryRead, &HidLibraryClose};
const oSPlatformHidDeviceBackend* s_pHidDevices = &s_oHidLibraryDevices;
} // namespace

const oSPlatformHidDeviceBackend* oSetPlatformHidDeviceBackend(const oSPlatformHidDeviceBackend* a_pBackend)
{
    const oSPlatformHidDeviceBackend* pPrevious = s_pHidDevices;
    // Handles already open are not carried over: later reads and closes go to the new table, so
    // swap only while no device is open.
    s_pHidDevices = a_pBackend ? a_pBackend : &s_oHidLibraryDevices;
    return pPrevious;
}

void oPlatformHidEnumerate(uint16_t a_uVendorId, uint16_t a_uProductId, oCTVector<oSPlatformHidDeviceInfo>& a_rvOut)
{
    s_pHidDevices->m_pfnEnumerate(a_uVendorId, a_uProductId, a_rvOut);
}

void* oPlatformHidOpenPath(const char* a_pPath)
{
    return a_pPath ? s_pHidDevices->m_pfnOpenPath(a_pPath) : nullptr;
}

int oPlatformHidRead(void* a_pDevice, uint8_t* a_pBuffer, size_t a_uSize)
{
    // A null handle gives the same negative result as a lost device, so callers need one check
    // only.
    return a_pDevice ? s_pHidDevices->m_pfnRead(a_pDevice, a_pBuffer, a_uSize) : -1;
}

void oPlatformHidClose(void* a_pDevice)
{
    if (a_pDevice)
        s_pHidDevices->m_pfnClose(a_pDevice);
}

int oPlatformHidInit()
{
    return s_pHidBackend->m_pfnInit();
}

int oPlatformHidExit()
{
    return s_pHidBackend->m_pfnExit();
}

const oSPlatformHidBackend* oSetPlatformHidBackend(const oSPlatformHidBackend* a_pBackend)
{
    const oSPlatformHidBackend* pPrevious = s_pHidBackend;
    s_pHidBackend = a_pBackend ? a_pBackend : &s_oHidLibraryBackend;
    return pPrevious;
}

void oHidHook(bool a_bStart)
{
    if (a_bStart)
    {
        // With the switch present the result stays as it was, 1 on a first start, and the stop
        // below then skips the exit call.
        if (!oHasCommandLineArg("-disablehid"))
            s_iHidHookResult = oPlatformHidInit();
        return;
    }
    // A failed start left the library uninitialised: nothing to stop.
    if (s_iHidHookResult == 0)
    {
        oPlatformHidExit();
        // Going back to 1 makes a second stop without a new start do nothing.
        s_iHidHookResult = 1;
    }
}

int oGetHidHookResult()
{
    return s_iHidHookResult;
}
