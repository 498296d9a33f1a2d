/*
 * Loads, saves and copies the choice of a component's output together with the default value used
 * in its place.
 */
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValuePicker, oCEntityCpntValuePicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntityCpntValuePicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Value Picker"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntValuePicker::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!m_sCpntName.Serialize(a_rSerializer) || !a_rSerializer.SerializeInt32(&m_iOutputId, nullptr))
        return false;
    // Version 0 data ends after the output id, so reading it succeeds here and leaves the default
    // as it was. Writing uses version 1 and therefore stores the default.
    return uVersion < 1 || a_rSerializer.SerializeObject(&m_oDefaultValue, nullptr);
}

void oCEntityCpntValuePicker::CopyFrom(const oCEntityCpntValuePicker& a_rOther)
{
    // Copying a picker onto itself has nothing to do and would pass members their own contents.
    if (&a_rOther == this)
        return;
    m_sCpntName.SetHashAndName(a_rOther.m_sCpntName.GetHash(), a_rOther.m_sCpntName.GetNameString());
    m_iOutputId = a_rOther.m_iOutputId;
    m_oDefaultValue.CopyFrom(a_rOther.m_oDefaultValue);
}
