#pragma once

#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Resources/oIGlobalResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Platform/Audio/oCAudioSystem.h"

#include <cstdint>

// What a music resource owns while its stream is open: the stream, the
// sound group and channel group it plays in (null: the module's "music"
// group, the master), and its newest channel.
struct oSMusicHolder
{
    oCAudioSound* m_pStream = nullptr;
    oCAudioSoundGroup* m_pGroup = nullptr;
    oCAudioChannelGroup* m_pChannelGroup = nullptr;
    oSAudioChannel m_oChannel;
};

// Load flags of sound and music resources (beside the library's own).
enum : uint32_t
{
    kuSoundLoad2d = 0x20,   // play flat, without 3D positioning
    kuSoundLoadLoop = 0x40, // loop
};

// A short sound decoded into memory and played on demand through playing
// sounds (oSSoundInstance). Its name may ask for a loop ("~L") or flat play
// ("~2D") as the load flags do. The audio module makes and frees its layer
// sound. Main thread only.
class oCSound : public oIResource
{
    oMETA_CLASS_DECLARE(oCSound);

public:
    static constexpr uint32_t kuClassId = 5670;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    ~oCSound() override;

    // Loop and 2D flags from the load flags and the name, then CreateSound
    // with the entry's file.
    bool LoadContent() override;
    // Unless placeholder content: ReleaseSound; then the base reset.
    void ResetContent() override;

    bool Is2d() const { return m_b2d; }
    bool IsLooping() const { return m_bLoop; }
    // Seconds; 0 while the module is silent.
    float GetLength() const;
    bool LoadFromPcm(const oSAudioPcmDesc& a_rPcm);
    // Starts a temporary playing sound and lets go of it: the channel plays
    // to its end with no owner.
    void PlayOnce();

    // The shared sound of a reference, made and loaded by the library when
    // needed (a_puFlags null: the library's defaults).
    static void FindOrCreate(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder,
                             const uint32_t* a_puFlags = nullptr);

    bool m_bLoop = false;
    bool m_b2d = false;
    oCAudioSound* m_pAudioSound = nullptr; // the layer's sound while created
};

// A piece of music streamed from its file while it plays; the stream opens
// at the first Play and closes at Stop. Main thread only.
class oCMusic : public oIResource
{
    oMETA_CLASS_DECLARE(oCMusic);

public:
    static constexpr uint32_t kuClassId = 5666;

    // Called with the music when its stream played to the end.
    struct oSEndDelegate
    {
        void* m_pObject = nullptr;
        void (*m_pfnFunction)(void* a_pObject, oCMusic* a_pMusic) = nullptr;
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Stops the stream first while it plays.
    ~oCMusic() override;

    // Loop flag from the load flags and the name; keeps the path;
    // PrepareMusic (no stream opens yet).
    bool LoadContent() override;
    // Unless placeholder content: StopMusicIfPlaying; then the base reset.
    void ResetContent() override;

    // Playing set, paused and ended cleared, PlayMusic.
    void Play();
    // StopMusic; playing and paused cleared.
    void Stop();
    // Kept; passed on while a stream is open.
    void SetVolume(float a_fVolume);
    // When it differs from the last request: kept, and passed on while a
    // stream is open.
    void SetPaused(bool a_bPaused);
    // Seconds into the stream; 0 when it never played.
    float GetPosition() const;

    static void FindOrCreate(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder,
                             const uint32_t* a_puFlags = nullptr);
    // The music the front end plays with its splash videos ("Videos":
    // "Stellic.ogg", "Vemlo.ogg", "Trabex.ogg", "Fmod.ogg", "Intro.ogg").
    static constexpr uint32_t kuVideoMusicCount = 5;
    static oCTGlobalResourceRef<oCMusic>& GetVideoMusicRef(uint32_t a_uIndex);

    oCString m_sPath;
    float m_fVolume = 1.0f;
    float m_fLength = 0.0f;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bEnded = false;
    bool m_bLoop = false;
    oSEndDelegate m_oEndDelegate;
    oSMusicHolder* m_pHolder = nullptr; // the open stream, made by the module
};

oCTLibrary<oCSound>& oGetSoundLibrary();
oCTLibrary<oCMusic>& oGetMusicLibrary();
