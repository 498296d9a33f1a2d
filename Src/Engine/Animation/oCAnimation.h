#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSBoneTransform.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Animation/oCAnimationTrack.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCBone;
class oCSkeleton;

// An animation clip (class 5533, version 1.1, "Animation"): one keyed track
// per animated bone, the clip's length in seconds, a display name and the
// box the bones sweep over the clip, shared through the animation library.
//
// Stored form, keyless: the display name, the tracks as a container of
// embedded tracks, the duration, then (from 1.1) the bounds as six floats
// (min, max; a 1.0 clip keeps the bounds it had). The duration is stored,
// not recomputed. A duration or bound that is not finite fails the read
// (tracks have their own rule, oCAnimationTrack). A read that fails leaves
// the clip as it was.
class oCAnimation : public oIResource
{
    oMETA_CLASS_DECLARE(oCAnimation);

public:
    static constexpr std::uint32_t ClassId = 5533;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCAnimation>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;
    // Destroys the tracks and the duration; the display name and bounds stay.
    void ResetContent() override;
    // The library loads a clip from its cooked file (the clip as a sealed
    // binary object file), as geometries are.
    bool UsesCooking() const override { return true; }
    // The object, then per track its name's storage, 28 bytes per key slot,
    // 4 per time slot and 1.
    void AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const override;
    // "{track count}Tr x {duration}s".
    void GetInfo(oCTString<char>& a_rOut) const override;
    // A clip may be read from the cooked file the resource cache records.
    bool CanUseResourceCache() const override { return true; }

    float GetDuration() const { return m_fDuration; }
    std::uint32_t GetTrackCount() const { return m_vTracks.Count(); }

    // Appends a track without keys of that name.
    oCAnimationTrack& AddTrack(const oCString& a_rsName);
    // The first track of exactly that name (case-sensitive), or -1 / null.
    std::int32_t FindTrackIndex(const oCString& a_rsName) const;
    const oCAnimationTrack* FindTrack(const oCString& a_rsName) const;
    // Both names compared after their last ':' (the empty text when a name
    // ends with one).
    std::int32_t FindTrackIndexIgnoringNamespace(const oCString& a_rsName) const;
    const oCAnimationTrack* FindTrackIgnoringNamespace(const oCString& a_rsName) const;
    // The format every track is saved in from now on.
    void SetTracksFormat(std::uint32_t a_uFormat);
    // Adds the other clip after this one: the durations add up, the bounds
    // unite, and every key of the other clip's tracks after time 0 goes to
    // this clip's track of the same name (namespaces ignored), shifted by
    // this clip's old duration. Tracks without a counterpart stay as they
    // are or are dropped.
    void Append(const oCAnimation& a_rOther);
    // Copies of the other clip's tracks (saved "Plain"), display name and
    // bounds; the duration is the largest last key time.
    void CopyFrom(const oCAnimation& a_rOther);
    // The track of the skeleton's first root bone, by exact name, or null.
    const oCAnimationTrack* FindRootTrack(const oCSkeleton& a_rSkeleton) const;
    // The root track sampled at 0, looping, as a matrix (identity rotation
    // and no translation when it has no keys); false, the matrix untouched,
    // without a root track.
    bool GetRootStartMatrix(const oCSkeleton& a_rSkeleton, oCMatrix4& a_rm4Out) const;

    oCTVector<oCAnimationTrack> m_vTracks;
    float m_fDuration = 0.0f;
    oCString m_sDisplayName;
    oCBox3 m_b3Bounds{oCVec3(), oCVec3()};
};

// The bone's transform from a track: the sampled key, or the bone's local
// bind rotation and translation when the track has no keys.
void oBoneSampleTrack(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime, oSBoneTransform& a_rOut,
                      bool a_bLoop);
// The same as one matrix; the local bind matrix when the track has no keys.
void oBoneSampleTrackMatrix(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime,
                            oCMatrix4& a_rm4Out, bool a_bLoop);

// The same as a new matrix (identity before it is filled).
oCMatrix4 oBoneGetTrackMatrix(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime, bool a_bLoop);

// A counted hold on the clip the animation library finds or creates for
// a file path (root-relative, "Category\\path...", or absolute under the
// root: oCResourceRef::SetFromFilePath); ">DYN" holds a new dynamic clip.
// Empty when the path names no resource.
oCTResourcePtr<oCAnimation> oAnimationRefFromPath(oSStringRef a_Path);

// Fixed arrays of clip references store each reference as it stands.
oCONTAINER_SELF(oCTResourceRef<oCAnimation>);
