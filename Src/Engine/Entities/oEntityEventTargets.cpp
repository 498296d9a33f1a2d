/*
 * Implements the destinations a named event can be sent to, each as a pair of stored settings and
 * a run-time target. The settings serialize their value picker and any extra member, then take an
 * owner and resolve their references. A target is bound to the sending entity and those settings,
 * and Send works out the receiver from them on each call. Except for the scene kind, which goes
 * through the scene's entity context, delivery ends in the shared DeliverTo helper.
 */
#include "Engine/Entities/oEntityEventTargets.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityEventTargetSettings, oIEntityEventTargetSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityEventTarget, oIEntityEventTarget::ClassId, oCNullClass, oEMetaRoute::Virtual)

// The two classes of a kind, without the settings' registration.
#define oENTITY_EVENT_TARGET_DEFINE_CLASSES(Settings, Target, Label)                                           \
    oMETA_CLASS_DEFINE_CONCRETE(Settings, Settings::ClassId, oIEntityEventTargetSettings, oEMetaRoute::Virtual) \
    oMETA_CLASS_DEFINE_CONCRETE(Target, Target::ClassId, oIEntityEventTarget, oEMetaRoute::Virtual)            \
    void Target::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef(Label)); }          \
    oIMetaClass* Settings::GetTargetMetaClass() const { return Target::GetStaticMetaClass(); }

#define oENTITY_EVENT_TARGET_DEFINE(Settings, Target, Label)                                                   \
    oENTITY_EVENT_TARGET_DEFINE_CLASSES(Settings, Target, Label)                                               \
    void Settings::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef(Label)); }

oENTITY_EVENT_TARGET_DEFINE(oCEntityEventTargetSceneSettings, oCEntityEventTargetScene, "Scene Event")
oENTITY_EVENT_TARGET_DEFINE(oCEntityEventTargetEntitySettings, oCEntityEventTargetEntity, "Entity Event")
oENTITY_EVENT_TARGET_DEFINE(oCEntityEventTargetOwnerSettings, oCEntityEventTargetOwner, "Entity Owner Event")
oENTITY_EVENT_TARGET_DEFINE_CLASSES(oCEntityEventTargetRetrievedEntitySettings, oCEntityEventTargetRetrievedEntity,
                                    "Retrieved Entity Event")

#undef oENTITY_EVENT_TARGET_DEFINE
#undef oENTITY_EVENT_TARGET_DEFINE_CLASSES

void oCEntityEventTargetRetrievedEntitySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityEventTargetRetrievedEntitySettings;
    a_pClass->SetLabel(oSStringRef("Retrieved Entity Event"));
    // The attribute ties the member id to the selector's offset inside the class, so the id and
    // the offset must keep naming the same member.
    oCreateMetaAttribute<oCEntityRetrieverSelector, C>(TargetMemberId, "m_oEntityRetriever",
                                                       oMETA_OFFSETOF(C, m_oEntityRetriever));
}

// --- Settings ------------------------------------------------------------------

void oIEntityEventTargetSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Event Target Settings"));
}

// The true default is set before any loading, so settings that are never deserialized still carry
// a Bool value.
oIEntityEventTargetSettings::oIEntityEventTargetSettings() { m_oValue.m_oDefaultValue.SetBool(true); }

// The copy keeps the source's owner pointer. When the copy belongs to another component's
// settings, SetOwner has to be called on it.
oIEntityEventTargetSettings::oIEntityEventTargetSettings(const oIEntityEventTargetSettings& a_rOther)
    : oISerializable(), m_pOwner(a_rOther.m_pOwner), m_oValue(a_rOther.m_oValue)
{
}

bool oIEntityEventTargetSettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oValue, nullptr);
}

void oIEntityEventTargetSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    // The owner is held twice, here and in the value picker. Changing one without the other would
    // leave the picker working for the previous owner.
    m_pOwner = a_pOwner;
    m_oValue.m_pOwner = a_pOwner;
}

bool oCEntityEventTargetRetrievedEntitySettings::Serialize(oISerializer& a_rSerializer)
{
    // The base part comes first because that is the stored order, and a failure there stops before
    // the selector is touched.
    return oIEntityEventTargetSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oEntityRetriever, nullptr);
}

void oCEntityEventTargetRetrievedEntitySettings::ResolveRefs()
{
    // The order matters: the base resolves the value picker, then the selector gets its relay
    // target before Resolve runs. With no owner the relay target is cleared to null and Resolve
    // still runs.
    oIEntityEventTargetSettings::ResolveRefs();
    m_oEntityRetriever.SetRelayTarget(m_pOwner != nullptr ? static_cast<oIGoPtrOwner*>(m_pOwner) : nullptr);
    m_oEntityRetriever.Resolve(0);
}

void oCEntityEventTargetRetrievedEntitySettings::ReleaseRefs()
{
    // Undoes ResolveRefs in reverse order, the selector first and the base's value picker last.
    m_oEntityRetriever.Unresolve();
    oIEntityEventTargetSettings::ReleaseRefs();
}

// --- Targets -------------------------------------------------------------------

void oIEntityEventTarget::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Event Target")); }

void oIEntityEventTarget::Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings)
{
    // The target stores both pointers without owning them, so the entity and the settings must
    // stay alive until Unbind. With null settings the listener is left unbound.
    m_pEntity = a_pEntity;
    m_pSettings = a_pSettings;
    if (a_pSettings != nullptr)
        m_oListener.Bind(a_pEntity, a_pSettings->m_oValue);
}

void oIEntityEventTarget::Unbind()
{
    // The listener lets go first, while the entity and settings it was bound with are still
    // recorded here. Afterwards Send finds a null entity or null settings and returns false.
    m_oListener.Unbind();
    m_pEntity = nullptr;
    m_pSettings = nullptr;
}

namespace
{
bool DeliverTo(oCEntity* a_pEntity, const oCGameNamedEvent& a_rEvent)
{
    // A missing receiver is an ordinary result, reported as false, so callers can pass on whatever
    // their look-up returned.
    if (a_pEntity == nullptr)
        return false;
    // Just the name travels on; the caller's event object is neither handed over nor changed.
    a_pEntity->SendNamedEvent(a_rEvent.GetName());
    return true;
}
} // namespace

bool oCEntityEventTargetScene::Send(const oCGameNamedEvent& a_rEvent)
{
    // Each link can be absent: the entity before Bind, its scene, or the scene's entity context. A
    // gap at any of them ends in false with nothing sent.
    oIGameScene* pScene = m_pEntity != nullptr ? m_pEntity->GetScene() : nullptr;
    auto* pContext = pScene != nullptr ? static_cast<oCEntitySceneContext*>(pScene->m_pEntityContext) : nullptr;
    if (pContext == nullptr)
        return false;
    pContext->SendNamedEvent(a_rEvent.GetName());
    return true;
}

bool oCEntityEventTargetEntity::Send(const oCGameNamedEvent& a_rEvent) { return DeliverTo(m_pEntity, a_rEvent); }

bool oCEntityEventTargetOwner::Send(const oCGameNamedEvent& a_rEvent)
{
    // The parent is looked up at the moment of sending, so a change of parent after Bind is
    // followed.
    return DeliverTo(m_pEntity != nullptr ? m_pEntity->GetParentEntity() : nullptr, a_rEvent);
}

bool oCEntityEventTargetRetrievedEntity::Send(const oCGameNamedEvent& a_rEvent)
{
    // The cast is unchecked: Bind must have been given settings of the matching kind, the pairing
    // that GetTargetMetaClass expresses.
    const auto* pSettings = static_cast<const oCEntityEventTargetRetrievedEntitySettings*>(m_pSettings);
    // Retrieval happens on every Send, so two sends from one target can reach different entities.
    return DeliverTo(pSettings != nullptr ? pSettings->m_oEntityRetriever.Retrieve() : nullptr, a_rEvent);
}
