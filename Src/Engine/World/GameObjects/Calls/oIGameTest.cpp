/*
 * Stores a test's negate flag and passes its scope queries through the context probe to that
 * probe's owner. Without a probe, or with a probe that has no owner, the look-ups give an empty
 * array or null and no contexts are listed.
 */
#include "Engine/World/GameObjects/Calls/oIGameTest.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameTest, oIGameTest::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, oIGameTest>(8208, "m_bNegate", oMETA_OFFSETOF(oIGameTest, m_bNegate));
}

bool oIGameTest::Serialize(oISerializer& a_rSerializer)
{
    // Minor version 0 has no flag stored, so reading succeeds here without consuming anything and
    // m_bNegate keeps its value. Writing does not take this exit and stores the flag.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeBool(&m_bNegate, nullptr);
}

const oCTVector<oCGameObject*>& oIGameTest::GetScopeRoot(const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pOwner = m_pContext ? m_pContext->GetOwner() : nullptr;
    return pOwner ? pOwner->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oIGameTest::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pOwner = m_pContext ? m_pContext->GetOwner() : nullptr;
    return pOwner ? pOwner->FindGo(a_rName, a_rScope) : nullptr;
}

void oIGameTest::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (oIGoPtrOwner* pOwner = m_pContext ? m_pContext->GetOwner() : nullptr)
        pOwner->ListContexts(a_rLister);
}
