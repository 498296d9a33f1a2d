#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oSNodePool.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/Resources/oIGlobalResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"
#include "Platform/Audio/oCAudioStudioSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class oCFModEvent;
class oCFModEventProject;

// The studio system of the program's FMOD module: null while there is no
// such module, while it refuses (silent, no driver, no core system) or when
// it runs without a studio system.
oCAudioStudioSystem* oGetFModStudioSystem();

// A holder kept in one of a bank set's instance pools, with its place in
// the pool's list.
struct oSFModPooledInstance : public oCTNodeListNode<oSFModPooledInstance, 0>
{
    oSFModEventInstance m_oHolder;
    struct oSFModInstancePool* m_pPool = nullptr;
    // Ends when the node goes back (its holder dies with it).
    const oCLifeAnchor& GetListEntry() const { return m_oHolder.GetLife(); }
};

// A pool of holders: the list of those taken and the node pool they come from.
struct oSFModInstancePool
{
    oCTNodeList<oSFModPooledInstance, 0> m_lNodes;
    oSNodeAllocator m_oAllocator{nullptr, sizeof(oSFModPooledInstance)};
};

// A bank set: the resource ("*.bankset", class 8820) that loads FMOD Studio
// banks listed in a small text file and finds the events of the loaded
// banks by path, by identifier and by language.
//
// File: the first line is exactly "[BANKSET]"; "B=<path>" names a bank
// relative to the file's folder ('/' or '\\'; "[LOC]" stands for the current
// language code, "[PLATFORM]" for "Win32"); "LOCSYMBOL=<symbol>" names the
// text that localised event paths carry (the last line wins); other lines
// are ignored. A bank path that leaves the resource root is refused (the
// line is skipped) and so is a line longer than 1024 characters. A bank
// that is not in the root or does not load (missing, a folder, damaged),
// and a bank set file that does not read while a studio system runs, are
// said with the file through the run's fault report (oReportRunFault);
// the game plays on without their sounds.
//
// Events (oCFModEvent) resolved against a bank set are kept in its list of
// loaded events, in order; the language switch reloads the set and then its
// events. Main thread only.
class oCFModEventProject : public oIResource
{
    oMETA_CLASS_DECLARE(oCFModEventProject);

public:
    static constexpr uint32_t kuClassId = 8820;
    static constexpr int32_t kiMaxLineLength = 1024;
    static constexpr int32_t kiMaxBusesPerBank = 512;
    static constexpr int32_t kiMaxListedBanks = 256;
    static constexpr int32_t kiMaxListedEvents = 1024;

    // A process-wide notification: called with the bank set.
    struct oSDelegate
    {
        void* m_pObject = nullptr;
        void (*m_pfnFunction)(void* a_pObject, oCFModEventProject* a_pProject) = nullptr;
        bool operator==(const oSDelegate&) const = default;
    };
    // Called at the start of every unload and reload.
    static oCTReentrantList<oSDelegate>& GetUnloadList();
    // Called at the end of every read attempt, successful or not.
    static oCTReentrantList<oSDelegate>& GetLoadedList();
    // A delegate called may add or remove delegates of either list (one
    // removed before its turn is not called; one added, also one removed
    // and added again, waits for the next call) or destroy the bank set:
    // the delegates after it are not called then, nothing more of the
    // unload, reload or read is done, and the answer says the set went
    // (Unload false, ReadFile and Reload SetGone), so the caller touches it
    // no more. The language switch (oReloadFModBankSets) passes over a set
    // destroyed meanwhile. The library's own calls (LoadContent, LoadCooked,
    // ResetContent) cannot hear it: a delegate may give a set back to its
    // library only when the library is not loading, reloading or freeing
    // that set.

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    ~oCFModEventProject() override;

    // --- resource
    // The reader on the bank set file (ReadFile(GetFilePath())).
    bool LoadContent() override;
    // Unload, then the base reset.
    void ResetContent() override;
    bool UsesCooking() const override { return true; }
    // The cooked path is not used: a bank set always reads its own file.
    bool LoadCooked(const oCString& a_sPath) override;
    // The project reads its bank set itself, cooked or not.
    bool ReadsCookedFile() const override { return false; }

    // The file the bank set reads: the resource's full path, or its entry's
    // source when the reference gives none; ".fev" gets ".bankset" appended.
    oCString GetFilePath() const;
    // What a read (or reload) came to.
    enum class oERead : uint8_t
    {
        NotRead, // no file, no studio system, or not a bank set
        Read,    // the first line matched, even when no bank loaded
        SetGone, // a delegate destroyed the set: touch it no more
    };
    // Reads a bank set file (see the class comment): Read when the file
    // existed, a studio system ran and the first line matched. The loaded
    // list hears the outcome whatever it was.
    [[nodiscard]] oERead ReadFile(const oCString& a_sPath);
    // Unload list, pools emptied (each holder stopped; those not manual
    // released), this set's banks unloaded, its lists emptied and the
    // studio system forgotten. Other bank sets keep their banks. False when
    // a delegate destroyed the set (then nothing more was done).
    [[nodiscard]] bool Unload();
    // Unload list, the studio system forgotten, the bank and bus lists
    // emptied (the language switch has unloaded every bank), then ReadFile.
    [[nodiscard]] oERead Reload();
    // Unloads every loaded event (head first) and loads them again in the
    // reverse order, so that the list keeps its order.
    void ReloadEvents();

    // --- lookups (null without a studio system)
    oCAudioEventDescription* GetEventDescription(oCAudioStudioSystem* a_pSystem, const char* a_pPath) const;
    oCAudioEventDescription* FindLocalisedEvent(const char* a_pPath, const char* a_pCode) const;
    // Answers are remembered per path text while the studio system's banks
    // and the language stay as they were (at most 4096 paths, then the
    // memory starts again).
    oCAudioEventDescription* FindEvent(const char* a_pPath) const;
    oCAudioEventDescription* FindEventById(const oSAudioGuid& a_rId) const;
    oCAudioEventDescription* GetEventByIndex(int32_t a_iIndex) const;
    // -1 when absent or while the resource is not loaded.
    int32_t GetEventIndex(const oCAudioEventDescription* a_pDescription) const;

    // --- instance pools: 0 (A, UI button actions) and 1 (B, entity components)
    // An idle holder linked at the head of the pool; its completion delegate
    // ({its node, ReleasePooledInstance}) gives it back when its instance is
    // released.
    oSFModEventInstance* AcquirePooledInstance(uint32_t a_uPool);
    // The node release of a pooled holder (its completion delegate, with its
    // node as the object): the node leaves the pool's list and goes back to
    // the node pool.
    static void ReleasePooledInstance(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t a_iReason);
    const oSFModInstancePool& GetPool(uint32_t a_uPool) const { return m_aoPools[a_uPool]; }
    // A pooled holder that received no instance goes back at once (the
    // caller's start failed); a holder with an instance is left alone.
    void GiveBackIdle(oSFModEventInstance* a_pHolder);
    // Takes a holder of the pool and starts the event in it (at the position
    // when given); a holder whose instance could not be made goes back at
    // once, so failed starts never grow the pool. The holder, or null.
    oSFModEventInstance* StartPooled(uint32_t a_uPool, oCFModEvent& a_rEvent, const oCVec3* a_pPosition = nullptr);

    const oCTVector<oCAudioBank*>& GetBanks() const { return m_vpBanks; }
    const oCTVector<oCAudioBus*>& GetBuses() const { return m_vpBuses; }
    oCAudioStudioSystem* GetStudioSystem() const { return m_pStudio; }
    const oCString& GetLocSymbol() const { return m_sLocSymbol; }
    const oCString& GetBareSymbol() const { return m_sBareSymbol; }
    const oCString& GetSymbolPrefix() const { return m_sSymbolPrefix; }
    const oCString& GetSymbolSuffix() const { return m_sSymbolSuffix; }
    oCTNodeList<oCFModEvent, 0>& GetLoadedEvents() { return m_lEvents; }
    // Loaded, with a studio system and not holding placeholder content.
    bool IsUsable() const { return m_uLoaded != 0 && !m_bDefaultContent; }

    // The game's own bank set: "Bank\\Korvel1.bankset" in "Audio".
    static oCTGlobalResourceRef<oCFModEventProject>& GetMainBankSet();
    // For a set of placeholder content whose file is not there (gone, or
    // something else than a file in its place, which the archives do not
    // list): says so once, with the path a_rRef names, through the run's
    // fault report. True when the set is such a one.
    bool SayNotInRoot(const oCResourceRef& a_rRef);

private:
    friend void oReloadFModBankSets();
    // False when a delegate destroyed this bank set: touch nothing of it.
    [[nodiscard]] bool Call(oCTReentrantList<oSDelegate>& a_rList);
    // The localised lookup with the first occurrence of the symbol known
    // (null: the long-path road).
    oCAudioEventDescription* FindLocalisedAt(const char* a_pPath, const char* a_pFirst, const char* a_pCode) const;
    oCAudioEventDescription* FindEventUncached(const char* a_pPath) const;
    // Stops every pooled holder immediately and gives it back, then frees
    // every node left. What a holder's end tells (its listeners, then its
    // completion delegate) may give holders back (one not reached is passed
    // over), take new ones (not stopped: freed with the rest, which stops
    // them without telling anyone) or destroy the set: false then, and
    // nothing of the set is touched.
    [[nodiscard]] bool EmptyPools();
    void SetLocSymbol(const char* a_pSymbol);

    oCTVector<oCAudioBank*> m_vpBanks;
    oCTVector<oCAudioBus*> m_vpBuses;
    bool m_bAbsenceSaid = false;
    oSFModInstancePool m_aoPools[2];
    oCLifeAnchor m_oLife; // a delegate called may destroy the bank set
    oCString m_sLocSymbol;
    oCString m_sBareSymbol;
    oCString m_sSymbolPrefix;
    oCString m_sSymbolSuffix;
    oCAudioStudioSystem* m_pStudio = nullptr;
    oCTNodeList<oCFModEvent, 0> m_lEvents;
    // FindEvent's memory and what it was filled under.
    struct oSFindHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view a_s) const { return std::hash<std::string_view>()(a_s); }
    };
    mutable std::unordered_map<std::string, oCAudioEventDescription*, oSFindHash, std::equal_to<>> m_mFound;
    mutable const oCAudioStudioSystem* m_pFoundStudio = nullptr;
    mutable uint64_t m_uFoundGeneration = 0;
    mutable int32_t m_iFoundLanguage = -1;
};

oCTLibrary<oCFModEventProject>& oGetFModEventProjectLibrary();

// The language switch of the FMOD module (installed as its bank reload
// hook): every loaded bank set forgets its banks (the module has unloaded
// them), then each reloads, then its events. A set destroyed by a delegate
// meanwhile (the one reloading or another) is passed over; a set loaded
// meanwhile waits for the next switch.
void oReloadFModBankSets();
