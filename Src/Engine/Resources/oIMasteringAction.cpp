/*
 * Describes the abstract action class to the reflection system and serializes its SKU filter, the
 * one member that both paths handle.
 */
#include "Engine/Resources/oIMasteringAction.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIMasteringAction, oIMasteringAction::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIMasteringAction::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Action Performed During Mastering"));
    oCreateMetaAttribute<oCSkuFiltering, oIMasteringAction>(321783110, "m_oSkuFiltering",
                                                            oMETA_OFFSETOF(oIMasteringAction, m_oSkuFiltering));
}

bool oIMasteringAction::Serialize(oISerializer& a_rSerializer)
{
    // Loading leaves m_oConfig and m_sText as they were; the filter's result is returned
    // unchanged.
    return a_rSerializer.SerializeObject(&m_oSkuFiltering, "m_oSkuFiltering");
}
