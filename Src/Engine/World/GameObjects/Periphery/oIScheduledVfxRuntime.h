#pragma once

class oCBasic3dGraphNode;

// One effect runtime of a scheduled effect's pool, as the effect drives it:
// attached to the scene node the effect plays at, detached when the effect
// leaves the scene, started and stopped with it.
class oIScheduledVfxRuntime
{
public:
    virtual ~oIScheduledVfxRuntime() = default;
    virtual void AttachToNode(oCBasic3dGraphNode* a_pNode) = 0;
    virtual void DetachFromNode() = 0;
    virtual void Start() = 0;
    // An immediate stop kills what is playing; otherwise it ends by itself.
    virtual void Stop(bool a_bImmediate) = 0;
};
