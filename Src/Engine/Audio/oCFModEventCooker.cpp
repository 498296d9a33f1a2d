/*
 * Copies a bank-set text file and then every bank its "B=" lines name from the source folder to
 * the target folder, and answers whether that copy is still current. Cooking and checking share
 * one walk over the source file, which turns each bank line into a source and a target path and
 * hands both to a visitor; a refusal by the visitor ends the walk with false. The public calls
 * taking a context only unpack paths from it and pass them to the request calls. Nothing is kept
 * between calls: file times alone decide what is copied.
 */
#include "Engine/Audio/oCFModEventCooker.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Resources/oSCookContext.h"
#include "Platform/Audio/oAudioBankFile.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// Keeps the last separator, so a bank name can be appended directly: "Audio\Bank/x.bankset" gives
// "Audio\Bank/". A path without a separator gives an empty folder.
std::string_view oFModCookFolder(std::string_view a_Path)
{
    const size_t u = a_Path.find_last_of("\\/");
    return u == std::string_view::npos ? std::string_view() : a_Path.substr(0, u + 1);
}

// The old text must not be empty: an empty one is found at every position and the loop would not
// end.
void oFModCookReplace(std::string& a_s, std::string_view a_Old, std::string_view a_New)
{
    // The search resumes behind the inserted text, so a replacement that contains the old text is
    // not replaced again.
    for (size_t u = a_s.find(a_Old); u != std::string::npos; u = a_s.find(a_Old, u + a_New.size()))
        a_s.replace(u, a_Old.size(), a_New);
}

// The bank name of a "B=" line with its separators and words replaced;
// false for a name that would leave the folder it is relative to.
bool oFModCookBankName(const char* a_pName, std::string& a_sOut)
{
    a_sOut.assign(a_pName);
    const oIAudioModule* pModule = oIAudioModule::GetInstance();
    oFModCookReplace(a_sOut, "[LOC]", pModule != nullptr ? pModule->GetLanguageCode() : "EN");
    oFModCookReplace(a_sOut, "[PLATFORM]", "Win32");
    for (char& c : a_sOut)
        if (c == '/')
            c = '\\';
    // Doubled separators shrink to one after the words are put in: "Banks//[LOC]/a.bank" with code
    // "EN" becomes "Banks\EN\a.bank".
    std::string sCollapsed;
    for (char c : a_sOut)
        if (c != '\\' || sCollapsed.empty() || sCollapsed.back() != '\\')
            sCollapsed.push_back(c);
    a_sOut.swap(sCollapsed);
    // The name check gets a copy with '/' separators; the caller receives the form with '\'.
    std::string sSlashed = a_sOut;
    for (char& c : sSlashed)
        if (c == '\\')
            c = '/';
    return oAudioBankFileNameIsSafe(sSlashed);
}

enum class oEFModCookLine
{
    Skip,
    Bank,
    Bad,
};

oEFModCookLine oFModCookClassify(const char* a_pLine)
{
    if (std::strncmp(a_pLine, "B=", 2) == 0)
        return oEFModCookLine::Bank;
    // An empty line, a ';' line and a line starting with 'L' are passed over without being read
    // further, so a symbol line has no effect on what is copied.
    if (a_pLine[0] == '\0' || a_pLine[0] == ';' || a_pLine[0] == 'L')
        return oEFModCookLine::Skip;
    return oEFModCookLine::Bad;
}

// Whether the target must be copied: missing, or older than the source or
// than the newest dependency.
bool oFModCookNeedsCopy(const oCString& a_sSource, const oCString& a_sTarget, const oCTVector<oCString>& a_rvDependencies)
{
    if (!oFileExists(oSStringRef(a_sTarget)))
        return true;
    // Both comparisons are strict: a target with the same time as its source or its newest
    // dependency counts as current.
    const int32_t iTarget = oGetFileChangeTime(oSStringRef(a_sTarget));
    return iTarget < oGetFileChangeTime(oSStringRef(a_sSource)) || iTarget < oGetNewestFileTime(a_rvDependencies);
}
// Runs over the bank lines of a bank-set file, handing each bank's source
// and target paths to the visitor; false on a refused file or line, or when
// the visitor says so.
template <class Visitor>
bool oFModCookForEachBank(const oCString& a_sSource, const oCString& a_sTarget, Visitor&& a_rVisit)
{
    oCFileTextStream oFile;
    char acLine[oCFModEventProject::kiMaxLineLength];
    if (!oFile.Open(a_sSource.GetText()) || oFile.ReadLine(acLine, sizeof acLine) < 0 ||
        std::strcmp(acLine, "[BANKSET]") != 0)
        return false;
    const std::string sSourceFolder(oFModCookFolder(std::string_view(a_sSource.GetText(), a_sSource.Length())));
    const std::string sTargetFolder(oFModCookFolder(std::string_view(a_sTarget.GetText(), a_sTarget.Length())));
    while (!oFile.IsEof())
    {
        // A failed read at the end of the file is the normal end. Anywhere else the line could not
        // be taken whole, and the walk refuses the file rather than leave out a bank.
        if (oFile.ReadLine(acLine, sizeof acLine) < 0)
            return oFile.IsEof();
        const oEFModCookLine eLine = oFModCookClassify(acLine);
        if (eLine == oEFModCookLine::Bad)
            return false;
        if (eLine == oEFModCookLine::Skip)
            continue;
        std::string sName;
        // The offset 2 skips "B=". The same relative name is appended to both folders, so the
        // target tree mirrors the source tree.
        if (!oFModCookBankName(acLine + 2, sName) || !a_rVisit(sSourceFolder + sName, sTargetFolder + sName))
            return false;
    }
    return true;
}
} // namespace

oCFModEventCooker::oCFModEventCooker() : oIResourceCooker(oCFModEventProject::GetStaticMetaClass()) {}

bool oCFModEventCooker::IsUpToDate(const oCResourceRef&, const oSCookContext& a_rContext) const
{
    if (a_rContext.m_pEntry == nullptr || a_rContext.m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    return IsRequestUpToDate(oSStringRef(a_rContext.m_pEntry->m_sSourcePath), oSStringRef(a_rContext.m_sCookedPath),
                             a_rContext.m_vsSettingsFiles);
}

bool oCFModEventCooker::Cook(const oCResourceRef&, oSCookContext& a_rContext)
{
    if (a_rContext.m_pEntry == nullptr || a_rContext.m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    return CookRequest(oSStringRef(a_rContext.m_pEntry->m_sSourcePath), oSStringRef(a_rContext.m_sCookedPath),
                       a_rContext.m_vsSettingsFiles);
}

bool oCFModEventCooker::IsRequestUpToDate(oSStringRef a_Source, oSStringRef a_Target,
                                          const oCTVector<oCString>& a_rvDependencies) const
{
    if (!IsUpToDateWithPaths(a_Source, a_Target, a_rvDependencies))
        return false;
    const oCString sSource(a_Source), sTarget(a_Target);
    // The bank list is read from the source, not from the copied bank set, and the walk ends at
    // the first bank that is out of date.
    return oFModCookForEachBank(sSource, sTarget, [&](const std::string& a_sBank, const std::string& a_sCopy) {
        return IsUpToDateWithPaths(oSStringRef(a_sBank.c_str()), oSStringRef(a_sCopy.c_str()), a_rvDependencies);
    });
}

bool oCFModEventCooker::CookRequest(oSStringRef a_Source, oSStringRef a_Target,
                                    const oCTVector<oCString>& a_rvDependencies)
{
    const oCString sSource(a_Source), sTarget(a_Target);
    if (!oFileExists(a_Source))
        return false;
    // The bank set goes first and is skipped when current; its banks are still examined below,
    // since one of them can be older on its own.
    if (oFModCookNeedsCopy(sSource, sTarget, a_rvDependencies) && !oCopyFileStamped(a_Source, a_Target))
        return false;
    return oFModCookForEachBank(sSource, sTarget, [&](const std::string& a_sSourceBank, const std::string& a_sTargetBank) {
        const oCString sBank(a_sSourceBank.c_str()), sCopy(a_sTargetBank.c_str());
        if (!oFileExists(oSStringRef(sBank)))
            return false;
        // An existing copy proves that its folder exists, so folders are made only for a bank that
        // has no copy yet.
        if (!oFileExists(oSStringRef(sCopy)))
        {
            const std::string sCopyFolder(oFModCookFolder(std::string_view(sCopy.GetText(), sCopy.Length())));
            if (!sCopyFolder.empty())
                oCreateFolderRecursive(oSStringRef(sCopyFolder.c_str()), false);
        }
        return !oFModCookNeedsCopy(sBank, sCopy, a_rvDependencies) || oCopyFileStamped(oSStringRef(sBank), oSStringRef(sCopy));
    });
}
