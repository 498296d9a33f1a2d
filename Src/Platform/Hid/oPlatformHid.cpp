#include "Platform/Hid/oPlatformHid.h"

#include "Common/Kernel/Process/oSCommandLine.h"
#include "Common/Kernel/Threads/oSInitHook.h"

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
const oSPlatformHidBackend* s_pHidBackend = &s_oHidLibraryBackend;
// 1 before any start: nothing to shut down.
int s_iHidHookResult = 1;

oSInitHook s_oHidInitHook(&oHidHook, 3000);
} // namespace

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
        if (!oHasCommandLineArg("-disablehid"))
            s_iHidHookResult = oPlatformHidInit();
        return;
    }
    // A failed start left the library uninitialised: nothing to stop.
    if (s_iHidHookResult == 0)
    {
        oPlatformHidExit();
        s_iHidHookResult = 1;
    }
}

int oGetHidHookResult()
{
    return s_iHidHookResult;
}
