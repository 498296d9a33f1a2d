/*
 * Turns an entity's movement between two steps into hits on the GPN nodes it passed, and stops the
 * entity at a blocking node or physics obstacle. The settings half loads the pickers and filters.
 * _ResolveLinks turns them into component pointers, and _OnActivate copies the filter conditions
 * into the testers and attaches the traverser. OnStepUpdate then collects nodes and hands them to
 * Sweep, which publishes, starts components, deals damage and may move the entity. m_v3PreviousEnd
 * carries the path from one step to the next. Calls made inside Sweep can destroy this component,
 * so liveness is tested before members are used again.
 */
#include "Engine/Entities/Action/oCEntityCpntGpnProjectileAttack.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnProjectileAttackSettings, oCEntityCpntGpnProjectileAttackSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnProjectileAttack, oCEntityCpntGpnProjectileAttack::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// The unit horizontal vector from a to b; (0, 0, 1) when they are level.
oCVec3 HorizontalDirection(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    oCVec3 v3(a_v3To.m_fX - a_v3From.m_fX, 0.0f, a_v3To.m_fZ - a_v3From.m_fZ);
    const float fSquared = v3.SquaredLength();
    // The threshold is on the squared length, so points closer than about 0.0017 horizontally take
    // the fixed direction instead of a division by almost zero.
    return fSquared > 3e-6f ? v3 * (1.0f / std::sqrt(fSquared)) : oCVec3(0.0f, 0.0f, 1.0f);
}

} // namespace

void oCEntityCpntGpnProjectileAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Projectile Attack"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnProjectileAttackSettings::oCEntityCpntGpnProjectileAttackSettings()
{
    m_oAttackWidth.m_oDefaultValue.SetFloat(0.0f);
    SetPickerOwners();
}

// Runs from the constructor, after a read and from SetOwner, so the pickers and filters point back
// to this object at each of those stages.
void oCEntityCpntGpnProjectileAttackSettings::SetPickerOwners()
{
    m_oAttackWidth.m_pOwner = this;
    m_oGpnFilter.SetOwner(this);
    m_oGpnCollisionFilter.SetOwner(this);
    for (oCEntityCpntPicker* p : {&m_oActivateOnHitCpnt, &m_oActivateOnGpnCollisionCpnt,
                                  &m_oActivateOnPhysicCollisionCpnt})
        p->m_pOwner = this;
    // The two damage pickers are also narrowed to basic damage settings; the activation pickers
    // above keep their component type unset here.
    for (oCEntityCpntPicker* p : {&m_oDamageSettingsCpnt, &m_oCollisionDamageSettingsCpnt})
    {
        p->m_pOwner = this;
        p->m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    }
}

// The order of the calls is the stored format. A write uses the current minor version, so the
// version tests below leave out nothing; a read uses the version found in the data.
bool oCEntityCpntGpnProjectileAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The old locator must still be read, though its value is thrown away, because the width
    // picker follows it in the stream.
    if (uVersion == 0 && !bWriting)
    {
        oCEntity3dLocatorSettings oDropped;
        if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
            return false;
    }
    if (!a_rSerializer.SerializeObject(&m_oAttackWidth, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bIgnoreGpnRadius, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oGpnFilter, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnHitCpnt, nullptr))
        return false;
    // The blocks follow stream order, not version order: the 1.3 filter sits before the 1.2 pair.
    // Data of version 1.2 skips this filter, reads the GPN collision pair, then skips the 1.4
    // pair, and the skipped members keep their defaults.
    if (uVersion >= 3 && !m_oPhysicCollisionFilter.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 2 && (!a_rSerializer.SerializeObject(&m_oGpnCollisionFilter, nullptr) ||
                          !a_rSerializer.SerializeObject(&m_oActivateOnGpnCollisionCpnt, nullptr)))
        return false;
    if (uVersion >= 4 && (!a_rSerializer.SerializeObject(&m_oActivateOnPhysicCollisionCpnt, nullptr) ||
                          !a_rSerializer.SerializeObject(&m_oCollisionDamageSettingsCpnt, nullptr)))
        return false;
    if (!bWriting)
        SetPickerOwners();
    return true;
}

// The base class gets the first try at the name; the older ray attack name is matched only when
// the base did not accept it.
bool oCEntityCpntGpnProjectileAttackSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oCEntityCpntGpnRayAttackSettings",
                        "oCEntityCpntGpnProjectileAttackSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntGpnProjectileAttackSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnProjectileAttack::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnProjectileAttackSettings::CreateCpnt() const
{
    return new oCEntityCpntGpnProjectileAttack(this);
}

// The width's references are resolved last, once the base has its owner and the pickers point to
// this object.
void oCEntityCpntGpnProjectileAttackSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
    m_oAttackWidth.ResolveRefs();
}

// Undoes SetOwner in reverse: the width's references are released before the base drops its owner.
void oCEntityCpntGpnProjectileAttackSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oAttackWidth.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGpnProjectileAttack::~oCEntityCpntGpnProjectileAttack()
{
    // Despawn and deactivation detach as well, so the attached test keeps whichever comes later
    // from detaching twice.
    if (m_oTraverser.IsAttached())
        m_oTraverser.Detach();
    m_oWidth.Unbind();
}

oCEntityCpntOutput* oCEntityCpntGpnProjectileAttack::GetOutput(std::uint32_t a_uId)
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

void oCEntityCpntGpnProjectileAttack::_OnDespawn()
{
    if (m_oTraverser.IsAttached())
        m_oTraverser.Detach();
}

// The static casts rely on the damage class passed to Resolve. A picker that yields no component
// leaves a null pointer, which later code has to accept.
void oCEntityCpntGpnProjectileAttack::_ResolveLinks()
{
    const oCEntityCpntGpnProjectileAttackSettings& r = Settings();
    m_oWidth.Bind(m_pEntity, r.m_oAttackWidth);
    oIMetaClass* pDamageClass = oCEntityCpntBasicDamage::GetStaticMetaClass();
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(r.m_oDamageSettingsCpnt.Resolve(m_pEntity, pDamageClass));
    m_pCollisionDamage =
        static_cast<oCEntityCpntBasicDamage*>(r.m_oCollisionDamageSettingsCpnt.Resolve(m_pEntity, pDamageClass));
    m_pOnHit = r.m_oActivateOnHitCpnt.Resolve(m_pEntity);
    m_pOnGpnCollision = r.m_oActivateOnGpnCollisionCpnt.Resolve(m_pEntity);
    m_pOnPhysicCollision = r.m_oActivateOnPhysicCollisionCpnt.Resolve(m_pEntity);
}

void oCEntityCpntGpnProjectileAttack::_UnresolveLinks()
{
    m_oWidth.Unbind();
    m_pDamage = m_pCollisionDamage = nullptr;
    m_pOnHit = m_pOnGpnCollision = m_pOnPhysicCollision = nullptr;
}

// Starts a fresh path at the entity's present position, so the first step sweeps only the movement
// made since activation. The hit list is not emptied here, so entities hit during an earlier
// activation stay excluded.
void oCEntityCpntGpnProjectileAttack::_OnActivate()
{
    const oCEntityCpntGpnProjectileAttackSettings& r = Settings();
    m_oTraverser.m_oFlagTester.Setup(r.m_oGpnFilter.m_vAnyConditions, r.m_oGpnFilter.m_vAllConditions);
    m_oCollisionTester.Setup(r.m_oGpnCollisionFilter.m_vAnyConditions, r.m_oGpnCollisionFilter.m_vAllConditions);
    m_v3PreviousEnd = m_pEntity->GetPosition();
    m_oTraverser.SetPosition(m_v3PreviousEnd);
    m_oTraverser.m_v3End = m_v3PreviousEnd;
    m_oTraverser.m_fWidth = m_oWidth.GetFloat();
    m_oTraverser.m_bIgnoreRadius = r.m_bIgnoreGpnRadius;
    oIGameScene* pScene = m_pEntity->m_pSceneContext != nullptr ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    // Without a scene, a GPN context or a world for the filter's id the traverser stays detached.
    // The steps still run and the obstacle ray still works, but no nodes are collected.
    if (pScene != nullptr && pScene->m_pGpnContext != nullptr && !m_oTraverser.IsAttached())
        if (oCGlobalPositioningNodeRoot* pWorld = pScene->m_pGpnContext->GetWorld(r.m_oGpnFilter.m_iGpnId))
            m_oTraverser.Attach(pWorld);
    _RegisterStepUpdate(StepOrder);
}

void oCEntityCpntGpnProjectileAttack::_OnDeactivate()
{
    _UnregisterStepUpdate();
    if (m_oTraverser.IsAttached())
        m_oTraverser.Detach();
}

// Builds the segment from the last end to the current position, gathers the nodes in its band and
// passes both to Sweep.
void oCEntityCpntGpnProjectileAttack::OnStepUpdate(const oSTime&)
{
    const oCVec3 v3Start = m_v3PreviousEnd;
    const oCVec3 v3End = m_pEntity->GetPosition();
    // Stored before Sweep runs, because Sweep may stop the entity and write the stop point here.
    // Moving from z = 0 to z = 3 stores 3; a stop at z = 2 replaces it with 2, and the next step
    // starts there.
    m_v3PreviousEnd = v3End;
    m_oTraverser.SetPosition(v3Start);
    m_oTraverser.m_v3End = v3End;
    m_oTraverser.m_fWidth = m_oWidth.GetFloat();
    oCGpnNodeArray vpNodes;
    if (m_oTraverser.IsAttached())
    {
        // The bounds must follow the new start, end and width before the traversal uses them.
        m_oTraverser.UpdateBounds();
        m_oTraverser.Traverse(vpNodes);
    }
    // Called even with no nodes, since the physics obstacle is found and handled inside.
    Sweep(v3Start, v3End, vpNodes);
}

// Does nothing when the record's component has died or holds no damage, so callers need not test
// for either.
void oCEntityCpntGpnProjectileAttack::Deliver(oCEntity* a_pTarget, const oCEntityDamageRecord& a_rDamage,
                                              const oCVec3& a_v3Position, const oCVec3& a_v3Normal,
                                              const oCMatrix4& a_rm4Attacker)
{
    if (a_rDamage.Cpnt() == nullptr || a_rDamage.Get() == nullptr)
        return;
    a_rDamage.DeliverHit(a_pTarget, this, a_v3Position, a_v3Normal, a_rm4Attacker);
}

// Finds the obstacle first, because its distance limits which nodes can be hit. The nodes follow
// from near to far, and the obstacle itself is handled last, only if no node stopped the entity.
void oCEntityCpntGpnProjectileAttack::Sweep(const oCVec3& a_v3Start, const oCVec3& a_v3End,
                                            const oCGpnNodeArray& a_rvpNodes)
{
    const oCEntityCpntGpnProjectileAttackSettings& r = Settings();
    // The first physics obstacle on the segment.
    float fObstacle = 0.0f;
    oCVec3 v3Obstacle, v3ObstacleNormal;
    // An entity that has not moved casts no ray, as the segment would have no direction.
    if (oIPhysicWorld* pWorld = oEntityPhysicWorld(m_pEntity);
        pWorld != nullptr && (a_v3End - a_v3Start).SquaredLength() > 0.0f)
    {
        oSClosestRayHit oHit;
        pWorld->RayTest(r.m_oPhysicCollisionFilter, a_v3Start, a_v3End, &oKeepClosestRayHit, &oHit, false);
        // The largest float marks a ray that met nothing, so fObstacle stays 0, which the code
        // below reads as no obstacle.
        if (oHit.m_fFraction != 3.4028235e38f)
        {
            const float f = oHit.m_fFraction;
            // The hit point is interpolated along the segment: a fraction of 0.4 on a level path
            // of 10 gives a point 4 from the start. The added 0.01 makes fObstacle 4.01, so it is
            // above 0 even for a hit at the very start, and a node level with the obstacle still
            // counts as before it.
            v3Obstacle = a_v3Start * (1.0f - f) + a_v3End * f;
            v3ObstacleNormal = oHit.m_v3Normal;
            fObstacle = oEntityHorizontalDistance(a_v3Start, v3Obstacle) + 0.01f;
        }
    }
    const bool bSameWorld = r.m_oGpnCollisionFilter.m_iGpnId == r.m_oGpnFilter.m_iGpnId;
    bool bStopped = false;
    // The targets' hit handlers, the receivers and the components started
    // may destroy this component, the damage components or other targets'
    // nodes (their entities despawned): a dead node is skipped; a dead
    // damage component deals nothing more.
    const oCLifeGuard oAlive(GetLife());
    if (!a_rvpNodes.IsEmpty())
    {
        // The records are made once, before any handler runs, and are asked again at each
        // delivery, so a damage component that dies midway is noticed.
        const oCEntityDamageRecord oDamage(m_pDamage);
        const oCEntityDamageRecord oCollisionDamage(m_pCollisionDamage);
        // Height is left out, so distances along the path are horizontal. A nearly vertical or
        // still movement skips the division and leaves an axis of almost zero length.
        oCVec3 v3Axis(a_v3End.m_fX - a_v3Start.m_fX, 0.0f, a_v3End.m_fZ - a_v3Start.m_fZ);
        const float fAxis = v3Axis.SquaredLength();
        if (fAxis > 3e-6f)
            v3Axis = v3Axis * (1.0f / std::sqrt(fAxis));
        oCMatrix4 m4Attacker;
        // Rows 0 to 2 hold side, up and forward. A path along +Z gives side (1, 0, 0) and up (0,
        // 1, 0), thus no rotation. A path too short to give a direction uses the entity's own
        // orientation.
        if (oEntityHorizontalDistance(a_v3Start, a_v3End) > 0.001f)
        {
            oCVec3 v3Side = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Axis);
            v3Side.Normalize();
            m4Attacker.SetRow(0, v3Side);
            m4Attacker.SetRow(1, oCVec3::Cross(v3Axis, v3Side));
            m4Attacker.SetRow(2, v3Axis);
        }
        else
            m4Attacker.Compose(oCVec3(), m_pEntity->GetOrientation(), oCVec3(1.0f, 1.0f, 1.0f));
        oCGpnNodeArray vpSorted = a_rvpNodes;
        // Sorting by near edge puts a node at distance 6 with radius 3 (edge 3) before one at
        // distance 5 with radius 1 (edge 4). Ties keep the order of the traversal.
        std::stable_sort(vpSorted.begin(), vpSorted.end(), [&](const oSGpnNode* a_pA, const oSGpnNode* a_pB) {
            return oEntityHorizontalDistance(a_v3Start, a_pA->m_v3Position) - a_pA->m_fRadius <
                   oEntityHorizontalDistance(a_v3Start, a_pB->m_v3Position) - a_pB->m_fRadius;
        });
        // All guards are taken before the first handler runs: once a node has been destroyed, its
        // pointer can no longer be asked for its life.
        oCLifeGuardArray oNodes(vpSorted.Count());
        for (std::uint32_t u = 0; u < vpSorted.Count(); ++u)
            if (vpSorted[u] != nullptr)
                oNodes.Guard(u, vpSorted[u]->GetLife());
        for (std::uint32_t u = 0; u < vpSorted.Count(); ++u)
        {
            if (!oNodes.IsAlive(u))
                continue;
            const oSGpnNode* pNode = vpSorted[u];
            // The static cast below checks nothing, so the owner's class must first prove to be a
            // component.
            if (pNode->m_pOwner == nullptr || pNode->m_pOwnerClass == nullptr ||
                !oIsKindOfMetaClass(pNode->m_pOwnerClass, oIEntityCpnt::GetStaticMetaClass()))
                continue;
            oCEntity* pTarget = static_cast<oIEntityCpnt*>(pNode->m_pOwner)->GetEntity();
            // Add refuses an entity already in the list, so one with several nodes is hit only
            // through the first in sorted order. The own entity is tested before Add and never
            // enters the list.
            if (pTarget == nullptr || pTarget == m_pEntity || !m_oHitList.Add(pTarget))
                continue;
            // From (0, 1, 0) along +Z, a node at (2, 1, 6) with radius 1 gives fT = 6 - 1 = 5 and
            // the level point (0, 1, 5). The direction to the node is about (0.89, 0, 0.45), so
            // the hit position is about (1.11, 1, 5.55), on the node's rim facing the path.
            const float fT = oCVec3::Dot(v3Axis, pNode->m_v3Position - a_v3Start) - pNode->m_fRadius;
            const oCVec3 v3Level = a_v3Start + v3Axis * fT;
            m4Attacker.SetTranslationPart(v3Level);
            const oCVec3 v3Dir = HorizontalDirection(v3Level, pNode->m_v3Position);
            const oCVec3 v3Position = pNode->m_v3Position - v3Dir * pNode->m_fRadius;
            const oCVec3 v3Normal = v3Dir * -1.0f;
            // Nodes beyond the obstacle are shielded by it: with fObstacle 4.01, a node at fT 5
            // ends the loop.
            if (fObstacle > 0.0f && fObstacle < fT)
                break;
            // A failed publish ends the sweep at once, with no further use of members.
            if (!m_oHitPositionOutput.PublishVec3(v3Position) || !m_oHitDirectionOutput.PublishVec3(v3Normal))
                return;
            // The receivers may have destroyed the node itself.
            if (!oNodes.IsAlive(u))
                continue;
            // A stopping node takes this branch instead of the normal hit: it gets the collision
            // damage, and the on-hit component is not started for it.
            if (bSameWorld && m_oCollisionTester.Test(*pNode))
            {
                bStopped = true;
                if (!m_pEntity->SetPosition(v3Level,
                                            "CpntGpnProjectileAttack::_DamageAllHittableGpnInLine - Collide Gpn") ||
                    !oAlive.IsAlive())
                    return;
                // The next step starts where the entity now is, not where it
                // was stopped from (that would sweep back over the path).
                m_v3PreviousEnd = v3Level;
                m_oTraverser.m_v3End = v3Level;
                oRequestEntityCpntActivate(m_pOnGpnCollision);
                if (!oAlive.IsAlive() || !oNodes.IsAlive(u))
                    return;
                Deliver(pTarget, oCollisionDamage, v3Position, v3Normal, m4Attacker);
                if (!oAlive.IsAlive())
                    return;
                break;
            }
            oRequestEntityCpntActivate(m_pOnHit);
            if (!oAlive.IsAlive())
                return;
            if (!oNodes.IsAlive(u))
                continue;
            Deliver(pTarget, oDamage, v3Position, v3Normal, m4Attacker);
            if (!oAlive.IsAlive())
                return;
        }
    }
    // A node that stopped the entity came before the obstacle, so the obstacle must not move it
    // again.
    if (bStopped || !(fObstacle > 0.0f))
        return;
    if (!m_oHitPositionOutput.PublishVec3(v3Obstacle) || !m_oHitDirectionOutput.PublishVec3(v3ObstacleNormal))
        return;
    if (!m_pEntity->SetPosition(v3Obstacle,
                                "CpntGpnProjectileAttack::_DamageAllHittableGpnInLine - Collide Physic Volume") ||
        !oAlive.IsAlive())
        return;
    // Both ends are set to the stop point, so the debug band ends there and the next step starts
    // there.
    m_oTraverser.m_v3End = v3Obstacle;
    m_v3PreviousEnd = v3Obstacle;
    // Nothing touches the component after this call, so no liveness test is needed.
    oRequestEntityCpntActivate(m_pOnPhysicCollision);
}

void oCEntityCpntGpnProjectileAttack::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    if (!Settings().m_bDebugDraw)
        return;
    const oCColor cRed(1.0f, 0.0f, 0.0f, 1.0f);
    const oCVec3& v3Start = m_oTraverser.m_v3Position;
    const oCVec3& v3End = m_oTraverser.m_v3End;
    const float fWidth = m_oTraverser.m_fWidth;
    // A band without width has no outline, so only its centre line is drawn.
    if (!(fWidth > 0.0f))
    {
        a_rDrawer.DrawLine(v3Start, v3End, cRed, 1.0f);
        return;
    }
    const oCVec3 v3 = v3End - v3Start;
    const float fSquared = v3.SquaredLength();
    // Swapping X and Z with one sign changed gives a horizontal vector square to the path, scaled
    // to half the width. For a path of 10 along +Z and width 2 it is (-1, 0, 0), so the long edges
    // lie at X = -1 and X = 1.
    const oCVec3 v3Side = fSquared > 3e-6f ? oCVec3(-v3.m_fZ, 0.0f, v3.m_fX) * (fWidth * 0.5f / std::sqrt(fSquared))
                                           : oCVec3(-fWidth * 0.5f, 0.0f, 0.0f);
    a_rDrawer.DrawLine(v3Start + v3Side, v3Start - v3Side, cRed, 1.0f);
    a_rDrawer.DrawLine(v3End + v3Side, v3End - v3Side, cRed, 1.0f);
    a_rDrawer.DrawLine(v3Start + v3Side, v3End + v3Side, cRed, 1.0f);
    a_rDrawer.DrawLine(v3Start - v3Side, v3End - v3Side, cRed, 1.0f);
}
