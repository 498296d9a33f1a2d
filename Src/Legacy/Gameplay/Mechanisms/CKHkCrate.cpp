/*
 * Keeps stacks of crates on beacons: builds them, lets them fall, breaks them and spills their
 * bonuses. The beacon's state holds how many crates and bonuses are left; Update has Grow fill the
 * stack towards that count with pieces taken from the component, then lowers pieces that hang in
 * the air. Hits and a running collapse both end in BreakPiece, which lowers the beacon's counts
 * and gives the piece back. Telling the grounds, spilling or playing effects may destroy the
 * crate, so several methods answer false when it is gone, and the caller must then touch nothing
 * of it.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkCrate> s_oCrateRegistration(2, 112);
const CKTClassRegistration<CKGrpCrate> s_oCrateGroupRegistration(4, 60);

constexpr float CrateFullTurn = 6.2831855f;
// Indexed by two bits of the beacon's parameter, so it needs exactly four entries.
constexpr int CrateFreezeSeconds[4] = {0, 1, 3, 5};

void CrateCollisionChanged()
{
    KMecaGroundsChanged();
}

float CrateNodeHeight(CSGLeaf* a_pPiece)
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(a_pPiece);
    return pMatrix ? pMatrix->m_vPos.y : 0.0f;
}

// Writes the matrix only; the caller must follow with KMecaNodeChanged, as Update does.
void CrateSetNodeHeight(CSGLeaf* a_pPiece, float a_fHeight)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pPiece))
        pMatrix->m_vPos.y = a_fHeight;
}

// A null piece or one without a parent is left alone, so detaching twice does no harm.
void CrateDetach(CSGLeaf* a_pPiece)
{
    if (a_pPiece && a_pPiece->m_pParent)
        a_pPiece->m_pParent->RemoveChild(a_pPiece);
}
} // namespace

// The angle moves one step before the first offset. With a start of 0, a count of 4 and radius r,
// thrown 0 lies a quarter turn on, at (0, 0, r), and thrown 3 is back at (r, 0, 0). The count must
// not be 0, as it divides the turn.
KV3d KCrateRingOffset(float a_fStart, int a_iCount, int a_iThrown, float a_fRadius)
{
    const float fStep = CrateFullTurn / float(a_iCount);
    float fAngle = a_fStart;
    for (int i = 0; i <= a_iThrown; ++i)
        fAngle += fStep;
    return {std::cos(fAngle) * a_fRadius, 0.0f, std::sin(fAngle) * a_fRadius};
}

int CKHkCrate::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pCpnt);
    return 1;
}

int CKHkCrate::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Two references of 4 bytes each, in the order Save writes them.
    if (!KRecordHolds(a_pFile, 8) || !KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord)
        || !KReadKindRef(a_pFile, m_pCpnt, CKCrateCpnt::ClassWord))
        return 0;
    // The stack is not part of the record: the slots start empty and Grow fills them once the
    // crate is placed.
    for (CSGLeaf*& rp : m_apPiece)
        rp = nullptr;
    m_u32Flags &= ~0xFu;
    return 1;
}

int CKHkCrate::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (!IsPlaced())
        return 1;
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == CKSrvCollision::MessageProjectileContacts)
    {
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSProjectileContactLink& r)
                            {
                                // A hit counts only when the wall belongs to this crate and the
                                // component, if there is one, admits it. The false that OnHit
                                // gives for a lost crate is passed on as the walk's answer.
                                IKBoundingVolume *pHitting = nullptr, *pWall = nullptr;
                                if (KMecaReportVolumes(r, pHitting, pWall) && pWall->m_pOwner == this &&
                                    (!m_pCpnt || m_pCpnt->AdmitsHit(pHitting, pWall)))
                                    return OnHit(pHitting, pWall); // false: the component went
                                return true;
                            });
        return 0;
    }
    if (iMessage == 0x0906)
    {
        // The parameter must point to at least four floats: the node's position and a 0 are
        // written there. An empty stack writes nothing and answers 1.
        if (GetCount() == 0 || !a_pParameter)
            return 1;
        const KV3d v = KMecaNodePosition(m_pNode);
        float* pOut = static_cast<float*>(a_pParameter);
        pOut[0] = v.x;
        pOut[1] = v.y;
        pOut[2] = v.z;
        pOut[3] = 0.0f;
        return 0;
    }
    return 1;
}

// Ties the ground to a node and copies the node's world matrix with its inverse, so both
// directions stay a pair; without a node or matrix both become the identity. The grounds are told
// even when the crate has no ground of its own, and that call may destroy the crate, so callers
// that go on using it hold a life guard.
void CKHkCrate::GroundFollow(CSGLeaf* a_pNode)
{
    if (m_pGround)
    {
        m_pGround->m_pNode = a_pNode;
        const GfxMatrix* pWorld = a_pNode ? a_pNode->GetWorldMatrix() : nullptr;
        if (pWorld)
        {
            m_pGround->m_oLocalToWorld = *pWorld;
            GfxMatrixInvert(&m_pGround->m_oWorldToLocal, pWorld);
        }
        else
        {
            GfxMatrixSetIdentity(&m_pGround->m_oLocalToWorld);
            GfxMatrixSetIdentity(&m_pGround->m_oWorldToLocal);
        }
    }
    CrateCollisionChanged();
}

void CKHkCrate::GroundEnable(bool a_bOn)
{
    if (m_pGround)
        m_pGround->SetActive(a_bOn);
    else
        CrateCollisionChanged();
}

void CKHkCrate::SetGroundTop(float a_fHeight)
{
    if (!m_pGround)
        return;
    const float fTop = -a_fHeight;
    for (std::uint16_t i = 0; m_pGround->m_pVertices && i < m_pGround->m_uVertexCount; ++i)
    {
        m_pGround->m_pVertices[i].y = fTop;
        m_pGround->m_pVertices[i].z = fTop;
    }
    float& rLowest = m_pGround->m_oLocalBox.m_vMin.y;
    // Either way the box's lowest y ends at or below the y just given to the vertices, so they do
    // not stick out under it.
    rLowest = fTop < 0.0f ? std::min(fTop, rLowest) : 0.0f;
}

void CKHkCrate::OnStart()
{
    // There is no stack to stand on yet; Grow turns the ground on with the first pieces.
    GroundEnable(false);
}

// Claims the beacon, moves the node there and shows it, but adds no pieces: that is left to Grow
// in the next Update. False means the crate was destroyed on the way.
bool CKHkCrate::PlaceOnBeacon(std::uint32_t a_uBeaconId)
{
    m_u32BeaconId = a_uBeaconId;
    KCrateSetBeaconOccupied(a_uBeaconId, true);
    const float fHeight = m_pCpnt ? m_pCpnt->m_fCrateHeight : 0.0f;
    if (const CSBeacon* pBeacon = KCrateBeacon(a_uBeaconId))
    {
        const KV3d v = KCrateBeaconPosition(*pBeacon);
        // The node stands half a crate above the beacon: with a crate height of 2, a beacon at y 5
        // puts it at y 6.
        SetNodeMatrixPosition(m_pNode, GfxVector3{v.x, v.y + fHeight * 0.5f, v.z});
    }
    KMecaShowNode(m_pNode, true);
    const oCLifeGuard oCrate(m_oAnchor);
    CrateCollisionChanged();
    if (!oCrate.IsAlive())
        return false;
    GroundEnable(false);
    if (!oCrate.IsAlive())
        return false;
    m_u32Flags &= ~FlagCollapsing;
    return true;
}

void CKHkCrate::LeaveBeacon()
{
    // The beacon must be released while its id is still known; the next line forgets it.
    if (IsPlaced())
        KCrateSetBeaconOccupied(m_u32BeaconId, false);
    m_u32BeaconId = NoBeacon;
    KMecaShowNode(m_pNode, false);
}

// Takes the whole stack down without touching the beacon's counts, so a crate that stays placed is
// built up again by Grow. False when the crate was destroyed while the grounds were told.
bool CKHkCrate::ClearStack()
{
    const int iCount = GetCount();
    for (int i = 0; i < iCount; ++i)
        CrateDetach(m_apPiece[i]);
    if (m_pCpnt)
        m_pCpnt->ReturnPieces(m_apPiece, iCount);
    // The count is 0 before the grounds are told, so code run by that call finds an empty stack
    // and not pieces already given back.
    SetCount(0);
    const oCLifeGuard oCrate(m_oAnchor);
    GroundFollow(m_pNode);
    if (!oCrate.IsAlive())
        return false;
    GroundEnable(false);
    return oCrate.IsAlive();
}

int CKHkCrate::BonusKind() const
{
    const CSBeacon* pBeacon = KCrateBeacon(m_u32BeaconId);
    // Bits 9 and 10 of the beacon's parameter choose one of the component's four kinds: 0x400 >> 9
    // is 2, so entry 2. Without a beacon or component the answer is -1, which BreakPiece takes as
    // nothing to spill.
    return pBeacon && m_pCpnt ? m_pCpnt->m_aiBonusKind[(pBeacon->m_uParameter >> 9) & 3u] : -1;
}

void KSpillBonusRing(int a_iKind, int a_iCount, const KV3d& a_rCentre, float a_fRadius, float a_fHeight)
{
    // The start angle is drawn whatever the count; nothing to spill leaves
    // the ring's step alone (it would divide by 0).
    const float fStart = KCrateFraction() * CrateFullTurn;
    if (a_iCount <= 0)
        return;
    // Counts only the bonuses really spawned, so a failed spawn leaves its gap at the end of the
    // ring: with 4 asked for and one failed, the other three take the first three places.
    int iThrown = 0;
    for (int i = 0; i < a_iCount; ++i)
        if (IKHook* pBonus = KMecaSpawnBonus(a_iKind, a_rCentre))
        {
            KV3d vOffset = KCrateRingOffset(fStart, a_iCount, iThrown++, a_fRadius);
            vOffset.y = a_fHeight;
            KMecaThrowBonus(pBonus, vOffset);
        }
}

void CKHkCrate::SpillBonuses(int a_iKind, int a_iCount, const KV3d& a_rCentre, float a_fRadius)
{
    KSpillBonusRing(a_iKind, a_iCount, a_rCentre, a_fRadius, 0.0f);
}

void CKHkCrate::FreePathBox()
{
    // Half the diagonal of a square as wide as the crate is high, so the square fits at whatever
    // yaw: a height of 2 gives about 1.41. Both corners share the node's y, so the box is flat.
    const float fHalf = (m_pCpnt ? m_pCpnt->m_fCrateHeight : 0.0f) * 1.4142135f * 0.5f;
    const KV3d v = KMecaNodePosition(m_pNode);
    KMarkPathBox(v, {v.x - fHalf, v.y, v.z - fHalf}, {v.x + fHalf, v.y, v.z + fHalf}, false);
}

// Takes one piece out of the stack and settles what hangs on it: ground, slots, the beacon's
// counts, bonuses, the time attack's clock and, for the last crate, the beacon itself. An index
// outside the stack or a missing component breaks nothing and answers true.
bool CKHkCrate::BreakPiece(int a_iIndex, const KV3d* a_pDirection)
{
    const int n = GetCount();
    if (a_iIndex < 0 || a_iIndex >= n || !m_pCpnt)
        return true;
    // The ground's notices, the bonuses spilled, the time attack's clock
    // and the break's effects may destroy the crate or its component (one
    // may be built in the other's storage): false then, nothing of them
    // touched after.
    const oCLifeGuard oCrate(m_oAnchor);
    const oCLifeGuard oCpnt(m_pCpnt->Life());
    const auto Stays = [&] { return oCrate.IsAlive() && oCpnt.IsAlive(); };
    CSGLeaf* pBroken = m_apPiece[a_iIndex];
    // Read while the piece still hangs in the stack; the bonuses and the effects need the place
    // after the piece has been given back.
    const KV3d vPosition = KMecaNodePosition(pBroken);
    CrateDetach(pBroken);
    const int m = n - 1;
    // Only the loss of the top piece moves the ground, to the piece below or, with none left, to
    // the node, where it is turned off.
    if (a_iIndex == m)
    {
        if (m > 0)
            GroundFollow(m_apPiece[m - 1]);
        else
        {
            GroundFollow(m_pNode);
            if (!Stays())
                return false;
            GroundEnable(false);
        }
        if (!Stays())
            return false;
    }
    else
    {
        // Closes the gap and puts the broken piece in the last slot, where the common code below
        // expects it. With four pieces and index 1, slots 2 and 3 move to 1 and 2 and the broken
        // one goes to 3. The pieces above keep their height here; Update then finds them in the
        // air and lets them fall.
        for (int j = a_iIndex; j < m; ++j)
        {
            m_apPiece[j] = m_apPiece[j + 1];
            m_afFallSpeed[j] = m_afFallSpeed[j + 1];
        }
        m_apPiece[m] = pBroken;
    }
    m_pCpnt->ReturnPieces(&m_apPiece[m], 1);
    m_afFallSpeed[m] = 0.0f;
    SetCount(m);

    const std::uint32_t c = KCrateBeaconState(m_u32BeaconId, CKCrateCpnt::StateCrates);
    // Must go down together with the stack's own count, or Grow would replace the broken piece in
    // the next Update. c keeps the value from before the break, so c == 1 below means the last
    // crate.
    KCrateSetBeaconState(m_u32BeaconId, CKCrateCpnt::StateCrates, c > 0 ? c - 1 : 0);
    const std::uint32_t b = KCrateBeaconState(m_u32BeaconId, CKCrateCpnt::StateBonuses);
    const int iKind = BonusKind();
    if (b > 0 && KGetBonusGroup() && iKind >= 0)
    {
        int k = int(b);
        if (c == 1)
            KCrateSetBeaconState(m_u32BeaconId, CKCrateCpnt::StateBonuses, 0);
        else
        {
            // A random share of the bonuses: with 5 left and a draw of 16384, 5 * 16384 >> 15 is
            // 2, and 3 stay for later crates. The last crate gives up all that are left. The
            // beacon's count is lowered before the spill, whose code may destroy the crate.
            k = int((b * std::uint32_t(oRand())) >> 15);
            KCrateSetBeaconState(m_u32BeaconId, CKCrateCpnt::StateBonuses, b - std::uint32_t(k));
        }
        SpillBonuses(iKind, k, vPosition, 2.0f * m_pCpnt->m_fCrateHeight);
        if (!Stays())
            return false;
    }
    // A crate of an enabled component freezes the clock of a running time
    // attack by the seconds its beacon names.
    if (!(m_pCpnt->m_u16Flags & CKCrateCpnt::FlagCratesOff) && CKHkParkourSteleTorvik::GetActiveStele())
        if (const CSBeacon* pBeacon = KCrateBeacon(m_u32BeaconId))
        {
            // Bits 11 and 12 choose the seconds: 0x1000 >> 11 is 2, which gives 3 seconds.
            CKHkParkourSteleTorvik::AddFreezeTime(float(CrateFreezeSeconds[(pBeacon->m_uParameter >> 11) & 3u]));
            if (!Stays())
                return false;
        }
    if (c == 1)
    {
        // Pieces may still stand although the beacon's count has run out; they are taken down
        // without bonuses or effects of their own.
        if (GetCount() > 0 && (!ClearStack() || !oCpnt.IsAlive()))
            return false; // the crate or its component went: nothing of them after
        // Done before LeaveBeacon, while the crate still holds its place.
        FreePathBox();
        LeaveBeacon();
        if (!Stays())
            return false;
        m_pCpnt->m_u16Flags |= CKCrateCpnt::FlagPlacement;
    }
    m_pCpnt->PlayBreak(vPosition, a_pDirection);
    return Stays();
}

// Breaks the whole stack as one: a single ring with all the bonuses left and a single break
// effect, both at the lowest piece or, with no pieces, at the node. The crate stays on its beacon.
// False when the crate or its component was destroyed.
bool CKHkCrate::BreakAll()
{
    if (!m_pCpnt)
        return true;
    const std::uint32_t b = KCrateBeaconState(m_u32BeaconId, CKCrateCpnt::StateBonuses);
    // Both counts go to 0 before anything is spilled or played, so Grow has nothing to build up
    // again. Without a bonus group the bonuses are lost.
    KCrateSetBeaconState(m_u32BeaconId, CKCrateCpnt::StateBonuses, 0);
    KCrateSetBeaconState(m_u32BeaconId, CKCrateCpnt::StateCrates, 0);
    const int n = GetCount();
    const KV3d vPosition = KMecaNodePosition(n > 0 ? m_apPiece[0] : m_pNode);
    const oCLifeGuard oCrate(m_oAnchor);
    const oCLifeGuard oCpnt(m_pCpnt->Life());
    const auto Stays = [&] { return oCrate.IsAlive() && oCpnt.IsAlive(); };
    if (KGetBonusGroup())
    {
        SpillBonuses(BonusKind(), int(b), vPosition, 2.0f * m_pCpnt->m_fCrateHeight);
        if (!Stays())
            return false;
    }
    m_pCpnt->PlayBreak(vPosition, nullptr);
    if (!Stays())
        return false;
    for (int i = 0; i < n; ++i)
        CrateDetach(m_apPiece[i]);
    m_pCpnt->ReturnPieces(m_apPiece, n);
    SetCount(0);
    GroundFollow(m_pNode);
    // The component is not used from here on, so only the crate's own guard is asked.
    if (!oCrate.IsAlive())
        return false;
    GroundEnable(false);
    return oCrate.IsAlive();
}

// Breaks at most one piece, the one the hit volume belongs to. False means the walk over the
// contacts must stop and the crate must not be touched.
bool CKHkCrate::OnHit(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pWall)
{
    if (!IsPlaced() || GetCount() == 0 || !a_pWall)
        return true;
    // Only a hit by the leader himself, while in action, is reported to the heroes, and before the
    // break; a false answer ends the hit with the stack unbroken.
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        if (a_pHitting && a_pHitting->m_pOwner && a_pHitting->m_pOwner == pHeroes->GetLeader()
            && pHeroes->IsLeaderInAction() && !TellOther(pHeroes, 0x0907, this))
            return false;
    const KV3d vWall = KMecaNodePosition(a_pWall);
    const KV3d vHitting = KMecaNodePosition(a_pHitting);
    // Points from the hitting volume to the wall, and is handed on to the break's effects.
    const KV3d vDirection{vWall.x - vHitting.x, vWall.y - vHitting.y, vWall.z - vHitting.z};
    // The volume may be the piece itself or a direct child of it, so both are compared.
    for (int i = 0; i < GetCount(); ++i)
        if (m_apPiece[i] && (m_apPiece[i] == a_pWall || m_apPiece[i] == a_pWall->m_pParent))
        {
            // Kept for the chain, which starts after the piece has left the stack.
            const KV3d vPiece = KMecaNodePosition(m_apPiece[i]);
            // The break spills bonuses, throws scraps (their kinds' code)
            // and tells the grounds, which may destroy the stack or its
            // component (false).
            if (!BreakPiece(i, &vDirection))
                return false;
            // The chain is the hit's last step; when the component or its
            // group went with it the crate may have gone too (false).
            if (m_pCpnt && (m_pCpnt->m_u16Flags & CKCrateCpnt::FlagChain) && !m_pCpnt->TriggerChain(vPiece))
                return false;
            return true;
        }
    return true;
}

// Adds pieces on top until the stack has the beacon's count or MaxPieces. When the component has
// no piece to give, the stack stays shorter and the next Update tries again.
void CKHkCrate::Grow()
{
    const std::uint32_t c = KCrateBeaconState(m_u32BeaconId, CKCrateCpnt::StateCrates);
    int n = GetCount();
    if (std::uint32_t(n) >= c || !m_pCpnt)
        return;
    auto* pNode = dynamic_cast<CSGBranch*>(m_pNode);
    const CSBeacon* pBeacon = KCrateBeacon(m_u32BeaconId);
    // Bits 6 to 8 choose one of eight layouts.
    const int iLayout = pBeacon ? int((pBeacon->m_uParameter >> 6) & 7u) : 0;
    while (std::uint32_t(n) < c && n < MaxPieces && pNode)
    {
        CSGLeaf* pPiece = m_pCpnt->TakePiece();
        if (!pPiece)
            break;
        KMecaShowNode(pPiece, true);
        pNode->AddChild(pPiece);
        // The layouts lie one after the other in the tables: piece n of layout 2 is at 2 *
        // LayoutPieces + n.
        const int e = iLayout * CKCrateCpnt::LayoutPieces + n;
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(pPiece))
        {
            KMecaYawRows(*pMatrix, m_pCpnt->m_afLayoutYaw[e]);
            // The height follows from the slot: with crates 1.5 high, piece 2 starts at 3.0 above
            // the node.
            pMatrix->m_vPos = {m_pCpnt->m_afLayoutXZ[e][0], float(n) * m_pCpnt->m_fCrateHeight, m_pCpnt->m_afLayoutXZ[e][1]};
            KMecaNodeChanged(pPiece);
        }
        if (IKBoundingVolume* pVolume = KMecaPieceVolume(pPiece))
        {
            // OnMessage takes only hits on walls owned by this crate, so a piece without this
            // owner could not be broken.
            pVolume->m_pOwner = this;
            KMecaSwitchVolume(pVolume, true);
        }
        m_apPiece[n] = pPiece;
        m_afFallSpeed[n] = 0.0f;
        ++n;
    }
    if (n == 0)
    {
        GroundFollow(m_pNode);
        GroundEnable(false);
    }
    else
    {
        // The top is worked out from the last piece before the ground is tied to that piece and
        // turned on.
        SetGroundTop(CrateNodeHeight(m_apPiece[n - 1]) + m_pCpnt->m_fCrateHeight);
        GroundFollow(m_apPiece[n - 1]);
        GroundEnable(true);
    }
    SetCount(n);
}

void CKHkCrate::Update(IKTime* a_pTime)
{
    if (!IsPlaced() || !m_pCpnt)
        return;
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    // With another kind of time the step is 0: nothing falls and the collapse timer stands still.
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    Grow();
    const int n = GetCount();
    if (n == 0)
        return;
    const float fHeight = m_pCpnt->m_fCrateHeight;
    // The height of the support under the current piece. The loop must go from the bottom up, as
    // each piece rests on what the one before it has just become.
    float s = 0.0f;
    const float g = m_pCpnt->m_fFallAccel * fDt;
    for (int j = 0; j < n; ++j)
    {
        CSGLeaf* pPiece = m_apPiece[j];
        const float y = CrateNodeHeight(pPiece);
        // The piece rests on its support, so the next support is one crate higher.
        if (s >= y)
        {
            s += fHeight;
            continue;
        }
        const float v = m_afFallSpeed[j] - g;
        // An upward speed does not lift the piece: it stays in place until the fall acceleration
        // has used the speed up.
        if (v >= 0.0f)
        {
            m_afFallSpeed[j] = v;
            s = y + fHeight;
            continue;
        }
        // With a speed of 0, an acceleration of 10 and a step of 0.1 s, v is -1 and a piece at
        // height 1 goes to 0.9. At or below the support it is set exactly on it, gets the landing
        // speed and sounds.
        float fNew = y + v * fDt;
        if (fNew > s)
            m_afFallSpeed[j] = v;
        else
        {
            fNew = s;
            m_afFallSpeed[j] = m_pCpnt->m_fLandSpeed;
            const KV3d vAt = KMecaNodePosition(pPiece);
            KMecaPlaySound(m_pCpnt->m_pSounds, 4, &vAt, 1.0f);
        }
        CrateSetNodeHeight(pPiece, fNew);
        KMecaNodeChanged(pPiece);
        s = fNew + fHeight;
        // Only a move of the top piece changes the height of the ground.
        if (j == n - 1)
            SetGroundTop(fNew + fHeight);
    }
    if (IsCollapsing())
    {
        if (m_fCollapseTimer > 0.0f)
            m_fCollapseTimer -= fDt;
        if (m_fCollapseTimer <= 0.0f)
        {
            // The next delay is drawn before the break, since the crate may be gone after it. The
            // piece is drawn too: with 4 pieces and a draw of 20000, 80000 >> 15 is 2.
            m_fCollapseTimer = KCrateFraction() * m_pCpnt->m_fChainMaxDelay;
            // The break is the update's last step: a crate that went is not
            // touched after.
            (void)BreakPiece(int((std::uint32_t(GetCount()) * std::uint32_t(oRand())) >> 15), nullptr);
        }
    }
}

int CKGrpCrate::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    // 0x1202 switches the crates of a sector on and 0x1203 off. The parameter is no address: its
    // low byte is the sector's number.
    if (iMessage != 0x1202 && iMessage != 0x1203)
        return 1;
    // Nothing of the group is read after: its going needs no answer here.
    (void)KMecaSwitchSectorHooks(this, int(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFFu), iMessage == 0x1202);
    return 0;
}

int CKGrpCrate::DeclareSave(int a_iKind)
{
    // The group registers itself for the level kind only; the base class is asked for every kind.
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return IKGroup<CKHkCrate>::DeclareSave(a_iKind);
}

int CKGrpCrate::Load(IKFile* a_pFile, int a_iKind)
{
    // Kinds other than the level read nothing and count as loaded.
    return a_iKind == KSaveLevel ? IKGroup<CKHkCrate>::Load(a_pFile, a_iKind) : 1;
}
