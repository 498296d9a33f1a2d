/*
 * Fills the debug-draw registry with the built-in switches at start and empties it at stop.
 */
#include "Engine/Editor/oDebugDrawBuiltInFlags.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Threads/oSInitHook.h"

void oRunDebugDrawFlagsHook(oCDebugDrawFlagsMgr& a_rManager, bool a_bStart)
{
    if (!a_bStart)
    {
        // Clears the whole registry, including switches registered elsewhere.
        a_rManager.Clear();
        return;
    }
    for (const oSBuiltInDebugDrawFlag& rFlag : oBuiltInDebugDrawFlags)
        a_rManager.RegisterFlag(rFlag.m_uId, rFlag.m_pName, rFlag.m_pIconPath);
}

namespace
{
// The process's registry (the singleton from its construction on).
oCDebugDrawFlagsMgr s_oDebugDrawFlags;

void oDebugDrawFlagsHook(bool a_bStart)
{
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        oRunDebugDrawFlagsHook(*pManager, a_bStart);
}

// Defined after the registry, so within this file it is constructed later and destroyed earlier.
oSInitHook s_oDebugDrawFlagsInitHook(&oDebugDrawFlagsHook, oDebugDrawFlagsHookPriority);
} // namespace
