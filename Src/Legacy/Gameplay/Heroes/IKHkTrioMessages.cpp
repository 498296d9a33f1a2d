/*
 * Handles what reaches the hero through OnMessage. Contact lists are walked pair by pair: body
 * contacts go to BodyContact, which adds to m_vPushMove for the next movement step, and hits go to
 * HitBy, which asks the striking hook for damage and push. Other messages mostly set bits that the
 * state machines and movement code read later. Messages sent out from here can destroy the hero,
 * so the helpers report that upwards and the callers return without touching a member again.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include <cmath>
#include <cstddef>

// What the hero hears: collision pairs and projectile contacts, the
// mechanisms' offers, the enemies' and the group's events, and the hits.

namespace
{
constexpr std::uint32_t MessagesBit(int a_iBit)
{
    return 1u << a_iBit;
}

// Message 0x0C0A's record as the attacker fills it: the damage, the push
// (1-4) at the next four-byte boundary and whether the hero hit leads.
struct KHeroDamageAsk
{
    std::uint8_t m_u8Damage = 0;
    std::uint32_t m_u32Push = 0;
    std::uint8_t m_u8Leader = 0;
};
// The striker writes this record through an untyped pointer, so the field offsets are part of the
// message's contract. Reordering or packing the fields would make it write the push or read the
// leader flag in the wrong place.
static_assert(offsetof(KHeroDamageAsk, m_u32Push) == 4 && offsetof(KHeroDamageAsk, m_u8Leader) == 8);

// The kinds of the hero's collision objects.
constexpr std::uint8_t MessagesBody = 1;
constexpr std::uint8_t MessagesPunchZone = 2;
constexpr std::uint8_t MessagesHitReceiver = 3;

// An owner that is null or not a hook gives the zero vector, so a caller that derives a direction
// from it then measures from the world origin.
KV3d MessagesOwnerPosition(const IKBaseClass* a_pOwner)
{
    const auto* pHook = dynamic_cast<const IKHook*>(a_pOwner);
    return pHook ? KMecaNodePosition(pHook->m_pNode) : KV3d{};
}

// The volume's motion of this frame; false for a volume that has none.
bool MessagesMotion(const IKBoundingVolume* a_pVolume, KV3d& a_rMotion)
{
    // A sphere and a box both carry a displacement but are tested by separate casts. For other
    // volumes a_rMotion is left as it was, so the return value must be checked or the argument
    // initialised.
    if (const auto* p = dynamic_cast<const CKDynamicBoundingSphere*>(a_pVolume))
    {
        a_rMotion = {p->m_vDisplacement.x, p->m_vDisplacement.y, p->m_vDisplacement.z};
        return true;
    }
    if (const auto* p = dynamic_cast<const CKDynamicAABB*>(a_pVolume))
    {
        a_rMotion = {p->m_vDisplacement.x, p->m_vDisplacement.y, p->m_vDisplacement.z};
        return true;
    }
    return false;
}
} // namespace

// ------------------------------------------------------------ hits

IKHkTrio::EHitAnswer IKHkTrio::HitBy(IKHook* a_pAttacker, const KV3d& a_rPoint, IKBoundingVolume* a_pObject, bool a_bGuard)
{
    // Two move bits shut out hits altogether. Bit 7 is the one WalkStep sets while the hero slips
    // down steep ground.
    if (m_u32Move & (MessagesBit(7) | MessagesBit(12)))
        return EHitAnswer::Refused;
    if (a_pObject)
    {
        // A striking volume counts by its kind code (2, 6 or 8) or, failing that, by bit 7 or 8 of
        // its kind mask. A null volume skips this test and is accepted.
        const std::uint8_t k = a_pObject->m_uKindCode;
        if (k != 2 && k != 6 && k != 8 && !(a_pObject->m_uKindMask & (MessagesBit(7) | MessagesBit(8))))
            return EHitAnswer::Refused;
    }
    const bool bLeader = !IsFollower();
    KHeroDamageAsk oAsk;
    oAsk.m_u8Leader = bLeader ? 1 : 0;
    // The striker fills in damage and push during this call. A false answer means the hero no
    // longer exists, so nothing of this object may be read or written after it.
    if (!TellOther(a_pAttacker, 0x0C0A, &oAsk))
        return EHitAnswer::HeroGone;
    if (bLeader && oAsk.m_u8Damage != 0)
    {
        bool bDamage = true;
        if (a_bGuard)
        {
            // With the guard on, up to five striking volumes are remembered so that one of them
            // does not hurt again at each contact. Entries older than m_fAttackerMemory are
            // dropped first, and a volume still remembered deals no damage. Its time is not
            // renewed, so it can hurt again once the first hit has aged out.
            const float fNow = Now();
            int iFree = -1;
            for (int i = 0; i < 5; ++i)
            {
                if (m_apAttackers[i] && fNow - m_afAttackerTimes[i] > m_fAttackerMemory)
                    m_apAttackers[i] = nullptr;
                if (m_apAttackers[i] && m_apAttackers[i] == a_pObject)
                    bDamage = false;
            }
            // The search runs from the top and stops at the first empty slot: with slots 1 and 3
            // empty, 3 is taken.
            for (int i = 4; i >= 0 && iFree < 0; --i)
                if (!m_apAttackers[i])
                    iFree = i;
            // With five other volumes still remembered there is no room to record this one, and
            // the hit then costs nothing.
            if (iFree < 0)
                bDamage = false;
            if (bDamage)
            {
                m_apAttackers[iFree] = a_pObject;
                m_afAttackerTimes[iFree] = fNow;
            }
        }
        if (bDamage)
        {
            // The cooldown must have fallen below zero before health is taken again. Fight bit 10
            // is set further down either way, so the hit is still registered during the cooldown.
            if (m_fDamageCooldown < 0.0f)
            {
                // The scaled damage is rounded down and then held to 1-255. With a factor of 0.5,
                // damage 5 costs 2 and damage 1 costs 1 rather than 0.
                const float fLost = std::floor(float(oAsk.m_u8Damage) * KHeroDamageFactor());
                const int iLost = fLost >= 1.0f ? (fLost < 255.0f ? int(fLost) : 255) : 1;
                if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
                    pManager->DamagePlayer(iLost);
                m_fDamageCooldown = KHeroDamageCooldown();
            }
            m_u32Fight |= MessagesBit(10);
        }
    }
    // The push applies to followers too, unlike the damage. A value above 4 is outside the known
    // strengths and is passed on as 0.
    if (oAsk.m_u32Push != 0)
        KnockBack(int(oAsk.m_u32Push > 4u ? 0u : oAsk.m_u32Push), a_rPoint);
    // In control mode 4 the group is told of the hit, and that call can also end the hero, hence
    // the second check.
    if (GetControlMode() == 4 && m_pGroup && !TellOther(m_pGroup, 0x4806, nullptr))
        return EHitAnswer::HeroGone;
    return EHitAnswer::Taken;
}

// ------------------------------------------------------------ messages

int IKHkTrio::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Either bit makes the hero deaf to contacts, while the other messages still get through. The
    // two contact messages answer differently then: 1 for the pair list, 0 for the projectile
    // list.
    const bool bIgnored = (m_u32Misc & MessagesBit(2)) || (m_uTrackFlags & MessagesBit(3));
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0300:
    {
        if (bIgnored)
            return 1;
        const CKYellowPages* pPages = oGetLegacyYellowPages();
        const auto* pCollision = KFindInPages<const CKSrvCollision>(&CKYellowPages::GetCollisionService);
        const IKBaseClass* pCamera = pPages ? pPages->GetCameraService() : nullptr;
        // Pairs come from the service's contact lists (KWalkContacts bounds
        // the list by its contact count). The answer is 0 whether or not a
        // call destroyed the hero.
        (void)KWalkContacts(
            static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
            [this, pCollision, pCamera](CSPairContactLink& rLink)
            {
                CSCollisionPair* pPair = rLink.m_pPair;
                if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
                    return true;
                // A pair is unordered, so the hero's volume may be the first or the second. The
                // side is kept because the contact normal's sign depends on it. If neither volume
                // is the hero's, the pair is skipped by the test below.
                const bool bFirstMine = pPair->m_pFirst->m_pOwner == this;
                IKBoundingVolume* pMine = bFirstMine ? pPair->m_pFirst : pPair->m_pSecond;
                IKBoundingVolume* pOther = bFirstMine ? pPair->m_pSecond : pPair->m_pFirst;
                if (pMine->m_pOwner != this)
                    return true;
                IKBaseClass* pOwner = pOther->m_pOwner;
                // The pair holds an index into the service's contact array. An index outside the
                // array gives a null contact, which BodyContact treats as having no depth, normal
                // or time.
                const CSPairContact* pContact = pCollision && pPair->m_uContact < CKSrvCollision::ContactCount
                                                    ? &pCollision->GetContact(pPair->m_uContact)
                                                    : nullptr;
                switch (pMine->m_uKindCode)
                {
                case MessagesBody:
                    // Heroes with index 2 and up are not pushed by body contacts. A false answer
                    // means the hero is gone, so it is handed to the walk in place of the usual
                    // true.
                    if (GetHeroIndex() < 2 && !BodyContact(pMine, pOther, pOwner, pContact, bFirstMine, pCamera))
                        return false;
                    break;
                case MessagesPunchZone:
                {
                    // The punch zone touching something during fight phases 1-3 asks for a hover,
                    // which SetHover grants in the air and which stops the fall. In phase 8 it
                    // leaves action bit 22 instead.
                    const int iPhase = GetFightPhase();
                    if (iPhase >= 1 && iPhase <= 3)
                        SetHover(true);
                    else if (iPhase == 8)
                        m_u32Action |= MessagesBit(22);
                    break;
                }
                case MessagesHitReceiver:
                    // Pair contacts come without the guard, so the volume memory is not consulted
                    // and the damage cooldown alone spaces out the health loss.
                    if (HitBy(dynamic_cast<IKHook*>(pOwner), MessagesOwnerPosition(pOwner), pOther, false)
                        == EHitAnswer::HeroGone)
                        return false;
                    break;
                default:
                    break;
                }
                return true;
            });
        return 0;
    }
    case 0x0301:
    {
        if (bIgnored)
            return 0;
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSProjectileContactLink& rLink)
                            {
                                IKBoundingVolume* pObject = KMecaContactSphere(rLink);
                                if (!pObject)
                                    return true;
                                // A contact object of kind 7 gives the walk the same false answer
                                // as a destroyed hero does, without HitBy being called.
                                if (pObject->m_uKindCode == 7)
                                    return false;
                                if (pObject->m_pOwner)
                                    return HitBy(dynamic_cast<IKHook*>(pObject->m_pOwner),
                                                 MessagesOwnerPosition(pObject->m_pOwner), pObject, true)
                                           != EHitAnswer::HeroGone;
                                return true;
                            });
        return 0;
    }
    case 0x0900:
    {
        if (!a_pParameter)
            return 2;
        const auto* pOffer = static_cast<const KHeroPushPullOffer*>(a_pParameter);
        m_u32Action |= MessagesBit(5);
        m_pPushHandle = pOffer->m_pHandle;
        m_pPushObject = pOffer->m_pBlock;
        m_u32PushDirs = pOffer->m_u32Ways;
        return 0;
    }
    case 0x0902:
        m_u32Input |= MessagesBit(23);
        return 0;
    case 0x0B00:
        return QueryGround(static_cast<ICollisionMesh**>(a_pParameter));
    case 0x0C0F:
        m_u32Input &= ~MessagesBit(16);
        return 0;
    case 0x4601:
    {
        if (!a_pParameter)
            return 2;
        // The answer is 3 for a leader who is boosted (hero 0 with move bit 2) or has action bit
        // 18, unless the fight phase is 12 or 15. In the other cases the phase decides: a boosted
        // leader in phase 2 answers 3, an unboosted one answers 1.
        const int iPhase = GetFightPhase();
        const bool bBoosted = GetHeroIndex() == 0 && (m_u32Move & MessagesBit(2));
        std::uint32_t uPosture = 3;
        if (IsFollower() || iPhase == 15 || iPhase == 12 || (!bBoosted && !(m_u32Action & MessagesBit(18))))
        {
            switch (iPhase)
            {
            case 1:
            case 2: uPosture = 1; break;
            case 3: uPosture = 2; break;
            case 8: uPosture = 5; break;
            case 12: uPosture = 4; break;
            case 15: uPosture = 6; break;
            case 35:
            case 38: uPosture = 3; break;
            default: uPosture = 0; break;
            }
        }
        *static_cast<std::uint32_t*>(a_pParameter) = uPosture;
        return 0;
    }
    case 0x4603:
        m_u32Move |= MessagesBit(11);
        return 0;
    case 0x4C0E:
    {
        // Hits count for the leader alone, and not in fight states 9 and 10. In phase 12 the
        // record is synchronised instead of the combo being advanced.
        const std::uint8_t uFight = m_oFightStates.m_uCurrent;
        if (!IsFollower() && uFight != 9 && uFight != 10)
        {
            if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
            {
                if (GetFightPhase() == 12)
                    pManager->SyncHitRecord();
                else
                    pManager->CountComboHit();
            }
            if (m_pTarget && m_u32AnimIndex == 53)
            {
                // During animation 53 the target is asked for its status word. uStatus starts at
                // 0, so a target that writes nothing leaves action bit 20 unset.
                std::uint32_t uStatus = 0;
                m_pTarget->OnMessage(0x4C01, &uStatus);
                if (uStatus & MessagesBit(10))
                    m_u32Action |= MessagesBit(20);
            }
        }
        m_u32Move |= MessagesBit(11);
        return 0;
    }
    case 0x4C1D:
        if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
            pManager->SyncHitRecord();
        m_u32Misc |= MessagesBit(3);
        return 0;
    case 0x512D:
        m_u32Input |= MessagesBit(24);
        return 0;
    default:
        return 1;
    }
}

// Adds a push to m_vPushMove when the hero's body touches another body, and returns false only if
// the hero was destroyed meanwhile. It first decides how much of the push applies from who the
// other is, then derives the vector from depth, normal or time. Several contacts in a frame add
// up, and the movement step limits the sum and clears it.
bool IKHkTrio::BodyContact(IKBoundingVolume* a_pMine, IKBoundingVolume* a_pOther, IKBaseClass* a_pOwner,
                           const CSPairContact* a_pContact, bool a_bFirstMine, const IKBaseClass* a_pCamera)
{
    const std::uint8_t uTracker = m_oTrackerStates.m_uCurrent;
    if (uTracker == 3 || uTracker == 9 || !a_pOwner || a_pOwner == a_pCamera)
        return true;
    const bool bOtherBody = a_pOther->m_uKindCode == MessagesBody || (a_pOther->m_uKindMask & MessagesBit(6));
    if (!bOtherBody || !m_pGroup)
        return true;
    auto* pOwnerHook = dynamic_cast<IKHook*>(a_pOwner);
    const bool bLeader = !IsFollower();
    // How much of the push applies: 0 none, 1 half, 2 full.
    int iShare = 0;
    bool bByLeader = false;
    bool bFlat = false;
    if (m_pGroup->RelationOf(a_pOwner) == 3)
    {
        bool bAnswered = false;
        bool bCounts = true;
        if (a_pOther->m_uKindCode == MessagesBody && pOwnerHook)
        {
            std::uint32_t uStatus = 0;
            // The status question runs the other object's code, which may destroy this hero. The
            // guard is read before any member is used again.
            const oCLifeGuard oAlive(m_oAnchor);
            bAnswered = pOwnerHook->OnMessage(0x4C01, &uStatus) == 0;
            if (!oAlive.IsAlive())
                return false;
            // For a follower, or in fight phase 8, an object with status bit 0 blocks only if it
            // also has bit 14. Otherwise the contact is ignored and no blocker is recorded.
            if (bAnswered && (uStatus & 1u) && (IsFollower() || GetFightPhase() == 8))
                bCounts = (uStatus & MessagesBit(14)) != 0;
        }
        if (!bCounts)
            return true;
        if (bAnswered)
        {
            m_pBlocker = pOwnerHook;
            m_u32Fight |= MessagesBit(12);
            bFlat = true;
            iShare = 2;
        }
        else if (!(bLeader && (m_u32Fight & MessagesBit(14))))
        {
            if (GetControlMode() == 6)
                return true; // the slide's bump is the slide's own
            iShare = 2;
        }
    }
    else
    {
        // The group's index sorts out who is touched: an index outside the group's heroes is not a
        // hero, and hero 2 pushes nobody.
        const int iOther = m_pGroup->GetHeroIndex(pOwnerHook);
        if (iOther >= CKGrpTrio::HeroCount || iOther == 2)
            return true;
        m_u32Air |= MessagesBit(24);
        const auto* pOtherHero = dynamic_cast<const IKHkTrio*>(pOwnerHook);
        if (!pOtherHero)
            return true;
        // The leader pushes in full, and so does a follower whose tracker state is 3 or 9, the
        // states in which it is not pushed back itself. Other followers share the push by halves,
        // and only with another follower or a hero in fight phase 8.
        const std::uint8_t uOtherTracker = pOtherHero->m_oTrackerStates.m_uCurrent;
        if (!pOtherHero->IsFollower())
        {
            iShare = 2;
            bByLeader = true;
        }
        else if (uOtherTracker == 3 || uOtherTracker == 9)
            iShare = 2;
        else if (IsFollower() || GetFightPhase() == 8)
            iShare = 1;
    }
    if (iShare == 0)
        return true;
    // The factors are slightly above one and one half, so two bodies end a little apart instead of
    // just touching. A depth of 0.2 gives a push of 0.22 in full or 0.11 by halves.
    const float fShare = iShare == 2 ? 1.1f : 0.55f;
    KV3d vPush{};
    KV3d vMotion{};
    const bool bHasMotion = MessagesMotion(a_pMine, vMotion);
    const std::uint32_t uFlags = a_pContact ? a_pContact->m_uFlags : 0u;
    if ((uFlags & CSPairContact::HasDepth) || !bHasMotion)
    {
        KV3d d{};
        if (uFlags & CSPairContact::HasNormal)
        {
            // The normal points from the first volume to the second: away
            // from the other object when the hero's is the second.
            const float s = a_bFirstMine ? -1.0f : 1.0f;
            d = {a_pContact->m_vNormal.x * s, a_pContact->m_vNormal.y * s, a_pContact->m_vNormal.z * s};
        }
        else
        {
            const KV3d o = MessagesOwnerPosition(a_pOwner);
            // Without a normal the push points from the other owner's position to the hero. If
            // both stand on the same spot the vector stays zero and no push results.
            d = {m_vPosition.x - o.x, m_vPosition.y - o.y, m_vPosition.z - o.z};
            const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (l > 0.0f)
                d = {d.x / l, d.y / l, d.z / l};
        }
        const float fDepth = a_pContact && (uFlags & CSPairContact::HasDepth) ? a_pContact->m_fDepth : 0.0f;
        vPush = {d.x * fDepth * fShare, d.y * fDepth * fShare, d.z * fDepth * fShare};
    }
    else
    {
        // With motion but no depth, the hero is set back along its own motion by the part after
        // the contact. At time 0.25 and full share the factor is (0.25 - 1) * 1.1 = -0.825 of the
        // frame's motion.
        m_fSpeed = 0.0f;
        if (uFlags & CSPairContact::HasTime)
        {
            const float f = (a_pContact->m_fTime - 1.0f) * fShare;
            vPush = {vMotion.x * f, vMotion.y * f, vMotion.z * f};
        }
    }
    if (bFlat)
        vPush.y = 0.0f;
    m_vPushMove = {m_vPushMove.x + vPush.x, m_vPushMove.y + vPush.y, m_vPushMove.z + vPush.z};
    if (bByLeader && iShare == 2)
    {
        const float l = std::sqrt(vPush.x * vPush.x + vPush.z * vPush.z);
        // A leader pushing almost straight against the facing (beyond about 162 degrees) makes the
        // hero jump. The state test keeps this from happening again while it is still rising.
        const bool bAgainst = l > 0.0f && (m_vFacing.x * vPush.x + m_vFacing.z * vPush.z) / l < -0.95f;
        const bool bStandingOrFalling = GetAirState() == 0 || m_fVerticalSpeed < 0.0f;
        if (bAgainst && bStandingOrFalling)
            Jump();
    }
    return true;
}
