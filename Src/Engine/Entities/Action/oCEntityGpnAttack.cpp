/*
 * Stores the three component pickers of one target source and turns them into direct pointers for
 * an entity. The settings set the pickers' kinds at construction and again whenever an owner is
 * given; Resolve then looks each one up, and any link may come out null.
 */
#include "Engine/Entities/Action/oCEntityGpnAttack.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnAttackSettings, oCEntityGpnAttackSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntityGpnAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Attack"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityGpnAttackSettings::oCEntityGpnAttackSettings() { SetOwner(nullptr); }

// The constructor calls this with null, so the kinds are set before an owner is known. The target
// picker gets no kind here.
void oCEntityGpnAttackSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_oDamageSettingsCpnt.m_pOwner = a_pOwner;
    m_oDamageSettingsCpnt.m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    m_oDamageSettingsCpnt.m_bMandatory = true;
    m_oGpnTraverserCpnt.m_pOwner = a_pOwner;
    m_oGpnTraverserCpnt.m_pCpntType = oCEntityCpntGpnTraverserSettings::GetStaticMetaClass();
    m_oGpnTraverserCpnt.m_bMandatory = true;
    m_oActivateOnTargetCpnt.m_pOwner = a_pOwner;
}

bool oCEntityGpnAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // A 1.0 source has no target picker, so reading one leaves that picker unchanged.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr) &&
           a_rSerializer.SerializeObject(&m_oGpnTraverserCpnt, nullptr) &&
           (uVersion < 1 || a_rSerializer.SerializeObject(&m_oActivateOnTargetCpnt, nullptr));
}

void oCEntityGpnAttack::Resolve(const oCEntity* a_pEntity, const oCEntityGpnAttackSettings& a_rSettings)
{
    // The runtime class is passed to the lookup, and the static cast relies on it.
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(
        a_rSettings.m_oDamageSettingsCpnt.Resolve(a_pEntity, oCEntityCpntBasicDamage::GetStaticMetaClass()));
    m_pTraverser = static_cast<oCEntityCpntGpnTraverser*>(
        a_rSettings.m_oGpnTraverserCpnt.Resolve(a_pEntity, oCEntityCpntGpnTraverser::GetStaticMetaClass()));
    m_pActivateOnTarget = a_rSettings.m_oActivateOnTargetCpnt.Resolve(a_pEntity);
}
