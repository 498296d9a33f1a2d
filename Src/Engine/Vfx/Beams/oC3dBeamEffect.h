#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/Beams/oI3dBeamEffector.h"
#include "Engine/Vfx/Beams/oI3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include <cstdint>

class oC3dBeamEffectSetting;
class oI3dGraphNode;
class oIDebugDrawer;
class oSScheduler;

// One playing beam effect (class 306572625): one beam per active emitter,
// from the node it is attached to towards its target, rebuilt every frame
// in the scene's beam step (priority -12190, step 306573718, serial), then
// changed by the effectors; the renderers draw them through the effect's
// graphic object, which hangs from the scene's root (the beams are in world
// space).
//
// A graceful stop asks the effectors to stop and the effect ends once every
// active one is finished (at once without effectors); an immediate stop
// ends the beams, releases the renderers' geometry, frees the beams and
// leaves the step. Applying a setting stops a playing effect at once and
// takes the setting's target; it does not restart. A second Start without a
// stop gives every active emitter a second beam (the first stays drawn).
//
// Emitters, effectors and renderers may change the pools or destroy the
// effect while it calls them: every walk reads its pool again at each step
// and stops once the effect is gone.
//
// The node is not owned: once it is deleted, the next frame (or Start)
// detaches the effect (as Detach does) and it no longer updates.
class oC3dBeamEffect : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oC3dBeamEffect);

public:
    static constexpr std::uint32_t ClassId = 306572625;
    static constexpr std::int32_t StepPriority = -12190;
    static constexpr std::uint32_t StepId = 306573718;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oC3dBeamEffect() = default;
    ~oC3dBeamEffect() override;
    oC3dBeamEffect(const oC3dBeamEffect&) = delete;
    oC3dBeamEffect& operator=(const oC3dBeamEffect&) = delete;

    // Remembers the node and hangs the graphic object from its graph's root.
    void AttachToNode(oI3dGraphNode* a_pNode);
    void SetTarget(const oCVec3& a_v3Target) { m_v3Target = a_v3Target; }
    // Seeds or shares the random states, starts every active emitter (a beam
    // each) and effector, and joins the scene's beam step when the graphic
    // object is in a scene graph with a scheduler.
    void Start(const oSTime& a_rTime);
    // A paused effect updates with a zero time step.
    void SetPaused(bool a_bPaused) { m_bPaused = a_bPaused; }
    bool IsScheduled() const { return m_bScheduled; }
    void Stop(bool a_bImmediate);
    // Leaves the step, takes the graphic object off its node, makes every
    // emitter forget its beam, frees the beams and forgets the node.
    void Detach();
    // The beam step's call.
    void _UpdateStep(const oSTime& a_rTime) { Update(m_bPaused ? oSTime() : a_rTime); }
    // One frame: the active emitters rebuild their beams, the offsets are
    // reset, the active effectors apply; once they are all finished (and
    // there is at least one effector) the effect stops at once.
    void Update(const oSTime& a_rTime);
    // Every active renderer, in pool order, draws the geometry of its last
    // draw through the drawer (emitters and effectors draw nothing). Stops
    // when the effect is destroyed meanwhile.
    void DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags);

    oCBeamGraphic3dObject& GetGraphicObject();
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    const oCVec3& GetTarget() const { return m_v3Target; }
    std::uint32_t GetRandomState() const { return m_uRandomState; }
    const oCTRsRuntimePool<oI3dBeamEmitter>& GetEmitters() const { return m_oEmitters; }
    const oCTRsRuntimePool<oI3dBeamEffector>& GetEffectors() const { return m_oEffectors; }
    const oCTRsRuntimePool<oI3dBeamRenderer>& GetRenderers() const { return m_oRenderers; }

protected:
    void OnSettingsSet() override;
    void OnSettingsCleared() override;

private:
    static void OnGraphicDeleted(void* a_pEffect);
    const oC3dBeamEffectSetting* GetEffectSetting() const;
    oCMatrix4 GetWorldMatrix() const;
    void Schedule();
    void Unschedule();
    // The immediate stop's work; false when the effect died meanwhile.
    bool StopNow();

    oCBeamGraphic3dObject* m_pGraphic = nullptr;
    oCGraphNodeRef m_oNode;
    oSScheduler* m_pStepHost = nullptr;
    oCVec3 m_v3Target;
    bool m_bScheduled = false;
    bool m_bPaused = false;
    oCTRsRuntimePool<oI3dBeamEmitter> m_oEmitters;
    oCTRsRuntimePool<oI3dBeamEffector> m_oEffectors;
    oCTRsRuntimePool<oI3dBeamRenderer> m_oRenderers;
    std::uint32_t m_uRandomState = 1;
    oCLifeAnchor m_oLife;
};
