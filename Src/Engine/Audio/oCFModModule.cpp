/*
 * Runs FMOD for the game, through a studio system or, when none is used or can be made, a plain
 * core system. Start builds the system and its sound groups and joins the frame scheduler, Run
 * updates it each frame, and Shutdown or ReleaseStudioSystem takes it down. Lists of loaded
 * sounds, open music and playing instances tie FMOD handles to engine objects. The end callbacks
 * search these lists before touching an object, so an object must leave its list before it dies. A
 * core obtained from the studio system is owned by it: code here releases one or the other, not
 * both.
 */
#include "Engine/Audio/oCFModModule.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Engine/Audio/oCSound.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oCAudioDsp.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCFModModule, oCFModModule::kuClassId, oIAudioModule, oEMetaRoute::Virtual)

namespace
{
// Process-wide, because the system callback does not read a module from its arguments. Shutdown
// resets it, so a listener has to register again after that.
oCFModModule::oSDeviceChange s_oAudioDeviceChange;
// Called by SetLanguage once the studio system has unloaded its banks. While it is null, a
// language switch leaves the banks unloaded.
oCFModModule::oFnReloadBanks s_pfnAudioReloadBanks = nullptr;

// Serves twice: it is handed to the studio system at creation, and it is the lowest runtime
// version IsVersionSupported accepts.
constexpr uint32_t s_uAudioHeaderVersion = 0x00020007;

// Registered for all callback types, so it filters for the two device events itself. The answer is
// Ok whatever the type, so the event does not turn into an error for the system.
oEAudioResult oAudioSystemCallback(oCAudioSystem*, uint32_t a_uType, void*)
{
    if ((a_uType & (kuAudioSystemCallbackDeviceListChanged | kuAudioSystemCallbackDeviceLost)) != 0 &&
        s_oAudioDeviceChange.m_pfnFunction != nullptr)
        s_oAudioDeviceChange.m_pfnFunction(s_oAudioDeviceChange.m_pObject);
    return oEAudioResult::Ok;
}

oSAudioVector oAudioVector(const oCVec3& a_v) { return {a_v.m_fX, a_v.m_fY, a_v.m_fZ}; }

// Normalised, or (0, 1, 0) when the vector is too short to normalise.
oCVec3 oAudioListenerAxis(const oCVec3& a_v)
{
    // The limit applies to the squared length, so vectors shorter than about 0.0017 count as
    // having no direction. This also keeps the division below away from zero.
    const float fSquared = a_v.SquaredLength();
    if (fSquared <= 3e-6f)
        return oCVec3(0.0f, 1.0f, 0.0f);
    const float fLength = std::sqrt(fSquared);
    return oCVec3(a_v.m_fX / fLength, a_v.m_fY / fLength, a_v.m_fZ / fLength);
}

// The order of the arguments decides the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
// swapping them gives (0, 0, -1). SetListener depends on this order.
oCVec3 oAudioCrossVec(const oCVec3& a, const oCVec3& b)
{
    return oCVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}
} // namespace

oCFModModule::oCFModModule() : oIScheduleStep(kiSchedulePriority) {}

// After a Shutdown both system pointers are null and just the scheduler check remains. Without
// one, the system is still released here, and the step is removed so that the scheduler keeps no
// pointer to a dead module.
oCFModModule::~oCFModModule()
{
    if (GetScheduler() != nullptr)
        GetScheduler()->RemoveStep(this);
    if (m_pStudio != nullptr)
        m_pStudio->Release();
    else if (m_pCore != nullptr)
        m_pCore->Release();
}

oIMetaClass* oCFModModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oCFModModule::GetClassId() const { return kuClassId; }

// Turns a result into a bool and prints a failure to the console. It changes no state, so cleaning
// up after a failure stays with the caller, as in Start.
bool oCFModModule::CheckResult(oEAudioResult a_eResult)
{
    if (a_eResult == oEAudioResult::Ok)
        return true;
    char ac[256];
    // snprintf cuts the line at 255 characters plus the terminator, so a long error text loses its
    // end and its line break but cannot overrun the buffer.
    std::snprintf(ac, sizeof ac, "%sFMOD error : (%d) %s\n", oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(),
                  static_cast<int>(a_eResult), ErrorText(static_cast<int32_t>(a_eResult)));
    oConsolePrint(ac);
    return false;
}

const char* oCFModModule::ErrorText(int32_t a_iResult) { return oAudioErrorText(a_iResult); }

const char* oCFModModule::SpeakerModeName(int32_t a_iIndex)
{
    static const char* const s_apNames[] = {
        "FMOD_SPEAKERMODE_DEFAULT", "FMOD_SPEAKERMODE_RAW",      "FMOD_SPEAKERMODE_MONO",
        "FMOD_SPEAKERMODE_STEREO",  "FMOD_SPEAKERMODE_QUAD",     "FMOD_SPEAKERMODE_SURROUND",
        "FMOD_SPEAKERMODE_5POINT1", "FMOD_SPEAKERMODE_7POINT1", "FMOD_SPEAKERMODE_7POINT1POINT4"};
    // The index follows the order of the table, 0 to 8. Anything outside gives null, which the
    // caller has to check before printing.
    return a_iIndex >= 0 && a_iIndex < 9 ? s_apNames[a_iIndex] : nullptr;
}

oCFModModule::oSDeviceChange* oCFModModule::GetDeviceChangeNotification() { return &s_oAudioDeviceChange; }

bool oCFModModule::GetMemoryStats(int32_t* a_piCurrent, int32_t* a_piMax, bool a_bBlocking)
{
    return oAudioMemoryGetStats(a_piCurrent, a_piMax, a_bBlocking) == oEAudioResult::Ok;
}

void oCFModModule::SetBankReloadHook(oFnReloadBanks a_pfnHook) { s_pfnAudioReloadBanks = a_pfnHook; }
oCFModModule::oFnReloadBanks oCFModModule::GetBankReloadHook() { return s_pfnAudioReloadBanks; }

// True when the running library is at least as new as the version this module asks for. It needs
// m_pCore, so Start calls it after a system was created.
bool oCFModModule::IsVersionSupported() const
{
    uint32_t uVersion = 0;
    return m_pCore != nullptr && m_pCore->GetVersion(&uVersion) == oEAudioResult::Ok && uVersion >= s_uAudioHeaderVersion;
}

// Either both m_pStudio and m_pCore are set on return, or both are null. Start relies on the
// second case to fall back to a plain core system.
bool oCFModModule::CreateStudioSystem()
{
    if (oCAudioStudioSystem::Create(&m_pStudio, s_uAudioHeaderVersion) != oEAudioResult::Ok)
    {
        m_pStudio = nullptr;
        return false;
    }
    if (m_pStudio->Initialize(1024, kuAudioStudioInitSynchronousUpdate | kuAudioStudioInitDeferredCallbacks,
                              kuAudioInit3dRightHanded) != oEAudioResult::Ok ||
        m_pStudio->GetCoreSystem(&m_pCore) != oEAudioResult::Ok)
    {
        // Releasing the studio system takes its core along, so m_pCore is just forgotten here,
        // even if GetCoreSystem had already filled it.
        m_pStudio->Release();
        m_pStudio = nullptr;
        m_pCore = nullptr;
        return false;
    }
    return true;
}

// Leaves the output alone when the wanted driver is already the current one. An unknown current
// driver reads as -1, so it differs from a valid index and the switch is made.
void oCFModModule::SelectDriver(int32_t a_iIndex)
{
    if (GetCurrentDriver() != a_iIndex)
        SetOutputDriver(a_iIndex);
}

// Undoes a start that broke off half way. With both pointers null the module has no core system,
// so later calls are refused instead of reaching a half-built one.
void oCFModModule::AbandonStart()
{
    if (m_pStudio != nullptr)
        m_pStudio->Release();
    else if (m_pCore != nullptr)
        m_pCore->Release();
    m_pStudio = nullptr;
    m_pCore = nullptr;
}

// Each step depends on the one before: a system, the version check and callback, a driver, the
// core's Init, then groups, compressor and scheduler. An early return leaves the module refusing,
// and without a scheduler step from this call.
void oCFModModule::Start()
{
    oIAudioModule::Start();
    if (m_bSilent)
        return;
    oCString sDevice;
    // The answer is not needed: without a setting the name stays empty, and FindDriverByName turns
    // an empty name into driver 0.
    GetConfiguredDevice(sDevice);
    if (!m_bUseStudio || !CreateStudioSystem())
    {
        if (oCAudioSystem::Create(&m_pCore) != oEAudioResult::Ok)
        {
            m_pCore = nullptr;
            return;
        }
    }
    // The core system is kept only once its start-up went through (or found
    // no driver, which the no-driver flag then reports).
    if (!IsVersionSupported() || m_pCore->SetCallback(&oAudioSystemCallback, kuAudioSystemCallbackAll) != oEAudioResult::Ok)
    {
        AbandonStart();
        return;
    }
    int32_t iDrivers = 0;
    if (m_pCore->GetNumDrivers(&iDrivers) != oEAudioResult::Ok)
    {
        AbandonStart();
        return;
    }
    if (iDrivers <= 0)
    {
        // The systems are kept here, unlike in the failure cases, and the flag makes the module
        // refuse. No groups are made and no scheduler step is added.
        m_bNoDriver = true;
        m_pCore->SetOutput(oEAudioOutputType::NoSound);
        return;
    }
    // -1 means that no driver name contains the configured text, for example because the device is
    // unplugged. The driver FMOD chose itself then stays.
    const int32_t iDriver = FindDriverByName(sDevice.GetText());
    if (iDriver >= 0)
        SelectDriver(iDriver);
    // A studio system has already initialised its core in CreateStudioSystem, so only a core
    // created on its own still needs Init.
    if (m_pStudio == nullptr)
    {
        oEAudioResult eResult = m_pCore->Init(256, kuAudioInit3dRightHanded);
        // The output could not make its buffer, so one more attempt is made with plain stereo. Any
        // other error, or a second failure, is printed and ends the start.
        if (eResult == oEAudioResult::OutputCreateBuffer)
        {
            m_pCore->SetSoftwareFormat(0, oEAudioSpeakerMode::Stereo, 0);
            eResult = m_pCore->Init(256, kuAudioInit3dRightHanded);
        }
        if (!CheckResult(eResult))
        {
            AbandonStart();
            return;
        }
    }
    char acLine[300];
    std::snprintf(acLine, sizeof acLine, "Audio device: %s\n", m_pCore->GetDeviceName().c_str());
    oConsolePrint(acLine);
    // Doppler, distance and roll-off scales all at 1: distances count one unit as one metre, and
    // nothing is exaggerated.
    m_pCore->Set3dSettings(1.0f, 1.0f, 1.0f);
    if (m_pCore->CreateSoundGroup("sound", &m_pSoundGroup) == oEAudioResult::Ok)
    {
        // 224 sounds here and 32 streams in the music group add up to the 256 channels of the
        // plain core. With the Fail behaviour a start above the limit is refused rather than
        // silencing something already playing.
        m_pSoundGroup->SetMaxAudible(224);
        m_pSoundGroup->SetMaxAudibleBehavior(oEAudioMaxAudibleBehavior::Fail);
    }
    if (m_pCore->CreateSoundGroup("music", &m_pMusicGroup) == oEAudioResult::Ok)
    {
        m_pMusicGroup->SetMaxAudible(32);
        m_pMusicGroup->SetMaxAudibleBehavior(oEAudioMaxAudibleBehavior::Fail);
    }
    oSIniFile oIni;
    oIni.Path = oGetResourceRootPath();
    oIni.Path.AppendCStr("oFMod.ini");
    SetupMasterCompressor(oIni);
    // Added last, so that Run is scheduled once the system is complete. The GetScheduler test
    // keeps the step from being added twice.
    if (oSScheduler* pScheduler = *oGetFrameScheduler(); pScheduler != nullptr && GetScheduler() == nullptr)
        pScheduler->AddStep(this);
}

// Must run before the system is released, while the lists still name the objects whose handles are
// about to become invalid. Playing instances keep their channel handle; DetachInstance later
// compares its system with m_pCore to leave a stale one alone.
void oCFModModule::ForgetLayerObjects()
{
    // The layer frees every sound, stream and channel with its system: the
    // resources keep no handle to them (they are not released here; their
    // own reset finds nothing to release).
    for (oCSound* pSound : m_vpLoadedSounds)
        pSound->m_pAudioSound = nullptr;
    // The holder is deleted whole, so a later PlayMusic starts from an empty one and opens the
    // stream again.
    for (oCMusic* pMusic : m_vpOpenMusic)
    {
        delete pMusic->m_pHolder;
        pMusic->m_pHolder = nullptr;
    }
    m_vpLoadedSounds.Clear();
    m_vpOpenMusic.Clear();
    m_vPlayingInstances.Clear();
}

// Engine objects lose their handles first, then the groups are released while their system still
// exists, then the system goes. The base shutdown comes last, when no FMOD pointer is left in the
// module.
void oCFModModule::Shutdown()
{
    ForgetLayerObjects();
    // Cleared before the system goes, so a device event raised during the release finds no
    // function to call.
    s_oAudioDeviceChange = oSDeviceChange();
    if (GetScheduler() != nullptr)
        GetScheduler()->RemoveStep(this);
    if (m_pSoundGroup != nullptr)
        m_pSoundGroup->Release();
    if (m_pMusicGroup != nullptr)
        m_pMusicGroup->Release();
    m_pSoundGroup = m_pMusicGroup = nullptr;
    for (oCAudioSoundGroup* pGroup : m_vpExtraSoundGroups)
        pGroup->Release();
    for (oCAudioChannelGroup* pGroup : m_vpChannelGroups)
        pGroup->Release();
    m_vpExtraSoundGroups.Clear();
    m_vpChannelGroups.Clear();
    // A studio system takes its core with it; a core created on its own is closed and released
    // here.
    if (m_pStudio != nullptr)
        m_pStudio->Release();
    else if (m_pCore != nullptr)
    {
        m_pCore->Close();
        m_pCore->Release();
    }
    m_pStudio = nullptr;
    m_pCore = nullptr;
    m_pCompressor = m_pSpectrum = nullptr;
    oIAudioModule::Shutdown();
}

// Update can run callbacks, and those can shut the module down or destroy it. The local guard is
// therefore asked before any member is touched again.
void oCFModModule::Run(const oSTime& a_rTime)
{
    if (Refuses())
        return;
    m_oLastFrameTime = a_rTime;
    const oCLifeGuard oAlive(m_oLife);
    // A callback that shut the module down (or released its system) ends
    // the frame here.
    oEAudioResult eUpdate = oEAudioResult::Ok;
    if (m_pStudio != nullptr)
        eUpdate = m_pStudio->Update();
    else
    {
        // Asked anew every frame, so a plain core is not updated while the last output device is
        // gone and goes on when one returns.
        int32_t iDrivers = 0;
        if (m_pCore->GetNumDrivers(&iDrivers) == oEAudioResult::Ok && iDrivers > 0)
            eUpdate = m_pCore->Update();
    }
    // The order matters: the guard lives on the stack and can be read when the module is gone.
    // InvalidHandle covers a module that still exists but whose system was released during the
    // update.
    if (!oAlive.IsAlive() || eUpdate == oEAudioResult::InvalidHandle)
        return;
    // Nothing of the module follows the walk: its answer (false: a listener
    // destroyed the module) asks for nothing more.
    (void)m_lFrameListeners.ForEach([&a_rTime](const oSFrameListener& a_rListener) {
        a_rListener.m_pfnFunction(a_rListener.m_pObject, a_rTime);
    });
}

void oCFModModule::SetMasterSoundVolume(float a_fVolume)
{
    // Stored before the group is looked at, so the module knows the value even while there is no
    // group to apply it to.
    m_fMasterSoundVolume = a_fVolume;
    if (m_pSoundGroup != nullptr)
        m_pSoundGroup->SetVolume(a_fVolume);
}

void oCFModModule::SetMasterMusicVolume(float a_fVolume)
{
    m_fMasterMusicVolume = a_fVolume;
    if (m_pMusicGroup != nullptr)
        m_pMusicGroup->SetVolume(a_fVolume);
}

// Makes up perpendicular to forward before passing it on. With forward (0, 0, 1) and up (0, 1, 1)
// the dot product is 1, the side becomes (-1, 0, 0) and the new up (0, 1, 0). Forward, and an up
// that is already perpendicular, go out as given, without being normalised.
void oCFModModule::SetListener(const oCVec3& a_rPosition, const oCVec3& a_rForward, const oCVec3& a_rUp,
                               const oCVec3& a_rVelocity)
{
    oCVec3 v3Up = a_rUp;
    if (oCVec3::Dot(a_rForward, a_rUp) != 0.0f)
    {
        const oCVec3 v3Side = oAudioListenerAxis(oAudioCrossVec(a_rForward, a_rUp));
        v3Up = oAudioListenerAxis(oAudioCrossVec(v3Side, a_rForward));
    }
    // The listener is remembered before the refusal test, so the stored position stays current in
    // a silent game too.
    m_v3ListenerPosition = a_rPosition;
    m_v3ListenerUp = v3Up;
    m_v3ListenerForward = a_rForward;
    m_v3ListenerVelocity = a_rVelocity;
    if (Refuses())
        return;
    const oSAudioVector vPosition = oAudioVector(a_rPosition), vVelocity = oAudioVector(a_rVelocity),
                        vForward = oAudioVector(a_rForward), vUp = oAudioVector(v3Up);
    // The core is set directly as well as through the studio system, since plain sounds play on
    // the core and events on the studio side. Both get listener 0.
    m_pCore->Set3dListenerAttributes(0, &vPosition, &vVelocity, &vForward, &vUp);
    if (m_pStudio != nullptr)
    {
        oSAudio3dAttributes oAttributes{vPosition, vVelocity, vForward, vUp};
        m_pStudio->SetListenerAttributes(0, &oAttributes);
    }
}

// The base class takes the new language first, because the reload hook builds bank paths from the
// current language. Then the old banks are unloaded and the hook loads the new ones. Setting the
// same language again costs nothing.
void oCFModModule::SetLanguage(int32_t a_iLanguage)
{
    if (a_iLanguage == m_iLanguage)
        return;
    oIAudioModule::SetLanguage(a_iLanguage);
    if (m_pStudio == nullptr)
        return;
    m_pStudio->UnloadAll();
    if (s_pfnAudioReloadBanks != nullptr)
        s_pfnAudioReloadBanks(*this);
}

// Fills 32 bands from an FFT unit on the master channel group, which the first call creates and
// later calls reuse. a_afOut is written only when the answer is true, so a caller must not read it
// after false.
bool oCFModModule::GetSpectrum(float a_afOut[32])
{
    if (Refuses())
        return false;
    if (m_pSpectrum == nullptr)
    {
        oCAudioChannelGroup* pMaster = nullptr;
        if (m_pCore->CreateDspByType(oEAudioDspType::Fft, &m_pSpectrum) != oEAudioResult::Ok)
        {
            m_pSpectrum = nullptr;
            return false;
        }
        m_pCore->GetMasterChannelGroup(&pMaster);
        pMaster->AddDsp(-1, m_pSpectrum);
    }
    void* pData = nullptr;
    // The unit owns the data behind pData; it is read here and not kept or freed.
    if (m_pSpectrum->GetParameterData(kiAudioFftSpectrumData, &pData, nullptr) != oEAudioResult::Ok || pData == nullptr)
        return false;
    const oSAudioFftData& rData = *static_cast<const oSAudioFftData*>(pData);
    if (rData.m_iChannelCount < 1 || rData.m_iLength < 0)
        return false;
    // n bins per band; below a length of 64 a band would hold none (and the
    // mean would divide by 0).
    const int32_t iPerBand = (rData.m_iLength / 2) / 32;
    // A length of 2048 gives 2048 / 2 / 32 = 32 bins per band; a length of 63 gives 31 / 32 = 0
    // and is refused.
    if (iPerBand < 1)
        return false;
    // A mono output has one spectrum to read. Channels beyond the second are ignored, so surround
    // output is judged by its first two.
    const int32_t iChannels = rData.m_iChannelCount < 2 ? rData.m_iChannelCount : 2;
    for (int32_t k = 0; k < 32; ++k)
    {
        float fSum = 0.0f;
        for (int32_t c = 0; c < iChannels; ++c)
            for (int32_t i = 0; i < iPerBand; ++i)
                fSum += rData.m_apfSpectrum[c][32 * k + i];
        // The mean over bins and channels, times 100. With 32 bins and 2 channels, a sum of 6.4
        // gives 6.4 / 64 * 100 = 10.
        a_afOut[k] = fSum / static_cast<float>(iPerBand * iChannels) * 100.0f;
    }
    return true;
}

void oCFModModule::SetChannelVolume(const oSAudioChannel& a_rChannel, float a_fVolume)
{
    // The channel's own volume: the "sound" group already applies the master
    // sound volume, so it is not applied a second time here.
    if (!Refuses())
        a_rChannel.SetVolume(a_fVolume);
}

void oCFModModule::SetChannelPaused(const oSAudioChannel& a_rChannel, bool a_bPaused)
{
    if (!Refuses())
        a_rChannel.SetPaused(a_bPaused);
}

void oCFModModule::StopChannel(const oSAudioChannel& a_rChannel)
{
    if (Refuses())
        return;
    // The callback goes before the stop, otherwise Stop would report an end to OnSoundEnd or
    // OnMusicEnd. Callers that stop a channel do their own bookkeeping for this reason.
    a_rChannel.SetEndCallback(nullptr);
    a_rChannel.SetUserData(nullptr);
    a_rChannel.Stop();
}

// --- plain sounds ----------------------------------------------------------------

void oCFModModule::ForgetInstance(const oSSoundInstance* a_pInstance)
{
    // Runs backwards because RemoveAt moves later entries down. It does not stop at the first
    // match: an instance started twice has one entry for each channel.
    for (uint32_t i = m_vPlayingInstances.Count(); i-- > 0;)
        if (m_vPlayingInstances[i].m_pInstance == a_pInstance)
            m_vPlayingInstances.RemoveAt(i);
}

// FMOD calls this when a channel started by StartChannel ends; the user data is the module set
// there. The channel, not the instance, is the key, since one instance may have several entries. A
// channel without an entry is ignored, as its instance may be gone.
void oCFModModule::OnSoundEnd(oSAudioChannel a_oChannel, void* a_pUserData)
{
    oCFModModule* pModule = static_cast<oCFModModule*>(a_pUserData);
    if (pModule == nullptr)
        return;
    oCTVector<oSPlayingInstance>& rv = pModule->m_vPlayingInstances;
    for (uint32_t i = 0; i < rv.Count(); ++i)
        if (rv[i].m_oChannel == a_oChannel)
        {
            // Copied out first, because RemoveAt invalidates the entry.
            oSSoundInstance* pInstance = rv[i].m_pInstance;
            rv.RemoveAt(i);
            // An instance started again since keeps its newer channel.
            if (pInstance->m_oChannel == a_oChannel)
            {
                pInstance->m_oChannel = oSAudioChannel();
                pInstance->m_bStopped = true;
                pInstance->m_bPlaying = false;
            }
            return;
        }
}

// Keeps one of the plain core's 256 channels free and holds a limited group to 223 playing. A
// group with 223 playing and a limit of 224 is refused, one without a limit (-1) is not. Without a
// group just the total counts.
bool oCFModModule::CanStartChannel(oCAudioSoundGroup* a_pGroup) const
{
    if (GetChannelsPlaying() >= 255)
        return false;
    int32_t iPlaying = 0, iMax = -1;
    if (a_pGroup != nullptr)
    {
        a_pGroup->GetNumPlaying(&iPlaying);
        a_pGroup->GetMaxAudible(&iMax);
    }
    return iPlaying < 223 || iMax == -1;
}

// Starts a channel paused and leaves it so, letting the caller finish its settings before anything
// is heard. A null channel comes back when there is no core, no loaded sound or no room; the
// instance is then unchanged.
oSAudioChannel oCFModModule::StartChannel(oSSoundInstance* a_pInstance, oSSoundChannel* a_pRecord)
{
    oCSound* pSound = a_pInstance != nullptr ? a_pInstance->GetSound() : nullptr;
    if (m_pCore == nullptr || pSound == nullptr || pSound->m_pAudioSound == nullptr || !CanStartChannel(m_pSoundGroup))
        return oSAudioChannel();
    oSAudioChannel oChannel;
    if (m_pCore->PlaySound(pSound->m_pAudioSound, nullptr, true, &oChannel) != oEAudioResult::Ok || oChannel.IsNull())
        return oSAudioChannel();
    // FMOD accepts priorities from 0, the most important, to 256; values outside are pulled to the
    // nearest end.
    oChannel.SetPriority(std::clamp(a_pInstance->m_iPriority, 0, 256));
    oChannel.SetVolume(a_pInstance->m_fVolume);
    if (pSound->m_bLoop)
        oChannel.SetLoopCount(a_pInstance->m_iLoopCount);
    // The ratio scales the sound's own rate: 1.5 on a 44100 Hz sound gives 66150 Hz. At a ratio of
    // 1 the channel already has the right rate.
    if (a_pInstance->m_fFrequencyRatio != 1.0f)
    {
        float fFrequency = 0.0f;
        pSound->m_pAudioSound->GetDefaults(&fFrequency, nullptr);
        oChannel.SetFrequency(a_pInstance->m_fFrequencyRatio * fFrequency);
    }
    a_pInstance->m_oChannel = oChannel;
    if (a_pRecord != nullptr)
    {
        a_pRecord->m_oChannel = oChannel;
        a_pRecord->m_pModule = this;
    }
    oChannel.SetEndCallback(&OnSoundEnd);
    oChannel.SetUserData(this);
    // Pairs the instance with this very channel, so that the late end of an earlier channel is not
    // mistaken for the end of this one.
    m_vPlayingInstances.Add({a_pInstance, oChannel});
    return oChannel;
}

// Milliseconds into the stream. 0 also stands for music without a holder or with a channel that
// gives no position, so it does not prove that music is at its start.
uint32_t oCFModModule::GetMusicPosition(oCMusic* a_pMusic)
{
    uint32_t uMs = 0;
    if (a_pMusic == nullptr || a_pMusic->m_pHolder == nullptr ||
        a_pMusic->m_pHolder->m_oChannel.GetPosition(&uMs) != oEAudioResult::Ok)
        return 0;
    return uMs;
}

float oCFModModule::GetSoundLength(oCSound* a_pSound)
{
    uint32_t uMs = 0;
    if (a_pSound == nullptr || a_pSound->m_pAudioSound == nullptr ||
        a_pSound->m_pAudioSound->GetLength(&uMs) != oEAudioResult::Ok)
        return 0.0f;
    // FMOD counts in milliseconds, callers get seconds: 2500 becomes 2.5.
    return static_cast<float>(uMs) * 0.001f;
}

void oCFModModule::PlaySound(oSSoundInstance* a_pInstance)
{
    if (!Refuses())
        PlaySoundChannel(a_pInstance, nullptr);
}

void oCFModModule::PlaySoundChannel(oSSoundInstance* a_pInstance, oSSoundChannel* a_pRecord)
{
    if (Refuses())
        return;
    const oSAudioChannel oChannel = StartChannel(a_pInstance, a_pRecord);
    // StartChannel left the channel paused with its settings made; the sound is heard from here
    // on.
    oChannel.SetPaused(false);
}

// True means that the module took the request, not that a channel was playing: the channel's own
// result is not passed on. The other instance setters answer in the same way.
bool oCFModModule::SetInstanceVolume(oSSoundInstance* a_pInstance, float a_fVolume)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    SetChannelVolume(a_pInstance->m_oChannel, a_fVolume);
    return true;
}

bool oCFModModule::SetInstancePaused(oSSoundInstance* a_pInstance, bool a_bPaused)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    SetChannelPaused(a_pInstance->m_oChannel, a_bPaused);
    return true;
}

bool oCFModModule::StopInstance(oSSoundInstance* a_pInstance)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    // Taken off the list by hand, because StopChannel removes the end callback and OnSoundEnd will
    // not do it. For the same reason m_bStopped and m_bPlaying are not changed here.
    ForgetInstance(a_pInstance);
    StopChannel(a_pInstance->m_oChannel);
    return true;
}

// Cuts the ties between an instance and its channel without stopping the sound. Without this,
// OnSoundEnd would write to the instance through the list. There is no refusal test, since the
// list must be cleared in any state.
void oCFModModule::DetachInstance(oSSoundInstance* a_pInstance)
{
    if (a_pInstance == nullptr)
        return;
    a_pInstance->m_oAnims.DestroyAll();
    ForgetInstance(a_pInstance);
    // A channel of a system that is gone is not touched.
    if (!a_pInstance->m_oChannel.IsNull() && m_pCore != nullptr && a_pInstance->m_oChannel.m_pSystem == m_pCore)
    {
        a_pInstance->m_oChannel.SetEndCallback(nullptr);
        a_pInstance->m_oChannel.SetUserData(nullptr);
    }
}

bool oCFModModule::SetInstancePosition(oSSoundInstance* a_pInstance, const oCVec3& a_rPosition)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    // The velocity goes out as a default vector, so a velocity given by PlaySound3d is replaced by
    // this call.
    const oSAudioVector vPosition = oAudioVector(a_rPosition), vVelocity;
    a_pInstance->m_oChannel.Set3dAttributes(&vPosition, &vVelocity);
    return true;
}

bool oCFModModule::SetInstanceDistances(oSSoundInstance* a_pInstance, float a_fMin, float a_fMax)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    a_pInstance->m_oChannel.Set3dMinMaxDistance(a_fMin, a_fMax);
    return true;
}

bool oCFModModule::SetInstanceFrequency(oSSoundInstance* a_pInstance, float a_fRatio)
{
    if (Refuses() || a_pInstance == nullptr)
        return false;
    // The base is the sound's default rate, not the channel's present one, so repeated calls do
    // not add up: a ratio of 2 set twice on 44100 Hz stays at 88200 Hz.
    oCAudioSound* pSound = nullptr;
    float fFrequency = 0.0f;
    if (a_pInstance->m_oChannel.GetCurrentSound(&pSound) == oEAudioResult::Ok &&
        pSound->GetDefaults(&fFrequency, nullptr) == oEAudioResult::Ok)
        a_pInstance->m_oChannel.SetFrequency(a_fRatio * fFrequency);
    return true;
}

bool oCFModModule::CreateSound(oCSound* a_pSound, const oCString& a_rsPath)
{
    // A refusing module answers true, so a silent game does not treat its sounds as failed.
    // m_pAudioSound is not set then, which is why later calls test it.
    if (Refuses())
        return true;
    if (m_pSoundGroup == nullptr || a_pSound == nullptr)
        return false;
    const uint32_t uMode = kuAudioModeCreateSample | (a_pSound->m_b2d ? kuAudioMode2d : kuAudioMode3d) |
                           (a_pSound->m_bLoop ? kuAudioModeLoopNormal : kuAudioModeLoopOff);
    oCAudioSound* pLayerSound = nullptr;
    if (m_pCore->CreateSound(a_rsPath.GetText(), uMode, &pLayerSound) != oEAudioResult::Ok || pLayerSound == nullptr)
        return false;
    pLayerSound->SetSoundGroup(m_pSoundGroup);
    // Handle and list entry belong together: ForgetLayerObjects uses the list to clear the handle
    // when the system goes.
    a_pSound->m_pAudioSound = pLayerSound;
    m_vpLoadedSounds.Add(a_pSound);
    return true;
}

bool oCFModModule::CreateSoundFromPcm(oCSound* a_pSound, const oSAudioPcmDesc& a_rPcm)
{
    if (Refuses())
        return true;
    if (m_pSoundGroup == nullptr || a_pSound == nullptr)
        return false;
    oCAudioSound* pLayerSound = nullptr;
    // Samples already in memory are made as a 2D sound, whatever m_b2d and m_bLoop of a_pSound
    // say.
    if (m_pCore->CreateSoundFromPcm16(a_rPcm.m_pData, a_rPcm.m_uLength, a_rPcm.m_iSampleRate, a_rPcm.m_iChannelCount,
                                      kuAudioMode2d, &pLayerSound) != oEAudioResult::Ok ||
        pLayerSound == nullptr)
        return false; // no sound was made: a failure, not a loaded sound
    // Linear roll-off is the layer's only roll-off: no mode to set.
    pLayerSound->SetSoundGroup(m_pSoundGroup);
    a_pSound->m_pAudioSound = pLayerSound;
    m_vpLoadedSounds.Add(a_pSound);
    return true;
}

void oCFModModule::ReleaseSound(oCSound* a_pSound)
{
    if (Refuses() || a_pSound == nullptr)
        return;
    // Off the list first, so that ForgetLayerObjects cannot write to a sound resource that has
    // since been destroyed.
    for (uint32_t i = m_vpLoadedSounds.Count(); i-- > 0;)
        if (m_vpLoadedSounds[i] == a_pSound)
            m_vpLoadedSounds.RemoveAt(i);
    if (a_pSound->m_pAudioSound != nullptr)
        a_pSound->m_pAudioSound->Release();
    a_pSound->m_pAudioSound = nullptr;
}

void oCFModModule::PlaySound3d(oSSoundInstance* a_pInstance)
{
    if (Refuses())
        return;
    const oSAudioChannel oChannel = StartChannel(a_pInstance, nullptr);
    if (oChannel.IsNull())
        return;
    // Position and distances come from the 3D instance type; a plain instance plays with the
    // channel's defaults. They are set while the channel is still paused, so the sound does not
    // start in the wrong place.
    if (const oSSound3dInstance* p3d = dynamic_cast<const oSSound3dInstance*>(a_pInstance))
    {
        const oSAudioVector vPosition = oAudioVector(p3d->m_v3Position), vVelocity = oAudioVector(p3d->m_v3Velocity);
        oChannel.Set3dAttributes(&vPosition, &vVelocity);
        oChannel.Set3dMinMaxDistance(p3d->m_fMinDistance, p3d->m_fMaxDistance);
    }
    oChannel.Set3dSpread(0.0f);
    oChannel.SetPaused(false);
}

void oCFModModule::SetSoundLoop(oCSound* a_pSound, bool a_bLoop)
{
    // -1 repeats without end, 0 plays once.
    if (!Refuses() && a_pSound != nullptr && a_pSound->m_pAudioSound != nullptr)
        a_pSound->m_pAudioSound->SetLoopCount(a_bLoop ? -1 : 0);
}

// --- music -----------------------------------------------------------------------

oSMusicHolder* oCFModModule::GetHolder(oCMusic* a_pMusic)
{
    // Made on demand, so a group can be chosen before the music is opened. A holder may therefore
    // exist without a stream, and users of m_pStream have to test it.
    if (a_pMusic->m_pHolder == nullptr)
        a_pMusic->m_pHolder = new oSMusicHolder();
    return a_pMusic->m_pHolder;
}

void oCFModModule::SetMusicPaused(oCMusic* a_pMusic, bool a_bPaused)
{
    if (!Refuses() && a_pMusic != nullptr && a_pMusic->m_pHolder != nullptr)
        a_pMusic->m_pHolder->m_oChannel.SetPaused(a_bPaused);
}

void oCFModModule::SetMusicChannelVolume(oCMusic* a_pMusic, float a_fVolume)
{
    if (!Refuses() && a_pMusic != nullptr && a_pMusic->m_pHolder != nullptr)
        a_pMusic->m_pHolder->m_oChannel.SetVolume(a_fVolume);
}

// Opens nothing: the file is first touched by PlayMusic. As with CreateSound, a refusing module
// answers true so that a silent game carries on.
bool oCFModModule::PrepareMusic(oCMusic*)
{
    if (Refuses())
        return true;
    return m_pMusicGroup != nullptr;
}

// Goes through the current audio module, which may be another kind than this one. The flags are
// cleared even when there is no module.
void oCFModModule::StopMusicIfPlaying(oCMusic* a_pMusic)
{
    if (a_pMusic == nullptr || !a_pMusic->m_bPlaying)
        return;
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->StopMusic(a_pMusic);
    a_pMusic->m_bPlaying = false;
    a_pMusic->m_bPaused = false;
}

// Opens the file as a stream, so it is read while it plays instead of being loaded whole. The
// caller has checked that the module does not refuse and the music is not null.
bool oCFModModule::OpenMusicStream(oCMusic* a_pMusic)
{
    const uint32_t uMode = kuAudioModeCreateStream | kuAudioMode2d |
                           (a_pMusic->m_bLoop ? kuAudioModeLoopNormal : kuAudioModeLoopOff);
    oCAudioSound* pStream = nullptr;
    if (m_pCore->CreateStream(a_pMusic->m_sPath.GetText(), uMode, &pStream) != oEAudioResult::Ok || pStream == nullptr)
    {
        SayMusicNotPlayed(*a_pMusic);
        return false;
    }
    oSMusicHolder* pHolder = GetHolder(a_pMusic);
    // A group chosen earlier with SetSoundGroupOf wins over the music group.
    pStream->SetSoundGroup(pHolder->m_pGroup != nullptr ? pHolder->m_pGroup : m_pMusicGroup);
    uint32_t uMs = 0;
    pStream->GetLength(&uMs);
    a_pMusic->m_fLength = static_cast<float>(uMs) * 0.001f;
    pHolder->m_pStream = pStream;
    // OnMusicEnd recognises music through this list, so without the entry the end delegate would
    // not be called.
    m_vpOpenMusic.Add(a_pMusic);
    return true;
}

// Reports music that cannot be played, once for each path. Empty paths and files that do not exist
// are passed over in silence. The entry's source path is preferred to the music's own.
void oCFModModule::SayMusicNotPlayed(const oCMusic& a_rMusic, const char* a_pWhatNext)
{
    const oCString sPath = a_rMusic.m_pEntry != nullptr && !a_rMusic.m_pEntry->m_sSourcePath.IsEmpty()
                               ? a_rMusic.m_pEntry->m_sSourcePath
                               : a_rMusic.m_sPath;
    const oCString sState = oUnusableFileState(oSStringRef(sPath));
    if (sPath.IsEmpty() || sState.Equals(oSStringRef("does not exist")))
        return;
    std::string sShown = sPath.GetText();
    if (std::find(m_vsSaidMusic.begin(), m_vsSaidMusic.end(), sShown) != m_vsSaidMusic.end())
        return;
    // Remembered before the slashes are changed for display, since the search above compares the
    // unchanged path.
    m_vsSaidMusic.push_back(sShown);
    std::replace(sShown.begin(), sShown.end(), '/', '\\');
    const std::string sLine = "Audio: the music " + sShown + " " + sState.GetText() + "; " + a_pWhatNext;
    oReportRunFault(sLine.c_str());
}

// Needs a music that is not null. A holder with a stream is deleted together with the groups
// chosen in it; one without a stream stays, so a group set in advance is not lost.
void oCFModModule::ReleaseMusicStream(oCMusic* a_pMusic)
{
    if (Refuses())
        return;
    for (uint32_t i = m_vpOpenMusic.Count(); i-- > 0;)
        if (m_vpOpenMusic[i] == a_pMusic)
            m_vpOpenMusic.RemoveAt(i);
    oSMusicHolder* pHolder = a_pMusic->m_pHolder;
    if (pHolder != nullptr && pHolder->m_pStream != nullptr)
    {
        pHolder->m_pStream->Release();
        a_pMusic->m_pHolder = nullptr;
        delete pHolder;
    }
}

// Finds the music by its channel and clears that handle. The stream stays open, so the music can
// be played again without opening the file.
void oCFModModule::OnMusicEnd(oSAudioChannel a_oChannel, void* a_pUserData)
{
    oCFModModule* pModule = static_cast<oCFModModule*>(a_pUserData);
    if (pModule == nullptr)
        return;
    // Only music with an open stream is known to be alive.
    for (oCMusic* pMusic : pModule->m_vpOpenMusic)
        if (pMusic->m_pHolder != nullptr && pMusic->m_pHolder->m_oChannel == a_oChannel)
        {
            pMusic->m_pHolder->m_oChannel = oSAudioChannel();
            // A stream that broke off (a damaged page, a cut file) ended at
            // the fault and did not loop: said once, as a file that does not
            // open is.
            if (pMusic->m_pHolder->m_pStream != nullptr && pMusic->m_pHolder->m_pStream->IsDamaged())
                pModule->SayMusicNotPlayed(*pMusic, "the rest of it is not played");
            // Ended before the delegate hears it: the delegate may play the
            // music again (it is not ended then) or release and free it, and
            // nothing of it, nor of the list, is touched afterwards.
            pMusic->m_bEnded = true;
            // Copied to the stack, because the delegate may free the music that holds it.
            const oCMusic::oSEndDelegate oEnd = pMusic->m_oEndDelegate;
            if (oEnd.m_pfnFunction != nullptr)
                oEnd.m_pfnFunction(oEnd.m_pObject, pMusic);
            return;
        }
}

// Opens the stream when needed and starts it on a new channel. If there is no room for a channel,
// the opened stream is kept and a later call can use it at once.
void oCFModModule::PlayMusic(oCMusic* a_pMusic)
{
    if (Refuses() || a_pMusic == nullptr)
        return;
    if ((a_pMusic->m_pHolder == nullptr || a_pMusic->m_pHolder->m_pStream == nullptr) && !OpenMusicStream(a_pMusic))
        return;
    if (Refuses() || !CanStartChannel(m_pMusicGroup))
        return;
    oSMusicHolder* pHolder = a_pMusic->m_pHolder;
    // A channel still playing would be left without an owner: it stops first
    // (without its end delegate).
    StopChannel(pHolder->m_oChannel);
    pHolder->m_oChannel = oSAudioChannel();
    oSAudioChannel oChannel;
    // Started paused, so that callback, group and volume are in place before the first sample is
    // heard. On failure the holder already has a null channel and an open stream.
    if (m_pCore->PlaySound(pHolder->m_pStream, nullptr, true, &oChannel) != oEAudioResult::Ok)
        return;
    oChannel.SetEndCallback(&OnMusicEnd);
    oChannel.SetUserData(this);
    if (pHolder->m_pChannelGroup != nullptr)
        oChannel.SetChannelGroup(pHolder->m_pChannelGroup);
    // 0 is the most important priority, so FMOD takes channels from other sounds before it takes
    // this one.
    oChannel.SetPriority(0);
    oChannel.SetVolume(a_pMusic->m_fVolume);
    oChannel.SetPaused(false);
    pHolder->m_oChannel = oChannel;
}

// Stops and closes the music: the holder goes, GetMusicPosition then gives 0, and the next
// PlayMusic opens the file afresh. The channel must be stopped before its stream is released.
void oCFModModule::StopMusic(oCMusic* a_pMusic)
{
    if (a_pMusic == nullptr || a_pMusic->m_pHolder == nullptr || Refuses())
        return;
    // The end delegate is for a stream that played to its end; the holder
    // goes below, so the callback must not come for this stop.
    StopChannel(a_pMusic->m_pHolder->m_oChannel);
    a_pMusic->m_pHolder->m_oChannel = oSAudioChannel();
    ReleaseMusicStream(a_pMusic);
}

void oCFModModule::SetSoundGroupOf(oCMusic* a_pMusic, oCAudioSoundGroup* a_pGroup)
{
    if (Refuses() || a_pMusic == nullptr)
        return;
    oSMusicHolder* pHolder = GetHolder(a_pMusic);
    // Kept in the holder, so the choice also applies to a stream opened later; one already open is
    // moved at once.
    pHolder->m_pGroup = a_pGroup;
    if (pHolder->m_pStream != nullptr)
        pHolder->m_pStream->SetSoundGroup(a_pGroup);
}

void oCFModModule::SetChannelGroupOf(oCMusic* a_pMusic, oCAudioChannelGroup* a_pGroup)
{
    if (Refuses() || a_pMusic == nullptr)
        return;
    oSMusicHolder* pHolder = GetHolder(a_pMusic);
    // Kept for the next channel as well, since PlayMusic starts a new one each time and puts it in
    // this group.
    pHolder->m_pChannelGroup = a_pGroup;
    pHolder->m_oChannel.SetChannelGroup(a_pGroup);
}

void oCFModModule::MoveMusicStream(oCMusic* a_pMusic, oCAudioSoundGroup* a_pGroup) const
{
    // Moves the open stream without noting the group in the holder, unlike SetSoundGroupOf. After
    // the stream is closed and opened again, the move is forgotten.
    if (!Refuses() && a_pMusic != nullptr && a_pMusic->m_pHolder != nullptr && a_pMusic->m_pHolder->m_pStream != nullptr)
        a_pMusic->m_pHolder->m_pStream->SetSoundGroup(a_pGroup);
}

const char* oCFModModule::RollOffName(uint32_t a_uMode)
{
    constexpr uint32_t uLinearSquare = 0x400000, uInverse = 0x100000;
    // Expects the roll-off value alone, because the whole number is compared and no bits are
    // masked: 0x100000 gives "Inverse", but 0x100010 falls through to "Linear".
    if (a_uMode > uLinearSquare)
        return "Custom";
    if (a_uMode == uLinearSquare)
        return "Linear-square";
    if (a_uMode == uInverse)
        return "Inverse";
    return "Linear";
}

oCAudioBus* oCFModModule::FindBus(const char* a_pPath) const
{
    if (Refuses() || m_pStudio == nullptr || a_pPath == nullptr)
        return nullptr;
    oCString sPath;
    // Callers may leave out the prefix: "sfx" and "bus:/sfx" find the same bus.
    if (std::strncmp(a_pPath, "bus:/", 5) != 0)
        sPath = "bus:/";
    sPath.AppendCStr(a_pPath);
    oCAudioBus* pBus = nullptr;
    return m_pStudio->GetBus(sPath.GetText(), &pBus) == oEAudioResult::Ok ? pBus : nullptr;
}

oCAudioBus* oCFModModule::GetMasterBus() const
{
    if (Refuses() || m_pStudio == nullptr)
        return nullptr;
    oCAudioBus* pBus = nullptr;
    // The bare prefix is FMOD's path for the master bus.
    return m_pStudio->GetBus("bus:/", &pBus) == oEAudioResult::Ok ? pBus : nullptr;
}

// The path is used as given; unlike in FindBus, no prefix is added. A path that is not found is
// ignored.
void oCFModModule::SetVcaVolume(const char* a_pPath, float a_fVolume) const
{
    oCAudioVca* pVca = nullptr;
    if (m_pStudio != nullptr && a_pPath != nullptr && m_pStudio->GetVca(a_pPath, &pVca) == oEAudioResult::Ok)
        pVca->SetVolume(a_fVolume);
}

void oCFModModule::SetGlobalParameter(const char* a_pName, float a_fValue) const
{
    if (m_pStudio != nullptr)
        m_pStudio->SetParameterByName(a_pName, a_fValue, false);
}

bool oCFModModule::GetGlobalParameter(const char* a_pName, float* a_pfValue, float* a_pfFinalValue) const
{
    // The first value is the one last set, the second the one in force after automation and
    // modulation.
    return m_pStudio != nullptr && m_pStudio->GetParameterByName(a_pName, a_pfValue, a_pfFinalValue) == oEAudioResult::Ok;
}

bool oCFModModule::GetConfiguredDevice(oCString& a_rsOut) const
{
    return m_oEngineSettings.GetString("Audio", "Device", a_rsOut);
}

int32_t oCFModModule::GetDriverCount() const
{
    int32_t iCount = 0;
    // A missing system and a failed query both count as no drivers, so loops over the drivers
    // simply do not run.
    if (m_pCore == nullptr || m_pCore->GetNumDrivers(&iCount) != oEAudioResult::Ok || iCount < 0)
        return 0;
    return iCount;
}

int32_t oCFModModule::GetCurrentDriver() const
{
    int32_t iDriver = -1;
    if (m_pCore == nullptr || m_pCore->GetDriver(&iDriver) != oEAudioResult::Ok || iDriver < 0)
        return -1;
    return iDriver;
}

bool oCFModModule::GetDriverInfo(int32_t a_iIndex, oSDriverInfo& a_rOut) const
{
    if (m_pCore == nullptr)
        return false;
    oEAudioSpeakerMode eMode = oEAudioSpeakerMode::Default;
    // The name is cut to the size of the caller's buffer, and m_uNameLength counts what is left
    // after that. Mode and length are written on success alone.
    if (m_pCore->GetDriverInfo(a_iIndex, a_rOut.m_acName, sizeof a_rOut.m_acName, &a_rOut.m_oGuid, nullptr, &eMode,
                               nullptr) != oEAudioResult::Ok)
        return false;
    a_rOut.m_iSpeakerMode = static_cast<int32_t>(eMode);
    a_rOut.m_uNameLength = static_cast<uint32_t>(std::strlen(a_rOut.m_acName));
    return true;
}

// a_rsOut keeps its old text when the index is out of range or the query fails, so a caller can
// fill in a default beforehand.
void oCFModModule::GetDriverName(int32_t a_iIndex, oCString& a_rsOut) const
{
    if (m_pCore == nullptr || a_iIndex < 0 || a_iIndex >= GetDriverCount())
        return;
    char acName[128];
    if (m_pCore->GetDriverInfo(a_iIndex, acName, sizeof acName, nullptr, nullptr, nullptr, nullptr) == oEAudioResult::Ok)
        a_rsOut = acName;
}

// Wants the full name, letter for letter. FindDriverByName is the looser search, where a part of
// the name is enough.
int32_t oCFModModule::FindDriverIndex(const char* a_pName) const
{
    const int32_t iCount = GetDriverCount();
    char acName[128];
    for (int32_t i = 0; i < iCount && a_pName != nullptr; ++i)
        if (m_pCore->GetDriverInfo(i, acName, sizeof acName, nullptr, nullptr, nullptr, nullptr) == oEAudioResult::Ok &&
            std::strcmp(acName, a_pName) == 0)
            return i;
    return -1;
}

int32_t oCFModModule::FindDriverByName(const char* a_pName) const
{
    // No name means the first driver. The count is not checked here; Start calls this after it has
    // found at least one driver.
    if (a_pName == nullptr || a_pName[0] == '\0')
        return 0;
    const int32_t iCount = GetDriverCount();
    char acName[128];
    // The first driver containing the text wins: "Speakers" finds "Speakers (USB)" if that comes
    // first in the list.
    for (int32_t i = 0; i < iCount; ++i)
        if (m_pCore->GetDriverInfo(i, acName, sizeof acName, nullptr, nullptr, nullptr, nullptr) == oEAudioResult::Ok &&
            std::strstr(acName, a_pName) != nullptr)
            return i;
    return -1;
}

bool oCFModModule::SetOutputDriver(int32_t a_iIndex) const
{
    return m_pCore != nullptr && CheckResult(m_pCore->SetDriver(a_iIndex));
}

// -1 means unknown. CanStartChannel and HasFreeChannels compare upwards, so an unknown count reads
// as room.
int32_t oCFModModule::GetChannelsPlaying() const
{
    int32_t iCount = -1;
    if (m_pCore == nullptr || m_pCore->GetChannelsPlaying(&iCount, nullptr) != oEAudioResult::Ok)
        return -1;
    return iCount;
}

int32_t oCFModModule::GetSoftwareChannels() const
{
    int32_t iCount = -1;
    if (m_pCore == nullptr || m_pCore->GetSoftwareChannels(&iCount) != oEAudioResult::Ok)
        return -1;
    return iCount;
}

// The same border as in CanStartChannel: 254 playing channels leave room, 255 do not.
bool oCFModModule::HasFreeChannels() const { return GetChannelsPlaying() <= 254; }

// The group half of CanStartChannel, with one difference: no group means no room here, while there
// it means no limit.
bool oCFModModule::GroupHasRoom(oCAudioSoundGroup* a_pGroup) const
{
    if (a_pGroup == nullptr)
        return false;
    int32_t iPlaying = 0, iMax = 0;
    a_pGroup->GetNumPlaying(&iPlaying);
    a_pGroup->GetMaxAudible(&iMax);
    return iPlaying < 223 || iMax == -1;
}

oCAudioSoundGroup* oCFModModule::CreateSoundGroup(const char* a_pName)
{
    oCAudioSoundGroup* pGroup = nullptr;
    if (Refuses() || m_pCore->CreateSoundGroup(a_pName, &pGroup) != oEAudioResult::Ok)
        return nullptr;
    // The module keeps the group and releases it in Shutdown, so the caller must not release it
    // and must drop its pointer by then.
    m_vpExtraSoundGroups.Add(pGroup);
    return pGroup;
}

oCAudioChannelGroup* oCFModModule::CreateChannelGroup()
{
    oCAudioChannelGroup* pGroup = nullptr;
    if (Refuses() || m_pCore->CreateChannelGroup(nullptr, &pGroup) != oEAudioResult::Ok)
        return nullptr;
    m_vpChannelGroups.Add(pGroup);
    return pGroup;
}

void oCFModModule::SetSoundGroupVolume(oCAudioSoundGroup* a_pGroup, float a_fVolume) const
{
    if (!Refuses() && a_pGroup != nullptr)
        a_pGroup->SetVolume(a_fVolume);
}

float oCFModModule::GetSoundGroupVolume(oCAudioSoundGroup* a_pGroup) const
{
    float fVolume = 0.0f;
    // 0 is a real volume, so a failure is told by a value no group would have.
    if (Refuses() || a_pGroup == nullptr || a_pGroup->GetVolume(&fVolume) != oEAudioResult::Ok)
        return -FLT_MAX;
    return fVolume;
}

int32_t oCFModModule::GetSoundGroupMaxAudible(oCAudioSoundGroup* a_pGroup) const
{
    int32_t i = -1;
    // -1 is also FMOD's answer for a group without a limit, so a caller cannot tell that from a
    // failure.
    if (Refuses() || a_pGroup == nullptr || a_pGroup->GetMaxAudible(&i) != oEAudioResult::Ok)
        return -1;
    return i;
}

int32_t oCFModModule::GetSoundGroupPlaying(oCAudioSoundGroup* a_pGroup) const
{
    int32_t i = -1;
    if (Refuses() || a_pGroup == nullptr || a_pGroup->GetNumPlaying(&i) != oEAudioResult::Ok)
        return -1;
    return i;
}

int32_t oCFModModule::GetSoundGroupSoundCount(oCAudioSoundGroup* a_pGroup) const
{
    int32_t i = -1;
    if (Refuses() || a_pGroup == nullptr || a_pGroup->GetNumSounds(&i) != oEAudioResult::Ok)
        return -1;
    return i;
}

void oCFModModule::SetChannelGroupOf(const oSAudioChannel& a_rChannel, oCAudioChannelGroup* a_pGroup) const
{
    if (!Refuses())
        a_rChannel.SetChannelGroup(a_pGroup);
}

// Applies to the core beneath a studio system; a core running on its own keeps its reverb.
void oCFModModule::ResetCoreReverb() const
{
    if (m_pStudio == nullptr || m_pCore == nullptr)
        return;
    // The "off" preset: no wet signal.
    oSAudioReverbProperties oOff;
    oOff.m_fDecayTime = 1000.0f;
    oOff.m_fEarlyDelay = 7.0f;
    oOff.m_fLateDelay = 11.0f;
    oOff.m_fHfReference = 5000.0f;
    oOff.m_fHfDecayRatio = 100.0f;
    oOff.m_fDiffusion = 100.0f;
    oOff.m_fDensity = 100.0f;
    oOff.m_fLowShelfFrequency = 250.0f;
    oOff.m_fLowShelfGain = 0.0f;
    oOff.m_fHighCut = 20.0f;
    oOff.m_fEarlyLateMix = 96.0f;
    oOff.m_fWetLevel = -80.0f;
    m_pCore->SetReverbProperties(0, &oOff);
}

// Takes the system down while the module lives on. The groups and DSP units go with the system, so
// their pointers are dropped without a release. A scheduled step may stay: Run refuses while there
// is no core.
void oCFModModule::ReleaseStudioSystem()
{
    if (m_pStudio == nullptr)
        return;
    // The core system goes with the studio system.
    ForgetLayerObjects();
    m_pStudio->Release();
    m_pStudio = nullptr;
    m_pCore = nullptr;
    m_pSoundGroup = m_pMusicGroup = nullptr;
    m_vpExtraSoundGroups.Clear();
    m_vpChannelGroups.Clear();
    m_pCompressor = m_pSpectrum = nullptr;
}

// May be called again with changed settings. Switching off bypasses the unit instead of removing
// it, so it can come back without being rebuilt.
void oCFModModule::SetupMasterCompressor(const oSIniFile& a_rIni)
{
    int iActive = 0;
    if (a_rIni.IsSet() && a_rIni.GetInt("MasterCompressorDsp", "Active", &iActive) && iActive != 0)
    {
        if (m_pCompressor != nullptr)
            m_pCompressor->SetBypass(false);
        else
            CreateMasterCompressor();
    }
    else if (m_pCompressor != nullptr)
        m_pCompressor->SetBypass(true);
    if (m_pCompressor == nullptr)
        return;
    static const char* const s_apKeys[4] = {"Threshold", "Attack", "Release", "GainMakeup"};
    static const int32_t s_aiIndices[4] = {kiAudioCompressorThreshold, kiAudioCompressorAttack,
                                           kiAudioCompressorRelease, kiAudioCompressorGainMakeup};
    static const float s_afFallbacks[4] = {0.0f, 50.0f, 50.0f, 0.0f};
    float afValues[4];
    // Each value is settled on its own: the file first, then what the unit has now, then the
    // fallback. With just "Threshold" in the file, the other three keep the unit's current values.
    for (int i = 0; i < 4; ++i)
        if (!a_rIni.GetFloat("MasterCompressorDsp", s_apKeys[i], &afValues[i]) &&
            m_pCompressor->GetParameterFloat(s_aiIndices[i], &afValues[i]) != oEAudioResult::Ok)
            afValues[i] = s_afFallbacks[i];
    SetMasterCompressorParameters(afValues[0], afValues[1], afValues[2], afValues[3]);
}

void oCFModModule::CreateMasterCompressor()
{
    if (m_pCore == nullptr || m_pCompressor != nullptr)
        return;
    if (m_pCore->CreateDspByType(oEAudioDspType::Compressor, &m_pCompressor) != oEAudioResult::Ok)
    {
        // Reset so that a later call tries again and the null tests elsewhere hold.
        m_pCompressor = nullptr;
        return;
    }
    oCAudioChannelGroup* pMaster = nullptr;
    m_pCore->GetMasterChannelGroup(&pMaster);
    pMaster->AddDsp(-1, m_pCompressor);
    m_pCompressor->SetBypass(false);
    m_pCompressor->SetActive(true);
}

// True means that there is a compressor to set; the results of the four calls are not looked at.
bool oCFModModule::SetMasterCompressorParameters(float a_fThreshold, float a_fAttack, float a_fRelease,
                                                 float a_fGainMakeup)
{
    if (m_pCompressor == nullptr)
        return false;
    m_pCompressor->SetParameterFloat(kiAudioCompressorThreshold, a_fThreshold);
    m_pCompressor->SetParameterFloat(kiAudioCompressorAttack, a_fAttack);
    m_pCompressor->SetParameterFloat(kiAudioCompressorRelease, a_fRelease);
    m_pCompressor->SetParameterFloat(kiAudioCompressorGainMakeup, a_fGainMakeup);
    return true;
}
