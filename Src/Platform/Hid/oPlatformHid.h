#pragma once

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
