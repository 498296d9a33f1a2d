/*
 * Hands a child's process id to a detached thread that blocks in waitpid until the child ends, so
 * the caller does not wait for it.
 */
#include "Kernel/Threads/oChildReaper.h"

#include "Kernel/Threads/oThread.h"

#include <cerrno>

#include <sys/types.h>
#include <sys/wait.h>

namespace
{
void ChildReaperEntry(uintptr_t a_uProcessId)
{
    const pid_t iChild = static_cast<pid_t>(a_uProcessId);
    int iStatus = 0;
    // A signal can interrupt the wait with EINTR, so it is repeated; another error ends the
    // thread.
    while (::waitpid(iChild, &iStatus, 0) < 0 && errno == EINTR)
    {
    }
}
} // namespace

bool oStartChildReaper(int32_t a_iProcessId)
{
    if (a_iProcessId <= 0)
        return false;
    oSThreadSettings oSettings;
    oSettings.m_pName = "Child reaper";
    oSettings.m_pfnEntry = &ChildReaperEntry;
    oSettings.m_uUserData = static_cast<uintptr_t>(a_iProcessId);
    const oHThread hThread = oStartThread(oSettings);
    if (!hThread)
        return false;
    oDetachThread(hThread);
    return true;
}
