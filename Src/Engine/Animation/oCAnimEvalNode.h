#pragma once

#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Animation/oSRootMotion.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCAnimation;
class oCSkeleton;
struct oSAnimModelPose;

// Which clip track drives each skeleton bone (-1 for none), and the clip and
// skeleton it was built for (both held: one reference each). In direct mode
// the pose entries follow the clip's tracks and no skeleton is involved.
struct oSAnimBoneTrackMap
{
    oSAnimBoneTrackMap() = default;
    oSAnimBoneTrackMap(const oSAnimBoneTrackMap& a_rOther);
    oSAnimBoneTrackMap& operator=(const oSAnimBoneTrackMap& a_rOther);
    ~oSAnimBoneTrackMap() { Clear(); }

    // Matches each bone to a track by the part of the names after their last
    // ':' (case-sensitive), searching from the bone's own index and wrapping,
    // so clips exported in skeleton order match at the first comparison.
    void Build(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip);
    // Releases the clip and skeleton, empties the table, ends direct mode.
    void Clear();
    // Holds the clip alone and sets the direct flag (the table stays empty).
    void SetDirect(const oCAnimation* a_pClip);

    oCTVector<std::int32_t> m_viTrackOfBone;
    const oCAnimation* m_pClip = nullptr;
    const oCSkeleton* m_pSkeleton = nullptr;
    bool m_bDirect = false;
};

// Samples one held clip for one held skeleton at a time the owner sets;
// its update does nothing. Each bone takes the track whose name matches
// (after the last ':'); a bone without one keeps what the output pose held
// for it, a matched track without keys gives the bone's bind transform. In
// direct mode the pose has one entry per clip track, in track order. With a
// root-motion mode the parentless bone is not posed: its motion between the
// previous sample time and the time (horizontal, scaled; in mode 1 taken in
// the root's heading at the previous time, with the turn about the vertical
// axis) becomes the pose's root deltas, and the previous time moves on.
class oCAnimEvalNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimEvalNode);

public:
    static constexpr std::uint32_t ClassId = 0x1804;

    oCAnimEvalNode() = default;
    oCAnimEvalNode(const oCAnimEvalNode& a_rOther);
    oCAnimEvalNode& operator=(const oCAnimEvalNode& a_rOther);
    ~oCAnimEvalNode() override;

    oMETA_CLASS_VIRTUALS()
    void Evaluate(oSAnimPose& a_rPose) override;

    // Ends direct mode; holds the skeleton (none for null) and rebuilds the
    // map when a clip is held too.
    void SetSkeleton(const oCSkeleton* a_pSkeleton);
    const oCSkeleton* GetSkeleton() const { return m_pSkeleton; }
    // SetSkeleton under the name the display code and the skeleton tools use.
    void BindSkeleton(const oCSkeleton* a_pSkeleton) { SetSkeleton(a_pSkeleton); }
    // Holds the clip (none for null): the map is rebuilt with a skeleton,
    // set direct in direct mode, cleared without a clip.
    void SetAnimation(const oCAnimation* a_pAnimation);
    const oCAnimation* GetAnimation() const { return m_pAnimation; }
    // Direct mode follows the held clip's tracks even with a skeleton held
    // (until the next SetSkeleton).
    void SetDirectMode(bool a_bDirect);
    bool IsDirectMode() const { return m_bDirectMode; }
    // The track that drives the bone, -1 for none (or an index outside).
    std::int32_t GetTrackIndex(std::int32_t a_iBone) const;
    // With a root-motion mode, the next delta starts at the current time.
    void ResetRootMotion();
    // The clip's length, 0 without one.
    float GetDuration() const;
    void SetTime(float a_fTime) { m_fTime = a_fTime; }
    float GetTime() const { return m_fTime; }
    const oSAnimBoneTrackMap& GetMap() const { return m_oMap; }

    bool m_bLoop = true;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fRootMotionScale = 1.0f;
    // The time of the previous root-motion sample.
    float m_fRootMotionRefTime = 0.0f;

protected:
    float m_fTime = 0.0f;

private:
    void RebuildMap();

    bool m_bDirectMode = false;
    const oCSkeleton* m_pSkeleton = nullptr;
    const oCAnimation* m_pAnimation = nullptr;
    oSAnimBoneTrackMap m_oMap;
};

// The heading of a rotation: the angle about the vertical axis of its
// forward (z) axis, +-pi/2 when that axis is (nearly) vertical.
float oQuaternionGetYaw(const oCQuaternion& a_q);
// The vector rotated by the conjugate of the unit quaternion (the rotation
// undone).
oCVec3 oQuaternionInverseRotate(const oCQuaternion& a_q, const oCVec3& a_v3);

// One-off sampling without an owner node: a looping evaluation without root
// motion of the clip at the time. The model form converts the pose when it
// has bones (and leaves a_rOut alone otherwise).
void oAnimSampleClipPose(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip, float a_fTime, oSAnimPose& a_rOut);
void oAnimSampleClipModelPose(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip, float a_fTime,
                              oSAnimModelPose& a_rOut);
