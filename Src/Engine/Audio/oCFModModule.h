#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Audio/oCSound.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Platform/Audio/oCAudioStudioSystem.h"

#include <cstdint>
#include <string>
#include <vector>

// The audio module the program runs with, on the audio layer's core and
// studio systems, and the frame-scheduler step (priority 200) that updates
// them once a frame.
//
// Start (the module's initialisation) runs the base start (language,
// "-nosound", "EnableSound"); unless silent it creates the studio system
// (when EnableStudio was called) or a core system alone, checks the layer's
// version, installs the system callback, counts the drivers (none: the
// no-driver flag and the no-sound output), picks the driver whose name
// contains the engine settings' "Audio"/"Device" text, initialises the core
// system alone when there is no studio system (retrying once in stereo when
// the device refuses the default format), sets the 3D settings, creates the
// sound groups "sound" (224 audible) and "music" (32), sets the master
// compressor up from "oFMod.ini" under the resource root and adds the step
// to the global frame scheduler. A failing step leaves the module refusing.
//
// An operation that "refuses" does nothing and gives its fixed answer while
// the module is silent, has no driver or has no core system. Main thread
// only; every layer callback arrives inside the update.
class oCFModModule : public oIAudioModule, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oCFModModule);

public:
    static constexpr uint32_t kuClassId = 5663;
    static constexpr int32_t kiSchedulePriority = 200;

    // A listener called with the frame time after each update.
    struct oSFrameListener
    {
        void* m_pObject = nullptr;
        void (*m_pfnFunction)(void* a_pObject, const oSTime& a_rTime) = nullptr;
        bool operator==(const oSFrameListener&) const = default;
    };
    // The device-change notification: called when the layer reports a
    // device list change or a lost device.
    struct oSDeviceChange
    {
        void* m_pObject = nullptr;
        void (*m_pfnFunction)(void* a_pObject) = nullptr;
    };
    // A driver's description.
    struct oSDriverInfo
    {
        oSAudioGuid m_oGuid;
        int32_t m_iSpeakerMode = 0;
        char m_acName[128] = {};
        uint32_t m_uNameLength = 0;
    };

    oCFModModule();
    ~oCFModModule() override;

    // --- engine module
    void Start() override;
    void Shutdown() override;
    const char* GetModuleName() const override { return "FMOD audio module"; }
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassId() const override;

    // --- schedule step: the update
    void Run(const oSTime& a_rTime) override;

    // --- audio module slots
    void SetMasterSoundVolume(float a_fVolume) override;
    void SetMasterMusicVolume(float a_fVolume) override;
    // Makes up perpendicular to forward (when they are not already), stores
    // the four vectors even when refusing, then sets listener 0.
    void SetListener(const oCVec3& a_rPosition, const oCVec3& a_rForward, const oCVec3& a_rUp,
                     const oCVec3& a_rVelocity) override;
    // The base rule, then (with a studio system) every bank is unloaded and
    // the bank reload hook runs, whether the language changed or not.
    void SetLanguage(int32_t a_iLanguage) override;
    // 32 bands of the master mix's spectrum, each the mean of its bins times
    // 100; false while the analyser has no data yet, and for an FFT length
    // below 64 (a band would hold no bin).
    bool GetSpectrum(float a_afOut[32]) override;

    // --- plain sounds and music (refusing: nothing, or the answer written)
    // Milliseconds into the music's stream; 0 without one.
    uint32_t GetMusicPosition(oCMusic* a_pMusic) override;
    // Seconds (no refusal); 0 without a layer sound.
    float GetSoundLength(oCSound* a_pSound) override;
    void PlaySound(oSSoundInstance* a_pInstance) override;
    // Starts the instance's channel (filling the record when given) and
    // unpauses it.
    void PlaySoundChannel(oSSoundInstance* a_pInstance, oSSoundChannel* a_pRecord) override;
    bool SetInstanceVolume(oSSoundInstance* a_pInstance, float a_fVolume) override;
    // The channel's own volume (the "sound" group carries the master volume).
    void SetChannelVolume(const oSAudioChannel& a_rChannel, float a_fVolume) override;
    bool SetInstancePaused(oSSoundInstance* a_pInstance, bool a_bPaused) override;
    void SetChannelPaused(const oSAudioChannel& a_rChannel, bool a_bPaused) override;
    // Stops without the end callback.
    bool StopInstance(oSSoundInstance* a_pInstance) override;
    void StopChannel(const oSAudioChannel& a_rChannel) override;
    // No refusal: the instance's animations go and its channel plays on
    // without it.
    void DetachInstance(oSSoundInstance* a_pInstance) override;
    bool SetInstancePosition(oSSoundInstance* a_pInstance, const oCVec3& a_rPosition) override;
    bool SetInstanceDistances(oSSoundInstance* a_pInstance, float a_fMin, float a_fMax) override;
    // Frequency = ratio times the sound's own.
    bool SetInstanceFrequency(oSSoundInstance* a_pInstance, float a_fRatio) override;
    // True when refusing (the resource counts as loaded); false without the
    // "sound" group or when the file gives no sound.
    bool CreateSound(oCSound* a_pSound, const oCString& a_rsPath) override;
    // 16-bit PCM; true when refusing, false when no sound was made.
    bool CreateSoundFromPcm(oCSound* a_pSound, const oSAudioPcmDesc& a_rPcm) override;
    void ReleaseSound(oCSound* a_pSound) override;
    void PlaySound3d(oSSoundInstance* a_pInstance) override;
    void SetSoundLoop(oCSound* a_pSound, bool a_bLoop) override;
    void SetMusicPaused(oCMusic* a_pMusic, bool a_bPaused) override;
    void SetMusicChannelVolume(oCMusic* a_pMusic, float a_fVolume) override;
    // True when refusing; otherwise whether the "music" group exists (the
    // stream opens at the first play).
    bool PrepareMusic(oCMusic* a_pMusic) override;
    void StopMusicIfPlaying(oCMusic* a_pMusic) override;
    // Opens the stream when needed and plays it at priority 0; a channel of
    // the music still playing stops first. A music file of the root whose
    // stream does not open (damaged, a folder, a pipe) is said once with the
    // file through the run's fault report and not played; one the root does
    // not hold is not played, unsaid (a root ships the music it has).
    void PlayMusic(oCMusic* a_pMusic) override;
    // Stops the channel (without the end delegate) and closes the stream.
    void StopMusic(oCMusic* a_pMusic) override;
    // A 3D roll-off mode's display name.
    static const char* RollOffName(uint32_t a_uMode);

    // --- start-up
    void EnableStudio() { m_bUseStudio = true; }
    // True for Ok; otherwise logs "FMOD error : (code) text" at Warn and answers false.
    static bool CheckResult(oEAudioResult a_eResult);
    static const char* ErrorText(int32_t a_iResult);
    // "FMOD_SPEAKERMODE_DEFAULT" ... for 0 to 8; null for other indices.
    static const char* SpeakerModeName(int32_t a_iIndex);
    static oSDeviceChange* GetDeviceChangeNotification();
    // True when the layer's version reads and is at least 2.00.07.
    bool IsVersionSupported() const;

    // --- frame listeners: a listener may remove or add listeners (an added
    // one is first called at the next update) or destroy the module.
    void AddFrameListener(const oSFrameListener& a_rListener) { m_lFrameListeners.Add(a_rListener); }
    void RemoveFrameListener(const oSFrameListener& a_rListener) { m_lFrameListeners.Remove(a_rListener); }
    const oSTime& GetLastFrameTime() const { return m_oLastFrameTime; }

    // --- studio mixing (null / nothing when refusing or without a studio system)
    oCAudioBus* FindBus(const char* a_pPath) const;
    oCAudioBus* GetMasterBus() const;
    void SetVcaVolume(const char* a_pPath, float a_fVolume) const;
    void SetGlobalParameter(const char* a_pName, float a_fValue) const;
    bool GetGlobalParameter(const char* a_pName, float* a_pfValue, float* a_pfFinalValue) const;

    // --- output drivers (need the core system)
    bool GetConfiguredDevice(oCString& a_rsOut) const;
    int32_t GetDriverCount() const;
    int32_t GetCurrentDriver() const;
    bool GetDriverInfo(int32_t a_iIndex, oSDriverInfo& a_rOut) const;
    // Leaves the string unchanged when the name cannot be read.
    void GetDriverName(int32_t a_iIndex, oCString& a_rsOut) const;
    // The first driver whose name equals the text exactly; -1 when none.
    int32_t FindDriverIndex(const char* a_pName) const;
    // The first driver whose name contains the text; 0 for an empty text;
    // -1 for none.
    int32_t FindDriverByName(const char* a_pName) const;
    bool SetOutputDriver(int32_t a_iIndex) const;
    int32_t GetChannelsPlaying() const;
    int32_t GetSoftwareChannels() const;
    bool HasFreeChannels() const;
    bool GroupHasRoom(oCAudioSoundGroup* a_pGroup) const;

    // --- groups (refusing: null, nothing, -1 or the lowest float)
    oCAudioSoundGroup* CreateSoundGroup(const char* a_pName);
    oCAudioChannelGroup* CreateChannelGroup();
    void SetSoundGroupVolume(oCAudioSoundGroup* a_pGroup, float a_fVolume) const;
    float GetSoundGroupVolume(oCAudioSoundGroup* a_pGroup) const;
    int32_t GetSoundGroupMaxAudible(oCAudioSoundGroup* a_pGroup) const;
    int32_t GetSoundGroupPlaying(oCAudioSoundGroup* a_pGroup) const;
    int32_t GetSoundGroupSoundCount(oCAudioSoundGroup* a_pGroup) const;
    void SetChannelGroupOf(const oSAudioChannel& a_rChannel, oCAudioChannelGroup* a_pGroup) const;
    // Music: the group its stream joins (made holder when missing; an open
    // stream moves), the channel group it plays in (a playing channel
    // moves), and the move of an open stream alone.
    void SetSoundGroupOf(oCMusic* a_pMusic, oCAudioSoundGroup* a_pGroup);
    void SetChannelGroupOf(oCMusic* a_pMusic, oCAudioChannelGroup* a_pGroup);
    void MoveMusicStream(oCMusic* a_pMusic, oCAudioSoundGroup* a_pGroup) const;
    void ResetCoreReverb() const;
    void ReleaseStudioSystem();
    oCAudioSoundGroup* GetSoundGroup() const { return m_pSoundGroup; }
    oCAudioSoundGroup* GetMusicGroup() const { return m_pMusicGroup; }

    // The layer's memory statistics (bytes held now and the most held at
    // once), a_bBlocking passed on; false when the layer cannot tell.
    static bool GetMemoryStats(int32_t* a_piCurrent, int32_t* a_piMax, bool a_bBlocking);

    // --- master compressor
    void SetupMasterCompressor(const oSIniFile& a_rIni);
    void CreateMasterCompressor();
    bool SetMasterCompressorParameters(float a_fThreshold, float a_fAttack, float a_fRelease, float a_fGainMakeup);

    // What the bank sets do when the language changes: reload every bank set
    // (and its events) after the module unloaded all banks. Null: nothing.
    using oFnReloadBanks = void (*)(oCFModModule& a_rModule);
    static void SetBankReloadHook(oFnReloadBanks a_pfnHook);
    static oFnReloadBanks GetBankReloadHook();

    // --- state
    bool Refuses() const { return m_bSilent || m_bNoDriver || m_pCore == nullptr; }
    bool HasNoDriver() const { return m_bNoDriver; }
    oCAudioSystem* GetCoreSystem() const { return m_pCore; }
    oCAudioStudioSystem* GetStudioSystem() const { return m_pStudio; }
    oCAudioDsp* GetMasterCompressor() const { return m_pCompressor; }
    oCAudioDsp* GetSpectrumAnalyser() const { return m_pSpectrum; }
    const oCTReentrantList<oSFrameListener>& GetFrameListeners() const { return m_lFrameListeners; }

    // Whether a new channel may start in the group: fewer than 255 channels
    // play, and the group plays fewer than 223 or has no limit.
    bool CanStartChannel(oCAudioSoundGroup* a_pGroup) const;

private:
    bool CreateStudioSystem();
    // The instance's channel, paused, with its settings and end callback;
    // the null channel when it cannot start.
    oSAudioChannel StartChannel(oSSoundInstance* a_pInstance, oSSoundChannel* a_pRecord);
    bool OpenMusicStream(oCMusic* a_pMusic);
    // a_pWhatNext: "it is not played" when the stream does not open, "the
    // rest of it is not played" when it broke off while playing.
    void SayMusicNotPlayed(const oCMusic& a_rMusic, const char* a_pWhatNext = "it is not played");
    void ReleaseMusicStream(oCMusic* a_pMusic);
    static void OnSoundEnd(oSAudioChannel a_oChannel, void* a_pUserData);
    static void OnMusicEnd(oSAudioChannel a_oChannel, void* a_pUserData);
    oSMusicHolder* GetHolder(oCMusic* a_pMusic);
    // Frees what a start-up that stopped had created: the module then refuses.
    void AbandonStart();
    void SelectDriver(int32_t a_iIndex);

    oCAudioSystem* m_pCore = nullptr;
    oCAudioSoundGroup* m_pSoundGroup = nullptr;
    oCAudioSoundGroup* m_pMusicGroup = nullptr;
    oCTVector<oCAudioSoundGroup*> m_vpExtraSoundGroups;
    oCTVector<oCAudioChannelGroup*> m_vpChannelGroups;
    oCAudioStudioSystem* m_pStudio = nullptr;
    bool m_bUseStudio = false;
    bool m_bNoDriver = false;
    oCAudioDsp* m_pCompressor = nullptr;
    oCAudioDsp* m_pSpectrum = nullptr;
    oSTime m_oLastFrameTime;
    oCTReentrantList<oSFrameListener> m_lFrameListeners;
    oCLifeAnchor m_oLife; // Run learns that an instance callback or a listener destroyed the module
    // Instances whose channel carries the end callback: the callback only
    // touches an instance still listed here (one detached or destroyed is not).
    struct oSPlayingInstance
    {
        oSSoundInstance* m_pInstance;
        oSAudioChannel m_oChannel;
    };
    oCTVector<oSPlayingInstance> m_vPlayingInstances;
    void ForgetInstance(const oSSoundInstance* a_pInstance);
    void ForgetLayerObjects();
    // The music files said not to play, each said once.
    std::vector<std::string> m_vsSaidMusic;
};
