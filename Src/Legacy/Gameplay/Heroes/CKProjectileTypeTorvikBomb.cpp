/*
 * Simulates a pool of rolling, bouncing bombs that explode when their fuse runs out. Load reads
 * the tuning values and builds the pool; Start brings the next free record to life, and the live
 * records fill the indexes below m_u8LiveCount. Move advances a bomb and burns its fuse, Collide
 * probes the ground and walls and stores the contact that the next Move uses for the shadow, and
 * OnContact handles hits reported for the bomb's sphere. Clearing StateAlive only marks a bomb as
 * finished; Remove then releases its node, shadow and sphere.
 */
#include "Legacy/Gameplay/Heroes/CKProjectileTypeTorvikBomb.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKProjectileTypeTorvikBomb> s_oBombRegistration(12, 79);

} // namespace

void CKProjectileTypeTorvikBomb::Clear()
{
    // The records hold the pointers to their hit spheres, so the spheres go back before the
    // records are destroyed.
    for (CSBombProjectile& r : m_vStore)
    {
        GiveBackHitSphere(r.m_pHitSphere);
        r.m_pHitSphere = nullptr;
    }
    IKProjectileType::Clear();
    m_vStore.clear();
    m_vStore.shrink_to_fit();
    m_pShadow = nullptr;
}

// Both references are optional, and the explosion object is passed on only if it is an
// IKSerializable. Other save kinds do nothing and still answer 1.
int CKProjectileTypeTorvikBomb::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        if (m_pShadow)
            m_pShadow->DeclareSave(a_iKind);
        if (auto* pObject = dynamic_cast<IKSerializable*>(m_pExplosionObject))
            pObject->DeclareSave(a_iKind);
    }
    return 1;
}

int CKProjectileTypeTorvikBomb::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Everything after the head is read into locals and committed only when the whole record was
    // good. Each step is joined with bRead, so after the first failure nothing more is read.
    float afValues[8] = {};
    std::array<CParticlesNodeFx*, 4> apSparks{};
    CParticlesNodeFx* pDust = nullptr;
    std::uint32_t auExplosion[7] = {};
    IKBaseClass* pExplosionObject = nullptr;
    CKShadowCpnt* pShadow = nullptr;
    std::vector<CSGLeaf*> vNodes;
    bool bRead = LoadHead(a_pFile) && a_pFile->ReadValues(afValues, 4, 8) == 32;
    for (CParticlesNodeFx*& rSpark : apSparks)
        bRead = bRead && KReadKindRef(a_pFile, rSpark, CParticlesNodeFx::ClassWord);
    bRead = bRead && KReadKindRef(a_pFile, pDust, CParticlesNodeFx::ClassWord)
         && a_pFile->ReadValues(auExplosion, 4, 7) == 28 && KReadObjectRef(a_pFile, pExplosionObject)
         && KReadKindRef(a_pFile, pShadow, CKShadowCpnt::ClassWord) && ReadNodes(a_pFile, vNodes);
    if (!bRead)
    {
        // LoadHead has already run on the object itself by now, so a failed load empties it
        // instead of leaving it half filled.
        Clear();
        return 0;
    }
    m_fGravity = afValues[0];
    m_fRestitution = afValues[1];
    m_fDrag = afValues[2];
    m_fRadius = afValues[3];
    m_fDustSpeed = afValues[4];
    m_fFuseTime = afValues[5];
    m_fBombValueA = afValues[6];
    m_fBombValueB = afValues[7];
    m_apSparkParticles = apSparks;
    m_pDustParticles = pDust;
    std::copy(std::begin(auExplosion), std::end(auExplosion), std::begin(m_auExplosion));
    m_pExplosionObject = pExplosionObject;
    KMecaExplosionParams(m_oExplosion, m_auExplosion, m_pExplosionObject);
    m_pShadow = pShadow;
    // Must follow the assignment of m_fRadius, from which InitPool derives the probe tolerances.
    InitPool(vNodes);
    return 1;
}

void CKProjectileTypeTorvikBomb::InitPool(const std::vector<CSGLeaf*>& a_rNodes)
{
    // The assign below overwrites the old records, and with them the only pointers this class
    // keeps to their spheres.
    for (CSBombProjectile& r : m_vStore)
        GiveBackHitSphere(r.m_pHitSphere);
    // Indexes and the live count are 8 bits wide, so 300 nodes give 255 bombs and the remaining
    // nodes are not used.
    const std::size_t uCount = std::min<std::size_t>(a_rNodes.size(), 255);
    m_vStore.assign(uCount, CSBombProjectile{});
    for (std::size_t i = 0; i < uCount; ++i)
    {
        m_vStore[i].m_pNode = a_rNodes[i];
        ShowNode(a_rNodes[i], false);
    }
    // Linked only after the assign, which may move the vector's storage; resizing m_vStore later
    // would need the linking done again.
    LinkRecords(m_vStore);
    m_oProbe.m_fTolerance1 = m_fRadius;
    m_oProbe.m_fTolerance2 = 2.0f * m_fRadius;
}

// The comparisons are strict, so an exact quarter belongs to the lower stage. With a fuse time of
// 4, a fuse of 1.0 gives 0, 2.5 gives 2 and 3.5 gives 3.
int CKProjectileTypeTorvikBomb::SparkStage(float a_fFuse) const
{
    if (a_fFuse > 0.75f * m_fFuseTime)
        return 3;
    if (a_fFuse > 0.5f * m_fFuseTime)
        return 2;
    if (a_fFuse > 0.25f * m_fFuseTime)
        return 1;
    return 0;
}

void CKProjectileTypeTorvikBomb::AddShadow(CSBombProjectile& a_rBomb) const
{
    auto* pNode = dynamic_cast<CNode*>(a_rBomb.m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    // The request passed is the bomb's own m_oShadowPlace, the one Move keeps up to date. The test
    // on m_uRegistered keeps a bomb from being added twice, and RemoveShadow uses the opposite
    // test.
    if (m_pShadow && pNode && pShadows && a_rBomb.m_oShadowPlace.m_uRegistered == 0)
        pShadows->AddShadow(m_pShadow, pNode, &a_rBomb.m_oShadowPlace);
}

void CKProjectileTypeTorvikBomb::RemoveShadow(CSBombProjectile& a_rBomb) const
{
    auto* pNode = dynamic_cast<CNode*>(a_rBomb.m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    if (m_pShadow && pNode && pShadows && a_rBomb.m_oShadowPlace.m_uRegistered != 0)
        pShadows->RemoveShadow(pNode, m_pShadow);
}

// Takes over the first free record and makes it live, or answers null when the pool is full.
// Direction and speed keep the values of the record's previous use, so the caller must set both,
// as Launch and LaunchAt do.
CSBombProjectile* CKProjectileTypeTorvikBomb::Start(const KV3d& a_rStart, IKBaseClass* a_pOwner)
{
    // A full pool takes no bomb over.
    if (m_u8LiveCount >= m_vpProjectiles.size())
        return nullptr;
    CSBombProjectile& r = *GetBomb(m_u8LiveCount++);
    // A plain assignment, which also drops a fuse bit left from an earlier bomb.
    r.m_u8State = StateAlive;
    r.m_fRollAngle = 0.0f;
    r.m_fFuse = 0.0f;
    r.m_fAge = 0.0f;
    r.m_oContact = CSGroundContact{};
    r.m_vPosition = r.m_vPrevPosition = a_rStart;
    ShowNode(r.m_pNode, true);
    SetNodePositionOf(r.m_pNode, a_rStart);
    // The place is filled field by field and not replaced, so m_uRegistered survives for the test
    // in AddShadow.
    r.m_oShadowPlace.m_afGroundPoint[0] = a_rStart.x;
    r.m_oShadowPlace.m_afGroundPoint[1] = a_rStart.y;
    r.m_oShadowPlace.m_afGroundPoint[2] = a_rStart.z;
    r.m_oShadowPlace.m_afGroundNormal[0] = 0.0f;
    r.m_oShadowPlace.m_afGroundNormal[1] = 1.0f;
    r.m_oShadowPlace.m_afGroundNormal[2] = 0.0f;
    r.m_oShadowPlace.m_fHeight = 0.0f;
    AddShadow(r);
    r.m_pHitSphere = TakeHitSphere(r.m_pHitSphere, r.m_pNode, m_fRadius, a_pOwner, a_rStart, 0, 0);
    return &r;
}

void CKProjectileTypeTorvikBomb::Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed,
                                        IKBaseClass* a_pOwner)
{
    if (CSBombProjectile* p = Start(a_rStart, a_pOwner))
    {
        // The direction should have length 1: Move multiplies it by the speed, so a longer vector
        // would launch a faster bomb. The MaxLaunchSpeed cap of LaunchAt does not apply here.
        p->m_vDirection = a_rDirection;
        p->m_fSpeed = a_fSpeed;
    }
}

void CKProjectileTypeTorvikBomb::LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed,
                                          IKBaseClass* a_pOwner, const KV3d* a_pTargetVelocity, float a_fLead)
{
    CSBombProjectile* p = Start(a_rStart, a_pOwner);
    if (!p)
        return;
    KV3d vAim = a_rTarget;
    if (a_pTargetVelocity)
    {
        // Leads a moving target by the horizontal flight time. At distance 20, speed 10 and lead
        // 1, fAhead is 2, so a target moving at 3 along x is aimed at 6 further on. A speed of
        // zero gives no lead, and a result that is not finite leaves the aim on the target itself.
        const float fDx = a_rTarget.x - a_rStart.x;
        const float fDz = a_rTarget.z - a_rStart.z;
        const float fLength = std::sqrt(fDx * fDx + fDz * fDz);
        const float fAhead = a_fSpeed > 0.0f ? fLength / a_fSpeed * a_fLead : 0.0f;
        if (std::isfinite(fAhead))
            vAim = {a_rTarget.x + a_pTargetVelocity->x * fAhead, a_rTarget.y + a_pTargetVelocity->y * fAhead,
                    a_rTarget.z + a_pTargetVelocity->z * fAhead};
    }
    KV3d v = BallisticVelocity(a_rStart, vAim, a_fSpeed, m_fGravity);
    // The bomb flies at the length of the solved velocity, not at a_fSpeed, and at most at
    // MaxLaunchSpeed. A zero solution has no direction to normalise, so the straight line to the
    // aim point stands in, with speed 0.
    const float fLength = NormaliseVelocity(v);
    p->m_vDirection = fLength > 0.0f ? v : LineDirection(a_rStart, vAim);
    p->m_fSpeed = std::min(fLength, MaxLaunchSpeed);
}

void CKProjectileTypeTorvikBomb::Explode(CSBombProjectile& a_rBomb)
{
    // The owner is known only through the sphere, so it is read before the sphere goes back. The
    // pointer is then cleared so that Remove does not return the same sphere again.
    IKBaseClass* pOwner = a_rBomb.m_pHitSphere ? a_rBomb.m_pHitSphere->m_pOwner : nullptr;
    GiveBackHitSphere(a_rBomb.m_pHitSphere);
    a_rBomb.m_pHitSphere = nullptr;
    a_rBomb.m_u8State &= std::uint8_t(~StateAlive);
    const KV3d vAt{a_rBomb.m_vPosition.x, a_rBomb.m_vPosition.y - m_fRadius, a_rBomb.m_vPosition.z};
    KMecaStartExplosion(&m_oExplosion, vAt, BlastKind, BlastMode, pOwner);
}

void CKProjectileTypeTorvikBomb::Move(std::uint8_t a_uIndex, float a_fDt)
{
    CSBombProjectile* p = GetBomb(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    // Drag takes a share of the speed: 10 with drag 0.5 over 0.1 seconds drops to 9.5. Gravity is
    // added next, and the position advances with the velocity that already includes it.
    p->m_fSpeed -= m_fDrag * p->m_fSpeed * a_fDt;
    p->m_vPrevPosition = p->m_vPosition;
    KV3d v{p->m_vDirection.x * p->m_fSpeed, p->m_vDirection.y * p->m_fSpeed, p->m_vDirection.z * p->m_fSpeed};
    v.y -= m_fGravity * a_fDt;
    p->m_vPosition.x += v.x * a_fDt;
    p->m_vPosition.y += v.y * a_fDt;
    p->m_vPosition.z += v.z * a_fDt;
    const float fSpeed = V3dNormalize(v);
    // A bomb at rest has no direction of its own, so the last one is kept and m_vDirection stays a
    // unit vector.
    if (fSpeed > 0.0f)
        p->m_vDirection = v;
    p->m_fSpeed = fSpeed;
    if (m_fRadius > 0.0f)
    {
        // Distance travelled over radius: speed 5 for 0.1 seconds on a radius of 0.5 turns the
        // bomb by 1 radian.
        p->m_fRollAngle += a_fDt * p->m_fSpeed / m_fRadius;
        if (p->m_fRollAngle > TwoPi)
            p->m_fRollAngle -= TwoPi;
    }
    if (p->m_fSpeed > m_fDustSpeed)
        EmitParticle(m_pDustParticles, p->m_vPosition, false);
    KSShadowRequest& rShadow = p->m_oShadowPlace;
    // This contact comes from the last Collide, so the shadow trails the bomb by one step. Near
    // ground it lies at the contact point; with the ground far off or missing it sits at the bomb
    // itself, facing up. Before any probe, the place set by Start stays.
    const int iKind = p->m_oContact.m_iState;
    if (iKind == CSGroundContact::OnSurface || iKind == CSGroundContact::Below)
    {
        rShadow.m_afGroundPoint[0] = p->m_oContact.m_vPoint.x;
        rShadow.m_afGroundPoint[1] = p->m_oContact.m_vPoint.y;
        rShadow.m_afGroundPoint[2] = p->m_oContact.m_vPoint.z;
        rShadow.m_afGroundNormal[0] = p->m_oContact.m_vNormal.x;
        rShadow.m_afGroundNormal[1] = p->m_oContact.m_vNormal.y;
        rShadow.m_afGroundNormal[2] = p->m_oContact.m_vNormal.z;
        rShadow.m_fHeight = p->m_oContact.m_fDistance;
    }
    else if (iKind != CSGroundContact::NotProbed)
    {
        rShadow.m_afGroundPoint[0] = p->m_vPosition.x;
        rShadow.m_afGroundPoint[1] = p->m_vPosition.y;
        rShadow.m_afGroundPoint[2] = p->m_vPosition.z;
        rShadow.m_afGroundNormal[0] = 0.0f;
        rShadow.m_afGroundNormal[1] = 1.0f;
        rShadow.m_afGroundNormal[2] = 0.0f;
        rShadow.m_fHeight = 0.0f;
    }
    if (p->m_u8State & StateFuseLit)
    {
        // The test comes before the time is added. With a fuse time of 1 and steps of 0.4, the
        // calls see 0, 0.4, 0.8 and 1.2: three sparks at stages 0, 1 and 3, then the explosion on
        // the fourth.
        if (p->m_fFuse > m_fFuseTime)
            Explode(*p);
        else
            EmitParticle(m_apSparkParticles[std::size_t(SparkStage(p->m_fFuse))], p->m_vPosition, false);
        p->m_fFuse += a_fDt;
    }
    p->m_fAge += a_fDt;
}

// Reverses the part of the direction along the unit normal and scales it by the restitution, then
// slows the whole bomb by the same factor. With restitution 0.5, direction (0.6, -0.8, 0) on flat
// ground gives g = -1.2 and (0.6, 0.4, 0), which is normalised, and the speed halves. Later
// bounces set the fuse bit again but do not restart m_fFuse.
void CKProjectileTypeTorvikBomb::Bounce(CSBombProjectile& a_rBomb, const KV3d& a_rNormal) const
{
    const float fE = m_fRestitution;
    const float g = GfxDot3(a_rBomb.m_vDirection, a_rNormal) * (1.0f + fE);
    a_rBomb.m_vDirection.x -= a_rNormal.x * g;
    a_rBomb.m_vDirection.y -= a_rNormal.y * g;
    a_rBomb.m_vDirection.z -= a_rNormal.z * g;
    V3dNormalize(a_rBomb.m_vDirection);
    a_rBomb.m_fSpeed *= fE;
    a_rBomb.m_u8State |= StateFuseLit;
}

int CKProjectileTypeTorvikBomb::Collide(std::uint8_t a_uIndex)
{
    CSBombProjectile* p = GetBomb(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount || !(p->m_u8State & StateAlive))
        return CSGroundContact::NoGround;
    // The ground is probed from the lowest point of the sphere. The tolerances grow by the height
    // fallen in this step, so a fast bomb still finds ground it has passed: radius 0.5 and a fall
    // of 1 give 1.5 and 2. A rising bomb adds nothing.
    const KV3d vProbe{p->m_vPosition.x, p->m_vPosition.y - m_fRadius, p->m_vPosition.z};
    const float fFall = p->m_vPrevPosition.y - p->m_vPosition.y;
    const float fWiden = fFall > 0.0f ? fFall : 0.0f;
    const int iKind = ProbeGround(p->m_oContact, vProbe, m_fRadius + fWiden, 2.0f * m_fRadius + fWiden);
    const float fE = m_fRestitution;
    // OnSurface matches neither branch: the bomb rolls on without a bounce, and its fuse is not
    // lit by that.
    if (iKind == CSGroundContact::Below)
    {
        const KV3d n = p->m_oContact.m_vNormal;
        // The factor n.y turns the vertical depth into a distance along the normal, and 1 + fE
        // carries the bomb past the surface by its rebound. A distance of 0.2 on flat ground with
        // restitution 0.5 moves it 0.3.
        const float k = p->m_oContact.m_fDistance * n.y * (1.0f + fE);
        p->m_vPosition.x += n.x * k;
        p->m_vPosition.y += n.y * k;
        p->m_vPosition.z += n.z * k;
        Bounce(*p, n);
    }
    else if (iKind == CSGroundContact::FarBelow || iKind == CSGroundContact::NoGround)
    {
        CKSrvCollision* pCollision = Collision();
        // The sweep covers the whole last step, from the position Move saved before advancing.
        const KV3d vFrom = p->m_vPrevPosition;
        const KV3d vMotion{p->m_vPosition.x - vFrom.x, p->m_vPosition.y - vFrom.y, p->m_vPosition.z - vFrom.z};
        CSWallContact oHit;
        CSWallContact oSecond;
        oHit.Reset();
        oSecond.Reset();
        if (pCollision)
        {
            CSSphereSweep oSweep;
            oSweep.m_vOrigin = vFrom;
            oSweep.m_vMotion = vMotion;
            oSweep.m_fRadius = m_fRadius;
            pCollision->SweepSphereAgainstWalls(oSweep, oHit, oSecond);
        }
        // Without ground or wall the bomb ends here with no explosion; its sphere and shadow stay
        // with it until Remove.
        if (oHit.m_iState == CSWallContact::None)
            p->m_u8State &= std::uint8_t(~StateAlive);
        else
        {
            KV3d h{oHit.m_vNormal.x, 0.0f, oHit.m_vNormal.z};
            V3dNormalize(h);
            const KV3d w{h.z, 0.0f, -h.x};
            const float t = oHit.m_fFraction;
            const KV3d vHit{vFrom.x + vMotion.x * t, vFrom.y + vMotion.y * t, vFrom.z + vMotion.z * t};
            const float k = (1.0f + fE) * ((vHit.x - p->m_vPosition.x) * w.x + (vHit.z - p->m_vPosition.z) * w.z);
            p->m_vPosition.x += w.x * k;
            p->m_vPosition.z += w.z * k;
            Bounce(*p, w);
        }
    }
    return iKind;
}

bool CKProjectileTypeTorvikBomb::IsFinished(std::uint8_t a_uIndex)
{
    const CSBombProjectile* p = GetBomb(a_uIndex);
    return !p || !(p->m_u8State & StateAlive);
}

void CKProjectileTypeTorvikBomb::Remove(std::uint8_t a_uIndex)
{
    CSBombProjectile* p = GetBomb(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    // Shadow and sphere are released while the record still holds them; RemoveRecord comes last
    // because it takes the index out of use.
    p->m_u8State = 0;
    ShowNode(p->m_pNode, false);
    RemoveShadow(*p);
    GiveBackHitSphere(p->m_pHitSphere);
    p->m_pHitSphere = nullptr;
    RemoveRecord(a_uIndex);
}

void CKProjectileTypeTorvikBomb::PlaceNode(std::uint8_t a_uIndex)
{
    const CSBombProjectile* p = GetBomb(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    // A nearly still bomb keeps its last orientation and only has its position set.
    if (p->m_fSpeed > RollSpeed)
    {
        ResetNodeFrame(p->m_pNode, p->m_vPosition);
        const KV3d& d = p->m_vDirection;
        // The roll axis is horizontal and at right angles to the travel: moving along +z turns
        // about +x. Close to vertical that vector shrinks towards zero, so the x axis replaces it.
        const GfxVector3 vAxis = std::fabs(d.y) > 0.99f ? GfxVector3{1.0f, 0.0f, 0.0f} : GfxVector3{d.z, 0.0f, -d.x};
        if (p->m_pNode)
            SetNodeRotation(p->m_pNode, vAxis, p->m_fRollAngle * Degrees);
    }
    SetNodePositionOf(p->m_pNode, p->m_vPosition);
}

void CKProjectileTypeTorvikBomb::OnContact(void* a_pElement)
{
    if (!a_pElement)
        return;
    const auto* pLink = static_cast<const CSProjectileContactLink*>(a_pElement);
    const CSPairContact* pContacts = KCollisionContacts();
    const CSProjectileSlot* pSlots = KCollisionProjectileSlots();
    // The link carries only table indexes, so each is checked against its table before use.
    if (pLink->m_uContact == CSCollisionPair::NoContact || pLink->m_uContact >= CKSrvCollision::ContactCount
        || pLink->m_uSlot >= CKSrvCollision::ProjectileCount || !pContacts || !pSlots)
        return;
    const CKDynBSphereProjectile* pSphere = pSlots[pLink->m_uSlot].m_pSphere;
    if (!pSphere || !pSphere->IsPooled())
        return;
    const CSPairContact& rEntry = pContacts[pLink->m_uContact];
    const KV3d n{rEntry.m_vNormal.x, rEntry.m_vNormal.y, rEntry.m_vNormal.z};
    // The other party: the member of the volume group the sphere touched.
    const IKBaseClass* pOther = nullptr;
    const CSVolumeGroup* pGroups = KCollisionVolumeGroups();
    const CKSrvCollision* pCollision = Collision();
    if (pGroups && pCollision && pLink->m_uGroup < pCollision->GetGroupCount()
        && pLink->m_uMember < CSVolumeGroup::MaxMembers)
        if (const IKBoundingVolume* pVolume = pGroups[pLink->m_uGroup].m_apMembers[pLink->m_uMember])
            pOther = pVolume->m_pOwner;
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    const IKHook* pLeader = pTrio ? pTrio->GetLeader() : nullptr;
    for (std::uint8_t i = 0; i < m_u8LiveCount; ++i)
    {
        CSBombProjectile& r = *GetBomb(i);
        if (r.m_pHitSphere != pSphere)
            continue;
        r.m_u8State |= StateFuseLit;
        if (pLeader && pOther == pLeader)
        {
            // The normal points from the bomb to the other party, so the kick goes away from the
            // leader and upwards. With n = (1, 0, 0) it becomes (-1, 1, 0) before normalising. If
            // n points straight up the sum is zero, and the bomb keeps its direction but still
            // gets KickSpeed.
            KV3d vKick{-n.x, 1.0f - n.y, -n.z};
            if (V3dNormalize(vKick) > 0.0f)
                r.m_vDirection = vKick;
            r.m_fSpeed = KickSpeed;
            continue;
        }
        KV3d v{r.m_vDirection.x * r.m_fSpeed, r.m_vDirection.y * r.m_fSpeed, r.m_vDirection.z * r.m_fSpeed};
        const float o = GfxDot3(v, n);
        // A bomb already moving away is not reflected, which would send it back into the object.
        // Written this way, the test also skips a NaN.
        if (!(o > 0.0f))
            continue;
        r.m_vPosition = {rEntry.m_vPoint.x - n.x * m_fRadius, rEntry.m_vPoint.y - n.y * m_fRadius,
                         rEntry.m_vPoint.z - n.z * m_fRadius};
        if (r.m_pHitSphere)
        {
            // The sphere is moved along with the bomb and its displacement zeroed, so it carries
            // no motion left over from before the hit.
            r.m_pHitSphere->m_vDisplacement = {0.0f, 0.0f, 0.0f};
            r.m_pHitSphere->m_vPrevious = r.m_pHitSphere->m_vCurrent = {r.m_vPosition.x, r.m_vPosition.y,
                                                                        r.m_vPosition.z};
        }
        // A full mirror reflection, with the restitution applied to the speed alone, unlike
        // Bounce. A velocity of (4, 3, 0) against n = (1, 0, 0) gives (-4, 3, 0), and at
        // restitution 0.5 the speed falls from 5 to 2.5.
        v = {v.x - 2.0f * o * n.x, v.y - 2.0f * o * n.y, v.z - 2.0f * o * n.z};
        const float fSpeed = V3dNormalize(v);
        if (fSpeed > 0.0f)
            r.m_vDirection = v;
        r.m_fSpeed = fSpeed * m_fRestitution;
    }
}
