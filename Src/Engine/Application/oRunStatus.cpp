#include "Engine/Application/oRunStatus.h"

#include "Common/Kernel/Process/oSCommandLine.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constinit std::int32_t s_iRunStatusExitCode = 0;
} // namespace

void oReportRunFault(const char* a_pText, std::int32_t a_iExitCode)
{
    if (a_pText != nullptr)
    {
        std::fprintf(stderr, "%s\n", a_pText);
        std::fflush(stderr);
    }
    if (s_iRunStatusExitCode == 0)
        s_iRunStatusExitCode = a_iExitCode;
}

std::int32_t oGetRunExitCode()
{
    return s_iRunStatusExitCode;
}

void oClearRunExitCode()
{
    s_iRunStatusExitCode = 0;
}

void oReportMissingResourceRoot(const char* a_pRootPath)
{
    std::string sRoot = a_pRootPath != nullptr ? a_pRootPath : "";
    for (char& rChar : sRoot)
        if (rChar == '\\')
            rChar = '/';
    while (sRoot.size() > 1 && sRoot.back() == '/')
        sRoot.pop_back();
    std::string sName = sRoot.substr(sRoot.find_last_of('/') + 1);
    if (sName.empty())
        sName = "Korvel1Resources";
    std::string sProgramFolder;
    if (!oPlatformGetExecutableFolder(sProgramFolder) || sProgramFolder.empty())
        sProgramFolder = ".";
    for (char& rChar : sProgramFolder)
        if (rChar == '\\')
            rChar = '/';
    while (sProgramFolder.size() > 1 && sProgramFolder.back() == '/')
        sProgramFolder.pop_back();
    char acWork[4096];
    const std::string sWork = getcwd(acWork, sizeof(acWork)) != nullptr ? std::string(acWork) : std::string(".");

    std::error_code oError;
    std::string sLine;
    if (!sRoot.empty() && std::filesystem::is_directory(sRoot, oError))
        sLine = "The resource root looked in is " + sRoot +
                ": it exists, but the archive is not in it (without an EngineSettings.ini that reads, the "
                "archives come from the resource cache, which the sample root does not hold)";
    else
        sLine = "The resource root looked in is " + sName + " in " + sProgramFolder + " or in " + sWork +
                " (or two to four folders above the program): none of them exists";
    // The sample data sits in the source tree's Data folder, two folders
    // above a build folder of tools/run.sh or tools/test.sh.
    std::string sData = sProgramFolder + "/../../Data";
    if (std::filesystem::is_directory(sData, oError))
        sData = std::filesystem::weakly_canonical(sData, oError).string();
    else
        sData = "<source folder>/Data";
    sLine += "; write the sample root with: " + sProgramFolder + "/SampleDataWriter " + sData + " " + sProgramFolder;
    oReportRunFault(sLine.c_str());
}

namespace
{
bool s_bRunFrameCaptureHeld = false;
} // namespace

void oSetFrameCaptureHeld(bool a_bHeld)
{
    s_bRunFrameCaptureHeld = a_bHeld;
}

bool oIsFrameCaptureHeld()
{
    return s_bRunFrameCaptureHeld;
}

bool oParseSaveFrameAt(const char* a_pText, std::uint32_t& a_ruFrame)
{
    if (a_pText == nullptr || *a_pText == '\0')
        return false;
    std::uint32_t uValue = 0;
    for (const char* p = a_pText; *p != '\0'; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        uValue = uValue * 10u + std::uint32_t(*p - '0');
        if (uValue > oSaveFrameAtMax)
            return false;
    }
    if (uValue == 0)
        return false;
    a_ruFrame = uValue;
    return true;
}

bool oCheckRunSwitches(const oSCommandLine& a_rCommandLine)
{
    std::uint32_t uFrame = 0;
    const char* pAt = a_rCommandLine.GetValue("-saveframeat=");
    if (pAt != nullptr && !oParseSaveFrameAt(pAt, uFrame))
    {
        const std::string sLine = std::string("-saveframeat=") + pAt + " is refused: the frame to save is a number from 1 to " +
                                  std::to_string(oSaveFrameAtMax);
        oReportRunFault(sLine.c_str(), oRunUsageExitCode);
        return false;
    }
    return true;
}
