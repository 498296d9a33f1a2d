/*
 * Development helpers that choose an export path, run or open programs, show a text on the desktop
 * and write time-stamped dumps. oAskExportFileName calls the installed dialog and passes its
 * answer to oFinishExportFileName, which uses oSplitFileFilters to read the patterns. oRunProgram
 * either opens its target or runs it with captured streams, depending on Capture.
 * oWriteTimestampedText is oWriteTimestampedFile with a printing callback. The only lasting state
 * is the dialog function, which has to be installed before an export name can be obtained.
 */
#include "Engine/Application/oDeveloperFileTools.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oMarkedBlock.h"
#include "Common/Files/oWholeFile.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSystemServices.h"
#include "Platform/Process/oPlatformProcess.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
constinit oFnSaveFileDialog s_pfnSaveFileDialog = nullptr;

constexpr const char* s_pExportTitle = "Export to file";
constexpr const char* s_pExportFilters = "All Files/*.*";
constexpr std::uint32_t s_uExportNameMax = 259;
// What a captured program may write before the rest is dropped.
constexpr std::size_t s_uRunCaptureMaxBytes = 16u << 20;

// The view borrows the string's buffer, so it is valid only while that string lives unchanged.
std::string_view DevToolsView(const oCString& a_s)
{
    return std::string_view(a_s.c_str(), a_s.Length());
}

// Folds ASCII letters only and ignores the locale; other bytes are compared as they are.
char DevToolsLower(char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') ? static_cast<char>(a_c - 'A' + 'a') : a_c;
}

bool DevToolsEqualNoCase(std::string_view a_sA, std::string_view a_sB)
{
    if (a_sA.size() != a_sB.size())
        return false;
    for (std::size_t i = 0; i < a_sA.size(); ++i)
        if (DevToolsLower(a_sA[i]) != DevToolsLower(a_sB[i]))
            return false;
    return true;
}

// The folder of a path in system form ("." when it names none).
std::string DevToolsSystemFolderOf(const char* a_pPath)
{
    oCString sSystem;
    oToSystemPath(oSStringRef(a_pPath), sSystem);
    std::string sPath(DevToolsView(sSystem));
    const std::size_t uLast = sPath.find_last_of('/');
    if (uLast == std::string::npos)
        return ".";
    // "/usr/bin/tool" gives "/usr/bin". For "/tool" the slash is at 0 and the substring would be
    // empty, hence the explicit root.
    return uLast == 0 ? "/" : sPath.substr(0, uLast);
}

bool DevToolsIsExecutableFile(const char* a_pPath)
{
    oCString sSystem;
    oToSystemPath(oSStringRef(a_pPath), sSystem);
    std::error_code oError;
    // The regular-file test is needed because access with X_OK also succeeds on a folder that may
    // be searched. The error code overload reports a missing path as false instead of throwing.
    return std::filesystem::is_regular_file(std::string(DevToolsView(sSystem)), oError) &&
           ::access(sSystem.c_str(), X_OK) == 0;
}

bool DevToolsPrintText(void* a_pUserData, oIWriteTextStream& a_rStream)
{
    const oSStringRef& rText = *static_cast<const oSStringRef*>(a_pUserData);
    if (rText.Length() == 0)
        return true;
    // The explicit length is needed because a string view need not end with a zero byte. Passing
    // the text as an argument keeps its percent signs from being read as format directives.
    return a_rStream.Printf("%.*s", static_cast<int>(rText.Length()), rText.AsStdView().data());
}
} // namespace

void oSetSaveFileDialog(oFnSaveFileDialog a_pfnDialog)
{
    s_pfnSaveFileDialog = a_pfnDialog;
}

void oFinishExportFileName(oCString& a_rsPath, const char* a_pFilters)
{
    for (std::uint32_t i = 0; i < a_rsPath.Length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(a_rsPath.c_str()[i]);
        // Read as unsigned, bytes of 128 and above exceed 126, so names with UTF-8 encoded accents
        // are refused too. Slashes, backslashes and colons pass, since this is a whole path.
        if (c < 32 || c > 126 || std::strchr("\"%*<>?|", c))
        {
            a_rsPath = oCString();
            return;
        }
    }
    oNormalizePath(a_rsPath, true);

    // The extension takes the spelling of the first "*.ext" pattern it equals.
    const std::string sPath(DevToolsView(a_rsPath));
    const std::size_t uDot = sPath.find_last_of('.');
    if (uDot == std::string::npos || !a_pFilters)
        return;
    const std::string_view sExtension = std::string_view(sPath).substr(uDot + 1);
    oCTVector<oSFileFilter> vFilters;
    oSplitFileFilters(a_pFilters, vFilters);
    for (const oSFileFilter& rFilter : vFilters)
        for (const oCString& rsPattern : rFilter.m_vsPatterns)
        {
            const std::string_view sPattern = DevToolsView(rsPattern);
            // With "*.txt" in the list, "report.TXT" becomes "report.txt". The size test skips a
            // bare "*.", and "*.*" is skipped because it names no extension to copy.
            if (sPattern.size() > 2 && sPattern.substr(0, 2) == "*." && sPattern != "*.*" &&
                DevToolsEqualNoCase(sPattern.substr(2), sExtension))
            {
                a_rsPath = oCString(oSStringRef(sPath.substr(0, uDot + 1) + std::string(sPattern.substr(2))));
                return;
            }
        }
}

void oSplitFileFilters(const char* a_pFilters, oCTVector<oSFileFilter>& a_rvOut)
{
    a_rvOut.Clear();
    const std::string_view sFilters(a_pFilters ? a_pFilters : "");
    std::string_view sName;
    bool bPattern = false;
    for (std::size_t uFrom = 0; uFrom < sFilters.size(); bPattern = !bPattern)
    {
        std::size_t uNext = sFilters.find('/', uFrom);
        if (uNext == std::string_view::npos)
            uNext = sFilters.size();
        const std::string_view sEntry = sFilters.substr(uFrom, uNext - uFrom);
        uFrom = uNext + 1;
        if (!bPattern)
        {
            sName = sEntry;
            continue;
        }
        oSFileFilter oFilter;
        oFilter.m_sName = oCString(oSStringRef(sName));
        for (std::size_t uAt = 0; uAt <= sEntry.size();)
        {
            std::size_t uEnd = sEntry.find(';', uAt);
            if (uEnd == std::string_view::npos)
                uEnd = sEntry.size();
            // Drops empty pieces: "*.a;;*.b" yields two patterns. An entirely empty pattern entry
            // still produces a filter, with no patterns.
            if (uEnd > uAt)
                oFilter.m_vsPatterns.Add(oCString(oSStringRef(sEntry.substr(uAt, uEnd - uAt))));
            uAt = uEnd + 1;
        }
        a_rvOut.Add(oFilter);
    }
}

void oAskExportFileName(oCString& a_rsOut, const char* a_pInitialName)
{
    // Cleared first so that each early return leaves an empty path. a_pInitialName must therefore
    // not point into a_rsOut.
    a_rsOut = oCString();
    std::string sInitial(a_pInitialName ? a_pInitialName : "");
    if (sInitial.size() > s_uExportNameMax)
        sInitial.resize(s_uExportNameMax);
    if (!s_pfnSaveFileDialog)
        return;
    const bool bCursorShown = oIsCursorShown();
    oShowCursor(true);
    // The request points into sInitial, so the dialog may use the name only during the call.
    const oSSaveFileDialogRequest oRequest = {s_pExportTitle, s_pExportFilters, sInitial.c_str()};
    oCString sChosen;
    const bool bChosen = s_pfnSaveFileDialog(oRequest, sChosen);
    // Restored before the answer is examined, so a cancelled dialog also gives the cursor its
    // visibility back.
    oShowCursor(bCursorShown);
    if (!bChosen)
        return;
    oFinishExportFileName(sChosen, s_pExportFilters);
    a_rsOut = sChosen;
}

bool oRunProgram(const char* a_pParameters, const char* a_pProgram, oSRunOptions& a_rOptions)
{
    if (!a_pProgram || !*a_pProgram)
        return false;
    // Opening does not wait, so Output, Errors and ExitCode are left untouched on this path.
    if (a_rOptions.Capture == 0)
    {
        if (DevToolsIsExecutableFile(a_pProgram))
            return oShellOpenWith(a_pProgram, a_pParameters);
        return oShellOpen(a_pProgram);
    }

    oCString sSystem;
    oToSystemPath(oSStringRef(a_pProgram), sSystem);
    oSPlatformSpawn oSpawn;
    // The program's own path goes first, as argument vectors expect, and the split parameters
    // follow it.
    oSpawn.m_vArguments.emplace_back(DevToolsView(sSystem));
    for (std::string& rArgument : oSplitShellParameters(a_pParameters))
        oSpawn.m_vArguments.push_back(std::move(rArgument));
    oSpawn.m_sWorkingFolder = DevToolsSystemFolderOf(a_pProgram);
    // The input text through an anonymous in-memory file, read from its start.
    int iInput = -1;
    if (a_rOptions.Input && *a_rOptions.Input)
    {
        iInput = ::memfd_create("korvel-run-input", MFD_CLOEXEC);
        const std::size_t uSize = std::strlen(a_rOptions.Input);
        // A short write counts as failure. The seek is needed because writing leaves the offset at
        // the end, where a reader sharing the descriptor would find no input.
        if (iInput < 0 || ::write(iInput, a_rOptions.Input, uSize) != static_cast<ssize_t>(uSize) ||
            ::lseek(iInput, 0, SEEK_SET) != 0)
        {
            if (iInput >= 0)
                ::close(iInput);
            return false;
        }
    }
    oSpawn.m_aiStandardFds[0] = iInput >= 0 ? iInput : oPlatformNullStream;
    oSPlatformCapture oCapture;
    const bool bRan = oPlatformRunAndCapture(oSpawn, 0, s_uRunCaptureMaxBytes, oCapture);
    if (iInput >= 0)
        ::close(iInput);
    // Handed over before bRan is tested, so the caller gets whatever the capture holds even when
    // the run failed. ExitCode and Capture keep their values in that case.
    if (a_rOptions.Output)
        *a_rOptions.Output = oCString(oSStringRef(oCapture.m_sOutput));
    if (a_rOptions.Errors)
        *a_rOptions.Errors = oCString(oSStringRef(oCapture.m_sError));
    if (!bRan)
        return false;
    if (a_rOptions.ExitCode)
        *a_rOptions.ExitCode = oCapture.m_iExitCode;
    // Capture changes from request to result. After a run that ended with 0 it is 0, so using the
    // same options again opens the program instead of capturing unless the caller sets it anew.
    a_rOptions.Capture = oCapture.m_iExitCode;
    return oCapture.m_iExitCode == 0;
}

bool oShowText(oSStringRef a_Text)
{
    std::error_code oError;
    std::string sTemplate = (std::filesystem::temp_directory_path(oError) / "korvel-text-XXXXXX.txt").string();
    if (oError)
        return false;
    // mkstemps replaces the six X in place, so sTemplate then holds the real name. The 4 is the
    // length of ".txt" and must change together with that ending.
    const int iFile = ::mkstemps(sTemplate.data(), 4);
    if (iFile < 0)
        return false;
    ::close(iFile);
    // The file already exists and is empty, so a false result is accepted for an empty text.
    // Nothing here deletes the file, because the viewer reads it by name.
    if (!oWriteFileText(sTemplate.c_str(), a_Text) && a_Text.Length() != 0)
        return false;
    return oShellOpen(sTemplate.c_str());
}

bool oGetIdeHelperHeaderPath(oCString& a_rsOut)
{
    oCString sFolder;
    if (!oGetAppDataFolderSlash(sFolder))
        return false;
    // The appended part starts without a separator, so the folder has to end with one. a_rsOut is
    // written only on success.
    sFolder.Append(oSStringRef("VisualAssist\\Misc\\StdAfx.h"));
    a_rsOut = sFolder;
    return true;
}

bool oUpdateIdeHelperHeader(oSStringRef a_Tag, oSStringRef a_Content)
{
    oCString sPath;
    if (!oGetIdeHelperHeaderPath(sPath) || !oFileExists(oSStringRef(DevToolsView(sPath))))
        return false;
    oCString sTag(oSStringRef("// "));
    sTag.Append(a_Tag);
    return oReplaceTaggedBlock(sPath.c_str(), oSStringRef(DevToolsView(sTag)), a_Content, oSStringRef(""), true);
}

bool oWriteTimestampedFile(oSTextDumpRequest& a_rRequest, bool a_bOpenAfter, const char* a_pExtension,
                           const char* a_pFolder, const char* a_pName, oCString* a_psPath)
{
    if (!a_rRequest.Callback || !a_rRequest.UserData)
        return true;
    oCString sPath(oSStringRef(a_pFolder ? a_pFolder : ""));
    sPath.Append(oSStringRef(a_pName ? a_pName : ""));
    sPath.AppendChar('_');
    // Folder "Logs/", name "dump" and extension ".txt" at second 1000 give "Logs/dump_1000.txt".
    // Calls with the same parts within one second produce the same path.
    sPath.Append(oSStringRef(std::to_string(static_cast<long long>(std::time(nullptr)))));
    sPath.Append(oSStringRef(a_pExtension ? a_pExtension : ""));
    // Stored before the file is created, so the caller learns the path even when creation fails.
    if (a_psPath)
        *a_psPath = sPath;

    // The folder of the file, one level made when missing.
    const std::string sEngine(DevToolsView(sPath));
    // Taken from the finished path rather than a_pFolder, because the name may itself contain a
    // separator. A separator at 0 means the root, which needs no creating.
    const std::size_t uLast = sEngine.find_last_of("\\/");
    if (uLast != std::string::npos && uLast != 0)
    {
        const oSStringRef oFolder(std::string_view(sEngine).substr(0, uLast));
        if (!oFolderExists(oFolder))
            oCreateFolder(oFolder, false);
    }

    oCFileTextStream oStream;
    if (!oStream.Create(sPath.c_str()))
        return false;
    const bool bResult = a_rRequest.Callback(a_rRequest.UserData, oStream);
    // Closed before the file is opened for viewing, so buffered text is not still pending. The
    // outcome of that opening does not affect the result.
    oStream.Close();
    if (bResult && a_bOpenAfter)
        oShellOpen(sPath.c_str());
    return bResult;
}

bool oWriteTimestampedText(oSStringRef a_Text, bool a_bOpenAfter, const char* a_pExtension, const char* a_pFolder,
                           const char* a_pName, oCString* a_psPath)
{
    oSTextDumpRequest oRequest;
    // Points to this function's own parameter, which is enough because the callback runs before
    // the return. The pointer is never null, so an empty text still creates a file.
    oRequest.UserData = &a_Text;
    oRequest.Callback = &DevToolsPrintText;
    return oWriteTimestampedFile(oRequest, a_bOpenAfter, a_pExtension, a_pFolder, a_pName, a_psPath);
}
