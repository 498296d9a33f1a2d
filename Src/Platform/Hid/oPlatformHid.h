#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstddef>
#include <cstdint>

// The HID library (hidapi) as the engine starts and stops it. Both calls go
// through a backend that tests may replace; the default one is hidapi's
// hid_init and hid_exit.

// Initialises the HID library: 0 on success, another value on failure (the
// library has then undone its own initialisation).
int oPlatformHidInit();
// Shuts the library down; 0 on success.
int oPlatformHidExit();

struct oSPlatformHidBackend
{
    int (*m_pfnInit)();
    int (*m_pfnExit)();
};
// Replaces the backend (null: hidapi's); returns the previous one.
const oSPlatformHidBackend* oSetPlatformHidBackend(const oSPlatformHidBackend* a_pBackend);

// The start-up hook (priority 3000). Start: unless the command line holds
// "-disablehid", initialises the library and keeps the result. Stop: shuts
// the library down only when the kept result is 0 (success); the kept
// result then goes back to 1, the value before any start.
void oHidHook(bool a_bStart);
// The result the hook kept: 1 before a start, else what the start got.
int oGetHidHookResult();

// HID devices: enumeration by vendor and product, opening by path, reads
// that never wait, and closing. The calls go through a device backend that
// tests replace with scripted devices; the default one is hidapi's.
struct oSPlatformHidDeviceInfo
{
    oCString m_sPath;
    uint16_t m_uVendorId = 0;
    uint16_t m_uProductId = 0;
    oCWString m_sProduct; // empty when the device gives none
};
struct oSPlatformHidDeviceBackend
{
    // Appends the devices of the vendor and product (0 matches any).
    void (*m_pfnEnumerate)(uint16_t a_uVendorId, uint16_t a_uProductId, oCTVector<oSPlatformHidDeviceInfo>& a_rvOut);
    // Null when the device cannot be opened.
    void* (*m_pfnOpenPath)(const char* a_pPath);
    // The report's length, 0 when none is waiting, negative when the device
    // is gone.
    int (*m_pfnRead)(void* a_pDevice, uint8_t* a_pBuffer, size_t a_uSize);
    void (*m_pfnClose)(void* a_pDevice);
};
// Replaces the device backend (null: hidapi's); returns the previous one.
const oSPlatformHidDeviceBackend* oSetPlatformHidDeviceBackend(const oSPlatformHidDeviceBackend* a_pBackend);

void oPlatformHidEnumerate(uint16_t a_uVendorId, uint16_t a_uProductId, oCTVector<oSPlatformHidDeviceInfo>& a_rvOut);
void* oPlatformHidOpenPath(const char* a_pPath);
int oPlatformHidRead(void* a_pDevice, uint8_t* a_pBuffer, size_t a_uSize);
void oPlatformHidClose(void* a_pDevice);
