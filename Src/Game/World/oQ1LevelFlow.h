#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class oCQ1GameScene;
class oCQ1StelesProgression;
class KLegacyLevelTable;
class oCResourceRef;
struct oSLoadedLevel;

// The level flow: which legacy level (0 "Intro", 1 to 6 the chapters, 7
// "Map", 8 "Epilogue") and sector the legacy game is in, the engine levels
// that follow them ("Levels", "NN_<folder>\LVLNN_SECSS.level.ot", sector 0
// the level's own), the level requests to the legacy game, the automatic
// save's timer and the completion ratio. Process-wide state bound to the
// root state's scene by InstallScene. Main thread only.

// A legacy level record's name field: a_uCapacity bytes, not necessarily
// ended by a zero byte.
struct oSQ1LegacyLevelName
{
    const char* m_pName = nullptr;
    std::uint32_t m_uCapacity = 0;
};
// The number of a name that begins "[<number>]" (an optional sign, then
// digits), read only within the field; false when it does not begin so.
// Numbers too large for 32 bits read as INT32_MAX (or its negative).
bool oParseQ1LevelNumber(const oSQ1LegacyLevelName& a_rName, std::int32_t& a_riOut);

constexpr std::uint32_t Q1LevelSlotCount = 20;
// Maps level numbers 1 to 19 to the legacy level records 1 to 19 by the
// bracketed number at the start of the record's name (a_aNames[0] is not
// read): the first record of a number claims its slot; later records of it,
// and records without a number or with one of 20 or more, are spares; the
// spares, in order, fill the last slots. Slot 0 is 0; a number no record
// claims keeps its slot.
void oReindexQ1Levels(const oSQ1LegacyLevelName (&a_aNames)[Q1LevelSlotCount],
                      std::int32_t (&a_aiSlots)[Q1LevelSlotCount]);

// What the completion ratio reads of the legacy progress record.
struct oSQ1RunProgress
{
    static constexpr std::uint32_t StateEntries = 11;
    std::uint8_t m_auStates[StateEntries] = {};
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uSecondFlags = 0;
    std::uint32_t m_uThirdFlags = 0;
    std::uint32_t m_uCollected = 0;
};
constexpr std::uint32_t Q1CompletionWeightCount = 11;
// Achieved over possible across the seven categories (weights w0 to w10);
// 0 when nothing is possible (every weight 0) or the ratio is not a number.
float oComputeQ1Completion(const oSQ1RunProgress& a_rProgress, const oCQ1StelesProgression& a_rSteles,
                           const float (&a_afWeights)[Q1CompletionWeightCount]);

class oCQ1LevelFlow
{
public:
    static constexpr float AutoSaveInterval = 60.0f;
    static constexpr std::int32_t NoLevel = -1;
    static constexpr std::int32_t NoSector = -1;
    static constexpr std::int32_t FirstLevel = 1;
    static constexpr std::int32_t LastLevel = 19;

    enum EListener : std::uint32_t
    {
        LevelChanged,
        SectorChanged,
        SectorEntered,
        LevelStarted,
        // After AutoSaveAndNotify: the saves context's current slot.
        Saved,
        ListenerKinds
    };
    using oFnListener = void (*)(void* a_pUser, std::int32_t a_iValue);

    // What the flow asks of the engine; tests replace it. The defaults act
    // on the current scene: its LoadLevel and UnloadLevel, its level
    // manager's LoadLevel (activated) and ReleaseLevel, its SaveSlot0; the
    // legacy level names and table are the legacy game's level table (a
    // record whose name field is empty has no name). The legacy request
    // (null: none sent).
    struct oSHooks
    {
        bool (*m_pfnLoadLevel)(const oCResourceRef& a_rLevel) = nullptr;
        oSLoadedLevel* (*m_pfnCreateSectorLevel)(const oCResourceRef& a_rLevel) = nullptr;
        void (*m_pfnReleaseSectorLevel)(oSLoadedLevel* a_pLevel) = nullptr;
        void (*m_pfnSaveSlot0)(bool a_bSkipFollowUps) = nullptr;
        bool (*m_pfnLegacyLevelName)(std::uint32_t a_uRecord, oSQ1LegacyLevelName& a_rName) = nullptr;
        // The legacy game manager is asked for a level: the current level
        // and the record index (or the value SendLegacyLevelRequest gives).
        void (*m_pfnSendLevelRequest)(std::int32_t a_iLevel, std::int32_t a_iValue) = nullptr;
        // The legacy level table SelectLegacyLevel acts on (null: none).
        KLegacyLevelTable* (*m_pfnLevelTable)() = nullptr;
        // Gives back a level m_pfnLoadLevel took.
        void (*m_pfnUnloadLevel)(const oCResourceRef& a_rLevel) = nullptr;
    };
    static const oSHooks& GetDefaultHooks();

    static oCQ1LevelFlow& Get();

    void SetHooks(const oSHooks& a_rHooks) { m_oHooks = a_rHooks; }
    // Binds the flow to the scene (null unbinds): the slots become the
    // identity.
    void InstallScene(oCQ1GameScene* a_pScene);
    oCQ1GameScene* GetCurrentScene() const { return m_pScene; }
    std::int32_t GetCurrentLevel() const { return m_iLevel; }
    std::int32_t GetCurrentSector() const { return m_iSector; }
    std::int32_t GetLoadedSector() const { return m_iLoadedSector; }
    std::int32_t GetPendingLevel() const { return m_iPendingLevel; }
    std::int32_t GetStartedLevel() const { return m_iStartedLevel; }
    float GetAutoSaveTimer() const { return m_fAutoSaveTimer; }
    std::int32_t GetLevelSlot(std::uint32_t a_uLevel) const
    {
        return a_uLevel < Q1LevelSlotCount ? m_aiSlots[a_uLevel] : 0;
    }
    oSLoadedLevel* GetSectorLevel() const { return m_pSectorLevel; }
    // Guards what the game layer shares with the legacy loader thread.
    std::mutex& GetLock() { return m_oLock; }

    // One listener per kind and function-user pair. A listener may add and
    // remove listeners while it is told: one removed before its turn is not
    // told, one added (also one taken out and added again) first hears the
    // next notice.
    void AddListener(EListener a_eKind, oFnListener a_pfn, void* a_pUser);
    void RemoveListener(EListener a_eKind, oFnListener a_pfn, void* a_pUser);

    // The current level again: the sector-entered listeners hear the
    // current sector. Another: it becomes current; unless it is -1 its own
    // level is loaded; the held sector level goes, then the own level of the
    // level before (the load this flow took of it), so that its engine
    // content does not stay over the next level; the sector is none and no
    // sector is loaded; the level-changed listeners hear it.
    void SetLevel(std::int32_t a_iLevel);
    // The level whose own level this flow holds a load of (NoLevel: none).
    std::int32_t GetHeldLevel() const { return m_iHeldLevel; }
    void SetSector(std::int32_t a_iSector);
    void AnnounceSector();
    // What the legacy game last told (the level whose file it read, its
    // current sector, 0 when none) becomes the flow's: a level other than
    // the current one is set, then a sector other than the current one.
    // The root state calls it once a frame on the main thread, before
    // Update: the sector notice comes from the legacy loader thread, and
    // levels load between frames, never inside the scene's update.
    void FollowLegacyGame(std::int32_t a_iLevel, std::int32_t a_iSector);
    // Once a frame: a new current sector's level replaces the held one (none
    // for sector 0; a level that cannot be made leaves none, tried again at
    // the next change); the automatic save's timer runs down.
    void Update(float a_fDelta);
    void ReleaseSectorLevel();

    // The legacy game is asked for a level: it becomes the pending level,
    // and the graphic synchronisation's clouds and special skies start
    // anew (a_iMode is the legacy request's mode, kept for it).
    void RequestLegacyLevel(std::int32_t a_iMode, std::int32_t a_iLevel);
    void SendLegacyLevelRequest(std::int32_t a_iValue);
    // The legacy level table's slot a_iIndex is selected unless it is the
    // table's current or already selected one (or outside the table); a
    // selected slot other than 0 whose state is ready to start is started.
    void SelectLegacyLevel(std::int32_t a_iIndex);
    // A level file was read: the pending level becomes the started level;
    // a pending level from 1 to 19 whose slot names a record is sent (and
    // no longer pending); others stay pending, unsent. The levels are
    // reindexed, the life cycle's pending frame is asked for (when the
    // current scene's game runs one), the level-started listeners hear
    // a_iValue.
    void OnLegacyLevelStarted(std::int32_t a_iValue);
    // The legacy level names through the hook, then oReindexQ1Levels.
    void ReindexLevels();

    // Slot 0 is saved with its follow-ups when the timer has run out, and
    // the timer starts again; nothing while it runs.
    bool AutoSave();
    // Slot 0 at once, without follow-ups, whatever the timer.
    void SaveRun();
    // AutoSave, then the saved listeners hear the current scene's current
    // slot (0 without a scene or saves); they hear it even while the timer
    // runs. What AutoSave answers.
    bool AutoSaveAndNotify();

    // The legacy game finished its last level: by the current scene's
    // lowest difficulty the run's achievement entries are reached (3: 9, 8,
    // 7 and 6; 2: 8, 7 and 6; 1: 7 and 6; 0: 6); from 1 on the profile's
    // finished-above-easiest flag is set. Then the end credits start when
    // the play state is the game's top state. Nothing without a scene.
    void EndRun();
    void SetFinishedAboveEasy();
    // Every save slot and the player profile start again.
    void ResetAllSlots();
    // The name of the legacy level record the level number is mapped to;
    // false for a number outside 0 to 19 or a record without a name.
    bool GetLegacyLevelName(std::uint32_t a_uLevel, oSQ1LegacyLevelName& a_rName) const;

    std::int32_t m_iRequestMode = 0;

    // The first achievement entry a finished run reaches at each lowest
    // difficulty (0 to 3); every entry from it to FinishedRunEntry is reached.
    static constexpr std::int32_t FinishedRunEntry = 6;

private:
    struct oSListener
    {
        oFnListener m_pfn = nullptr;
        void* m_pUser = nullptr;
        bool operator==(const oSListener& a_r) const { return m_pfn == a_r.m_pfn && m_pUser == a_r.m_pUser; }
    };
    void Notify(EListener a_eKind, std::int32_t a_iValue);

    oSHooks m_oHooks;
    oCQ1GameScene* m_pScene = nullptr;
    std::int32_t m_iLevel = 0;
    std::int32_t m_iSector = 0;
    std::int32_t m_iLoadedSector = 0;
    std::int32_t m_iHeldLevel = NoLevel;
    oSLoadedLevel* m_pSectorLevel = nullptr;
    std::int32_t m_iPendingLevel = 0;
    std::int32_t m_iStartedLevel = 0;
    float m_fAutoSaveTimer = 0.0f;
    std::int32_t m_aiSlots[Q1LevelSlotCount] = {};
    std::mutex m_oLock;
    oCTReentrantList<oSListener> m_avListeners[ListenerKinds];
};

// The scene operations on the current scene (nothing without one).
void oQ1LoadSlot0();
void oQ1LoadCurrentSlot();
void oQ1SaveToCurrentSlot();
void oQ1ResetSlot0();
// A new run: the legacy game manager's new-game reset (when the scene's
// legacy game runs), then the scene's ResetRun.
void oQ1StartNewRun();
