/*
 * Runs a cage that hangs from a rope, sways by itself, swings when touched and opens after enough
 * hits. Contact messages reach Hit, which adds to the two angular speeds and takes hits off the
 * counter kept in the flags; the last one calls Break, which swaps nodes, grounds and walls.
 * UpdateBy then steps both springs and the sway phase, and ShowAngles turns the sum into node
 * matrices. Whether the intact node is hidden decides which cage and wall are current, so OnStart
 * must show it before Activate picks a wall. Code called during a hit or a break can destroy the
 * cage, hence the life guards and the bool results.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkHelmetCage.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <initializer_list>

namespace
{
// The constructor of this object does the registration, under category 2 and the class id; the
// class word 6914 is 108 * 64 + 2.
const CKTClassRegistration<CKHkHelmetCage> s_oHelmetCageRegistration(2, CKHkHelmetCage::ClassId);

enum : std::uint32_t
{
    CageSoundBreak = 1,
    CageSoundHit = 2,
};

constexpr float CageFullTurn = 6.2831855f;
constexpr float CageQuarterTurn = 0.78539816f;
// The kind bit of an attacking volume.
constexpr std::uint16_t CageAttackKind = 0x0002;
// Where a broken cage throws its debris and coins, below its node.
constexpr float CageBreakDrop = 0.6f;
constexpr float CageRingRadius = 2.4f;
constexpr float CageRingHeight = 2.0f;

float CageDraw()
{
    // A draw of 32767 gives exactly 1, so the upper end is included; UpdateBy wraps a phase that
    // starts at a full turn.
    return float(oRand()) / 32767.0f;
}

// The soft limit of the shown angles: (1 - e^-v) a quarter turn, odd.
float CageLimit(float a_fValue)
{
    // Small values pass almost linearly and large ones flatten out, so no push can turn the rope
    // by 0.785 radians or more. A value of 1 gives (1 - 0.368) * 0.785, about 0.496, and -1 gives
    // the same with a minus sign; 0 takes the second branch and gives 0.
    return a_fValue > 0.0f ? (1.0f - std::exp(-a_fValue)) * CageQuarterTurn
                           : -(1.0f - std::exp(a_fValue)) * CageQuarterTurn;
}

// The rotation rows of a turn a about x, then b about z, kept in the node's
// local matrix with its position.
void CageTurn(CSGMovable* a_pNode, float a_fA, float a_fB)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    // Half angles, because the two turns are first combined as a quaternion (x, y, z, w). Its
    // length is 1 by construction, so the rows below stay perpendicular and of unit length,
    // without scaling the node.
    const float fSa = std::sin(a_fA * 0.5f), fCa = std::cos(a_fA * 0.5f);
    const float fSb = std::sin(a_fB * 0.5f), fCb = std::cos(a_fB * 0.5f);
    const float x = fSa * fCb, y = -fSa * fSb, z = fCa * fSb, w = fCa * fCb;
    // With b at 0 the rows are (1, 0, 0), (0, cos a, sin a) and (0, -sin a, cos a). They replace
    // the old rotation instead of adding to it, so repeated calls do not accumulate error.
    pMatrix->m_vRight = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
    pMatrix->m_vUp = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
    pMatrix->m_vAt = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    // Must follow the writes: it reports the node as changed, and the matrix was edited in place.
    KMecaNodeChanged(a_pNode);
}

// One damped spring step; settles on its rest once slow and close.
void CageSpring(float& a_rAngle, float& a_rSpeed, float a_fRest, float a_fStiffness, float a_fDamping, float a_fDt)
{
    if (a_rAngle == a_fRest && a_rSpeed == 0.0f)
        return;
    // The pull grows with the distance from the rest and the damping works against the speed.
    const float fAcceleration = a_fStiffness * (a_fRest - a_rAngle) - a_fDamping * a_rSpeed;
    a_rSpeed += fAcceleration * a_fDt;
    // Uses the speed just updated, which keeps the swing steadier than the old speed would. From
    // angle 0 with speed 1, rest 0, stiffness 10, damping 1 and a step of 0.1, the speed becomes
    // 0.9 and the angle 0.09.
    a_rAngle += a_rSpeed * a_fDt;
    // Both tests are needed: a cage swinging through its rest is close but fast, and one at the
    // end of its swing is slow but far. The exact values set here let the early return above skip
    // later steps.
    if (std::fabs(a_rSpeed) <= 0.001f && std::fabs(a_rAngle - a_fRest) <= 0.001f)
    {
        a_rSpeed = 0.0f;
        a_rAngle = a_fRest;
    }
}

KV3d CageWorld(const CSGMovable* a_pNode)
{
    return KMecaNodePosition(a_pNode);
}
} // namespace

bool CKHkHelmetCage::IsBroken() const
{
    // A cage without an intact node counts as not broken. This is separate from the hits left,
    // which can be 0 on a cage that was set up with no hits and never opened.
    return m_pCage && (m_pCage->m_uFlags & CSGLeaf::FlagHidden);
}

void CKHkHelmetCage::SwitchWall(IKBoundingVolume* a_pWall, bool a_bOn)
{
    KMecaSwitchVolume(a_pWall, a_bOn);
}

int CKHkHelmetCage::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The cage registers itself before the objects it refers to.
    KRegisterForSave(this);
    if (m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    if (m_pWall)
        m_pWall->DeclareSave(a_iKind);
    if (m_pBrokenWall)
        m_pBrokenWall->DeclareSave(a_iKind);
    return 1;
}

int CKHkHelmetCage::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Load reads in this same order, so a reference added or moved here must be moved there too,
    // and RecordSize adjusted.
    for (IKBaseClass* p : std::initializer_list<IKBaseClass*>{m_pRope, m_pCage, m_pBrokenCage, m_pTopGround, m_pFloorGround,
                                                              m_pSounds})
        KWriteObjectRef(a_pFile, p);
    // The order of the record, not that of the members in the class: the amplitude comes before
    // the speed here.
    const float afValues[10] = {m_fSwayAmplitude, m_fSwaySpeed, m_fDamping,      m_fDampingBroken, m_fStiffness,
                                m_fStiffnessBroken, m_fCarry,   m_fCarryBroken, m_fHitPush,       m_fKept};
    a_pFile->WriteValues(afValues, 4, 10);
    KWriteObjectRef(a_pFile, m_pWall);
    KWriteObjectRef(a_pFile, m_pBrokenWall);
    return 1;
}

int CKHkHelmetCage::Load(IKFile* a_pFile, int a_iKind)
{
    // The base record comes first in the file, so it has to be read before any field of the cage.
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[10] = {};
    // The size is checked up front: 6 references, 10 floats and 2 references, 72 bytes. The floats
    // go through a local array, so a failed read leaves the float members as they were.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pRope, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pCage, CSGLeaf::ClassWord) || !KReadKindRef(a_pFile, m_pBrokenCage, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pTopGround, CDynamicGround::ClassWord)
        || !KReadKindRef(a_pFile, m_pFloorGround, CDynamicGround::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) || a_pFile->ReadValues(afValues, 4, 10) != 40
        || !KReadKindRef(a_pFile, m_pWall, IKBoundingVolume::ClassWord)
        || !KReadKindRef(a_pFile, m_pBrokenWall, IKBoundingVolume::ClassWord))
        return 0;
    m_fSwayAmplitude = afValues[0];
    m_fSwaySpeed = afValues[1];
    m_fDamping = afValues[2];
    m_fDampingBroken = afValues[3];
    m_fStiffness = afValues[4];
    m_fStiffnessBroken = afValues[5];
    m_fCarry = afValues[6];
    m_fCarryBroken = afValues[7];
    m_fHitPush = afValues[8];
    m_fKept = afValues[9];
    return 1;
}

int CKHkHelmetCage::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits name the message; 0x00010906 is handled as 0x0906.
    const int iMessage = a_iMessage & 0xFFFF;
    switch (iMessage)
    {
    case CKSrvCollision::MessagePairContacts:
    {
        (void)KWalkContacts(
            static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
            [this](CSPairContactLink& r)
            {
                const CSCollisionPair* pPair = r.m_pPair;
                if (!pPair)
                    return true;
                // The null test keeps an empty side of the pair from matching a wall that is not
                // set. Either side may hold the wall, and the first is preferred when both do.
                const bool bFirst =
                    pPair->m_pFirst && (pPair->m_pFirst == m_pWall || pPair->m_pFirst == m_pBrokenWall);
                const bool bSecond =
                    pPair->m_pSecond && (pPair->m_pSecond == m_pWall || pPair->m_pSecond == m_pBrokenWall);
                if (!bFirst && !bSecond)
                    return true;
                IKBoundingVolume* pWall = bFirst ? pPair->m_pFirst : pPair->m_pSecond;
                IKBoundingVolume* pPartner = bFirst ? pPair->m_pSecond : pPair->m_pFirst;
                // A partner without an owner counts no hit, nor do the camera's.
                if (!pPartner || !pPartner->m_pOwner || pPartner->m_pOwner->IsKindOf(CameraServiceWord))
                    return true;
                // Hit's false, meaning that the cage may be gone, is handed on to the walk as this
                // callback's result.
                return Hit(pWall, pPartner);
            });
        return 0;
    }
    case CKSrvCollision::MessageProjectileContacts:
    {
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSProjectileContactLink& r)
                            {
                                IKBoundingVolume *pHitting = nullptr, *pWall = nullptr;
                                if (!KMecaReportVolumes(r, pHitting, pWall))
                                    return true;
                                // Volumes other than the two walls give null and are passed over.
                                // Unlike pair contacts, the hitting volume needs no owner here.
                                IKBoundingVolume* pTouched = pWall == m_pWall         ? m_pWall
                                                             : pWall == m_pBrokenWall ? m_pBrokenWall
                                                                                      : nullptr;
                                if (pTouched && pHitting)
                                    return Hit(pTouched, pHitting);
                                return true;
                            });
        return 0;
    }
    case 0x0906:
        if (float* pOut = static_cast<float*>(a_pParameter))
        {
            // A broken cage answers with the flag alone; the three position floats keep what the
            // caller put there.
            if (IsBroken())
                pOut[3] = 1.0f;
            else
            {
                const KV3d v = CageWorld(m_pWall);
                pOut[0] = v.x;
                pOut[1] = v.y;
                pOut[2] = v.z;
                pOut[3] = 0.0f;
            }
        }
        return 0;
    case 0x5196:
        // A broken cage has nothing left to throw.
        if (!IsBroken())
        {
            // Cleared before the break, so a hit raised by the code that Break runs finds nothing
            // left to take. The coins are the plain count, without the multiplier.
            SetHitsLeft(0);
            Break((m_u32Flags & CoinsMask) >> CoinsShift);
        }
        return 0;
    default:
        return 1;
    }
}

bool CKHkHelmetCage::Hit(IKBoundingVolume* a_pWall, IKBoundingVolume* a_pPartner)
{
    if (!a_pWall || !a_pPartner)
        return true;
    const bool bAttack = (a_pPartner->m_uKindMask & CageAttackKind) != 0;
    // An attack that stays in contact counts once. The first contact sets FlagHitNow, UpdateBy
    // turns it into FlagHitBefore, and each further contact lands here and renews the mark. Only
    // after an update with no attack in between does the next one count again.
    if (bAttack && (m_u32Flags & FlagHitBefore))
    {
        m_u32Flags |= FlagHitNow;
        return true;
    }
    // The push along the wall's forward and right rows, from the partner
    // towards the wall, on the ground plane.
    const KV3d vWall = CageWorld(a_pWall), vPartner = CageWorld(a_pPartner);
    // Height is left out, so a blow from above or below still pushes sideways. With the wall at x
    // 3, z 4 and the partner at the origin, the direction is (0.6, 0, 0.8).
    KV3d vDir{vWall.x - vPartner.x, 0.0f, vWall.z - vPartner.z};
    const float fLength = std::sqrt(vDir.x * vDir.x + vDir.z * vDir.z);
    // Two volumes at the same spot give no direction, and the zero vector avoids a division by
    // zero.
    vDir = fLength > 0.0f ? KV3d{vDir.x / fLength, 0.0f, vDir.z / fLength} : KV3d{0.0f, 0.0f, 0.0f};
    const GfxMatrix* pWallMatrix = a_pWall->GetWorldMatrix();
    // fO is the share along the wall's forward row and fT the one along its right row; without a
    // world matrix there is no push.
    float fO = pWallMatrix ? GfxDot3(pWallMatrix->m_vAt, vDir) * m_fHitPush : 0.0f;
    float fT = pWallMatrix ? GfxDot3(pWallMatrix->m_vRight, vDir) * m_fHitPush : 0.0f;
    auto* pHeroes = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    const bool bLeader = pHeroes && a_pPartner->m_pOwner && a_pPartner->m_pOwner == pHeroes->GetLeader();
    if (bAttack)
    {
        const std::uint32_t uCoins = (m_u32Flags & CoinsMask) >> CoinsShift;
        // The two bits hold 0 to 3, so the factor is 1 to 4. Stored bits of 2 with 5 coins give
        // 15. The largest product, 4 * 15 = 60, stays below bit 7, which Break reads as a request
        // for the default count.
        const std::uint32_t uMultiplied = ((m_u32Flags >> MultiplierShift) & 3u) + 1u;
        std::uint32_t uDamage = 1;
        std::uint32_t uCount = uCoins;
        if (bLeader)
        {
            // The first hero needs a running power-up for a strong hit, while any other active
            // hero always lands one. A weak hit keeps damage 1 and the plain coins.
            if (pHeroes->IsFirstHeroActive())
            {
                auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
                const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
                if (pPlayer && pPlayer->m_fPowerUpTime > 0.0f)
                {
                    fO *= 2.5f;
                    fT *= 2.5f;
                    uDamage = 3;
                    uCount = uMultiplied * uCoins;
                }
            }
            else
            {
                fO *= 2.0f;
                fT *= 2.0f;
                uDamage = 3;
                uCount = uMultiplied * uCoins;
            }
            // Told before any damage is done. On false the cage may no longer exist, so no member
            // is touched after it.
            if (!TellOther(pHeroes, MessageAttacked, this))
                return false;
        }
        // With nothing left, an attack still pushes the cage and plays the hit sound, but cannot
        // break it again.
        if (const std::uint32_t uLeft = std::uint32_t(GetHitsLeft()))
        {
            if (uDamage < uLeft)
            {
                const std::uint32_t uLevel = m_u32Flags & HitsMask;
                // Never more than the hits the cage is set up with. With 5 set, 5 left and a
                // damage of 3, 2 remain; the next strong hit is not below 2 and breaks it.
                SetHitsLeft(uLevel < uLeft - uDamage ? uLevel : uLeft - uDamage);
                if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
                    pCpnt->BurstAt(CageWorld(m_pCage));
            }
            else
            {
                // The break throws debris and spills bonuses (their kinds'
                // code), which may destroy the cage.
                const oCLifeGuard oSelf(m_oAnchor);
                // Comes before Break for the same reason as in the message handler.
                SetHitsLeft(0);
                Break(uCount);
                if (!oSelf.IsAlive())
                    return false;
            }
        }
        const KV3d vAt = CageWorld(m_pNode);
        // Reached by the breaking hit too, which therefore plays this after the break sound.
        KMecaPlaySound(m_pSounds, CageSoundHit, &vAt, 1.0f);
        m_u32Flags |= FlagHitNow;
    }
    else
    {
        // A bump lasts as long as the touch, so it is scaled by time to act as a force, where an
        // attack is a single impulse. At a frame time of 0.02 the factor is 0.06, and before the
        // first update it is 0.
        float fScale = 3.0f * m_fFrameTime;
        if (bLeader)
            fScale *= pHeroes->GetLeaderStrength();
        fT *= fScale;
        fO *= fScale;
    }
    // The signs follow CageTurn: a positive turn about z moves what hangs below the node towards
    // +x, while a positive turn about x moves it towards -z. Hence the forward push is subtracted,
    // and the cage swings away from the blow.
    m_fSpeedZ += fT;
    m_fSpeedX -= fO;
    return true;
}

void CKHkHelmetCage::Break(std::uint32_t a_uCoins)
{
    const std::uint32_t uCoins = (a_uCoins & 0x80u) ? (m_u32Flags & CoinsMask) >> CoinsShift : a_uCoins;
    // From here on IsBroken is true, so VisibleCage and CurrentWall give the broken parts, also to
    // code called further down.
    KMecaShowNode(m_pCage, false);
    KMecaShowNode(m_pBrokenCage, true);
    KMecaGroundFollow(m_pTopGround, m_pBrokenCage);
    KMecaSetCollision(m_pFloorGround, false);
    // A local copy, so the place of the burst and the coins does not depend on the cage surviving.
    KV3d vAt = CageWorld(m_pBrokenCage);
    vAt.y -= CageBreakDrop;
    // The debris thrown and the coins spilled run their kinds' code, which
    // may destroy the cage: nothing of it is touched then (the callers see
    // it on their own guards).
    const oCLifeGuard oSelf(m_oAnchor);
    if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
        pCpnt->BreakBurstAt(vAt, nullptr);
    if (!oSelf.IsAlive())
        return;
    // The walls are swapped only after the guard has confirmed that the cage outlived the burst.
    SwitchWall(m_pWall, false);
    SwitchWall(m_pBrokenWall, true);
    KSpillBonusRing(1, int(uCoins), vAt, CageRingRadius, CageRingHeight);
    if (!oSelf.IsAlive())
        return;
    const KV3d vNode = CageWorld(m_pNode);
    KMecaPlaySound(m_pSounds, CageSoundBreak, &vNode, 1.0f);
}

void CKHkHelmetCage::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkHelmetCage::UpdateBy(float a_fDt)
{
    // Stored first, since Hit scales its bumps with it until the next update.
    m_fFrameTime = a_fDt;
    // Taken from the hits left, not from the visible node; it selects the spring and carry values
    // below.
    const bool bIntact = GetHitsLeft() != 0;
    // A hero standing on the top pushes the cage away from where he stands.
    auto* pHeroes = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    if (pHeroes && m_pTopGround && pHeroes->GetLeaderGround() == m_pTopGround)
    {
        const GfxMatrix* pNode = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
        const KV3d vCage = CageWorld(VisibleCage());
        const KV3d& rHero = pHeroes->GetLeaderPosition();
        // Not normalized, so it acts as a lever: a hero standing twice as far from the centre tips
        // the cage twice as hard.
        const KV3d v{rHero.x - vCage.x, rHero.y - vCage.y, rHero.z - vCage.z};
        const float fD = (bIntact ? m_fCarry : m_fCarryBroken) * pHeroes->GetLeaderStrength() * a_fDt;
        if (pNode)
        {
            // Opposite signs to those in Hit, because this vector points from the cage to the
            // hero, whereas the push there points away from the partner.
            m_fSpeedX += fD * GfxDot3(pNode->m_vAt, v);
            m_fSpeedZ -= fD * GfxDot3(pNode->m_vRight, v);
        }
    }
    const float fK = bIntact ? m_fStiffness : m_fStiffnessBroken;
    const float fC = bIntact ? m_fDamping : m_fDampingBroken;
    CageSpring(m_fAngleX, m_fSpeedX, m_fRestX, fK, fC, a_fDt);
    CageSpring(m_fAngleZ, m_fSpeedZ, m_fRestZ, fK, fC, a_fDt);
    m_fSwayPhase += m_fSwaySpeed * a_fDt;
    // One subtraction is enough while a step advances less than a full turn. A phase of 6.2 plus
    // 0.1 becomes about 0.017.
    if (m_fSwayPhase >= CageFullTurn)
        m_fSwayPhase -= CageFullTurn;
    ShowAngles();
    // The right side is worked out from the old flags, so a hit of this frame survives as
    // FlagHitBefore and an older mark is dropped.
    m_u32Flags = (m_u32Flags & ~(FlagHitNow | FlagHitBefore)) | ((m_u32Flags & FlagHitNow) ? FlagHitBefore : 0u);
}

void CKHkHelmetCage::ShowAngles()
{
    // Cosine here and sine below share one phase, so the free sway goes round in a circle. At
    // phase 0 with amplitude 0.1 and angle 0.4 the sum is 0.5 and the rope turns by about 0.309.
    const float fA = CageLimit(std::cos(m_fSwayPhase) * m_fSwayAmplitude + m_fAngleX);
    const float fB = CageLimit(std::sin(m_fSwayPhase) * m_fSwayAmplitude + m_fAngleZ);
    CageTurn(m_pRope, fA, fB);
    // The cage turns three times as far as the rope, 0.927 in that example. The limit applies to
    // the shown angles only; the springs keep their own values.
    CageTurn(VisibleCage(), 3.0f * fA, 3.0f * fB);
}

void CKHkHelmetCage::OnStart()
{
    // A random start keeps several cages from swaying in step.
    m_fSwayPhase = CageDraw() * CageFullTurn;
    m_fRestX = m_fAngleX = m_fSpeedX = 0.0f;
    m_fRestZ = m_fAngleZ = m_fSpeedZ = 0.0f;
    // Refills the counter from the set number of hits, which damage never changes.
    SetHitsLeft(m_u32Flags & HitsMask);
    m_u32Flags &= ~(FlagHitNow | FlagHitBefore);
    SwitchWall(m_pWall, false);
    SwitchWall(m_pBrokenWall, false);
    // Showing the intact node is also what makes IsBroken false again.
    KMecaShowNode(m_pCage, true);
    KMecaShowNode(m_pBrokenCage, false);
    KMecaShowNode(m_pNode, false);
}

void CKHkHelmetCage::Activate()
{
    // Chosen by the current state, so a cage that was broken before a Deactivate comes back with
    // its broken wall.
    SwitchWall(CurrentWall(), true);
    KMecaGroundFollow(m_pTopGround, VisibleCage());
    KMecaShowNode(m_pNode, true);
}

void CKHkHelmetCage::Deactivate()
{
    // Neither the hits left nor the broken state is reset here; only OnStart does that.
    SwitchWall(CurrentWall(), false);
    KMecaShowNode(m_pNode, false);
}
