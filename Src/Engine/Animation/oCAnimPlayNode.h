#pragma once

#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Animation/oSRootMotion.h"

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
// horizontally where it is at time 0; the reference then moves to the play time. The
// rotation about the vertical axis is not extracted yet (identity).
// Neither the clip nor the skeleton is owned.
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

private:
    void MapTracks();

    const oCAnimation* m_pAnimation = nullptr;
    const oCSkeleton* m_pSkeleton = nullptr;
    bool m_bWholeObject = false;
    float m_fTime = 0.0f;
    // Track of each bone of the skeleton, -1 for none.
    std::vector<std::int32_t> m_viTracks;
};
