#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCAnimation;
class oCSkeleton;
class oIDebugDrawer;
struct oSTriangleMesh;

// Tools over a skeleton and a clip (debug drawing, measuring, processor
// skinning). Each samples the clip clamped to its length, bone by bone by
// name, into a pose of the skeleton and converts it to model space; they
// allocate per call and serve tools only. Sampling walks in steps of 0.1 s
// and takes at most oSkeletonClipToolsMaxSamples samples, so a clip or a
// range of absurd length ends.
inline constexpr std::uint32_t oSkeletonClipToolsMaxSamples = 100000;

// The clip's pose at the time, drawn red at the identity (nothing when the
// pose has no bones).
void oSkeletonDrawClipPose(const oCSkeleton& a_rSkeleton, oIDebugDrawer& a_rDrawer, const oCAnimation& a_rClip,
                           float a_fTime);
// One magenta line strip per bone through the bone's positions (through W)
// at t0, t0 + 0.1, ... and last at t1 itself. Nothing when t0 >= t1 or
// either is not finite.
void oSkeletonDrawClipTrajectories(const oCSkeleton& a_rSkeleton, oIDebugDrawer& a_rDrawer,
                                   const oCMatrix4& a_m4World, const oCAnimation& a_rClip, float a_fStart,
                                   float a_fEnd);
// The box of the bones' model positions sampled at 0, 0.1, ... while below
// the clip's length + 0.1 (a clip of length 0: at 0 only). The box is left
// as it was when no sample gave bones or the length is not above -0.1.
void oSkeletonMeasureClipBounds(const oCSkeleton& a_rSkeleton, const oCAnimation& a_rClip, oCBox3& a_rBox);
// The source's vertices skinned into the target by the clip's pose at the
// time (oCSkeleton::SkinVertices with the source's bone map).
void oSkeletonSkinMeshAtTime(const oCSkeleton& a_rSkeleton, const oSTriangleMesh& a_rSource,
                             oSTriangleMesh& a_rTarget, const oCAnimation& a_rClip, float a_fTime);

// A two-bone chain A - B - C whose end A is to reach the goal G while C
// stays: the solver finds the middle joint M on the chain's plane.
struct oSTwoBoneReach
{
    oCVec3 m_v3A;
    oCVec3 m_v3B;
    oCVec3 m_v3C;
    oCVec3 m_v3Goal;
    oCVec3 m_v3Middle; // out
};
// Of the two joints that keep both bone lengths with A at the goal, the one
// nearer the old middle B (ties: the one turned by +theta about the plane's
// normal). False, M untouched, for a straight chain (or one with a bone of
// zero length), a goal at C, or a goal beyond the bones' reach.
bool oSolveTwoBoneReach(oSTwoBoneReach& a_rChain);
