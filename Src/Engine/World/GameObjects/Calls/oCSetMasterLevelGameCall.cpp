/*
 * Requests a new master level from the scene in the firing's context, using either a stored level
 * reference or the level of the object that sent the signal. An empty reference is a valid setting
 * that selects the sender's level, and both Invoke and the label branch on it.
 */
#include "Engine/World/GameObjects/Calls/oCSetMasterLevelGameCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

// The reflected type of level references (the member below is the first).
oMETA_RESOURCE_REF_DEFINE(oCGameStream)

oMETA_CLASS_DEFINE_CONCRETE(oCSetMasterLevelGameCall, oCSetMasterLevelGameCall::ClassId, oIGameCall,
                            oEMetaRoute::Virtual)

void oCSetMasterLevelGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSetMasterLevelGameCall;
    a_pClass->SetLabel(oSStringRef("Set master level"));
    oCreateMetaAttribute<oCTResourceRef<oCGameStream>, C>(1491, "m_oLevelRef", oMETA_OFFSETOF(C, m_oLevelRef));
}

bool oCSetMasterLevelGameCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && m_oLevelRef.Serialize(a_rSerializer);
}

void oCSetMasterLevelGameCall::Invoke()
{
    const oSGameCallContext* pContext = GetContext();
    oCGameScene* pScene = pContext ? pContext->m_pScene : nullptr;
    if (!pScene)
        return;
    // A set reference wins and the sender is not consulted. The sender's level is tested before
    // use because an object need not be in a loaded level.
    if (!m_oLevelRef.IsEmpty())
        pScene->SetMasterLevel(m_oLevelRef);
    else if (pContext->m_pSender && pContext->m_pSender->GetLevel())
        pScene->SetMasterLevelOf(pContext->m_pSender->GetLevel());
}

void oCSetMasterLevelGameCall::AppendLabel(oCString& a_rsOut) const
{
    if (m_oLevelRef.IsEmpty())
        a_rsOut.AppendCStr("This level");
    else
        m_oLevelRef.AppendDisplayText(a_rsOut);
}

void oCSetMasterLevelGameCall::SetLevelRef(const oCResourceRef& a_rRef)
{
    m_oLevelRef = a_rRef;
    // The assignment also takes the class of the source, which may be a plain oCResourceRef of
    // another type. Setting the class again keeps this member a level reference.
    m_oLevelRef.SetMetaClass(oCGameStream::GetStaticMetaClass());
}
