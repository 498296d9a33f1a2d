#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Vfx/Trails/oI3dTrailEffector.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <cstdint>

class oC3dTrailEffectSetting;
class oCTrailGraphic3dObject;
class oI3dGraphNode;
class oIDebugDrawer;
class oSScheduler;

// The running trail effect (class 290416989) of an oC3dTrailEffectSetting:
// one emitter and one effector runtime per entry of the setting's groups,
// a trail object that holds and draws the trails, and a place in its
// scene's trail-effect step (priority -12090, identifier 290596793), which
// runs before the trail objects' own step.
//
// Owners call, in order: ApplySettings, AttachToNode, Start; the step then
// runs the effect each frame; Stop (gracefully the trails fade, then the
// effect leaves its step); Detach; destruction.
//
// The runtimes it calls may re-apply settings, change its pools and destroy
// the effect: every walk reads the pool afresh at each entry and stops at
// once when the effect died. The trail object lives on the heap: a node
// deleted with it still on it leaves the effect detached, not dangling.
class oC3dTrailEffect : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oC3dTrailEffect);

public:
    static constexpr uint32_t ClassId = 290416989;
    static constexpr int32_t StepPriority = -12090;
    static constexpr uint32_t StepId = 290596793;
    static constexpr uint32_t AlternateStepId = 290596796;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    oC3dTrailEffect();
    oC3dTrailEffect(const oC3dTrailEffect&) = delete;
    oC3dTrailEffect& operator=(const oC3dTrailEffect&) = delete;
    // Detaches (leaving the step), destroys the runtimes and the trail object.
    ~oC3dTrailEffect() override;

    // Hangs the trail object on the node (Local) or on its graph's root
    // (World); the object joins its own step there.
    void AttachToNode(oI3dGraphNode* a_pNode);
    // Nothing without a resolved material. Seeds the effect's state (seed x
    // 214013 + 2531011) or hands out the shared ones, starts every emitter's
    // trail (the effectors hear of each new head) and joins the step.
    void Start(const oSTime& a_rTime);
    // Immediate: every trail goes at once and the effect leaves its step.
    // Graceful: the heads are released (their trails fade) and the effect
    // runs until every active emitter's countdown (its node life) ran out.
    // A gracefully stopped emitter starts no new trail until the next Start.
    void Stop(bool a_bImmediate);
    // Leaves the step, takes the trail object off its node, frees every
    // head and trail, forgets the node.
    void Detach();
    // Releases the head of that emitter (if any) and stops it.
    void StopEmitter(uint32_t a_uIndex);
    // The visitor on every effector, then every emitter; false at the first
    // false answer.
    bool VisitRuntimes(oIRsRuntimeTraverser& a_rVisitor);
    // The editor's drawing: the ribbons' triangles (through the node's world
    // transform in Local space), then every active emitter and enabled
    // effector with the trail object's node and the emit matrix.
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags);
    void SetPaused(bool a_bPaused) { m_bPaused = a_bPaused; }
    void SetScene(void* a_pScene) { m_pScene = a_pScene; }
    void* GetScene() const { return m_pScene; }

    // The step's call: Update, with a zero time while paused.
    void _UpdateStep(const oSTime& a_rTime);
    // One frame: the active emitters move (a slow one stops its trail, a
    // fast stopped one starts a new one; a frame without time measures no
    // speed and does neither), then the enabled effectors act;
    // once every active emitter finished stopping, the effect leaves its step.
    void Update(const oSTime& a_rTime);

    bool IsScheduled() const { return m_bScheduled; }
    bool IsPaused() const { return m_bPaused; }
    // The node it is attached to; null once that node was deleted (the
    // next Update then detaches the effect, as Detach does).
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    // Never null: an object deleted by its node is replaced by a fresh one.
    oCTrailGraphic3dObject& GetTrailObject();
    uint32_t GetRandomState() const { return m_uRandomState; }
    const oCTRsRuntimePool<oI3dTrailEmitter>& GetEmitters() const { return m_oEmitters; }
    const oCTRsRuntimePool<oI3dTrailEffector>& GetEffectors() const { return m_oEffectors; }
    const oC3dTrailEffectSetting* GetEffectSetting() const;
    // Local: the identity; World: the node's world transform, brought up to
    // date first.
    oCMatrix4 GetEmitMatrix() const;

protected:
    // Stops at once if scheduled, detaches, brings both pools in step with
    // the setting and attaches again; it does not start again.
    void OnSettingsSet() override;
    // The runtimes point into the setting being dropped: they are stopped
    // and destroyed with every trail.
    void OnSettingsCleared() override;

private:
    void Schedule();
    void Unschedule();
    // The emitter's trail started; the enabled effectors hear of its head.
    // False when the effect died meanwhile.
    bool StartEmitter(oI3dTrailEmitter& a_rEmitter, const oSTrailEmitContext& a_rContext);
    oSTrailEmitContext MakeEmitContext(const oSTime& a_rTime);
    static void OnObjectDeleted(void* a_pEffect);

    oCTrailGraphic3dObject* m_pObject = nullptr;
    void* m_pScene = nullptr;
    oCGraphNodeRef m_oNode;
    oSScheduler* m_pStepHost = nullptr;
    bool m_bScheduled = false;
    bool m_bStepChoice = false;
    bool m_bPaused = false;
    oCTRsRuntimePool<oI3dTrailEmitter> m_oEmitters;
    oCTRsRuntimePool<oI3dTrailEffector> m_oEffectors;
    uint32_t m_uRandomState = 1;
    oCLifeAnchor m_oLife;
};
