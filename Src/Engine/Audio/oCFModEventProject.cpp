/*
 * Reads a bank-set text file, loads the banks it names into the FMOD studio system and then finds
 * events in them by path, identifier or index, putting the current language into paths that carry
 * the set's language symbol. Loading ends by calling the loaded delegates; unloading starts with
 * the unload delegates, then empties the instance pools, then unloads the banks. A delegate may
 * destroy the set, so every step that follows one first asks whether the set is alive. A language
 * switch reaches every loaded set through the module's reload hook: each set forgets its dead
 * handles, reads its file again and reloads its listed events.
 */
#include "Engine/Audio/oCFModEventProject.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Text/oUtf8.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "Platform/Files/oPlatformPath.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventProject, oCFModEventProject::kuClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCFModEventProject> s_oFModProjectLibrary;
oCTGlobalResourceRef<oCFModEventProject> s_oFModMainBankSet(oSStringRef("Audio"), oSStringRef("Bank\\Korvel1.bankset"));

std::string_view oFModProjectView(const oCString& a_s) { return std::string_view(a_s.GetText(), a_s.Length()); }

// The search goes on behind the inserted text, so a replacement that contains the old text cannot
// loop. An empty old text would match without end and is turned away first.
void oFModProjectReplaceAll(std::string& a_s, std::string_view a_Old, std::string_view a_New)
{
    if (a_Old.empty())
        return;
    for (size_t u = a_s.find(a_Old); u != std::string::npos; u = a_s.find(a_Old, u + a_New.size()))
        a_s.replace(u, a_Old.size(), a_New);
}

// The bank path of a "B=" line: folder + name with '/' made '\\', doubled
// backslashes collapsed, "[LOC]" and "[PLATFORM]" replaced.
std::string oFModProjectBankPath(std::string_view a_Folder, std::string_view a_Name, const char* a_pCode)
{
    std::string s(a_Folder);
    s.append(a_Name);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    std::string sCollapsed;
    sCollapsed.reserve(s.size());
    for (char c : s)
        if (c != '\\' || sCollapsed.empty() || sCollapsed.back() != '\\')
            sCollapsed.push_back(c);
    oFModProjectReplaceAll(sCollapsed, "[LOC]", a_pCode);
    oFModProjectReplaceAll(sCollapsed, "[PLATFORM]", "Win32");
    return sCollapsed;
}

// The folder part of a path, up to its last separator (either kind).
std::string_view oFModProjectFolder(std::string_view a_Path)
{
    const size_t u = a_Path.find_last_of("\\/");
    return u == std::string_view::npos ? std::string_view() : a_Path.substr(0, u + 1);
}

// The bank file a bank-set line names, as the file layer opens it, when it
// lies under the resource root; false for any other.
bool oFModProjectBankUnderRoot(std::string_view a_Folder, std::string_view a_Name, const char* a_pCode,
                               oCString& a_sOut)
{
    const oCString& rRoot = oGetResourceRootPath();
    std::string sRoot, sFolder;
    if (rRoot.IsEmpty() || a_Folder.empty() ||
        !oPlatformResolvePath(oPlatformNativePath(oFModProjectView(rRoot)), sRoot) ||
        !oPlatformResolvePath(oPlatformNativePath(a_Folder), sFolder))
        return false;
    // The closing '/' makes the comparison work on whole folder names: with root "/data/game/",
    // the folder "/data/game2/" does not match. The folder gets its own '/' so that a bank set
    // lying directly in the root matches as well.
    if (sRoot.back() != '/')
        sRoot += '/';
    sFolder += '/';
    if (sFolder.compare(0, sRoot.size(), sRoot) != 0)
        return false;
    // The root part is cut off and the bank name appended to what remains, so the last step judges
    // the whole relative path. A name that climbs out of the bank set's folder can therefore still
    // be accepted if it stays under the root.
    const std::string sRelative = oFModProjectBankPath(std::string_view(sFolder).substr(sRoot.size()), a_Name, a_pCode);
    return oResolvePathUnderRoot(oSStringRef(rRoot), oSStringRef(sRelative.c_str()), a_sOut);
}

// Without an audio module the code of "no language" is returned, so callers have a code to compare
// and insert even then.
const char* oFModProjectLanguageCode()
{
    const oIAudioModule* pModule = oIAudioModule::GetInstance();
    return pModule != nullptr ? pModule->GetLanguageCode() : oIAudioModule::GetLanguageCode(oIAudioModule::kiNoLanguage);
}

int32_t oFModProjectLanguage()
{
    const oIAudioModule* pModule = oIAudioModule::GetInstance();
    return pModule != nullptr ? pModule->GetLanguage() : oIAudioModule::kiNoLanguage;
}

// The layer's reload hook: the module unloaded every bank already.
void oFModProjectReloadHook(oCFModModule&) { oReloadFModBankSets(); }
// The comma expression gives the constant its value while registering the hook during static
// initialisation, so no other code has to install it.
const bool s_bFModProjectHookSet = (oCFModModule::SetBankReloadHook(&oFModProjectReloadHook), true);
} // namespace

oCAudioStudioSystem* oGetFModStudioSystem()
{
    // The cast gives null for a missing module and for one of another type. Callers treat null as
    // "no sound possible" and read no bank set.
    oCFModModule* pModule = dynamic_cast<oCFModModule*>(oIAudioModule::GetInstance());
    return pModule != nullptr && !pModule->Refuses() ? pModule->GetStudioSystem() : nullptr;
}

oCTLibrary<oCFModEventProject>& oGetFModEventProjectLibrary() { return s_oFModProjectLibrary; }

oCTGlobalResourceRef<oCFModEventProject>& oCFModEventProject::GetMainBankSet() { return s_oFModMainBankSet; }

oCTReentrantList<oCFModEventProject::oSDelegate>& oCFModEventProject::GetUnloadList()
{
    // A static inside the function is built on first use, so a delegate can be added from another
    // file's static initialiser whatever the order of those.
    static oCTReentrantList<oSDelegate> s_vList;
    return s_vList;
}

oCTReentrantList<oCFModEventProject::oSDelegate>& oCFModEventProject::GetLoadedList()
{
    static oCTReentrantList<oSDelegate> s_vList;
    return s_vList;
}

void oCFModEventProject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("FMod Studio Bank set"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.bankset"));
}

oCFModEventProject::~oCFModEventProject()
{
    // The set is already going: a delegate cannot destroy it again, so the
    // unload runs to its end.
    if (m_pStudio != nullptr || m_vpBanks.Count() != 0 || !m_aoPools[0].m_lNodes.IsEmpty() ||
        !m_aoPools[1].m_lNodes.IsEmpty())
        (void)Unload();
    // Events still listed let go of a set that is going away.
    while (oCFModEvent* pEvent = m_lEvents.IsEmpty() ? nullptr : m_lEvents.GetFirst())
        pEvent->Unload();
}

// Calls each delegate with the set and answers whether the set survived. After false no member may
// be touched, which is why callers return at once.
bool oCFModEventProject::Call(oCTReentrantList<oSDelegate>& a_rList)
{
    // See the lists' comment for what a delegate may do. The lists live for
    // the process: only the bank set can go.
    const oCLifeGuard oAlive(m_oLife);
    (void)a_rList.ForEach([this, &oAlive](const oSDelegate& a_rDelegate) {
        if (a_rDelegate.m_pfnFunction != nullptr)
            a_rDelegate.m_pfnFunction(a_rDelegate.m_pObject, this);
        // False stops the walk, so the remaining delegates are not handed a set that is gone.
        return oAlive.IsAlive();
    });
    return oAlive.IsAlive();
}

// True when a set of the default content has no source file although a studio system is there to
// play it. The answer stays true on later calls, but the report is made only once per set.
bool oCFModEventProject::SayNotInRoot(const oCResourceRef& a_rRef)
{
    // Without a studio system no set is read, and no sound plays anyway.
    if (!m_bDefaultContent || (m_pEntry != nullptr && oFileExists(m_pEntry->m_sSourcePath)) ||
        oGetFModStudioSystem() == nullptr)
        return false;
    if (m_bAbsenceSaid)
        return true;
    m_bAbsenceSaid = true;
    oCString sPath;
    a_rRef.GetFullPath(sPath);
    // When the reference gives no full path, the message falls back to the category and the
    // relative path, joined by a backslash.
    std::string sShown = sPath.IsEmpty() ? std::string(a_rRef.GetCategory().GetText()) + "\\" + a_rRef.GetPath().GetText()
                                         : std::string(sPath.GetText());
    std::replace(sShown.begin(), sShown.end(), '/', '\\');
    const std::string sLine =
        "Audio: the bank set " + sShown + " is not in the resource root; none of its sounds is played";
    oReportRunFault(sLine.c_str());
    return true;
}

// The library cannot be told that a delegate destroyed the set (see the
// delegate lists): the set itself is touched no more.
bool oCFModEventProject::LoadContent() { return ReadFile(GetFilePath()) == oERead::Read; }

// The path handed in is ignored: the set is read from the file GetFilePath names, as in an
// ordinary load.
bool oCFModEventProject::LoadCooked(const oCString&) { return ReadFile(GetFilePath()) == oERead::Read; }

void oCFModEventProject::ResetContent()
{
    // A delegate may destroy the set during the unload; the base class part is then no longer
    // there to be reset.
    if (Unload())
        oIResource::ResetContent();
}

// The reference's full path comes first, the archive entry's source path second; with neither the
// result is empty and ReadFile reads nothing.
oCString oCFModEventProject::GetFilePath() const
{
    oCString sPath;
    if (!GetResourceRef().IsEmpty())
        GetResourceRef().GetFullPath(sPath);
    if (sPath.IsEmpty() && m_pEntry != nullptr)
        sPath = m_pEntry->m_sSourcePath;
    // A reference to "x.fev" is read from "x.fev.bankset": the ending is appended, not exchanged.
    // The comparison is case-sensitive.
    if (sPath.Length() >= 4 && std::strcmp(sPath.GetText() + sPath.Length() - 4, ".fev") == 0)
        sPath.Append(oSStringRef(".bankset"));
    return sPath;
}

void oCFModEventProject::SetLocSymbol(const char* a_pSymbol)
{
    // Remembered lookups were made with the previous symbol and could now name the wrong event.
    m_mFound.clear();
    const std::string sSymbol(a_pSymbol);
    // The symbol "_EN_" gives the bare form "EN", the prefix "_" and the suffix "_", so a
    // replacement for code "DE" reads "_DE_". A symbol made only of underscores leaves the bare
    // form empty, and FindEvent then does no replacing.
    std::string sBare;
    for (char c : sSymbol)
        if (c != '_')
            sBare.push_back(c);
    m_sLocSymbol = oCString(sSymbol.c_str());
    m_sBareSymbol = oCString(sBare.c_str());
    m_sSymbolPrefix = oCString(!sSymbol.empty() && sSymbol.front() == '_' ? "_" : "");
    m_sSymbolSuffix = oCString(!sSymbol.empty() && sSymbol.back() == '_' ? "_" : "");
}

// Loads what it can: a line or bank that fails is left out and the reading goes on. The result
// tells whether the file opened with the right first line, not whether a bank was loaded, unless a
// delegate destroyed the set.
oCFModEventProject::oERead oCFModEventProject::ReadFile(const oCString& a_sPath)
{
    bool bRead = false;
    int32_t iBankLines = 0;
    oCAudioStudioSystem* pStudio = oGetFModStudioSystem();
    oCFileTextStream oFile;
    char acLine[kiMaxLineLength];
    if (pStudio != nullptr && !a_sPath.IsEmpty() && oFileExists(oSStringRef(a_sPath)) && oFile.Open(a_sPath.GetText()) &&
        oFile.ReadLine(acLine, kiMaxLineLength) >= 0 && std::strcmp(acLine, "[BANKSET]") == 0)
    {
        bRead = true;
        // Lines counted from 1, the first ("[BANKSET]") included.
        uint64_t uLine = 1;
        // The language is taken once before the loop, so all banks of one reading belong to the
        // same language.
        const char* pCode = oFModProjectLanguageCode();
        const std::string_view sFolder = oFModProjectFolder(oFModProjectView(a_sPath));
        while (!oFile.IsEof())
        {
            const int iLength = oFile.ReadLine(acLine, kiMaxLineLength);
            ++uLine;
            if (iLength < 0)
            {
                // Too long or unreadable: the rest of a long line is skipped.
                if (oFile.IsEof())
                    break;
                int iRest = 0;
                // The pieces of the long line are thrown away, including the last one, which fits
                // the buffer. The line number rose only once for the whole line, so later messages
                // still name the right line.
                while ((iRest = oFile.ReadLine(acLine, kiMaxLineLength)) < 0 && !oFile.IsEof())
                {
                }
                continue;
            }
            // Text is UTF-8: stray bytes are damage (inverted ASCII, a cut
            // sequence), even in a comment. The line is skipped, said.
            if (oUtf8ForEachCodePointChecked(acLine, [](uint32_t, void*) {}, nullptr) != 0)
            {
                const std::string sLine = std::string("Audio: the bank set ") + a_sPath.GetText() +
                                          " is damaged (line " + std::to_string(uLine) +
                                          ": a line that is not UTF-8 text); the line is skipped";
                oReportRunFault(sLine.c_str());
                continue;
            }
            if (std::strncmp(acLine, "B=", 2) == 0)
            {
                // Counted before anything can fail, so a set whose banks are all refused is not
                // also reported as naming no bank.
                ++iBankLines;
                oCString sBank;
                // The path is settled before the studio system sees it; a bank outside the
                // resource root is reported and never opened.
                if (!oFModProjectBankUnderRoot(sFolder, acLine + 2, pCode, sBank))
                {
                    // Named as the line names it, its language and platform
                    // put in.
                    const std::string sLine = "Audio: the sound bank \"" +
                                              oFModProjectBankPath(std::string_view(), acLine + 2, pCode) +
                                              "\" of the bank set " + a_sPath.GetText() +
                                              " is not in the resource root; its sounds are not played";
                    oReportRunFault(sLine.c_str());
                    continue;
                }
                oCAudioBank* pBank = nullptr;
                std::string sWhy;
                const oEAudioResult eLoaded = pStudio->LoadBankFile(sBank.GetText(), 0, &pBank, &sWhy);
                if (eLoaded == oEAudioResult::FileNotFound || eLoaded == oEAudioResult::FileBad)
                {
                    // A bank of the root that does not load: the game plays
                    // on without its sounds and music, and the run says so.
                    std::string sShown = sBank.GetText();
                    std::replace(sShown.begin(), sShown.end(), '/', '\\');
                    std::string sLine = "Audio: the sound bank " + sShown + " " +
                                        oUnusableFileState(oSStringRef(sBank)).GetText();
                    if (!sWhy.empty())
                        sLine += " (" + sWhy + ")";
                    sLine += "; its sounds are not played";
                    oReportRunFault(sLine.c_str());
                    continue;
                }
                // Other failures go through the module's own result check. A bank without a handle
                // is not listed, so the unloading loop can call each entry without a test.
                if (!oCFModModule::CheckResult(eLoaded) || pBank == nullptr)
                    continue;
                // Set only once a bank has loaded. Lookups answer null while this is null, so a
                // set without a loaded bank finds no event even though the studio system exists.
                m_pStudio = pStudio;
                m_vpBanks.Add(pBank);
                oCAudioBus* apBuses[kiMaxBusesPerBank];
                int32_t iBuses = 0;
                if (pBank->GetBusList(apBuses, kiMaxBusesPerBank, &iBuses) == oEAudioResult::Ok)
                    for (int32_t i = 0; i < iBuses; ++i)
                        m_vpBuses.Add(apBuses[i]);
            }
            else if (std::strncmp(acLine, "LOCSYMBOL=", 10) == 0)
                SetLocSymbol(acLine + 10);
        }
    }
    oFile.Close();
    // A bank set that does not read, or names no bank (a cut file), loads
    // no sound: said.
    if ((!bRead || iBankLines == 0) && pStudio != nullptr && !a_sPath.IsEmpty())
    {
        const std::string sLine = std::string("Audio: the bank set ") + a_sPath.GetText() + " " +
                                  (bRead ? std::string("names no bank") : oUnusableFileState(oSStringRef(a_sPath)).GetText()) +
                                  "; none of its sounds is played";
        oReportRunFault(sLine.c_str());
    }
    // The last step: nothing of the set is read after it, gone or not.
    if (!Call(GetLoadedList()))
        return oERead::SetGone;
    return bRead ? oERead::Read : oERead::NotRead;
}

// Works in two passes: holders that play are stopped and released, then the nodes still listed are
// destroyed. False means that the set was destroyed on the way and its pools must not be touched.
bool oCFModEventProject::EmptyPools()
{
    for (oSFModInstancePool& rPool : m_aoPools)
    {
        const bool bAlive = oWalkLinkedElements(rPool.m_lNodes, m_oLife, [](oSFModPooledInstance& a_rNode) {
            oSFModEventInstance& rHolder = a_rNode.m_oHolder;
            if (rHolder.m_pInstance == nullptr)
                return;
            // The guard is taken before the stop, because the stop can run a callback that
            // destroys this holder; reading a field afterwards without asking the guard would
            // touch freed memory.
            const oCLifeGuard oHolder(rHolder.GetLife());
            rHolder.m_pInstance->Stop(oEAudioStopMode::Immediate);
            // The stop's callback may have ended the instance or the holder.
            if (!oHolder.IsAlive() || rHolder.m_bManual || rHolder.m_pInstance == nullptr)
                return;
            // The callback is removed before the release, so the ending instance cannot call back
            // into a holder whose node has been given back.
            rHolder.m_pInstance->SetCallback(nullptr, 0);
            rHolder.Release(); // gives the node back
        });
        if (!bAlive)
            return false;
        // What remains are nodes the first pass left in place, such as idle holders. Each is
        // unlinked before its destructor runs, and the destructor is called by hand because the
        // node was built in pool memory.
        while (!rPool.m_lNodes.IsEmpty())
        {
            oSFModPooledInstance* pLeft = rPool.m_lNodes.GetFirst();
            oUnlinkListNode(rPool.m_lNodes, pLeft);
            pLeft->~oSFModPooledInstance();
            oNodePoolRelease(rPool.m_oAllocator.m_pPool, pLeft);
        }
    }
    return true;
}

bool oCFModEventProject::Unload()
{
    // The order matters: delegates run while the banks are still loaded, and pooled instances end
    // before the banks holding their events are unloaded.
    if (!Call(GetUnloadList()) || !EmptyPools())
        return false;
    // Only this set's banks: other bank sets keep theirs (and their events).
    for (uint32_t i = 0; i < m_vpBanks.Count(); ++i)
        m_vpBanks[i]->Unload();
    m_vpBanks.Clear();
    m_vpBuses.Clear();
    m_pStudio = nullptr;
    // The remembered descriptions belong to the banks just unloaded and must not be returned
    // again.
    m_mFound.clear();
    return true;
}

// Unlike Unload, this calls no bank's Unload and leaves the pools alone. It expects the module to
// have unloaded the banks already, so calling it with live banks would lose their handles.
oCFModEventProject::oERead oCFModEventProject::Reload()
{
    if (!Call(GetUnloadList()))
        return oERead::SetGone;
    m_pStudio = nullptr;
    // The language switch unloaded every bank: the old handles are dead.
    m_vpBanks.Clear();
    m_vpBuses.Clear();
    return ReadFile(GetFilePath());
}

// All events leave the list before the first one loads again: loading puts an event back at the
// head, and a loop doing both would meet the same event forever.
void oCFModEventProject::ReloadEvents()
{
    oCTVector<oCFModEvent*> vStack;
    while (!m_lEvents.IsEmpty())
    {
        oCFModEvent* pEvent = m_lEvents.GetFirst();
        pEvent->Unload();
        vStack.Add(pEvent);
        if (pEvent->GetList() == &m_lEvents)
            break; // an event that cannot leave the list would never end the loop
    }
    // Loading in reverse restores the order. A, B, C are taken off in that order; C, B, A then
    // each join the head, and the list reads A, B, C again.
    for (uint32_t i = vStack.Count(); i-- > 0;)
        vStack[i]->Load();
}

void oReloadFModBankSets()
{
    // A reload's delegates may give any set back to the library (or load
    // one): each set is guarded on its own life, and the walk owns nothing
    // a delegate can reach. Every bank is unloaded already: each set
    // forgets its dead handles first, so that a set reset or freed by a
    // delegate before its own reload does not unload them again.
    oCTVector<oCFModEventProject*> vProjects;
    for (oIResource* pResource : s_oFModProjectLibrary.GetLoaded())
    {
        auto* pProject = static_cast<oCFModEventProject*>(pResource);
        pProject->m_vpBanks.Clear();
        pProject->m_vpBuses.Clear();
        vProjects.Add(pProject);
    }
    const oCLifeAnchor oWalk;
    (void)oWalkLifeGuarded(
        vProjects.Data(), vProjects.Count(), oWalk,
        [](oCFModEventProject& a_rProject) -> const oCLifeAnchor& { return a_rProject.m_oLife; },
        [](oCFModEventProject& a_rProject) {
            // A set destroyed by one of its delegates has no events left to reload, and touching
            // its list would read freed memory.
            if (a_rProject.Reload() != oCFModEventProject::oERead::SetGone)
                a_rProject.ReloadEvents();
        });
}

// --- lookups -------------------------------------------------------------------------

oCAudioEventDescription* oCFModEventProject::GetEventDescription(oCAudioStudioSystem* a_pSystem, const char* a_pPath) const
{
    // The lookup's result code is not examined here: the description starts as null, and callers
    // test the pointer.
    if (a_pSystem == nullptr || a_pPath == nullptr)
        return nullptr;
    oCAudioEventDescription* pDescription = nullptr;
    // A path with a ':' already names its kind, as "event:/Door" or "snapshot:/Cave" does, and is
    // passed on unchanged; "Door" becomes "event:/Door".
    if (std::strchr(a_pPath, ':') != nullptr)
    {
        a_pSystem->GetEvent(a_pPath, &pDescription);
        return pDescription;
    }
    char acPath[512];
    const size_t uLength = std::strlen(a_pPath);
    // The 8 is the seven characters of "event:/" and the closing zero, so a path of up to 504
    // characters fits the buffer; a longer one is built as a string.
    if (uLength + 8 <= sizeof acPath)
    {
        std::memcpy(acPath, "event:/", 7);
        std::memcpy(acPath + 7, a_pPath, uLength + 1);
        a_pSystem->GetEvent(acPath, &pDescription);
    }
    else
        a_pSystem->GetEvent((std::string("event:/") + a_pPath).c_str(), &pDescription);
    return pDescription;
}

// Example: with the symbol "_EN_" and code "DE", "Voice/_EN_/Hello" is looked up as
// "event:/Voice/_DE_/Hello". The first occurrence comes from the caller, who has searched for it
// already; null means there is none, and the path is used as it stands. The symbol must not be
// empty and the studio system must be set.
oCAudioEventDescription* oCFModEventProject::FindLocalisedAt(const char* a_pPath, const char* a_pFirst,
                                                           const char* a_pCode) const
{
    // Composed in place, with "event:/" in front when the path has no ':':
    // every occurrence of the symbol becomes prefix + code + suffix. A path
    // too long for the buffer takes the slow road.
    const size_t uPath = std::strlen(a_pPath);
    const size_t uSymbol = m_sLocSymbol.Length(), uCode = std::strlen(a_pCode);
    const size_t uPrefix = m_sSymbolPrefix.Length(), uSuffix = m_sSymbolSuffix.Length();
    char acPath[512];
    size_t uOut = 0;
    if (std::memchr(a_pPath, ':', uPath) == nullptr)
    {
        std::memcpy(acPath, "event:/", 7);
        uOut = 7;
    }
    // Starts over from the original path and ignores what the buffer holds; GetEventDescription
    // then adds "event:/" if it is needed.
    auto SlowRoad = [&]() {
        std::string sPath(a_pPath);
        std::string sLocalised(oFModProjectView(m_sSymbolPrefix));
        sLocalised.append(a_pCode).append(oFModProjectView(m_sSymbolSuffix));
        oFModProjectReplaceAll(sPath, oFModProjectView(m_sLocSymbol), sLocalised);
        return GetEventDescription(m_pStudio, sPath.c_str());
    };
    const char* pFrom = a_pPath;
    for (const char* pAt = a_pFirst; pAt != nullptr; pAt = std::strstr(pFrom, m_sLocSymbol.GetText()))
    {
        const size_t uRun = static_cast<size_t>(pAt - pFrom);
        // The whole next piece is measured before any of it is copied, so the four copies below
        // need no test of their own.
        if (uOut + uRun + uPrefix + uCode + uSuffix >= sizeof acPath)
            return SlowRoad();
        std::memcpy(acPath + uOut, pFrom, uRun);
        uOut += uRun;
        std::memcpy(acPath + uOut, m_sSymbolPrefix.GetText(), uPrefix);
        uOut += uPrefix;
        std::memcpy(acPath + uOut, a_pCode, uCode);
        uOut += uCode;
        std::memcpy(acPath + uOut, m_sSymbolSuffix.GetText(), uSuffix);
        uOut += uSuffix;
        pFrom = pAt + uSymbol;
    }
    const size_t uRest = uPath - static_cast<size_t>(pFrom - a_pPath);
    if (uOut + uRest >= sizeof acPath)
        return SlowRoad();
    std::memcpy(acPath + uOut, pFrom, uRest);
    uOut += uRest;
    oCAudioEventDescription* pDescription = nullptr;
    // The length travels with the text, so no closing zero is written to the buffer.
    m_pStudio->GetEvent(std::string_view(acPath, uOut), &pDescription);
    return pDescription;
}

// Looks the path up in the language of the given code only: there is no second try in English or
// with the path as written, and the result is not remembered.
oCAudioEventDescription* oCFModEventProject::FindLocalisedEvent(const char* a_pPath, const char* a_pCode) const
{
    if (m_pStudio == nullptr || a_pPath == nullptr || a_pCode == nullptr)
        return nullptr;
    if (m_sLocSymbol.IsEmpty())
        return GetEventDescription(m_pStudio, a_pPath);
    return FindLocalisedAt(a_pPath, std::strstr(a_pPath, m_sLocSymbol.GetText()), a_pCode);
}

oCAudioEventDescription* oCFModEventProject::FindEvent(const char* a_pPath) const
{
    if (m_pStudio == nullptr || a_pPath == nullptr)
        return nullptr;
    const int32_t iLanguage = oFModProjectLanguage();
    // A remembered result holds only for one studio system, one bank generation and one language.
    // A change in any of them empties the map, since a description may be gone or another
    // language's event may now be the right one.
    if (m_pFoundStudio != m_pStudio || m_uFoundGeneration != m_pStudio->GetBankGeneration() ||
        m_iFoundLanguage != iLanguage)
    {
        m_mFound.clear();
        m_pFoundStudio = m_pStudio;
        m_uFoundGeneration = m_pStudio->GetBankGeneration();
        m_iFoundLanguage = iLanguage;
    }
    const std::string_view sPath(a_pPath);
    const auto it = m_mFound.find(sPath);
    // A null is remembered too, so an event that does not exist is searched once and not at every
    // call, until the map is emptied.
    if (it != m_mFound.end())
        return it->second;
    oCAudioEventDescription* pFound = FindEventUncached(a_pPath);
    // The limit keeps the map from growing without end when paths are composed at run time.
    // Emptying it costs only new searches.
    if (m_mFound.size() >= 4096)
        m_mFound.clear();
    m_mFound.emplace(std::string(sPath), pFound);
    return pFound;
}

// Tries the current language, then English, then the path as written. With the symbol "_FR_" and
// language "DE", the path "_FR_/Hi" is tried as "_DE_/Hi", "_EN_/Hi" and finally "_FR_/Hi".
oCAudioEventDescription* oCFModEventProject::FindEventUncached(const char* a_pPath) const
{
    if (!m_sLocSymbol.IsEmpty() && !m_sBareSymbol.IsEmpty())
        if (const char* pAt = std::strstr(a_pPath, m_sLocSymbol.GetText()))
        {
            const char* pCode = oFModProjectLanguageCode();
            // When the symbol already stands for the current language, replacing it would give the
            // same path, so only the lookup at the end is made.
            if (std::strcmp(pCode, m_sBareSymbol.GetText()) != 0)
            {
                if (oCAudioEventDescription* pFound = FindLocalisedAt(a_pPath, pAt, pCode))
                    return pFound;
                // The English try is skipped for a symbol that is itself English, because the path
                // as written covers it below, and for language 0.
                if (oFModProjectLanguage() != 0 && std::strcmp("EN", m_sBareSymbol.GetText()) != 0)
                    if (oCAudioEventDescription* pFound = FindLocalisedAt(a_pPath, pAt, "EN"))
                        return pFound;
            }
        }
    return GetEventDescription(m_pStudio, a_pPath);
}

// An identifier names one recording, so for a set with a language symbol the found event's path is
// read back and searched again in the current language. FindEvent ends with the path as written,
// so a missing translation leads back to the event first found.
oCAudioEventDescription* oCFModEventProject::FindEventById(const oSAudioGuid& a_rId) const
{
    if (m_pStudio == nullptr)
        return nullptr;
    oCAudioEventDescription* pDescription = nullptr;
    if (m_pStudio->GetEventById(a_rId, &pDescription) != oEAudioResult::Ok)
        pDescription = nullptr;
    if (m_sLocSymbol.IsEmpty() || pDescription == nullptr ||
        std::strcmp(oFModProjectLanguageCode(), m_sBareSymbol.GetText()) == 0)
        return pDescription;
    char acPath[512];
    int32_t iRetrieved = 0;
    // An event whose path cannot be read into the buffer is returned as found, in its own
    // language, rather than lost.
    if (pDescription->GetPath(acPath, sizeof acPath, &iRetrieved) != oEAudioResult::Ok)
        return pDescription;
    if (std::strstr(acPath, m_sLocSymbol.GetText()) != nullptr)
        return FindEvent(acPath);
    return pDescription;
}

namespace
{
// Walks every event of every bank of the system in the layer's order;
// stops when a_fnVisit answers true. The index of that event, or -1.
template<class TVisit>
int32_t oFModProjectWalkEvents(oCAudioStudioSystem* a_pSystem, TVisit a_fnVisit)
{
    oCAudioBank* apBanks[oCFModEventProject::kiMaxListedBanks];
    int32_t iBanks = 0;
    if (a_pSystem == nullptr ||
        a_pSystem->GetBankList(apBanks, oCFModEventProject::kiMaxListedBanks, &iBanks) != oEAudioResult::Ok)
        return -1;
    int32_t iIndex = 0;
    // The array is static and shared by all calls, so a visitor must not start another walk: that
    // would overwrite the events this one is still reading.
    static oCAudioEventDescription* s_apEvents[oCFModEventProject::kiMaxListedEvents];
    for (int32_t b = 0; b < iBanks; ++b)
    {
        int32_t iEvents = 0;
        // A bank that cannot list its events takes up no indices; the next bank's events follow on
        // directly.
        if (apBanks[b]->GetEventList(s_apEvents, oCFModEventProject::kiMaxListedEvents, &iEvents) != oEAudioResult::Ok)
            continue;
        // The index runs on across banks: if the first bank has 3 events, the second bank's first
        // event has index 3.
        for (int32_t e = 0; e < iEvents; ++e, ++iIndex)
            if (a_fnVisit(iIndex, s_apEvents[e]))
                return iIndex;
    }
    return -1;
}
} // namespace

// Counts through every bank of the studio system, other sets' banks included, so an index is good
// only until a bank is loaded or unloaded. A negative index or one past the end gives null.
oCAudioEventDescription* oCFModEventProject::GetEventByIndex(int32_t a_iIndex) const
{
    oCAudioEventDescription* pFound = nullptr;
    oFModProjectWalkEvents(m_pStudio, [&](int32_t i, oCAudioEventDescription* p) {
        if (i != a_iIndex)
            return false;
        pFound = p;
        return true;
    });
    return pFound;
}

int32_t oCFModEventProject::GetEventIndex(const oCAudioEventDescription* a_pDescription) const
{
    // A set that is not loaded answers -1 before any bank is asked.
    if (m_uLoaded == 0 || a_pDescription == nullptr)
        return -1;
    return oFModProjectWalkEvents(m_pStudio, [a_pDescription](int32_t, oCAudioEventDescription* p) { return p == a_pDescription; });
}

// --- pools -------------------------------------------------------------------------

oSFModEventInstance* oCFModEventProject::AcquirePooledInstance(uint32_t a_uPool)
{
    if (a_uPool > 1)
        return nullptr;
    oSFModInstancePool& rPool = m_aoPools[a_uPool];
    oSFModPooledInstance* pNode = ::new (oNodeAllocatorTake(rPool.m_oAllocator)) oSFModPooledInstance();
    pNode->m_pPool = &rPool;
    oPushListNodeFront(rPool.m_lNodes, pNode);
    // The completion ties the holder to its node, so that the end of its instance gives the node
    // back without the caller's help.
    pNode->m_oHolder.m_oCompletion = {pNode, &ReleasePooledInstance};
    return &pNode->m_oHolder;
}

void oCFModEventProject::ReleasePooledInstance(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t)
{
    oSFModPooledInstance* pNode = static_cast<oSFModPooledInstance*>(a_pObject);
    // The node must belong to this holder and still be in its pool's list; any other call is
    // ignored, so nothing is unlinked or destroyed for it.
    if (pNode == nullptr || &pNode->m_oHolder != a_pHolder)
        return;
    oSFModInstancePool* pPool = pNode->m_pPool;
    if (pPool == nullptr || pNode->GetList() != &pPool->m_lNodes)
        return;
    // The pool pointer was read beforehand because the node is destroyed here. The holder lives
    // inside the node, so the caller's pointer to it is dead on return.
    oUnlinkListNode(pPool->m_lNodes, pNode);
    pNode->~oSFModPooledInstance();
    oNodePoolRelease(pPool->m_oAllocator.m_pPool, pNode);
}

void oCFModEventProject::GiveBackIdle(oSFModEventInstance* a_pHolder)
{
    // The completion function tells pooled holders from others: a holder owned elsewhere is left
    // alone, as is one that still has an instance.
    if (a_pHolder == nullptr || a_pHolder->m_pInstance != nullptr || a_pHolder->m_oCompletion.m_pfnMethod != &ReleasePooledInstance)
        return;
    ReleasePooledInstance(a_pHolder->m_oCompletion.m_pObject, a_pHolder, oSFModEventInstance::kiCompleted);
}

// Returns a holder only while it has an instance. The pointer stays good until that instance
// completes, because completion destroys the holder with its node.
oSFModEventInstance* oCFModEventProject::StartPooled(uint32_t a_uPool, oCFModEvent& a_rEvent, const oCVec3* a_pPosition)
{
    oSFModEventInstance* pHolder = AcquirePooledInstance(a_uPool);
    if (pHolder == nullptr)
        return nullptr;
    if (a_pPosition != nullptr)
        a_rEvent.StartAt(*pHolder, *a_pPosition);
    else
        a_rEvent.Start(*pHolder);
    // The instance decides, not the result of the start. A holder that got none would never
    // complete and so never return by itself, hence it is given back here.
    if (pHolder->m_pInstance != nullptr)
        return pHolder;
    GiveBackIdle(pHolder);
    return nullptr;
}
