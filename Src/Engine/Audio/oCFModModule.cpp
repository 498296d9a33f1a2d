#include "Engine/Audio/oCFModModule.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Kernel/Diagnostics/oConsole.h"
#include "Common/Kernel/Diagnostics/oSLogLevel.h"
#include "Engine/Game/Scheduling/oSScheduler.h"
#include "Platform/Audio/oCAudioDsp.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_ABSTRACT(oCFModModule, oCFModModule::kuClassId, oIAudioModule, oEMetaRoute::Virtual)

namespace
{
oCFModModule::oSDeviceChange s_oAudioDeviceChange;
oCFModModule::oFnReloadBanks s_pfnAudioReloadBanks = nullptr;

constexpr uint32_t s_uAudioHeaderVersion = 0x00020007;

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
    const float fSquared = a_v.SquaredLength();
    if (fSquared <= 3e-6f)
        return oCVec3(0.0f, 1.0f, 0.0f);
    const float fLength = std::sqrt(fSquared);
    return oCVec3(a_v.m_fX / fLength, a_v.m_fY / fLength, a_v.m_fZ / fLength);
}

oCVec3 oAudioCrossVec(const oCVec3& a, const oCVec3& b)
{
    return oCVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}
} // namespace

oCFModModule::oCFModModule() : oIScheduleStep(kiSchedulePriority) {}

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

bool oCFModModule::CheckResult(oEAudioResult a_eResult)
{
    if (a_eResult == oEAudioResult::Ok)
        return true;
    char ac[256];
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
    return a_iIndex >= 0 && a_iIndex < 9 ? s_apNames[a_iIndex] : nullptr;
}

oCFModModule::oSDeviceChange* oCFModModule::GetDeviceChangeNotification() { return &s_oAudioDeviceChange; }

bool oCFModModule::GetMemoryStats(int32_t* a_piCurrent, int32_t* a_piMax, bool a_bBlocking)
{
    return oAudioMemoryGetStats(a_piCurrent, a_piMax, a_bBlocking) == oEAudioResult::Ok;
}

void oCFModModule::SetBankReloadHook(oFnReloadBanks a_pfnHook) { s_pfnAudioReloadBanks = a_pfnHook; }

bool oCFModModule::IsVersionSupported() const
{
    uint32_t uVersion = 0;
    return m_pCore != nullptr && m_pCore->GetVersion(&uVersion) == oEAudioResult::Ok && uVersion >= s_uAudioHeaderVersion;
}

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
        m_pStudio->Release();
        m_pStudio = nullptr;
        m_pCore = nullptr;
        return false;
    }
    return true;
}

void oCFModModule::SelectDriver(int32_t a_iIndex)
{
    if (GetCurrentDriver() != a_iIndex)
        SetOutputDriver(a_iIndex);
}

void oCFModModule::AbandonStart()
{
    if (m_pStudio != nullptr)
        m_pStudio->Release();
    else if (m_pCore != nullptr)
        m_pCore->Release();
    m_pStudio = nullptr;
    m_pCore = nullptr;
}

void oCFModModule::Start()
{
    oIAudioModule::Start();
    if (m_bSilent)
        return;
    oCString sDevice;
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
        m_bNoDriver = true;
        m_pCore->SetOutput(oEAudioOutputType::NoSound);
        return;
    }
    const int32_t iDriver = FindDriverByName(sDevice.GetText());
    if (iDriver >= 0)
        SelectDriver(iDriver);
    if (m_pStudio == nullptr)
    {
        oEAudioResult eResult = m_pCore->Init(256, kuAudioInit3dRightHanded);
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
    m_pCore->Set3dSettings(1.0f, 1.0f, 1.0f);
    if (m_pCore->CreateSoundGroup("sound", &m_pSoundGroup) == oEAudioResult::Ok)
    {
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
    if (oSScheduler* pScheduler = *oGetFrameScheduler(); pScheduler != nullptr && GetScheduler() == nullptr)
        pScheduler->AddStep(this);
}

void oCFModModule::Shutdown()
{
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

void oCFModModule::Run(const oSTime& a_rTime)
{
    if (Refuses())
        return;
    m_oLastFrameTime = a_rTime;
    if (m_pStudio != nullptr)
        m_pStudio->Update();
    else
    {
        int32_t iDrivers = 0;
        if (m_pCore->GetNumDrivers(&iDrivers) == oEAudioResult::Ok && iDrivers > 0)
            m_pCore->Update();
    }
    // The running index lets a listener remove itself (or an earlier one)
    // during its call: RemoveFrameListener moves the index back with it.
    for (m_iRunningListener = 0; m_iRunningListener < static_cast<int32_t>(m_vFrameListeners.Count());
         ++m_iRunningListener)
    {
        const oSFrameListener oListener = m_vFrameListeners[static_cast<uint32_t>(m_iRunningListener)];
        oListener.m_pfnFunction(oListener.m_pObject, a_rTime);
    }
    m_iRunningListener = -1;
}

void oCFModModule::RemoveFrameListener(const oSFrameListener& a_rListener)
{
    for (uint32_t i = 0; i < m_vFrameListeners.Count(); ++i)
        if (m_vFrameListeners[i] == a_rListener)
        {
            m_vFrameListeners.RemoveAt(i);
            if (m_iRunningListener >= static_cast<int32_t>(i))
                --m_iRunningListener;
            return;
        }
}

void oCFModModule::SetMasterSoundVolume(float a_fVolume)
{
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

void oCFModModule::SetListener(const oCVec3& a_rPosition, const oCVec3& a_rForward, const oCVec3& a_rUp,
                               const oCVec3& a_rVelocity)
{
    oCVec3 v3Up = a_rUp;
    if (oCVec3::Dot(a_rForward, a_rUp) != 0.0f)
    {
        const oCVec3 v3Side = oAudioListenerAxis(oAudioCrossVec(a_rForward, a_rUp));
        v3Up = oAudioListenerAxis(oAudioCrossVec(v3Side, a_rForward));
    }
    m_v3ListenerPosition = a_rPosition;
    m_v3ListenerUp = v3Up;
    m_v3ListenerForward = a_rForward;
    m_v3ListenerVelocity = a_rVelocity;
    if (Refuses())
        return;
    const oSAudioVector vPosition = oAudioVector(a_rPosition), vVelocity = oAudioVector(a_rVelocity),
                        vForward = oAudioVector(a_rForward), vUp = oAudioVector(v3Up);
    m_pCore->Set3dListenerAttributes(0, &vPosition, &vVelocity, &vForward, &vUp);
    if (m_pStudio != nullptr)
    {
        oSAudio3dAttributes oAttributes{vPosition, vVelocity, vForward, vUp};
        m_pStudio->SetListenerAttributes(0, &oAttributes);
    }
}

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
    if (m_pSpectrum->GetParameterData(kiAudioFftSpectrumData, &pData, nullptr) != oEAudioResult::Ok || pData == nullptr)
        return false;
    const oSAudioFftData& rData = *static_cast<const oSAudioFftData*>(pData);
    if (rData.m_iChannelCount < 1 || rData.m_iLength < 0)
        return false;
    // n bins per band; below a length of 64 a band would hold none (and the
    // mean would divide by 0).
    const int32_t iPerBand = (rData.m_iLength / 2) / 32;
    if (iPerBand < 1)
        return false;
    const int32_t iChannels = rData.m_iChannelCount < 2 ? rData.m_iChannelCount : 2;
    for (int32_t k = 0; k < 32; ++k)
    {
        float fSum = 0.0f;
        for (int32_t c = 0; c < iChannels; ++c)
            for (int32_t i = 0; i < iPerBand; ++i)
                fSum += rData.m_apfSpectrum[c][32 * k + i];
        a_afOut[k] = fSum / static_cast<float>(iPerBand * iChannels) * 100.0f;
    }
    return true;
}

void oCFModModule::SetChannelVolume(const oSAudioChannel& a_rChannel, float a_fVolume)
{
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
    if (!Refuses())
        a_rChannel.Stop();
}

oCAudioBus* oCFModModule::FindBus(const char* a_pPath) const
{
    if (Refuses() || m_pStudio == nullptr || a_pPath == nullptr)
        return nullptr;
    oCString sPath;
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
    return m_pStudio->GetBus("bus:/", &pBus) == oEAudioResult::Ok ? pBus : nullptr;
}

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
    return m_pStudio != nullptr && m_pStudio->GetParameterByName(a_pName, a_pfValue, a_pfFinalValue) == oEAudioResult::Ok;
}

bool oCFModModule::GetConfiguredDevice(oCString& a_rsOut) const
{
    return m_oEngineSettings.GetString("Audio", "Device", a_rsOut);
}

int32_t oCFModModule::GetDriverCount() const
{
    int32_t iCount = 0;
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
    if (m_pCore->GetDriverInfo(a_iIndex, a_rOut.m_acName, sizeof a_rOut.m_acName, &a_rOut.m_oGuid, nullptr, &eMode,
                               nullptr) != oEAudioResult::Ok)
        return false;
    a_rOut.m_iSpeakerMode = static_cast<int32_t>(eMode);
    a_rOut.m_uNameLength = static_cast<uint32_t>(std::strlen(a_rOut.m_acName));
    return true;
}

void oCFModModule::GetDriverName(int32_t a_iIndex, oCString& a_rsOut) const
{
    if (m_pCore == nullptr || a_iIndex < 0 || a_iIndex >= GetDriverCount())
        return;
    char acName[128];
    if (m_pCore->GetDriverInfo(a_iIndex, acName, sizeof acName, nullptr, nullptr, nullptr, nullptr) == oEAudioResult::Ok)
        a_rsOut = acName;
}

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
    if (a_pName == nullptr || a_pName[0] == '\0')
        return 0;
    const int32_t iCount = GetDriverCount();
    char acName[128];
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

bool oCFModModule::HasFreeChannels() const { return GetChannelsPlaying() <= 254; }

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
    if (Refuses() || a_pGroup == nullptr || a_pGroup->GetVolume(&fVolume) != oEAudioResult::Ok)
        return -FLT_MAX;
    return fVolume;
}

int32_t oCFModModule::GetSoundGroupMaxAudible(oCAudioSoundGroup* a_pGroup) const
{
    int32_t i = -1;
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

void oCFModModule::ReleaseStudioSystem()
{
    if (m_pStudio == nullptr)
        return;
    // The core system goes with the studio system.
    m_pStudio->Release();
    m_pStudio = nullptr;
    m_pCore = nullptr;
    m_pSoundGroup = m_pMusicGroup = nullptr;
    m_vpExtraSoundGroups.Clear();
    m_vpChannelGroups.Clear();
    m_pCompressor = m_pSpectrum = nullptr;
}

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
        m_pCompressor = nullptr;
        return;
    }
    oCAudioChannelGroup* pMaster = nullptr;
    m_pCore->GetMasterChannelGroup(&pMaster);
    pMaster->AddDsp(-1, m_pCompressor);
    m_pCompressor->SetBypass(false);
    m_pCompressor->SetActive(true);
}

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
