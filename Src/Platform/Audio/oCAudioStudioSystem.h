#pragma once

#include "Platform/Audio/oAudioBankFile.h"
#include "Platform/Audio/oCAudioSystem.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class oCAudioStudioSystem;
class oCAudioEventDescription;
class oCAudioEventInstance;

// Event instance callback types (bits).
enum : uint32_t
{
    kuAudioEventCallbackStarted = 0x8,
    kuAudioEventCallbackStopped = 0x20,
    kuAudioEventCallbackStartFailed = 0x40,
    kuAudioEventCallbackAll = 0xFFFFFFFF,
};
using oFnAudioEventCallback = oEAudioResult (*)(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void* a_pParameters);

enum class oEAudioPlaybackState : int32_t
{
    Playing = 0,
    Sustaining = 1,
    Stopped = 2,
    Starting = 3,
    Stopping = 4,
};

// Instance properties: the minimum and maximum distance of a 3D instance
// (a negative value, the default, keeps the description's).
enum : int32_t
{
    kiAudioEventPropertyMinimumDistance = 3,
    kiAudioEventPropertyMaximumDistance = 4,
};

enum class oEAudioStopMode : int32_t
{
    AllowFadeOut = 0,
    Immediate = 1,
};

// A bus: a channel group of the core system named by a "bus:/" path; "bus:/"
// alone is the master. Events play through the bus their bank names.
class oCAudioBus
{
public:
    oEAudioResult SetPaused(bool a_bPaused);
    oEAudioResult GetPaused(bool* a_pbPaused) const;
    oEAudioResult SetMute(bool a_bMute);
    oEAudioResult GetMute(bool* a_pbMute) const;
    oEAudioResult SetVolume(float a_fVolume);
    oEAudioResult GetVolume(float* a_pfVolume, float* a_pfFinalVolume = nullptr) const;
    // Stops every instance playing through this bus or a bus below it.
    oEAudioResult StopAllEvents(oEAudioStopMode a_eMode);
    oEAudioResult GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const;
    oCAudioChannelGroup* GetChannelGroup() const { return m_pGroup; }
    const std::string& GetPathText() const { return m_sPath; }

private:
    friend class oCAudioStudioSystem;
    friend class oCAudioEventInstance;
    oCAudioStudioSystem* m_pStudio = nullptr;
    std::string m_sPath;
    oCAudioChannelGroup* m_pGroup = nullptr;
};

// A VCA: a volume applied to every instance of the events that name it.
class oCAudioVca
{
public:
    oEAudioResult SetVolume(float a_fVolume);
    oEAudioResult GetVolume(float* a_pfVolume, float* a_pfFinalVolume = nullptr) const;
    const std::string& GetPathText() const { return m_sPath; }

private:
    friend class oCAudioStudioSystem;
    friend class oCAudioEventInstance;
    std::string m_sPath;
    float m_fVolume = 1.0f;
};

// A loaded bank: what its text declared, with the sounds of its events.
class oCAudioBank
{
public:
    // Stops and frees the bank's event instances and descriptions. Its buses
    // and VCAs stay (other banks may route through them).
    oEAudioResult Unload();
    oEAudioResult GetBusCount(int32_t* a_piCount) const;
    // Up to a_iCapacity buses; a_piCount receives how many were written.
    oEAudioResult GetBusList(oCAudioBus** a_ppBuses, int32_t a_iCapacity, int32_t* a_piCount) const;
    oEAudioResult GetEventCount(int32_t* a_piCount) const;
    oEAudioResult GetEventList(oCAudioEventDescription** a_ppEvents, int32_t a_iCapacity, int32_t* a_piCount) const;
    oEAudioResult GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const;
    const std::string& GetPathText() const { return m_sPath; }

private:
    friend class oCAudioStudioSystem;
    oCAudioStudioSystem* m_pStudio = nullptr;
    std::string m_sPath;
    std::vector<oCAudioBus*> m_apBuses;
    std::vector<oCAudioEventDescription*> m_apEvents;
};

// One parameter of an event as its bank declares it; the name lives as long
// as the description.
struct oSAudioParameterDescription
{
    const char* m_pName = nullptr;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
    float m_fDefault = 0.0f;
};

// An event as a bank declares it.
class oCAudioEventDescription
{
public:
    oEAudioResult GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const;
    oEAudioResult GetId(oSAudioGuid* a_pGuid) const;
    oEAudioResult Is3d(bool* a_pb3d) const;
    oEAudioResult GetMinMaxDistance(float* a_pfMin, float* a_pfMax) const;
    // The longest of its sounds in milliseconds; 0 when one of them loops.
    oEAudioResult GetLength(int32_t* a_piMilliseconds) const;
    oEAudioResult GetParameterCount(int32_t* a_piCount) const;
    // InvalidParam for an index out of range.
    oEAudioResult GetParameterDescriptionByIndex(int32_t a_iIndex, oSAudioParameterDescription* a_pOut) const;
    // Names compare without case, as the instance's parameter calls do; NotFound.
    oEAudioResult GetParameterDescriptionByName(const char* a_pName, oSAudioParameterDescription* a_pOut) const;
    oEAudioResult CreateInstance(oCAudioEventInstance** a_ppInstance);
    oEAudioResult GetInstanceCount(int32_t* a_piCount) const;
    oEAudioResult ReleaseAllInstances();
    const oSAudioBankEvent& GetDefinition() const { return m_oDefinition; }

private:
    friend class oCAudioStudioSystem;
    friend class oCAudioEventInstance;
    friend class oCAudioBus;
    oCAudioStudioSystem* m_pStudio = nullptr;
    oCAudioBank* m_pBank = nullptr;
    oSAudioBankEvent m_oDefinition;
    std::vector<oCAudioSound*> m_apSounds; // one per definition sound
    oCAudioBus* m_pBus = nullptr;
    oCAudioVca* m_pVca = nullptr;
};

// One playback of an event. Its settings act on its channels at each studio
// Update; it is freed after Release once it has stopped.
class oCAudioEventInstance
{
public:
    oEAudioResult Start();
    oEAudioResult Stop(oEAudioStopMode a_eMode);
    oEAudioResult GetPlaybackState(oEAudioPlaybackState* a_peState) const;
    oEAudioResult SetPaused(bool a_bPaused);
    oEAudioResult GetPaused(bool* a_pbPaused) const;
    oEAudioResult SetVolume(float a_fVolume);
    oEAudioResult GetVolume(float* a_pfVolume, float* a_pfFinalVolume = nullptr) const;
    oEAudioResult SetPitch(float a_fPitch);
    oEAudioResult GetPitch(float* a_pfPitch, float* a_pfFinalPitch = nullptr) const;
    // The value is clamped to the parameter's range; NotFound for a name the
    // event does not declare. Seek speed is not modelled (a_bIgnoreSeekSpeed
    // is accepted).
    oEAudioResult SetParameterByName(const char* a_pName, float a_fValue, bool a_bIgnoreSeekSpeed = false);
    oEAudioResult GetParameterByName(const char* a_pName, float* a_pfValue, float* a_pfFinalValue = nullptr) const;
    // The distance properties only (InvalidParam for another index or a
    // value that is not finite); they act on 3D events.
    oEAudioResult SetProperty(int32_t a_iIndex, float a_fValue);
    oEAudioResult GetProperty(int32_t a_iIndex, float* a_pfValue) const;
    oEAudioResult SetTimelinePosition(int32_t a_iMilliseconds);
    oEAudioResult GetTimelinePosition(int32_t* a_piMilliseconds) const;
    oEAudioResult Set3dAttributes(const oSAudio3dAttributes* a_pAttributes);
    oEAudioResult Get3dAttributes(oSAudio3dAttributes* a_pAttributes) const;
    // Callbacks of the types in a_uMask, delivered inside the studio Update.
    oEAudioResult SetCallback(oFnAudioEventCallback a_pfnCallback, uint32_t a_uMask = kuAudioEventCallbackAll);
    oEAudioResult SetUserData(void* a_pUserData);
    oEAudioResult GetUserData(void** a_ppUserData) const;
    oEAudioResult GetDescription(oCAudioEventDescription** a_ppDescription) const;
    // Marks the instance for freeing once stopped (at once when stopped).
    oEAudioResult Release();

private:
    friend class oCAudioStudioSystem;
    friend class oCAudioEventDescription;
    friend class oCAudioBus;
    void StopChannels(bool a_bFade);
    void Apply(uint64_t a_uFramesSinceLastUpdate);
    bool AnyChannelPlaying() const;

    oCAudioStudioSystem* m_pStudio = nullptr;
    oCAudioEventDescription* m_pDescription = nullptr;
    oEAudioPlaybackState m_eState = oEAudioPlaybackState::Stopped;
    bool m_bPaused = false;
    bool m_bReleased = false;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    std::vector<float> m_afParameters;
    float m_fMinDistance = -1.0f; // negative: the description's
    float m_fMaxDistance = -1.0f;
    uint64_t m_uTimelineFrames = 0;
    oSAudio3dAttributes m_oAttributes;
    oFnAudioEventCallback m_pfnCallback = nullptr;
    uint32_t m_uCallbackMask = 0;
    void* m_pUserData = nullptr;
    std::vector<oSAudioChannel> m_aChannels;
};

// The studio system: banks, events, buses, VCAs and global parameters on a
// core system it owns. Update applies every instance's settings to its
// channels, runs the core Update (mixing), then delivers the instance
// callbacks, all on the calling thread. A callback may create, start, stop,
// release or free (bank unload) any instance, call Update again, or release
// the studio system itself: an instance freed during the delivery gets none
// of its notices still waiting, even when a new instance takes its address.
class oCAudioStudioSystem
{
public:
    // Refused with Version when a_uHeaderVersion is newer than the layer.
    static oEAudioResult Create(oCAudioStudioSystem** a_ppSystem, uint32_t a_uHeaderVersion = kuAudioVersion);
    // Frees everything, the core system too.
    oEAudioResult Release();
    // Initialises the core system (a_iMaxChannels slots, a_uCoreFlags).
    oEAudioResult Initialize(int32_t a_iMaxChannels, uint32_t a_uStudioFlags, uint32_t a_uCoreFlags,
                             void* a_pExtraDriverData = nullptr);
    oEAudioResult GetCoreSystem(oCAudioSystem** a_ppCore) const;
    // Updates the core (its end callbacks), then tells the instances'
    // callbacks. InvalidHandle when a callback released the system: it is
    // gone.
    [[nodiscard]] oEAudioResult Update();
    // Reads a bank text; its sound files are read from the bank's folder.
    // FileNotFound, FileBad (a_psError, when given, says why), AlreadyLoaded.
    oEAudioResult LoadBankFile(const char* a_pPath, uint32_t a_uFlags, oCAudioBank** a_ppBank,
                               std::string* a_psError = nullptr);
    oEAudioResult UnloadAll();
    // Counts every bank loaded or unloaded: a lookup remembered with one
    // value is still right while the value has not changed.
    uint64_t GetBankGeneration() const { return m_uBankGeneration; }
    oEAudioResult GetBankCount(int32_t* a_piCount) const;
    oEAudioResult GetBankList(oCAudioBank** a_ppBanks, int32_t a_iCapacity, int32_t* a_piCount) const;
    // Paths compare without case (ASCII); one hash lookup.
    oEAudioResult GetEvent(const char* a_pPath, oCAudioEventDescription** a_ppEvent) const;
    oEAudioResult GetEvent(std::string_view a_Path, oCAudioEventDescription** a_ppEvent) const;
    oEAudioResult GetEventById(const oSAudioGuid& a_rGuid, oCAudioEventDescription** a_ppEvent) const;
    oEAudioResult GetBus(const char* a_pPath, oCAudioBus** a_ppBus) const;
    oEAudioResult GetVca(const char* a_pPath, oCAudioVca** a_ppVca) const;
    // Global parameters declared by a loaded bank; NotFound otherwise.
    oEAudioResult SetParameterByName(const char* a_pName, float a_fValue, bool a_bIgnoreSeekSpeed = false);
    oEAudioResult GetParameterByName(const char* a_pName, float* a_pfValue, float* a_pfFinalValue = nullptr) const;
    // Listener 0 only; forwards to the core listener.
    oEAudioResult SetListenerAttributes(int32_t a_iListener, const oSAudio3dAttributes* a_pAttributes);
    oEAudioResult GetListenerAttributes(int32_t a_iListener, oSAudio3dAttributes* a_pAttributes) const;

private:
    friend class oCAudioBank;
    friend class oCAudioBus;
    friend class oCAudioEventDescription;
    friend class oCAudioEventInstance;
    struct oSGlobalParameter
    {
        oSAudioBankParameter m_oDefinition;
        float m_fValue;
    };
    struct oSPendingCallback
    {
        oCAudioEventInstance* m_pInstance;
        uint32_t m_uType;
    };

    oCAudioStudioSystem() = default;
    ~oCAudioStudioSystem();
    oCAudioBus* FindOrMakeBus(const std::string& a_sPath);
    oCAudioVca* FindOrMakeVca(const std::string& a_sPath);
    void UnloadBank(oCAudioBank* a_pBank);
    void FreeInstance(oCAudioEventInstance* a_pInstance);
    void Notify(oCAudioEventInstance* a_pInstance, uint32_t a_uType);

    oCAudioSystem* m_pCore = nullptr;
    bool m_bInitialised = false;
    uint64_t m_uBankGeneration = 0;
    uint64_t m_uLastMixedFrames = 0;
    std::vector<std::unique_ptr<oCAudioBank>> m_apBanks;
    std::vector<std::unique_ptr<oCAudioBus>> m_apBuses;
    std::vector<std::unique_ptr<oCAudioVca>> m_apVcas;
    std::vector<std::unique_ptr<oCAudioEventDescription>> m_apEvents;
    // The events by path without regard to case (paths are unique among the
    // loaded banks: a bank's copy of a known path is dropped).
    struct oSPathHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view a_Path) const;
    };
    struct oSPathEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a_A, std::string_view a_B) const;
    };
    std::unordered_map<std::string, oCAudioEventDescription*, oSPathHash, oSPathEqual> m_mEventsByPath;
    std::vector<std::unique_ptr<oCAudioEventInstance>> m_apInstances;
    std::vector<oSGlobalParameter> m_aGlobals;
    std::vector<oSPendingCallback> m_aPending;
    // The notices being delivered, one list per running Update (they nest):
    // FreeInstance clears a freed instance's entries from each, so a notice
    // follows the instance it was queued for and not an address.
    std::vector<std::vector<oSPendingCallback>*> m_apDelivering;
    oCLifeAnchor m_oLife; // a delivery learns that a callback released the system
};
