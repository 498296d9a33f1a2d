#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oSBoneTransform.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A key as stored in a "Plain" track: rotation x, y, z, w, translation x,
// y, z, keyless.
bool oSerializeBoneTransform(oISerializer& a_rSerializer, oSBoneTransform& a_rKey);
oCONTAINER_PLAIN_RECORD(oSBoneTransform, oSerializeBoneTransform);

// How a track's keys are stored: 0 "Plain" (key times and transforms as
// floats), 1 "F2A2" (16 bytes a key, oSAnimKeyQuantizer).
enum oEAnimTrackFormat : uint32_t
{
    oEAnimTrackFormat_Plain = 0,
    oEAnimTrackFormat_F2A2 = 1,
};
// "Plain", "F2A2", or null for another value.
const char* oGetAnimTrackFormatName(uint32_t a_uFormat);

// The index of the last of a_uLastIndex + 1 ascending times that is not
// after a_fTime, by halving (a_fTime after times[0], before times[last]).
uint32_t oFindKeyIndex(const float* a_pfTimes, float a_fTime, uint32_t a_uLastIndex);

// Whether two keys are within the tolerances: translations within the
// squared distance (exactly equal when it is 0), rotations within the angle
// 2 acos(dot) (exactly equal when it is 0; q and -q count as far apart).
bool oAnimKeysAreClose(const oSBoneTransform& a_rA, const oSBoneTransform& a_rB, float a_fSquaredDistance,
                       float a_fAngle);

// One keyed track of a clip (class 5624, version 1.2): the bone it drives,
// by name (which may carry a namespace prefix ending with ':'), and for
// rising key times the bone's local transform at each key. The duration is
// the last key's time.
//
// Stored form, keyless: the format word (from 1.2), the name, then for
// "Plain" the key times as a float container and the keys as a container of
// seven floats each (a 1.0 file holds 4x4 matrices instead, decomposed into
// rotation and translation on reading); for "F2A2" the key count, and when
// it is not 0 the quantiser and the packed keys as one block "vF2A1Keys" of
// count x 16 bytes. A file whose times and keys differ in count, whose
// times fall or are not finite, or whose format is neither fails the read
// and leaves the track as it was.
class oCAnimationTrack : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimationTrack);

public:
    static constexpr uint32_t ClassId = 5624;
    static constexpr uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimationTrack() = default;
    explicit oCAnimationTrack(const oCString& a_rsName) : m_sName(a_rsName) {}

    // A read refuses a track whose times do not rise or whose times or key
    // values (rotation and translation components) are not finite or lie
    // beyond MaxKeyValue; the track is then left as it was.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Far beyond any pose or time, and low enough that the packed form's
    // ranges (the spread of the keys over 65534 codes) stay finite: a track
    // that loads saves in either form to one that loads again.
    static constexpr float MaxKeyValue = 1.0e30f;

    uint32_t GetKeyCount() const { return m_vfTimes.Count(); }
    float GetDuration() const { return m_vfTimes.IsEmpty() ? 0.0f : m_vfTimes[m_vfTimes.Count() - 1]; }

    // The transform at a time: the first key at or before the first time
    // (and at every time when the duration is 0 or less), the last at or after the
    // duration, else the two keys around it blended (rotation by slerp). A
    // looping track takes a later time modulo the duration, an exact
    // multiple giving the last key. Two keys of the same time give the
    // later one. False, a_rOut untouched, only without keys.
    bool Sample(float a_fTime, oSBoneTransform& a_rOut, bool a_bLoop) const;
    // The time sampling would use: 0 without keys or duration; looping, the
    // time brought into [0, duration]; else clamped to it.
    float WrapTime(float a_fTime, bool a_bLoop) const;

    // Appends a key (no sorting, no duplicate test).
    void AddKey(float a_fTime, const oSBoneTransform& a_rKey);
    // Appends after the last key; else replaces the transform of the first
    // key within the tolerance of the time, or inserts before the first
    // later key.
    void SetKey(float a_fTime, const oSBoneTransform& a_rKey, float a_fTolerance);
    // Removes the first key within the tolerance of the time.
    bool RemoveKeyNear(float a_fTime, float a_fTolerance);
    // Moves the last key to that time; nothing without keys.
    void SetLastKeyTime(float a_fTime);
    void SetKeys(const oCTVector<float>& a_rvfTimes, const oCTVector<oSBoneTransform>& a_rvKeys);
    void ClearKeys();
    // Removes every inner key close (oAnimKeysAreClose) to both its
    // neighbours; the first and last keys stay. Nothing when both
    // tolerances are 0 or with fewer than 3 keys.
    void Simplify(float a_fDistance, float a_fAngle);
    // The box of the key translations; untouched without keys.
    void GetTranslationBounds(oCBox3& a_rb3Out) const;

    oCString m_sName;
    oCTVector<float> m_vfTimes;
    oCTVector<oSBoneTransform> m_vKeys;
    uint32_t m_eFormat = oEAnimTrackFormat_Plain;

private:
    bool ReadPacked(oISerializer& a_rSerializer, oCTVector<float>& a_rvfTimes, oCTVector<oSBoneTransform>& a_rvKeys);
    bool WritePacked(oISerializer& a_rSerializer);
};
oCONTAINER_EMBEDDED_OBJECT(oCAnimationTrack);
