/*
 * Waits for an event with a given name, on the entity or on its scene context, then requests the
 * activation of one component and the deactivation of another. Link resolution finds both
 * components and the scene's deferred-call queue; activation registers the listener. A matching
 * event goes through the relay when there is a queue and is handled on the spot otherwise.
 * Deactivation ends the registration but keeps the queue, which is let go when the links are
 * dropped or the component is destroyed.
 */
#include "Engine/Entities/oCEntityCpntNamedEventListener.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNamedEventListenerSettings, oCEntityCpntNamedEventListenerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNamedEventListener, oCEntityCpntNamedEventListener::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

const char* oGetEntityNamedEventScopeLabel(std::uint32_t a_uScope)
{
    // An unknown scope gives an empty label, so the display name then reads like "Base (:Event)"
    // rather than failing.
    switch (a_uScope)
    {
    case oEEntityNamedEventScope_Entity:
        return "Entity";
    case oEEntityNamedEventScope_EntitySceneContext:
        return "Entity Scene Context";
    default:
        return "";
    }
}

void oCEntityCpntNamedEventListenerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Named Event Listener"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntNamedEventListenerSettings::oCEntityCpntNamedEventListenerSettings()
    : m_oActivateOnEvent(this), m_oDeactivateOnEvent(this)
{
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
}

bool oCEntityCpntNamedEventListenerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order of the chain is the stored order, and the first failure stops it. A 1.0 file holds
    // only the name after the base part, 1.1 adds the scope and the first picker, 1.2 the second
    // picker. Members an older file lacks keep the values they had before the read.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sEventName, nullptr) &&
           (uVersion < 1 || (a_rSerializer.SerializeUInt32(&m_eScope, nullptr) &&
                             a_rSerializer.SerializeObject(&m_oActivateOnEvent, nullptr))) &&
           (uVersion < 2 || a_rSerializer.SerializeObject(&m_oDeactivateOnEvent, nullptr));
}

void oCEntityCpntNamedEventListenerSettings::GetDisplayName(oCString& a_rOut) const
{
    oCString sBase;
    oIEntityCpntSettings::GetDisplayName(sBase);
    a_rOut = oCString();
    oFormat(a_rOut, "{} ({}:{})", sBase.GetText(), oGetEntityNamedEventScopeLabel(m_eScope), m_sEventName.GetText());
}

oIMetaClass* oCEntityCpntNamedEventListenerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntNamedEventListener::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntNamedEventListenerSettings::CreateCpnt() const
{
    return new oCEntityCpntNamedEventListener(this);
}

void oCEntityCpntNamedEventListenerSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                                 oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    // The note is added in mode 0 only, and only for an empty name; the base class has added its
    // own notes by then in either case.
    if (a_uMode != 0 || m_sEventName.Length() != 0)
        return;
    oCString sText;
    oFormat(sText, "{} : EventName is empty", GetName().GetText());
    a_rReport.AddEntry(1, sText, 0, a_pObject);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntNamedEventListener::~oCEntityCpntNamedEventListener()
{
    Unregister();
    ForgetQueue();
}

void oCEntityCpntNamedEventListener::ForgetQueue()
{
    // The callback is cleared first, so the relay no longer points at this component when the
    // queue is told to forget it.
    m_oRelay.SetCallback(nullptr, nullptr);
    m_oQueue.Forget(&m_oRelay);
}

void oCEntityCpntNamedEventListener::Unregister()
{
    if (m_pListenedEntity != nullptr)
        m_pListenedEntity->RemoveNamedEventReceiver(this, &OnNamedEventThunk);
    // The scene context can be destroyed before this component, so its pointer is used only while
    // the life handle taken at registration says it is alive. Everything is reset after, which
    // makes repeated calls harmless.
    if (m_pListenedContext != nullptr && m_oListenedContextLife && m_oListenedContextLife->IsAlive())
        m_pListenedContext->RemoveNamedEventListener(this, &OnNamedEventThunk);
    m_pListenedEntity = nullptr;
    m_pListenedContext = nullptr;
    m_oListenedContextLife.reset();
}

void oCEntityCpntNamedEventListener::_ResolveLinks()
{
    const oCEntityCpntNamedEventListenerSettings& rSettings = Settings();
    m_pActivateOnEvent = rSettings.m_oActivateOnEvent.Resolve(m_pEntity);
    m_pDeactivateOnEvent = rSettings.m_oDeactivateOnEvent.Resolve(m_pEntity);
    // Without an entity or scene context no queue is held, and OnNamedEvent then takes its direct
    // path.
    m_oQueue.Hold(m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr
                      ? &m_pEntity->m_pSceneContext->GetDeferredCalls()
                      : nullptr);
}

void oCEntityCpntNamedEventListener::_UnresolveLinks()
{
    m_pActivateOnEvent = m_pDeactivateOnEvent = nullptr;
    ForgetQueue();
}

void oCEntityCpntNamedEventListener::_OnActivate()
{
    // Set before registering, so that an event arriving right after registration finds the relay
    // ready.
    m_oRelay.SetCallback(this, &OnRelayThunk);
    if (m_pEntity == nullptr)
        return;
    // Drops an earlier registration first, so a repeated activation cannot leave this component
    // registered twice or on a former context. A scope that matches neither branch below leaves it
    // listening to nothing.
    Unregister();
    if (Settings().m_eScope == oEEntityNamedEventScope_Entity)
    {
        m_pListenedEntity = m_pEntity;
        m_pEntity->AddNamedEventReceiver(this, &OnNamedEventThunk);
    }
    else if (Settings().m_eScope == oEEntityNamedEventScope_EntitySceneContext && m_pEntity->m_pSceneContext != nullptr)
    {
        m_pListenedContext = m_pEntity->m_pSceneContext;
        m_oListenedContextLife.emplace(m_pListenedContext->GetLife());
        m_pListenedContext->AddNamedEventListener(this, &OnNamedEventThunk);
    }
}

void oCEntityCpntNamedEventListener::_OnDeactivate()
{
    Unregister();
    m_oRelay.SetCallback(nullptr, nullptr);
}

void oCEntityCpntNamedEventListener::OnNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    const oCString& rsName = a_rEvent.GetName();
    const oCString& rsAwaited = Settings().m_sEventName;
    // The comparison is exact and case-sensitive. Lengths are tested first, so "Door" does not
    // match "DoorOpen" and memcmp stays within both texts.
    if (rsName.Length() != rsAwaited.Length() || std::memcmp(rsName.GetText(), rsAwaited.GetText(), rsName.Length()) != 0)
        return;
    // With a queue, the requests are made when the relay's message is delivered instead of inside
    // the event's dispatch.
    if (oCMessageRelay::oCMessageList* pQueue = m_oQueue.Get())
        m_oRelay.Send(*pQueue);
    else
        OnRelayMessage();
}

void oCEntityCpntNamedEventListener::OnRelayMessage()
{
    // The activated component may destroy this one (its entity despawned).
    const oCLifeGuard oAlive(GetLife());
    // Activation is requested before deactivation, so if both pickers name the same component, the
    // deactivation request comes last.
    oRequestEntityCpntActivate(m_pActivateOnEvent);
    if (oAlive.IsAlive())
        oRequestEntityCpntDeactivate(m_pDeactivateOnEvent);
}

void oCEntityCpntNamedEventListener::OnNamedEventThunk(void* a_pListener, const oCGameNamedEvent& a_rEvent)
{
    static_cast<oCEntityCpntNamedEventListener*>(a_pListener)->OnNamedEvent(a_rEvent);
}

intptr_t oCEntityCpntNamedEventListener::OnRelayThunk(void* a_pListener, void*)
{
    static_cast<oCEntityCpntNamedEventListener*>(a_pListener)->OnRelayMessage();
    return 0;
}
