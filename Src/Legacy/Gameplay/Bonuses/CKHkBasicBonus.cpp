/*
 * Drives one bonus from the moment it is placed or spawned until it goes out of play. Placing and
 * spawning reset age, delays and flags and leave the bonus resting; a throw then chooses between
 * resting, hopping and falling, and an attraction sets a target that takes precedence over the
 * mode. UpdateBy advances whichever applies by one time step, and its endings go through Pick to
 * Hide, whose hidden bit tells the pool to take the hook back. m_fHeight is shared by these steps:
 * it holds the height already included in the node's position, so each step applies differences to
 * it.
 */
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace
{
const CKTClassRegistration<CKHkBasicBonus> s_oBasicBonusRegistration(IKHook::Category, CKHkBasicBonus::ClassId);

// The probe tolerances of the bonuses' ground query: a point above its
// ground is on it (0); one that fell below it by up to a unit has gone
// through it (2).
const CSGroundThresholds s_oBonusThresholds = {0.0f, 1.0f, 0};

KV3d BonusAdd(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}

KV3d BonusScale(const KV3d& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}

KV3d BonusKV(const GfxVector3& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

CKSrvCollision* BonusCollision()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvCollision>(pPages->GetCollisionService()) : nullptr;
}

bool BonusIsDynamic(const ICollisionMesh* a_pMesh)
{
    return a_pMesh && a_pMesh->IsKindOf(CDynamicGround::ClassWord);
}

// Adds an emission point to a particle effect; a pick-up also starts the
// effect at its points.
void BonusEmitAt(CParticlesNodeFx* a_pFx, const KV3d& a_rPosition, bool a_bStart)
{
    if (a_bStart)
        KMecaBurstAt(a_pFx, a_rPosition);
    else if (a_pFx)
        a_pFx->EmitAt({a_rPosition.x, a_rPosition.y, a_rPosition.z}, nullptr);
}
} // namespace

int CKHkBasicBonus::DeclareSave(int a_iKind)
{
    // Kinds from KSaveCheckpoint to KSaveOptions register nothing; the answer is 1 in either case.
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int CKHkBasicBonus::Save(IKFile* a_pFile, int a_iKind)
{
    IKHkBonus::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    // Three references, then seven floats, after the base class's part. Load reads them in this
    // same order, so a change here needs the same change there and in RecordSize.
    KWriteObjectRef(a_pFile, m_pPool);
    KWriteObjectRef(a_pFile, m_pCpnt);
    KWriteObjectRef(a_pFile, m_pTarget);
    const float afValues[7] = {m_fLifetime,     m_fHeight,       m_fAge,         m_fAttractDelay,
                               m_vVelocity.x,   m_vVelocity.y,   m_vVelocity.z};
    a_pFile->WriteValues(afValues, 4, 7);
    return 1;
}

int CKHkBasicBonus::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkBonus::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[7];
    // The floats are read into a local array and must come to 7 * 4 = 28 bytes, so a short read
    // fails before any float member changes.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pPool, CKGrpBonusPool::ClassWord)
        || !KReadKindRef(a_pFile, m_pCpnt, CKBonusCpnt::ClassWord) || !KReadKindRef(a_pFile, m_pTarget, IKHook::ClassWord)
        || a_pFile->ReadValues(afValues, 4, 7) != 28)
        return 0;
    m_fLifetime = afValues[0];
    m_fHeight = afValues[1];
    m_fAge = afValues[2];
    m_fAttractDelay = afValues[3];
    m_vVelocity = {afValues[4], afValues[5], afValues[6]};
    // The ground contact is not in the record: it starts empty and is filled by the next probe.
    m_oGround = CSGroundContact();
    m_au8Cleared[0] = m_au8Cleared[1] = 0;
    return 1;
}

// The place relative to the parent node. It differs from the world place while the bonus hangs
// under a moving ground. The zero vector without a node or frame.
KV3d CKHkBasicBonus::GetPosition() const
{
    const GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    return pFrame ? BonusKV(pFrame->m_oModel.m_vPos) : KV3d{};
}

KV3d CKHkBasicBonus::GetWorldPosition() const
{
    GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    return pFrame ? BonusKV(GfxFrameGetWorldMatrix(pFrame)->m_vPos) : KV3d{};
}

bool CKHkBasicBonus::IsShown() const
{
    return m_pNode && !(m_pNode->m_uFlags & CSGLeaf::FlagHidden);
}

// Moves the node within its parent. With a_bMark false the caller has to mark the frame dirty
// itself, or its world matrix stays the old one.
void CKHkBasicBonus::SetPosition(const KV3d& a_rPosition, bool a_bMark)
{
    if (GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr)
    {
        pFrame->m_oModel.m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
        // A matrix still flagged as identity could be skipped in transforms and its new
        // translation lost.
        pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
        if (a_bMark)
            GfxFrameMarkDirty(pFrame);
    }
}

void CKHkBasicBonus::Show()
{
    if (m_pNode)
        m_pNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
}

// Common end of placing and spawning. FlagHung is only cleared here and the node keeps its parent,
// so a hung bonus has to go through Hide or Unhang first.
void CKHkBasicBonus::SetPlacedFlags(bool a_bKeepPlacedAt)
{
    std::uint32_t u = m_u32Flags & ~(FlagPlacedAt | FlagHung | (1u << 5));
    u |= FlagPlaced | 1u << 4 | 1u << 6 | ApproachFlies;
    if (a_bKeepPlacedAt)
        u |= FlagPlacedAt;
    m_u32Flags = u;
    SetMode(ModeResting);
}

void CKHkBasicBonus::Spawn(const KV3d& a_rPosition, float a_fLifetime)
{
    const float fBase = m_pCpnt ? m_pCpnt->m_fBaseHeight : 0.0f;
    m_fLifetime = a_fLifetime;
    m_fAge = 0.0f;
    // Attract refuses until the age exceeds this delay, so a bonus cannot be drawn in the instant
    // it appears.
    m_fAttractDelay = SpawnDelay;
    m_fHeight = fBase;
    // Drops any rotation and scale of the previous use. This has to come before SetPosition, as it
    // would wipe the new place.
    if (GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr)
        GfxFrameSetIdentity(pFrame);
    SetPosition({a_rPosition.x, a_rPosition.y + fBase, a_rPosition.z});
    Show();
    m_vVelocity = {};
    m_pTarget = nullptr;
    SetPlacedFlags(false);
}

void CKHkBasicBonus::PlaceAt(const KV3d& a_rPosition)
{
    PlaceAtMarked(a_rPosition, true);
}

// The position is taken as final: the base height must already be in it, as RecordPlace delivers
// it. Spawn, in contrast, adds it itself.
void CKHkBasicBonus::PlaceAtMarked(const KV3d& a_rPosition, bool a_bMark)
{
    SetPosition(a_rPosition, a_bMark);
    // Expiry is tested only for lifetimes above 0, so -1 means the bonus stays until it is taken
    // or released.
    m_fLifetime = -1.0f;
    m_fAge = 0.0f;
    // The age of 0 is already above -1, so a placed bonus can be attracted at once.
    m_fAttractDelay = -1.0f;
    m_pTarget = nullptr;
    m_fHeight = m_pCpnt ? m_pCpnt->m_fBaseHeight : 0.0f;
    Show();
    SetPlacedFlags(true);
}

bool CKHkBasicBonus::BeaconPlace(std::uint32_t a_uBeacon, KV3d& a_rPlace) const
{
    const CKSrvBeacon* pBeacons = KGetBeaconService();
    return RecordPlace(pBeacons ? pBeacons->GetBeaconData(a_uBeacon) : nullptr, a_rPlace);
}

// Decodes the place at the head of a beacon record: three 16-bit integers in steps of
// PositionUnit, with the component's base height added to y. False, with a_rPlace untouched, when
// there is no record.
bool CKHkBasicBonus::RecordPlace(const std::uint8_t* a_pRecord, KV3d& a_rPlace) const
{
    const std::uint8_t* pData = a_pRecord;
    if (!pData)
        return false;
    std::int16_t aiPosition[3];
    // Copied byte by byte because the record is a plain byte pointer with no promise of 16-bit
    // alignment.
    std::copy(pData, pData + sizeof(aiPosition), reinterpret_cast<std::uint8_t*>(aiPosition));
    const float fBase = m_pCpnt ? m_pCpnt->m_fBaseHeight : 0.0f;
    a_rPlace = {aiPosition[0] * CSBeacon::PositionUnit, aiPosition[1] * CSBeacon::PositionUnit + fBase,
                aiPosition[2] * CSBeacon::PositionUnit};
    return true;
}

// Without a record for the beacon the bonus keeps its place and its visibility.
void CKHkBasicBonus::PlaceOnBeacon(std::uint32_t a_uBeacon)
{
    KV3d vPlace;
    if (BeaconPlace(a_uBeacon, vPlace))
        PlaceAt(vPlace);
}

void CKHkBasicBonus::PlaceOnBeaconAndUpdate(std::uint32_t a_uBeacon, IKTime* a_pTime, const std::uint8_t* a_pRecord)
{
    const CKTime* pTime = KCastRef<const CKTime>(a_pTime);
    PlaceOnBeaconAndUpdateBy(a_uBeacon, a_pTime, pTime ? pTime->GetDelta() : 0.0f, a_pRecord);
    // PlaceOnBeaconAndUpdateBy does not make this call, so a caller that places several bonuses
    // through it can make it once after the last.
    GfxBoundsChanged();
}

// Works out once what a first resting update gives each bonus sharing this component and pool. The
// matrix is copied, so the object holds only for the frame it was built in. Without a component
// the members keep their defaults and PlaceResting refuses it.
SBonusRestingFrame::SBonusRestingFrame(const CKBonusCpnt* a_pCpnt, const CKGrpBonusPool* a_pPool, float a_fDt)
    : m_pCpnt(a_pCpnt), m_pPool(a_pPool)
{
    if (!a_pCpnt)
        return;
    m_bMatrix = a_pCpnt->m_pAnimMatrix != nullptr;
    if (m_bMatrix)
        m_oMatrix = *a_pCpnt->m_pAnimMatrix;
    m_bSparkle = a_pPool && a_pPool->m_pSparkleFx;
    m_fBase = a_pCpnt->m_fBaseHeight;
    // The height the bonus ends at: the shared matrix's y, or the base height without a matrix, in
    // which case the bob moves nothing.
    m_fBob = m_bMatrix ? m_oMatrix.m_vPos.y : m_fBase;
    m_fAge = 0.0f;
    // Age after one update that starts from 0: a_fDt, or 0 while the pool is frozen.
    if (!a_pPool || !a_pPool->IsFrozen())
        m_fAge += a_fDt;
}

void CKHkBasicBonus::PlaceOnBeaconAndUpdateBy(std::uint32_t a_uBeacon, IKTime* a_pTime, float a_fDt,
                                              const std::uint8_t* a_pRecord)
{
    // A class of its own may place or update otherwise.
    if (typeid(*this) != typeid(CKHkBasicBonus))
    {
        PlaceOnBeacon(a_uBeacon);
        Update(a_pTime);
        return;
    }
    // The service is looked up only when the caller did not hand over the record.
    const CKSrvBeacon* pBeacons = a_pRecord ? nullptr : KGetBeaconService();
    const std::uint8_t* pRecord = a_pRecord;
    if (!pRecord && pBeacons)
        pRecord = pBeacons->GetBeaconData(a_uBeacon);
    if (pRecord && PlaceResting(SBonusRestingFrame(m_pCpnt, m_pPool, a_fDt), pRecord))
        return;
    // Without a component or a frame the update does nothing: the
    // placement alone, its frame marked.
    KV3d vPlace;
    if (RecordPlace(pRecord, vPlace))
        PlaceAtMarked(vPlace, true);
    // Runs even when no record was found; the bonus is then updated where it stands.
    UpdateBy(a_fDt);
}

// The short path of PlaceOnBeaconAndUpdateBy. The checks come before any change, so on false the
// bonus is untouched and the caller can take the long path. a_pRecord must not be null. The result
// has to match PlaceAtMarked followed by the resting case of UpdateBy; a change to either belongs
// here too.
bool CKHkBasicBonus::PlaceResting(const SBonusRestingFrame& a_rFrame, const std::uint8_t* a_pRecord)
{
    GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    if (!pFrame || !a_rFrame.m_pCpnt || m_pCpnt != a_rFrame.m_pCpnt || m_pPool != a_rFrame.m_pPool
        || typeid(*this) != typeid(CKHkBasicBonus))
        return false;
    // What PlaceAt leaves and the update of a resting bonus does to it, in
    // one step: the age starts at 0, the shared matrix replaces the node's,
    // and the bob moves the place from the base height to the matrix's.
    std::int16_t aiPosition[3];
    std::memcpy(aiPosition, a_pRecord, sizeof(aiPosition));
    const float fBase = a_rFrame.m_fBase;
    const KV3d vPlace = {aiPosition[0] * CSBeacon::PositionUnit,
                         aiPosition[1] * CSBeacon::PositionUnit + fBase,
                         aiPosition[2] * CSBeacon::PositionUnit};
    m_fLifetime = -1.0f;
    m_fAttractDelay = -1.0f;
    m_pTarget = nullptr;
    Show();
    SetPlacedFlags(true);
    m_fAge = a_rFrame.m_fAge;
    m_vVelocity = {};
    m_fHeight = a_rFrame.m_fBob;
    // Replaces the whole model matrix, place and flags included, so both are written again after
    // it.
    if (a_rFrame.m_bMatrix)
        pFrame->m_oModel = a_rFrame.m_oMatrix;
    // With a beacon at y 10, base height 0.5 and matrix height 0.7: vPlace.y is 10.5, and adding
    // 0.7 - 0.5 gives 10.7. m_fHeight is 0.7 by then, so the next resting update moves only by the
    // change in the bob.
    pFrame->m_oModel.m_vPos = {vPlace.x, vPlace.y + (a_rFrame.m_fBob - fBase), vPlace.z};
    pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
    GfxFrameMarkDirtyKeepEpoch(pFrame);
    if (a_rFrame.m_bSparkle)
        EmitSparkle();
    return true;
}

// Moves the node from the ground that carried it back under the scene root, at the same world
// place. Nothing but the flag changes when it has no parent or is already under the root.
void CKHkBasicBonus::Unhang()
{
    m_u32Flags &= ~FlagHung;
    CSGBranch* pRoot = KMecaSceneRoot();
    if (!m_pNode || !m_pNode->m_pParent || m_pNode->m_pParent == pRoot)
        return;
    // Read while the node still has its parent: once removed, the ground's transform no longer
    // counts in its world matrix.
    const KV3d vWorld = GetWorldPosition();
    m_pNode->m_pParent->RemoveChild(m_pNode);
    if (GfxFrame* pFrame = m_pNode->GetFrame())
    {
        // The rotation and scale come back from the shared matrix next frame.
        GfxFrameSetIdentity(pFrame);
        SetPosition(vWorld);
    }
    if (pRoot)
        pRoot->AddChild(m_pNode);
}

// Starts the flight towards a collector. The call is ignored until the age exceeds the delay left
// by the last placement, spawn or throw.
void CKHkBasicBonus::Attract(IKHook* a_pTarget, std::uint32_t a_uBeacon)
{
    if (!(m_fAge > m_fAttractDelay))
        return;
    m_pTarget = a_pTarget;
    m_vVelocity = {0.0f, m_pCpnt ? m_pCpnt->m_fAttractLaunch : 0.0f, 0.0f};
    // The approach speed is the acceleration times the age, so the flight starts from age 0.
    m_fAge = 0.0f;
    m_u32Flags &= ~FlagPlacedAt;
    if (m_u32Flags & FlagHung)
        Unhang();
    // The beacon counts as taken from the start of the attraction, not from the moment the bonus
    // arrives.
    if (a_uBeacon != NoBeacon)
        if (CKSrvBeacon* pBeacons = KGetBeaconService())
            pBeacons->SetBeaconBit(a_uBeacon, 0, 1);
}

// Takes the bonus out of play. The hidden bit is what the pool's update pass looks at to put it
// back on the free list, and a hung node is detached so that no free bonus stays under a ground's
// node.
void CKHkBasicBonus::Hide()
{
    if (m_pNode)
        m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
    if (m_u32Flags & FlagHung)
        Unhang();
}

// Forgets the ground contact. Only a bonus hung on a moving ground is hidden as well; others keep
// their visibility.
void CKHkBasicBonus::ResetState()
{
    m_oGround = CSGroundContact();
    m_au8Cleared[0] = m_au8Cleared[1] = 0;
    if (m_u32Flags & FlagHung)
        Hide();
}

// Ends the bonus with the pick-up effect. UpdateBy also comes here for an expired bonus or one
// that fell out of the level, so the effect does not imply a collector; only Collect tells the
// pool of one.
void CKHkBasicBonus::Pick()
{
    if (m_pPool)
        BonusEmitAt(m_pPool->m_pPickFx, GetWorldPosition(), true);
    Hide();
}

int CKHkBasicBonus::ProbeGround(const KV3d& a_rPoint)
{
    CKSrvCollision* pCollision = BonusCollision();
    if (!pCollision)
    {
        // Without a collision service there is no ground: a throw then leaves the bonus resting,
        // and a falling bonus is picked.
        m_oGround.m_iState = CSGroundContact::NoGround;
        return m_oGround.m_iState;
    }
    pCollision->ProbeGround(s_oBonusThresholds, m_oGround, a_rPoint);
    return m_oGround.m_iState;
}

// World height of the last probed point. The point is in the mesh's own space when the mesh has a
// matrix, and is used as it stands otherwise.
float CKHkBasicBonus::GroundHeight() const
{
    const GfxMatrix* pToWorld = m_oGround.m_pMesh ? m_oGround.m_pMesh->GetLocalToWorld() : nullptr;
    return pToWorld ? KTransformPoint(m_oGround.m_vPoint, *pToWorld).y : m_oGround.m_vPoint.y;
}

// Throws the bonus by the x and z of the offset, with its y as the upward launch speed. Needs
// ground under the landing spot or, failing that, under the bonus itself. A moving ground makes it
// fall freely or carries it; otherwise it hops.
void CKHkBasicBonus::ThrowTo(const KV3d& a_rOffset)
{
    const KV3d P = GetPosition();
    const KV3d X = {P.x + a_rOffset.x, P.y, P.z + a_rOffset.z};
    // Each call overwrites m_oGround. The second probe runs only when the first was refused, so
    // after an acceptance m_oGround describes the accepted ground, which the rest of the method
    // relies on.
    const auto Accepted = [&](const KV3d& a_rAt, bool a_bDrop) {
        return ProbeGround(a_rAt) == CSGroundContact::OnSurface && m_pPool && m_pPool->AcceptsGround(m_oGround.m_pMesh)
               && (!a_bDrop || a_rAt.y - GroundHeight() <= ThrowDrop);
    };
    bool bAccepted = Accepted(X, true);
    if (!bAccepted)
        bAccepted = Accepted(P, false);
    if (!bAccepted)
    {
        m_vVelocity = {};
        SetMode(ModeResting);
        m_fAttractDelay = 0.0f;
        // The present place now counts as height 0, so the next resting update raises the bonus by
        // the shared matrix's full height.
        m_fHeight = 0.0f;
        return;
    }
    ICollisionMesh* pGround = m_oGround.m_pMesh;
    if (BonusIsDynamic(pGround))
    {
        if (pGround->m_uGroundFlags & (1u << 4))
        {
            // The offset itself is the velocity here, not divided by a flight time; the falling
            // mode probes for ground at every step instead of relying on one known height.
            m_vVelocity = a_rOffset;
            SetMode(ModeFalling);
            m_fAttractDelay = 0.0f;
            m_fHeight = 0.0f;
            return;
        }
        // The bonus rides the moving ground: its node hangs under the
        // ground's node at the same world position.
        auto* pGroundNode = dynamic_cast<CSGBranch*>(static_cast<CDynamicGround*>(pGround)->m_pNode);
        GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
        if (pGroundNode && pGroundNode->GetFrame() && pFrame && pGroundNode != m_pNode)
        {
            const KV3d vWorld = GetWorldPosition();
            GfxMatrix oInverse;
            GfxMatrixInvert(&oInverse, GfxFrameGetWorldMatrix(pGroundNode->GetFrame()));
            if (m_pNode->m_pParent)
                m_pNode->m_pParent->RemoveChild(m_pNode);
            pGroundNode->AddChild(m_pNode);
            // The flag is set only when the node really ended up under the ground, since Unhang
            // and EmitSparkle rely on it. From here the node's position, and so UpdateBy's steps,
            // are in the ground's space.
            if (m_pNode->m_pParent == pGroundNode)
            {
                SetPosition(KTransformPoint(vWorld, oInverse));
                m_u32Flags |= FlagHung;
            }
        }
    }
    const CKBonusCpnt* C = m_pCpnt;
    const float R = C ? C->GetRestRadius() : 0.0f;
    const float fGround = GroundHeight();
    m_fHeight = X.y - fGround;
    SetMode(ModeHopping);
    // Height of the bonus's centre on landing: its rest radius above the ground, or its present
    // height if that is lower, which makes the drop 0.
    const float h = std::min(R, m_fHeight) + fGround;
    // Positive root of drop + v * t - 6 * t * t = 0, the time to come down to h. With v = 1 and a
    // drop of 1: (sqrt(1 + 24) + 1) / 12 = 0.5, and 1 + 0.5 - 1.5 is 0.
    float t = (std::sqrt(a_rOffset.y * a_rOffset.y + 24.0f * std::max(0.0f, X.y - h)) + a_rOffset.y) / 12.0f;
    // Keeps the divisions below away from 0, as a throw without upward speed or drop gives t = 0.
    t = std::max(t, 0.1f);
    // Holds off attraction for about the flight time. The age is not reset here, so the delay
    // counts from the last spawn or placement.
    m_fAttractDelay = t;
    // Crosses the horizontal offset in exactly t: an offset of 2 in 0.5 gives a speed of 4.
    m_vVelocity = {a_rOffset.x / t, a_rOffset.y, a_rOffset.z / t};
}

void CKHkBasicBonus::Update(IKTime* a_pTime)
{
    const CKTime* pTime = KCastRef<const CKTime>(a_pTime);
    UpdateBy(pTime ? pTime->GetDelta() : 0.0f);
}

// Tells the pool who took the bonus, plays the sound if wanted, then ends it through Pick.
void CKHkBasicBonus::Collect(bool a_bSound)
{
    if (m_pPool)
        m_pPool->OnCollected(m_pTarget);
    if (a_bSound && m_pCpnt)
        {
        const KV3d vWorld = GetWorldPosition();
        KMecaPlaySound(m_pCpnt->m_pSounds, 0, &vWorld, 1.0f);
    }
    Pick();
}

// One time step. P gathers the movement and is written to the frame at the end; the branches that
// collect or pick return before that, which is why they mark the matrix first. Does nothing, not
// even ageing, without a component or a frame.
void CKHkBasicBonus::UpdateBy(float a_fDt)
{
    const CKBonusCpnt* C = m_pCpnt;
    GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    if (!C || !pFrame)
        return;
    // An attracted bonus ages even in a frozen pool: its speed comes from its age, and it would
    // otherwise never arrive.
    if (m_pTarget || !m_pPool || !m_pPool->IsFrozen())
        m_fAge += a_fDt;
    // Read before the shared matrix overwrites the model's place.
    KV3d P = GetPosition();
    if (C->m_pAnimMatrix)
    {
        // Only the rotation and scale come from the shared matrix: the frame
        // keeps the bonus's own place, where a collect's sound and a pick's
        // effect below play (the shared matrix's place is the bob's, about
        // the origin).
        pFrame->m_oModel = *C->m_pAnimMatrix;
        pFrame->m_oModel.m_vPos = {P.x, P.y, P.z};
        pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
    }
    // The frame is marked dirty for the new matrix before anything else may
    // read it; the rest and hop steps only move P, which the mark at the end
    // covers.
    const auto MarkMatrix = [&] {
        if (C->m_pAnimMatrix)
            GfxFrameMarkDirty(pFrame);
    };
    const float R = C->GetRestRadius();
    if (m_pTarget)
    {
        MarkMatrix();
        if (C->m_u8CollectMode == 1)
            return Collect(true);
        // Any approach other than flying is collected at once and without a sound.
        if ((m_u32Flags & ApproachMask) != ApproachFlies)
            return Collect(false);
        GfxVector3 vTarget, vAxis;
        m_pTarget->GetPositionAndSize(&vTarget, &vAxis);
        // Aims half a unit above the target's position. Attract has taken the bonus off any moving
        // ground, so P and the target can be compared directly.
        KV3d D = {vTarget.x - P.x, vTarget.y - P.y + 0.5f, vTarget.z - P.z};
        const float d = std::sqrt(GfxDot3(D, D));
        if (d > 0.0f)
            D = BonusScale(D, 1.0f / d);
        const float s = C->m_fAttractAccel * m_fAge;
        // Arrival is tested before moving. With acceleration 10 and age 0.5 the speed is 5; at a
        // step of 0.02 the bonus is collected within 0.1 of the aim.
        if (s * a_fDt >= d)
            return Collect(true);
        // Moves the velocity towards the wanted one by the smoothing share of the gap: 1 takes it
        // over at once, 0 keeps the launch velocity.
        m_vVelocity = BonusAdd(m_vVelocity, BonusScale(BonusAdd(BonusScale(D, s), BonusScale(m_vVelocity, -1.0f)),
                                                       C->m_fAttractSmoothing));
        P = BonusAdd(P, BonusScale(m_vVelocity, a_fDt));
    }
    else
    {
        if (m_fLifetime > 0.0f && m_fAge >= m_fLifetime)
        {
            MarkMatrix();
            return Pick();
        }
        switch (GetMode())
        {
        case ModeResting:
        {
            m_vVelocity = {};
            const float fBob = C->m_pAnimMatrix ? C->m_pAnimMatrix->m_vPos.y : m_fHeight;
            // Only the change in the bob is applied. From height 0.5 to a matrix height of 0.6, y
            // rises by 0.1 and 0.6 is remembered, so the offsets do not add up over time.
            P.y += fBob - m_fHeight;
            m_fHeight = fBob;
            break;
        }
        case ModeHopping:
            // No ground is probed while hopping: m_fHeight follows the height above the ground
            // found earlier. At the rest radius or below, the sideways speed is dropped and the
            // bonus bounces on the spot.
            if (m_fHeight > R)
                m_vVelocity.y -= Gravity * a_fDt;
            else
                m_vVelocity = {0.0f, C->m_fJumpSpeed, 0.0f};
            m_fHeight += m_vVelocity.y * a_fDt;
            P = BonusAdd(P, BonusScale(m_vVelocity, a_fDt));
            break;
        case ModeFalling:
        {
            MarkMatrix();
            P = BonusAdd(P, BonusScale(m_vVelocity, a_fDt));
            m_vVelocity.y -= Gravity * a_fDt;
            const int iResult = ProbeGround(P);
            if (iResult == CSGroundContact::OnSurface)
            {
                m_vVelocity.y -= Gravity * a_fDt;
                if (!BonusIsDynamic(m_oGround.m_pMesh))
                {
                    // Hopping measures from this height, so it has to be set before the mode
                    // changes. A moving ground never ends the fall here.
                    m_fHeight = P.y - GroundHeight();
                    if (R >= m_fHeight)
                    {
                        m_vVelocity = {0.0f, C->m_fJumpSpeed, 0.0f};
                        SetMode(ModeHopping);
                    }
                }
            }
            else if (iResult == CSGroundContact::FarBelow)
            {
                CKSrvCollision* pCollision = BonusCollision();
                // The frame has not been moved to P yet, so this is where the step began and the
                // sweep covers just this step's motion.
                const KV3d vFrom = GetWorldPosition();
                CSSphereSweep oSweep;
                oSweep.m_vOrigin = vFrom;
                oSweep.m_vMotion = {P.x - vFrom.x, P.y - vFrom.y, P.z - vFrom.z};
                oSweep.m_fRadius = R;
                CSWallContact oPrimary, oSecondary;
                if (pCollision)
                    pCollision->SweepSphereAgainstWalls(oSweep, oPrimary, oSecondary);
                if (oPrimary.m_iState == CSWallContact::None)
                    return Pick();
                const KV3d& n = oPrimary.m_vNormal;
                // Bounces off the wall at half the speed, for a normal of length 1: a speed of -4
                // along it gains 6 and becomes 2, while the motion along the wall is kept.
                m_vVelocity = BonusAdd(m_vVelocity, BonusScale(n, GfxDot3(m_vVelocity, n) * -1.5f));
            }
            else
                return Pick();
            break;
        }
        default:
            break;
        }
    }
    pFrame->m_oModel.m_vPos = {P.x, P.y, P.z};
    pFrame->m_oModel.m_uFlags &= ~GfxMatrixIdentity;
    GfxFrameMarkDirty(pFrame);
    EmitSparkle();
}

void CKHkBasicBonus::EmitSparkle()
{
    if (!m_pPool || !m_pPool->m_pSparkleFx)
        return;
    const CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return;
    // The camera plane is in world space, so a hung bonus needs its world place; for the others
    // the node's own position serves.
    const KV3d Q = (m_u32Flags & FlagHung) ? GetWorldPosition() : GetPosition();
    const KCameraPlane& rPlane = pCamera->GetFrustumPlanes()[0];
    const float fPlane = rPlane.m_vNormal.x * Q.x + rPlane.m_vNormal.y * Q.y + rPlane.m_vNormal.z * Q.z + rPlane.m_fD;
    // Compares the signed distance to one frustum plane only. With a sparkle distance of 30, a
    // bonus at -20 emits and one at -40 does not.
    if (KSparkleDistance() > -fPlane)
        BonusEmitAt(m_pPool->m_pSparkleFx, Q, false);
}
