/*
 * Deals one round of damage to the targets a GPN target computer has selected, with no search or
 * sweep of its own. The settings name the computer, the damage and an optional component to start
 * on each hit, and _ResolveLinks turns these into pointers that _UnresolveLinks clears. Attack
 * reads the selection, works out a contact point and normal for each target, publishes them,
 * starts the hit component and delivers the damage, in that order. Each of these calls can run
 * code that destroys objects, so life guards are taken before the loop.
 */
#include "Engine/Entities/Action/oCEntityCpntGpnTargetAttack.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetAttackSettings, oCEntityCpntGpnTargetAttackSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetAttack, oCEntityCpntGpnTargetAttack::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntGpnTargetAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Target Attack"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnTargetAttackSettings::oCEntityCpntGpnTargetAttackSettings() { SetPickerOwners(); }

// Runs from the constructor and again from SetOwner. The computer and the damage are marked
// mandatory because Attack does nothing without both; the hit component stays optional.
void oCEntityCpntGpnTargetAttackSettings::SetPickerOwners()
{
    m_oGpnTargetComputerCpnt.m_pOwner = this;
    m_oGpnTargetComputerCpnt.m_pCpntType = oCEntityCpntGpnTargetComputerSettings::GetStaticMetaClass();
    m_oGpnTargetComputerCpnt.m_bMandatory = true;
    m_oDamageSettingsCpnt.m_pOwner = this;
    m_oDamageSettingsCpnt.m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    m_oDamageSettingsCpnt.m_bMandatory = true;
    m_oActivateOnHitCpnt.m_pOwner = this;
}

bool oCEntityCpntGpnTargetAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failure, and its order is the stored format. No version is
    // tested, so reads and writes handle the same members.
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oGpnTargetComputerCpnt, nullptr) &&
           a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr) &&
           a_rSerializer.SerializeObject(&m_oActivateOnHitCpnt, nullptr);
}

oIMetaClass* oCEntityCpntGpnTargetAttackSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnTargetAttack::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnTargetAttackSettings::CreateCpnt() const { return new oCEntityCpntGpnTargetAttack(this); }

void oCEntityCpntGpnTargetAttackSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntGpnTargetAttack::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case HitPositionOutputId:
        return &m_oHitPositionOutput;
    case HitDirectionOutputId:
        return &m_oHitDirectionOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntGpnTargetAttack::_ResolveLinks()
{
    const oCEntityCpntGpnTargetAttackSettings& r = Settings();
    // The class given to Resolve is what makes each static cast valid; the hit component is kept
    // as a plain component and needs none.
    m_pComputer = static_cast<oCEntityCpntGpnTargetComputer*>(
        r.m_oGpnTargetComputerCpnt.Resolve(m_pEntity, oCEntityCpntGpnTargetComputer::GetStaticMetaClass()));
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(
        r.m_oDamageSettingsCpnt.Resolve(m_pEntity, oCEntityCpntBasicDamage::GetStaticMetaClass()));
    m_pOnHit = r.m_oActivateOnHitCpnt.Resolve(m_pEntity);
}

void oCEntityCpntGpnTargetAttack::_UnresolveLinks()
{
    m_pComputer = nullptr;
    m_pDamage = nullptr;
    m_pOnHit = nullptr;
}

// Goes through the selection once, in the order the computer gives it. No list of past hits is
// kept, so a target still selected at the next call is hit again.
void oCEntityCpntGpnTargetAttack::Attack()
{
    if (m_pComputer == nullptr || m_pDamage == nullptr || m_pEntity == nullptr)
        return;
    // The selection is gathered into a local list, which the loop can index whatever the handlers
    // do to the component.
    oCTVector<oCEntityCpntGpn*> vpTargets;
    m_pComputer->GetSelectedTargets(vpTargets);
    // The targets' hit handlers, the receivers and the components started
    // may destroy this component, the damage component or other targets
    // (their entities despawned): a dead target is skipped, a dead damage
    // component ends the attack.
    const oCLifeGuard oAlive(GetLife());
    const oCEntityDamageRecord oDamage(m_pDamage);
    // Guards for all targets are taken before the first hit, since the handler of one target may
    // destroy a later one, whose pointer could then no longer be used.
    oCLifeGuardArray oTargets(vpTargets.Count());
    for (std::uint32_t u = 0; u < vpTargets.Count(); ++u)
        if (vpTargets[u] != nullptr)
            oTargets.Guard(u, vpTargets[u]->GetLife());
    // Position and orientation are read once, so all directions and the attacker matrix refer to
    // where the entity stood at the start, even if a handler moves it.
    const oCVec3 v3Attacker = m_pEntity->GetPosition();
    oCMatrix4 m4Attacker;
    m4Attacker.Compose(v3Attacker, m_pEntity->GetOrientation(), oCVec3(1.0f, 1.0f, 1.0f));
    for (std::uint32_t u = 0; u < vpTargets.Count(); ++u)
    {
        // Tested before the pointer is followed, as an earlier hit may have destroyed this target.
        if (!oTargets.IsAlive(u))
            continue;
        oCEntityCpntGpn* pGpn = vpTargets[u];
        oCEntity* pTarget = pGpn->GetEntity();
        if (pTarget == nullptr)
            continue;
        const oSGpnNode& rNode = pGpn->GetNode();
        oCVec3 v3Dir(rNode.m_v3Position.m_fX - v3Attacker.m_fX, 0.0f, rNode.m_v3Position.m_fZ - v3Attacker.m_fZ);
        const float fSquared = v3Dir.SquaredLength();
        // With the attacker at the origin and a node at (3, 1, 4) of radius 1, the direction is
        // (0.6, 0, 0.8), the hit position (2.4, 1, 3.2) and the normal (-0.6, 0, -0.8), back
        // toward the attacker. A node straight above or below has no horizontal direction and
        // takes +Z.
        v3Dir = fSquared > 3e-6f ? v3Dir * (1.0f / std::sqrt(fSquared)) : oCVec3(0.0f, 0.0f, 1.0f);
        const oCVec3 v3Position = rNode.m_v3Position - v3Dir * rNode.m_fRadius;
        const oCVec3 v3Normal = v3Dir * -1.0f;
        // Published before the hit component starts, so that component can already read this hit's
        // position and direction.
        if (!m_oHitPositionOutput.PublishVec3(v3Position) || !m_oHitDirectionOutput.PublishVec3(v3Normal))
            return;
        oRequestEntityCpntActivate(m_pOnHit);
        if (!oAlive.IsAlive())
            return;
        // The component just started may have destroyed the damage component, so the record is
        // asked again before delivery.
        if (oDamage.Cpnt() == nullptr)
            return;
        oDamage.DeliverHit(pTarget, this, v3Position, v3Normal, m4Attacker);
        if (!oAlive.IsAlive() || oDamage.Cpnt() == nullptr)
            return;
    }
}
