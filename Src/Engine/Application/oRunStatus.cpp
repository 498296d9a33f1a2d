/*
 * Checks the run's frame switches, warns of switches the program does not know, and explains a
 * missing resource folder. The parsers only answer false on bad text and write their outputs on
 * success alone; oCheckRunSwitches and oReportMissingResourceRoot turn problems into lines for
 * oReportRunFault. Both forms of the frame switch rest on oParseRunCount, so they share one range
 * and one idea of a number. The flag for held frame capture stands apart from the parsing.
 */
#include "Engine/Application/oRunStatus.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Text/oCTString.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

void oReportMissingResourceRoot(const char* a_pRootPath)
{
    std::string sRoot = a_pRootPath != nullptr ? a_pRootPath : "";
    for (char& rChar : sRoot)
        if (rChar == '\\')
            rChar = '/';
    // Trailing slashes would leave an empty last name: "Data\Root\" becomes "Data/Root", whose
    // name is "Root". The size test keeps a lone "/" as it is.
    while (sRoot.size() > 1 && sRoot.back() == '/')
        sRoot.pop_back();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is taken
    // whole. The name is empty only for an empty root or "/".
    std::string sName = sRoot.substr(sRoot.find_last_of('/') + 1);
    if (sName.empty())
        sName = "Korvel1Resources";
    std::string sProgramFolder;
    // An unknown program folder becomes ".", so the command at the end is then relative to the
    // current folder.
    if (!oPlatformGetExecutableFolder(sProgramFolder) || sProgramFolder.empty())
        sProgramFolder = ".";
    for (char& rChar : sProgramFolder)
        if (rChar == '\\')
            rChar = '/';
    while (sProgramFolder.size() > 1 && sProgramFolder.back() == '/')
        sProgramFolder.pop_back();
    // getcwd fails when the path does not fit the buffer, and "." then stands in for it.
    char acWork[4096];
    const std::string sWork = getcwd(acWork, sizeof(acWork)) != nullptr ? std::string(acWork) : std::string(".");

    std::error_code oError;
    std::string sLine;
    // With an error_code the test answers false instead of throwing, so a folder that cannot be
    // examined is reported like a missing one.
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
    // Resolves the ".." parts for a readable command: "/src/build/tools/../../Data" becomes
    // "/src/Data" when no symbolic links are involved. Without such a folder the line shows a
    // placeholder for the user to fill in.
    if (std::filesystem::is_directory(sData, oError))
        sData = std::filesystem::weakly_canonical(sData, oError).string();
    else
        sData = "<source folder>/Data";
    sLine += "; write the sample root with: " + sProgramFolder + "/SampleDataWriter " + sData + " " + sProgramFolder;
    oReportRunFault(sLine.c_str());
}

namespace
{
// A flag, not a count: one call with false ends the hold, however often it was set.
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

bool oParseRunCount(const char* a_pText, std::size_t a_uLength, std::uint32_t& a_ruValue)
{
    if (a_pText == nullptr || a_uLength == 0)
        return false;
    std::uint32_t uValue = 0;
    for (std::size_t i = 0; i < a_uLength; ++i)
    {
        const char c = a_pText[i];
        if (c < '0' || c > '9')
            return false;
        // Checked at every digit: the value never grows past the limit.
        uValue = uValue * 10u + std::uint32_t(c - '0');
        // "1000" passes and "1001" stops at its last digit. The largest value formed before a stop
        // is 1000 * 10 + 9 = 10009, so even a very long digit string cannot wrap the 32 bits.
        // Leading zeros leave the value at 0.
        if (uValue > oSaveFrameAtMax)
            return false;
    }
    if (uValue == 0)
        return false;
    a_ruValue = uValue;
    return true;
}

bool oParseSaveFrameAt(const char* a_pText, std::uint32_t& a_ruFrame)
{
    return a_pText != nullptr && oParseRunCount(a_pText, std::strlen(a_pText), a_ruFrame);
}

namespace
{
bool IsFrameMarkNameChar(char a_c, bool a_bFirst)
{
    return (a_c >= 'A' && a_c <= 'Z') || (a_c >= 'a' && a_c <= 'z') || a_c == '_' || (!a_bFirst && a_c >= '0' && a_c <= '9');
}
} // namespace

bool oParseFrameMark(const char* a_pText, std::size_t a_uLength, oSFrameMark& a_rMark)
{
    if (a_pText == nullptr)
        return false;
    std::size_t uName = 0;
    // Passing whether this is the first character keeps a digit from starting the name.
    while (uName < a_uLength && IsFrameMarkNameChar(a_pText[uName], uName == 0))
        ++uName;
    // A name that fills the whole text has no "+" part and is refused, which also keeps the read
    // of a_pText[uName] below inside the given length.
    if (uName == 0 || uName > oFrameMarkNameMax || uName == a_uLength)
        return false;
    // In "Menu#2+30" uName is 4 and uPlus moves on to 6: the count "2" is 6 - 4 - 1 = 1 byte long
    // and the frames "30" are 9 - 6 - 1 = 2 bytes. Without "#k" uPlus stays at the end of the name
    // and the time is 1.
    std::size_t uPlus = uName;
    std::uint32_t uTime = 1;
    if (a_pText[uName] == '#')
    {
        uPlus = uName + 1;
        while (uPlus < a_uLength && a_pText[uPlus] != '+')
            ++uPlus;
        // The missing "+" is tested first, as uPlus is then past the text. "Menu#+3" gives a count
        // of length 0, which oParseRunCount refuses.
        if (uPlus == a_uLength || !oParseRunCount(a_pText + uName + 1, uPlus - uName - 1, uTime))
            return false;
    }
    if (a_pText[uPlus] != '+')
        return false;
    std::uint32_t uFrames = 0;
    if (!oParseRunCount(a_pText + uPlus + 1, a_uLength - uPlus - 1, uFrames))
        return false;
    // Written only now that every part has been read, so a refused text leaves the caller's mark
    // alone.
    a_rMark.m_sState.assign(a_pText, uName);
    a_rMark.m_uTime = uTime;
    a_rMark.m_uFrames = uFrames;
    return true;
}

namespace
{
// Every switch a library of the program reads ("=" ends a switch that takes
// its value in the same argument). A library that reads a new switch adds
// it here, so that a mistyped one is said rather than silently ignored.
constexpr const char* s_apRunKnownSwitches[] = {
    "-cmdline", "-crash", "-demo", "-dev", "-disablecookedvariants", "-disablehid", "-DoNotLoadNotCooked",
    "-enablecookedvariants", "-exportAllData", "-figures=", "-FullScreen", "-gputiming", "-keys=", "-Level=", "-loc",
    "-localstore", "-Look=", "-loopLevel", "-nosound", "-ord=", "-Path", "-pt=", "-saveframe=", "-saveframeat=",
    "-Sector=", "-tam=", "-UseCookEntries", "-usecache", "-UseNoCookEntries", "-usenocache",
};

bool IsKnownRunSwitch(const char* a_pArg)
{
    const std::string_view sArg(a_pArg);
    for (const char* pSwitch : s_apRunKnownSwitches)
    {
        const std::string_view sSwitch(pSwitch);
        // A prefix match alone is not enough: "-device" begins with "-dev" but goes on with "i",
        // so the search continues. Case counts, so "-fullscreen" does not match "-FullScreen".
        if (sArg.substr(0, sSwitch.size()) != sSwitch)
            continue;
        // "-loc" takes its value after any separator ("-loc=fr").
        if (sSwitch.back() == '=' || sArg.size() == sSwitch.size() || sArg[sSwitch.size()] == '=' || sSwitch == "-loc")
            return true;
    }
    return false;
}
} // namespace

bool oCheckRunSwitches(const oSCommandLine& a_rCommandLine)
{
    // Every "-saveframeat=" is checked: the engine follows the first, so a
    // later one that does not read would otherwise pass unseen.
    oCTVector<oCString> vValues;
    a_rCommandLine.GetValues("-saveframeat=", vValues);
    for (std::uint32_t i = 0; i < vValues.Count(); ++i)
    {
        const char* pAt = vValues[i].GetText();
        // The parsed results are thrown away; only whether one of the two forms reads matters
        // here.
        std::uint32_t uFrame = 0;
        oSFrameMark oMark;
        if (oParseSaveFrameAt(pAt, uFrame) || oParseFrameMark(pAt, std::strlen(pAt), oMark))
            continue;
        const std::string sLine = std::string("-saveframeat=") + pAt + " is refused: the frame to save is a number from 1 to " +
                                  std::to_string(oSaveFrameAtMax) + " or <state>[#k]+<n> (k and n from 1 to " +
                                  std::to_string(oSaveFrameAtMax) + ")";
        // The first bad value ends the check, before any warning about unknown switches is
        // printed.
        oReportRunFault(sLine.c_str(), oRunUsageExitCode);
        return false;
    }
    // The program's own path comes first; arguments that are no switch are
    // left to whoever reads them.
    for (std::uint32_t i = 1; i < a_rCommandLine.GetArgCount(); ++i)
    {
        // An empty argument has the terminator as its first character and is passed over. Unknown
        // switches only warn and never change the answer; the warning shows at most 64 bytes of
        // them.
        const char* pArg = a_rCommandLine.GetArg(i);
        if (pArg[0] == '-' && !IsKnownRunSwitch(pArg))
            std::fprintf(stderr, "Warning: the switch %.64s is not one the program knows; it is ignored\n", pArg);
    }
    return true;
}
