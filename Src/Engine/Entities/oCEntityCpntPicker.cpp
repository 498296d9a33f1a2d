#include "Engine/Entities/oCEntityCpntPicker.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntity.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPicker, oCEntityCpntPicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

    void oCEntityCpntPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Cpnt Picker"));
    a_pClass->SetVersion(1, VersionMinor);
}

const oCHashId& oCEntityCpntPicker::GetManualNameId()
{
    static const oCHashId s_oId("(Manual Name)");
    return s_oId;
}

const oCHashId& oCEntityCpntPicker::GetFirstFoundId()
{
    static const oCHashId s_oId("(First found)");
    return s_oId;
}

bool oCEntityCpntPicker::Serialize(oISerializer& a_rSerializer)
{
    return m_sSelection.Serialize(a_rSerializer) && m_sManualName.Serialize(a_rSerializer);
}

const oCHashId& oCEntityCpntPicker::GetEffectiveName() const
{
    if (m_sSelection.GetHash() == GetManualNameId().GetHash() && m_sManualName.GetHash() != 0)
        return m_sManualName;
    return m_sSelection;
}

oIEntityCpnt* oCEntityCpntPicker::Resolve(const oCEntity* a_pEntity, oIMetaClass* a_pCpntClass) const
{
    const std::uint32_t uName = GetEffectiveName().GetHash();
    if (a_pEntity == nullptr || (!m_bMandatory && uName == 0))
        return nullptr;
    return a_pEntity->FindCpnt(a_pCpntClass, uName, false);
}

void oCEntityCpntPicker::CopyFrom(const oCEntityCpntPicker& a_rOther)
{
    if (&a_rOther == this)
        return;
    m_sSelection.SetHashAndName(a_rOther.m_sSelection.GetHash(), a_rOther.m_sSelection.GetNameString());
    m_sManualName.SetHashAndName(a_rOther.m_sManualName.GetHash(), a_rOther.m_sManualName.GetNameString());
}
