/*
 * Turns the contacts of a collision volume into hits on the entities that own them, at most one
 * per entity for each activation. Activation resets the hit list and runs a check at once; unless
 * auto-deactivate is set, a registered step repeats that check until deactivation. The check
 * averages a target's contacts, publishes them, emits the hit with the damage record, then reads
 * the feedback to learn whether it counted. Outside code runs at several points in between, so
 * life guards and local copies decide what may still be touched.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionAttack.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionAttackSettings, oCEntityCpntCollisionAttackSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionAttack, oCEntityCpntCollisionAttack::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntCollisionAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Attack"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionAttackSettings::oCEntityCpntCollisionAttackSettings() { SetPickerOwners(); }

// Runs from the constructor and again from SetOwner, so it must stay repeatable: it only assigns.
// The two activation pickers get no component type, while damage and volume are typed and
// mandatory.
void oCEntityCpntCollisionAttackSettings::SetPickerOwners()
{
    m_oActivateOnContactCpnt.m_pOwner = this;
    m_oActivateOnHitCpnt.m_pOwner = this;
    m_oDamageSettingsCpnt.m_pOwner = this;
    m_oDamageSettingsCpnt.m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    m_oDamageSettingsCpnt.m_bMandatory = true;
    m_oCollisionVolumeCpnt.m_pOwner = this;
    m_oCollisionVolumeCpnt.m_pCpntType = oCEntityCpntCollisionVolumeSettings::GetStaticMetaClass();
    m_oCollisionVolumeCpnt.m_bMandatory = true;
}

bool oCEntityCpntCollisionAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version, so the version tests below serve both directions.
    // The order of the calls is the stored layout: a new member belongs at the end behind a higher
    // version.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnContactCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oCollisionVolumeCpnt, nullptr))
        return false;
    // Only version 0 data holds this flag; it is read there to keep the following reads aligned.
    // From version 1 on it is not stored and the member keeps the value it had.
    if (uVersion == 0 && !bWriting && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bStopAtFirstHit, nullptr))
        return false;
    return uVersion < 3 || a_rSerializer.SerializeObject(&m_oActivateOnHitCpnt, nullptr);
}

oIMetaClass* oCEntityCpntCollisionAttackSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionAttack::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionAttackSettings::CreateCpnt() const { return new oCEntityCpntCollisionAttack(this); }

void oCEntityCpntCollisionAttackSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntCollisionAttack::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case ContactPositionOutputId:
        return &m_oContactPositionOutput;
    case ContactNormalOutputId:
        return &m_oContactNormalOutput;
    case HitEntityOutputId:
        return &m_oHitEntityOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntCollisionAttack::_ResolveLinks()
{
    const oCEntityCpntCollisionAttackSettings& r = Settings();
    m_pOnContact = r.m_oActivateOnContactCpnt.Resolve(m_pEntity);
    // The cast assumes the type whose meta class is passed to Resolve, so both must change
    // together. A null result is tolerated: Check then does nothing.
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(
        r.m_oDamageSettingsCpnt.Resolve(m_pEntity, oCEntityCpntBasicDamage::GetStaticMetaClass()));
    m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
        r.m_oCollisionVolumeCpnt.Resolve(m_pEntity, oCEntityCpntCollisionVolume::GetStaticMetaClass()));
    m_pOnHit = r.m_oActivateOnHitCpnt.Resolve(m_pEntity);
}

void oCEntityCpntCollisionAttack::_UnresolveLinks()
{
    m_pOnContact = m_pOnHit = nullptr;
    m_pDamage = nullptr;
    m_pVolume = nullptr;
    m_oHitList.Clear();
}

void oCEntityCpntCollisionAttack::_OnActivate()
{
    // Clearing here lets a new activation hit the same entities again.
    m_oHitList.Clear();
    m_bDone = false;
    // False means this component was destroyed during the check, so not even the settings may be
    // read afterwards.
    if (!Check())
        return;
    if (!Settings().m_bAutoDeactivate)
        _RegisterStepUpdate(StepOrder);
}

void oCEntityCpntCollisionAttack::_OnDeactivate() { _UnregisterStepUpdate(); }

void oCEntityCpntCollisionAttack::OnStepUpdate(const oSTime&)
{
    (void)Check(); // nothing follows
}

// Returns false only if this component is gone. Having nothing to do, or losing just the volume or
// the damage component, still gives true.
bool oCEntityCpntCollisionAttack::Check()
{
    const bool bStopAtFirst = Settings().m_bStopAtFirstHit;
    if ((bStopAtFirst && m_bDone) || m_pDamage == nullptr || m_pVolume == nullptr || !m_pVolume->IsActive())
        return true;
    m_pVolume->RefreshContacts();
    oCTVector<oSCollisionVolumeContactGroup> vGroups;
    m_pVolume->GetContactsByOwner(vGroups);
    // The targets' hit handlers, the receivers and the components started
    // may destroy this component, its volume, the damage component or other
    // targets (their entities despawned): a dead target is skipped; a dead
    // volume or damage component ends the check.
    const oCLifeGuard oAlive(GetLife());
    const oCLifeGuard oVolumeAlive(m_pVolume->GetLife());
    // A local copy, because _UnresolveLinks can null the member during a callback while the volume
    // itself still lives.
    oCEntityCpntCollisionVolume* pVolume = m_pVolume;
    const oCEntityDamageRecord oDamage(m_pDamage);
    // Guards are taken before the first callback, while the owners are still valid. Owners that
    // are not components get none, and the loop relies on IsAlive being false for them, as it
    // casts without testing the type again.
    oCLifeGuardArray oOwners(vGroups.Count());
    for (std::uint32_t u = 0; u < vGroups.Count(); ++u)
        if (vGroups[u].m_pOwnerType != nullptr && vGroups[u].m_pOwner != nullptr &&
            oIsKindOfMetaClass(vGroups[u].m_pOwnerType, oIEntityCpnt::GetStaticMetaClass()))
            oOwners.Guard(u, static_cast<oIEntityCpnt*>(vGroups[u].m_pOwner)->GetLife());
    for (std::uint32_t u = 0; u < vGroups.Count(); ++u)
    {
        const oSCollisionVolumeContactGroup& rGroup = vGroups[u];
        if (!oOwners.IsAlive(u) || rGroup.m_vpContacts.IsEmpty())
            continue;
        oCEntity* pTarget = static_cast<oIEntityCpnt*>(rGroup.m_pOwner)->GetEntity();
        if (pTarget == nullptr || m_oHitList.Contains(pTarget))
            continue;
        oCBasicDamageFeedback* pFeedback = oDamage.CreateFeedback();
        // Recorded before the outcome is known: a target that does not count the hit is not tried
        // again in this activation, and a second component of the same entity is skipped.
        m_oHitList.Add(pTarget);
        oCVec3 v3Point(0.0f, 0.0f, 0.0f), v3Normal(0.0f, 0.0f, 0.0f);
        for (const oSCollisionVolumeContact* p : rGroup.m_vpContacts)
        {
            v3Point = v3Point + p->m_v3Point;
            v3Normal = v3Normal + p->m_v3Normal;
        }
        // The count is not zero, as empty groups were skipped. Points (0,0,0) and (2,0,0) give
        // (1,0,0). The normal is not renormalized: (1,0,0) and (0,0,1) give (0.5,0,0.5).
        const float fInverse = 1.0f / float(rGroup.m_vpContacts.Count());
        v3Point = v3Point * fInverse;
        v3Normal = v3Normal * fInverse;
        // A false result skips the second publication and the activation, so no member is read
        // after it.
        const bool bGoOn = m_oContactPositionOutput.PublishVec3(v3Point) && m_oContactNormalOutput.PublishVec3(v3Normal);
        if (bGoOn)
            oRequestEntityCpntActivate(m_pOnContact);
        if (!oAlive.IsAlive() || !oVolumeAlive.IsAlive() || oDamage.Cpnt() == nullptr)
        {
            oDamage.DestroyFeedback(pFeedback);
            return oAlive.IsAlive();
        }
        oSEntityHit oHit;
        oHit.m_pDamage = oDamage.Get();
        oHit.m_pFeedback = pFeedback;
        oHit.m_pAttacker = this;
        oHit.m_v3Position = v3Point;
        oHit.m_v3Normal = v3Normal;
        pVolume->GetLocator().ApplyTransform(oHit.m_m4AttackerTransform, true);
        // The target may go with its hit, or with a receiver of its
        // publication: its pointer is published, and handed to the damage
        // component's feedback, only while its entity lives. The feedback
        // of a target that went is given with no target.
        const oCLifeGuard oTargetAlive(pTarget->GetLife());
        pTarget->EmitHit(oHit);
        if (oAlive.IsAlive() && oOwners.IsAlive(u) && oTargetAlive.IsAlive())
        {
            oCEntityValueUnion oEntityValue;
            oEntityValue.SetObjectPointer(pTarget, pTarget->GetMetaClass());
            (void)m_oHitEntityOutput.Publish(oEntityValue); // oAlive below sees the component gone
        }
        if (oCEntityCpntBasicDamage* pCpnt = oDamage.Cpnt())
            pCpnt->OnHitFeedback(oTargetAlive.IsAlive() ? pTarget : nullptr, oHit);
        // Copied before the feedback is destroyed; no feedback counts as no hit.
        const bool bHit = pFeedback != nullptr && pFeedback->m_bHit;
        if (bHit && oAlive.IsAlive())
            oRequestEntityCpntActivate(m_pOnHit);
        oDamage.DestroyFeedback(pFeedback);
        if (!oAlive.IsAlive() || !oVolumeAlive.IsAlive() || oDamage.Cpnt() == nullptr)
            return oAlive.IsAlive();
        // Only a counted hit stops the attack. If A does not count and B does, C is never reached,
        // and later steps return at once until the next activation.
        if (bStopAtFirst && bHit)
        {
            m_bDone = true;
            break;
        }
    }
    return true;
}
