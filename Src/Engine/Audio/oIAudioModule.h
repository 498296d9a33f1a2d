#pragma once

#include "Common/Files/oSIniFile.h"
#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Application/oIEngineModule.h"

#include <cstdint>

// Sound and music resources and the playing-sound records the audio module
// plays. The module only passes them around, so this header needs none of
// their definitions.
class oCSound;
class oCMusic;
struct oSSoundInstance;
struct oSSoundChannel;
class oSAudioChannel;

// 16-bit interleaved samples handed to CreateSoundFromPcm.
struct oSAudioPcmDesc
{
    uint32_t m_uLength = 0;          // bytes
    const void* m_pData = nullptr;
    int32_t m_iSampleRate = 0;
    int32_t m_iChannelCount = 0;
};

// The engine's audio module: an engine module that is also the process-wide
// audio singleton. Plain sounds and music, the listener, the two master
// volumes and the audio language are reached through it.
//
// The engine calls Start (the module's initialisation: language, "-nosound",
// "EnableSound") and then ApplySettings (nothing here); Shutdown runs when
// the engine stops. Constructing a module makes it the singleton (the last
// one wins); destroying it clears the singleton only while it still points to
// it. Main thread only.
//
// Every operation of this base does nothing and gives the fixed answer
// written beside it; the audio module of the program overrides them.
class oIAudioModule : public oIEngineModule, public oCTSingleton<oIAudioModule>
{
    oMETA_CLASS_DECLARE(oIAudioModule);

public:
    static constexpr uint32_t kuClassId = 5661;
    // Language indices 0 to 28 name a language code; 29 names none.
    static constexpr int32_t kiLanguageCount = 29;
    static constexpr int32_t kiNoLanguage = 29;

    oIAudioModule();
    ~oIAudioModule() override;

    // --- engine module
    // Reads the language ("SYS" slot), then "-nosound" and the "EnableSound"
    // key of section "Debug" of the engine settings file (see the source).
    void Start() override;
    // Frees the available-language list.
    void Shutdown() override;
    virtual bool IsOptedOut() const { return false; }

    // --- reflection
    virtual oIMetaClass* GetMetaClass() const;
    virtual uint32_t GetClassId() const;

    // --- volumes, listener, language
    virtual void SetMasterSoundVolume(float a_fVolume) { m_fMasterSoundVolume = a_fVolume; }
    virtual void SetMasterMusicVolume(float a_fVolume) { m_fMasterMusicVolume = a_fVolume; }
    // Stores the four vectors unchanged.
    virtual void SetListener(const oCVec3& a_rPosition, const oCVec3& a_rForward, const oCVec3& a_rUp,
                             const oCVec3& a_rVelocity);
    // A language in the available list becomes current; any other is ignored.
    virtual void SetLanguage(int32_t a_iLanguage);
    virtual void OnUnnamed14(void*) {}

    // --- sounds and music: nothing here
    virtual uint32_t GetMusicPosition(oCMusic*) { return 0; }
    virtual float GetSoundLength(oCSound*) { return 0.0f; }
    virtual void PlaySound(oSSoundInstance*) {}
    virtual void PlaySoundChannel(oSSoundInstance* a_pInstance, oSSoundChannel* a_pChannel) = 0;
    virtual bool SetInstanceVolume(oSSoundInstance*, float) { return false; }
    virtual void SetChannelVolume(const oSAudioChannel& a_rChannel, float a_fVolume) = 0;
    virtual bool SetInstancePaused(oSSoundInstance*, bool) { return false; }
    virtual void SetChannelPaused(const oSAudioChannel&, bool) {}
    virtual bool StopInstance(oSSoundInstance*) { return false; }
    virtual void StopChannel(const oSAudioChannel& a_rChannel) = 0;
    virtual void DetachInstance(oSSoundInstance*) {}
    virtual bool SetInstancePosition(oSSoundInstance*, const oCVec3&) { return false; }
    virtual bool SetInstanceDistances(oSSoundInstance*, float, float) { return false; }
    virtual bool SetInstanceFrequency(oSSoundInstance*, float) { return false; }
    virtual bool CreateSound(oCSound*, const oCString&) { return false; }
    virtual bool CreateSoundFromPcm(oCSound*, const oSAudioPcmDesc&) { return false; }
    virtual void ReleaseSound(oCSound*) {}
    virtual void PlaySound3d(oSSoundInstance*) {}
    virtual void SetSoundLoop(oCSound*, bool) {}
    virtual void OnUnnamed34(oCMusic*, int32_t) {}
    virtual void SetMusicPaused(oCMusic*, bool) {}
    virtual void SetMusicChannelVolume(oCMusic*, float) {}
    virtual bool GetSpectrum(float a_afOut[32]);
    virtual bool PrepareMusic(oCMusic*) { return false; }
    virtual void StopMusicIfPlaying(oCMusic*) {}
    virtual void PlayMusic(oCMusic*) {}
    virtual void StopMusic(oCMusic*) {}

    // --- plain state
    int32_t GetLanguage() const { return m_iLanguage; }
    // The code of the current language ("EN", "FR", ...); "EN" when no
    // language (29) or a value outside the table is current, so that callers
    // building file names always get a code.
    const char* GetLanguageCode() const { return GetLanguageCode(m_iLanguage); }
    static const char* GetLanguageCode(int32_t a_iLanguage);
    // Appends (a language already present is appended again).
    void AddLanguage(int32_t a_iLanguage) { m_viLanguages.Add(a_iLanguage); }
    const oCTVector<int32_t>& GetLanguages() const { return m_viLanguages; }
    const oCVec3& GetListenerPosition() const { return m_v3ListenerPosition; }
    const oCVec3& GetListenerUp() const { return m_v3ListenerUp; }
    const oCVec3& GetListenerForward() const { return m_v3ListenerForward; }
    const oCVec3& GetListenerVelocity() const { return m_v3ListenerVelocity; }
    bool IsSilent() const { return m_bSilent; }
    float GetMasterSoundVolume() const { return m_fMasterSoundVolume; }
    float GetMasterMusicVolume() const { return m_fMasterMusicVolume; }
    oCTMap<oCTString<char>, float>& GetGlobalEventParameters() { return m_mGlobalEventParameters; }
    oCTVector<oCSound*>& GetLoadedSounds() { return m_vpLoadedSounds; }
    oCTVector<oCMusic*>& GetOpenMusic() { return m_vpOpenMusic; }

    // The engine settings file the module reads at Start. A module bound to
    // the engine's settings takes that file; an unbound one (tests) keeps the
    // one given here.
    void SetEngineSettingsFile(const oSIniFile& a_rFile) { m_oEngineSettings = a_rFile; }
    const oSIniFile& GetEngineSettingsFile() const { return m_oEngineSettings; }

protected:
    oCVec3 m_v3ListenerPosition;
    oCVec3 m_v3ListenerUp;
    oCVec3 m_v3ListenerForward;
    oCVec3 m_v3ListenerVelocity;
    int32_t m_iLanguage = kiNoLanguage;
    oCTVector<int32_t> m_viLanguages;
    bool m_bSilent = false;
    oCTMap<oCTString<char>, float> m_mGlobalEventParameters;
    oCTVector<oCSound*> m_vpLoadedSounds;
    oCTVector<oCMusic*> m_vpOpenMusic;
    float m_fMasterSoundVolume = 1.0f;
    float m_fMasterMusicVolume = 1.0f;
    oSIniFile m_oEngineSettings;
};
