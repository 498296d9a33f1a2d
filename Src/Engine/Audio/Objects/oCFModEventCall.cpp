/*
 * Plays an event when the call is fired, along one of two paths. Registration loads the event and
 * links the position pointer, and a later pass resolves it. Invoke then either replaces the voice
 * in one of the two member holders or adds a new heap holder to m_vpOverlapping. The list owns its
 * holders, which are deleted when their voice ends, on unregistration or in the destructor.
 */
#include "Engine/Audio/Objects/oCFModEventCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventCall, oCFModEventCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCFModEventCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventCall;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCFModDataDrivenEvent, C>(pRow, "m_oEvent", oMETA_OFFSETOF(C, m_oEvent));
    oAddGoTableAttribute<bool, C>(pRow, "m_bStopPreviousInstance", oMETA_OFFSETOF(C, m_bStopPreviousInstance));
    oAddGoTableAttribute<bool, C>(pRow, "m_b3d", oMETA_OFFSETOF(C, m_b3d));
    const oSGoMemberRow* pPointer = oGetGoMemberRowOf(pRow, "m_pPlayPosGoPtr");
    auto* pAttribute = AddGoPtrAttribute<oCGameObject, C>(pPointer ? pPointer->m_uId : 0u, oSStringRef("m_pPlayPosGoPtr"),
                                                          oMETA_OFFSETOF(C, m_pPlayPosGoPtr));
    if (pPointer)
        oApplyGoMemberSettings(pAttribute, *pPointer);
}

oCFModEventCall::oCFModEventCall() : m_pPlayPosGoPtr(this) { m_o2dHolder.m_b2d = true; }

oCFModEventCall::oCFModEventCall(const oCFModEventCall& a_rOther)
    : oIGameCall(a_rOther), m_oEvent(a_rOther.m_oEvent), m_bStopPreviousInstance(a_rOther.m_bStopPreviousInstance),
      m_b3d(a_rOther.m_b3d), m_pPlayPosGoPtr(this)
{
    m_o2dHolder.m_b2d = true;
    m_pPlayPosGoPtr.SetPath(a_rOther.m_pPlayPosGoPtr.GetPath());
}

oCFModEventCall::~oCFModEventCall()
{
    for (oSFModEventInstance* pHolder : m_vpOverlapping)
    {
        // An end reported during the delete would reach OnVoiceEnded, which would change the list
        // under this loop and delete the holder a second time.
        pHolder->m_oCompletion = {};
        delete pHolder;
    }
}

bool oCFModEventCall::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the newest layout. Data of minor 0 ends after the event and minor 1 after
    // m_b3d, so the members beyond that point keep the values they had.
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? 2u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEvent, nullptr) &&
           (uMinor < 1 || (m_pPlayPosGoPtr.Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_b3d, nullptr))) &&
           (uMinor < 2 || a_rSerializer.SerializeBool(&m_bStopPreviousInstance, nullptr));
}

oCVec3 oCFModEventCall::PlayPosition() const
{
    if (const oCGameObject* pTarget = m_pPlayPosGoPtr.GetTarget())
        return pTarget->GetWorldPosition();
    const oSGameCallContext* pContext = GetContext();
    return pContext ? pContext->m_vPosition : oCVec3();
}

void oCFModEventCall::Invoke()
{
    if (m_oEvent.GetDescription() == nullptr)
        return;
    if (m_bStopPreviousInstance)
        PlayReplacing();
    else
        PlayOverlapping();
}

void oCFModEventCall::PlayOverlapping()
{
    // A voice that cannot be made leaves no entry behind: a signal firing
    // every frame would otherwise grow the list without end.
    oCAudioEventInstance* pInstance = m_oEvent.CreateInstance();
    if (pInstance == nullptr)
        return;
    oSFModEventInstance* pHolder = new oSFModEventInstance();
    pHolder->AttachWithMode(pInstance, m_b3d ? 2 : 1);
    if (pHolder->m_pInstance != pInstance)
    {
        delete pHolder;
        return;
    }
    // Listed before the delegate is set and the voice started: an end reported as early as Start
    // then finds its holder in the list. That end deletes the holder, so nothing may use pHolder
    // after Start.
    m_vpOverlapping.Add(pHolder);
    m_oEvent.OnInstanceCreated(*pHolder);
    pHolder->m_oCompletion = {this, &OnVoiceEnded};
    if (!pHolder->m_b2d)
        pHolder->SetPosition(PlayPosition());
    pHolder->Start();
}

void oCFModEventCall::PlayReplacing()
{
    if (m_b3d && m_oEvent.Is3D())
    {
        // Attach stops the faded one at once when the new voice is bound.
        m_o3dHolder.Stop(false);
        // The old voice has already been told to stop, so a failed Prepare leaves no new one in
        // its place.
        if (!m_oEvent.Prepare(m_o3dHolder))
            return;
        m_o3dHolder.SetPosition(PlayPosition());
        m_o3dHolder.Start();
        return;
    }
    m_o2dHolder.Stop(false);
    if (m_oEvent.Prepare(m_o2dHolder))
        m_o2dHolder.Start();
}

void oCFModEventCall::OnSignalRegister()
{
    m_oEvent.Load();
    m_pPlayPosGoPtr.Link(oEGoPtrLinkReason::Link);
}

void oCFModEventCall::OnSignalUnregister()
{
    while (m_vpOverlapping.Count() != 0)
    {
        oSFModEventInstance* pHolder = m_vpOverlapping[m_vpOverlapping.Count() - 1];
        // Off the list and without a delegate before the stop, so an end reported by Stop cannot
        // delete the holder ahead of the delete below.
        m_vpOverlapping.RemoveAt(m_vpOverlapping.Count() - 1);
        pHolder->m_oCompletion = {};
        pHolder->Stop(true);
        delete pHolder;
    }
    m_o2dHolder.Stop(true);
    m_o3dHolder.Stop(true);
    m_oEvent.Unload();
    m_pPlayPosGoPtr.Unlink();
}

void oCFModEventCall::OnSignalPostRegister() { m_pPlayPosGoPtr.Resolve(); }

void oCFModEventCall::OnVoiceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t)
{
    auto* pThis = static_cast<oCFModEventCall*>(a_pObject);
    // Only a holder still in the list is deleted; one already taken out belongs to whoever took
    // it.
    if (pThis->m_vpOverlapping.Remove(a_pHolder))
        delete a_pHolder;
}
