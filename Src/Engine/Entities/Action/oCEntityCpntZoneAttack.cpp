/*
 * Hits the entities that a list of traversers finds, and loads and saves the settings that
 * describe them. Links are resolved into m_vAttacks first; activation then runs Check, and step
 * updates repeat it unless the settings deactivate by themselves. Check asks each source's
 * traverser for nodes and hands them to HitTargets, which publishes the place and direction,
 * starts the hit component and delivers the damage. The checks share m_oHitList, which decides who
 * is still to be hit. Check and HitTargets return false once this component is gone, and their
 * caller must then touch no member.
 */
#include "Engine/Entities/Action/oCEntityCpntZoneAttack.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/oContainerSerialize.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntZoneAttackSettings, oCEntityCpntZoneAttackSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntZoneAttack, oCEntityCpntZoneAttack::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntZoneAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Zone Attack"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntZoneAttackSettings::oCEntityCpntZoneAttackSettings() { SetPickerOwners(); }

oCEntityCpntZoneAttackSettings::~oCEntityCpntZoneAttackSettings() { DeleteGpnAttacks(); }

// Clears the vector after destroying its entries, so the settings can be read again without
// keeping dangling pointers.
void oCEntityCpntZoneAttackSettings::DeleteGpnAttacks()
{
    for (oCEntityGpnAttackSettings* p : m_vpGpnAttacks)
        oDestroySerializable(p);
    m_vpGpnAttacks.Clear();
}

// The pickers point at these settings, not at the entity settings given to SetOwner. This must run
// again after a read, because it is what gives newly read sources their owner.
void oCEntityCpntZoneAttackSettings::SetPickerOwners()
{
    m_oActivateOnHitCpnt.m_pOwner = this;
    m_oActivateOnMissCpnt.m_pOwner = this;
    for (oCEntityGpnAttackSettings* p : m_vpGpnAttacks)
        if (p != nullptr)
            p->SetOwner(this);
}

oCEntityGpnAttackSettings* oCEntityCpntZoneAttackSettings::AddGpnAttack()
{
    auto* p = oTCreateSerializable<oCEntityGpnAttackSettings>();
    p->SetOwner(this);
    m_vpGpnAttacks.Add(p);
    return p;
}

// The fields are read strictly in stored order, each behind the version that holds it. Writing
// uses VersionMinor (7), so it takes only the current branches. A 1.4 file, for example, gives the
// base part, the hit picker, then one damage and one traverser picker.
bool oCEntityCpntZoneAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion == 3 && !bWriting && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oActivateOnHitCpnt, nullptr))
        return false;
    if (uVersion >= 5 && !a_rSerializer.SerializeObject(&m_oActivateOnMissCpnt, nullptr))
        return false;
    if (uVersion >= 7 && !a_rSerializer.SerializeBool(&m_bHitOnce, nullptr))
        return false;
    if (!bWriting && uVersion < 2 && !ReadObsoleteArray(a_rSerializer))
        return false;
    // The old sources go before new ones are read; otherwise a second read would leak them or add
    // to them.
    if (!bWriting)
        DeleteGpnAttacks();
    bool bRead = true;
    if (uVersion >= 6)
        bRead = oTSerializeOwnedVector(a_rSerializer, m_vpGpnAttacks, nullptr);
    else
    {
        // Reached only when reading, since a write has version 7. The lone stored source becomes
        // entry 0, and its target picker keeps its default because these versions store none.
        oCEntityGpnAttackSettings* p = AddGpnAttack();
        float fDropped = 0.0f;
        bRead = a_rSerializer.SerializeObject(&p->m_oDamageSettingsCpnt, nullptr) &&
                (uVersion != 0 || a_rSerializer.SerializeFloat(&fDropped, nullptr)) &&
                (uVersion < 2 || a_rSerializer.SerializeObject(&p->m_oGpnTraverserCpnt, nullptr));
    }
    if (bRead && !bWriting && uVersion < 2)
        bRead = ReadObsoleteTail(a_rSerializer);
    // Runs after a failed source read too, so the entries that remain have their owner. The walk
    // goes from the back so that a removal does not shift entries still to be visited.
    if (!bWriting)
    {
        // A failed or partial read leaves no empty entry behind.
        for (std::uint32_t i = m_vpGpnAttacks.Count(); i-- > 0;)
            if (m_vpGpnAttacks[i] == nullptr)
                m_vpGpnAttacks.RemoveAt(i);
        SetPickerOwners();
    }
    return bRead;
}

bool oCEntityCpntZoneAttackSettings::ReadObsoleteArray(oISerializer& a_rSerializer)
{
    // Its elements' layout is not known: only an empty array can be read past.
    std::uint32_t uCount = 0;
    bool bTypeBlock = false;
    if (!oReadVectorCount(a_rSerializer, uCount, bTypeBlock) || uCount != 0)
        return false;
    // With a type block, one more 32-bit value follows even an empty array; it must be consumed or
    // the next field would be read from the wrong place.
    std::uint32_t uEnd = 0;
    return !bTypeBlock || a_rSerializer.SerializeUInt32(&uEnd, nullptr);
}

// Reads into locals that are then discarded. The order and the number of reads matter, because
// they leave the serializer just past this part.
bool oCEntityCpntZoneAttackSettings::ReadObsoleteTail(oISerializer& a_rSerializer)
{
    bool bFlag = false;
    oCEntityCpntValuePicker oValue(this);
    if (!a_rSerializer.SerializeBool(&bFlag, nullptr) || !a_rSerializer.SerializeObject(&oValue, nullptr))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        float f = 0.0f;
        if (!a_rSerializer.SerializeFloat(&f, nullptr))
            return false;
    }
    oCEntity3dNodeCpntLocatorSettings oFirst, oSecond;
    return a_rSerializer.SerializeObject(&oFirst, nullptr) && a_rSerializer.SerializeObject(&oSecond, nullptr);
}

bool oCEntityCpntZoneAttackSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oCEntityCpntSwipeAttackSettings", "oCEntityCpntZoneAttackSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntZoneAttackSettings::GetCpntMetaClass() const
{
    return oCEntityCpntZoneAttack::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntZoneAttackSettings::CreateCpnt() const { return new oCEntityCpntZoneAttack(this); }

void oCEntityCpntZoneAttackSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntZoneAttack::GetOutput(std::uint32_t a_uId)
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

void oCEntityCpntZoneAttack::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (!Settings().m_bDebugDraw && !a_bOptionA && !a_bOptionB)
        return;
    // Goes past a source without a traverser, whereas Check stops at the first incomplete one, so
    // a drawn source is not necessarily one that hits.
    for (const oCEntityGpnAttack& r : m_vAttacks)
        if (r.m_pTraverser != nullptr)
            r.m_pTraverser->DrawTraversers(a_rDrawer, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}

void oCEntityCpntZoneAttack::_ResolveLinks()
{
    const oCEntityCpntZoneAttackSettings& r = Settings();
    m_pOnHit = r.m_oActivateOnHitCpnt.Resolve(m_pEntity);
    m_pOnMiss = r.m_oActivateOnMissCpnt.Resolve(m_pEntity);
    // Cleared first so that resolving again does not double the sources. A null entry still adds
    // an empty one, at which Check stops.
    m_vAttacks.Clear();
    for (const oCEntityGpnAttackSettings* p : r.m_vpGpnAttacks)
    {
        oCEntityGpnAttack oAttack;
        if (p != nullptr)
            oAttack.Resolve(m_pEntity, *p);
        m_vAttacks.Add(oAttack);
    }
}

void oCEntityCpntZoneAttack::_UnresolveLinks()
{
    m_pOnHit = m_pOnMiss = nullptr;
    m_vAttacks.Clear();
    m_oHitList.Clear();
}

// The empty hit list lets a new activation hit the targets of the previous one again. Check comes
// first in the condition: when it returns false this component is gone, and neither its settings
// nor the registration may be touched.
void oCEntityCpntZoneAttack::_OnActivate()
{
    m_oHitList.Clear();
    if (Check(true) && !Settings().m_bAutoDeactivate)
        _RegisterStepUpdate(StepOrder);
}

void oCEntityCpntZoneAttack::_OnDeactivate() { _UnregisterStepUpdate(); }

// Passes false so that a later step that finds nothing does not start the miss component.
void oCEntityCpntZoneAttack::OnStepUpdate(const oSTime&)
{
    (void)Check(false); // nothing follows
}

// Runs one pass over the sources. A source counts as found as soon as its traverser gives a node,
// even if the node's entity was hit before or has to be skipped; so its target component may start
// at each check, and the miss component stays off.
bool oCEntityCpntZoneAttack::Check(bool a_bAtActivation)
{
    const bool bHitOnce = Settings().m_bHitOnce;
    oCEntityHitList oSeen;
    bool bFound = false;
    // The sources are copied: a hit may start components that change links.
    // It may also destroy this component or the sources' components (their
    // entities despawned): each source's traverser and damage are guarded.
    const oCTVector<oCEntityGpnAttack> vAttacks = m_vAttacks;
    const oCLifeGuard oAlive(GetLife());
    // Two slots per source: 2u guards the traverser and 2u + 1 the damage, so source 3 uses slots
    // 6 and 7. The guards are taken before the first hit, while the pointers are still valid.
    oCLifeGuardArray oSources(2 * vAttacks.Count());
    for (std::uint32_t u = 0; u < vAttacks.Count(); ++u)
    {
        if (vAttacks[u].m_pTraverser != nullptr)
            oSources.Guard(2 * u, vAttacks[u].m_pTraverser->GetLife());
        if (vAttacks[u].m_pDamage != nullptr)
            oSources.Guard(2 * u + 1, vAttacks[u].m_pDamage->GetLife());
    }
    for (std::uint32_t u = 0; u < vAttacks.Count(); ++u)
    {
        const oCEntityGpnAttack& r = vAttacks[u];
        if (r.m_pTraverser == nullptr || r.m_pDamage == nullptr)
            break;
        // A source whose components died in an earlier hit is passed over, while one that never
        // had them ends the loop above.
        if (!oSources.IsAlive(2 * u) || !oSources.IsAlive(2 * u + 1))
            continue;
        oCGpnNodeArray vpNodes;
        r.m_pTraverser->Traverse(vpNodes, r.m_pDamage);
        if (vpNodes.IsEmpty())
            continue;
        oCMatrix4 m4Origin;
        r.m_pTraverser->GetOriginTransform(m4Origin);
        if (!HitTargets(vpNodes, *r.m_pDamage, m4Origin, bHitOnce ? nullptr : &oSeen))
            return false;
        oRequestEntityCpntActivate(r.m_pActivateOnTarget);
        if (!oAlive.IsAlive())
            return false;
        bFound = true;
    }
    // Keeps only the entities seen in this check. One that stays in the zone remains listed and is
    // not hit again; one missing from a check drops out and is hit on its return.
    if (!bHitOnce)
        m_oHitList.CopyFrom(oSeen);
    if (!bFound && a_bAtActivation)
    {
        oRequestEntityCpntActivate(m_pOnMiss);
        return oAlive.IsAlive();
    }
    return true;
}

bool oCEntityCpntZoneAttack::HitTargets(const oCGpnNodeArray& a_rvpNodes, oCEntityCpntBasicDamage& a_rDamage,
                                        const oCMatrix4& a_rm4Origin, oCEntityHitList* a_pSeen)
{
    const oCLifeGuard oAlive(GetLife());
    const oCEntityDamageRecord oDamage(&a_rDamage);
    oCLifeGuardArray oNodes(a_rvpNodes.Count());
    // Guards all nodes before the first hit, since a hit on one target may destroy nodes further
    // down the array.
    for (std::uint32_t u = 0; u < a_rvpNodes.Count(); ++u)
        if (a_rvpNodes[u] != nullptr)
            oNodes.Guard(u, a_rvpNodes[u]->GetLife());
    const oCVec3 v3Origin = a_rm4Origin.GetTranslation();
    for (std::uint32_t u = 0; u < a_rvpNodes.Count(); ++u)
    {
        if (!oNodes.IsAlive(u))
            continue;
        const oSGpnNode* pNode = a_rvpNodes[u];
        // The class check must come before the cast below, because a node's owner need not be a
        // component.
        if (pNode->m_pOwner == nullptr || pNode->m_pOwnerClass == nullptr ||
            !oIsKindOfMetaClass(pNode->m_pOwnerClass, oIEntityCpnt::GetStaticMetaClass()))
            continue;
        oCEntity* pTarget = static_cast<oIEntityCpnt*>(pNode->m_pOwner)->GetEntity();
        if (pTarget == nullptr)
            continue;
        // Recorded before the hit-list test, so an entity already hit still counts as present and
        // is not forgotten by Check.
        if (a_pSeen != nullptr)
            a_pSeen->Add(pTarget);
        // Add refuses an entity already listed, so one with several nodes, or found by several
        // sources, is hit once.
        if (!m_oHitList.Add(pTarget))
            continue;
        // The direction is horizontal, from origin to node. With the origin at (0, 0, 0), a node
        // at (3, 1, 4) and radius 0.5, it is (0.6, 0, 0.8), the position (2.7, 1, 3.6) and the
        // normal (-0.6, 0, -0.8). A node closer than about 0.0017 horizontally takes +Z, which
        // avoids dividing by a length near zero.
        oCVec3 v3Dir(pNode->m_v3Position.m_fX - v3Origin.m_fX, 0.0f, pNode->m_v3Position.m_fZ - v3Origin.m_fZ);
        const float fSquared = v3Dir.SquaredLength();
        v3Dir = fSquared > 3e-6f ? v3Dir * (1.0f / std::sqrt(fSquared)) : oCVec3(0.0f, 0.0f, 1.0f);
        const oCVec3 v3Position = pNode->m_v3Position - v3Dir * pNode->m_fRadius;
        const oCVec3 v3Normal = v3Dir * -1.0f;
        // Published before the hit component starts, so that what it starts can read this hit's
        // values.
        if (!m_oHitPositionOutput.PublishVec3(v3Position) || !m_oHitDirectionOutput.PublishVec3(v3Normal))
            return false;
        oRequestEntityCpntActivate(m_pOnHit);
        if (!oAlive.IsAlive())
            return false;
        // The hit component may have destroyed the damage component. True ends only this source's
        // walk; Check goes on with the others.
        if (oDamage.Cpnt() == nullptr)
            return true;
        oDamage.DeliverHit(pTarget, this, v3Position, v3Normal, a_rm4Origin);
        if (!oAlive.IsAlive())
            return false;
        if (oDamage.Cpnt() == nullptr)
            return true;
    }
    return true;
}
