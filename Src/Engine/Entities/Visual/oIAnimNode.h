#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Time/oSTime.h"

// One bone of a pose: its rotation and translation relative to its parent.
struct oSAnimBoneTransform
{
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Translation{0.0f, 0.0f, 0.0f};
};
using oCAnimPose = oCTVector<oSAnimBoneTransform>;

// A node of an animation blend tree, least form: what the display
// components drive of it. Update advances the node by the frame time;
// Evaluate writes the node's pose (one entry per bone of the skeleton it
// is bound to; it may leave the pose empty when it has nothing to show).
class oIAnimNode
{
public:
    virtual ~oIAnimNode() = default;
    virtual void Update(const oSTime& a_rTime) = 0;
    virtual void Evaluate(oCAnimPose& a_rPose) = 0;
};
