/*
 * Stores one format argument as its type, its value picker and its float display mode, in that
 * order and without names.
 */
#include "Engine/Entities/oCStringFormatEntryPicker.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCStringFormatEntryPicker, oCStringFormatEntryPicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCStringFormatEntryPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("String entry"));
    a_pClass->SetVersion(1, 0);
}

bool oCStringFormatEntryPicker::Serialize(oISerializer& a_rSerializer)
{
    // The mode travels through a local u32, so a failed read leaves the old mode standing even
    // when the type and value have already changed.
    std::uint32_t uDisplay = std::uint32_t(m_eFloatDisplay);
    if (!a_rSerializer.SerializeUInt32(&m_eType, nullptr) || !a_rSerializer.SerializeObject(&m_oValue, nullptr) ||
        !a_rSerializer.SerializeUInt32(&uDisplay, nullptr))
        return false;
    // Any stored mode is kept; one outside the five shows as the plain one.
    m_eFloatDisplay = oSFloatDisplay(std::int32_t(uDisplay));
    return true;
}
