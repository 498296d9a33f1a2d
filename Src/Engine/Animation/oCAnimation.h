#pragma once

#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Math/oSBoneTransform.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>
#include <vector>

// One keyed track of a clip: the bone it drives (by name) and, for rising
// key times, the bone's local transform at each key.
struct oSAnimationTrack
{
    oCString m_sBoneName;
    std::vector<float> m_vfTimes;
    std::vector<oSBoneTransform> m_vKeys;

    // The transform at a time: the first key before the first time, the
    // last after the last, else the two keys around it blended (rotation
    // by slerp). A track without keys leaves a_rOut alone.
    void Sample(float a_fTime, oSBoneTransform& a_rOut) const;
};

// An animation clip (class 5533, "Animation"): its length in seconds and
// one track per animated bone, shared through the animation library. The
// clip files' stored form is not read here yet: clips are built in memory
// (a file named by a reference loads as an empty clip of length 0).
class oCAnimation : public oIResource
{
    oMETA_CLASS_DECLARE(oCAnimation);

public:
    static constexpr std::uint32_t ClassId = 5533;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCAnimation>& GetLibrary();

    void ResetContent() override;

    float GetDuration() const { return m_fDuration; }
    // The index of the track of that bone name, or -1.
    std::int32_t FindTrack(const oCString& a_rsBoneName) const;

    float m_fDuration = 0.0f;
    std::vector<oSAnimationTrack> m_vTracks;
};

// Fixed arrays of clip references store each reference as it stands.
oCONTAINER_SELF(oCTResourceRef<oCAnimation>);
