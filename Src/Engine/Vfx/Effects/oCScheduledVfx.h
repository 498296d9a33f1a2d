#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Diagnostics/oLiveCounts.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <memory>
#include <vector>

class oCBasic3dGraphNode;
class oCGameObject;
class oCSceneGraph;
class oCScheduledVfxSceneContext;
class oIDebugDrawer;
class oIMetaClass;
class oIScheduledVfxRuntime;
class oIScheduledVfxSettings;
class oCScheduledVfxSettings;
class oSScheduler;

// The scheduled part of an effect object: the runtimes of its pool, the
// scene node it plays at (null while detached) and its place in the scene's
// scheduled-effect context, which it joins at the front when attached and
// leaves when detached. Address-bound while attached. Runtimes added with
// AddRuntime are not owned; the pool made from the effect's settings is.
//
// Whoever plays an instance may ask to be told when it ends: end callbacks
// are called once, in the order they were added, when the instance ends
// (End) or is stopped while playing, and are cleared before the first is
// called (a callback may add or remove callbacks, or stop the instance,
// without being called twice). The instance owner is an opaque tag of
// whoever plays it; it is not the game object the effect belongs to.
//
// A copy of a scheduled-effect description (ApplyScheduleSettings) plays
// the description's effects on its own copy of the description's timeline:
// one runtime per listed effect in its effect pool (attached to the copy's
// node), control blocs that start and stop them, event blocs whose events
// the copy receives (and hands to its event receivers). Playing, it is
// listed in the update step (priority -11000, identifier 51414162) of its
// node's scene graph, which advances the timeline once a frame; the end of a
// timeline that does not loop, or a stop, takes it out and ends it.
class oCScheduledVfx : public oCTNodeListNode<oCScheduledVfx, 0>, public oIGameNamedEventReceiver
{
    oMETA_CLASS_DECLARE(oCScheduledVfx);

public:
    static constexpr std::uint32_t ClassId = 51414162;
    static constexpr std::int32_t StepPriority = -11000;
    static constexpr std::uint32_t StepId = ClassId;

    explicit oCScheduledVfx(oCGameObject* a_pOwner = nullptr) : m_pOwner(a_pOwner)
    {
        oLiveCountAdd(oELiveCount::EffectCopies, 1);
    }
    oCScheduledVfx(const oCScheduledVfx&) = delete;
    oCScheduledVfx& operator=(const oCScheduledVfx&) = delete;
    // Leaves its context when still attached; frees the pool.
    virtual ~oCScheduledVfx();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }

    // Stores the node, attaches every runtime to it, copies the node's
    // placement and, when the owner's scene has a scheduled-effect context,
    // goes first in its list. Attaching while attached detaches first. An
    // attach or detach run by a call out meanwhile stands: this one ends
    // after it (answering true). False when a call out (the detach's end callbacks, a runtime, an
    // effect) destroyed the effect: nothing of it is touched then.
    [[nodiscard]] bool Attach(oCBasic3dGraphNode* a_pNode);
    // Leaves the context's list, stops immediately, detaches every runtime
    // and forgets the node. An attach running now ends after it. Nothing of
    // the effect is touched once a call out destroyed it. False then.
    [[nodiscard]] bool Detach();
    // Starts every runtime. False when a runtime destroyed the effect.
    [[nodiscard]] bool Start();
    // Stops every runtime; the effect no longer plays. Stopping a playing
    // instance ends it (its end callbacks run). Nothing of the effect is
    // touched once a call out destroyed it: false then.
    [[nodiscard]] bool Stop(bool a_bImmediate);
    // The instance has played to its end: it no longer plays and its end
    // callbacks run. Nothing when it does not play.
    void End();

    using oFnEnded = void (*)(void* a_pContext, oCScheduledVfx& a_rInstance);
    struct oSEndCallback
    {
        void* m_pContext = nullptr;
        oFnEnded m_pfn = nullptr;
        bool operator==(const oSEndCallback& a_rOther) const
        {
            return m_pContext == a_rOther.m_pContext && m_pfn == a_rOther.m_pfn;
        }
    };
    // Called once, at the next end (an end running now calls it at its next).
    void AddEndCallback(void* a_pContext, oFnEnded a_pfn) { m_vEndCallbacks.Add(oSEndCallback{a_pContext, a_pfn}); }
    // The first callback with that pair, when there is one; one taken out
    // while the end's callbacks run is not called.
    void RemoveEndCallback(void* a_pContext, oFnEnded a_pfn);
    std::uint32_t GetEndCallbackCount() const { return m_vEndCallbacks.Size(); }
    void SetInstanceOwner(void* a_pOwner) { m_pInstanceOwner = a_pOwner; }
    void* GetInstanceOwner() const { return m_pInstanceOwner; }
    // A word free for whoever spawned the copy (0 from each spawn): the
    // pool's StopAllWithTag stops the copies that carry one.
    void SetTag(std::uintptr_t a_uTag) { m_uTag = a_uTag; }
    std::uintptr_t GetTag() const { return m_uTag; }
    // A spawn took this copy: the play before it ends (see GetPlayLife).
    void NoteSpawn() { m_oPlay.Invalidate(); }
    // The copy's current play: ends when the copy is spawned again (the pool
    // reuses its storage for another play) or destroyed, so that a walk over
    // the pool's copies that guards it passes over a copy spawned again.
    const oCLifeAnchor& GetPlayLife() const { return m_oPlay; }

    // The timeline's named events (the names its event blocs send).
    void AddTimelineEvent(const oCString& a_rsName) { m_vsTimelineEvents.Add(a_rsName); }
    bool HasTimelineEvent(const oCString& a_rsName) const;
    // Who receives the timeline's named events (not owned). A receiver may
    // be destroyed at any time: each is guarded from here on, and one that
    // went is dropped before the next event.
    void AddEventReceiver(oIGameNamedEventReceiver* a_pReceiver);
    // May still hold receivers destroyed since the last event.
    const oCTVector<oIGameNamedEventReceiver*>& GetEventReceivers() const { return m_vpEventReceivers; }
    // Hands the target point to every runtime. False when a runtime
    // destroyed the effect.
    [[nodiscard]] bool SetTargetPosition(const oCVec3& a_v3Target);
    // Whether a runtime still shows something.
    bool HasLiveRuntime() const;
    // The loop mode it was started with: 0 never loops, 1 always, 2 as the
    // description says.
    void SetLoopMode(std::int32_t a_iMode) { m_iLoopMode = a_iMode; }
    std::int32_t GetLoopMode() const { return m_iLoopMode; }

    // The settings the pool is made from (not owned). The pool follows them
    // at the next SyncPool.
    void SetSettings(const oIScheduledVfxSettings* a_pSettings) { m_pSettings = a_pSettings; }
    const oIScheduledVfxSettings* GetSettings() const { return m_pSettings; }
    // Brings the pool in step with the settings: when they are not those the
    // pool was made from, the old pool is stopped at once and freed, and the
    // settings make the new one (none without settings), attached to the
    // effect's node when it has one. The old runtimes leave the effect
    // before they are stopped and freed. False when a runtime destroyed the
    // effect (the old pool is freed all the same).
    [[nodiscard]] bool SyncPool();
    // The next SyncPool makes the pool again even from the same settings
    // (they changed in place, or new ones took the old ones' address).
    void InvalidatePool() { m_bPoolMade = false; }
    // Hands every runtime the scene graph, starts them and marks the effect
    // playing. A runtime added meanwhile waits for the next play. False when
    // a runtime destroyed the effect.
    [[nodiscard]] bool Play(oCSceneGraph* a_pGraph);
    // Advances every runtime by the frame time while the effect plays. False
    // when a runtime destroyed the effect.
    [[nodiscard]] bool Update(float a_fFrameTime);
    // The first runtime (pool or added) whose class is a_pClass; null when
    // none is.
    oIScheduledVfxRuntime* FindRuntimeByType(const oIMetaClass* a_pClass) const;
    bool IsPlaying() const { return m_bPlaying; }
    uint32_t GetPoolSize() const { return m_vpPool.Count(); }

    // ---- the description's timeline

    // Applies the description's list to the effect pool, then Setup. Null
    // clears the effects and the timeline.
    void ApplyScheduleSettings(const oCScheduledVfxSettings* a_pSettings, std::int32_t a_iLoopMode);
    // The timeline becomes a copy of the description's (its blocs registered,
    // control blocs given the effect of the first list entry of their VFX
    // name, event blocs this copy as receiver); loop mode 0 never loops, 1
    // always, any other as the description says; the duration's base and
    // randomisation are taken.
    void Setup(const oCScheduledVfxSettings& a_rSettings, std::int32_t a_iLoopMode);
    // Plays the timeline from 0 (a randomised duration is drawn at each of
    // the two start passes: the second draw stands) and joins the update
    // step of the node's scene graph; without a node the copy is marked
    // registered but joins no step, so its timeline stands still.
    void Play();
    // A playing timeline is stopped, the copy leaves its step (when it is in
    // one) and ends (its end callbacks run once); every effect is stopped
    // in all cases.
    void StopTimeline(bool a_bImmediate);
    // The timeline advances by the frame's delta (0 while paused or held);
    // when it no longer plays, the copy leaves its step and ends.
    void UpdateTimeline(const oSTime& a_rTime);
    // The update step's call.
    void _UpdateStep(const oSTime& a_rTime) { UpdateTimeline(a_rTime); }
    void SetPaused(bool a_bPaused);
    // Whether the timeline plays, else whether an effect is alive.
    bool IsActive() const { return m_oCine.GetPlayer().IsPlaying() || m_oEffects.IsAlive(); }
    bool IsTimelinePlaying() const { return m_oCine.GetPlayer().IsPlaying(); }
    // The flags are three bytes: with the first or the second set, or the
    // third set while the timeline plays, every effect draws.
    void DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags);
    bool IsRegistered() const { return m_bRegistered; }
    oSScheduler* GetUpdateScheduler() const { return m_pScheduler; }
    // Whether the timeline holds an event bloc of that name.
    bool HasEvent(const oCString& a_rsName) const;
    // Whether the timeline holds a stick-time bloc named "end": a user that
    // ends such a copy gracefully sends it the named event "end" instead.
    bool HasEndHold() const;
    // Every bloc of the timeline hears the event.
    void ForwardNamedEvent(const oCGameNamedEvent& a_rEvent);
    // An event bloc's event: every event receiver hears it (a receiver may
    // destroy the copy: the others then hear nothing).
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;
    // The first runtime of exactly that class met by the effects' traversal
    // (an effect, then the runtimes it wraps, effect by effect); null when
    // none is.
    oIRsRuntime* FindEffectByType(const oIMetaClass* a_pClass);
    // The first effect runtime whose settings are named exactly so; null for
    // an empty name or when none is. Control blocs bind by it.
    oIVisualEffect* FindEffectByName(const oCString& a_rsName) const { return m_oEffects.FindByName(a_rsName); }
    // Forgets the description and destroys the effect runtimes.
    void ClearSettings();
    const oCScheduledVfxSettings* GetScheduleSettings() const { return m_pSchedule; }
    oCVisualEffectRtPool& GetEffects() { return m_oEffects; }
    oCCinematic& GetCinematic() { return m_oCine; }
    bool GetLoop() const { return m_bLoop; }
    float GetBaseDuration() const { return m_fBaseDuration; }

    void SetOwner(oCGameObject* a_pOwner) { m_pOwner = a_pOwner; }
    void AddRuntime(oIScheduledVfxRuntime* a_pRuntime) { m_vpRuntimes.Add(a_pRuntime); }
    // Null once the node was deleted (the node is not owned).
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCScheduledVfxSceneContext* GetContext() const { return m_pContext; }
    const oCVec3& GetPosition() const { return m_v3Position; }
    // Called by a context that goes while the effect is still listed.
    void ForgetContext() { m_pContext = nullptr; }

private:
    void RunEndCallbacks();
    // Detach's work, within the attach or detach that called it.
    [[nodiscard]] bool DetachNow();
    void StartPass();
    void LeaveStep();
    void ResolveBlocs();

    oCGameObject* m_pOwner;
    void* m_pInstanceOwner = nullptr;
    oCTReentrantList<oSEndCallback> m_vEndCallbacks;
    oCTVector<oCString> m_vsTimelineEvents;
    oCTVector<oIGameNamedEventReceiver*> m_vpEventReceivers;
    // One per receiver, in the same order: ends when that receiver goes.
    std::vector<std::unique_ptr<oCLifeGuard>> m_vpEventReceiverLives;
    std::int32_t m_iLoopMode = 2;
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    oCScheduledVfxSceneContext* m_pContext = nullptr;
    oCTVector<oIScheduledVfxRuntime*> m_vpRuntimes;
    oCTVector<oIScheduledVfxRuntime*> m_vpPool;
    const oIScheduledVfxSettings* m_pSettings = nullptr;
    // The settings the pool was made from; the pool is made once per change.
    const oIScheduledVfxSettings* m_pPoolSettings = nullptr;
    bool m_bPoolMade = false;
    bool m_bPlaying = false;
    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;

    const oCScheduledVfxSettings* m_pSchedule = nullptr;
    oCVisualEffectRtPool m_oEffects;
    oCCinematic m_oCine;
    oSScheduler* m_pScheduler = nullptr;
    float m_fRandBetweenLoop = 0.0f;
    float m_fBaseDuration = 1.0f;
    bool m_bLoop = false;
    bool m_bRegistered = false;
    bool m_bPaused = false;
    std::uintptr_t m_uTag = 0;
    oCLifeAnchor m_oLife;
    oCLifeAnchor m_oPlay;
    // Ends when a SyncPool begins to make the pool again.
    oCLifeAnchor m_oPoolMaking;
    // Ends when an attach or detach starts: an attach running meanwhile ends.
    oCLifeAnchor m_oAttaching;
};
