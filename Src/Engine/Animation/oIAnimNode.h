#pragma once

#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

// A node of an animation blend tree, as the display components drive it:
// Update advances the node by the frame time; Evaluate writes the node's
// pose (one entry per bone of the skeleton it is bound to, and the root
// motion of the step; it may leave the pose empty when it has nothing to
// show).
class oIAnimNode
{
public:
    virtual ~oIAnimNode() = default;
    virtual void Update(const oSTime& a_rTime) = 0;
    virtual void Evaluate(oSAnimPose& a_rPose) = 0;
};
