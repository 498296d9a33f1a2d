#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Audio/oCSound.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Platform/Audio/oCAudioSystem.h"

#include <cstdint>

class oCSound;
class oISoundAnim;
struct oSSoundChannel;

// An intrusive list of sound animations (a channel record's or a playing
// sound's).
struct oSSoundAnimList
{
    oISoundAnim* m_pHead = nullptr;
    uint32_t m_uCount = 0;

    // Unlinks every animation, destroys and frees it.
    void DestroyAll();
};

// Fade-in and fade-out times as sound descriptions store them: a value of 0
// or less is stored as -1 (no fade); a fade exists while its value is above 0.
struct oSSoundFades
{
    float m_fFadeIn = -1.0f;
    float m_fFadeOut = -1.0f;

    void SetFadeIn(float a_f) { m_fFadeIn = a_f > 0.0f ? a_f : -1.0f; }
    void SetFadeOut(float a_f) { m_fFadeOut = a_f > 0.0f ? a_f : -1.0f; }
    bool HasFadeIn() const { return m_fFadeIn > 0.0f; }
    bool HasFadeOut() const { return m_fFadeOut > 0.0f; }
    // After the two floats were read or written in the order fade-in,
    // fade-out: values of 0 or less become -1.
    void Normalise()
    {
        SetFadeIn(m_fFadeIn);
        SetFadeOut(m_fFadeOut);
    }
};

// One playback of a sound: its settings and, while it plays, its channel.
// The module stored in it plays it (the audio singleton unless given). The
// channel is forgotten when the sound ends (the module's end callback),
// when it is stopped, and the record lets go of it (DetachInstance) when it
// is destroyed, so the channel then plays to its end without an owner.
// Main thread only.
struct oSSoundInstance
{
    oSSoundInstance();
    explicit oSSoundInstance(oCSound* a_pSound);
    oSSoundInstance(oCSound* a_pSound, const oSAudioChannel& a_rChannel);
    oSSoundInstance(oIAudioModule* a_pModule, oCSound* a_pSound, const oSAudioChannel& a_rChannel);
    // Shares the other record's sound (one more reference); nothing else.
    oSSoundInstance(const oSSoundInstance& a_rOther);
    oSSoundInstance& operator=(const oSSoundInstance&) = delete;
    virtual ~oSSoundInstance();

    // Starts the sound (PlaySound); the stopped flag goes, the playing flag is set.
    void Play();
    // SetInstancePaused; the playing flag becomes !a_bPaused.
    void SetPaused(bool a_bPaused);
    // Without a channel: true and nothing changes. With one: StopInstance,
    // the channel and the sound reference go, stopped set, playing cleared;
    // the module's answer.
    bool Stop();
    // The channel forgets the record and plays on (DetachInstance); the
    // sound reference goes.
    void LetGo();
    // Stop, only while the record holds a channel and a sound.
    void StopWhenPlaying()
    {
        if (!m_oChannel.IsNull() && GetSound() != nullptr)
            Stop();
    }
    // Only with a channel (false otherwise): the module's call; the value
    // is kept on success.
    bool SetVolume(float a_fVolume);
    bool SetFrequency(float a_fRatio);
    void SetPriority(int32_t a_iPriority) { m_iPriority = a_iPriority; }
    void SetLoopCount(int32_t a_iLoops) { m_iLoopCount = a_iLoops; }
    void SetSound(oCSound* a_pSound, float a_fVolume);
    void SetFades(const oSSoundFades& a_rFades) { m_oFades = a_rFades; }
    oCSound* GetSound() const;

    oIAudioModule* m_pModule = nullptr;
    oCTResourcePtr<oCSound> m_pSound;
    oSAudioChannel m_oChannel;
    bool m_bStopped = false;
    bool m_bPlaying = false;
    float m_fVolume = 1.0f;
    float m_fFrequencyRatio = 1.0f;
    int32_t m_iLoopCount = 0; // looping sounds: 0 once, -1 endless, n repeats n more times
    int32_t m_iPriority = 128;
    oSSoundFades m_oFades;
    oSSoundAnimList m_oAnims;
};

// A playing sound with a place in the world: linear roll-off between the
// minimum and maximum distance.
struct oSSound3dInstance : oSSoundInstance
{
    using oSSoundInstance::oSSoundInstance;

    // Stores all; the velocity becomes zero.
    void Setup3d(float a_fVolume, float a_fMinDistance, oCSound* a_pSound, float a_fMaxDistance,
                 const oCVec3& a_rPosition);
    // Stored; with a channel passed on.
    void SetDistances(float a_fMin, float a_fMax);
    void SetPosition(const oCVec3& a_rPosition);
    // PlaySound3d; the stopped flag goes, the playing flag is set.
    void Play3d();

    float m_fMinDistance = 25.0f;
    float m_fMaxDistance = 100.0f;
    oCVec3 m_v3Position;
    oCVec3 m_v3Velocity;
};

// A channel started for someone else's playing sound, with the animations
// that steer it. Every operation is skipped while the module is silent.
struct oSSoundChannel
{
    ~oSSoundChannel() { m_oAnims.DestroyAll(); }

    // PlaySoundChannel, which fills the channel and the module.
    void Play(oSSoundInstance* a_pInstance);
    void SetVolume(float a_fVolume);
    void SetPaused(bool a_bPaused);
    // Destroys every animation, then StopChannel.
    void Stop();

    oSAudioChannel m_oChannel;
    oIAudioModule* m_pModule = nullptr;
    oSSoundAnimList m_oAnims;
};

// Something that steers a playing channel frame by frame.
class oISoundAnim
{
public:
    virtual ~oISoundAnim() { Unlink(); }
    virtual void OnRecord(oSSoundChannel*) {}
    // Leaves the owning list.
    virtual void Unlink();
    // Done: leaves the list when still in it (a fade stays, see below).
    virtual void Finish();

    oISoundAnim* m_pNext = nullptr;
    oISoundAnim* m_pPrevious = nullptr;
    oSAudioChannel m_oChannel;
    oIAudioModule* m_pModule = nullptr;
    oSSoundAnimList* m_pList = nullptr;
    bool m_bRegistered = false;

protected:
    void LinkInto(oSSoundAnimList& a_rList);
};

// Ramps a channel record's volume from 0 up to the playing sound's volume
// over its fade-in time, on the global signal step. It leaves the signal
// step when the ramp is done (staying in the record, which frees it) or when
// it is destroyed (by the record's Stop or end), so it is never called for a
// freed record. Fade-outs are kept (their start is the sound's length less
// the fade-out time) but not applied.
class oCFadeSoundAnim : public oISoundAnim
{
public:
    // Links into a_rRecord's animations and registers on the signal step.
    oCFadeSoundAnim(oSSoundChannel& a_rRecord, const oSSoundInstance& a_rInstance, const oSTime& a_rTime);
    ~oCFadeSoundAnim() override;
    void Finish() override;

    float m_fTarget = 1.0f;
    float m_fFadeIn = -1.0f;
    float m_fFadeOut = -1.0f;
    float m_fFadeInEnd;
    float m_fFadeOutStart;

private:
    void FadeInOnly(const oSTime& a_rTime);
    void FadeOutOnly(const oSTime& a_rTime);
    void FadeInThenOut(const oSTime& a_rTime);
    void FadesOverlapping(const oSTime& a_rTime);
    void Unregister();

    oSCallback m_oCallback;
};
