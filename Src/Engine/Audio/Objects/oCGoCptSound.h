#pragma once

#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

struct oSSoundInstance;
struct oSSound3dInstance;

// A component that gives its owner a plain sound (class 0x3AA0B2, version
// 1.9): one sound description, whose sound is loaded exactly while the
// component is registered. Starts use the scene time of the owner's scene.
//
// Stored form: the component's part, then the description as an embedded
// object. Files of minor 8 and below hold the older inline form instead (the
// reference, then gasp and volume from 1, the distances from 3, frequency and
// spread from 4, a bool read and dropped from 2 to 5, the fades from 5, the
// 2D flag from 7, the loop flag from 8), read into a fresh description and
// copied in only when the whole read succeeds.
class oCGoCptSound : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptSound);

public:
    static constexpr std::uint32_t ClassId = 0x3AA0B2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptSound() = default;
    oCGoCptSound(const oCGoCptSound&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Registered, then the description's sound loaded.
    void GameRegister() override;
    // Unregistered; the sound dropped.
    void GameUnregister() override;

    // Starts at the owner's scene time (0 without a scene), volume scale 1.
    void Play2d(std::int32_t a_iLoops, oSSoundInstance* a_pInstance);
    void Play3d(const oCVec3& a_rPosition, std::int32_t a_iLoops, oSSound3dInstance* a_pInstance);
    bool Is2d() const { return m_oSound.Is2d(); }
    // Negative durations are stored as 0.
    void SetGaspDuration(float a_fSeconds) { m_oSound.SetGaspDuration(a_fSeconds); }
    float GetGaspDuration() const { return m_oSound.m_fGaspDuration; }
    // The scene time of the owner's scene (0 without one).
    float GetSceneTime() const;

    oCSoundDesc m_oSound;

private:
    bool ReadInlineForm(oISerializer& a_rSerializer, std::uint32_t a_uMinor);
};

// A component that gives its owner a music track (class 0x2159448): the
// music is resolved exactly while the component is registered.
//
// Stored form: the component's part, the music reference, the volume
// multiplier.
class oCGoCptMusic : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptMusic);

public:
    static constexpr std::uint32_t ClassId = 0x2159448;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptMusic() = default;
    oCGoCptMusic(const oCGoCptMusic&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Registered; a non-empty reference resolved with the music library's
    // default load flags.
    void GameRegister() override;
    // The music dropped; unregistered.
    void GameUnregister() override;

    // With a resolved music: started (playing set, paused and ended cleared),
    // its volume the multiplier (passed on at once while it plays).
    void PlayTrack();
    // With a resolved music: stopped, playing and paused cleared.
    void StopTrack();
    // Unregisters, takes the reference, registers: the new track is resolved
    // and the component ends registered whatever its state before.
    void UISetMusicRef(const oCTResourceRef<oCMusic>& a_rRef);
    const oCTResourceRef<oCMusic>& UIGetMusicRef() const { return m_rMusic; }
    oCMusic* GetMusic() const { return m_rMusic.GetResource(); }

    oCTResourceRef<oCMusic> m_rMusic;
    float m_fVolumeMultiplier = 0.5f;
};
