/*
 * Takes the process from its entry to its exit code. oWinMainEntry picks the registered entry
 * object or a temporary one, and Run leads the application through arguments, Init, frames and
 * Exit. The code to return is kept in the shared run status, which Run clears first and reads
 * last.
 */
#include "Engine/Application/oIWinEntryPoint.h"

#include "Engine/Application/oIApplication.h"
#include "Engine/Application/oRunStatus.h"
#include "Platform/System/oPlatformSystem.h"

namespace
{
constinit oIWinEntryPoint* s_pCurrentEntryPoint = nullptr;
} // namespace

oIWinEntryPoint::oIWinEntryPoint(bool a_bRegister)
{
    if (a_bRegister)
        s_pCurrentEntryPoint = this;
}

oIWinEntryPoint::~oIWinEntryPoint()
{
    // An object whose registration was taken over by a later one must not clear the later one's.
    if (s_pCurrentEntryPoint == this)
        s_pCurrentEntryPoint = nullptr;
}

int32_t oIWinEntryPoint::Run(int a_iArgCount, const char* const* a_ppArgs)
{
    // Cleared before the arguments are handed over, so a code set while they are processed is
    // kept.
    oClearRunExitCode();
    oIApplication* pApplication = oGetApplication();
    if (!pApplication)
        return 0;
    pApplication->SetArguments(a_iArgCount, a_ppArgs);
    // A command line the program refuses ends the run before anything starts.
    if (!oCheckRunSwitches(pApplication->GetCommandLine()))
        return oGetRunExitCode();
    pApplication->Init();
    while (!pApplication->IsQuitRequested())
        pApplication->Frame();
    pApplication->Exit();
    return oGetRunExitCode();
}

oIWinEntryPoint* oGetWinEntryPoint()
{
    return s_pCurrentEntryPoint;
}

int32_t oWinMainEntry(int a_iArgCount, const char* const* a_ppArgs)
{
    oPlatformRaiseProcessPriority();
    if (oIWinEntryPoint* pEntryPoint = oGetWinEntryPoint())
        return pEntryPoint->Run(a_iArgCount, a_ppArgs);
    oIWinEntryPoint oTemporary(false);
    return oTemporary.Run(a_iArgCount, a_ppArgs);
}
