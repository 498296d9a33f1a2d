/*
 * Imitates COM initialisation with a counter per thread and lets a hook hold one initialisation
 * between start and stop.
 */
#include "Kernel/Threads/oComApartment.h"

#include "Kernel/Threads/oSInitHook.h"

#include <atomic>

namespace
{
thread_local uint32_t t_uComInitCount = 0;
std::atomic<bool> g_bComInitialised{false};

oSInitHook g_oComHook(&oComInitHook, oComInitHookPriority);
} // namespace

int32_t oCoInitialize()
{
    // The old count decides: the first call sees 0 and returns 0, the second sees 1 and returns 1.
    return t_uComInitCount++ == 0 ? oComResultOk : oComResultFalse;
}

void oCoUninitialize()
{
    if (t_uComInitCount > 0)
        --t_uComInitCount;
}

uint32_t oGetComInitCount()
{
    return t_uComInitCount;
}

void oComInitHook(bool a_bStart)
{
    if (a_bStart)
    {
        const int32_t iResult = oCoInitialize();
        // S_FALSE raised the count too, so stop must also balance it.
        if (iResult == oComResultOk || iResult == oComResultFalse)
            g_bComInitialised = true;
    }
    else if (g_bComInitialised)
    {
        oCoUninitialize();
        g_bComInitialised = false;
    }
}

bool oIsComInitialised()
{
    return g_bComInitialised;
}
