#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

class oCGameScene;
class oCPartHolder3dObject;
class oC3dParticleEffectSetting;
class oIDebugDrawer;
class oI3dGraphNode;
class oSScheduler;

// The running particle effect (class 0x4DD7318) of an oC3dParticleEffectSetting:
// one emitter, effector and renderer runtime per entry of the setting's
// groups, a holder 3D object with the effect's tank, and a place in its
// scene graph's particle step (priority -12000, identifier 0xEF14149, + 1
// for effects whose every runtime is parallel-safe, run as a task set).
//
// Owners call, in order: ApplySettings, Attach, SetEmitting(true) or
// Schedule, Start; the step then runs the effect each frame; Stop; Detach;
// destruction. A finished effect (no particle, not emitting) tells its
// runtimes to stop with clearing and leaves the step on its own.
//
// The runtimes it calls may re-apply settings, change its pools and destroy
// the effect: every walk reads the pool afresh at each entry and stops at
// once when the effect died. The holder lives on the heap: a node deleted
// with the holder still on it leaves the effect detached, not dangling.
class oC3dParticleEffect : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oC3dParticleEffect);

public:
    static constexpr uint32_t ClassId = 0x4DD7318;
    static constexpr int32_t StepPriority = -12000;
    static constexpr uint32_t SerialStepId = 0xEF14149;
    static constexpr uint32_t ParallelStepId = SerialStepId + 1;
    // Render frames an only-when-visible effect may go undrawn and still run.
    static constexpr uint32_t UnseenFrames = 5;
    static constexpr float PrewarmStep = 1.0f / 15.0f;
    // Prewarm never simulates more than this many seconds ahead.
    static constexpr float PrewarmLimit = 30.0f;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    oC3dParticleEffect();
    oC3dParticleEffect(const oC3dParticleEffect&) = delete;
    oC3dParticleEffect& operator=(const oC3dParticleEffect&) = delete;
    // Detaches (leaving the step), destroys the runtimes and the holder.
    ~oC3dParticleEffect() override;

    // A burst: copies the setting's target position, seeds the effect's own
    // generator (seed x 214013 + 2531011) or points the runtimes at the
    // shared ones, bursts every enabled emitter, initialises the new
    // particles through the enabled effectors, then Schedule. An
    // only-when-visible effect undrawn for too long only schedules.
    virtual void Start(const oSTime& a_rTime);
    // Emission over the time by every enabled emitter, the new particles
    // initialised, bounds refreshed, then Schedule.
    virtual void Emit(const oSTime& a_rTime);
    // Emitting off; every runtime told to stop; with a_bClear the particles
    // and the holder's bounds go.
    virtual void Stop(bool a_bClear);
    // The enabled runtimes' editor drawing.
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags);
    // The enabled emitters' shape boxes, placed by the attached node's world
    // transform; starts from an empty box.
    virtual void GetEmitterBounds(oCBox3& a_rOut);

    // Hangs the holder on the node (Local) or on its graph's root (World),
    // sets the tank's particle extent, and hands the holder the renderers.
    void Attach(oI3dGraphNode* a_pNode);
    // Leaves the step, takes the renderers and the holder off, forgets the node.
    void Detach();
    // Turning it on schedules with the zero time.
    void SetEmitting(bool a_bEmitting);
    void SetPaused(bool a_bPaused) { m_bPaused = a_bPaused; }
    // Joins the particle step of the holder's graph (nothing when already
    // in it or the holder hangs in no graph with a step host); an
    // only-when-visible effect is prewarmed then.
    void Schedule(const oSTime& a_rTime);
    // Leaves the particle step (nothing when not in it), holder and pools
    // kept: an owner whose node leaves its graph calls it before the graph,
    // whose step host the effect points at, goes.
    void Unschedule();

    // The particle step's call, once a frame.
    void _UpdateStep(const oSTime& a_rTime);
    // The parallel particle step's call on the step's thread before it hands
    // the effects to the workers: brings the attached node's chain of world
    // transforms up to date, which effects hanging from one node (or from
    // nodes of one parent) share; on the workers they only read it.
    void _PrepareParallelStep(const oSTime& a_rTime);

    bool IsScheduled() const { return m_bScheduled; }
    bool IsParallel() const { return m_bParallel; }
    bool IsEmitting() const { return m_bEmitting; }
    bool IsPaused() const { return m_bPaused; }
    // The node it is attached to; null once that node was deleted (the
    // next step then detaches the effect, as Detach does).
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    // Never null: a holder deleted by its node is replaced by a fresh one.
    oCPartHolder3dObject& GetHolder();
    uint32_t GetLastDrawnFrame() const { return m_uLastDrawnFrame; }
    // The render module's current frame counts as the last one drawn (an
    // owner that starts the effect anew does not want it skipped as unseen).
    void MarkDrawnNow();
    uint32_t GetRandomState() const { return m_uRandomState; }
    // Ends with the effect: an owner that calls out while it holds the effect
    // (an attach tells the graph's listeners) learns by it whether it went.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    const oCTRsRuntimePool<oI3dParticleEmitter>& GetEmitters() const { return m_oEmitters; }
    const oCTRsRuntimePool<oI3dParticleEffector>& GetEffectors() const { return m_oEffectors; }
    const oCTRsRuntimePool<oI3dParticleRenderer>& GetRenderers() const { return m_oRenderers; }
    const oC3dParticleEffectSetting* GetEffectSetting() const;
    // In Local space the identity; in World space the node's world
    // transform, brought up to date first.
    oCMatrix4 GetWorldMatrix() const;

    oCGameScene* m_pScene = nullptr;
    const oSParticle* m_pParentParticle = nullptr;
    oCVec3 m_v3TargetPosition;

protected:
    // A change of the target position alone is copied and restarts nothing
    // (once the pools were built, whose runtimes then take the new
    // setting's entries); otherwise the effect is stopped and
    // cleared if scheduled, detached, its pools brought in step with the
    // setting, and attached again. It is left unscheduled.
    void OnSettingsSet() override;
    // The runtimes point into the setting being dropped: they are stopped
    // and destroyed with the effect's particles.
    void OnSettingsCleared() override;

private:
    void EmitContinuous(const oSTime& a_rTime);
    void Simulate(const oSTime& a_rTime);
    void Prewarm(const oSTime& a_rTime);
    // The enabled emitters' bursts (or emission over time) with every new
    // particle initialised; false when the effect died meanwhile.
    bool EmitNewParticles(const oSTime& a_rTime, bool a_bBurst);
    // Every effector's InitParticle on every new particle.
    bool InitNewParticles(const oCTVector<uint32_t>& a_rvIndices);
    // Stops every runtime with clearing; false when the effect died.
    bool StopRuntimes(bool a_bClear);
    // Whether every pool holds one runtime of the class of each group entry.
    bool PoolsMatch() const;
    bool IsHidden() const;
    oSParticleEmitContext MakeEmitContext(const oSTime& a_rTime) const;
    void RefreshHolderBounds();
    static void OnDrawn(void* a_pEffect, oI3dParticleRenderer& a_rRenderer);
    static void OnHolderDeleted(void* a_pEffect);
    // Detaches when the node went; true then.
    bool DetachFromDeadNode();

    oCPartHolder3dObject* m_pHolder = nullptr;
    oCGraphNodeRef m_oNode;
    oSScheduler* m_pStepHost = nullptr;
    bool m_bEmitting = false;
    bool m_bScheduled = false;
    bool m_bParallel = false;
    bool m_bPaused = false;
    bool m_bPoolsBuilt = false;
    // Set while the parallel step runs the effect: the node's transforms
    // were refreshed before and are read as they are.
    bool m_bNodeFresh = false;
    uint32_t m_uLastDrawnFrame = 0;
    oCTRsRuntimePool<oI3dParticleEmitter> m_oEmitters;
    oCTRsRuntimePool<oI3dParticleEffector> m_oEffectors;
    oCTRsRuntimePool<oI3dParticleRenderer> m_oRenderers;
    uint32_t m_uRandomState = 1;
    oCLifeAnchor m_oLife;
};

// The step the effects run in (serial or parallel, by identifier).
using oCParticleEffectStep = oCTArrayScheduleStep<oC3dParticleEffect, &oC3dParticleEffect::_UpdateStep,
                                                  &oC3dParticleEffect::_PrepareParallelStep>;
