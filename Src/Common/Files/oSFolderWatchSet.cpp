/*
 * Reports changes in a set of folder trees when polled. Each watch owns a platform handle that
 * exists only while watching works, and the set owns the watches. The set's Poll gathers the
 * answers of all watches and, with Debounce, holds the report back through Deadline.
 */
#include "Common/Files/oSFolderWatchSet.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Time/oIClock.h"
#include "Kernel/Text/oWideChar.h"
#include "Platform/Files/oCPlatformFolderWatch.h"

namespace
{
constexpr int64_t kDebounceMicroseconds = 250000;

bool SamePathNoCase(oSStringRef a_A, oSStringRef a_B)
{
    return a_A.EqualsNoCase(a_B);
}
} // namespace

bool oSFolderWatch::Start()
{
    // Frees an earlier handle first, so a second Start does not leak it.
    Stop();
    Active = 1;
    oCString sPath;
    oToSystemPath(Path, sPath);
    oCPlatformFolderWatch* pWatch = new oCPlatformFolderWatch;
    if (!pWatch->Start(sPath.GetText()))
    {
        delete pWatch;
        return false;
    }
    // Set only on success: a null Handle is what makes Poll answer false for a folder that cannot
    // be watched.
    Handle = pWatch;
    return true;
}

void oSFolderWatch::Stop()
{
    delete Handle;
    Handle = nullptr;
}

bool oSFolderWatch::Poll()
{
    return Handle && Handle->Poll();
}

oSFolderWatch* oSFolderWatchSet::Add(oSStringRef a_Path)
{
    for (oSFolderWatch* pWatch : Watches)
        if (SamePathNoCase(pWatch->Path, a_Path))
            return pWatch;
    oSFolderWatch* pWatch = new oSFolderWatch;
    pWatch->Path.Assign(a_Path);
    pWatch->Start();
    Watches.Add(pWatch);
    return pWatch;
}

void oSFolderWatchSet::Remove(oSStringRef a_Path)
{
    for (uint32_t i = 0; i < Watches.Count(); ++i)
    {
        if (SamePathNoCase(Watches[i]->Path, a_Path))
        {
            delete Watches[i];
            // Add never stores a path twice, so the first match is the only one.
            Watches.RemoveAt(i);
            return;
        }
    }
}

bool oSFolderWatchSet::Poll()
{
    bool bChanged = false;
    // Poll stands left of the || because short-circuiting would otherwise skip the watches after
    // the first change.
    for (oSFolderWatch* pWatch : Watches)
        bChanged = pWatch->Poll() || bChanged; // every watch is drained and re-armed
    if (!Debounce)
        return bChanged;
    const int64_t iNow = oGetClock().NowMicroseconds();
    if (Deadline != 0 && iNow >= Deadline)
    {
        Deadline = 0;
        return true;
    }
    // Each new change pushes the deadline back: changes seen at 1,000,000 and 1,100,000 move it
    // from 1,250,000 to 1,350,000.
    if (bChanged)
        Deadline = iNow + kDebounceMicroseconds;
    return false;
}

void oSFolderWatchSet::Clear()
{
    for (oSFolderWatch* pWatch : Watches)
        delete pWatch;
    Watches.Clear();
    Deadline = 0;
}
