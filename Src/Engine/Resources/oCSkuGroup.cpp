/*
 * Registers a product and platform pair for reflection, stores it through one path for both
 * reading and writing, and builds its display name.
 */
#include "Engine/Resources/oCSkuGroup.h"

#include "Kernel/Text/oLanguage.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSkuGroup, oCSkuGroup::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCSkuGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("SKU Group"));
    oCreateMetaAttribute<oCString, oCSkuGroup>(319558731, "m_sProduct", oMETA_OFFSETOF(oCSkuGroup, m_sProduct));
    oCreateMetaAttribute<oSPlatform::EType, oCSkuGroup>(319558784, "m_ePlatform",
                                                        oMETA_OFFSETOF(oCSkuGroup, m_ePlatform));
}

bool oCSkuGroup::Serialize(oISerializer& a_rSerializer)
{
    // The && stops at the first failure: a product that cannot be read leaves the platform
    // untouched, while an out-of-range platform fails after m_sProduct has already been read.
    return a_rSerializer.SerializeString(&m_sProduct, "m_sProduct")
        && oSerializeEnumValue(a_rSerializer, m_ePlatform, oSPlatform::Count, "m_ePlatform");
}

void oCSkuGroup::GetDisplayText(oCString& a_rsOut) const
{
    a_rsOut = m_sProduct;
    a_rsOut.AppendChar('_');
    a_rsOut.Append(oGetPlatformName(m_ePlatform));
}
