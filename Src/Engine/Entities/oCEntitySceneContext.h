#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oCMessageRelay.h"
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Entities/oCBudgetQueue.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oCEntity;
class oCEntitySettings;
class oCGameNamedEvent;
class oI3dGraphNode;

// What the context counts of an entity sector (the sector game objects
// register themselves): whether it is active and how many objects it holds.
class oIEntitySector
{
public:
    virtual ~oIEntitySector() = default;
    virtual bool IsSectorActive() const = 0;
    virtual std::uint32_t GetSectorObjectCount() const = 0;
    // The context's sectorization switch changed: while it is off, the
    // sector's spawners behave as if the sector were enabled.
    virtual void ApplySectorization(bool a_bActive) = 0;
};

// The figures PublishSectorStatistics leaves for the debug display.
struct oSEntitySectorStatistics
{
    bool m_bDisplay = false;
    bool m_bSectorizationActive = true;
    std::uint32_t m_uActiveSectors = 0;
    std::uint32_t m_uSectors = 0;
    std::uint32_t m_uActiveObjects = 0;
    std::uint32_t m_uObjects = 0;
};

// The entity system's context of one game scene (class 0xE8BB363). It owns
// the scene's default spawner, five phases with a scheduler each in which
// entity components and entity steps register, the time-scale modifiers of
// the whole scene, the deferred call queue that relays and functors post to,
// the pause state with its listeners, and the scene start and stop
// callbacks.
//
// Phases (step, priority, scheduler of the scene; then what runs after):
// pre 7000 main, then the deferred calls; step 6000 main, in slices of at
// most 0.04 s, the deferred calls after each slice; post -3000 main, then
// the deferred calls; last -9000 main, then the deferred calls and every
// listed spawner's DestroyPending, then the budget queue's turn; unscaled 500 unscaled, with the real
// frame time, then the deferred calls, DestroyPending and the time factor
// (the product of the time-scale modifiers from 1, given to a game scene as
// its time scale). The time-scale modifiers count down in the unscaled
// scheduler at 400, after the unscaled phase.
//
// Entities are never deleted inside a phase: a despawn request is a
// deferred call, and the entity is destroyed by its spawner's
// DestroyPending at the end of the next last or unscaled phase.
// Main thread only: the deferred queue and the callback lists take no lock,
// so what the phase schedulers run must not post from other threads.
class oCEntitySceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCEntitySceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xE8BB363;
    static constexpr std::int32_t PrePriority = 7000;
    static constexpr std::int32_t StepPriority = 6000;
    static constexpr std::int32_t PostPriority = -3000;
    static constexpr std::int32_t LastPriority = -9000;
    static constexpr std::int32_t UnscaledPriority = 500;
    static constexpr std::int32_t TimeScaleModifierPriority = 400;
    // The longest slice of the step phase (the float 0.04, bits 0x3D23D70A).
    static constexpr float StepSlice = 0.04f;
    using oFnContextCallback = void (*)(void* a_pUser, oCEntitySceneContext& a_rContext);
    using oFnNamedEvent = void (*)(void* a_pUser, const oCGameNamedEvent& a_rEvent);
    struct oSNamedEventListener
    {
        void* m_pUser = nullptr;
        oFnNamedEvent m_pfnEvent = nullptr;
    };

    struct oSPauseListener
    {
        void* m_pObject = nullptr;
        void (*m_pfnMethod)(void* a_pObject, bool a_bPaused) = nullptr;
        bool operator==(const oSPauseListener&) const = default;
    };
    struct oSContextCallback
    {
        void* m_pUser = nullptr;
        oFnContextCallback m_pfnCallback = nullptr;
        bool operator==(const oSContextCallback&) const = default;
    };

    oCEntitySceneContext();
    ~oCEntitySceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // Stores the scene and gives it to the default spawner, sets up the
    // time-scale modifiers and adds the five phase steps.
    void OnAttach(oIGameScene* a_pScene) override;
    // Removes the phase steps, clears the time-scale modifiers' temporaries,
    // despawns the default spawner's entities and forgets the scene.
    void OnDetach(oIGameScene* a_pScene) override;
    // The starting callbacks, then the default spawner joins the spawners.
    void OnSceneStarting() override;
    void OnSceneStarted() override;
    void OnSceneStopping() override;
    // The default spawner despawns everything and leaves the spawners list;
    // then the stopped callbacks.
    void OnSceneStopped() override;
    // Every entity of the default spawner hears OnContextNotify(a, b).
    virtual void NotifyEntities(std::uint32_t a_uA, std::uint32_t a_uB);
    // The factory of the scene's entities, on a template (null for an
    // entity without components): a game layer's context overrides it to
    // create its own entity class. The caller links and spawns it.
    virtual oCEntity* CreateEntity(oCEntitySettings* a_pSettings);

    // The node entities hang their nodes under while they are in the scene
    // (set by the game layer; null: entity nodes stay without parent).
    void SetRootNode(oI3dGraphNode* a_pRoot) { m_pRootNode = a_pRoot; }
    oI3dGraphNode* GetRootNode() const { return m_pRootNode; }

    // The debug-draw switch of entity sectors, registered at the first
    // attachment when no switch of that id exists.
    static constexpr std::uint32_t SectorDebugFlagId = 0xFB6E56A;
    // Sectors are listed while their game objects are registered.
    void AddSector(oIEntitySector* a_pSector)
    {
        if (!m_vpSectors.Contains(a_pSector))
            m_vpSectors.Add(a_pSector);
    }
    void RemoveSector(oIEntitySector* a_pSector) { m_vpSectors.Remove(a_pSector); }
    // Counts the sectors, the active ones and the objects of each, for the
    // debug display (with its switch).
    void PublishSectorStatistics();
    const oSEntitySectorStatistics& GetSectorStatistics() const { return m_oSectorStatistics; }
    bool m_bSectorDebugDisplay = true;

    // Sectorization is active while neither request to disable it is set;
    // the cinematic request is held while a cinematic that disables it
    // runs, the other is the game's. A request that changes the flag has it
    // applied to every listed sector in list order, then the statistics are
    // published; one that leaves the flag as it was refreshes only the
    // statistics' copy of the flag.
    enum class oESectorizationRequest : std::uint8_t
    {
        Cinematic,
        Game,
    };
    void SetSectorizationDisabled(oESectorizationRequest a_eRequest, bool a_bDisabled);
    bool IsSectorizationDisabled(oESectorizationRequest a_eRequest) const
    {
        return m_abSectorizationDisabled[a_eRequest == oESectorizationRequest::Cinematic ? 0 : 1];
    }
    // The state step of the requests: a changed state is applied to the
    // sectors as above; the statistics' copy is refreshed either way.
    void SetSectorizationState(bool a_bActive);
    bool IsSectorizationActive() const { return m_bSectorizationActive; }

    // Every listener hears the flag (they walk a copy: a listener may leave).
    void SetPaused(bool a_bPaused);
    bool IsPaused() const { return m_bPaused; }
    void AddPauseListener(const oSPauseListener& a_rListener) { m_vPauseListeners.Add(a_rListener); }
    void RemovePauseListener(const oSPauseListener& a_rListener) { m_vPauseListeners.Remove(a_rListener); }
    std::uint32_t GetPauseListenerCount() const { return m_vPauseListeners.Size(); }

    // The step id of component phase steps (the component base's class id).
    static constexpr std::uint32_t CpntStepId = 0xC60832C;
    // Puts a component's member into the array step of its priority in one
    // of the phase schedulers. Component steps run one after another on the
    // main thread: what they call (the deferred queue, entity signals,
    // listener lists) takes no lock.
    template <class C, void (C::*TMethod)(const oSTime&)>
    static void ScheduleCpntStep(oSScheduler& a_rScheduler, C* a_pCpnt, std::int32_t a_iPriority)
    {
        oCTArrayScheduleStep<C, TMethod>::Schedule(a_rScheduler, a_pCpnt, a_iPriority, CpntStepId, false);
    }
    template <class C, void (C::*TMethod)(const oSTime&)>
    static void UnscheduleCpntStep(oSScheduler& a_rScheduler, C* a_pCpnt, std::int32_t a_iPriority)
    {
        oCTArrayScheduleStep<C, TMethod>::Unschedule(a_rScheduler, a_pCpnt, a_iPriority, CpntStepId);
    }

    // Runs every deferred call, oldest first, those posted meanwhile too,
    // but at most MaxCallsPerReceiver calls per receiver in one run: the
    // calls past that (a relay posting itself again and again, such as a
    // tester whose condition keeps flipping) wait, in their order, for the
    // next run, so that no frame hangs on them. They wait in the queue
    // itself, so RemoveReceiver during the run takes them too; a run started
    // from inside a call leaves them waiting. False when a call destroyed
    // the context (the run ends there).
    static constexpr std::uint32_t MaxCallsPerReceiver = 16;
    [[nodiscard]] bool RunDeferredCalls();
    oCMessageRelay::oCMessageList& GetDeferredCalls() { return m_oDeferredCalls; }
    // Spawners whose pending destructions the last and unscaled phases run.
    void AddSpawner(oCSpawner* a_pSpawner);
    void RemoveSpawner(oCSpawner* a_pSpawner) { m_vpSpawners.Remove(a_pSpawner); }
    const oCTVector<oCSpawner*>& GetSpawners() const { return m_vpSpawners; }
    oCSpawner& GetDefaultSpawner() { return m_oDefaultSpawner; }
    oCEntityModifiersHolder& GetTimeScaleModifiers() { return m_oTimeScaleModifiers; }
    // The last product of the time-scale modifiers (1 before any frame).
    float GetTimeFactor() const { return m_fTimeFactor; }
    // Budget 16 and maximum age 3 while attached; its turn ends the last
    // phase.
    oCBudgetQueue& GetBudgetQueue() { return m_oBudgetQueue; }

    // Every listener hears the event, in the order they were added. An event
    // sent while one is being dispatched follows it, to the whole list. A
    // listener may remove itself or others, add listeners (told this event
    // in the same delivery, after the others: the listeners are a callback
    // vector, called with oCallAllReentrant) or destroy the context (the
    // delivery ends, the pending events go with it) while it is told.
    // Removing takes the first listener of that pair.
    void SendNamedEvent(const oCString& a_rsName);
    void AddNamedEventListener(void* a_pUser, oFnNamedEvent a_pfnEvent);
    void RemoveNamedEventListener(void* a_pUser, oFnNamedEvent a_pfnEvent);

    // Dies with the context: what counts in it (the depths below) guards on it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    // The component switches and the spawns running now in this scene,
    // nested: each bounds its own kind of loop (components switching one
    // another, templates spawning themselves) for this scene alone.
    std::uint32_t m_uTransitionDepth = 0;
    std::uint32_t m_uSpawnDepth = 0;

    oSScheduler m_oPreScheduler;
    oSScheduler m_oStepScheduler;
    oSScheduler m_oPostScheduler;
    oSScheduler m_oLastScheduler;
    oSScheduler m_oUnscaledScheduler;
    // Called while the callbacks may change them: removed ones are passed
    // over, added ones wait for the next call.
    oCTReentrantList<oSContextCallback> m_vSceneStarting;
    oCTReentrantList<oSContextCallback> m_vSceneStarted;
    oCTReentrantList<oSContextCallback> m_vSceneStopping;
    oCTReentrantList<oSContextCallback> m_vSceneStopped;

private:
    void RunPre(const oSTime& a_rTime);
    void RunStep(const oSTime& a_rTime);
    void RunPost(const oSTime& a_rTime);
    void RunLast(const oSTime& a_rTime);
    void RunUnscaled(const oSTime& a_rTime);
    // False when a despawn destroyed the context.
    [[nodiscard]] bool DestroyPending();
    void UpdateTimeFactor();
    // False when a callback destroyed the context.
    [[nodiscard]] bool Call(oCTReentrantList<oSContextCallback>& a_rCallbacks);

    // The message word of a call waiting for the next run (zero otherwise).
    static constexpr std::uintptr_t HeldCallMark = 1;
    oCMessageRelay::oCMessageList m_oDeferredCalls;
    oCBudgetQueue m_oBudgetQueue;
    // Each entry's object is the listener's pair, owned by the entry (freed
    // when it is removed, which the call running it never reads again).
    static intptr_t TellNamedEventListener(void* a_pListener, void* a_pEvent);
    oSCallbackVector m_oNamedEventListeners;
    oCTVector<oCGameNamedEvent*> m_vpPendingEvents;
    bool m_bDispatching = false;
    oCEntityModifiersHolder m_oTimeScaleModifiers;
    oCSpawner m_oDefaultSpawner;
    oCTVector<oCSpawner*> m_vpSpawners;
    oCCallScheduleStep m_oPreStep;
    oCCallScheduleStep m_oStepStep;
    oCCallScheduleStep m_oPostStep;
    oCCallScheduleStep m_oLastStep;
    oCCallScheduleStep m_oUnscaledStep;
    oCTReentrantList<oSPauseListener> m_vPauseListeners;
    oI3dGraphNode* m_pRootNode = nullptr;
    oCLifeAnchor m_oLife;
    // Walked while sectors apply a switch (they may leave, join or go).
    oCTReentrantList<oIEntitySector*> m_vpSectors;
    oSEntitySectorStatistics m_oSectorStatistics;
    bool m_abSectorizationDisabled[2] = {false, false};
    bool m_bSectorizationActive = true;
    float m_fTimeFactor = 1.0f;
    bool m_bPaused = false;
    bool m_bStepsAdded = false;
};
