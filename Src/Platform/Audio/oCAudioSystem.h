#pragma once

#include "Platform/Audio/oAudioDecoder.h"
#include "Platform/Audio/oAudioStream.h"
#include "Platform/Audio/oAudioTypes.h"
#include "Platform/Audio/oCAudioReverb.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class oCAudioSystem;
class oCAudioSound;
class oCAudioSoundGroup;
class oCAudioChannelGroup;
class oCAudioDsp;
struct oSAudioChannelSlot;

// A playing channel, held by value. A handle stays usable while its channel
// plays; once the channel ended or was stopped (or its slot was taken for
// another sound), every call answers InvalidHandle. The default handle is
// never valid.
class oSAudioChannel
{
public:
    using oFnEnd = void (*)(oSAudioChannel a_oChannel, void* a_pUserData);

    bool IsNull() const { return m_pSystem == nullptr; }
    bool operator==(const oSAudioChannel&) const = default;

    oEAudioResult IsPlaying(bool* a_pbPlaying) const;
    oEAudioResult Stop() const;
    oEAudioResult SetPaused(bool a_bPaused) const;
    oEAudioResult GetPaused(bool* a_pbPaused) const;
    oEAudioResult SetVolume(float a_fVolume) const;
    oEAudioResult GetVolume(float* a_pfVolume) const;
    // 0 is the most important, 256 the least; a new channel takes the slot of
    // a less important one when every slot plays.
    oEAudioResult SetPriority(int32_t a_iPriority) const;
    oEAudioResult GetPriority(int32_t* a_piPriority) const;
    // -1 loops for ever, 0 plays once, n plays n more times.
    oEAudioResult SetLoopCount(int32_t a_iLoops) const;
    oEAudioResult GetLoopCount(int32_t* a_piLoops) const;
    // Playback rate in Hz (the sound's own rate plays it unchanged).
    oEAudioResult SetFrequency(float a_fFrequency) const;
    oEAudioResult GetFrequency(float* a_pfFrequency) const;
    oEAudioResult SetChannelGroup(oCAudioChannelGroup* a_pGroup) const;
    oEAudioResult GetChannelGroup(oCAudioChannelGroup** a_ppGroup) const;
    // 3D channels only: position and velocity in the listener's world.
    oEAudioResult Set3dAttributes(const oSAudioVector* a_pPosition, const oSAudioVector* a_pVelocity) const;
    oEAudioResult Get3dAttributes(oSAudioVector* a_pPosition, oSAudioVector* a_pVelocity) const;
    // Full volume up to the minimum distance, linear to silence at the maximum.
    oEAudioResult Set3dMinMaxDistance(float a_fMin, float a_fMax) const;
    oEAudioResult Get3dMinMaxDistance(float* a_pfMin, float* a_pfMax) const;
    // The arc (0 to 360 degrees) a 3D source covers round its direction:
    // its pan is the mean over the arc, so 360 sounds from everywhere.
    oEAudioResult Set3dSpread(float a_fDegrees) const;
    // Playback position in milliseconds of the sound.
    oEAudioResult SetPosition(uint32_t a_uMilliseconds) const;
    oEAudioResult GetPosition(uint32_t* a_puMilliseconds) const;
    // Called inside the system's Update, after the period in which the
    // channel ended (played out or stopped); never for a stolen channel's
    // new sound.
    oEAudioResult SetEndCallback(oFnEnd a_pfnEnd) const;
    oEAudioResult SetUserData(void* a_pUserData) const;
    oEAudioResult GetUserData(void** a_ppUserData) const;
    oEAudioResult GetCurrentSound(oCAudioSound** a_ppSound) const;
    // Silences the channel over a_uFrames mixed frames, then stops it.
    oEAudioResult FadeOutAndStop(uint32_t a_uFrames) const;

    oCAudioSystem* m_pSystem = nullptr;
    uint32_t m_uIndex = 0;
    uint32_t m_uGeneration = 0;

private:
    oSAudioChannelSlot* Find() const;
};

// A sound: decoded samples with their defaults, or a stream decoded piece
// by piece while it plays (its samples are then a window of at most
// kuAudioStreamWindowFrames frames; it plays on one channel at a time, a
// new play stopping the old one). Made by the system, freed by Release
// (which stops its channels).
class oCAudioSound
{
public:
    ~oCAudioSound();
    oEAudioResult Release();
    // The sound's own rate in Hz and its default priority.
    oEAudioResult GetDefaults(float* a_pfFrequency, int32_t* a_piPriority) const;
    oEAudioResult SetDefaults(float a_fFrequency, int32_t a_iPriority);
    oEAudioResult GetLength(uint32_t* a_puMilliseconds) const;
    oEAudioResult SetLoopCount(int32_t a_iLoops);
    oEAudioResult GetLoopCount(int32_t* a_piLoops) const;
    oEAudioResult SetMode(uint32_t a_uMode);
    oEAudioResult GetMode(uint32_t* a_puMode) const;
    oEAudioResult SetSoundGroup(oCAudioSoundGroup* a_pGroup);
    oEAudioResult GetSoundGroup(oCAudioSoundGroup** a_ppGroup) const;
    // A sample's whole data; a stream's current window.
    const oSAudioPcm& GetPcm() const { return m_oPcm; }
    bool Is3d() const { return (m_uMode & kuAudioMode3d) != 0; }
    bool IsStream() const { return m_pStream != nullptr; }
    // A stream whose data broke off with a fault (an Ogg page failing its
    // checksum, a missing page, a file that ends early): it ends there and
    // does not loop. Cleared when the stream starts again.
    bool IsDamaged() const { return m_pStream != nullptr && m_pStream->HasFailed(); }
    // Frames of the whole sound (a stream's until it ended: what its header
    // says, 0 when unknown).
    uint64_t GetLengthFrames() const { return m_uLengthFrames; }

private:
    friend class oCAudioSystem;
    friend class oSAudioChannel;
    friend class oCAudioSoundGroup;
    oCAudioSound(oCAudioSystem* a_pSystem, oSAudioPcm&& a_rPcm, uint32_t a_uMode);
    oCAudioSound(oCAudioSystem* a_pSystem, std::unique_ptr<oIAudioStreamDecoder> a_pStream, uint32_t a_uMode);
    // Streams: makes the window start at the frame of a_dPosition and hold
    // at least a_uNeed frames from there (fewer at the end), decoding on or
    // starting the decoder again for a position before the window.
    void FillStream(double a_dPosition, uint32_t a_uNeed);

    oCAudioSystem* m_pSystem;
    oSAudioPcm m_oPcm;
    uint32_t m_uMode;
    int32_t m_iLoopCount;
    float m_fDefaultFrequency;
    int32_t m_iDefaultPriority = 128;
    oCAudioSoundGroup* m_pGroup = nullptr;
    uint64_t m_uLengthFrames = 0;
    std::unique_ptr<oIAudioStreamDecoder> m_pStream;
    uint64_t m_uWindowStart = 0; // the stream's frame at the window's first frame
    bool m_bStreamEnded = false;
    uint64_t m_uHeldBytes = 0; // counted in the memory statistics
};

// A stream's window: the most frames it keeps decoded ahead.
constexpr uint32_t kuAudioStreamWindowFrames = 8192;

// A named set of sounds with an audible limit and a volume.
class oCAudioSoundGroup
{
public:
    oEAudioResult Release();
    // -1: no limit.
    oEAudioResult SetMaxAudible(int32_t a_iMax);
    oEAudioResult GetMaxAudible(int32_t* a_piMax) const;
    oEAudioResult SetMaxAudibleBehavior(oEAudioMaxAudibleBehavior a_eBehavior);
    oEAudioResult GetMaxAudibleBehavior(oEAudioMaxAudibleBehavior* a_peBehavior) const;
    oEAudioResult SetVolume(float a_fVolume);
    oEAudioResult GetVolume(float* a_pfVolume) const;
    // Channels playing sounds of the group.
    oEAudioResult GetNumPlaying(int32_t* a_piCount) const;
    oEAudioResult GetNumSounds(int32_t* a_piCount) const;
    const std::string& GetName() const { return m_sName; }

private:
    friend class oCAudioSystem;
    oCAudioSoundGroup(oCAudioSystem* a_pSystem, const char* a_pName) : m_pSystem(a_pSystem), m_sName(a_pName) {}

    oCAudioSystem* m_pSystem;
    std::string m_sName;
    int32_t m_iMaxAudible = -1;
    int32_t m_iPlaying = 0; // active slots of its sounds
    oEAudioMaxAudibleBehavior m_eBehavior = oEAudioMaxAudibleBehavior::Fail;
    float m_fVolume = 1.0f;
};

// A mixing node: channels and child groups play through it; its volume,
// mute and pause apply to all of them. The master group ends in the
// device, through its DSPs in order.
class oCAudioChannelGroup
{
public:
    // Channels and children go to the master group. The master group cannot
    // be released (Unsupported).
    oEAudioResult Release();
    oEAudioResult SetVolume(float a_fVolume);
    oEAudioResult GetVolume(float* a_pfVolume) const;
    oEAudioResult SetMute(bool a_bMute);
    oEAudioResult GetMute(bool* a_pbMute) const;
    oEAudioResult SetPaused(bool a_bPaused);
    oEAudioResult GetPaused(bool* a_pbPaused) const;
    // Stops every channel in the group and below it.
    oEAudioResult Stop();
    oEAudioResult AddGroup(oCAudioChannelGroup* a_pChild);
    oEAudioResult GetParentGroup(oCAudioChannelGroup** a_ppParent) const;
    // Adds a DSP at an index of the group's chain (-1: the end). Only the
    // master group runs DSPs; other groups answer Unsupported.
    oEAudioResult AddDsp(int32_t a_iIndex, oCAudioDsp* a_pDsp);
    oEAudioResult RemoveDsp(oCAudioDsp* a_pDsp);
    oEAudioResult GetNumDsps(int32_t* a_piCount) const;
    const std::string& GetName() const { return m_sName; }

private:
    friend class oCAudioSystem;
    oCAudioChannelGroup(oCAudioSystem* a_pSystem, const char* a_pName) : m_pSystem(a_pSystem), m_sName(a_pName) {}
    // The product of the volumes up to the master, and whether any of them
    // is muted or paused.
    float GetAudibleGain(bool& a_rbMuted, bool& a_rbPaused) const;
    bool IsUnder(const oCAudioChannelGroup* a_pGroup) const;

    oCAudioSystem* m_pSystem;
    std::string m_sName;
    oCAudioChannelGroup* m_pParent = nullptr;
    float m_fVolume = 1.0f;
    bool m_bMute = false;
    bool m_bPaused = false;
    std::vector<oCAudioDsp*> m_apDsps;
};

// The memory the layer holds for sound samples and stream windows, over
// every system of the process: what is held now and the most held at once
// since start. a_bBlocking is accepted (the layer counts on the main
// thread, so the values are always settled). Either output may be null.
oEAudioResult oAudioMemoryGetStats(int32_t* a_piCurrent, int32_t* a_piMax, bool a_bBlocking);

// One channel slot of the mixer.
struct oSAudioChannelSlot
{
    bool m_bActive = false;
    uint32_t m_uGeneration = 1;
    oCAudioSound* m_pSound = nullptr;
    oCAudioChannelGroup* m_pGroup = nullptr;
    // The sound group whose playing count holds this slot while active (the
    // sound's group, followed when the sound changes group).
    oCAudioSoundGroup* m_pCountedGroup = nullptr;
    double m_dPosition = 0.0; // in frames of the sound
    float m_fFrequency = 0.0f;
    float m_fVolume = 1.0f;
    int32_t m_iPriority = 128;
    int32_t m_iLoopCount = 0;
    bool m_bPaused = false;
    bool m_bMutedByGroupLimit = false;
    oSAudioVector m_vPosition;
    oSAudioVector m_vVelocity;
    float m_fMinDistance = 1.0f;
    float m_fMaxDistance = 10000.0f;
    float m_fSpread = 0.0f;
    uint32_t m_uFadeTotal = 0; // 0: no fade
    uint32_t m_uFadeLeft = 0;
    oSAudioChannel::oFnEnd m_pfnEnd = nullptr;
    void* m_pUserData = nullptr;
    float m_fGainLeft = 0.0f; // the last period's gains (for ramps and tests)
    float m_fGainRight = 0.0f;
};

// The core system: output device, sounds, channels, groups and DSPs.
// Create, optionally choose a driver and a software format, Init, then call
// Update once a frame: it mixes periods into the device queue until a few
// periods are waiting, then calls the channel end callbacks. Main thread
// only: the device drains its queue on SDL's thread, the layer never mixes
// there.
class oCAudioSystem
{
public:
    static oEAudioResult Create(oCAudioSystem** a_ppSystem);
    // Close, then free the system with its sounds, groups and DSPs.
    oEAudioResult Release();

    oEAudioResult GetVersion(uint32_t* a_puVersion) const;
    oEAudioResult SetCallback(oFnAudioSystemCallback a_pfnCallback, uint32_t a_uTypes, void* a_pUserData = nullptr);
    // Before Init: NoSound keeps the device closed (Update mixes nothing).
    oEAudioResult SetOutput(oEAudioOutputType a_eOutput);
    oEAudioResult GetOutput(oEAudioOutputType* a_peOutput) const;
    // The driver's playback devices; starts the driver on first use. No
    // driver: 0 drivers.
    oEAudioResult GetNumDrivers(int32_t* a_piCount);
    // The device's name (cut to a_iNameLength - 1 characters), its rate and
    // speaker mode; any output may be null.
    oEAudioResult GetDriverInfo(int32_t a_iIndex, char* a_pName, int32_t a_iNameLength, oSAudioGuid* a_pGuid,
                                int32_t* a_piRate, oEAudioSpeakerMode* a_peMode, int32_t* a_piChannels);
    // Before or after Init (after Init the device is reopened).
    oEAudioResult SetDriver(int32_t a_iIndex);
    oEAudioResult GetDriver(int32_t* a_piIndex) const;
    // Before Init. Only a stereo or default speaker mode mixes; the rate is
    // always 48 kHz (0 keeps it).
    oEAudioResult SetSoftwareFormat(int32_t a_iRate, oEAudioSpeakerMode a_eMode, int32_t a_iRawSpeakers);
    // Opens the device (unless NoSound) with a_iMaxChannels channel slots
    // (1 to 4096). A device that cannot be opened answers OutputCreateBuffer
    // in the default speaker mode, else OutputInit; the system stays
    // uninitialised.
    oEAudioResult Init(int32_t a_iMaxChannels, uint32_t a_uFlags);
    // Stops every channel and closes the device; Init may run again.
    oEAudioResult Close();
    // Mixes, then tells the device-lost callback and the end callbacks of
    // the channels that ended since the last update, in the order they
    // ended. A callback may start, stop or end channels (their ends wait for
    // the next update), release sounds, Close (the ends still to be told are
    // dropped, as Close drops the waiting ones) or Release the system:
    // InvalidHandle then, nothing more is told and the system is gone.
    [[nodiscard]] oEAudioResult Update();
    oEAudioResult Set3dSettings(float a_fDopplerScale, float a_fDistanceFactor, float a_fRolloffScale);
    oEAudioResult Get3dSettings(float* a_pfDopplerScale, float* a_pfDistanceFactor, float* a_pfRolloffScale) const;
    // Listener 0 only. Null arguments keep their value.
    oEAudioResult Set3dListenerAttributes(int32_t a_iListener, const oSAudioVector* a_pPosition,
                                          const oSAudioVector* a_pVelocity, const oSAudioVector* a_pForward,
                                          const oSAudioVector* a_pUp);
    oEAudioResult Get3dListenerAttributes(int32_t a_iListener, oSAudioVector* a_pPosition,
                                          oSAudioVector* a_pVelocity, oSAudioVector* a_pForward,
                                          oSAudioVector* a_pUp) const;

    // Sounds from a file (WAV, Ogg Vorbis or MPEG audio, decoded whole into
    // memory) or, with kuAudioModeOpenMemory, from a_uSize bytes at a_pData.
    // With kuAudioModeCreateStream (or through CreateStream) the sound is a
    // stream: the file stays open and is decoded in pieces as it plays (a
    // memory image is copied).
    oEAudioResult CreateSound(const char* a_pPathOrData, uint32_t a_uMode, oCAudioSound** a_ppSound,
                              size_t a_uSize = 0);
    oEAudioResult CreateStream(const char* a_pPathOrData, uint32_t a_uMode, oCAudioSound** a_ppSound,
                               size_t a_uSize = 0);
    // 16-bit interleaved PCM.
    oEAudioResult CreateSoundFromPcm16(const void* a_pData, uint32_t a_uBytes, int32_t a_iRate, int32_t a_iChannels,
                                       uint32_t a_uMode, oCAudioSound** a_ppSound);
    // Decoded samples taken over.
    oEAudioResult CreateSoundFromPcm(oSAudioPcm&& a_rPcm, uint32_t a_uMode, oCAudioSound** a_ppSound);
    // Starts the sound on a free slot (or one taken from a less important
    // channel) in a_pGroup (null: master). Refused with MaxAudible when the
    // sound's group plays its limit already (behaviour Fail).
    oEAudioResult PlaySound(oCAudioSound* a_pSound, oCAudioChannelGroup* a_pGroup, bool a_bPaused,
                            oSAudioChannel* a_pChannel);
    oEAudioResult CreateSoundGroup(const char* a_pName, oCAudioSoundGroup** a_ppGroup);
    oEAudioResult CreateChannelGroup(const char* a_pName, oCAudioChannelGroup** a_ppGroup);
    oEAudioResult GetMasterChannelGroup(oCAudioChannelGroup** a_ppGroup);
    oEAudioResult CreateDspByType(oEAudioDspType a_eType, oCAudioDsp** a_ppDsp);
    oEAudioResult GetChannelsPlaying(int32_t* a_piChannels, int32_t* a_piRealChannels) const;
    oEAudioResult GetSoftwareChannels(int32_t* a_piCount) const;
    oEAudioResult SetReverbProperties(int32_t a_iInstance, const oSAudioReverbProperties* a_pProperties);
    oEAudioResult GetReverbProperties(int32_t a_iInstance, oSAudioReverbProperties* a_pProperties) const;

    // Mixes a_uFrames stereo frames into a_pfOut (overwritten), advancing
    // every channel and running the master DSPs, as Update does for each
    // period it queues. Ended channels' callbacks wait for the next Update.
    oEAudioResult Mix(float* a_pfOut, uint32_t a_uFrames);

    bool IsInitialised() const { return m_bInitialised; }
    // The open device's name; empty without a device.
    const std::string& GetDeviceName() const { return m_sDeviceName; }
    // Frames mixed since Init.
    uint64_t GetMixedFrames() const { return m_uMixedFrames; }
    bool Is3dRightHanded() const { return (m_uInitFlags & kuAudioInit3dRightHanded) != 0; }

private:
    friend class oSAudioChannel;
    friend class oCAudioSound;
    friend class oCAudioSoundGroup;
    friend class oCAudioChannelGroup;
    friend class oCAudioDsp;
    struct oSPendingEnd
    {
        oSAudioChannel m_oChannel;
        oSAudioChannel::oFnEnd m_pfnEnd;
        void* m_pUserData;
    };

    oCAudioSystem();
    ~oCAudioSystem();
    bool StartDriver();
    oEAudioResult OpenDevice();
    void CloseDevice();
    void EndSlot(uint32_t a_uIndex);
    void ComputeGains(oSAudioChannelSlot& a_rSlot, float& a_rfLeft, float& a_rfRight) const;
    // The channel's frequency with the Doppler shift of a 3D channel.
    float EffectiveFrequency(const oSAudioChannelSlot& a_rSlot) const;
    void MixSlot(oSAudioChannelSlot& a_rSlot, uint32_t a_uIndex, float* a_pfOut, uint32_t a_uFrames);
    void ForgetSound(oCAudioSound* a_pSound);
    void ForgetSoundGroup(oCAudioSoundGroup* a_pGroup);
    void ForgetChannelGroup(oCAudioChannelGroup* a_pGroup);
    void ForgetDsp(oCAudioDsp* a_pDsp);
    // Kept as channels start and end: the active slots of a group's sounds.
    int32_t CountPlaying(const oCAudioSoundGroup* a_pGroup) const;
    // The sound's playing channels count in a_pGroup from now on.
    void RecountSoundGroup(const oCAudioSound* a_pSound, oCAudioSoundGroup* a_pGroup);

    bool m_bDriverStarted = false;
    bool m_bInitialised = false;
    oEAudioOutputType m_eOutput = oEAudioOutputType::AutoDetect;
    oEAudioSpeakerMode m_eSpeakerMode = oEAudioSpeakerMode::Default;
    int32_t m_iDriver = 0;
    uint32_t m_uDevice = 0;
    bool m_bDeviceLostReported = false;
    std::string m_sDeviceName;
    uint32_t m_uInitFlags = 0;
    oFnAudioSystemCallback m_pfnCallback = nullptr;
    uint32_t m_uCallbackTypes = 0;
    void* m_pCallbackUserData = nullptr;
    float m_fDopplerScale = 1.0f;
    float m_fDistanceFactor = 1.0f;
    float m_fRolloffScale = 1.0f;
    oSAudio3dAttributes m_oListener;
    oCAudioReverb m_aoReverb[4];
    std::vector<float> m_afDry; // the period's mix before the reverb adds to it
    std::vector<oSAudioChannelSlot> m_aSlots;
    int32_t m_iActiveSlots = 0;
    std::vector<std::unique_ptr<oCAudioSound>> m_apSounds;
    std::vector<std::unique_ptr<oCAudioSoundGroup>> m_apSoundGroups;
    std::vector<std::unique_ptr<oCAudioChannelGroup>> m_apChannelGroups; // [0] is the master
    std::vector<std::unique_ptr<oCAudioDsp>> m_apDsps;
    std::vector<oSPendingEnd> m_aPendingEnds;
    oCLifeAnchor m_oLife;       // an update learns that a callback released the system
    oCLifeAnchor m_oPendingEnds; // ended by Close: the ends taken for telling are dropped
    std::vector<float> m_afPeriod;
    uint64_t m_uMixedFrames = 0;
};
