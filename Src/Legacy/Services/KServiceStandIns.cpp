#include "Legacy/Services/KServiceStandIns.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/CKSoundManager.h"

#include <string>

namespace
{
const CKTClassRegistration<CKSrvCollision> s_oServiceCollisionRegistration(1, 2);
const CKTClassRegistration<CKSrvCamera> s_oServiceCameraRegistration(1, 3);
const CKTClassRegistration<CKSrvCinematic> s_oServiceCinematicRegistration(1, 4);
const CKTClassRegistration<CKSrvEvent> s_oServiceEventRegistration(1, 5);
const CKTClassRegistration<CKSoundManager> s_oServiceSoundRegistration(0, 3);
const CKTClassRegistration<CKSoundDictionary> s_oServiceSoundDictionaryRegistration(9, 3);

// The registry field of a stand-in service.
void ServiceSetField(int a_iClassId, IKBaseClass* a_pValue, IKBaseClass* a_pOnlyWhen)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!pPages)
        return;
    IKBaseClass* (CKYellowPages::*pfnGet)() const = nullptr;
    void (CKYellowPages::*pfnSet)(IKBaseClass*) = nullptr;
    switch (a_iClassId)
    {
    case 2: pfnGet = &CKYellowPages::GetCollisionService, pfnSet = &CKYellowPages::SetCollisionService; break;
    case 3: pfnGet = &CKYellowPages::GetCameraService, pfnSet = &CKYellowPages::SetCameraService; break;
    case 4: pfnGet = &CKYellowPages::GetCinematicService, pfnSet = &CKYellowPages::SetCinematicService; break;
    case 5: pfnGet = &CKYellowPages::GetEventService, pfnSet = &CKYellowPages::SetEventService; break;
    default: return;
    }
    if (!a_pOnlyWhen || (pPages->*pfnGet)() == a_pOnlyWhen)
        (pPages->*pfnSet)(a_pValue);
}

void ServiceRecord(const std::string& a_rWhat)
{
    KRecordCall(a_rWhat);
}
} // namespace

template<int TClassId>
void KTRecordingService<TClassId>::Record(const char* a_pOperation) const
{
    if (KIsCallRecording())
        ServiceRecord("Service" + std::to_string(TClassId) + "." + a_pOperation);
}

template<int TClassId>
int KTRecordingService<TClassId>::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        ServiceRecord("Service" + std::to_string(TClassId) + ".DeclareSave(" + std::to_string(a_iKind) + ")");
    return 1;
}

template<int TClassId>
int KTRecordingService<TClassId>::Init()
{
    Record("Init");
    ServiceSetField(TClassId, this, nullptr);
    return 1;
}

template<int TClassId>
void KTRecordingService<TClassId>::Shutdown()
{
    Record("Shutdown");
    ServiceSetField(TClassId, nullptr, this);
}

template class KTRecordingService<2>;
template class KTRecordingService<3>;
template class KTRecordingService<4>;
template class KTRecordingService<5>;

void CKSrvCinematic::Op23(int a_iValue)
{
    if (KIsCallRecording())
        ServiceRecord("Service4.Op23(" + std::to_string(a_iValue) + ")");
}

void CKSrvEvent::SetEvent(int a_iEvent)
{
    if (a_iEvent < 0 || a_iEvent > HighestEvent)
        return;
    m_oSet.insert(a_iEvent);
    ++m_iChanges;
    if (KIsCallRecording())
        ServiceRecord("Service5.SetEvent(" + std::to_string(a_iEvent) + ")");
}

int CKSoundManager::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        ServiceRecord("Sound.DeclareSave(" + std::to_string(a_iKind) + ")");
    return 1;
}
void CKSoundManager::Start()
{
    ServiceRecord("Sound.Start");
}
void CKSoundManager::Restart()
{
    ServiceRecord("Sound.Restart");
}
void CKSoundManager::Stop()
{
    ServiceRecord("Sound.Stop");
}
void CKSoundManager::Pause()
{
    ServiceRecord("Sound.Pause");
}
void CKSoundManager::Resume()
{
    ServiceRecord("Sound.Resume");
}
void CKSoundManager::Update(IKTime*)
{
    ServiceRecord("Sound.Update");
}
int CKSoundManager::Init(void*)
{
    ServiceRecord("Sound.Init");
    return s_bFailInit ? 0 : 1;
}
void CKSoundManager::Shutdown()
{
    ServiceRecord("Sound.Shutdown");
}
void CKSoundManager::BeginFrame(IKTime*)
{
    ServiceRecord("Sound.BeginFrame");
}
void CKSoundManager::EndFrame(IKTime*)
{
    ServiceRecord("Sound.EndFrame");
}
void CKSoundManager::ReleaseLevel()
{
    ServiceRecord("Sound.ReleaseLevel");
}

// --- sound objects ----------------------------------------------------------------

CKSoundObject::~CKSoundObject()
{
    if (KGetLegacyGameLayer().m_pfnReleaseSoundVoices != nullptr)
        KGetLegacyGameLayer().m_pfnReleaseSoundVoices(this);
}

void CKSoundObject::AddVoice(void* a_pVoice)
{
    if (m_vpVoices.size() == m_vpVoices.capacity())
        m_vpVoices.reserve(m_vpVoices.capacity() + 10);
    m_vpVoices.push_back(a_pVoice);
}

void CKSoundObject::GetPosition(float a_afOut[3]) const
{
    const float* p = m_pFollowedPosition != nullptr ? m_pFollowedPosition : m_afPosition;
    for (int i = 0; i < 3; ++i)
        a_afOut[i] = p[i];
}

CKSoundDictionary::oSEntry* CKSoundManager::FindEntry(std::uint32_t a_uSoundRef) const
{
    if (a_uSoundRef == CKSoundObject::kuNoSound)
        return nullptr;
    const std::uint32_t uDictionary = a_uSoundRef >> 24, uEntry = a_uSoundRef & 0xFFFFFFu;
    if (uDictionary >= m_vDictionaries.size() || m_vDictionaries[uDictionary] == nullptr ||
        uEntry >= m_vDictionaries[uDictionary]->m_vEntries.size())
        return nullptr;
    return &m_vDictionaries[uDictionary]->m_vEntries[uEntry];
}
