#include "Common/Files/oFileSystem.h"

#include "Kernel/Time/oIClock.h"
#include "Platform/Files/oPlatformFile.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Folder trees deeper than this are not walked: a listing or a deletion driven
// by the file system must end.
constexpr int kMaxFolderDepth = 256;

oFnUserFolderHook g_fnUserFolderHook = nullptr;

// Normalised system path as a std::string for the platform layer.
std::string System(oSStringRef a_Path)
{
    oCString sPath;
    oToSystemPath(a_Path, sPath);
    return std::string(sPath.GetText(), sPath.Length());
}

void AssignView(oCString& a_sOut, std::string_view a_s)
{
    a_sOut.Reset();
    a_sOut.AppendRange(oSStringRef(a_s), 0, uint32_t(a_s.size()));
}

// One pass replacing each pair of a_c by one a_c.
void CollapsePairs(oCString& a_sPath, char a_c)
{
    const char aPair[3] = {a_c, a_c, 0};
    const char aSingle[2] = {a_c, 0};
    a_sPath.ReplaceAll(oSStringRef(aPair, 2, false, true), oSStringRef(aSingle, 1, false, true));
}

bool Status(oSStringRef a_Path, oSPlatformFileStatus& a_oStatus)
{
    std::string sPath = System(a_Path);
    return !sPath.empty() && oPlatformGetStatus(sPath.c_str(), a_oStatus);
}

bool AnyEntry(oSStringRef a_Prefix, int a_iKind) // 0 any, 1 files, 2 folders
{
    std::string sSearch = System(a_Prefix) + "*";
    std::vector<oSPlatformDirEntry> vEntries;
    oPlatformFindEntries(sSearch.c_str(), vEntries);
    for (const oSPlatformDirEntry& oEntry : vEntries)
        if (a_iKind == 0 || oEntry.m_bFolder == (a_iKind == 2))
            return true;
    return false;
}

void ListFolder(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bFolders,
                bool a_bWithPath)
{
    std::string sSearch = System(a_Folder) + (a_pPattern ? a_pPattern : "");
    std::vector<oSPlatformDirEntry> vEntries;
    if (!oPlatformFindEntries(sSearch.c_str(), vEntries))
        return;
    for (const oSPlatformDirEntry& oEntry : vEntries)
    {
        if (oEntry.m_bFolder != a_bFolders || oEntry.m_sName == "." || oEntry.m_sName == "..")
            continue;
        oSFileEntry* pEntry = a_vOut.Add(oSFileEntry());
        AssignView(pEntry->Name, oEntry.m_sName);
        if (a_bWithPath)
        {
            pEntry->Path.Assign(a_Folder);
            pEntry->Path.Append(pEntry->Name);
            if (oEntry.m_bFolder)
                pEntry->Path.AppendChar('\\');
        }
    }
}

void ListRecursive(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bWithPath,
                   int a_iDepth)
{
    ListFolder(a_Folder, a_vOut, a_pPattern, false, a_bWithPath);
    if (a_iDepth >= kMaxFolderDepth)
        return;
    oCTVector<oSFileEntry> vFolders;
    ListFolder(a_Folder, vFolders, "*", true, true);
    for (const oSFileEntry& oFolder : vFolders)
        ListRecursive(oFolder.Path, a_vOut, a_pPattern, a_bWithPath, a_iDepth + 1);
}

bool DeleteContents(oSStringRef a_Folder, int a_iDepth);

bool DeleteFolder(oSStringRef a_Folder, int a_iDepth)
{
    return DeleteContents(a_Folder, a_iDepth) && oRemoveFolder(a_Folder);
}

bool DeleteContents(oSStringRef a_Folder, int a_iDepth)
{
    if (a_iDepth >= kMaxFolderDepth)
        return false;
    oCTVector<oSFileEntry> vFolders;
    ListFolder(a_Folder, vFolders, "*", true, true);
    for (const oSFileEntry& oFolder : vFolders)
        if (!DeleteFolder(oFolder.Path, a_iDepth + 1))
            return false;
    oCTVector<oSFileEntry> vFiles;
    ListFolder(a_Folder, vFiles, "*", false, true);
    for (const oSFileEntry& oFile : vFiles)
        if (!oDeleteFile(oFile.Path, false))
            return false;
    return true;
}
} // namespace

// --- Paths -------------------------------------------------------------------

void oCollapseDotSegments(oCString& a_sPath, char a_cSeparator)
{
    std::string_view sPath = oSStringRef(a_sPath).AsStdView();
    std::vector<std::string_view> vOut;
    size_t uPos = 0;
    for (;;)
    {
        size_t uEnd = sPath.find(a_cSeparator, uPos);
        std::string_view sSegment = sPath.substr(uPos, uEnd == std::string_view::npos ? std::string_view::npos : uEnd - uPos);
        if (sSegment == "." && !vOut.empty())
        {
        }
        else if (sSegment == ".." && !vOut.empty() && vOut.back() != "." && vOut.back() != "..")
        {
            // At the root of an absolute path ".." stays at the root.
            if (!(vOut.size() == 1 && vOut.back().empty()))
                vOut.pop_back();
        }
        else
            vOut.push_back(sSegment);
        if (uEnd == std::string_view::npos)
            break;
        uPos = uEnd + 1;
    }
    std::string sJoined;
    for (size_t i = 0; i < vOut.size(); ++i)
    {
        if (i)
            sJoined += a_cSeparator;
        sJoined.append(vOut[i]);
    }
    if (sJoined != sPath)
        AssignView(a_sPath, sJoined);
}

namespace
{
bool IsPathSeparator(char a_c)
{
    return a_c == '\\' || a_c == '/';
}

// The system form: either character separates, a run of separators counts as
// one (the system's reading once backslashes are slashes), and dot segments
// are collapsed across both, each kept segment keeping the separator written
// before it.
void CollapseSystemPath(oCString& a_sPath)
{
    const std::string_view sPath = oSStringRef(a_sPath).AsStdView();
    struct oSSegment
    {
        char m_cBefore;
        std::string_view m_sText;
    };
    std::vector<oSSegment> vOut;
    size_t uPos = 0;
    char cBefore = 0;
    for (;;)
    {
        size_t uEnd = uPos;
        while (uEnd < sPath.size() && !IsPathSeparator(sPath[uEnd]))
            ++uEnd;
        const std::string_view sSegment = sPath.substr(uPos, uEnd - uPos);
        if (sSegment == "." && !vOut.empty())
        {
        }
        else if (sSegment == ".." && !vOut.empty() && vOut.back().m_sText != "." && vOut.back().m_sText != "..")
        {
            // At the root of an absolute path ".." stays at the root.
            if (!(vOut.size() == 1 && vOut.back().m_sText.empty()))
                vOut.pop_back();
        }
        else
            vOut.push_back({cBefore, sSegment});
        if (uEnd == sPath.size())
            break;
        cBefore = sPath[uEnd];
        while (uEnd < sPath.size() && IsPathSeparator(sPath[uEnd]))
            ++uEnd;
        uPos = uEnd;
    }
    std::string sJoined;
    for (size_t i = 0; i < vOut.size(); ++i)
    {
        if (i)
            sJoined += vOut[i].m_cBefore;
        sJoined.append(vOut[i].m_sText);
    }
    if (sJoined != sPath)
        AssignView(a_sPath, sJoined);
}
} // namespace

void oNormalizePath(oCString& a_sPath, bool a_bSlashesToo)
{
    if (a_bSlashesToo)
    {
        CollapseSystemPath(a_sPath);
        return;
    }
    CollapsePairs(a_sPath, '\\');
    oCollapseDotSegments(a_sPath, '\\');
}

bool oResolvePathUnderRoot(oSStringRef a_Root, oSStringRef a_Name, oCString& a_sOut, bool a_bMayBeMissing)
{
    const std::string_view sName = oSStringRef(a_Name).AsStdView();
    if (sName.empty() || IsPathSeparator(sName.front()) || sName.find(':') != std::string_view::npos
        || sName.find('\0') != std::string_view::npos)
        return false;
    std::string sRoot = System(a_Root);
    if (sRoot.empty())
        sRoot.push_back('.');
    std::string sJoined(oSStringRef(a_Root).AsStdView());
    if (!sJoined.empty() && !IsPathSeparator(sJoined.back()))
        sJoined += '/';
    sJoined.append(sName);
    auto Resolve = [a_bMayBeMissing](const std::string& a_sPath, std::string& a_sOut)
    { return a_bMayBeMissing ? oPlatformResolveMissingPath(a_sPath, a_sOut) : oPlatformResolvePath(a_sPath, a_sOut); };
    std::string sResolvedRoot, sResolved;
    if (!Resolve(sRoot, sResolvedRoot) || !Resolve(System(oSStringRef(sJoined)), sResolved))
        return false;
    if (sResolvedRoot.back() != '/')
        sResolvedRoot += '/';
    if (sResolved.size() <= sResolvedRoot.size() || sResolved.compare(0, sResolvedRoot.size(), sResolvedRoot) != 0)
        return false;
    AssignView(a_sOut, sResolved);
    return true;
}

void oToSystemPath(oSStringRef a_Path, oCString& a_sOut)
{
    std::string_view sPath = oSStringRef(a_Path).AsStdView();
    if (sPath.substr(0, 4) == "\\\\?\\")
        sPath.remove_prefix(4);
    AssignView(a_sOut, sPath);
    oNormalizePath(a_sOut, true);
}

void oMakeRelativePath(oCString& a_sOut, oSStringRef a_Base, oSStringRef a_Target)
{
    std::string_view sBase = oSStringRef(a_Base).AsStdView(), sTarget = oSStringRef(a_Target).AsStdView();
    if (sBase.empty() || sBase.back() != '\\' || sBase.find(':') == std::string_view::npos
        || sTarget.find(':') == std::string_view::npos || sTarget.empty() || sBase[0] != sTarget[0])
    {
        AssignView(a_sOut, sTarget);
        return;
    }
    if (sTarget.substr(0, sBase.size()) == sBase)
    {
        AssignView(a_sOut, sTarget.size() == sBase.size() ? std::string_view(".") : sTarget.substr(sBase.size()));
        return;
    }
    auto Split = [](std::string_view a_s)
    {
        std::vector<std::string_view> v;
        size_t uPos = 0;
        while (uPos < a_s.size())
        {
            size_t uEnd = a_s.find('\\', uPos);
            if (uEnd == std::string_view::npos)
                uEnd = a_s.size();
            if (uEnd > uPos)
                v.push_back(a_s.substr(uPos, uEnd - uPos));
            uPos = uEnd + 1;
        }
        return v;
    };
    std::vector<std::string_view> vBase = Split(sBase), vTarget = Split(sTarget);
    size_t uCommon = 0;
    while (uCommon < vBase.size() && uCommon < vTarget.size() && vBase[uCommon] == vTarget[uCommon])
        ++uCommon;
    std::string sOut;
    for (size_t i = uCommon; i < vBase.size(); ++i)
        sOut += "..\\";
    for (size_t i = uCommon; i < vTarget.size(); ++i)
    {
        sOut.append(vTarget[i]);
        if (i + 1 < vTarget.size() || sTarget.back() == '\\')
            sOut += '\\';
    }
    AssignView(a_sOut, sOut);
}

void oWildcardToRegex(oSStringRef a_Pattern, oCString& a_sOut)
{
    a_sOut.Assign(a_Pattern);
    a_sOut.ReplaceAll("*.", ".*\\.");
}

// --- Tests -------------------------------------------------------------------

bool oFileExists(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    return Status(a_Path, oStatus) && !oStatus.m_bFolder;
}

bool oFolderExists(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    return Status(a_Path, oStatus) && oStatus.m_bFolder;
}

const char* oNotAFileKind(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    if (!Status(a_Path, oStatus))
        return nullptr;
    return oStatus.m_bFolder ? "a folder" : oStatus.m_pSpecial;
}

oCString oUnusableFileState(oSStringRef a_Path)
{
    oCString sState;
    if (const char* pKind = oNotAFileKind(a_Path))
    {
        sState.AssignCStr("is ");
        sState.Append(oSStringRef(pKind));
    }
    else
        sState.AssignCStr(oFileExists(a_Path) ? "is damaged" : "does not exist");
    return sState;
}

bool oIsFileLocked(oSStringRef a_Path)
{
    const std::string sPath = System(a_Path);
    return !sPath.empty() && oPlatformIsFileLocked(sPath.c_str());
}

bool oPathExists(oSStringRef a_Path)
{
    return AnyEntry(a_Path, 0);
}

bool oFileEntryExists(oSStringRef a_Prefix)
{
    return AnyEntry(a_Prefix, 1);
}

bool oFolderEntryExists(oSStringRef a_Prefix)
{
    return AnyEntry(a_Prefix, 2);
}

bool oIsReadOnly(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    return !Status(a_Path, oStatus) || oStatus.m_bReadOnly;
}

// --- Attributes, sizes, times -----------------------------------------------------

bool oClearReadOnly(oSStringRef a_Path)
{
    std::string sPath = System(a_Path);
    return oPlatformSetReadOnly(sPath.c_str(), false);
}

bool oSetFileTime(oSStringRef a_Path, int32_t a_iSeconds)
{
    std::string sPath = System(a_Path);
    oSPlatformFileStatus oStatus;
    return oPlatformGetStatus(sPath.c_str(), oStatus) && oPlatformSetModifiedTime(sPath.c_str(), a_iSeconds);
}

bool oTouchFile(oSStringRef a_Path)
{
    return oSetFileTime(a_Path, int32_t(std::time(nullptr)));
}

bool oGetFileTime(oSStringRef a_Path, int32_t* a_piOut)
{
    oSPlatformFileStatus oStatus;
    if (!Status(a_Path, oStatus))
        return false;
    if (a_piOut)
        *a_piOut = int32_t(oStatus.m_iModified);
    return true;
}

int32_t oGetFileChangeTime(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    if (!Status(a_Path, oStatus))
        return 0;
    return int32_t(oStatus.m_iModified > oStatus.m_iChanged ? oStatus.m_iModified : oStatus.m_iChanged);
}

int32_t oGetNewestFileTime(const oCTVector<oCString>& a_vPaths)
{
    int32_t iNewest = 0;
    for (const oCString& sPath : a_vPaths)
    {
        int32_t iTime = oGetFileChangeTime(sPath);
        if (iTime > iNewest)
            iNewest = iTime;
    }
    return iNewest;
}

uint32_t oGetFileSizeByName(oSStringRef a_Path)
{
    oSPlatformFileStatus oStatus;
    return Status(a_Path, oStatus) ? uint32_t(oStatus.m_iSize) : 0;
}

bool oGetFileSizeWide(oSStringRef a_Path, int32_t* a_piOut)
{
    oSPlatformFileStatus oStatus;
    if (!Status(a_Path, oStatus))
        return false;
    if (a_piOut)
        *a_piOut = int32_t(uint32_t(uint64_t(oStatus.m_iSize)));
    return true;
}

// --- Copy, move, delete -----------------------------------------------------------

bool oCopyFile(bool a_bOverwrite, oSStringRef a_From, oSStringRef a_To)
{
    std::string sFrom = System(a_From), sTo = System(a_To);
    return oPlatformCopyFile(sFrom.c_str(), sTo.c_str(), a_bOverwrite);
}

bool oCopyFileStamped(oSStringRef a_From, oSStringRef a_To)
{
    std::string sFrom = System(a_From), sTo = System(a_To);
    oSPlatformFileStatus oStatus;
    if (oPlatformGetStatus(sTo.c_str(), oStatus) && !oStatus.m_bFolder && oStatus.m_bReadOnly &&
        !oPlatformSetReadOnly(sTo.c_str(), false))
        return false;
    return oPlatformCopyFile(sFrom.c_str(), sTo.c_str(), true) &&
           oPlatformSetModifiedTime(sTo.c_str(), static_cast<int64_t>(std::time(nullptr)));
}

bool oCopyFolder(oSStringRef a_From, oSStringRef a_To)
{
    std::string sFrom = System(a_From), sTo = System(a_To);
    return oPlatformCopyFolder(sFrom.c_str(), sTo.c_str());
}

bool oMoveFile(oSStringRef a_From, oSStringRef a_To)
{
    std::string sFrom = System(a_From), sTo = System(a_To);
    return oPlatformMoveFile(sFrom.c_str(), sTo.c_str());
}

bool oMoveFileNarrow(oSStringRef a_From, oSStringRef a_To)
{
    std::string sFrom(oSStringRef(a_From).AsStdView()), sTo(oSStringRef(a_To).AsStdView());
    return oPlatformMoveFile(sFrom.c_str(), sTo.c_str());
}

bool oDeleteFile(oSStringRef a_Path, bool a_bWait)
{
    std::string sPath = System(a_Path);
    if (!oPlatformDeleteFile(sPath.c_str()))
        return false;
    if (!a_bWait)
        return true;
    oIClock& oClock = oGetClock();
    const int64_t iStart = oClock.NowMicroseconds();
    while (oFileExists(a_Path))
    {
        if (oClock.NowMicroseconds() - iStart >= 500000)
            return false;
        oClock.SleepMicroseconds(0);
    }
    return true;
}

// --- Folders -------------------------------------------------------------------

bool oCreateFolder(oSStringRef a_Path, bool a_bForce)
{
    if (!a_bForce && oFolderExists(a_Path))
        return true;
    std::string sPath = System(a_Path);
    return oPlatformCreateFolder(sPath.c_str());
}

bool oCreateFolderRecursive(oSStringRef a_Path, bool a_bForce)
{
    std::string_view sPath = oSStringRef(a_Path).AsStdView();
    if (sPath.empty())
        return false;
    std::string sFolder(sPath.substr(0, sPath.size() - 1));
    size_t uSlash = sFolder.rfind('\\');
    if (uSlash == std::string::npos)
        return oCreateFolder(oSStringRef(sFolder), a_bForce);
    std::string sParent = sFolder.substr(0, uSlash + 1);
    if (!oFolderExists(oSStringRef(sParent)))
    {
        // Each level drops at least one character, so the recursion ends.
        if (!oCreateFolderRecursive(oSStringRef(sParent), true) && !oFolderExists(oSStringRef(sParent)))
            return false;
    }
    return oCreateFolder(oSStringRef(sFolder), a_bForce);
}

bool oCreateFolderEx(oSStringRef a_Path, bool a_bRecursive)
{
    oCString sPath(a_Path);
    oNormalizePath(sPath, true);
    return a_bRecursive ? oCreateFolderRecursive(sPath, false) : oCreateFolder(sPath, false);
}

bool oRemoveFolder(oSStringRef a_Path)
{
    std::string sPath = System(a_Path);
    return oPlatformRemoveFolder(sPath.c_str());
}

bool oDeleteFolderContents(oSStringRef a_Folder)
{
    return DeleteContents(a_Folder, 0);
}

bool oDeleteFolder(oSStringRef a_Folder)
{
    return DeleteFolder(a_Folder, 0);
}

// --- Listing -------------------------------------------------------------------

void oListFolderFiles(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bFolders,
                      bool a_bWithPath)
{
    ListFolder(a_Folder, a_vOut, a_pPattern, a_bFolders, a_bWithPath);
}

void oListFolderFilesRecursive(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern,
                               bool a_bWithPath)
{
    ListRecursive(a_Folder, a_vOut, a_pPattern, a_bWithPath, 0);
}

void oListFolders(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut)
{
    ListFolder(a_Folder, a_vOut, "*", true, true);
}

void oListFiles(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bWithPath)
{
    ListFolder(a_Folder, a_vOut, a_pPattern, false, a_bWithPath);
}

void oAppendIfFileExists(oCTVector<oCString>& a_vList, oSStringRef a_Path)
{
    if (oFileExists(a_Path))
        a_vList.Add(oCString(a_Path));
}

bool oAssignIfFileExists(oCString& a_sOut, oSStringRef a_Path)
{
    if (!oFileExists(a_Path))
        return false;
    a_sOut.Assign(a_Path);
    return true;
}

// --- Special folders -------------------------------------------------------------

bool oGetAppDataFolder(oCString& a_sOut)
{
    std::string sFolder;
    if (!oPlatformGetAppDataFolder(sFolder))
        return false;
    AssignView(a_sOut, sFolder);
    return true;
}

bool oGetAppDataFolderSlash(oCString& a_sOut)
{
    if (!oGetAppDataFolder(a_sOut))
        return false;
    a_sOut.AppendChar('\\');
    return true;
}

bool oGetUserFolder(oCString& a_sOut)
{
    if (g_fnUserFolderHook)
        return g_fnUserFolderHook(a_sOut);
    return oGetAppDataFolderSlash(a_sOut);
}

void oSetUserFolderHook(oFnUserFolderHook a_fnHook)
{
    g_fnUserFolderHook = a_fnHook;
}

oFnUserFolderHook oGetUserFolderHook()
{
    return g_fnUserFolderHook;
}

bool oLocalSaveFolderHook(oCString& a_sOut)
{
    std::string sFolder;
    if (!oPlatformGetExecutableFolder(sFolder))
        return false;
    AssignView(a_sOut, sFolder + "_Save\\");
    return true;
}
