/*
 * Flies a fixed pool of shots whose velocity is kept as a direction and a speed, which Move
 * multiplies together, changes and splits again. Load fills the tuning and builds the pool through
 * InitPool; Launch and LaunchAt both claim a record through Start and then set its direction and
 * speed. Collide must follow Move, because it measures the fall and sweeps the walls from the
 * position Move saved. It changes the state or the flight, IsFinished reads the result, and Remove
 * gives back what Start took. Apart from IsFinished, the per-shot methods ignore an index at or
 * above m_u8LiveCount.
 */
#include "Legacy/Gameplay/Enemies/CKProjectileTypeBallisticPFX.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pair repeats the numbers in ClassWord and GetClassId; all three have to agree.
const CKTClassRegistration<CKProjectileTypeBallisticPFX> s_oBallisticRegistration(12, 80);
} // namespace

void CKProjectileTypeBallisticPFX::Clear()
{
    for (CSBallisticProjectile& r : m_vStore)
    {
        // Records only borrow their spheres, so each goes back to the collision service before the
        // store, and with it the last pointer to it, is dropped.
        GiveBackHitSphere(r.m_pHitSphere);
        r.m_pHitSphere = nullptr;
    }
    IKProjectileType::Clear();
    m_vStore.clear();
    m_vStore.shrink_to_fit();
}

int CKProjectileTypeBallisticPFX::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[7] = {};
    std::vector<CSGLeaf*> vNodes;
    CParticlesNodeFx* pImpact = nullptr;
    CParticlesNodeFx* pFlight = nullptr;
    CTrailNodeFx* pTrail = nullptr;
    std::uint16_t uSphereFlags = 0;
    std::uint8_t uSphereKind = 0;
    // The && chain reads the fields in record order and stops at the first failure. Values wait in
    // locals until the whole record has been read; Clear then undoes a failed load.
    const bool bRead = LoadHead(a_pFile) && a_pFile->ReadValues(afValues, 4, 7) == 28
                    && KReadKindRef(a_pFile, pImpact, CParticlesNodeFx::ClassWord)
                    && KReadKindRef(a_pFile, pFlight, CParticlesNodeFx::ClassWord)
                    && KReadKindRef(a_pFile, pTrail, CTrailNodeFx::ClassWord)
                    && a_pFile->ReadValues(&uSphereFlags, 2, 1) == 2 && a_pFile->ReadValues(&uSphereKind, 1, 1) == 1
                    && ReadNodes(a_pFile, vNodes);
    if (!bRead)
    {
        Clear();
        return 0;
    }
    m_fGravity = afValues[0];
    m_fRestitution = afValues[1];
    m_fDrag = afValues[2];
    m_fMaxAge = afValues[3];
    m_fRadius = afValues[4];
    m_fFxSpeed = afValues[5];
    m_fTrailHalfHeight = afValues[6];
    m_pImpactParticles = pImpact;
    m_pFlightParticles = pFlight;
    m_pTrail = pTrail;
    m_u16SphereFlags = uSphereFlags;
    m_u8SphereKind = uSphereKind;
    InitPool(vNodes);
    return 1;
}

void CKProjectileTypeBallisticPFX::InitPool(const std::vector<CSGLeaf*>& a_rNodes)
{
    // The assign below overwrites every record, so spheres still held from an earlier pool must be
    // given back first.
    for (CSBallisticProjectile& r : m_vStore)
        GiveBackHitSphere(r.m_pHitSphere);
    // Indices and the live count are bytes. With 300 nodes, 255 records are made, numbered 0 to
    // 254, and the other 45 nodes are left untouched.
    const std::size_t uCount = std::min<std::size_t>(a_rNodes.size(), 255);
    m_vStore.assign(uCount, CSBallisticProjectile{});
    for (std::size_t i = 0; i < uCount; ++i)
    {
        m_vStore[i].m_pNode = a_rNodes[i];
        m_vStore[i].m_u8Index = std::uint8_t(i);
        ShowNode(a_rNodes[i], false);
    }
    LinkRecords(m_vStore);
    // These equal the tolerances Collide passes for a shot that is not falling.
    m_oProbe.m_fTolerance1 = m_fRadius;
    m_oProbe.m_fTolerance2 = 2.0f * m_fRadius;
}

void CKProjectileTypeBallisticPFX::SetTrailSegment(const CSBallisticProjectile& a_rShot)
{
    if (!m_pTrail)
        return;
    const KV3d& p = a_rShot.m_v3Position;
    // The strip's segment is vertical and centred on the shot: at height 3 with a half height of
    // 0.5 it runs from 2.5 to 3.5.
    m_pTrail->SetStripPoints(a_rShot.m_u8Index, {p.x, p.y - m_fTrailHalfHeight, p.z}, {p.x, p.y + m_fTrailHalfHeight, p.z});
}

CSBallisticProjectile* CKProjectileTypeBallisticPFX::Start(const KV3d& a_rStart, IKBaseClass* a_pOwner)
{
    const int iRecord = ChooseLaunchRecord();
    if (iRecord < 0)
        return nullptr;
    CSBallisticProjectile& r = *GetShot(std::uint8_t(iRecord));
    // A plain assignment, so a resting bit left from an earlier flight goes too.
    r.m_u8State = StateAlive;
    r.m_fAge = 0.0f;
    r.m_oContact = CSGroundContact{};
    // With both positions equal, a Collide before the first Move sees neither a fall nor a motion
    // to sweep.
    r.m_v3Position = r.m_v3PrevPosition = a_rStart;
    ShowNode(r.m_pNode, true);
    SetNodePositionOf(r.m_pNode, a_rStart);
    if ((m_u32Flags & FlagTrail) && m_pTrail)
    {
        SetTrailSegment(r);
        m_pTrail->SetStripEmitting(r.m_u8Index, true, false);
    }
    PlaceNode(std::uint8_t(iRecord));
    // A shot taken over keeps its sphere, set up afresh for this flight.
    r.m_pHitSphere =
        TakeHitSphere(r.m_pHitSphere, r.m_pNode, m_fRadius, a_pOwner, a_rStart, m_u8SphereKind, m_u16SphereFlags);
    return &r;
}

void CKProjectileTypeBallisticPFX::Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed,
                                          IKBaseClass* a_pOwner)
{
    if (CSBallisticProjectile* p = Start(a_rStart, a_pOwner))
    {
        // The direction is expected to be a unit vector. One of length 2 with speed 10 moves at 20
        // (drag and gravity aside), and the first Move then stores it as a unit vector and speed
        // 20.
        p->m_fSpeed = a_fSpeed;
        p->m_v3Direction = a_rDirection;
    }
}

void CKProjectileTypeBallisticPFX::LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed,
                                            IKBaseClass* a_pOwner, const KV3d*, float)
{
    CSBallisticProjectile* p = Start(a_rStart, a_pOwner);
    if (!p)
        return;
    KV3d v = BallisticVelocity(a_rStart, a_rTarget, a_fSpeed, m_fGravity);
    const float fLength = NormaliseVelocity(v);
    // When the velocity has no length, the straight line to the target supplies a direction, while
    // the speed becomes 0 and the shot simply drops under gravity.
    p->m_v3Direction = fLength > 0.0f ? v : LineDirection(a_rStart, a_rTarget);
    p->m_fSpeed = std::min(fLength, MaxLaunchSpeed);
}

void CKProjectileTypeBallisticPFX::Move(std::uint8_t a_uIndex, float a_fDt)
{
    CSBallisticProjectile* p = GetShot(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    if (!(p->m_u8State & StateResting))
    {
        // Drag takes a share of the speed before gravity is added: with drag 0.5, speed 20 and a
        // step of 0.1 the speed becomes 19.
        p->m_fSpeed -= m_fDrag * p->m_fSpeed * a_fDt;
        p->m_v3PrevPosition = p->m_v3Position;
        KV3d v{p->m_v3Direction.x * p->m_fSpeed, p->m_v3Direction.y * p->m_fSpeed, p->m_v3Direction.z * p->m_fSpeed};
        // Gravity changes the velocity before the position uses it, so a shot starting at rest
        // already falls in its first step.
        v.y -= m_fGravity * a_fDt;
        p->m_v3Position.x += v.x * a_fDt;
        p->m_v3Position.y += v.y * a_fDt;
        p->m_v3Position.z += v.z * a_fDt;
        const float fSpeed = V3dNormalize(v);
        // V3dNormalize returns the length and leaves v a unit vector. At zero length the old
        // direction stays, so that a stopped shot still has a heading.
        if (fSpeed > 0.0f)
            p->m_v3Direction = v;
        p->m_fSpeed = fSpeed;
        if ((m_u32Flags & FlagFlightFx) && p->m_fSpeed > m_fFxSpeed)
            EmitParticle(m_pFlightParticles, p->m_v3Position, false);
        if (m_u32Flags & FlagTrail)
            SetTrailSegment(*p);
    }
    // Outside the resting test, so a landed shot can still reach the maximum age.
    p->m_fAge += a_fDt;
}

void CKProjectileTypeBallisticPFX::ImpactTest(const CSBallisticProjectile& a_rShot)
{
    // The speed at the moment of the call decides; the bounce paths call this after their loss, so
    // a weak rebound gives no particles.
    if ((m_u32Flags & FlagImpactFx) && a_rShot.m_fSpeed > m_fFxSpeed)
        EmitParticle(m_pImpactParticles, a_rShot.m_v3Position, true);
}

void CKProjectileTypeBallisticPFX::BounceOffWalls(CSBallisticProjectile& a_rShot)
{
    CKSrvCollision* pCollision = Collision();
    if (!pCollision)
        return;
    const KV3d& vFrom = a_rShot.m_v3PrevPosition;
    const KV3d vMotion{a_rShot.m_v3Position.x - vFrom.x, a_rShot.m_v3Position.y - vFrom.y,
                       a_rShot.m_v3Position.z - vFrom.z};
    // The sphere is swept along the whole last move, from the saved position to the present one,
    // so a wall crossed within one step is still found. Of the two contacts only the first is
    // used.
    CSSphereSweep oSweep;
    oSweep.m_vOrigin = vFrom;
    oSweep.m_vMotion = vMotion;
    oSweep.m_fRadius = m_fRadius;
    CSWallContact oHit;
    CSWallContact oSecond;
    oHit.Reset();
    oSecond.Reset();
    pCollision->SweepSphereAgainstWalls(oSweep, oHit, oSecond);
    if (oHit.m_iState == CSWallContact::None)
        return;
    KV3d c{oHit.m_vNormal.x, 0.0f, oHit.m_vNormal.z};
    V3dNormalize(c);
    const KV3d w{c.z, 0.0f, -c.x};
    const float t = oHit.m_fFraction;
    // The centre at the moment of contact: a move of 4 along x from 0 with fraction 0.25 gives x =
    // 1.
    const KV3d h{vFrom.x + vMotion.x * t, vFrom.y + vMotion.y * t, vFrom.z + vMotion.z * t};
    const float fE = m_fRestitution;
    const float k = (h.x - a_rShot.m_v3Position.x) * w.x + (h.z - a_rShot.m_v3Position.z) * w.z;
    a_rShot.m_v3Position.x += w.x * k * (1.0f + fE);
    a_rShot.m_v3Position.z += w.z * k * (1.0f + fE);
    const float d = a_rShot.m_v3Direction.x * w.x + a_rShot.m_v3Direction.z * w.z;
    a_rShot.m_v3Direction.x -= w.x * d * (1.0f + fE);
    a_rShot.m_v3Direction.z -= w.z * d * (1.0f + fE);
    a_rShot.m_fSpeed -= a_rShot.m_fSpeed * std::fabs(d) * (1.0f - fE);
    ImpactTest(a_rShot);
}

int CKProjectileTypeBallisticPFX::Collide(std::uint8_t a_uIndex)
{
    CSBallisticProjectile* p = GetShot(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return CSGroundContact::NoGround;
    const KV3d vProbe{p->m_v3Position.x, p->m_v3Position.y - m_fRadius, p->m_v3Position.z};
    // A fall this move widens the probe by its height, so that a fast shot
    // cannot pass through a floor between two frames.
    const float fFall = p->m_v3PrevPosition.y - p->m_v3Position.y;
    const float fWiden = fFall > 0.0f ? fFall : 0.0f;
    // With radius 0.5 and a fall of 2 in this move, the tolerances grow from 0.5 and 1 to 2.5 and
    // 3.
    const int iKind = ProbeGround(p->m_oContact, vProbe, m_fRadius + fWiden, 2.0f * m_fRadius + fWiden);
    const bool bContact = iKind == CSGroundContact::Below || iKind == CSGroundContact::FarBelow
                       || iKind == CSGroundContact::NoGround;
    if (m_u32Flags & FlagBounce)
    {
        if (iKind == CSGroundContact::Below)
        {
            const KV3d& n = p->m_oContact.m_vNormal;
            const float fE = m_fRestitution;
            // Lifts the shot out along the normal and beyond by the restitution: on level ground a
            // distance of 0.2 with restitution 0.5 raises it 0.3.
            const float k = p->m_oContact.m_fDistance * n.y * (1.0f + fE);
            p->m_v3Position.x += n.x * k;
            p->m_v3Position.y += n.y * k;
            p->m_v3Position.z += n.z * k;
            // Turns back the part of the direction along the normal. On level ground with
            // restitution 0.5, (0.6, -0.8, 0) becomes (0.6, 0.4, 0) and a speed of 10 loses 10 *
            // 0.8 * 0.5 = 4. The direction is no longer a unit vector until the next Move
            // normalises it.
            const float d = GfxDot3(p->m_v3Direction, n);
            p->m_v3Direction.x -= n.x * d * (1.0f + fE);
            p->m_v3Direction.y -= n.y * d * (1.0f + fE);
            p->m_v3Direction.z -= n.z * d * (1.0f + fE);
            p->m_fSpeed -= p->m_fSpeed * std::fabs(d) * (1.0f - fE);
            ImpactTest(*p);
        }
        else if (iKind == CSGroundContact::FarBelow || iKind == CSGroundContact::NoGround)
            BounceOffWalls(*p);
    }
    else if (m_u32Flags & FlagLand)
    {
        // The resting bit makes the landing happen once, though contact is found again at each
        // later test.
        if (bContact && !(p->m_u8State & StateResting))
        {
            p->m_fSpeed = 0.0f;
            p->m_u8State |= StateResting;
            // The sphere is only switched off here; the shot keeps it until Remove or a new launch
            // deals with it.
            if (p->m_pHitSphere)
                p->m_pHitSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
            ImpactTest(*p);
        }
    }
    else if (bContact)
    {
        // This only marks the shot: IsFinished reports it from now on, and its node, strip and
        // sphere stay until Remove.
        p->m_u8State &= std::uint8_t(~StateAlive);
        ImpactTest(*p);
    }
    return iKind;
}

bool CKProjectileTypeBallisticPFX::IsFinished(std::uint8_t a_uIndex)
{
    const CSBallisticProjectile* p = GetShot(a_uIndex);
    if (!p || !(p->m_u8State & StateAlive))
        return true;
    // A landed shot has speed 0, so in land mode this flag ends it at the first test after
    // contact.
    if ((m_u32Flags & FlagEndSlow) && p->m_fSpeed < SlowSpeed)
        return true;
    return (m_u32Flags & FlagEndOld) && p->m_fAge > m_fMaxAge;
}

void CKProjectileTypeBallisticPFX::Remove(std::uint8_t a_uIndex)
{
    CSBallisticProjectile* p = GetShot(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    p->m_u8State = 0;
    ShowNode(p->m_pNode, false);
    if ((m_u32Flags & FlagTrail) && m_pTrail)
        m_pTrail->SetStripEmitting(p->m_u8Index, false, true);
    GiveBackHitSphere(p->m_pHitSphere);
    // Start hands this pointer to TakeHitSphere for reuse, so a stale one would bring back a
    // sphere the shot no longer holds.
    p->m_pHitSphere = nullptr;
    RemoveRecord(a_uIndex);
}

void CKProjectileTypeBallisticPFX::PlaceNode(std::uint8_t a_uIndex)
{
    const CSBallisticProjectile* p = GetShot(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    if (!(m_u32Flags & FlagOrient))
    {
        SetNodePositionOf(p->m_pNode, p->m_v3Position);
        return;
    }
    ResetNodeFrame(p->m_pNode, p->m_v3Position);
    if (!p->m_pNode)
        return;
    KV3d g{p->m_v3Direction.x, 0.0f, p->m_v3Direction.z};
    V3dNormalize(g);
    // Rounding can push a normalised component just past 1, where acos gives no number.
    if (std::fabs(g.z) > 1.0f)
        g = {0.0f, 0.0f, g.z < 0.0f ? -1.0f : 1.0f};
    float fHeading = std::acos(g.z);
    // The arc cosine covers only half a turn, so the sign of x picks the other half: direction
    // (-1, 0, 0) gives 90 degrees, turned into 270.
    if (g.x < 0.0f)
        fHeading = TwoPi - fHeading;
    // The clamp keeps asin in its domain. A climb with y = 0.5 is a pitch of 30 degrees, applied
    // as 330.
    const float fPitch = std::asin(std::clamp(p->m_v3Direction.y, -1.0f, 1.0f));
    RotateNodeFrame(p->m_pNode, {0.0f, 1.0f, 0.0f}, fHeading * Degrees);
    RotateNodeFrame(p->m_pNode, {1.0f, 0.0f, 0.0f}, (TwoPi - fPitch) * Degrees);
}

void CKProjectileTypeBallisticPFX::OnContact(void* a_pElement)
{
    if (!(m_u32Flags & FlagBounce) || !a_pElement)
        return;
    const auto* pLink = static_cast<const CSProjectileContactLink*>(a_pElement);
    const CSPairContact* pContacts = KCollisionContacts();
    if (pLink->m_uContact == CSCollisionPair::NoContact || pLink->m_uContact >= CKSrvCollision::ContactCount
        || !pContacts)
        return;
    const CSPairContact& rEntry = pContacts[pLink->m_uContact];
    if (!(rEntry.m_uFlags & CSPairContact::HasNormal))
        return;
    const CSProjectileSlot* pSlots = KCollisionProjectileSlots();
    if (!pSlots || pLink->m_uSlot >= CKSrvCollision::ProjectileCount)
        return;
    const CKDynBSphereProjectile* pSphere = pSlots[pLink->m_uSlot].m_pSphere;
    CSBallisticProjectile* p = nullptr;
    // Shots without a sphere hold null, hence the test of pSphere: a null slot must not match one
    // of them.
    for (std::uint8_t i = 0; i < m_u8LiveCount && !p; ++i)
        if (pSphere && GetShot(i)->m_pHitSphere == pSphere)
            p = GetShot(i);
    if (!p)
        return;
    const KV3d n{rEntry.m_vNormal.x, rEntry.m_vNormal.y, rEntry.m_vNormal.z};
    KV3d v{p->m_v3Direction.x * p->m_fSpeed, p->m_v3Direction.y * p->m_fSpeed, p->m_v3Direction.z * p->m_fSpeed};
    const float o = GfxDot3(n, v);
    // Only motion along the normal is reflected. Afterwards the product is negative, so a second
    // report of the same contact does not turn the shot back again.
    if (!(o > 0.0f))
        return;
    // Puts the centre one radius back from the contact point, against the normal.
    p->m_v3Position = {rEntry.m_vPoint.x - n.x * m_fRadius, rEntry.m_vPoint.y - n.y * m_fRadius,
                       rEntry.m_vPoint.z - n.z * m_fRadius};
    if (CKDynBSphereProjectile* pHit = p->m_pHitSphere)
    {
        pHit->m_uVolumeFlags |= IKBoundingVolume::FlagTracksMotion | IKBoundingVolume::FlagMoving;
        // Zero displacement and equal end points keep this correction from counting as motion of
        // the sphere.
        pHit->m_vDisplacement = {0.0f, 0.0f, 0.0f};
        pHit->m_vPrevious = pHit->m_vCurrent = {p->m_v3Position.x, p->m_v3Position.y, p->m_v3Position.z};
    }
    v = {v.x - 2.0f * o * n.x, v.y - 2.0f * o * n.y, v.z - 2.0f * o * n.z};
    const float fSpeed = V3dNormalize(v);
    if (fSpeed > 0.0f)
        p->m_v3Direction = v;
    // Here the restitution scales the whole speed, not just the part along the normal: 10 straight
    // on with 0.5 comes back at 5.
    p->m_fSpeed = fSpeed * m_fRestitution;
    ImpactTest(*p);
}
