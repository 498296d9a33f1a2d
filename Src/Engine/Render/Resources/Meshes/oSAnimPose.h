#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Math/oSBoneTransform.h"

#include <cstdint>

class oCSkeleton;
struct oSAnimModelPose;

// A local pose: one transform per skeleton bone, relative to its parent,
// and the root motion the last evaluation extracted (the root bone it
// treated as root, the rotation and translation of that root during the
// step). A pose without bones is empty.
struct oSAnimPose
{
    oCTVector<oSBoneTransform> m_vBones;
    int32_t m_iRootBoneIndex = -1;
    oCQuaternion m_qRootRotationDelta;
    oCVec3 m_v3RootTranslationDelta;

    bool IsEmpty() const { return m_vBones.Count() == 0; }
    // Sizes the bone array, new entries the identity transform.
    void Resize(uint32_t a_uCount);

    // The model-space matrices of a pose for its skeleton into a_rOut's
    // bone matrices (parents before children, child = local x parent),
    // their translations' box into its bounds and the root deltas as one
    // matrix into its transform. A pose that is empty or whose bone count
    // differs from the skeleton's empties the matrices and leaves the
    // transform and bounds alone.
    static void ToModelSpace(const oSAnimPose& a_rPose, const oCSkeleton& a_rSkeleton, oSAnimModelPose& a_rOut);
};
