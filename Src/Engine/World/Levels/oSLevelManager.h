#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>
#include <unordered_map>

class oCLifeGuardArray;
class oCGameScene;
class oCMemoryBinaryStream;

// One level held by a level manager: the level read from its file, the
// file's identifier and links, the key that names it, and why it is held.
// A record is dropped when its load, dependency and sub-level counts are all
// 0. Address-bound: callbacks and batches keep pointers to records.
struct oSLoadedLevel
{
    oSLoadedLevel() = default;
    oSLoadedLevel(const oSLoadedLevel&) = delete;
    oSLoadedLevel& operator=(const oSLoadedLevel&) = delete;

    bool IsUnheld() const { return m_iLoadCount == 0 && m_iDependencyCount == 0 && m_iSubLevelCount == 0; }

    oCGameLevel m_oLevel;
    oCGameLevelIdentifier m_oIdentifier;
    oCGameLevelLinks m_oLinks;
    // Held only while the file is read.
    oCTResourceRef<oCGameStream> m_oStreamRef;
    oCResourceRef m_oKey;
    // Explicit loads (LoadLevel, CreateEmptyLevel, AddLevelFromStream).
    std::int32_t m_iLoadCount = 0;
    // How many held levels name this one among their dependencies.
    std::int32_t m_iDependencyCount = 0;
    // How many held levels name this one among their sub-levels, and how
    // many of those came from activated loads.
    std::int32_t m_iSubLevelCount = 0;
    std::int32_t m_iActivatedSubLevelCount = 0;
    // Set when its drop begins: from then on no key finds it (FindLevel),
    // so that a load made by a drop's callback reads a record of its own
    // instead of holding again the one going.
    bool m_bDropped = false;
    // Ends when the record is dropped (and with it): a walk over the
    // explicit loads held at its start passes over one dropped meanwhile.
    oCLifeAnchor m_oHeld;
    // Ends only with the record: a release walking its links learns through
    // it that a drop's callback unloaded and destroyed it.
    oCLifeAnchor m_oLife;
};

// The levels loaded into one game scene. Levels load synchronously from
// their game streams, follow their dependency and sub-level links, are
// registered in the scene, counted, and dropped when nothing holds them.
// Failures are reported by the result only (no message). Main thread only;
// callbacks must not unload levels of the batch being finished.
class oSLevelManager
{
public:
    using oFnLevelCallback = void (*)(void* a_pUser, oSLoadedLevel* a_pRecord);
    struct oSCallback
    {
        oFnLevelCallback m_pfnCallback = nullptr;
        void* m_pUser = nullptr;
        bool operator==(const oSCallback&) const = default;
    };

    explicit oSLevelManager(oCGameScene* a_pScene = nullptr) : m_pScene(a_pScene) {}
    oSLevelManager(const oSLevelManager&) = delete;
    oSLevelManager& operator=(const oSLevelManager&) = delete;
    // DestroyAll.
    ~oSLevelManager();
    // Unregisters and destroys every record still held, without callbacks;
    // the load order is emptied. For the owner's destruction.
    void DestroyAll();

    void SetScene(oCGameScene* a_pScene) { m_pScene = a_pScene; }
    // When set, a linked level that fails is skipped instead of failing the load.
    void SetTolerant(bool a_bTolerant) { m_bTolerant = a_bTolerant; }
    // Passed to the game-stream library when streams are resolved.
    void SetLoadingContext(void* a_pContext) { m_pLoadingContext = a_pContext; }

    // Loads the level of the key with its links (or counts one more load of
    // a held one), registers new levels in the scene and, with a_bActivate,
    // runs the scene's post-register pass. False, a_rpOut null and nothing
    // kept when the file, a stream or (unless tolerant) a link fails; false
    // and a_rpOut null too when a call out destroyed the manager (its scene
    // ended): nothing of it is touched then. The loads, releases and drops
    // below end the same way.
    bool LoadLevel(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut, bool a_bActivate);
    // The load of UI levels: as LoadLevel (a held level is shared and
    // counted once more), without the loading-progress begin and end and
    // without the scene's post-register pass (activation).
    bool LoadUiLevel(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut);
    // Gives back one explicit load of the key; nothing when the key is not
    // loaded or held only through links. The unloads and the release answer
    // false when a call out (a listener, a drop callback, a stop that ended
    // the scene) destroyed the manager during the call: nothing of it is
    // touched then, and the caller touches nothing of it either. True
    // otherwise, also when there was nothing to give back.
    [[nodiscard]] bool UnloadLevel(const oCResourceRef& a_rKey);
    // The record's load order entry and one explicit load (nothing for null).
    [[nodiscard]] bool UnloadRecord(oSLoadedLevel* a_pRecord);
    // The newest key of the load order.
    [[nodiscard]] bool UnloadLast();
    // Every key of the load order, oldest first.
    [[nodiscard]] bool UnloadAll();
    // Drops one explicit load of the record (none below 0).
    [[nodiscard]] bool ReleaseLevel(oSLoadedLevel* a_pRecord);
    // Makes the explicit loads equal the set: loads the keys not loaded yet,
    // then unloads the old ones not in the set; the first failing load stops
    // with false (what loaded before it stays). The code it calls may load
    // or unload levels: an explicit load held at the start that was given
    // back meanwhile (its level dropped) is passed over, also when its key
    // was loaded again (that load is the caller's, kept), and loads made
    // meanwhile stay. False, and nothing of the manager touched, when that
    // code destroyed the manager.
    [[nodiscard]] bool SetLevelSet(const oCTVector<oCResourceRef>& a_rvKeys);
    // A new empty level, loaded once, registered in the scene (null when a
    // call out destroyed the manager).
    [[nodiscard]] oSLoadedLevel* CreateEmptyLevel();
    // A level read from a binary copy in memory (the word 16, then a binary
    // object file) instead of its game stream.
    bool AddLevelFromStream(const oCResourceRef& a_rKey, oCMemoryBinaryStream& a_rStream, oSLoadedLevel*& a_rpOut);

    // Newest first; a record whose drop began is not found.
    oSLoadedLevel* FindLevel(const oCResourceRef& a_rKey) const;
    oSLoadedLevel* FindRecordOfLevel(const oCGameLevel* a_pLevel) const;
    oCGameLevel* FindLevelByShortId(const oCString& a_rsShortId) const;
    // The record's stream path cut before its first "."; false when no
    // record holds the level.
    bool GetLevelShortName(const oCGameLevel* a_pLevel, oCString& a_rsOut) const;
    // The record's short id; false (text unchanged) when no record holds the
    // level, false with the empty text copied when the id is empty.
    bool GetLevelShortId(const oCGameLevel* a_pLevel, oCString& a_rsOut) const;

    // Called for each level a load brings in (loaded) and each record that
    // goes (dropped). A callback may take callbacks out (one not called yet
    // is not called) or add some (called from the next level on).
    void AddLevelLoadedCallback(const oSCallback& a_rCallback) { m_vLoadedCallbacks.Add(a_rCallback); }
    void RemoveLevelLoadedCallback(const oSCallback& a_rCallback) { m_vLoadedCallbacks.Remove(a_rCallback); }
    void AddLevelDroppedCallback(const oSCallback& a_rCallback) { m_vDroppedCallbacks.Add(a_rCallback); }
    void RemoveLevelDroppedCallback(const oSCallback& a_rCallback) { m_vDroppedCallbacks.Remove(a_rCallback); }

    // Newest first.
    const oCTVector<oSLoadedLevel*>& GetLoadedLevels() const { return m_vpLoaded; }
    const oCTVector<oCResourceRef>& GetLoadOrder() const { return m_vLoadOrder; }

private:
    struct oSLoadBatch
    {
        explicit oSLoadBatch(const oCLifeAnchor& a_rManager) : m_oManager(a_rManager) {}
        // False once a call out destroyed the manager.
        [[nodiscard]] bool ManagerAlive() const { return m_oManager.IsAlive(); }
        oCLifeGuard m_oManager;
        // Which links of a record this batch has walked, by kind: a record
        // reached again by another path only has its own count raised, so
        // that a load costs time in proportion to the distinct levels, not
        // to the paths through them. Releases mirror it, so the counts a
        // load took are given back whole.
        enum : std::uint8_t
        {
            DependenciesTaken = 1,
            SubLevelsTaken = 2,
            DependenciesReleased = 4,
            SubLevelsReleased = 8
        };
        std::unordered_map<const oSLoadedLevel*, std::uint8_t> m_mWalked;
        // Marks the walk of a_uKind (a taken kind) or of its release, and
        // answers whether that walk is due: false when this batch did it
        // already since the opposite one.
        bool BeginWalk(const oSLoadedLevel* a_pRecord, std::uint8_t a_uKind, std::uint8_t a_uOpposite);
        // The records being linked by this batch's frames, each with a
        // guard on its hold: one dropped meanwhile (or one made in its freed
        // storage) is no longer visited.
        struct oSVisit
        {
            oSVisit(oSLoadBatch& a_rBatch, oSLoadedLevel* a_pRecord);
            ~oSVisit() { Leave(); }
            oSVisit(const oSVisit&) = delete;
            oSVisit& operator=(const oSVisit&) = delete;
            // Out of the batch's visits (also done by the destructor).
            void Leave();
            oSLoadBatch& m_rBatch;
            oSLoadedLevel* const m_pRecord;
            const oCLifeGuard m_oHeld;
            bool m_bIn = true;
        };
        oCTVector<const oSVisit*> m_vpVisited;
        oCTVector<oSLoadedLevel*> m_vpNew;
        oCTVector<oSLoadedLevel*> m_vpDropped;
        // A record whose links this batch's frame is releasing, with the
        // frame's guard on its life: a record destroyed meanwhile (or one
        // made in its freed storage) is no longer being released.
        struct oSRelease
        {
            oSRelease(oSLoadBatch& a_rBatch, const oSLoadedLevel* a_pRecord, const oCLifeGuard& a_rRecord);
            ~oSRelease() { m_rBatch.m_vpReleasing.Remove(this); }
            oSRelease(const oSRelease&) = delete;
            oSRelease& operator=(const oSRelease&) = delete;
            oSLoadBatch& m_rBatch;
            const oSLoadedLevel* const m_pRecord;
            const oCLifeGuard& m_rRecord;
        };
        oCTVector<const oSRelease*> m_vpReleasing;
        bool IsReleasing(const oSLoadedLevel* a_pRecord) const;
    };
    class oCBatchScope;

    // A new record for the key read from its game stream; null on failure.
    oSLoadedLevel* ReadNewRecord(const oCResourceRef& a_rKey);
    bool CreateLevelEntry(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut, bool a_bWithLinks, bool a_bActivated,
                          oSLoadBatch& a_rBatch);
    // The record's dependencies or sub-levels taken. False when one could not
    // be loaded and also when a call out destroyed the manager: every caller
    // asks the batch's ManagerAlive() first, so one answer serves both.
    [[nodiscard]] bool LoadDependencies(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch);
    [[nodiscard]] bool LoadSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch);
    // LoadSubLevels, and when it fails (unless tolerant) the release of what
    // it took, with a_rbOk set false. a_rbOk is also set false, and nothing of
    // the record released, when a drop's callback unloaded it. False when a
    // call out destroyed the manager (nothing of it touched).
    [[nodiscard]] bool TakeSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch, bool& a_rbOk);
    // These four answer false when a call out destroyed the manager (the
    // batch's guard): the caller touches nothing of it then.
    [[nodiscard]] bool ReleaseDependencies(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch);
    [[nodiscard]] bool ReleaseSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch);
    // ReleaseSubLevels' walk over the records its keys named before the first
    // call out, each guarded on its life (one freed meanwhile is passed over).
    [[nodiscard]] bool ReleaseSubLevelRecords(const oCTVector<oSLoadedLevel*>& a_rvpLinked,
                                              const oCLifeGuardArray& a_rAlive, bool a_bActivated,
                                              oSLoadBatch& a_rBatch);
    // ReleaseDependencies, then ReleaseSubLevels; the sub-levels are read
    // before the dependencies' release, so they are given back also when
    // that release's callbacks destroyed the record.
    [[nodiscard]] bool ReleaseLinks(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch);
    [[nodiscard]] bool Drop(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch);
    [[nodiscard]] bool FinishLoad(oSLoadBatch& a_rBatch);
    // Destroys the records a failed batch created (never registered).
    void AbortBatch(oSLoadBatch& a_rBatch);
    void AddLoad(oSLoadedLevel* a_pRecord);
    void LinkNewest(oSLoadedLevel* a_pRecord) { m_vpLoaded.Insert(0, a_pRecord); }
    void Unlink(oSLoadedLevel* a_pRecord) { m_vpLoaded.Remove(a_pRecord); }
    void FlushAndPostRegister();
    void DestroyRecord(oSLoadedLevel* a_pRecord);
    static bool IsVisited(const oSLoadBatch& a_rBatch, const oSLoadedLevel* a_pRecord);
    // Whether a record this batch is linking has the key (a cycle).
    static bool IsKeyVisited(const oSLoadBatch& a_rBatch, const oCResourceRef& a_rKey);

    bool m_bTolerant = false;
    oCGameScene* m_pScene = nullptr;
    oCTVector<oSLoadedLevel*> m_vpLoaded;
    oCTReentrantList<oSCallback> m_vLoadedCallbacks;
    oCTReentrantList<oSCallback> m_vDroppedCallbacks;
    oCTVector<oCResourceRef> m_vLoadOrder;
    void* m_pLoadingContext = nullptr;
    oCTVector<oSLoadBatch*> m_vpOpenBatches;
    std::int32_t m_iLoadDepth = 0;
    std::int32_t m_iDropDepth = 0;
    // Ends with the manager: batches and walks learn through it that a call
    // out destroyed it.
    oCLifeAnchor m_oLife;
};
