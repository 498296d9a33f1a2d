#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Game/Saves/oSSaveRecord.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"

#include <cstdint>

class oCGameSave;
class oCGameScene;
class oISerializable;
class oSSaveSystem;
struct oSTime;

// Which save a request addresses.
enum class oESaveTarget : uint32_t
{
    Profile = 0,
    Settings = 1,
    Slot = 2,
    None = 3,
};

// What a request does.
enum class oESaveRequestKind : uint32_t
{
    Load = 0,        // read the target's file
    LoadAll = 1,     // read the settings, the profile and every slot in one batch
    Save = 2,        // write the target's file
    Delete = 3,      // delete the target's files
    Synchronise = 4, // the slot's game save takes the scene's state (at once)
    Apply = 5,       // the slot's game save is applied to the scene (at once)
    None = 6,
};

// The display names of the kinds and targets ("Load", "Save", ...; none
// gives the empty text).
const char* oGetSaveRequestKindName(oESaveRequestKind a_eKind);
const char* oGetSaveTargetName(oESaveTarget a_eTarget);

// One request of a saves context. The listeners of the context receive it
// when it starts and when it ends; m_bDone holds the result by then.
struct oSSaveRequest
{
    oESaveTarget m_eTarget = oESaveTarget::None;
    oESaveRequestKind m_eKind = oESaveRequestKind::None;
    int32_t m_iSlot = -1;
    bool m_bArgument = true; // "Apply" reloads the saved levels
    bool m_bDone = false;    // the result once finished
};

// The scene context through which a game reads and writes what it keeps:
// one player profile, one settings save and a number of game save slots,
// each an object of a class the derived context names, bound to a record of
// the save system. Requests on them (load, save, delete, load everything)
// wait in a queue and run one at a time, in the order they were made, from
// a call step at priority 7000 of the scene's scheduler; "Synchronise with
// GameScene" and "Apply to GameScene" run at once. An identical waiting
// request is not queued twice. When a read is over, the two files of each
// record it read are tended (oTendSaveCopies: a damaged one repaired from
// the other, or both moved aside, and said) before the listeners hear of
// it, so a listener that writes a fresh save never replaces the player's.
//
// A request that addresses a slot outside 0..GetSlotCount()-1 is refused.
// Detaching takes the context's callbacks out of the save system, so a
// batch that finishes later never calls into a detached context. Main
// thread only; address-bound while attached.
class oCSavesSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCSavesSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x11C4E51C;
    static constexpr int32_t StepPriority = 7000;

    oCSavesSceneContext();
    ~oCSavesSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // Creates the saves and their records from the classes the derived
    // context names, binds each slot to the scene and adds the step.
    void OnAttach(oIGameScene* a_pScene) override;
    // Removes the step and the pending callbacks, destroys the records and
    // the saves.
    void OnDetach(oIGameScene* a_pScene) override;
    // Waiting requests are dropped (the running one still finishes).
    void OnSceneStopped() override;

    // --- Overridden by the game's context -------------------------------------
    virtual void ClearSlots();
    virtual void OnRequestHook() {}
    // Starts the first waiting request when none runs.
    virtual void ProcessNextRequest();
    // The classes of the saves; the null class (the default) creates none.
    // The slot class derives from oCGameSave.
    virtual oIMetaClass* GetProfileClass() const;
    virtual oIMetaClass* GetSettingsClass() const;
    virtual oIMetaClass* GetSlotClass() const;
    virtual uint32_t GetSlotCount() const { return 1; }
    virtual oCString GetProfileName() const { return oCString("PlayerProfile"); }
    virtual oCString GetSettingsName() const { return oCString("Settings"); }
    virtual oCString GetSlotName(uint32_t /*a_uIndex*/) const { return oCString("GameSave"); }

    // --- Requests -----------------------------------------------------------------
    // The general form; false when the request is refused (a slot index out
    // of range) or dropped as a duplicate of a waiting one. While the
    // context does not accept requests, only the next waiting one is
    // started.
    bool Request(oESaveTarget a_eTarget, oESaveRequestKind a_eKind, int32_t a_iSlot = -1);
    bool LoadProfile() { return Request(oESaveTarget::Profile, oESaveRequestKind::Load); }
    bool SaveProfile() { return Request(oESaveTarget::Profile, oESaveRequestKind::Save); }
    bool DeleteProfile() { return Request(oESaveTarget::Profile, oESaveRequestKind::Delete); }
    bool LoadSettings() { return Request(oESaveTarget::Settings, oESaveRequestKind::Load); }
    bool SaveSettings() { return Request(oESaveTarget::Settings, oESaveRequestKind::Save); }
    bool DeleteSettings() { return Request(oESaveTarget::Settings, oESaveRequestKind::Delete); }
    bool LoadAll() { return Request(oESaveTarget::None, oESaveRequestKind::LoadAll); }
    // One load per slot, in index order.
    void LoadSlots();
    bool SaveSlot(int32_t a_iSlot) { return Request(oESaveTarget::Slot, oESaveRequestKind::Save, a_iSlot); }
    bool DeleteSlot(int32_t a_iSlot) { return Request(oESaveTarget::Slot, oESaveRequestKind::Delete, a_iSlot); }
    bool SynchroniseSlot(int32_t a_iSlot) { return Request(oESaveTarget::Slot, oESaveRequestKind::Synchronise, a_iSlot); }
    bool ApplySlot(int32_t a_iSlot) { return Request(oESaveTarget::Slot, oESaveRequestKind::Apply, a_iSlot); }

    void SetAcceptingRequests(bool a_bAccept) { m_bAcceptingRequests = a_bAccept; }
    bool IsAcceptingRequests() const { return m_bAcceptingRequests; }

    // The slot the player plays in (the one a menu chose); 0 at start. Only
    // kept here: requests name their slot themselves.
    void SetCurrentSlot(int32_t a_iSlot) { m_iCurrentSlot = a_iSlot; }
    int32_t GetCurrentSlot() const { return m_iCurrentSlot; }

    // --- Queries --------------------------------------------------------------------
    // Whether some slot file exists (a slot record's ok flag is set).
    bool HasAnySlot() const;
    bool IsSlotOk(uint32_t a_uSlot) const;
    oCGameScene* GetGameScene() const { return m_pScene; }
    oISerializable* GetProfile() const { return m_pProfile; }
    oISerializable* GetSettings() const { return m_pSettings; }
    oSSaveRecord& GetProfileRecord() { return m_oProfileRecord; }
    oSSaveRecord& GetSettingsRecord() { return m_oSettingsRecord; }
    uint32_t GetSlotObjectCount() const { return m_vpSlots.Count(); }
    oCGameSave* GetSlot(uint32_t a_uSlot) const { return a_uSlot < m_vpSlots.Count() ? m_vpSlots[a_uSlot] : nullptr; }
    oSSaveRecord* GetSlotRecord(uint32_t a_uSlot) const
    {
        return a_uSlot < m_vpSlotRecords.Count() ? m_vpSlotRecords[a_uSlot] : nullptr;
    }
    uint32_t GetWaitingCount() const { return m_vpQueue.Count(); }
    const oSSaveRequest* GetWaiting(uint32_t a_uIndex) const { return m_vpQueue[a_uIndex]; }
    const oSSaveRequest* GetCurrentRequest() const { return m_pCurrent; }
    const oCCallScheduleStep& GetStep() const { return m_oStep; }

    // The save system the context works through; the process-wide one by
    // default. Set before attaching.
    void SetSaveSystem(oSSaveSystem* a_pSystem) { m_pSystem = a_pSystem; }

    // Called with the oSSaveRequest* when a request starts and when it ends.
    oSCallbackVector m_vRequestStarted;
    oSCallbackVector m_vRequestFinished;

private:
    void OnStep(const oSTime& a_rTime);
    void OnReadFinished(bool a_bResult);
    void OnWriteFinished(bool a_bResult);
    void OnDeleteFinished(bool a_bResult);
    // Ends the current request with a_bResult.
    void FinishCurrent(bool a_bResult);
    // Runs "Synchronise" or "Apply" on the slot at once; false when a
    // listener or a handler of the slot's operation detached or destroyed
    // the context meanwhile (the request is then gone, and the finished
    // listeners are not told): nothing of the context is touched then.
    [[nodiscard]] bool RunSlotOperation(oSSaveRequest& a_rRequest);
    // Tells the started listeners; false when one of them detached or
    // destroyed the context, which ends the request without running it.
    [[nodiscard]] bool TellStarted(oSSaveRequest& a_rRequest);
    oSSaveRecord* RecordOf(const oSSaveRequest& a_rRequest) const;
    void RemovePendingCallbacks();
    void DropWaiting();

    oCGameScene* m_pScene = nullptr;
    oISerializable* m_pProfile = nullptr;
    oSSaveRecord m_oProfileRecord;
    oISerializable* m_pSettings = nullptr;
    oSSaveRecord m_oSettingsRecord;
    oCTVector<oCGameSave*> m_vpSlots;
    oCTVector<oSSaveRecord*> m_vpSlotRecords;
    bool m_bAcceptingRequests = true;
    int32_t m_iCurrentSlot = 0;
    // Oldest first.
    oCTVector<oSSaveRequest*> m_vpQueue;
    oSSaveRequest* m_pCurrent = nullptr;
    oCCallScheduleStep m_oStep;
    oSSaveSystem* m_pSystem = nullptr;
    uint32_t m_uDetachCount = 0;
    oCLifeAnchor m_oLife; // a request's listeners or a slot's handlers may destroy the context
};
