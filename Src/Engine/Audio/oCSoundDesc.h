#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/oCSound.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

struct oSSoundInstance;
struct oSSound3dInstance;

// A plain sound and how to play it (class 0x90E7B29): a reference to a sound
// resource with the volume, the 3D distances, a frequency with a random
// spread, fades handed to 3D plays, the 2D and loop choices and the gasp
// duration, the least time between two starts through the description.
// Starts go into an instance the caller owns, or into a temporary one that
// is let go at once (the sound then plays to its end unattended).
//
// Stored form, every value without a member name: the reference, the gasp
// duration, the volume, the two distances, the frequency and its random
// half-width, the fade-in and fade-out (a value not above 0 becomes -1 once
// the pair is read or written), the 2D flag, the loop flag. No version; the
// first value that fails ends the read, the values read so far stay.
// Main thread only.
class oCSoundDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSoundDesc);

public:
    static constexpr std::uint32_t kuClassId = 0x90E7B29;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSoundDesc() = default;
    // Everything, the resolved sound shared and the last start time too.
    oCSoundDesc(const oCSoundDesc& a_rOther) = default;
    oCSoundDesc& operator=(const oCSoundDesc& a_rOther) = default;
    ~oCSoundDesc() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "Sound component" with an empty reference; else the path followed by
    // " (2D)" or " (3D)".
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The last start time back to 0; with a reference, the sound resolved
    // through the sound library with its default load flags, 0x20 set
    // exactly for a 2D and 0x40 exactly for a looping description.
    void LoadSound();
    // Drops the resolved sound.
    void ReleaseSound() { m_rSound.ReleaseResource(); }

    // A 2D start at a_fTime (the caller's scene time): volume times
    // a_fVolumeScale, the frequency with its random spread, the loop count
    // (0 once, -1 until stopped; loops only for a looping sound). The
    // caller's instance is stopped first; without one a temporary instance
    // plays and is let go.
    void oPlaySoundThrottled(float a_fTime, float a_fVolumeScale, std::int32_t a_iLoops,
                             oSSoundInstance* a_pInstance);
    // A 3D start at the position (copied: the sound does not follow), with
    // the description's volume, distances and fades.
    void oPlaySound3dThrottled(float a_fTime, const oCVec3& a_rPosition, std::int32_t a_iLoops,
                               oSSound3dInstance* a_pInstance);

    bool Is2d() const { return m_b2d; }
    bool IsLooping() const { return m_bLoop; }
    oCSound* GetSound() const { return m_rSound.GetResource(); }
    // Negative values are stored as 0.
    void SetGaspDuration(float a_fSeconds) { m_fGaspDuration = a_fSeconds < 0.0f ? 0.0f : a_fSeconds; }

    // The process-wide generator of the start operations (seed 1 at start).
    static std::uint32_t& RandomState();

    oCTResourceRef<oCSound> m_rSound;
    float m_fGaspDuration = 0.25f;
    float m_fVolume = 0.5f;
    float m_fMinDistance = 25.0f;
    float m_fMaxDistance = 100.0f;
    float m_fFrequency = 1.0f;
    float m_fFrequencyRandom = 0.0f;
    float m_fFadeIn = -1.0f;
    float m_fFadeOut = -1.0f;
    bool m_b2d = false;
    bool m_bLoop = false;
    float m_fLastStartTime = 0.0f; // the last accepted start; not saved

private:
    // The start gate and the throttle; on acceptance the time is kept.
    bool AcceptStart(float a_fTime);
    // The frequency ratio of one accepted start (the generator advances).
    float DrawFrequency() const;
};
