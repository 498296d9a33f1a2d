#include "Engine/Audio/oCFModEvent.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cstring>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEvent, oCFModEvent::kuClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The module's shared path buffer (128 characters, as the event paths shown
// in the editor are).
char s_acFModEventPath[128];

// 1/32767 in single precision.
constexpr float s_fFModPitchScale = 3.0518509e-05f;
} // namespace

oSAudioGuid oFModGuid(const oSGuid& a_rId)
{
    oSAudioGuid o;
    o.m_uData1 = a_rId.m_uData1;
    o.m_uData2 = a_rId.m_uData2;
    o.m_uData3 = a_rId.m_uData3;
    std::memcpy(o.m_au8Data4, a_rId.m_auData4, 8);
    return o;
}

oSGuid oFModGuid(const oSAudioGuid& a_rId)
{
    oSGuid o;
    o.m_uData1 = a_rId.m_uData1;
    o.m_uData2 = a_rId.m_uData2;
    o.m_uData3 = a_rId.m_uData3;
    std::memcpy(o.m_auData4, a_rId.m_au8Data4, 8);
    return o;
}

oCString oFModDescriptionPath(const oCAudioEventDescription* a_pDescription)
{
    if (a_pDescription == nullptr)
        return oCString();
    int32_t iRetrieved = 0;
    if (a_pDescription->GetPath(s_acFModEventPath, sizeof s_acFModEventPath, &iRetrieved) != oEAudioResult::Ok)
        return oCString("<ERROR>");
    const char* p = s_acFModEventPath;
    if (std::strncmp(p, "event:/", 7) == 0)
        p += 7;
    return oCString(p);
}

void oCFModEvent::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("FMod event"));
    a_pClass->SetVersion(1, 0);
}

uint32_t& oCFModEvent::PitchGeneratorState()
{
    static uint32_t s_uState = 1;
    return s_uState;
}

uint32_t oCFModEvent::DrawPitch()
{
    uint32_t& ru = PitchGeneratorState();
    ru = ru * 214013u + 2531011u;
    return (ru >> 16) & 0x7FFFu;
}

oCFModEvent::oCFModEvent(const oCFModEvent& a_rOther) : oISerializable(), oCTNodeListNode<oCFModEvent, 0>()
{
    CopyFrom(a_rOther);
}

oCFModEvent& oCFModEvent::operator=(const oCFModEvent& a_rOther)
{
    if (this != &a_rOther)
        Assign(a_rOther);
    return *this;
}

oCFModEvent::~oCFModEvent()
{
    if (IsLinked() || m_rProject.GetResource() != nullptr)
        Unlink();
}

// --- stored form --------------------------------------------------------------------

bool oCFModEvent::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uVersion = kuStoredVersion;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr) || !m_rProject.Serialize(a_rSerializer))
        return false;
    oCString sPath;
    if (bWriting)
        sPath = oFModDescriptionPath(m_pDescription);
    if (!a_rSerializer.SerializeString(&sPath, nullptr))
        return false;
    if (!bWriting && uVersion < 4)
        m_oId.Clear();
    if (uVersion >= 4 && !oSerializeGuid(a_rSerializer, m_oId))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bSpare, nullptr))
        return false;
    if (uVersion >= 2 &&
        (!a_rSerializer.SerializeBool(&m_bRandomPitch, nullptr) ||
         !a_rSerializer.SerializeBool(&m_bDistanceOverride, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2PitchRange.m_fX, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2PitchRange.m_fY, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2DistanceRange.m_fX, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2DistanceRange.m_fY, nullptr)))
        return false;
    if (uVersion >= 3)
        for (int i = 0; i < 3; ++i)
        {
            float fUnused = 0.0f;
            if (!a_rSerializer.SerializeFloat(&fUnused, nullptr))
                return false;
        }
    return true;
}

// --- load, unload, copies ----------------------------------------------------------

void oCFModEvent::Link()
{
    oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject == nullptr)
        return;
    pProject->AddListener({this, &OnProjectEvent});
    if (!IsLinked())
        oPushListNodeFront(pProject->GetLoadedEvents(), this);
}

void oCFModEvent::Unlink()
{
    if (oCFModEventProject* pProject = m_rProject.GetResource())
    {
        if (GetList() == &pProject->GetLoadedEvents())
            oUnlinkListNode(pProject->GetLoadedEvents(), this);
        pProject->RemoveListener({this, &OnProjectEvent});
    }
    else if (GetList() != nullptr)
        oUnlinkListNode(*GetList(), this);
    m_rProject.ReleaseResource();
}

void oCFModEvent::Load()
{
    m_bLoaded = true;
    if (m_rProject.IsEmpty())
        return;
    m_rProject.Resolve();
    oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject == nullptr)
        return;
    // A set the root does not hold plays nothing: said once.
    (void)pProject->SayNotInRoot(m_rProject);
    Link();
    if (!m_oId.IsNull())
        m_pDescription = pProject->FindEventById(oFModGuid(m_oId));
}

void oCFModEvent::Unload()
{
    if (m_rProject.GetResource() != nullptr || IsLinked())
        Unlink();
    m_bLoaded = false;
    m_pDescription = nullptr;
}

void oCFModEvent::OnInstanceCreated(oSFModEventInstance&) {}

void oCFModEvent::CopyFrom(const oCFModEvent& a_rSource)
{
    m_bSpare = a_rSource.m_bSpare;
    m_bRandomPitch = a_rSource.m_bRandomPitch;
    m_bDistanceOverride = a_rSource.m_bDistanceOverride;
    m_v2PitchRange = a_rSource.m_v2PitchRange;
    m_v2DistanceRange = a_rSource.m_v2DistanceRange;
    if (GetList() != nullptr)
    {
        // The reference is about to change: leave the old set's list first.
        const bool bLoaded = m_bLoaded;
        Unlink();
        m_bLoaded = bLoaded;
    }
    m_rProject = static_cast<const oCResourceRef&>(a_rSource.m_rProject);
    m_oId = a_rSource.m_oId;
}

void oCFModEvent::Assign(const oCFModEvent& a_rSource)
{
    const bool bLoaded = m_bLoaded;
    if (bLoaded)
        Unload();
    CopyFrom(a_rSource);
    if (bLoaded)
        Load();
}

void oCFModEvent::SetProject(const oCResourceRef& a_rRef)
{
    if (m_rProject.GetResource() != nullptr || IsLinked())
        Unlink();
    m_rProject = a_rRef;
    if (!m_bLoaded || m_rProject.IsEmpty())
        return;
    m_rProject.Resolve();
    Link();
}

void oCFModEvent::SetEventByName(const char* a_pName)
{
    m_oId.Clear();
    oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject == nullptr)
        return;
    m_pDescription = pProject->FindEvent(a_pName);
    oSAudioGuid oId;
    if (m_pDescription != nullptr && m_pDescription->GetId(&oId) == oEAudioResult::Ok)
        m_oId = oFModGuid(oId);
}

bool oCFModEvent::HasEvent(const char* a_pName) const
{
    const oCFModEventProject* pProject = m_rProject.GetResource();
    return pProject != nullptr && pProject->FindEvent(a_pName) != nullptr;
}

void oCFModEvent::GetName(oCString& a_rsOut) const
{
    const oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject != nullptr && pProject->IsUsable() && !m_oId.IsNull())
    {
        if (oCAudioEventDescription* pFound = pProject->FindEventById(oFModGuid(m_oId)))
            a_rsOut = oFModDescriptionPath(pFound);
        return;
    }
    char acId[oSGuid::BracesTextLength + 1];
    m_oId.ToText(acId);
    a_rsOut = oCString("ID-");
    a_rsOut.Append(oSStringRef(acId));
    a_rsOut.Append(oSStringRef(" (Project not loaded)"));
}

void oCFModEvent::OnProjectEvent(void* a_pObject, const oSResourceEvent& a_rEvent)
{
    oCFModEvent* pEvent = static_cast<oCFModEvent*>(a_pObject);
    if (a_rEvent.m_uEvent != 3 || pEvent->m_oId.IsNull())
        return;
    if (oCFModEventProject* pProject = pEvent->m_rProject.GetResource())
        pEvent->m_pDescription = pProject->FindEventById(oFModGuid(pEvent->m_oId));
}

// --- instances -----------------------------------------------------------------------

oCAudioEventInstance* oCFModEvent::CreateInstance() const
{
    const oCFModEventProject* pProject = m_rProject.GetResource();
    if (m_oId.IsNull() || pProject == nullptr || m_pDescription == nullptr)
        return nullptr;
    oSAudioGuid oId;
    oCAudioEventInstance* pInstance = nullptr;
    if (m_pDescription->GetId(&oId) != oEAudioResult::Ok || m_pDescription->CreateInstance(&pInstance) != oEAudioResult::Ok ||
        pInstance == nullptr)
        return nullptr;
    oCAudioStudioSystem* pStudio = pProject->GetStudioSystem();
    oCAudioEventDescription* pAgain = nullptr;
    if (pStudio == nullptr || pStudio->GetEventById(oId, &pAgain) != oEAudioResult::Ok)
    {
        // Not handed out: released here rather than left to the layer.
        pInstance->Release();
        return nullptr;
    }
    if (m_bRandomPitch)
    {
        const float fDraw = static_cast<float>(DrawPitch());
        pInstance->SetPitch(m_v2PitchRange.m_fX + fDraw * s_fFModPitchScale * (m_v2PitchRange.m_fY - m_v2PitchRange.m_fX));
    }
    if (m_bDistanceOverride && !oFModIs2d(m_pDescription))
    {
        pInstance->SetProperty(kiAudioEventPropertyMinimumDistance, m_v2DistanceRange.m_fX);
        pInstance->SetProperty(kiAudioEventPropertyMaximumDistance, m_v2DistanceRange.m_fY);
    }
    return pInstance;
}

bool oCFModEvent::StartInternal(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3* a_pPosition,
                                bool a_bRestart, bool a_bStart, bool a_bOnlyWhen3d)
{
    if (m_pDescription == nullptr)
        return false;
    oCAudioEventInstance* pInstance = CreateInstance();
    if (pInstance == nullptr)
        return false;
    if (a_iMode < 0)
        a_rHolder.Attach(pInstance);
    else
        a_rHolder.AttachWithMode(pInstance, a_iMode);
    OnInstanceCreated(a_rHolder);
    // A listener of the holder may have replaced the instance.
    if (a_rHolder.m_pInstance != pInstance)
        return false;
    if (a_bRestart)
        pInstance->SetTimelinePosition(0);
    if (a_pPosition != nullptr && (!a_bOnlyWhen3d || !a_rHolder.m_b2d))
    {
        const oSAudio3dAttributes oAttributes = oFModAttributes(*a_pPosition);
        pInstance->Set3dAttributes(&oAttributes);
    }
    if (a_bStart)
        pInstance->Start();
    return true;
}

bool oCFModEvent::Start(oSFModEventInstance& a_rHolder) { return StartInternal(a_rHolder, -1, nullptr, false, true, false); }

bool oCFModEvent::StartAt(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition)
{
    return StartInternal(a_rHolder, -1, &a_rPosition, false, true, false);
}

bool oCFModEvent::Restart(oSFModEventInstance& a_rHolder) { return StartInternal(a_rHolder, -1, nullptr, true, true, false); }

bool oCFModEvent::RestartAt(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition)
{
    return StartInternal(a_rHolder, -1, &a_rPosition, true, true, false);
}

bool oCFModEvent::Prepare(oSFModEventInstance& a_rHolder) { return StartInternal(a_rHolder, -1, nullptr, false, false, false); }

bool oCFModEvent::StartWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3& a_rPosition)
{
    return StartInternal(a_rHolder, a_iMode < 0 ? 0 : a_iMode, &a_rPosition, true, true, true);
}

bool oCFModEvent::StartAtWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3& a_rPosition)
{
    return StartInternal(a_rHolder, a_iMode < 0 ? 0 : a_iMode, &a_rPosition, false, true, true);
}

bool oCFModEvent::PrepareWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode)
{
    return StartInternal(a_rHolder, a_iMode < 0 ? 0 : a_iMode, nullptr, false, false, true);
}

// --- settings and queries ---------------------------------------------------------

bool oCFModEvent::Is3D() const { return !oFModIs2d(m_pDescription); }

float oCFModEvent::GetDescriptionMinDistance() const
{
    float fMin = 0.0f, fMax = 0.0f;
    if (m_pDescription == nullptr || m_pDescription->GetMinMaxDistance(&fMin, &fMax) != oEAudioResult::Ok)
        return std::numeric_limits<float>::lowest();
    return fMin;
}

float oCFModEvent::GetDescriptionMaxDistance() const
{
    float fMin = 0.0f, fMax = 0.0f;
    if (m_pDescription == nullptr || m_pDescription->GetMinMaxDistance(&fMin, &fMax) != oEAudioResult::Ok)
        return std::numeric_limits<float>::lowest();
    return fMax;
}

float oCFModEvent::GetMinDistance() const
{
    if (m_bDistanceOverride)
        return m_v2DistanceRange.m_fX;
    return m_pDescription != nullptr && Is3D() ? GetDescriptionMinDistance() : 0.0f;
}

float oCFModEvent::GetMaxDistance() const
{
    if (m_bDistanceOverride)
        return m_v2DistanceRange.m_fY;
    return m_pDescription != nullptr && Is3D() ? GetDescriptionMaxDistance() : 0.0f;
}

void oCFModEvent::DrawRanges(const oCMatrix4& a_m4World, oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) const
{
    float fMin = 0.0f, fMax = 0.0f;
    if (m_pDescription == nullptr || !Is3D() || m_pDescription->GetMinMaxDistance(&fMin, &fMax) != oEAudioResult::Ok)
        return;
    a_rDrawer.DrawPlacedSphere(a_m4World, fMin, a_cColor);
    a_rDrawer.DrawPlacedSphere(a_m4World, fMax, a_cColor);
}

float oCFModEvent::GetLength() const
{
    int32_t iMilliseconds = 0;
    if (m_pDescription == nullptr || m_pDescription->GetLength(&iMilliseconds) != oEAudioResult::Ok)
        return 0.0f;
    return static_cast<float>(iMilliseconds) / 1000.0f;
}

void oCFModEvent::SetMinDistance(float a_fDistance)
{
    m_v2DistanceRange.m_fX = a_fDistance;
    m_bDistanceOverride = true;
}

void oCFModEvent::SetMaxDistance(float a_fDistance)
{
    m_v2DistanceRange.m_fY = a_fDistance;
    m_bDistanceOverride = true;
}

void oCFModEvent::SetDistanceOverride(bool a_bOn, float a_fMin, float a_fMax)
{
    m_bDistanceOverride = a_bOn;
    m_v2DistanceRange = oCVec2{a_fMin, a_fMax};
}

void oCFModEvent::SetRandomPitch(bool a_bOn, float a_fMin, float a_fMax)
{
    m_bRandomPitch = a_bOn;
    m_v2PitchRange = oCVec2{a_fMin, a_fMax};
}

bool oCFModEvent::IsValid() const
{
    if (m_rProject.IsEmpty())
        return true;
    oCTResourceRef<oCFModEventProject> rCopy;
    rCopy = static_cast<const oCResourceRef&>(m_rProject);
    rCopy.Resolve();
    const oCFModEventProject* pProject = rCopy.GetResource();
    return pProject != nullptr && !pProject->m_bDefaultContent && pProject->FindEventById(oFModGuid(m_oId)) != nullptr;
}

// --- path player ----------------------------------------------------------------------

oSFModEventPathPlayer::~oSFModEventPathPlayer()
{
    oFModReleaseInstance(m_pInstance);
    m_pInstance = nullptr;
}

void oSFModEventPathPlayer::Set(const oCResourceRef& a_rRef, const char* a_pPath)
{
    m_rProject = a_rRef;
    m_sPath = oCString(a_pPath != nullptr ? a_pPath : "");
}

bool oSFModEventPathPlayer::Play()
{
    if (m_rProject.GetResource() == nullptr)
        m_rProject.Resolve();
    oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject == nullptr || m_rProject.GetCategory().Equals(oSStringRef(">DEFARCHIVE")))
        return false;
    oCAudioEventDescription* pDescription = pProject->FindEvent(m_sPath.GetText());
    oCAudioEventInstance* pInstance = nullptr;
    if (pDescription == nullptr || pDescription->CreateInstance(&pInstance) != oEAudioResult::Ok || pInstance == nullptr)
        return false;
    pInstance->Start();
    m_pInstance = pInstance;
    pInstance->SetUserData(this);
    pInstance->SetCallback(&OnCallback, kuAudioEventCallbackAll);
    return true;
}

void oSFModEventPathPlayer::Stop(bool a_bImmediate)
{
    if (m_pInstance != nullptr)
        m_pInstance->Stop(a_bImmediate ? oEAudioStopMode::Immediate : oEAudioStopMode::AllowFadeOut);
}

void oSFModEventPathPlayer::StopAndRelease()
{
    if (m_rProject.GetResource() == nullptr)
        return;
    // The instance is released, not only forgotten.
    oFModReleaseInstance(m_pInstance);
    m_pInstance = nullptr;
    m_rProject.ReleaseResource();
}

oEAudioResult oSFModEventPathPlayer::OnCallback(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void*)
{
    if (a_pInstance == nullptr || (a_uType != kuAudioEventCallbackStopped && a_uType != kuAudioEventCallbackStartFailed))
        return oEAudioResult::Ok;
    void* pUserData = nullptr;
    a_pInstance->GetUserData(&pUserData);
    oSFModEventPathPlayer* pPlayer = static_cast<oSFModEventPathPlayer*>(pUserData);
    a_pInstance->SetCallback(nullptr, 0);
    if (pPlayer == nullptr || pPlayer->m_pInstance != a_pInstance)
        return oEAudioResult::Ok;
    // Forgotten and released: a stopped instance nobody holds any more would
    // stay in the layer for good.
    pPlayer->m_pInstance = nullptr;
    a_pInstance->SetUserData(nullptr);
    a_pInstance->Release();
    if (pPlayer->m_oCompletion.m_pfnFunction != nullptr)
        pPlayer->m_oCompletion.m_pfnFunction(pPlayer->m_oCompletion.m_pObject, 0);
    return oEAudioResult::Ok;
}
