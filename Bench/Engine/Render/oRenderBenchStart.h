#pragma once

// What a render benchmark needs before it makes resources: the init hooks
// run (meta classes, registrations), this thread is the main thread, and the
// resource manager has started. Once per process.
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"

inline void oRenderBenchStart()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
}
