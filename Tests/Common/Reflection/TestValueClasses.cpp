/*
 * Defines two plain value classes on the static route and registers members for only one of them.
 */
#include "TestClasses.h"

#include "TestMetaMembers.h"

oMETA_CLASS_DEFINE_CONCRETE(oSTestValue, oTestClassIds::Value, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oSTestPair, oTestClassIds::Pair, oCNullClass, oEMetaRoute::Static)

std::uintptr_t g_uValueMetaClassBeforeHooks = reinterpret_cast<std::uintptr_t>(oSTestValue::GetStaticMetaClass());

void oSTestValue::RegisterMembers(oCMetaClass* a_pClass)
{
    oCTestAttribute* pX = oMetaNew<oCTestAttribute>(oTMetaClassOf<float>::Get(), 0);
    pX->SetId(0xE41D3F0);
    a_pClass->AddAttribute(pX, "m_fX");
    // Offset 4 is m_iY, right after the four-byte m_fX. The registered name differs from the
    // field's, so lookups need "m_value".
    oCTestAttribute* pValue = oMetaNew<oCTestAttribute>(oTMetaClassOf<std::int32_t>::Get(), 4);
    pValue->SetId(0xE41D3F1);
    a_pClass->AddAttribute(pValue, "m_value");
}
