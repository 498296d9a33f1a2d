#pragma once

#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Animation/oSRootMotion.h"
#include "Common/Kernel/Math/oCQuaternion.h"

#include <cstdint>
#include <vector>

class oCAnimation;
class oCSkeleton;

// The leaf of a blend tree: plays one clip on a skeleton. Each update
// advances the time by speed x delta, clamped to [0, duration] without
// loop, wrapped (both ways) with it. Evaluate samples the clip for every
// bone of the bound skeleton by bone name (a bone without track keeps its
// bind transform); in whole-object mode (no skeleton) the pose has one
// entry, the clip's first track, which moves the object as a whole. With a
// root-motion mode, the root bone's horizontal motion since the reference
// time (scaled) becomes the pose's root translation and the root bone stays
// horizontally where it is at time 0; the reference then moves to the play
// time. With the rotation too, the root's turn about the vertical axis
// since the reference becomes the pose's root rotation, the translation is
// taken in the frame the object has turned to by then (the root's turn from
// time 0 to the reference undone) and the root bone keeps the turn it has
// at time 0. A loop's wrap extracts nothing that step. Neither the clip nor
// the skeleton is owned.
class oCAnimPlayNode : public oIAnimNode
{
public:
    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void SetAnimation(const oCAnimation* a_pAnimation);
    const oCAnimation* GetAnimation() const { return m_pAnimation; }
    // The clip's length, 0 without one.
    float GetDuration() const;
    void BindSkeleton(const oCSkeleton* a_pSkeleton);
    const oCSkeleton* GetSkeleton() const { return m_pSkeleton; }
    void SetWholeObject(bool a_bWholeObject) { m_bWholeObject = a_bWholeObject; }
    bool IsWholeObject() const { return m_bWholeObject; }
    // The time as given (the next update brings it into range).
    void SetTime(float a_fTime) { m_fTime = a_fTime; }
    float GetTime() const { return m_fTime; }
    // Advances the time alone (as Update).
    void Advance(float a_fDelta);

    bool m_bLoop = true;
    float m_fSpeed = 1.0f;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fRootMotionScale = 1.0f;
    float m_fRootMotionRefTime = 0.0f;

    // The turn of a rotation about the vertical axis, in [-pi, pi).
    static float YawOf(const oCQuaternion& a_q);
    // The rotation by a turn about the vertical axis.
    static oCQuaternion YawRotation(float a_fYaw);
    // An angle brought to [-pi, pi) (0 for one that is not finite).
    static float WrapAngle(float a_fAngle);

private:
    void MapTracks();

    const oCAnimation* m_pAnimation = nullptr;
    const oCSkeleton* m_pSkeleton = nullptr;
    bool m_bWholeObject = false;
    float m_fTime = 0.0f;
    // Track of each bone of the skeleton, -1 for none.
    std::vector<std::int32_t> m_viTracks;
};
