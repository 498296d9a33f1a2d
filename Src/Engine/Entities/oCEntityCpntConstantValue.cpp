/*
 * Gives an entity one fixed value: the settings hold and store it, and the component made from
 * them publishes it on its value output at each activation. The component keeps no copy but reads
 * the settings through GetValue, so the settings must outlive it. The value's current type decides
 * both which output id answers and which pushed values pass.
 */
#include "Engine/Entities/oCEntityCpntConstantValue.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntConstantValueSettings, oCEntityCpntConstantValueSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntConstantValue, oCEntityCpntConstantValue::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntConstantValueSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Constant Value"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntConstantValueSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oValue, nullptr);
}

oIMetaClass* oCEntityCpntConstantValueSettings::GetCpntMetaClass() const
{
    return oCEntityCpntConstantValue::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntConstantValueSettings::CreateCpnt() const { return new oCEntityCpntConstantValue(this); }

void oCEntityCpntConstantValueSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oValue.ResolveRefs();
}

void oCEntityCpntConstantValueSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: the references go while the base still has its owner.
    m_oValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

const oCEntityValueUnion& oCEntityCpntConstantValue::GetValue() const
{
    return static_cast<const oCEntityCpntConstantValueSettings*>(m_pSettings)->m_oValue;
}

oCEntityCpntOutput* oCEntityCpntConstantValue::GetOutput(std::uint32_t a_uId)
{
    // The id follows the type held now: a Ptr value answers to oEntityValueOutputId plus 8, and
    // other ids go to the base class.
    if (m_pSettings != nullptr && a_uId == oEntityValueOutputIdOf(GetValue().GetTag()))
        return &m_oValueOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

bool oCEntityCpntConstantValue::PushValue(const oCEntityValueUnion& a_rValue)
{
    // A push of another type is dropped yet returns true, because the result tells whether this
    // component still exists, not whether anything was sent.
    if (m_pSettings != nullptr && a_rValue.GetTag() == GetValue().GetTag())
        return m_oValueOutput.Publish(a_rValue);
    return true;
}

void oCEntityCpntConstantValue::_OnActivate()
{
    if (m_pSettings != nullptr)
        (void)m_oValueOutput.Publish(GetValue()); // nothing follows
}
