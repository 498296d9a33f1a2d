#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSBoneTransform.h"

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
    // Sizes the pose to the skeleton's bones (none without a skeleton), each
    // bone at its rest transform relative to its parent, as ToModelSpace
    // composes them (a bone's model bind matrix would apply the parents a
    // second time).
    void SetRestPose(const oCSkeleton* a_pSkeleton);

    // a_rOut = a_rA blended toward a_rB by a_fWeight (0 gives a, 1 gives b):
    // rotations by slerp, translations and root deltas linearly; a_rOut
    // takes a's bone count, and bones that b lacks are a's. a_rOut may be a
    // or b. Its root index is not changed.
    static void Blend(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB);
    // The same with bone i at a_pfWeights[i] x a_fWeight (a bone past the
    // a_uWeights entries at a_fWeight). The root deltas blend by the table
    // weight of the root alone, and only when a and b report the same root
    // bone; otherwise a_rOut's stay as they were.
    static void BlendMasked(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB,
                            const float* a_pfWeights, uint32_t a_uWeights);
    // The bones and root deltas of the source (not its root index).
    static void Assign(oSAnimPose& a_rOut, const oSAnimPose& a_rSource);

    // The model-space matrices of a pose for its skeleton into a_rOut's
    // bone matrices (parents before children, child = local x parent),
    // their translations' box into its bounds and the root deltas as one
    // matrix into its transform. A pose that is empty or whose bone count
    // differs from the skeleton's empties the matrices and leaves the
    // transform and bounds alone.
    static void ToModelSpace(const oSAnimPose& a_rPose, const oCSkeleton& a_rSkeleton, oSAnimModelPose& a_rOut);
};
