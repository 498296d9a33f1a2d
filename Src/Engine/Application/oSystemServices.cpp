/*
 * Offers the engine its desktop and process services: starting programs, loading libraries, a
 * named lock and some process-wide settings. Work that needs the system goes to the oPlatform
 * functions. Several other functions answer a fixed value or merely store a flag for the matching
 * query to return. Programs are started from a list of separate arguments, which
 * oSplitShellParameters cuts out of the parameter text.
 */
#include "Engine/Application/oSystemServices.h"

#include "Platform/System/oPlatformSystem.h"

#include <string>
#include <vector>

namespace
{
constexpr uint32_t s_uAlreadyExistsError = 183;
constexpr uint32_t s_uAccessDeniedError = 5;

constinit bool s_bUnattended = false;
constinit bool s_bDisplayKeptAwake = false;
constinit uint32_t s_uNamedMutexLastError = 0;
constinit oFnFocusQuery s_pfnFocusQuery = nullptr;

} // namespace

// Splits at spaces and tabs outside double quotes and drops the quotes themselves: x"y z"w becomes
// the single argument xy zw. There is no escape for a quote, and an unclosed one runs to the end
// of the text. Null gives an empty list.
std::vector<std::string> oSplitShellParameters(const char* a_pParameters)
{
    std::vector<std::string> vOut;
    std::string sCurrent;
    bool bInQuotes = false;
    bool bHasToken = false;
    for (const char* p = a_pParameters ? a_pParameters : ""; *p; ++p)
    {
        if (*p == '"')
        {
            bInQuotes = !bInQuotes;
            // A quote alone starts an argument, so "" yields an empty one, while a run of blanks
            // yields none.
            bHasToken = true;
        }
        else if ((*p == ' ' || *p == '\t') && !bInQuotes)
        {
            if (bHasToken)
                vOut.push_back(sCurrent);
            sCurrent.clear();
            bHasToken = false;
        }
        else
        {
            sCurrent.push_back(*p);
            bHasToken = true;
        }
    }
    if (bHasToken)
        vOut.push_back(sCurrent);
    return vOut;
}

namespace
{
// The folder part of an engine or system path (up to its last separator,
// slashes for the system), empty when it has none.
std::string FolderOfPath(const std::string& a_sPath)
{
    const size_t uLast = a_sPath.find_last_of("\\/");
    if (uLast == std::string::npos)
        return std::string();
    // A separator at 0 is kept, so "/a.txt" gives "/" and not the empty result that stands for no
    // folder. "data\a.txt" gives "data".
    std::string sFolder = a_sPath.substr(0, uLast == 0 ? 1 : uLast);
    for (char& c : sFolder)
        if (c == '\\')
            c = '/';
    return sFolder;
}
} // namespace

bool oShellOpen(const char* a_pPath)
{
    if (!a_pPath || !*a_pPath)
        return false;
    return oPlatformSpawnDetached({"xdg-open", a_pPath}, nullptr);
}

bool oShellOpenWith(const char* a_pFile, const char* a_pParameters)
{
    if (!a_pFile || !*a_pFile)
        return false;
    std::vector<std::string> vArgs{a_pFile};
    for (std::string& rParameter : oSplitShellParameters(a_pParameters))
        vArgs.push_back(std::move(rParameter));
    // The file's own folder goes along with the launch, or null when the name has none.
    const std::string sFolder = FolderOfPath(a_pFile);
    return oPlatformSpawnDetached(vArgs, sFolder.empty() ? nullptr : sFolder.c_str());
}

bool oShowInExplorer(const char* a_pPath)
{
    if (!a_pPath || !*a_pPath)
        return false;
    const std::string sFolder = FolderOfPath(a_pPath);
    // Opens the folder that holds the path, not the path itself; a bare name leads to the current
    // folder.
    return oShellOpen(sFolder.empty() ? "." : sFolder.c_str());
}

void oAddToRecentDocuments(const char*)
{
}

bool oLoadLibrary(const char* a_pName, void** a_ppHandle)
{
    void* pHandle = oPlatformLoadLibrary(a_pName);
    // Written on failure too, so the caller's handle becomes null and does not keep an old value.
    if (a_ppHandle)
        *a_ppHandle = pHandle;
    return pHandle != nullptr;
}

void oFreeLibrary(void* a_pHandle)
{
    oPlatformFreeLibrary(a_pHandle);
}

bool oIsLibraryLoadable(const char* a_pName)
{
    return oPlatformLoadLibrary(a_pName) != nullptr;
}

bool oSetDllDirectory(const char*)
{
    return false;
}

bool oSetProcessDpiAware()
{
    return false;
}

void oKeepDisplayAwake()
{
    s_bDisplayKeptAwake = true;
}

void oAllowDisplaySleep()
{
    s_bDisplayKeptAwake = false;
}

bool oIsDisplayKeptAwake()
{
    return s_bDisplayKeptAwake;
}

bool oIsScreenSaverActive()
{
    return false;
}

bool oCreateNamedMutex(const char* a_pName)
{
    const int iResult = oPlatformCreateNamedLock(a_pName);
    // A result of 0 is recorded as 183, a negative one as 5, and 1, the success, as 0. Each call
    // overwrites the value, so read oGetNamedMutexLastError before the next one.
    s_uNamedMutexLastError = iResult == 0 ? s_uAlreadyExistsError : iResult < 0 ? s_uAccessDeniedError : 0;
    return iResult == 1;
}

uint32_t oGetNamedMutexLastError()
{
    return s_uNamedMutexLastError;
}

void oExitProcess()
{
    oPlatformExitProcess(oExitProcessCode);
}

void* oFindMainWindow()
{
    return nullptr;
}

void oSetUnattended(bool a_bUnattended)
{
    s_bUnattended = a_bUnattended;
}

bool oIsUnattended()
{
    return s_bUnattended;
}

bool oIsWow64()
{
    return false;
}

bool oIsWindowsXpOr2000()
{
    return false;
}

oSWindowsVersion oGetWindowsVersion()
{
    return {6, 2};
}

void oSetFocusQuery(oFnFocusQuery a_pfnQuery)
{
    s_pfnFocusQuery = a_pfnQuery;
}

oFnFocusQuery oGetFocusQuery()
{
    return s_pfnFocusQuery;
}

bool oHasApplicationFocus()
{
    // Without an installed query the program counts as having the focus; the null test also keeps
    // the pointer from being called.
    return !s_pfnFocusQuery || s_pfnFocusQuery();
}
