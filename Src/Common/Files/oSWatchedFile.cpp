/*
 * Polls one global file record for changes of its file time, keeping the last look and last time
 * seen between calls.
 */
#include "Common/Files/oSWatchedFile.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Time/oIClock.h"

oSWatchedFile& oGetWatchedFile()
{
    static oSWatchedFile s_oFile;
    return s_oFile;
}

void oWatchedFileInit()
{
    oSWatchedFile& oFile = oGetWatchedFile();
    oFile.Path.Reset();
    oFile.CheckInterval = 1;
    oFile.LastCheck = 0;
    oFile.LastTime = 0;
}

void oWatchedFileSet(oSStringRef a_Path)
{
    oSWatchedFile& oFile = oGetWatchedFile();
    oFile.Path.Assign(a_Path);
    oFile.LastCheck = 0;
    oFile.LastTime = 0;
}

void oWatchedFileClear()
{
    oSWatchedFile& oFile = oGetWatchedFile();
    oFile.Path.Reset();
    oFile.LastCheck = 0;
    oFile.LastTime = 0;
}

bool oWatchedFileChanged()
{
    oSWatchedFile& oFile = oGetWatchedFile();
    const int32_t iNow = int32_t(oGetClock().NowMicroseconds() / 1000000);
    // With an interval of 1, a look at second 10 allows the next at second 12, not 11.
    if (iNow - oFile.LastCheck <= oFile.CheckInterval)
        return false;
    oFile.LastCheck = iNow;
    const int32_t iTime = oGetFileChangeTime(oFile.Path);
    // Setting a path clears LastTime, so the first look at an existing file reports a change.
    if (iTime == oFile.LastTime)
        return false;
    oFile.LastTime = iTime;
    return iTime != 0;
}
