#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

class oCBasic3dGraphNode;
class oCSceneGraph;
class oCVec3;
class oIMetaClass;

// One effect runtime of a scheduled effect's pool, as the effect drives it:
// attached to the scene node the effect plays at, detached when the effect
// leaves the scene, started and stopped with it, advanced once a frame while
// it plays.
class oIScheduledVfxRuntime
{
public:
    virtual ~oIScheduledVfxRuntime() = default;
    virtual void AttachToNode(oCBasic3dGraphNode* a_pNode) = 0;
    virtual void DetachFromNode() = 0;
    virtual void Start() = 0;
    // An immediate stop kills what is playing; otherwise it ends by itself.
    virtual void Stop(bool a_bImmediate) = 0;
    // The scene graph the effect plays in (null when it leaves it).
    virtual void SetSceneGraph(oCSceneGraph* /*a_pGraph*/) {}
    // The frame time in seconds.
    virtual void Update(float /*a_fFrameTime*/) {}
    // The runtime's class, by which an effect finds a runtime of its pool;
    // null for runtimes that are not looked up.
    virtual oIMetaClass* GetRuntimeMetaClass() const { return nullptr; }
    // Whether something it started still shows (live particles after a
    // soft stop); an effect whose runtimes are all done may be reused.
    virtual bool IsAlive() const { return false; }
    // The effect's second point (where emitters aim), in world space.
    virtual void SetTargetPosition(const oCVec3& /*a_v3Target*/) {}
    // Ends with the runtime. An effect lets a runtime go only by freeing it
    // (its pool made again), so this is also its place in the effect's list:
    // the effect's walks over its runtimes guard it.
    const oCLifeAnchor& GetRuntimeLife() const { return m_oRuntimeLife; }

private:
    oCLifeAnchor m_oRuntimeLife;
};
