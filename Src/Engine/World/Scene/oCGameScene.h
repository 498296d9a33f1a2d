#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameCallScheduleStep.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/Input/oSInputAction.h"

#include <cstdint>

class oCGameLevel;
class oCGameLevelIdentifier;
class oCGameLevelLinks;
class oCGameObject;
class oCLifeGuardArray;
class oCGameStream;
class oCMemoryBinaryStream;
class oCMonoStateStoreGo;
class oCMultiStateStoreGo;
class oCVariant;
class oIEngineGame;
struct oSCheckReport;

// The engine's game scene: runs the levels loaded into it. It owns their
// level manager, the registered levels (newest first) and their objects,
// the scene graph, the game time with its scale, pause and frame stepping,
// the queue of delayed game calls and the debug time controls. Each frame
// the state that owns the scene calls Frame. Main thread only. Levels must
// be unloaded before the scene is destroyed (its manager drops what is left).
class oCGameScene : public oIGameScene
{
    oMETA_CLASS_DECLARE(oCGameScene);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    static constexpr std::uint32_t ClassId = 0x1563F91;
    static constexpr std::int32_t UpdatePriority = 5000;
    static constexpr std::int32_t DeferredCallPriority = 4000;

    // {force stepping, step now}.
    struct oSStepFlags
    {
        bool m_bForceStepping = false;
        bool m_bStepNow = false;
    };
    // A script-visible object: its pointer and a type word.
    struct oSNamedObject
    {
        void* m_pObject = nullptr;
        std::uint32_t m_uType = 0;
    };
    using oFnPauseSignal = void (*)(void* a_pUser, bool a_bPaused);
    using oFnLevelSetSignal = void (*)(void* a_pUser, const oCResourceRef& a_rKey);
    // After a level was registered in the scene or unregistered from it.
    using oFnLevelChange = void (*)(void* a_pUser);

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    explicit oCGameScene(std::uint32_t a_uWord = 0);
    ~oCGameScene() override;

    // --- Game and contexts --------------------------------------------------
    // Stores the game, then CreateContexts. Detach: DestroyContexts, then
    // clears it.
    void Attach(oIEngineGame* a_pGame);
    void Detach();
    // Where derived scenes attach and remove their contexts; empty here.
    virtual void CreateContexts() {}
    virtual void DestroyContexts() {}
    oIEngineGame* GetGame() const { return m_pGame; }

    // --- Frame --------------------------------------------------------------
    // The per-frame entry: debug stepping keys, frame stepping and the time
    // scale applied, the unscaled scheduler run with the real time, then
    // Update with {scaled delta, real total}.
    void Frame(const oSTime& a_rRealTime, const oSStepFlags& a_rFlags);
    void Frame(const oSTime& a_rRealTime);
    // Applies a pending master level; unless paused or frozen, advances the
    // game time and runs the main scheduler with it.
    virtual void Update(const oSTime& a_rTime);
    virtual void Start();
    virtual void Stop();
    virtual void SetPaused(bool a_bPaused);
    void SetFrozen(bool a_bFrozen) { m_bFrozen = a_bFrozen; }
    // Up raises the hold counter, down lowers it.
    void SetHold(bool a_bUp) { m_iHold += a_bUp ? 1 : -1; }
    // On raises the suspend counter, off lowers it.
    void AdjustSuspend(bool a_bOn) { m_iSuspend += a_bOn ? 1 : -1; }
    std::int32_t GetSuspendCount() const { return m_iSuspend; }
    void SetTimeScale(float a_fScale) { m_fTimeScale = a_fScale; }
    void SetFrameStepping(bool a_bOn) { m_bFrameStepping = a_bOn; }
    void SetDebugTimeControl(bool a_bOn) { m_bDebugTimeControl = a_bOn; }
    void AddPauseListener(oFnPauseSignal a_pfn, void* a_pUser) { m_vPauseSignal.Add({a_pfn, a_pUser}); }
    void AddLevelSetListener(oFnLevelSetSignal a_pfn, void* a_pUser) { m_vLevelSetSignal.Add({a_pfn, a_pUser}); }

    // The scene's life, for code that calls into the scene (or a subclass
    // that goes on after the base class's step) and must learn whether a
    // call ended it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    bool IsStarted() const { return m_bStarted; }
    // Asks the script components that finish registering in this scene to
    // make their parameter lists match their scripts' values. Clear in a new
    // scene; only tools and tests set it.
    void SetRefreshFlag(bool a_bRefresh) { m_bRefresh = a_bRefresh; }
    bool GetRefreshFlag() const { return m_bRefresh; }
    bool IsPaused() const { return m_bPaused; }
    bool IsFrozen() const { return m_bFrozen; }
    bool IsFrameStepping() const { return m_bFrameStepping; }
    std::int32_t GetHold() const { return m_iHold; }
    float GetTimeScale() const { return m_fTimeScale; }
    float GetEffectiveScale() const { return m_fEffectiveScale; }
    const oSTime& GetGameTime() const { return m_oGameTime; }
    const oSTime& GetUnscaledTime() const { return m_oUnscaledTime; }

    // --- Levels and objects -------------------------------------------------
    oSLevelManager& GetLevelManager() { return m_oLevelManager; }
    const oSLevelManager& GetLevelManager() const { return m_oLevelManager; }
    // Links the level as the newest, takes its objects, stamps the game on
    // them, registers the multi game objects first, then the others; with
    // a_bPostRegister the post-register pass; starts the objects when the
    // scene is started.
    void RegisterLevel(oCGameLevel* a_pLevel, bool a_bPostRegister);
    // Unlinks the level; its objects leave the objects vector, the started
    // ones are stopped, each is unregistered and let go. The stops and
    // unregistrations may destroy objects, the level or the scene: a
    // destroyed object is not called again, an object taken out meanwhile
    // has left already, and one added to the level meanwhile does not join.
    // False when a call out destroyed the scene or the level: the caller
    // touches neither then (true for a level not registered here).
    [[nodiscard]] bool UnregisterLevel(oCGameLevel* a_pLevel);
    // Every registered object of every level, newest level first, gets
    // OnPostGameRegister.
    void RunPostRegisterPass();
    // An object a registered level gained or lost (oCGameLevel::AddObject,
    // RemoveObject). AddObject registers and starts the object; those calls
    // may destroy it, its level or the scene: false when the scene went.
    [[nodiscard]] bool AddObject(oCGameObject* a_pObject);
    // Stops (when the scene started it), tells and unregisters the object,
    // then takes it out. True when its leaving finished here and the object
    // and the scene still stand (also for null); false when a call out ended
    // the scene or the object, or took the object out again meanwhile (its
    // leaving finished there, and it may be back in the scene since): the
    // caller then touches neither before it finds out what stands.
    [[nodiscard]] bool RemoveObject(oCGameObject* a_pObject);
    // Each walks the objects as it finds them, each guarded on its place in
    // the scene (oCGameObject::GetScenePlace): an object that leaves the
    // scene (or whose level leaves it) during the walk is not called after
    // that, and one built in its storage that joins is another object; one
    // that joins is not called by the walk; a call that ends the scene ends
    // the walk. Start and Stop take every level's objects so when the
    // scene's state changes (Start before it calls anything, Stop once the
    // contexts heard it stopping): an object that joins a started scene
    // meanwhile is started once, by its joining, and waits for the next pass
    // of the others. Leaving is the same whether a walk runs or not: an
    // object the scene started and has not stopped (oCGameObject::
    // IsStartedByScene) is stopped and told by its leaving (RemoveObject;
    // UnregisterLevel stops), once, and a walk running passes over it from
    // then on; one not started yet, or already stopped, is not. The record
    // is written as the walk calls the object, so one that leaves from
    // inside its own start is stopped (inside that start), and one that
    // leaves from inside its own stop is not stopped again.
    void NotifyObjects(const oCTVector<oCGameObject*>& a_rvpObjects);
    void StartObjects(const oCTVector<oCGameObject*>& a_rvpObjects);
    void StopObjects(const oCTVector<oCGameObject*>& a_rvpObjects);
    // The game's check is not part of this scene yet; each level (newest
    // first), then each context.
    virtual void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport);

    const oCTVector<oCGameObject*>& GetObjects() const { return m_vpObjects; }
    const oCTVector<oCGameObject*>& GetUpdateList() const { return m_vpUpdateList; }
    const oCTNodeList<oCGameLevel, 0>& GetLevels() const { return m_lLevels; }
    // The first object whose name equals the text byte for byte.
    oCGameObject* FindGoByName(const oCString& a_rsName) const;
    // Every object whose name contains the text (case counts), in order.
    void FindAllGoContaining(const oCString& a_rsSubName, oCTVector<oCGameObject*>& a_rvpOut) const;
    // Script searches. The position is a 3-vector or a game object (its
    // world position); another value finds nothing. A candidate's name
    // contains the text (case counts) and its world position lies at most
    // a_fMaxRadius from the position.
    oCGameObject* Sc_FindGo(const oCString& a_rsName) const { return FindGoByName(a_rsName); }
    // Every candidate, in the object array's order.
    oCTVector<oCGameObject*> Sc_FindAllGoContaining(const oCString& a_rsSubName, const oCVariant& a_rPosition,
                                                   float a_fMaxRadius) const;
    // The nearest candidate; of equal distances the later one in the array.
    oCGameObject* Sc_FindNearestGoContaining(const oCString& a_rsSubName, const oCVariant& a_rPosition,
                                             float a_fMaxRadius) const;
    // The first object the tester accepts.
    oCGameObject* FindObject(const oITTester<oCGameObject>& a_rTester) const;
    // The first object whose name equals the text byte for byte and whose
    // class is the sound-event object (class id FModEventGoClassId): the
    // front-end menus find their music this way. Null when none.
    oCGameObject* FindFModEventGo(const oCString& a_rsName) const;
    static constexpr std::uint32_t FModEventGoClassId = 8800;
    // The registered state stores (newest first); the stores link and unlink
    // themselves at registration.
    oCTNodeList<oCMonoStateStoreGo, 0>& GetMonoStateStores() { return m_lMonoStateStores; }
    oCTNodeList<oCMultiStateStoreGo, 0>& GetMultiStateStores() { return m_lMultiStateStores; }
    // Listeners told after every RegisterLevel and UnregisterLevel that
    // changed the level list, in the order added. Remove takes the first
    // equal pair.
    void AddLevelChangeListener(oFnLevelChange a_pfn, void* a_pUser) { m_vLevelChange.Add({a_pfn, a_pUser}); }
    void RemoveLevelChangeListener(oFnLevelChange a_pfn, void* a_pUser);

    // --- Named objects --------------------------------------------------------
    void RegisterNamedObject(const oCString& a_rsName, void* a_pObject, std::uint32_t a_uType);
    void UnregisterNamedObject(const void* a_pObject);
    // The pair registered under the name, or {null, 0}.
    oSNamedObject FindNamedObject(const oCString& a_rsName) const;

    // --- Master level ---------------------------------------------------------
    // Replaces the last explicit load at the next Update (the whole level set
    // when nothing is loaded explicitly).
    void SetMasterLevel(const oCResourceRef& a_rKey);
    // SetMasterLevel with the key of the loaded level that holds a_pLevel;
    // nothing when none does. A key equal to the pending one changes nothing.
    void SetMasterLevelOf(const oCGameLevel* a_pLevel);
    bool HasPendingMasterLevel() const { return !m_oPendingMasterLevel.IsEmpty(); }

    // --- Game calls -----------------------------------------------------------
    // Queues a call due at the game time plus the delay, with a copy of
    // a_uArgBytes bytes of arguments (oCGameCallScheduleStep::Queue).
    void QueueGameCall(float a_fDelay, oCGameCallScheduleStep::oFnInvoke a_pfnInvoke, void* a_pCall,
                       const void* a_pArgs = nullptr, std::uint32_t a_uArgBytes = 0);
    oCGameCallScheduleStep& GetGameCallStep() { return m_oGameCallStep; }
    oCSceneGraph& GetSceneGraph() { return m_oSceneGraph; }

    oSInputAction& GetStepModeAction() { return m_oStepModeAction; }
    oSInputAction& GetSingleStepAction() { return m_oSingleStepAction; }
    oSInputAction& GetFastForwardAction() { return m_oFastForwardAction; }
    // The current pad's axis value that speeds time up under debug time
    // control; none installed reads 0.
    void SetSpeedAxisReader(float (*a_pfnRead)(std::uint32_t a_uAxis)) { m_pfnReadAxis = a_pfnRead; }

    // --- Viewpoints -------------------------------------------------------------
    // Where the scene is seen from: the game camera's position (0) and a
    // second one (1, a free or editing camera), with a switch selecting the
    // current one. Whoever moves a camera stores its position; objects that
    // depend on the point of view (render-settings zones) read the current
    // one each update. Both start at the origin, the first selected.
    void SetViewpointPosition(std::uint32_t a_uIndex, const oCVec3& a_rv3Position)
    {
        if (a_uIndex < 2)
            m_av3Viewpoints[a_uIndex] = a_rv3Position;
    }
    void SelectSecondViewpoint(bool a_bSecond) { m_bSecondViewpoint = a_bSecond; }
    bool IsSecondViewpointSelected() const { return m_bSecondViewpoint; }
    const oCVec3& GetViewpointPosition() const { return m_av3Viewpoints[m_bSecondViewpoint ? 1 : 0]; }

private:
    template <class F>
    struct oSSignalEntry
    {
        F m_pfn;
        void* m_pUser;
        bool operator==(const oSSignalEntry&) const = default;
    };

    void RunUpdateStep(const oSTime& a_rTime);
    void RunDeferredCallStep(const oSTime& a_rTime);
    // False when a registration ended the scene.
    bool RegisterObjects(const oCTVector<oCGameObject*>& a_rvpObjects);
    void RegisterObject(oCGameObject* a_pObject);
    // False when the level set or the signal's listeners ended the scene.
    [[nodiscard]] bool ApplyPendingMasterLevel();
    void CallLevelSetSignal(const oCResourceRef& a_rKey);
    void CallLevelChange();
    static bool FiredThisFrame(const oSInputAction& a_rAction);

    oCSceneGraph m_oSceneGraph;
    oIEngineGame* m_pGame = nullptr;
    oCString m_sText;
    oSLevelManager m_oLevelManager;
    oCResourceRef m_oPendingMasterLevel;
    bool m_bMasterLevelPending = false;
    oCTReentrantList<oSSignalEntry<oFnLevelSetSignal>> m_vLevelSetSignal;
    oCGameCallScheduleStep m_oGameCallStep;
    oCCallScheduleStep m_oUpdateStep;
    oCCallScheduleStep m_oDeferredCallStep;
    oCTVector<oCGameObject*> m_vpObjects;
    oCTVector<oCGameObject*> m_vpUpdateList;
    std::int32_t m_iUpdateCursor = -1; // the next entry the running update step calls; -1 when none runs
    oCLifeAnchor m_oLife;              // an update or a signal's listener may end the scene
    // Every registered level's objects, in the levels' order.
    oCTVector<oCGameObject*> LevelObjects() const;
    // False when a call ended the scene. The forms given a_rPlaces (a guard
    // per object on its scene place, taken before the walk called anything)
    // call only the objects whose guard stands; the others take the guards
    // first.
    bool CallObjects(const oCTVector<oCGameObject*>& a_rvpObjects, void (oCGameObject::*a_pfnCall)());
    // How a call changes the scene's record of having started an object
    // (oCGameObject::IsStartedByScene), written just before the call.
    enum class oEStartRecord : std::uint8_t
    {
        Keep,
        Started,
        Stopped,
    };
    bool CallObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces,
                     void (oCGameObject::*a_pfnCall)(), oEStartRecord a_eRecord = oEStartRecord::Keep);
    // The objects of a_rvpObjects the scene started and has not stopped.
    static oCTVector<oCGameObject*> StartedOnes(const oCTVector<oCGameObject*>& a_rvpObjects);
    bool StartObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces);
    bool StopObjects(const oCTVector<oCGameObject*>& a_rvpObjects, const oCLifeGuardArray& a_rPlaces);
    bool CallContexts(void (oIGameSceneContext::*a_pfnCall)());
    oCTNodeList<oCGameLevel, 0> m_lLevels;
    oCTNodeList<oCMonoStateStoreGo, 0> m_lMonoStateStores;
    oCTNodeList<oCMultiStateStoreGo, 0> m_lMultiStateStores;
    oCTReentrantList<oSSignalEntry<oFnLevelChange>> m_vLevelChange;
    std::int32_t m_iRegisteringDepth = 0;
    std::uint32_t m_auWords[2] = {0, 0};
    bool m_bStarted = false;
    bool m_bRefresh = false;
    bool m_bPaused = false;
    bool m_bFrozen = false;
    oSTime m_oGameTime;
    oSTime m_oUnscaledTime;
    float m_fTimeScale = 1.0f;
    float m_fEffectiveScale = 1.0f;
    oCTReentrantList<oSSignalEntry<oFnPauseSignal>> m_vPauseSignal;
    oCTVector<oCString> m_vsNamedObjectNames;
    oCTVector<oSNamedObject> m_vNamedObjects;
    oSInputAction m_oStepModeAction;
    oSInputAction m_oSingleStepAction;
    oSInputAction m_oFastForwardAction;
    std::uint32_t m_uSpeedAxis = 9;
    bool m_bFrameStepping = false;
    bool m_bDebugTimeControl = false;
    std::int32_t m_iHold = 0;
    std::int32_t m_iSuspend = 0;
    oCVec3 m_av3Viewpoints[2];
    bool m_bSecondViewpoint = false;
    float (*m_pfnReadAxis)(std::uint32_t a_uAxis) = nullptr;
};

// Whether an object file path names a binary file: every path but one of
// at least three characters ending in ".ot" (case counts).
bool oIsBinaryObjectPath(const oCString& a_rsPath);

// Loading a level file into a scene without its level manager: the caller
// owns the level. Resets the loading progress, reads the file (a path
// ending in ".ot" with the text loader, any other with the binary loader),
// and on success stamps the owner on the level and registers it in the
// scene, with the post-register pass when a_bPostRegister. False, nothing
// registered and the level emptied, on failure.
bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, const oCString& a_rsPath,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);
// The same from a binary copy (the word 16, then a binary object file).
bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, oCMemoryBinaryStream& a_rStream,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);
// The same from a loaded game stream; a stream that is not loaded fails.
bool oLoadLevelFile(oCGameScene& a_rScene, oIEngineGame* a_pOwner, oCGameLevel& a_rLevel, oCGameStream& a_rStream,
                    bool a_bPostRegister, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);
// The scene unregisters the level and runs the post-register pass (pointers
// of the other levels into it let their targets go), then the level destroys
// its objects.
void oUnloadLevelFile(oCGameScene& a_rScene, oCGameLevel& a_rLevel);
