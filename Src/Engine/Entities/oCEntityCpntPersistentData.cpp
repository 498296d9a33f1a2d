/*
 * Keeps a component's name and activated flag, and lets scripts change that flag. The script
 * setters write the flag first and then call Tell, which hands the new value to the bound
 * component if there is one. Copying and comparing concern the record alone and leave owner and
 * binding out.
 */
#include "Engine/Entities/oCEntityCpntPersistentData.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPersistentData, oCEntityCpntPersistentData::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

    void oCEntityCpntPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntPersistentData;
    a_pClass->SetLabel(oSStringRef("Entity cpnt persistent data"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaMethod<C, void>(ScActivateId, "Sc_Activate", &C::Sc_Activate);
    oCreateMetaMethod<C, void>(ScDeactivateId, "Sc_Deactivate", &C::Sc_Deactivate);
    oCreateMetaMethod<C, void>(ScToggleActivationId, "Sc_ToggleActivation", &C::Sc_ToggleActivation);
    oCreateMetaMethod<const C, bool>(ScIsActivatedId, "Sc_IsActivated", &C::Sc_IsActivated);
}

bool oCEntityCpntPersistentData::Serialize(oISerializer& a_rSerializer)
{
    return m_oName.Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bActivated, nullptr);
}

void oCEntityCpntPersistentData::GetDisplayName(oCString& a_rOut) const
{
    if (GetNameId() != 0)
        a_rOut = m_oName.GetNameString();
    else
    {
        a_rOut.Reset();
        a_rOut.Append(GetMetaClass()->GetLabel().IsEmpty() ? GetMetaClass()->GetName()
                                                           : GetMetaClass()->GetLabel());
    }
}

void oCEntityCpntPersistentData::SetOwner(oIGoPtrOwner* a_pOwner)
{
    m_pOwner = a_pOwner;
    // The relay must follow each change of owner, null included, or it would go on passing
    // requests to the former holder.
    SetRelayTarget(a_pOwner);
}

void oCEntityCpntPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    if (&a_rOther == this)
        return;
    m_oName.SetHashAndName(a_rOther.m_oName.GetHash(), a_rOther.m_oName.GetNameString());
    m_bActivated = a_rOther.m_bActivated;
}

bool oCEntityCpntPersistentData::IsSameRecord(const oCEntityCpntPersistentData& a_rOther) const
{
    // The class counts as well as the name, so records of different kinds under one name stay
    // distinct. Two unnamed records of one class compare as the same, both ids being 0.
    return GetNameId() == a_rOther.GetNameId() && GetClassId() == a_rOther.GetClassId();
}

void oCEntityCpntPersistentData::Sc_Activate()
{
    // Tell runs even if the flag was already set, so a bound component must accept a repeated
    // request.
    m_bActivated = true;
    Tell();
}

void oCEntityCpntPersistentData::Sc_Deactivate()
{
    m_bActivated = false;
    Tell();
}

void oCEntityCpntPersistentData::Sc_ToggleActivation()
{
    m_bActivated = !m_bActivated;
    Tell();
}
